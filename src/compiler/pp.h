// pp: the preprocessor's core. Directives run from the hook the token
// interface calls after every token fetch.
#pragma once

#include "zq.h"

// True while a false conditional branch is skipped.
extern zqbool ppSkipping;
// Open #IF levels; 0 outside any.
extern int32_t ppIfStackDepth;

// Starts and ends the preprocessor for a module (from lexerInit and lexerEnd).
void ppStartup();
void ppShutdown();
// Runs after every token fetch; handles a directive line starting at the
// current token.
void ppHashHook();
// Expands define for the tokenizer; true when the token must be read again.
zqbool ppExpandMacro(SymbolRecord *define, SymbolRecord *expanding);
