// symb-keyword: the keyword table loaded as symbols, keyword texts, and the
// predefined FALSE, TRUE and variadic-list type.
#pragma once

#include "zq.h"

extern const KeywordRow symtabKeywordTable[keywordTableSlots];

void symtabLoadKeywords();
SymbolRecord *symtabCreateKeyword(const char *name, int32_t tokenId, int32_t tokenClass,
                                  SymbolHash *hash, TypeWord type, uint32_t attrs);
// The keyword's name without a qb prefix, or the empty text.
const char *symtabKeywordText(int32_t tokenId);

// Returns the TRUE constant.
SymbolRecord *symtabAddBooleanConsts();
// Returns the type alias.
SymbolRecord *symtabAddVaListTypes();
