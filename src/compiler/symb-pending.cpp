// symb-pending: TEMPORARY stand-ins for the structure-extension, mangling and
// overload operations that declarations call. They keep the records
// consistent with simple rules so that declarations work end to end; each one
// goes away when its area implements it.
#include <cstdlib>
#include <cstring>

#include "dynstr.h"
#include "list.h"
#include "symb-mangle.h"
#include "symb-overload.h"
#include "symb-udt.h"
#include "symb.h"

// ---- structure extensions (temporary) ----------------------------------------

static SymbolRecord *globalOpChains[astOperatorCount];

void symtabPendingReset() { std::memset(globalOpChains, 0, sizeof globalOpChains); }

void symtabEnsureUdtExt(SymbolRecord *udt)
{
    if (!udt->udt.ext)
        udt->udt.ext = static_cast<UdtExtension *>(checkedCalloc(sizeof(UdtExtension)));
}

void symtabFreeUdtExt(SymbolRecord *udt)
{
    std::free(udt->udt.ext);
    udt->udt.ext = nullptr;
}

static const UdtExtension *extOf(const SymbolRecord *udt)
{
    return udt && udt->symClass == scStruct ? udt->udt.ext : nullptr;
}

SymbolRecord *symtabUdtAnyCtor(const SymbolRecord *u) { return extOf(u) ? extOf(u)->firstCtor : nullptr; }
SymbolRecord *symtabUdtDefaultCtor(const SymbolRecord *u) { return extOf(u) ? extOf(u)->defaultCtor : nullptr; }
SymbolRecord *symtabUdtDtor(const SymbolRecord *u) { return extOf(u) ? extOf(u)->dtor : nullptr; }
SymbolRecord *symtabUdtDeletingDtor(const SymbolRecord *u) { return extOf(u) ? extOf(u)->deletingDtor : nullptr; }
SymbolRecord *symtabUdtCopyCtor(const SymbolRecord *u) { return extOf(u) ? extOf(u)->copyCtor : nullptr; }

zqbool symtabUdtIsPlain(const SymbolRecord *udt)
{
    const UdtExtension *ext = extOf(udt);
    if (udt && (udt->status & ssHasVtable))
        return zqFalse;
    return ext && (ext->copyCtor || ext->dtor) ? zqFalse : zqTrue;
}

int32_t symtabUdtAbstractCount(const SymbolRecord *udt) { return extOf(udt) ? extOf(udt)->abstractCount : 0; }

static bool isMemberOp(int32_t op)
{
    return op >= 0 && op < udtSelfOpChains && (astOperatorTable[op].flags & ofMemberOnly);
}

SymbolRecord *symtabFindOpOverloads(const SymbolRecord *owner, int32_t op)
{
    if (op < 0 || op >= astOperatorCount)
        return nullptr;
    if (isMemberOp(op))
        return extOf(owner) ? extOf(owner)->selfOps[op] : nullptr;
    return globalOpChains[op];
}

// Whether the procedure's last parameter takes the structure by reference;
// constOnly picks the const form, else the plain one.
static bool lastParamIsSelf(const SymbolRecord *proc, const SymbolRecord *udt, bool constForm)
{
    const SymbolRecord *p = proc->proc.params.tail;
    if (!p || p->param.mode != pmByRef || p->subtype != udt)
        return false;
    TypeWord want = constForm ? (btStruct | (1u << typeConstShift)) : TypeWord(btStruct);
    return p->type == want;
}

void symtabUdtClassifyLet(SymbolRecord *udt, SymbolRecord *letOp)
{
    symtabEnsureUdtExt(udt);
    if (lastParamIsSelf(letOp, udt, false))
        udt->udt.ext->let = letOp;
    if (lastParamIsSelf(letOp, udt, true))
        udt->udt.ext->constLet = letOp;
}

void symtabSetOpOverloads(SymbolRecord *owner, SymbolRecord *proc)
{
    int32_t op = proc->proc.ext ? int32_t(proc->proc.ext->operatorIndex) : -1;
    if (op < 0 || op >= astOperatorCount)
        return;
    if (isMemberOp(op) && owner && owner->symClass == scStruct) {
        symtabEnsureUdtExt(owner);
        owner->udt.ext->selfOps[op] = proc;
        if (op == 0)
            symtabUdtClassifyLet(owner, proc);
        return;
    }
    globalOpChains[op] = proc;
}

void symtabUdtNoteCtor(SymbolRecord *udt, SymbolRecord *proc)
{
    symtabEnsureUdtExt(udt);
    if (!udt->udt.ext->firstCtor)
        udt->udt.ext->firstCtor = proc;
}

void symtabUdtNoteDtor(SymbolRecord *udt, SymbolRecord *proc)
{
    symtabEnsureUdtExt(udt);
    if (!udt->udt.ext->dtor)
        udt->udt.ext->dtor = proc;
}

void symtabUdtNoteDeletingDtor(SymbolRecord *udt, SymbolRecord *proc)
{
    symtabEnsureUdtExt(udt);
    if (!udt->udt.ext->deletingDtor)
        udt->udt.ext->deletingDtor = proc;
}

void symtabUdtClassifyCtor(SymbolRecord *udt, SymbolRecord *ctor)
{
    symtabEnsureUdtExt(udt);
    UdtExtension *ext = udt->udt.ext;
    int32_t n = ctor->proc.paramCount;
    if (n == 1) {
        ext->defaultCtor = ctor;
        return;
    }
    if (n == 2) {
        if (!ext->copyCtor && lastParamIsSelf(ctor, udt, false))
            ext->copyCtor = ctor;
        if (!ext->constCopyCtor && lastParamIsSelf(ctor, udt, true))
            ext->constCopyCtor = ctor;
    }
    if (ext->defaultCtor)
        return;
    bool allDefaults = true;
    for (SymbolRecord *p = ctor->proc.params.head; p; p = p->next)
        if (!(p->attrs & saThis) && !p->param.defaultValue)
            allDefaults = false;
    if (allDefaults)
        ext->defaultCtor = ctor;
}

int32_t symtabUdtNextVtableSlot(SymbolRecord *udt)
{
    symtabEnsureUdtExt(udt);
    if (udt->udt.ext->nextVtableSlot == 0)
        udt->udt.ext->nextVtableSlot = 2;
    return udt->udt.ext->nextVtableSlot++;
}

void symtabPlanImplicitMembers(ImplicitMemberPlan *plan, SymbolRecord *)
{
    std::memset(plan, 0, sizeof *plan);
}

void symtabAddImplicitMembers(ImplicitMemberPlan *, SymbolRecord *) {}

void symtabPushContext(SymbolRecord *table, zqbool withEnclosing)
{
    symtabHooks.pushContext(table, withEnclosing);
}

void symtabPopContext(zqbool withEnclosing) { symtabHooks.popContext(withEnclosing); }

// ---- mangling (temporary) ------------------------------------------------------

// Builtin codes by base type: enough to keep descriptor and prototype names
// distinct per type.
static const char *const builtinCodes[typeTableRowCount] = {
    "v", "b", "a", "h", "c", "s", "t", "w", "l", "m", "", "i", "j", "x", "y",
    "f", "d", "8ZQSTRING", "c", "", "", "", "", "", "Pv", "",
};

void symtabMangleType(DynStr *text, TypeWord type, const SymbolRecord *subtype, int32_t)
{
    for (int32_t i = 0; i < typePtrDepth(type); i++)
        dynZstrAppend(text, "P");
    int32_t base = typeBase(type);
    const char *code = builtinCodes[base];
    if (*code) {
        dynZstrAppend(text, code);
        return;
    }
    if (base == btFunction && subtype) {
        dynZstrAppend(text, "F");
        for (SymbolRecord *p = subtype->proc.params.head; p; p = p->next)
            symtabMangleType(text, p->type, p->subtype, 0);
        dynZstrAppend(text, "E");
        return;
    }
    const char *name = subtype ? (subtype->alias ? subtype->alias : subtype->id) : nullptr;
    if (!name)
        name = "T";
    dynZstrAppend(text, std::to_string(std::strlen(name)).c_str());
    dynZstrAppend(text, name);
}

void symtabMangleReset() {}

const char *symtabNewTempName(int32_t) { return symtabHooks.newTempName(); }
const char *symtabNewLabelName() { return symtabHooks.newLabelName(); }

// ---- procedure deletion (temporary) ---------------------------------------------

void symtabDeleteProc(SymbolRecord *proc)
{
    while (SymbolRecord *p = proc->proc.params.tail) {
        if (p->param.defaultValue)
            symtabHooks.freeTree(p->param.defaultValue);
        p->param.defaultValue = nullptr;
        symtabUnlinkAndFree(p);
    }
    proc->proc.paramCount = 0;
    symtabClearTable(&proc->proc.locals, zqFalse);
    std::free(proc->proc.ext);
    proc->proc.ext = nullptr;
    symtabUnlinkAndFree(proc);
}
