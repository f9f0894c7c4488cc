// parser-asm: the asm keyword set and the reserved global names behind the
// inline-assembly statement (the entry points the rest of the parser calls
// are in parser.h).
#pragma once

#include "zq.h"

struct AsmNameSet;

// One asm line, up to its end, as one ASM statement (none for an empty line).
void asmParseLine();
// Whether the lower-cased name is an asm keyword (builds the set first).
zqbool asmIsKeyword(const char *name);
// Build the keyword set / the reserved global names when not built yet.
void asmKeywordsInit();
void asmReservedNamesInit();
// Adds a heap copy of name to the set; frees a built set.
void asmNameSetAdd(AsmNameSet *set, const char *name);
void asmNameSetFree(AsmNameSet *set);
