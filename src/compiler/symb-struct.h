// symb-struct: structures and unions: field layout under packing and the
// target's alignment, bitfield units, anonymous nested blocks, the padded
// length and how functions return a structure; type aliases and forward
// references with the users patched when the real type arrives.
#pragma once

#include "zq.h"

// Options of symtabBeginStruct besides those of symtabCreateSymbol.
enum StructBeginOptions : int32_t {
    sboKeepCase = 0x1,
};

SymbolRecord *symtabBeginStruct(SymbolList *list, SymbolHash *hash, SymbolRecord *parent,
                                const char *id, const char *alias, zqbool isUnion,
                                int32_t packing, zqbool openAsContext, uint32_t attrs,
                                int32_t options);
void symtabSetUdtBase(SymbolRecord *udt, SymbolRecord *base);
SymbolRecord *symtabAddField(SymbolRecord *udt, const char *id, int32_t dimCount,
                             const ArrayDim *dims, TypeWord type, SymbolRecord *subtype,
                             int64_t length, int32_t bits, uint32_t attrs);
void symtabMergeAnonBlock(SymbolRecord *parent, SymbolRecord *block);
void symtabEndStruct(SymbolRecord *udt, zqbool popContext);

int32_t symtabTypeAlign(TypeWord type, const SymbolRecord *subtype);
zqbool symtabBitfieldAllowed(const SymbolRecord *udt, TypeWord type, int64_t typeSize,
                             int32_t bits);
int32_t symtabUdtRegClass(const SymbolRecord *udt);
SymbolRecord *symtabFirstField(const SymbolRecord *udt);
SymbolRecord *symtabNextField(const SymbolRecord *field);
SymbolRecord *symtabNextFieldOutsideUnion(const SymbolRecord *field);
int32_t symtabBaseDepth(const SymbolRecord *derived, const SymbolRecord *base);

// Type aliases and forward references.
SymbolRecord *symtabCreateTypeAlias(const char *id, TypeWord type, SymbolRecord *subtype,
                                    int64_t length);
SymbolRecord *symtabCreateForwardRef(const char *id);
void symtabAddFwdRefUser(SymbolRecord *fwdref, SymbolRecord *user);
void symtabRemoveFwdRefUser(SymbolRecord *fwdref, SymbolRecord *user);
// Resolves the pending forward references of a new type's name.
void symtabResolveFwdRefs(SymbolRecord *type);
int32_t symtabPendingFwdRefs();

void symtabDeleteUdt(SymbolRecord *udt);
SymbolRecord *symtabCloneUdt(SymbolRecord *udt);
void symtabTypeAliasesInit();
void symtabTypeAliasesEnd();

// Puts the structure operations into the symbol table's hooks (start-up).
void symtabStructInstallHooks();
