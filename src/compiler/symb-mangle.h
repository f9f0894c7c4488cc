// symb-mangle: name mangling and the generated names of temporaries and labels.
#pragma once

#include "zq.h"

// Appends the mangling of a type; context bit 0: const qualifiers count,
// bit 1: inside a pointer, bit 2: inside a reference.
void symtabMangleType(DynStr *text, TypeWord type, const SymbolRecord *subtype,
                      int32_t context);
void symtabMangleReset();
// Scratch buffer: copy at once.
const char *symtabNewTempName(int32_t flags);
const char *symtabNewLabelName();
