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

void symtabEnsureUdtExt(SymbolRecord *udt);
void symtabFreeUdtExt(SymbolRecord *udt);
SymbolRecord *symtabUdtAnyCtor(const SymbolRecord *udt);
SymbolRecord *symtabUdtDefaultCtor(const SymbolRecord *udt);
SymbolRecord *symtabUdtDtor(const SymbolRecord *udt);
SymbolRecord *symtabUdtDeletingDtor(const SymbolRecord *udt);
SymbolRecord *symtabUdtCopyCtor(const SymbolRecord *udt);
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

void symtabPlanImplicitMembers(ImplicitMemberPlan *plan, SymbolRecord *udt);
void symtabAddImplicitMembers(ImplicitMemberPlan *plan, SymbolRecord *udt);

void symtabPushContext(SymbolRecord *table, zqbool withEnclosing);
void symtabPopContext(zqbool withEnclosing);

// Clears the global operator chains at a module's start (until the
// structure-extension area's own start does it).
void symtabPendingReset();
