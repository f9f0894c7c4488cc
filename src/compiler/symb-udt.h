// symb-udt: what a structure gains beyond its fields: its special members,
// the operator chains, virtual-table slots, implicit members, RTTI and the
// OBJECT class, and the context stack of current tables.
#pragma once

#include "zq.h"

// The implicit members a structure needs, planned before its return type is
// known and built after it.
struct ImplicitMemberPlan {
    SymbolRecord *defaultCtor;
    SymbolRecord *dtor;
    SymbolRecord *deletingDtor;
    SymbolRecord *copyCtor;
    SymbolRecord *constCopyCtor;
    SymbolRecord *constLet;
};

// The module's structure-extension state.
struct UdtState {
    SymbolRecord *globalOps[astOperatorCount]; // chains of the non-member operators
    ItemStack contextStack;                    // ContextFrame items
    zqbool contextStackMade;
    SymbolRecord *rttiType;                    // zq_RTTI$
    SymbolRecord *objectClass;                 // OBJECT
    int32_t contextDepth;
};

extern UdtState symtabUdt;

// Extension and lookups.
void symtabEnsureUdtExt(SymbolRecord *udt);
void symtabFreeUdtExt(SymbolRecord *udt);
SymbolRecord *symtabUdtAnyCtor(const SymbolRecord *udt);
SymbolRecord *symtabUdtDefaultCtor(const SymbolRecord *udt);
SymbolRecord *symtabUdtDtor(const SymbolRecord *udt);
SymbolRecord *symtabUdtDeletingDtor(const SymbolRecord *udt);
SymbolRecord *symtabUdtCopyCtor(const SymbolRecord *udt);
zqbool symtabUdtHasLetOp(const SymbolRecord *udt);
zqbool symtabUdtIsPlain(const SymbolRecord *udt);
int32_t symtabUdtAbstractCount(const SymbolRecord *udt);
SymbolRecord *symtabFindOpOverloads(const SymbolRecord *owner, int32_t operatorIndex);
void symtabSetOpOverloads(SymbolRecord *owner, SymbolRecord *proc);
void symtabUdtNoteCtor(SymbolRecord *udt, SymbolRecord *proc);
void symtabUdtNoteDtor(SymbolRecord *udt, SymbolRecord *proc);
void symtabUdtNoteDeletingDtor(SymbolRecord *udt, SymbolRecord *proc);
void symtabUdtClassifyCtor(SymbolRecord *udt, SymbolRecord *ctor);
void symtabUdtClassifyLet(SymbolRecord *udt, SymbolRecord *letOp);
int32_t symtabUdtNextVtableSlot(SymbolRecord *udt);
// Whether the procedure's last parameter takes the structure by reference
// (type 20 or the const form 532, or a forward reference of its name).
zqbool symtabUdtLastParamIsSelf(const SymbolRecord *proc, TypeWord type,
                                const SymbolRecord *udt);

// Implicit members, RTTI and OBJECT.
void symtabPlanImplicitMembers(ImplicitMemberPlan *plan, SymbolRecord *udt);
void symtabAddImplicitMembers(ImplicitMemberPlan *plan, SymbolRecord *udt);
SymbolRecord *symtabDeclareImplicitMember(SymbolRecord *udt, int32_t operatorIndex,
                                          TypeWord rhsType, uint32_t attrs,
                                          uint32_t procFlags);
SymbolRecord *symtabCreateRttiAndObject();
// The elements of a structure's virtual table (symbol addresses, null for 0);
// returns the count.
int32_t symtabUdtVtableElements(SymbolRecord *udt, SymbolRecord **elements, int32_t capacity);

// Module start and end: the global operator chains and the context stack.
void symtabCompoundInit();
void symtabCompoundEnd();
// Clears the global operator chains.
void symtabPendingReset();

// The context stack: a namespace, structure, enum or procedure becomes the
// table receiving new symbols.
void symtabPushContext(SymbolRecord *table, zqbool withEnclosing);
void symtabPopContext(zqbool withEnclosing);

// Puts the structure-extension operations into the symbol table's hooks.
void symtabUdtInstallHooks();
