// pp: the preprocessor. Directive lines run from the hook the token
// interface calls after every token fetch, so the parser never sees them:
// the core and the plain directives (pp), conditional compilation (pp-cond),
// defines and their expansion (pp-define) and pragmas (pp-pragma).
#pragma once

#include <string>

#include "zq.h"

// True while a false conditional branch is skipped.
extern zqbool ppSkipping;
// Open #IF levels; 0 outside any.
extern int32_t ppIfStackDepth;

// Directive ids, the token ids of the directive names inside a "#" line.
enum PpDirectiveId : int32_t {
    pdIf = 266, pdIfdef = 267, pdIfndef = 268, pdElse = 269, pdElseif = 270, pdEndif = 271,
    pdDefine = 272, pdUndef = 273, pdMacro = 274, pdEndmacro = 275, pdInclude = 276,
    pdInclib = 277, pdLibpath = 278, pdPragma = 279, pdPrint = 280, pdError = 281, pdLine = 282,
    pdLang = 283, pdAssert = 284, pdCmdline = 285, pdDump = 286, pdOdump = 287, pdLookup = 288,
};

// The read flags of directive text and macro bodies: no expansion, blanks as
// tokens, no suffixes, literals with their quotes, no lookup.
constexpr int32_t ppBodyFlags = lfNoExpand | lfWhitespace | lfNoSuffix | lfKeepQuotes | lfNoLookup;
// A look at the token after a "#" inside a body: directive names only.
constexpr int32_t ppHashLookFlags =
    lfNoExpand | lfNoSuffix | lfKeepQuotes | lfNoLookup | lfDirectiveLookup;

// ---- core and plain directives (pp) ----

// Starts and ends the preprocessor for a module (from lexerInit and lexerEnd).
void ppStartup();
void ppShutdown();
// Runs after every token fetch; handles a directive line starting at the
// current token.
void ppHashHook();
// The directive at the current token (its name, read under lfDirectiveLookup).
void ppDirective();
// The rest of a directive's line as text, or a macro body up to #ENDMACRO.
std::string ppReadBodyText(zqbool isMacro);
// Drops trailing blanks, tabs and line feeds; the first character stays.
void ppTrimBodyText(std::string &text);
// After TYPEOF: the type of the parenthesised operand, upper-cased.
std::string ppTypeOfText();
// The end of a directive's line: a trailing comment, the debug comment
// statement, and error 3 when anything else is left.
void ppFinishLine();
// Whether the current position may run #CMDLINE or #PRAGMA RESERVE: reports
// error 61 or 96 (with text) inside a procedure or a block.
zqbool ppAtModuleLevel(const char *text);

// The symbols of the (possibly qualified) name at the current token.
LookupResult *ppLookupName();

// ---- conditional compilation (pp-cond) ----

void ppIfInit();
void ppIfEnd();
void ppIfDirective();
void ppElseDirective();
void ppEndifDirective();
void ppAssertDirective();
zqbool ppEvalCondition();
void ppSkipFalseBlock();

// ---- defines and expansion (pp-define) ----

void ppArgPoolInit();
void ppArgPoolEnd();
void ppDefineDirective(zqbool isMacro);
// Expands define for the tokenizer; true when the token must be read again.
zqbool ppExpandMacro(SymbolRecord *define, SymbolRecord *expanding);
// The current context's pending text is dropped: no expansion is open in it.
void ppForgetExpansions();
// Expansions made since the lexer last consumed a character of the file;
// the lexer clears it. A chain that never gets back to the file is a
// recursion that the outermost-define check cannot see.
extern int32_t ppExpansionChain;

// ---- pragmas (pp-pragma) ----

void ppPragmaInit();
void ppPragmaEnd();
void ppPragmaDirective();
void ppPragmaPush(int32_t row, int64_t value);
int64_t ppPragmaPop(int32_t row);
void ppPragmaReserve();
