// symb-udt: the special members of structures (constructors, destructors,
// LET operators, self-operator chains, virtual-table slots), the global
// operator chains, the implicit members the compiler declares for structures
// whose fields need them, the RTTI and virtual-table variables, the OBJECT
// base class, and the context stack that makes a table current.
#include "symb-udt.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "diag.h"
#include "list.h"
#include "stack.h"
#include "symb-mangle.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-var.h"
#include "symb.h"

// Keeps a lazily allocated extension per structure with its special members and virtual-table slot
// counter, and maintains the context that decides where new symbols go and which hashes are
// searched. The note, classify and set functions fill the extension, and the lookups read it back,
// giving null where nothing is recorded. For implicit members, symtabPlanImplicitMembers first
// declares what is missing and records it in a plan; symtabAddImplicitMembers then creates the
// RTTI and virtual-table variables and has the bodies built through hooks. Both enter the
// structure by symtabPushContext, and each push needs a symtabPopContext with the same flag, in
// reverse order. symtabUdt holds the shared state: context stack, global operator chains, RTTI
// type and OBJECT.
UdtState symtabUdt;

// A frame of the context stack: the table made current and what it replaced.
struct ContextFrame {
    // The saved list, hash and context are what symtabPopContext puts back; for a procedure only
    // the current list was changed, so restoring the other two has no effect.
    SymbolRecord *table;
    SymbolList *savedList;
    SymbolHash *savedHash;
    SymbolRecord *savedContext;
    // A table already searched when it was made current (a qualified body
    // inside a nested namespace) moves to the end of the chain for the time
    // of the context: the node it followed, and whether it moved.
    SymbolHash *movedFrom;
    // Needed beside movedFrom, because a null movedFrom also occurs when the hash was first in the
    // chain and has to return to the front.
    bool moved;
    // Enclosing tables already in the chain stay where they are when they
    // sit right before the table within it (bit i for the i-th enclosing
    // table); the first few others move with it, each remembering the node
    // it followed, so that the names of the namespaces holding the table are
    // searched before any other namespace open around the context.
    uint64_t enclosingKept;
    // Indexed from the innermost enclosing table outward, as enclosingTables lists them. An entry
    // has meaning only when its bit in enclosingMoved is set.
    SymbolHash *enclosingFrom[8];
    uint8_t enclosingMoved;
};

static const char rhsName[] = "__ZQ_RHS__";

// ---- extension and lookups ---------------------------------------------------------------------

void symtabEnsureUdtExt(SymbolRecord *udt)
{
    // The zeroed block is relied on elsewhere: a null pointer means the member is not known, and a
    // nextVtableSlot of 0 means that no slot numbering has begun.
    if (!udt->udt.ext)
        udt->udt.ext = static_cast<UdtExtension *>(checkedCalloc(sizeof(UdtExtension)));
}

// The pointer is cleared after the release, so later lookups through extOf see a structure without
// special members, and a second call does nothing.
void symtabFreeUdtExt(SymbolRecord *udt)
{
    std::free(udt->udt.ext);
    udt->udt.ext = nullptr;
}

// The class is tested before the extension is read, so the lookups built on this accept null and
// symbols that are not structures, and answer null for them.
static const UdtExtension *extOf(const SymbolRecord *udt)
{
    return udt && udt->symClass == scStruct ? udt->udt.ext : nullptr;
}

SymbolRecord *symtabUdtAnyCtor(const SymbolRecord *u) { return extOf(u) ? extOf(u)->firstCtor : nullptr; }
SymbolRecord *symtabUdtDefaultCtor(const SymbolRecord *u) { return extOf(u) ? extOf(u)->defaultCtor : nullptr; }
SymbolRecord *symtabUdtDtor(const SymbolRecord *u) { return extOf(u) ? extOf(u)->dtor : nullptr; }
SymbolRecord *symtabUdtDeletingDtor(const SymbolRecord *u) { return extOf(u) ? extOf(u)->deletingDtor : nullptr; }
SymbolRecord *symtabUdtCopyCtor(const SymbolRecord *u) { return extOf(u) ? extOf(u)->copyCtor : nullptr; }

// True only for an operator whose right side is the structure itself, by reference, const or not.
// An assignment from another type sets neither field and is not reported here.
zqbool symtabUdtHasLetOp(const SymbolRecord *udt)
{
    const UdtExtension *ext = extOf(udt);
    return ext && (ext->let || ext->constLet) ? zqTrue : zqFalse;
}

// The virtual-table status is checked before the extension, since a structure can carry it without
// having an extension yet. Without that status, no extension means plain.
zqbool symtabUdtIsPlain(const SymbolRecord *udt)
{
    if (udt && (udt->status & ssHasVtable))
        return zqFalse;
    const UdtExtension *ext = extOf(udt);
    return ext && (ext->copyCtor || ext->dtor) ? zqFalse : zqTrue;
}

int32_t symtabUdtAbstractCount(const SymbolRecord *udt)
{
    return extOf(udt) ? extOf(udt)->abstractCount : 0;
}

// The bound keeps op inside selfOps, which symtabFindOpOverloads and symtabSetOpOverloads index
// with it after this test. Both use the same test, so an operator is looked up where it was
// stored.
static bool isMemberOp(int32_t op)
{
    return op >= 0 && op < udtSelfOpChains && (astOperatorTable[op].flags & ofMemberOnly);
}

SymbolRecord *symtabFindOpOverloads(const SymbolRecord *owner, int32_t op)
{
    if (op < 0 || op >= astOperatorCount)
        return nullptr;
    // A member-only operator never falls back to the global chains: with an owner that is null or
    // no structure the answer is null.
    if (isMemberOp(op))
        return extOf(owner) ? extOf(owner)->selfOps[op] : nullptr;
    return symtabUdt.globalOps[op];
}

// Tells whether the last parameter takes the structure itself by reference. The type word is
// compared exactly, const bit included, so a caller asks separately for the plain and the const
// form. A procedure without parameters, or a null structure, gives false.
zqbool symtabUdtLastParamIsSelf(const SymbolRecord *proc, TypeWord type, const SymbolRecord *udt)
{
    const SymbolRecord *p = proc->proc.params.tail;
    if (!p || p->param.mode != pmByRef || !udt)
        return zqFalse;
    if (p->type == type && p->subtype == udt)
        return zqTrue;
    // Declared before its structure was complete: a forward reference of its name.
    TypeWord fwdType = (type & ~typeBaseMask) | btFwdRef;
    const SymbolRecord *fwd = p->subtype;
    return p->type == fwdType && fwd && fwd->symClass == scFwdRef && fwd->id && udt->id &&
                   std::strcmp(fwd->id, udt->id) == 0
               ? zqTrue
               : zqFalse;
}

static constexpr TypeWord constStruct = btStruct | (1u << typeConstShift);

// Files an assignment operator under let or constLet by its right side. A later operator of the
// same form replaces the earlier one, and one taking another type leaves both fields as they were.
void symtabUdtClassifyLet(SymbolRecord *udt, SymbolRecord *letOp)
{
    symtabEnsureUdtExt(udt);
    if (symtabUdtLastParamIsSelf(letOp, btStruct, udt))
        udt->udt.ext->let = letOp;
    if (symtabUdtLastParamIsSelf(letOp, constStruct, udt))
        udt->udt.ext->constLet = letOp;
}

void symtabSetOpOverloads(SymbolRecord *owner, SymbolRecord *proc)
{
    // A procedure without an extension has no operator index; -1 then makes the range check below
    // leave without storing anything.
    int32_t op = proc->proc.ext ? int32_t(proc->proc.ext->operatorIndex) : -1;
    if (op < 0 || op >= astOperatorCount)
        return;
    if (isMemberOp(op)) {
        if (!owner || owner->symClass != scStruct)
            return;
        symtabEnsureUdtExt(owner);
        // The chain entry is replaced, not extended: proc becomes what symtabFindOpOverloads
        // returns for this operator.
        owner->udt.ext->selfOps[op] = proc;
        if (op == opAssign)
            symtabUdtClassifyLet(owner, proc);
        return;
    }
    symtabUdt.globalOps[op] = proc;
}

// The first constructor noted stays, and later calls change nothing. symtabPlanImplicitMembers
// relies on this field being null to tell that the structure has no constructor at all.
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

// Decides which roles a constructor fills. The count includes the THIS parameter, so 1 means no
// arguments and 2 means one argument, the only form that can be a copy constructor.
void symtabUdtClassifyCtor(SymbolRecord *udt, SymbolRecord *ctor)
{
    symtabEnsureUdtExt(udt);
    UdtExtension *ext = udt->udt.ext;
    int32_t n = ctor->proc.paramCount;
    if (n == 1) {
        // A constructor without arguments takes the role even when one with all-optional arguments
        // got it earlier.
        ext->defaultCtor = ctor;
        return;
    }
    if (n == 2) {
        // The first match is kept for both copy forms. A constructor with one argument goes on to
        // the check below, as its argument may have a default value.
        if (!ext->copyCtor && symtabUdtLastParamIsSelf(ctor, btStruct, udt))
            ext->copyCtor = ctor;
        if (!ext->constCopyCtor && symtabUdtLastParamIsSelf(ctor, constStruct, udt))
            ext->constCopyCtor = ctor;
    }
    if (ext->defaultCtor)
        return;
    // With no default constructor yet, one whose arguments all have default values serves as such:
    // (THIS, x = 0) has count 2, is no copy constructor unless x is the structure, and still
    // becomes defaultCtor here.
    for (SymbolRecord *p = ctor->proc.params.head; p; p = p->next)
        if (!(p->attrs & saThis) && !p->param.defaultValue)
            return;
    ext->defaultCtor = ctor;
}

// Hands out slot numbers in rising order. Elements 0 and 1 are not for methods, element 1 being
// the RTTI variable, so the first call returns 2 and leaves the counter at 3. The counter is
// therefore also the number of elements of the table.
int32_t symtabUdtNextVtableSlot(SymbolRecord *udt)
{
    symtabEnsureUdtExt(udt);
    if (udt->udt.ext->nextVtableSlot == 0)
        udt->udt.ext->nextVtableSlot = 2;
    return udt->udt.ext->nextVtableSlot++;
}

// ---- the context stack ---------------------------------------------------------------------------

static bool isTableClass(const SymbolRecord *t)
{
    return t->symClass == scNamespace || t->symClass == scStruct || t->symClass == scEnum;
}

// The owner is found through the hash the symbol is entered in; a symbol in no hash has no owner,
// which ends the walk in enclosingTables.
static SymbolRecord *ownerTable(const SymbolRecord *t)
{
    return t->hashTable ? t->hashTable->owner : nullptr;
}

// A table joins the searched chain: its own published nodes are withdrawn
// while it is searched directly.
static void addUse(SymbolRecord *table)
{
    NamespaceExtension *ext = symtabEnsureNsExt(table);
    if (++ext->useCount > 1)
        symtabUnpublishImports(table);
}

static void dropUse(SymbolRecord *table)
{
    NamespaceExtension *ext = table->table.ext;
    if (!ext || ext->useCount <= 0)
        return;
    if (--ext->useCount > 0)
        symtabPublishImports(table, table->table.members.head);
}

// A hash that is alone in the chain has neither neighbour, so the head of the chain must be
// compared as well.
static bool inChain(const SymbolHash *hash)
{
    return hash->prev != nullptr || hash->next != nullptr || symtab.chainFirst == hash;
}

// Puts a hash back behind the node it followed (at the front for none).
static void chainInsertAfter(SymbolHash *after, SymbolHash *hash)
{
    if (after == nullptr) {
        if (symtab.chainFirst != nullptr) symtabChainInsertBefore(symtab.chainFirst, hash);
        else symtabChainAppend(hash);
    } else if (after->next != nullptr) {
        symtabChainInsertBefore(after->next, hash);
    } else {
        symtabChainAppend(hash);
    }
}

// The enclosing namespaces of a table from its owner outward, up to the
// namespace that was current before.
static std::vector<SymbolRecord *> enclosingTables(SymbolRecord *table, SymbolRecord *stopAt)
{
    std::vector<SymbolRecord *> out;
    for (SymbolRecord *o = ownerTable(table); o && o != stopAt && o != &symtab.globalNs;
         o = ownerTable(o)) {
        out.push_back(o);
        // A table that owns itself would keep the walk from ending.
        if (ownerTable(o) == o)
            break;
    }
    return out;
}

// Makes a table current and records in a frame how to undo it. For a namespace, structure or
// enumeration the hash goes to the end of the chain, with withEnclosing its enclosing tables are
// placed before it, and its imported namespaces are counted as used. For C inside B inside A,
// pushed from the global namespace with none of them in the chain, the chain ends in A, B, C.
void symtabPushContext(SymbolRecord *table, zqbool withEnclosing)
{
    // A push before the module start runs the whole initialisation, which also clears the global
    // operator chains and the RTTI and OBJECT symbols.
    if (!symtabUdt.contextStackMade)
        symtabCompoundInit();
    auto *frame = static_cast<ContextFrame *>(stackPushItem(&symtabUdt.contextStack));
    *frame = {table, symtab.currentList, symtab.currentHash, symtab.currentContext, nullptr, false, 0, {}, 0};
    symtabUdt.contextDepth++;
    // A procedure's locals have no hash to search here, so only the list that receives new symbols
    // changes; symtabPopContext has the matching exception.
    if (table->symClass == scProc) {
        symtab.currentList = &table->proc.locals;
        return;
    }
    symtab.currentList = &table->table.members;
    if (!isTableClass(table))
        return;
    // Kept before currentContext is overwritten, as the walk over the enclosing tables has to stop
    // there. symtabPopContext passes the same table from the frame and so gets the same list and
    // the same indices.
    SymbolRecord *previous = symtab.currentContext;
    symtab.currentContext = table;
    symtab.currentHash = &table->table.hash;
    addUse(table);
    // A hash in the chain twice would link the chain into a ring.
    SymbolHash *own = &table->table.hash;
    if (inChain(own)) {
        frame->moved = true;
        frame->movedFrom = own->prev;
        symtabChainRemove(own);
    }
    symtabChainAppend(own);
    if (withEnclosing) {
        // inner is the node the next enclosing hash has to precede. It moves outward after a hash
        // was inserted or found in place, and stays when a hash is left elsewhere in the chain.
        SymbolHash *inner = own;
        int32_t index = 0;
        for (SymbolRecord *o : enclosingTables(table, previous)) {
            addUse(o);
            SymbolHash *hash = &o->table.hash;
            bool inPlace = hash->next == inner;
            // Up to eight tables can be moved, the size of enclosingFrom. One beyond that which is
            // already in the chain elsewhere stays there and is marked as kept.
            if (inChain(hash) && !inPlace && index < 8) {
                frame->enclosingMoved |= uint8_t(1u << index);
                frame->enclosingFrom[index] = hash->prev;
                symtabChainRemove(hash);
            }
            if (inChain(hash)) {
                // Marks a hash that this push did not insert, so that the pop does not take it out
                // of the chain. A moved hash was removed just above and takes the other branch, so
                // it is not marked.
                if (index < 64) frame->enclosingKept |= uint64_t(1) << index;
                if (inPlace) inner = hash;
            } else {
                symtabChainInsertBefore(inner, hash);
                inner = hash;
            }
            index++;
        }
    }
    if (NamespaceExtension *ext = table->table.ext)
        for (SymbolRecord *imp = ext->importsHead; imp; imp = imp->imp.nextImport)
            if (imp->imp.imported)
                symtabNamespaceAddUse(imp->imp.imported);
}

// Undoes the latest push step by step in reverse: imports, enclosing tables, then the table
// itself. It does nothing without a stack or a frame. withEnclosing must be the value given to the
// push, or the enclosing hashes and use counts do not return to their former state.
void symtabPopContext(zqbool withEnclosing)
{
    if (!symtabUdt.contextStackMade)
        return;
    auto *frame = static_cast<ContextFrame *>(stackTopItem(&symtabUdt.contextStack));
    if (!frame)
        return;
    // Copied out because the item belongs to the stack and is not to be read once it is popped.
    ContextFrame saved = *frame;
    stackPopItem(&symtabUdt.contextStack);
    symtabUdt.contextDepth--;
    SymbolRecord *table = saved.table;
    symtab.currentList = saved.savedList;
    if (table->symClass != scProc && isTableClass(table)) {
        if (NamespaceExtension *ext = table->table.ext)
            for (SymbolRecord *imp = ext->importsHead; imp; imp = imp->imp.nextImport)
                if (imp->imp.imported)
                    symtabNamespaceDropUse(imp->imp.imported);
        if (withEnclosing) {
            // Outermost first: the reverse of the order in which they moved.
            std::vector<SymbolRecord *> enclosing = enclosingTables(table, saved.savedContext);
            for (size_t i = enclosing.size(); i-- > 0;) {
                SymbolHash *hash = &enclosing[i]->table.hash;
                bool kept = i < 64 && (saved.enclosingKept & (uint64_t(1) << i)) != 0;
                bool moved = i < 8 && (saved.enclosingMoved & (1u << i)) != 0;
                // The hash must leave its place beside the table before chainInsertAfter can put
                // it back behind its old neighbour.
                if (!kept) symtabChainRemove(hash);
                if (moved) chainInsertAfter(saved.enclosingFrom[i], hash);
                dropUse(enclosing[i]);
            }
        }
        symtabChainRemove(&table->table.hash);
        // Comes after the enclosing tables, since the table was the first to move: its old
        // neighbour may be one of them and has to be back in place before the table is put behind
        // it.
        if (saved.moved) chainInsertAfter(saved.movedFrom, &table->table.hash);
        dropUse(table);
    }
    symtab.currentHash = saved.savedHash;
    symtab.currentContext = saved.savedContext;
}

// ---- implicit members ------------------------------------------------------------------------------

SymbolRecord *symtabDeclareImplicitMember(SymbolRecord *udt, int32_t operatorIndex,
                                          TypeWord rhsType, uint32_t attrs, uint32_t procFlags)
{
    // The structure is marked open for the time of the declaration. The former state of the bit is
    // restored, so a structure that was already open stays open.
    uint32_t wasOpen = udt->status & ssOpenUdt;
    udt->status |= ssOpenUdt;
    symtabPushContext(udt, zqTrue);
    SymbolRecord *shell = symtabNewProcShell(nullptr);
    symtabAddThisParam(udt, shell);
    if (rhsType)
        symtabAddParam(shell, rhsName, rhsType, udt, 0, pmByRef, 0);
    attrs |= saPrivate;
    procFlags |= pfMethod;
    SymbolRecord *proc;
    if (procFlags & pfOperator)
        proc = symtabCreateOperatorProc(shell, operatorIndex, nullptr, 0, nullptr, attrs,
                                        procFlags, ccCdecl, pcoDefined);
    else
        proc = symtabCreateUnnamedProc(shell, nullptr, attrs, procFlags, ccCdecl, pcoDefined);
    // The shell is released here only on failure; after success it must not be freed.
    if (!proc)
        symtabFreeProcShell(shell);
    symtabPopContext(zqTrue);
    udt->status = (udt->status & ~uint32_t(ssOpenUdt)) | wasOpen;
    return proc;
}

static constexpr uint32_t ctorFlags = pfOverloaded | pfConstructor | pfCtorOrDtor;
static constexpr uint32_t dtorFlags = pfDestructor | pfCtorOrDtor;

// Declares the members that the fields call for and the source did not give, and notes them in the
// plan for symtabAddImplicitMembers. Members that already exist are left alone and their plan
// entries stay null.
void symtabPlanImplicitMembers(ImplicitMemberPlan *plan, SymbolRecord *udt)
{
    std::memset(plan, 0, sizeof *plan);
    SymbolRecord *base = udt->udt.baseField ? udt->udt.baseField->subtype : nullptr;
    // A base that has constructors but no default one cannot be constructed implicitly. Each
    // constructor that would be declared below then gives an error instead; the assignment
    // operator and destructors do not depend on it.
    bool blocked = base && base->symClass == scStruct && symtabUdtAnyCtor(base) &&
                   !symtabUdtDefaultCtor(base);
    int32_t options = udt->udt.options;

    // Checked before the copy constructors are declared, because one of those noted as a
    // constructor would make the structure look as if it already had one.
    if ((options & (uoFieldCtors | uoFieldInits)) && !symtabUdtAnyCtor(udt)) {
        if (blocked)
            diagError(186, false, nullptr);
        else
            plan->defaultCtor = symtabDeclareImplicitMember(udt, 0, 0, saCompilerMade, ctorFlags);
    }
    if (options & uoFieldCtors) {
        const UdtExtension *ext = extOf(udt);
        if (!(ext && ext->constLet)) {
            plan->constLet = symtabDeclareImplicitMember(udt, opAssign, constStruct, saCompilerMade,
                                                         pfOverloaded | pfOperator);
            if (plan->constLet)
                symtabCheckOverride(plan->constLet, zqTrue);
        }
        // Read again after each declaration, as the structure may have had no extension before and
        // the earlier pointer would then still be null.
        ext = extOf(udt);
        if (!(ext && ext->constCopyCtor)) {
            if (blocked)
                diagError(188, false, nullptr);
            else
                plan->constCopyCtor = symtabDeclareImplicitMember(udt, 0, constStruct,
                                                                  saCompilerMade, ctorFlags);
        }
        ext = extOf(udt);
        // The copy constructor from a non-const source is added only to go with an assignment
        // operator of that form; otherwise the const one is enough.
        if (ext && ext->let && !ext->copyCtor) {
            if (blocked)
                diagError(187, false, nullptr);
            else
                plan->copyCtor = symtabDeclareImplicitMember(udt, 0, btStruct, saCompilerMade,
                                                             ctorFlags);
        }
    }
    if ((options & uoFieldDtors) && !symtabUdtDtor(udt)) {
        plan->dtor = symtabDeclareImplicitMember(udt, 0, 0, saCompilerMade, dtorFlags);
        if (udt->mangleMode == mmCpp)
            plan->deletingDtor = symtabDeclareImplicitMember(udt, 0, 0, saCompilerMade,
                                                             pfDeletingDtor | pfCtorOrDtor);
        if (plan->dtor)
            symtabCheckOverride(plan->dtor, zqTrue);
    }
}

// ---- RTTI and virtual tables ---------------------------------------------------------------------

static constexpr uint32_t compilerVarAttrs = saShared | saStatic | saConst | saCompilerMade;
static constexpr TypeWord anyPtr = btAny | typePtrLevel;

static SymbolRecord *baseOf(const SymbolRecord *udt)
{
    SymbolRecord *b = udt->udt.baseField ? udt->udt.baseField->subtype : nullptr;
    return b && b->symClass == scStruct ? b : nullptr;
}

static SymbolRecord *rttiVarOf(const SymbolRecord *udt)
{
    const UdtExtension *ext = extOf(udt);
    return ext ? ext->rttiVar : nullptr;
}

// Fills the table from the general to the specific: null, the RTTI variable, the elements of the
// base, then the structure's own methods. With a counter of 4 in both base and derived structure
// and an override of slot 3, the result is null, RTTI, the base's slot 2, the derived slot 3. The
// return value is the number filled, never above capacity.
int32_t symtabUdtVtableElements(SymbolRecord *udt, SymbolRecord **elements, int32_t capacity)
{
    const UdtExtension *ext = extOf(udt);
    int32_t count = ext && ext->nextVtableSlot > 2 ? ext->nextVtableSlot : 2;
    if (count > capacity)
        count = capacity;
    for (int32_t i = 0; i < count; i++)
        elements[i] = nullptr;
    if (count > 1)
        elements[1] = rttiVarOf(udt);
    if (SymbolRecord *base = baseOf(udt)) {
        const UdtExtension *bext = extOf(base);
        // A counter below 3 means that the base has handed out no method slot, so there is nothing
        // to inherit.
        if (bext && bext->nextVtableSlot >= 3) {
            std::vector<SymbolRecord *> inherited(size_t(bext->nextVtableSlot), nullptr);
            int32_t n = symtabUdtVtableElements(base, inherited.data(), int32_t(inherited.size()));
            for (int32_t i = 2; i < n && i < count; i++)
                elements[i] = inherited[size_t(i)];
        }
    }
    for (SymbolRecord *m = udt->table.members.head; m; m = m->next) {
        // An abstract method has no address to enter; its slot keeps the inherited element, or
        // null.
        if (m->symClass != scProc || (m->procFlags & pfAbstract))
            continue;
        int32_t slot = symtabProcVtableSlot(m);
        if (slot > 0 && slot < count)
            elements[slot] = m;
    }
    return count;
}

static SymbolRecord *createCompilerVar(SymbolRecord *udt, TypeWord type, SymbolRecord *subtype,
                                       int32_t dimCount, const ArrayDim *dims, uint32_t status)
{
    // The variable has no name of its own, so the context is what ties it to the structure.
    symtabPushContext(udt, zqTrue);
    SymbolRecord *var = symtabCreateVariable(nullptr, nullptr, type, subtype, 0, dimCount, dims,
                                             compilerVarAttrs, 0);
    symtabPopContext(zqTrue);
    if (var)
        var->status |= status;
    return var;
}

// The caller must have made the extension. Variables that exist are kept, so a repeated call
// creates no second one. The RTTI variable comes first because element 1 of the virtual table
// refers to it. Without the RTTI type nothing is created.
static void addRttiAndVtable(SymbolRecord *udt)
{
    UdtExtension *ext = udt->udt.ext;
    if (!symtabUdt.rttiType)
        return;
    if (!ext->rttiVar) {
        ext->rttiVar = createCompilerVar(udt, btStruct, symtabUdt.rttiType, 0, nullptr, ssRttiVar);
        if (ext->rttiVar && symtabTreeHooks.composeRttiInit) {
            SymbolRecord *base = baseOf(udt);
            ext->rttiVar->var.initTree = symtabTreeHooks.composeRttiInit(
                ext->rttiVar, symtabMangledName(udt), base ? rttiVarOf(base) : nullptr);
        }
    }
    if (!ext->vtableVar) {
        int32_t count = ext->nextVtableSlot > 2 ? ext->nextVtableSlot : 2;
        // The bounds are inclusive: a counter of 4 gives 0 to 3, and a structure without method
        // slots gets 0 to 1.
        ArrayDim dim = {0, count - 1};
        ext->vtableVar = createCompilerVar(udt, anyPtr, nullptr, 1, &dim, ssVtableVar);
        if (ext->vtableVar && symtabTreeHooks.composeAddressTable) {
            std::vector<SymbolRecord *> elements(size_t(count), nullptr);
            int32_t n = symtabUdtVtableElements(udt, elements.data(), count);
            ext->vtableVar->var.initTree =
                symtabTreeHooks.composeAddressTable(ext->vtableVar, elements.data(), n);
        }
    }
}

void symtabAddImplicitMembers(ImplicitMemberPlan *plan, SymbolRecord *udt)
{
    if (udt->status & ssHasVtable) {
        symtabEnsureUdtExt(udt);
        if (udt->udt.ext->nextVtableSlot == 0)
            udt->udt.ext->nextVtableSlot = 2;
        // OBJECT is left out, as its RTTI variable is the external one set by
        // symtabCreateRttiAndObject.
        if (udt != symtabUdt.objectClass)
            addRttiAndVtable(udt);
    }
    SymbolRecord *const order[] = {plan->defaultCtor, plan->constLet,  plan->constCopyCtor,
                                   plan->copyCtor,    plan->dtor,      plan->deletingDtor};
    // Without the hook the members stay declared but get no bodies, and ssImplicitBuilt is not
    // set.
    if (!symtabTreeHooks.buildImplicitBody)
        return;
    for (SymbolRecord *proc : order) {
        if (!proc)
            continue;
        symtabPushContext(udt, zqTrue);
        symtabTreeHooks.buildImplicitBody(udt, proc);
        symtabPopContext(zqTrue);
        udt->status |= ssImplicitBuilt;
    }
}

// ---- zq_RTTI$ and OBJECT -------------------------------------------------------------------------

static SymbolRecord *hiddenStruct(const char *id, const char *alias, zqbool openAsContext)
{
    return symtabBeginStruct(nullptr, nullptr, nullptr, id, alias, zqFalse, 0, openAsContext, 0,
                             sboKeepCase);
}

// Builds the RTTI structure, then OBJECT with its virtual-table pointer as first field, a default
// and a const copy constructor, and last the external variable with OBJECT's RTTI, which is
// returned. Null comes back if one of the structures cannot be begun.
SymbolRecord *symtabCreateRttiAndObject()
{
    SymbolRecord *rtti = hiddenStruct("zq_RTTI$", "zq_RTTI$", zqFalse);
    if (!rtti)
        return nullptr;
    symtabAddField(rtti, "stdlibvtable", 0, nullptr, anyPtr, nullptr, 0, 0, 0);
    symtabAddField(rtti, "id", 0, nullptr, btZstring | typePtrLevel, nullptr, 0, 0, 0);
    // The field points to the structure being defined, which links a type's RTTI to that of its
    // base.
    symtabAddField(rtti, "rttibase", 0, nullptr, btStruct | typePtrLevel, rtti, 0, 0, 0);
    symtabEndStruct(rtti, zqFalse);
    symtabUdt.rttiType = rtti;

    const char *name = coreOptionGet(optDialect) == dlQb ? "__OBJECT" : "OBJECT";
    SymbolRecord *obj = hiddenStruct(name, "zq_Object$", zqTrue);
    if (!obj)
        return nullptr;
    obj->status |= ssHasVtable;
    symtabUdt.objectClass = obj;
    symtabAddField(obj, "vptr$", 0, nullptr, anyPtr, nullptr, 0, 0, 0);
    const uint32_t flags = pfOverloaded | pfMethod | pfConstructor | pfCtorOrDtor;
    SymbolRecord *shell = symtabNewProcShell(nullptr);
    symtabAddThisParam(obj, shell);
    if (!symtabCreateUnnamedProc(shell, nullptr, 0, flags, ccCdecl, pcoDefined))
        symtabFreeProcShell(shell);
    shell = symtabNewProcShell(nullptr);
    symtabAddThisParam(obj, shell);
    symtabAddParam(shell, rhsName, constStruct, obj, 0, pmByRef, 0);
    if (!symtabCreateUnnamedProc(shell, nullptr, 0, flags, ccCdecl, pcoDefined))
        symtabFreeProcShell(shell);
    symtabEndStruct(obj, zqTrue);

    SymbolRecord *var = symtabCreateVariable("__zq_ZTS6Object", "__zq_ZTS6Object", btStruct,
                                             rtti, 0, 0, nullptr, saShared | saExtern,
                                             vcoKeepCase | vcoGlobalNs);
    symtabEnsureUdtExt(obj);
    // Structures derived from OBJECT find their base RTTI here, through rttiVarOf in
    // addRttiAndVtable.
    obj->udt.ext->rttiVar = var;
    return var;
}

// ---- module start and end ------------------------------------------------------------------------

void symtabPendingReset() { std::memset(symtabUdt.globalOps, 0, sizeof symtabUdt.globalOps); }

// Can run again without an end in between: the stack is created only once, while the operator
// chains, the two symbols and the depth are reset each time.
void symtabCompoundInit()
{
    symtabPendingReset();
    symtabUdt.rttiType = nullptr;
    symtabUdt.objectClass = nullptr;
    if (!symtabUdt.contextStackMade)
        stackCreate(&symtabUdt.contextStack, 16, int32_t(sizeof(ContextFrame)), zqFalse);
    symtabUdt.contextStackMade = zqTrue;
    symtabUdt.contextDepth = 0;
}

// The made flag is cleared with the stack, so a later pop does nothing and a later push creates a
// new one. The RTTI and OBJECT symbols are left for hookRttiEnd.
void symtabCompoundEnd()
{
    if (symtabUdt.contextStackMade)
        stackDestroy(&symtabUdt.contextStack);
    symtabUdt.contextStackMade = zqFalse;
    symtabUdt.contextDepth = 0;
    symtabPendingReset();
}

// ---- hooks ------------------------------------------------------------------------------------

static void hookPushContext(SymbolRecord *table, int32_t flags) { symtabPushContext(table, flags); }
static void hookPopContext(int32_t flags) { symtabPopContext(flags); }
static void hookCreateRttiAndObject() { symtabCreateRttiAndObject(); }
// With rttiType null, addRttiAndVtable creates nothing until symtabCreateRttiAndObject has run
// again.
static void hookRttiEnd()
{
    symtabUdt.rttiType = nullptr;
    symtabUdt.objectClass = nullptr;
}

// Until this has run, the context stack and the structure lookups cannot be reached through
// symtabHooks.
void symtabUdtInstallHooks()
{
    symtabHooks.compoundInit = symtabCompoundInit;
    symtabHooks.compoundEnd = symtabCompoundEnd;
    symtabHooks.pushContext = hookPushContext;
    symtabHooks.popContext = hookPopContext;
    symtabHooks.createRttiAndObject = hookCreateRttiAndObject;
    symtabHooks.rttiEnd = hookRttiEnd;
    symtabHooks.udtAnyCtor = symtabUdtAnyCtor;
    symtabHooks.udtDefaultCtor = symtabUdtDefaultCtor;
    symtabHooks.udtDtor = symtabUdtDtor;
    symtabHooks.udtIsPlain = symtabUdtIsPlain;
}
