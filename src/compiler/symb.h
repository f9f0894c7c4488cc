// symb: the symbol table core: the module state, record creation with the
// duplicate rules, same-name chains, removal, deletion and copies, and the
// queries and texts every other area uses. The other symb-*.h headers hold
// lookup, types, keywords, namespaces, scopes, labels, constants and enums.
#pragma once

#include <string>

#include "zq.h"
#include "symb-const.h"
#include "symb-enum.h"
#include "symb-keyword.h"
#include "symb-label.h"
#include "symb-lookup.h"
#include "symb-namespace.h"
#include "symb-scope.h"
#include "symb-type.h"

// Options of symtabCreateSymbol.
enum SymbolCreateOptions : int32_t {
    scoKeepCase = 0x1,    // the id is stored as given, not upper-cased
    scoProcScope = 0x2,   // the scope level comes from the current procedure
    scoGlobalTable = 0x8, // (variables) the global namespace's table and list
    scoHash = 0x20,       // hash the id in the table
    scoNoDupCheck = 0x80, // skip the duplicate rules
};

constexpr int32_t symtabRingSize = 4096;
constexpr int32_t symtabNameBufferSize = 130; // an identifier of 128 characters and its NUL

// The symbol table of one module.
struct SymbolTableState {
    PoolList symbolPool;        // SymbolRecord, 8000 per chunk
    MemPool idPool;             // ids
    PoolList extPool;           // NamespaceExtension, 500 per chunk
    SymbolRecord globalNs;      // never from the pool
    SymbolRecord *currentContext; // namespace, structure or enum receiving new symbols
    SymbolHash *currentHash;
    SymbolList *currentList;
    SymbolHash *chainFirst, *chainLast; // the lookup chain, searched last to first
    LookupResult ring[symtabRingSize];
    int32_t ringIndex;
    HashTable importTable;      // id -> first ImportNode, 8000 buckets
    PoolList importNodePool;    // ImportNode, 4000 per chunk
    SymbolRecord *lastLabel;    // the last line label defined by the parser
    zqbool started;
};

extern SymbolTableState symtab;

// Life cycle.
void symtabInit(zqbool isMainModule);
void symtabCoreInit();
void symtabEnd();

// Creation. list and hash null: the current ones (with the local rules).
SymbolRecord *symtabCreateSymbol(int32_t options, SymbolRecord *record, SymbolList *list,
                                 SymbolHash *hash, int32_t symClass, const char *id,
                                 const char *alias, TypeWord type, SymbolRecord *subtype,
                                 uint32_t attrs, uint32_t procFlags);
zqbool symtabCanCoexist(const SymbolRecord *first, const SymbolRecord *newRecord);

// Removal, deletion and copies.
SymbolRecord *symtabUnhash(SymbolRecord *record);
void symtabUnlinkSameName(SymbolRecord *record);
void symtabUnlinkFromTable(SymbolRecord *record);
void symtabFreeRecord(SymbolRecord *record);
void symtabUnlinkAndFree(SymbolRecord *record);
void symtabDeleteSymbol(SymbolRecord *record, zqbool flag);
void symtabDeleteGlobals();
void symtabClearTable(SymbolList *list, zqbool unhashOnly);
SymbolRecord *symtabCloneSymbol(SymbolRecord *record);
// Gives a record a new id (an empty text: none); a hashed record is moved to
// the same-name chain of the new id, since the hash keys point at ids.
void symtabSetId(SymbolRecord *record, const char *name);

// Type and length of a record.
int64_t symtabComputeLength(SymbolRecord *record);
void symtabSetType(SymbolRecord *record, TypeWord type, SymbolRecord *subtype);

// Queries.
zqbool symtabSymHasCtor(const SymbolRecord *record);
zqbool symtabSymHasDefaultCtor(const SymbolRecord *record);
zqbool symtabSymHasDtor(const SymbolRecord *record);
zqbool symtabIsDataDescVar(const SymbolRecord *record);
zqbool symtabHasDims(const SymbolRecord *record);

// Walks and texts.
void symtabForEachGlobal(int32_t symClass, void (*callback)(SymbolRecord *record));
void symtabForEachInList(SymbolRecord *first, int32_t symClass,
                         void (*callback)(SymbolRecord *record));
const char *symtabClassName(int32_t symClass);
std::string symtabClassAndName(const SymbolRecord *record);
std::string symtabNamespacePrefix(const SymbolRecord *record);

// Helpers of the symb modules.
char *symtabAllocId(const char *id, zqbool keepCase);
void symtabFreeId(char *id);
NamespaceExtension *symtabNewExtension();
void symtabFreeExtension(NamespaceExtension *ext);
// Empty list and table owned by record; bucketCount 0 makes a table without buckets.
void symtabInitTableHead(SymbolRecord *record, int32_t bucketCount);
