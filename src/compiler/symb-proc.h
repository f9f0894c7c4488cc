// symb-proc: procedures and their parameters: shells that collect the
// parameters, the creator that files a procedure in its table, overload set,
// structure and virtual table, procedure-pointer prototypes, the parameter
// and result variables of a body, stack byte counts, signature matching, the
// texts messages print for procedures, and the module constructor and
// destructor lists.
#pragma once

#include <string>

#include "zq.h"

// Options of symtabCreateProc.
enum ProcCreateOptions : int32_t {
    pcoKeepCase = 0x1, // keep the id's case, also in the lookups made
    pcoDefined = 0x4,  // the procedure needs no body (status defined)
    pcoRuntime = 0x10, // a runtime-library declaration
    pcoCoexist = 0x80, // the name may sit beside same-named symbols
};

// A node of the module constructor or destructor list.
struct ProcListNode {
    SymbolRecord *proc;
    ProcListNode *next;
};

struct ProcListState {
    PoolList ctorPool, dtorPool;
    ProcListNode *ctorHead, *ctorTail;
    ProcListNode *dtorHead, *dtorTail;
    zqbool started;
};

extern ProcListState symtabProcLists;

// Shells, parameters and creation.
SymbolRecord *symtabNewProcShell(const char *id);
SymbolRecord *symtabAddParam(SymbolRecord *shell, const char *id, TypeWord type,
                             SymbolRecord *subtype, int32_t dimCount, int32_t mode,
                             uint32_t attrs);
void symtabSetParamDefault(SymbolRecord *shell, SymbolRecord *param, SyntaxNode *expr);
SymbolRecord *symtabAddThisParam(SymbolRecord *udt, SymbolRecord *shell);
SymbolRecord *symtabCreateProcHere(SymbolRecord *shell, const char *id, const char *alias,
                                   TypeWord type, SymbolRecord *subtype, uint32_t attrs,
                                   uint32_t procFlags, int32_t callConv, int32_t options);
SymbolRecord *symtabCreateOperatorProc(SymbolRecord *shell, int32_t operatorIndex,
                                       const char *alias, TypeWord type, SymbolRecord *subtype,
                                       uint32_t attrs, uint32_t procFlags, int32_t callConv,
                                       int32_t options);
SymbolRecord *symtabCreateUnnamedProc(SymbolRecord *shell, const char *alias, uint32_t attrs,
                                      uint32_t procFlags, int32_t callConv, int32_t options);
SymbolRecord *symtabCreateProc(SymbolRecord *shell, SymbolRecord *owner, SymbolList *list,
                               SymbolHash *hash, const char *id, const char *alias,
                               TypeWord type, SymbolRecord *subtype, uint32_t attrs,
                               uint32_t procFlags, int32_t callConv, int32_t options);
SymbolRecord *symtabAddOverload(SymbolRecord *shell, SymbolRecord *head, SymbolList *list,
                                SymbolHash *hash, const char *id, const char *alias,
                                TypeWord type, SymbolRecord *subtype, uint32_t attrs,
                                uint32_t procFlags, zqbool keepCase);
SymbolRecord *symtabGetProcPtrType(SymbolRecord *shell, TypeWord type, SymbolRecord *subtype,
                                   uint32_t attrs, uint32_t procFlags, int32_t callConv);
SymbolRecord *symtabCloneProcPtrType(SymbolRecord *proto);
void symtabSetProcRealType(SymbolRecord *proc);
// A shell whose creation failed: its parameters, extension and record go.
void symtabFreeProcShell(SymbolRecord *shell);

// Signatures and lookups.
zqbool symtabIsOverloadOf(const SymbolRecord *candidate, const SymbolRecord *proc);
SymbolRecord *symtabFindSameSignature(SymbolRecord *first, const SymbolRecord *proc,
                                      zqbool getterFlag);
SymbolRecord *symtabFindOverloadForOp(int32_t operatorIndex, SymbolRecord *first,
                                      const SymbolRecord *proc);
SymbolRecord *symtabFindPrototypeMatch(SymbolRecord *existing, const SymbolRecord *proc);
int32_t symtabProcTypeMatch(SymbolRecord *a, SymbolRecord *b, ErrorId *errorId);
void symtabCheckOverride(SymbolRecord *method, zqbool implicit);
zqbool symtabProcHasFwdRef(const SymbolRecord *proc);
int32_t symtabDefaultParamMode(TypeWord type, const SymbolRecord *subtype);

// Extension, slots, results.
void symtabEnsureProcExt(SymbolRecord *proc);
void symtabFreeProcExt(SymbolRecord *proc);
SymbolRecord *symtabProcResultVar(const SymbolRecord *proc);
int32_t symtabProcVtableSlot(const SymbolRecord *proc);
SymbolRecord *symtabProcOverridden(const SymbolRecord *proc);
void symtabSetProcVtableSlot(SymbolRecord *proc, int32_t slot);
zqbool symtabProcHasHiddenResult(const SymbolRecord *proc);
void symtabParamPassType(const SymbolRecord *param, TypeWord *type, SymbolRecord **subtype);
SymbolRecord *symtabParamToVar(SymbolRecord *param);
SymbolRecord *symtabAddHiddenResultVar(SymbolRecord *proc);
SymbolRecord *symtabAddResultVar(SymbolRecord *proc);

// Stack sizes.
int64_t symtabParamStackSize(TypeWord type, const SymbolRecord *subtype, int32_t mode);
int64_t symtabParamLength(TypeWord type, const SymbolRecord *subtype, int32_t mode);
// The byte length of an array parameter's element: its declared ZSTRING * n
// or WSTRING * n length, else the size of its type.
int64_t symtabParamElementLength(const SymbolRecord *param);
int64_t symtabProcArgBytes(const SymbolRecord *proc);
int64_t symtabProcPopBytes(const SymbolRecord *proc);

// Texts. The display name stays valid until the next call.
const char *symtabProcDisplayName(const SymbolRecord *proc);
std::string symtabProcTypeText(const SymbolRecord *proc);
std::string symtabProcFullText(const SymbolRecord *proc);

// Module constructors and destructors.
void symtabAddGlobalCtor(SymbolRecord *proc);
void symtabAddGlobalDtor(SymbolRecord *proc);
void symtabProcsInit();
void symtabProcsEnd();

// Puts the procedure operations into the symbol table's hooks (start-up).
void symtabProcsInstallHooks();
