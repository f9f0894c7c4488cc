// symb-enum: ENUM blocks and their constants.
#pragma once

#include "zq.h"

// An enum is created first and then given its constants one at a time; the walk over them skips
// other members and ends with null.
SymbolRecord *symtabCreateEnum(const char *name, const char *alias, uint32_t attrs,
                               zqbool hashed);
SymbolRecord *symtabAddEnumConst(SymbolRecord *enm, const char *name, int64_t value,
                                 uint32_t attrs);
SymbolRecord *symtabEnumFirstConst(SymbolRecord *enm);
SymbolRecord *symtabEnumNextConst(SymbolRecord *constant);
void symtabDeleteEnum(SymbolRecord *enm);
