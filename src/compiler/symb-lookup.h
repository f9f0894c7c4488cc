// symb-lookup: the lookup chain of open tables, the result ring, the lexer's
// identifier lookup, lookups in one table with its imports, and the filters
// that pick a symbol out of a result.
#pragma once

#include "zq.h"

// Lookup chain.
void symtabChainAppend(SymbolHash *hash);
SymbolHash *symtabChainInsertBefore(SymbolHash *existing, SymbolHash *hash);
SymbolHash *symtabChainRemove(SymbolHash *hash);

// Result nodes.
LookupResult *symtabRingNext();
LookupResult *symtabNewLookupResult(SymbolRecord *symbol);

// Lookups. tokenId and tokenClass receive 265 and 0 unless a keyword was met.
LookupResult *symtabLookupIdentifier(const char *name, int32_t *tokenId, int32_t *tokenClass);
LookupResult *symtabLookupNormal(const char *name, int32_t *tokenId, int32_t *tokenClass);
LookupResult *symtabLookupInUdt(const char *name, int32_t *tokenId, int32_t *tokenClass);
LookupResult *symtabLookupOldRules(const char *name, int32_t *tokenId, int32_t *tokenClass);
LookupResult *symtabLookupIn(SymbolRecord *table, const char *name, zqbool preserveCase,
                             zqbool withImports);
SymbolRecord *symtabLookupClassIn(SymbolRecord *table, const char *name, int32_t symClass,
                                  zqbool preserveCase, zqbool withImports);
// name upper-cased already, nameHash its hash.
LookupResult *symtabLookupImportsOfGlobal(SymbolRecord *globalNs, const char *name,
                                          uint32_t nameHash);
LookupResult *symtabLookupImports(SymbolRecord *table, const char *name, uint32_t nameHash);
LookupResult *symtabLookupUdtBases(SymbolRecord *udt, const char *name, uint32_t nameHash);
// The import table's node chain for a name, or null.
LookupResult *symtabImportChain(const char *name, uint32_t nameHash);

// Chain filters.
SymbolRecord *symtabChainFindClass(LookupResult *result, int32_t symClass);
SymbolRecord *symtabChainFindVarByType(LookupResult *result, int32_t baseType);
SymbolRecord *symtabChainFindVarBySuffix(LookupResult *result, int32_t suffixType);
SymbolRecord *symtabChainFindTyped(LookupResult *result, int32_t symClass, TypeWord type);

// Whether a private or protected member may be used from the current context.
zqbool symtabIsVisibleHere(const SymbolRecord *member);
