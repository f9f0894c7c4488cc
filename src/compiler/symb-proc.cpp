// symb-proc: procedures and parameters. A shell collects the parameters;
// the creator then files it as a procedure: in its table or overload set, as
// a structure's constructor, destructor or operator, with the virtual-table
// slot of a method. Also the parameter and result variables of a body, the
// stack byte counts, signature matching, and the texts of messages.
#include "symb-proc.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "diag.h"
#include "dynstr.h"
#include "list.h"
#include "symb-array.h"
#include "symb-mangle.h"
#include "symb-overload.h"
#include "symb-struct.h"
#include "symb-udt.h"
#include "symb-var.h"
#include "symb.h"

// Collects parameters in a detached shell record and turns that shell into a procedure filed in a
// symbol table, an overload set or a structure. The usual path is symtabNewProcShell, then
// symtabAddThisParam for methods, then symtabAddParam, and last symtabCreateProc or one of its
// wrappers; a null result leaves the shell with the caller. The signature helpers decide whether
// two records clash, override one another or fit a procedure pointer, and the later functions
// derive result types, stack bytes and message texts from the finished record. State shared
// between calls is the pair of module constructor and destructor lists declared here, plus the
// static text buffers.
ProcListState symtabProcLists;

static constexpr int32_t procListChunk = 32;
// A structure with one pointer level, which is how descriptors and structure results in memory
// travel. It is compared with typeLow values, so pointer levels count there and const bits do not.
static constexpr TypeWord ptrToStruct = btStruct + typePtrLevel;
// The const bit of the value itself, as opposed to the const bits of what it points to.
static constexpr TypeWord constLevel0 = TypeWord(1) << typeConstShift;

// Backs the pointer that symtabProcDisplayName returns, so that text lasts until the next call of
// that function.
static std::string displayBuffer;

// ---- small helpers ----------------------------------------------------------------

static bool hasThis(const SymbolRecord *proc)
{
    // THIS is looked for at the head and nowhere else, so it has to be added before any other
    // parameter.
    const SymbolRecord *first = proc->proc.params.head;
    return first && (first->attrs & saThis);
}

// Parameters apart from the hidden THIS.
static int32_t ownParamCount(const SymbolRecord *proc)
{
    return proc->proc.paramCount - (hasThis(proc) ? 1 : 0);
}

// True while a structure's declaration is still being read. A null or a symbol of another class
// gives false, so callers may pass a subtype unchecked.
static bool isOpenStruct(const SymbolRecord *udt)
{
    return udt && udt->symClass == scStruct && (udt->status & ssOpenUdt);
}

// An overload needs parameters that can be told apart. A list ending in "..." or holding a
// parameter of plain Any type would accept too much, so it is refused. A pointer to Any passes,
// because typeLow keeps the pointer level.
static bool canBeOverloaded(const SymbolRecord *proc)
{
    if (ownParamCount(proc) == 0)
        return true;
    const SymbolRecord *last = proc->proc.params.tail;
    if (last && last->param.mode == pmVarArg && !(last->attrs & saThis))
        return false;
    for (const SymbolRecord *p = proc->proc.params.head; p; p = p->next)
        if (typeLow(p->type) == btAny)
            return false;
    return true;
}

// ---- shells and parameters -----------------------------------------------------------

SymbolRecord *symtabNewProcShell(const char *id)
{
    auto *shell = static_cast<SymbolRecord *>(poolListNewNode(&symtab.symbolPool));
    // Pool nodes are cleared by hand here: the extension pointer, the parameter counts and the
    // overload links must start as null or zero for the code below to read them.
    std::memset(shell, 0, sizeof *shell);
    shell->symClass = scProc;
    // An empty name is stored as null, the same as no name, since later tests look at the pointer
    // alone.
    shell->id = id && *id ? symtabAllocId(id, zqTrue) : nullptr;
    shell->type = typeNone;
    shell->proc.params = {shell, nullptr, nullptr};
    shell->proc.locals = {shell, nullptr, nullptr};
    shell->proc.callConv = core.activeTarget.defaultCallConv;
    shell->proc.realType = typeNone;
    shell->proc.floatResultReg = 2;
    shell->hashTable = symtab.currentHash;
    return shell;
}

// Appends a parameter to the shell's own list. The order of calls is the order of the signature.
// Returns null, with the count unchanged, if the symbol cannot be created.
SymbolRecord *symtabAddParam(SymbolRecord *shell, const char *id, TypeWord type,
                             SymbolRecord *subtype, int32_t dimCount, int32_t mode,
                             uint32_t attrs)
{
    SymbolRecord *param = symtabCreateSymbol(scoKeepCase, nullptr, &shell->proc.params,
                                             shell->hashTable, scParam, id, nullptr, type,
                                             subtype, attrs, 0);
    if (!param)
        return nullptr;
    // The count rises before the position is taken, so positions start at 1 and include THIS: in a
    // method the first declared parameter has position 2.
    shell->proc.paramCount++;
    param->length = symtabParamLength(type, subtype, mode);
    param->param.position = shell->proc.paramCount;
    param->param.mode = mode;
    param->param.var = nullptr;
    param->param.defaultValue = nullptr;
    param->param.dimCount = dimCount;
    param->param.elementLength = 0;
    param->param.descType =
        mode == pmByDesc ? symtabArrayDescType(dimCount, type, subtype) : nullptr;
    // A structure passed by value to a procedure inside its own declaration has no final layout
    // yet. The flag records this on the structure, where code that completes it can find it.
    if (mode == pmByVal && typeLow(type) == btStruct && subtype == symtab.currentContext &&
        isOpenStruct(subtype))
        subtype->udt.options |= uoByvalSelf;
    return param;
}

// Stores the tree itself, not a copy, and raises the optional count on each call with an
// expression. Calling it twice for one parameter would count that parameter twice. A null
// expression means no default and changes nothing.
void symtabSetParamDefault(SymbolRecord *shell, SymbolRecord *param, SyntaxNode *expr)
{
    if (!expr)
        return;
    param->param.defaultValue = expr;
    shell->proc.optParamCount++;
}

// Passes the instance by reference. Its constness comes from the shell's attributes, so saConst
// must be set on the shell before this call, and the call must precede those for the declared
// parameters.
SymbolRecord *symtabAddThisParam(SymbolRecord *udt, SymbolRecord *shell)
{
    TypeWord type = (shell->attrs & saConst) ? (btStruct | constLevel0) : TypeWord(btStruct);
    return symtabAddParam(shell, "THIS", type, udt, 0, pmByRef, saThis);
}

// Releases a shell that did not become a procedure, along with the parameters gathered so far.
// Null is accepted.
void symtabFreeProcShell(SymbolRecord *shell)
{
    if (shell)
        symtabDeleteProc(shell);
}

// ---- creation ------------------------------------------------------------------------

SymbolRecord *symtabCreateProcHere(SymbolRecord *shell, const char *id, const char *alias,
                                   TypeWord type, SymbolRecord *subtype, uint32_t attrs,
                                   uint32_t procFlags, int32_t callConv, int32_t options)
{
    // Outside any namespace or structure the global namespace takes the procedure. The owner, its
    // member list and its hash must belong together, so all three come from the same record.
    SymbolRecord *owner = symtab.currentContext ? symtab.currentContext : &symtab.globalNs;
    return symtabCreateProc(shell, owner, &owner->table.members, &owner->table.hash, id, alias,
                            type, subtype, attrs | saShared, procFlags, callConv, options);
}

// Files an operator. symtabCreateProc takes its operator branch when pfOperator is set and the
// extension exists, and reads the index from there, so the extension must be filled before the
// call. If creation fails the extension is dropped again and the shell stays with the caller.
SymbolRecord *symtabCreateOperatorProc(SymbolRecord *shell, int32_t operatorIndex,
                                       const char *alias, TypeWord type, SymbolRecord *subtype,
                                       uint32_t attrs, uint32_t procFlags, int32_t callConv,
                                       int32_t options)
{
    symtabEnsureProcExt(shell);
    shell->proc.ext->operatorIndex = operatorIndex;
    SymbolRecord *proc = symtabCreateProcHere(shell, nullptr, alias, type, subtype, attrs,
                                              procFlags, callConv, options);
    if (!proc)
        symtabFreeProcExt(shell);
    return proc;
}

// Passes type 0, which means no result, rather than typeNone, which would ask for a default type.
SymbolRecord *symtabCreateUnnamedProc(SymbolRecord *shell, const char *alias, uint32_t attrs,
                                      uint32_t procFlags, int32_t callConv, int32_t options)
{
    return symtabCreateProcHere(shell, nullptr, alias, 0, nullptr, attrs, procFlags, callConv,
                                options);
}

// Whether two parameters agree in being passed by descriptor and, when both
// give it, in the dimension count of their arrays.
static bool sameDescriptorShape(const SymbolRecord *a, const SymbolRecord *b)
{
    bool descA = a->param.mode == pmByDesc, descB = b->param.mode == pmByDesc;
    if (descA != descB)
        return false;
    // A dimension count of 0 means it was not given and agrees with any other: 2 against 0 is the
    // same shape, 2 against 3 is not.
    return !(descA && a->param.dimCount > 0 && b->param.dimCount > 0 &&
             a->param.dimCount != b->param.dimCount);
}

// Whether two parameters make two overloads indistinguishable.
static bool sameOverloadParam(const SymbolRecord *a, const SymbolRecord *b)
{
    // Apart from descriptors, the passing mode is not compared: an integer by value and an integer
    // by reference clash, because a call could not choose between them.
    if (!sameDescriptorShape(a, b))
        return false;
    // Const matters where the callee could write through to the caller. For two by-reference
    // parameters a const T and a T are distinct. If either is by value, the top-level bit is
    // masked out and they clash, while const behind a pointer still separates them.
    if ((a->type | b->type) & typeConstMask) {
        TypeWord mask = typeConstMask;
        if (!(a->param.mode == pmByRef && b->param.mode == pmByRef))
            mask &= ~constLevel0; // a copy ignores its own top-level const
        if ((a->type & mask) != (b->type & mask))
            return false;
    }
    return typeLow(a->type) == typeLow(b->type) && a->subtype == b->subtype;
}

// Stricter than sameOverloadParam: the whole type word must agree, including the top-level const
// of a by-value parameter. Used to pair a declaration with its body or an override with its base
// method.
static bool sameExactParam(const SymbolRecord *a, const SymbolRecord *b)
{
    if (!sameDescriptorShape(a, b))
        return false;
    return a->type == b->type && a->subtype == b->subtype;
}

// Compares the last n parameters of two procedures pairwise from the end.
static bool paramsMatch(const SymbolRecord *m, const SymbolRecord *p, int32_t n,
                        bool (*same)(const SymbolRecord *, const SymbolRecord *))
{
    // Walking from the tail leaves a hidden THIS at the head out of the comparison, as n counts
    // declared parameters. A list that runs out early is a mismatch.
    const SymbolRecord *a = m->proc.params.tail, *b = p->proc.params.tail;
    for (int32_t i = 0; i < n; i++, a = a->prev, b = b->prev)
        if (!a || !b || !same(a, b))
            return false;
    return true;
}

// Makes a new overload reachable by name through the hash item the head already has. It goes
// directly behind the head: with H then A present, adding B gives H, B, A. The head stays the
// entry point, so whoever looks up the name still starts there.
static void linkBehindHead(SymbolRecord *proc, SymbolRecord *head)
{
    // Constructors and operators have no name, and an unhashed head has no item to share. Such
    // members are reached through the structure or the overload chain instead.
    if (!proc->id || !head->hashItem)
        return;
    proc->hashItem = head->hashItem;
    proc->nameHash = head->nameHash;
    proc->hashTable = head->hashTable;
    proc->prevSame = head;
    proc->nextSame = head->nextSame;
    if (head->nextSame)
        head->nextSame->prevSame = proc;
    head->nextSame = proc;
}

// Creates a further member of the set that starts at head, or returns null if it would be
// indistinguishable from a present one. It links the name chain but not nextOverload or the
// parameter range; symtabCreateProc does that afterwards.
SymbolRecord *symtabAddOverload(SymbolRecord *shell, SymbolRecord *head, SymbolList *list,
                                SymbolHash *hash, const char *id, const char *alias,
                                TypeWord type, SymbolRecord *subtype, uint32_t attrs,
                                uint32_t procFlags, zqbool keepCase)
{
    // Properties and ordinary procedures cannot share a set.
    if (!head || (procFlags & pfProperty) != (head->procFlags & pfProperty))
        return nullptr;
    if (!canBeOverloaded(shell))
        return nullptr;
    int32_t n = ownParamCount(shell);
    bool property = procFlags & pfProperty;
    for (SymbolRecord *m = head; m; m = m->proc.nextOverload) {
        if (ownParamCount(m) != n)
            continue;
        // A property's getter and setter may have equal parameters. Having a result tells them
        // apart, so a getter is compared with getters and a setter with setters.
        if (property && ((typeLow(m->type) != 0) != (typeLow(type) != 0)))
            continue;
        // The result type plays no part here: two functions without parameters clash even if one
        // returns an integer and the other a double.
        if (n == 0 || paramsMatch(m, shell, n, sameOverloadParam))
            return nullptr;
    }
    // scoHash is left out because the name is already hashed for the head; linkBehindHead attaches
    // the record to that item.
    SymbolRecord *proc = symtabCreateSymbol(keepCase ? scoKeepCase : 0, shell, list, hash, scProc,
                                            id, alias, type, subtype, attrs, procFlags);
    if (proc)
        linkBehindHead(proc, head);
    return proc;
}

// The base method a new method overrides, if that one is virtual.
static SymbolRecord *findOverridden(SymbolRecord *proc, SymbolRecord *base, int32_t options)
{
    // Destructors are matched by kind and operators by index, since neither has a name to look up.
    // Named methods are matched by exact signature, so a method differing in one const is a new
    // method and not an override.
    SymbolRecord *found = nullptr;
    uint32_t pf = proc->procFlags;
    if (pf & pfDestructor)
        found = symtabUdtDtor(base);
    else if (pf & pfDeletingDtor)
        found = symtabUdtDeletingDtor(base);
    else if ((pf & pfOperator) && proc->proc.ext) {
        int32_t op = int32_t(proc->proc.ext->operatorIndex);
        found = symtabFindOverloadForOp(op, symtabFindOpOverloads(base, op), proc);
    } else if (proc->id) {
        SymbolRecord *named = symtabLookupClassIn(base, proc->id, scProc,
                                                  (options & pcoKeepCase) ? zqTrue : zqFalse,
                                                  zqTrue);
        // Overriding a property must pair getter with getter; a result on the new method marks it
        // as the getter.
        zqbool getter = (pf & pfProperty) && typeLow(proc->type) != 0 ? zqTrue : zqFalse;
        found = symtabFindSameSignature(named, proc, getter);
    }
    // A base method that is not virtual has no slot to take over, so it counts as not overridden.
    return found && (found->procFlags & pfVirtual) ? found : nullptr;
}

// Keeps the structure's count of abstract methods and assigns the virtual-table slot. An abstract
// method that overrides an abstract one adds one and takes one away, which leaves the count as it
// was.
static void methodBookkeeping(SymbolRecord *proc, SymbolRecord *udt, int32_t options)
{
    if (proc->procFlags & pfAbstract) {
        symtabEnsureUdtExt(udt);
        udt->udt.ext->abstractCount++;
    }
    SymbolRecord *base = udt->udt.baseField ? udt->udt.baseField->subtype : nullptr;
    SymbolRecord *overridden = base ? findOverridden(proc, base, options) : nullptr;
    if (overridden) {
        if (overridden->procFlags & pfAbstract) {
            symtabEnsureUdtExt(udt);
            udt->udt.ext->abstractCount--;
        }
        // The override takes over the base's slot, so a call through the base type reaches it,
        // even if the new method is not itself declared virtual. This call must come first: it
        // creates the extension that the next line writes to.
        symtabSetProcVtableSlot(proc, symtabProcVtableSlot(overridden));
        proc->proc.ext->overridden = overridden;
    } else if (proc->procFlags & pfVirtual) {
        // A virtual method that overrides nothing opens a new slot. Slots are handed out in order
        // of creation, so the order of declarations shapes the table.
        symtabSetProcVtableSlot(proc, symtabUdtNextVtableSlot(udt));
    }
}

// A refused procedure must leave no trace in the table it was entered in:
// the caller frees the record.
static SymbolRecord *unlinkRefused(SymbolRecord *proc)
{
    symtabUnhash(proc);
    symtabUnlinkFromTable(proc);
    return nullptr;
}

// Files the shell along one of three paths: constructor or destructor, operator, or named
// procedure. Each path either returns null or leaves the created record in proc and the set it
// joined, if any, in head. The code after them is shared and cannot fail. On null the shell still
// belongs to the caller, though its old name and alias are already gone.
SymbolRecord *symtabCreateProc(SymbolRecord *shell, SymbolRecord *owner, SymbolList *list,
                               SymbolHash *hash, const char *id, const char *alias,
                               TypeWord type, SymbolRecord *subtype, uint32_t attrs,
                               uint32_t procFlags, int32_t callConv, int32_t options)
{
    // No type was given, so the name decides the default. Without a name the result is 0, a
    // procedure that returns nothing.
    if (type == typeNone) {
        type = id ? TypeWord(symtabDefaultTypeOf(id)) : 0;
        subtype = nullptr;
    }
    // Taken before the alias falls back to the name, so that ssExplicitAlias marks only an alias
    // the caller passed.
    uint32_t aliasBit = alias ? uint32_t(ssExplicitAlias) : 0u;
    if (!alias && parser.mangleMode != mmNone)
        alias = id;
    // The caller may pass the shell's own name or alias. Both are copied before the shell's
    // strings are freed; without the copies id and alias could point to freed memory.
    std::string idText = id ? id : "", aliasText = alias ? alias : "";
    id = id ? idText.c_str() : nullptr;
    alias = alias ? aliasText.c_str() : nullptr;
    symtabFreeId(shell->id);
    shell->id = nullptr;
    std::free(shell->alias);
    shell->alias = nullptr;

    bool keepCase = options & pcoKeepCase;
    SymbolRecord *proc = nullptr;
    SymbolRecord *head = nullptr; // the overload set joined
    // Constructors form an overload set, whereas a structure has at most one destructor and one
    // deleting destructor, so a second one of either kind is refused.
    if (procFlags & (pfConstructor | pfDestructor | pfDeletingDtor)) {
        bool isCtor = procFlags & pfConstructor;
        SymbolRecord *existing = isCtor ? symtabUdtAnyCtor(owner)
                                 : (procFlags & pfDestructor) ? symtabUdtDtor(owner)
                                                              : symtabUdtDeletingDtor(owner);
        procFlags |= pfCtorOrDtor;
        if (existing && !isCtor)
            return nullptr;
        if (existing) {
            // pfOverloaded is added here whatever the caller asked for, because a second
            // constructor always makes a set.
            proc = symtabAddOverload(shell, existing, list, hash, nullptr, alias, 0, nullptr,
                                     attrs, procFlags | pfOverloaded, zqFalse);
            if (!proc)
                return nullptr;
            head = existing;
        } else {
            proc = symtabCreateSymbol(0, shell, list, hash, scProc, nullptr, alias, 0, nullptr,
                                      attrs, procFlags);
            if (!proc)
                return nullptr;
            // The first of its kind is recorded on the structure, which is where the lookups above
            // find it the next time.
            if (isCtor)
                symtabUdtNoteCtor(owner, proc);
            else if (procFlags & pfDestructor)
                symtabUdtNoteDtor(owner, proc);
            else
                symtabUdtNoteDeletingDtor(owner, proc);
        }
        if (isCtor)
            symtabUdtClassifyCtor(owner, proc);
    } else if ((procFlags & pfOperator) && shell->proc.ext) {
        int32_t op = int32_t(shell->proc.ext->operatorIndex);
        SymbolRecord *first = symtabFindOpOverloads(owner, op);
        if (first) {
            // Casts of one structure differ in their result and not in their operand.
            // symtabAddOverload ignores results and would refuse the second cast, so the duplicate
            // test is made here on type and subtype and the symbol is created directly.
            if (op == opCast) {
                for (SymbolRecord *m = first; m; m = m->proc.nextOverload)
                    if (m->type == type && m->subtype == subtype)
                        return nullptr;
                proc = symtabCreateSymbol(0, shell, list, hash, scProc, nullptr, alias, type,
                                          subtype, attrs, procFlags | pfOverloaded);
            } else {
                proc = symtabAddOverload(shell, first, list, hash, nullptr, alias, type, subtype,
                                         attrs, procFlags | pfOverloaded, zqFalse);
            }
            if (!proc)
                return nullptr;
            head = first;
            if (op == 0 && owner && owner->symClass == scStruct)
                symtabUdtClassifyLet(owner, proc);
        } else {
            proc = symtabCreateSymbol(0, shell, list, hash, scProc, nullptr, alias, type, subtype,
                                      attrs, procFlags);
            if (!proc)
                return nullptr;
            // The first operator with this index becomes the head that symtabFindOpOverloads
            // returns for later ones.
            symtabSetOpOverloads(owner, proc);
        }
    } else {
        // These two bits pass straight from the procedure options to the symbol options, so both
        // sets must give them the same values.
        int32_t createOptions = scoHash | (options & (scoKeepCase | scoNoDupCheck));
        proc = symtabCreateSymbol(createOptions, shell, list, hash, scProc, id, alias, type,
                                  subtype, attrs, procFlags);
        if (proc) {
            // The name is free, but a procedure declared as overloaded must be able to have
            // siblings. The record is already in the table and the hash by now, so it has to be
            // taken out again. Runtime procedures are exempt.
            if (!(options & pcoRuntime) && (procFlags & pfOverloaded) && !canBeOverloaded(proc))
                return unlinkRefused(proc);
        } else {
            // Creation was refused, possibly because the name is taken. If the holder is a
            // procedure declared as overloaded, the new one joins its set, even without declaring
            // itself overloaded. Otherwise the refusal stands.
            SymbolRecord *table = owner ? owner : &symtab.globalNs;
            SymbolRecord *existing = id ? symtabLookupClassIn(table, id, scProc,
                                                              keepCase ? zqTrue : zqFalse, zqFalse)
                                        : nullptr;
            if (!existing || !(existing->procFlags & pfOverloaded))
                return nullptr;
            proc = symtabAddOverload(shell, existing, list, hash, id, alias, type, subtype, attrs,
                                     procFlags | pfOverloaded, keepCase ? zqTrue : zqFalse);
            if (!proc)
                return nullptr;
            head = existing;
        }
    }

    if (options & pcoRuntime)
        proc->status |= ssRtlProc;
    proc->proc.callConv = callConv;
    // Under the remaining mangling modes the procedure is marked as having C linkage.
    if (parser.mangleMode != mmNone && parser.mangleMode != mmCpp && parser.mangleMode != mmRtlib)
        proc->status |= ssCExtern;
    symtabSetProcRealType(proc);
    proc->proc.rtlCallback = nullptr;

    // The overload chain and the accepted argument counts are kept for the set as a whole. The
    // range is maintained on the head, so a search must read it there and not from another member.
    if (proc->procFlags & pfOverloaded) {
        int16_t n = int16_t(proc->proc.paramCount - ((proc->procFlags & pfMethod) ? 1 : 0));
        if (head) {
            if (!(head->procFlags & pfOverloaded)) {
                // A constructor or operator chain becomes a set with its second member.
                head->procFlags |= pfOverloaded;
                int16_t h = int16_t(head->proc.paramCount - ((head->procFlags & pfMethod) ? 1 : 0));
                head->proc.minParams = head->proc.maxParams = h;
                head->proc.nextOverload = nullptr;
            }
            // The new member goes right behind the head, which remains the head. If the head has 1
            // parameter and a member with 3 joins, the range becomes 1 to 3; one with 2 then
            // leaves it alone and precedes the member with 3 in the chain.
            proc->proc.nextOverload = head->proc.nextOverload;
            head->proc.nextOverload = proc;
            if (n < head->proc.minParams)
                head->proc.minParams = n;
            if (n > head->proc.maxParams)
                head->proc.maxParams = n;
        } else {
            proc->proc.nextOverload = nullptr;
            proc->proc.minParams = proc->proc.maxParams = n;
        }
    }
    proc->status |= aliasBit | ((options & pcoDefined) ? uint32_t(ssDefined) : 0u);
    // Done last, when nothing can be refused any more: a rejected method would otherwise have used
    // up a slot or changed the abstract count. It also relies on the type, name and flags being
    // final.
    if ((procFlags & pfMethod) && owner && owner->symClass == scStruct)
        methodBookkeeping(proc, owner, options);
    return proc;
}

// ---- procedure-pointer prototypes -------------------------------------------------------

static bool sameDefaults(const SymbolRecord *a, const SymbolRecord *b)
{
    // Compares which parameters have a default, not the default expressions. Prototypes whose
    // defaults differ only in value therefore share one record, that of the first.
    if (a->proc.paramCount != b->proc.paramCount)
        return false;
    const SymbolRecord *p = a->proc.params.head, *q = b->proc.params.head;
    for (; p && q; p = p->next, q = q->next)
        if ((p->param.defaultValue != nullptr) != (q->param.defaultValue != nullptr))
            return false;
    return !p && !q;
}

// Returns one shared record for equal procedure-pointer types in a table. The result may be an
// existing prototype, in which case the shell was not used up and the caller must free it, as
// symtabCloneProcPtrType does.
SymbolRecord *symtabGetProcPtrType(SymbolRecord *shell, TypeWord type, SymbolRecord *subtype,
                                   uint32_t attrs, uint32_t procFlags, int32_t callConv)
{
    // The shell must carry its complete signature now, because the mangler reads the signature
    // from it to build the lookup name.
    shell->attrs |= attrs;
    shell->procFlags |= procFlags;
    shell->type = type;
    shell->subtype = subtype;
    shell->proc.callConv = callConv;

    DynStr text;
    dynZstrInit(&text);
    dynZstrAppend(&text, "{zqfp}");
    symtabMangleType(&text, btFunction, shell, 0);
    // The calling convention is appended as a number, so signatures that differ in nothing else
    // get different names.
    dynZstrAppend(&text, "$");
    dynZstrAppend(&text, std::to_string(callConv).c_str());
    // The text is copied before its buffer is freed, and a buffer that was never allocated counts
    // as empty.
    std::string name = text.data ? text.data : "";
    std::free(text.data);
    symtabMangleReset();

    // At module level the prototype goes to the global namespace and is shared; inside a scope it
    // goes to the current context, if there is one, and is local.
    bool moduleLevel = parser.scopeLevel == 0;
    SymbolRecord *table = moduleLevel || !symtab.currentContext ? &symtab.globalNs
                                                                : symtab.currentContext;
    // Several prototypes may have this name, since defaults are not part of it. Both the results
    // and the records behind each one are walked until the defaults agree too.
    for (LookupResult *r = symtabLookupIn(table, name.c_str(), zqTrue, zqTrue); r; r = r->next)
        for (SymbolRecord *c = r->symbol; c; c = c->nextSame)
            if (c->symClass == scProc && (c->status & ssProcPtrProto) && sameDefaults(c, shell))
                return c;

    std::string alias = symtabNewTempName(0);
    SymbolRecord *proto = symtabCreateProc(
        shell, table, &table->table.members, &table->table.hash, name.c_str(), alias.c_str(),
        type, subtype, shell->attrs | (moduleLevel ? saShared : saLocal), shell->procFlags,
        callConv, pcoKeepCase | pcoDefined | pcoCoexist);
    if (proto)
        proto->status |= ssProcPtrProto;
    return proto;
}

// Rebuilds the signature in a fresh shell and files that. If an equal prototype is found, possibly
// proto itself, it is returned instead of a new record.
SymbolRecord *symtabCloneProcPtrType(SymbolRecord *proto)
{
    SymbolRecord *shell = symtabNewProcShell(nullptr);
    shell->proc.floatResultReg = proto->proc.floatResultReg;
    for (SymbolRecord *p = proto->proc.params.head; p; p = p->next) {
        SymbolRecord *q = symtabAddParam(shell, nullptr, p->type, p->subtype, p->param.dimCount,
                                         p->param.mode, p->attrs);
        if (!q)
            continue;
        q->param.elementLength = p->param.elementLength;
        q->status |= p->status & ssCExtern;
        // Default trees are copied, so the clone does not share nodes with the original. Without
        // the hook the defaults are left out.
        if (p->param.defaultValue && symtabTreeHooks.copyTree)
            symtabSetParamDefault(shell, q, symtabTreeHooks.copyTree(p->param.defaultValue));
    }
    SymbolRecord *result = symtabGetProcPtrType(
        shell, proto->type, proto->subtype, proto->attrs & saConst,
        proto->procFlags & (pfCtorOrDtor | pfResultByRef), proto->proc.callConv);
    // This covers both a prototype that was already there and a failed creation: in either case
    // the shell is still ours to free.
    if (result != shell)
        symtabFreeProcShell(shell);
    return result;
}

// Works out what the procedure really hands back at machine level and keeps it beside the declared
// type. A by-reference result becomes a pointer, as does a string. A string by reference gains one
// level, not two, because after the first step it is no longer a plain string.
void symtabSetProcRealType(SymbolRecord *proc)
{
    TypeWord type = proc->type;
    SymbolRecord *subtype = proc->subtype;
    if (type != typeNone && (proc->procFlags & pfResultByRef))
        type = typeAddPtr(type);
    if (typeLow(type) == btString || typeLow(type) == btWstring)
        type = typeAddPtr(type);
    if (typeLow(type) == btStruct && subtype && subtype->symClass == scStruct) {
        // The structure's return convention is not settled while its declaration is open. The
        // result keeps its declared type for now, and the flag tells that such a procedure exists.
        if (isOpenStruct(subtype) && subtype == symtab.currentContext) {
            subtype->udt.options |= uoReturnedInside;
        } else if (subtype->udt.returnType != typeNone) {
            type = subtype->udt.returnType;
            // A structure returned as a scalar no longer needs its subtype. It stays if the real
            // type is a structure or a pointer to one.
            if (typeLow(type) != btStruct && typeLow(type) != ptrToStruct)
                subtype = nullptr;
        }
    }
    proc->proc.realType = type;
    proc->proc.realSubtype = subtype;
}

// ---- signatures ------------------------------------------------------------------------

zqbool symtabIsOverloadOf(const SymbolRecord *candidate, const SymbolRecord *proc)
{
    if (!proc)
        return zqFalse;
    if (candidate == proc)
        return zqTrue;
    if (!(proc->procFlags & pfOverloaded))
        return zqFalse;
    // The walk runs forward from proc, so members ahead of it are not found. Pass the head to test
    // against the whole set.
    for (const SymbolRecord *m = proc->proc.nextOverload; m; m = m->proc.nextOverload)
        if (m == candidate)
            return zqTrue;
    return zqFalse;
}

// Finds the first member whose declared parameters match exactly; THIS is not counted on either
// side. The getter flag matters for properties alone, where it chooses between members with and
// without a result. Null or a symbol that is not a procedure gives null.
SymbolRecord *symtabFindSameSignature(SymbolRecord *first, const SymbolRecord *proc,
                                      zqbool getterFlag)
{
    if (!first || !proc || first->symClass != scProc || proc->symClass != scProc)
        return nullptr;
    int32_t n = ownParamCount(proc);
    bool property = first->procFlags & pfProperty;
    for (SymbolRecord *m = first; m; m = m->proc.nextOverload) {
        if (ownParamCount(m) != n)
            continue;
        bool hasResult = typeLow(m->type) != 0;
        if (property && (getterFlag ? !hasResult : hasResult))
            continue;
        if (n == 0 || paramsMatch(m, proc, n, sameExactParam))
            return m;
    }
    return nullptr;
}

// A cast is identified by its result, as its parameters say nothing; other operators are
// identified by their parameters.
SymbolRecord *symtabFindOverloadForOp(int32_t operatorIndex, SymbolRecord *first,
                                      const SymbolRecord *proc)
{
    if (operatorIndex != opCast)
        return symtabFindSameSignature(first, proc, zqFalse);
    for (SymbolRecord *m = first; m; m = m->proc.nextOverload)
        if (m->type == proc->type && m->subtype == proc->subtype)
            return m;
    return nullptr;
}

// A destructor needs no comparison, as a structure has one of each kind. Other procedures must
// match exactly, and for a property the member without a result is chosen.
SymbolRecord *symtabFindPrototypeMatch(SymbolRecord *existing, const SymbolRecord *proc)
{
    if (existing && (existing->procFlags & (pfDestructor | pfDeletingDtor)))
        return existing;
    return symtabFindSameSignature(existing, proc, zqFalse);
}

// The two stdcall variants count as one convention when procedure types are compared.
static int32_t sameConvClass(int32_t cc) { return cc == ccStdcallMs ? ccStdcall : cc; }

// Tells how well b can stand in for a. The score is the weakest of the result and the parameters:
// 9 for the result with 7 and 8 for two parameters gives 7. On 0 the error says why: 225 the
// result, 226 the convention, 229 or 230 constness, 231 the parameters.
int32_t symtabProcTypeMatch(SymbolRecord *a, SymbolRecord *b, ErrorId *errorId)
{
    *errorId = 0;
    bool byRefA = a->procFlags & pfResultByRef, byRefB = b->procFlags & pfResultByRef;
    int32_t score = symtabTypeMatchScore(a->type, a->subtype, byRefA ? pmByRef : pmByVal, b->type,
                                         b->subtype);
    if (score == 0 || byRefA != byRefB) {
        *errorId = 225;
        return 0;
    }
    if (sameConvClass(a->proc.callConv) != sameConvClass(b->proc.callConv)) {
        *errorId = 226;
        return 0;
    }
    if ((a->attrs & saConst) != (b->attrs & saConst)) {
        *errorId = (a->attrs & saConst) ? 229 : 230;
        return 0;
    }
    if (a->proc.paramCount != b->proc.paramCount) {
        *errorId = 231;
        return 0;
    }
    SymbolRecord *pa = a->proc.params.head, *pb = b->proc.params.head;
    // When a is a virtual method the two THIS parameters have different structure types by nature,
    // so they are skipped. The counts compared just before still include them.
    if ((a->procFlags & pfVirtual) && (a->procFlags & pfMethod) && (b->procFlags & pfMethod) &&
        pa && pb && (pa->attrs & saThis) && (pb->attrs & saThis)) {
        pa = pa->next;
        pb = pb->next;
    }
    for (; pa && pb; pa = pa->next, pb = pb->next) {
        // The roles are swapped compared with the result: b's parameter is the receiving side,
        // since b will be handed what callers pass for a.
        int32_t s = symtabTypeMatchScore(pb->type, pb->subtype, pb->param.mode, pa->type,
                                         pa->subtype);
        bool dimsDiffer = pa->param.mode == pmByDesc &&
                          (pa->param.dimCount != pb->param.dimCount ||
                           symtabParamElementLength(pa) != symtabParamElementLength(pb));
        if (s <= 0 || pa->param.mode != pb->param.mode || dimsDiffer) {
            *errorId = 231;
            return 0;
        }
        if (s < score)
            score = s;
    }
    return score;
}

// Reports a method that does not fit the one it overrides. It needs the link that
// methodBookkeeping sets, and does nothing without it.
void symtabCheckOverride(SymbolRecord *method, zqbool implicit)
{
    SymbolRecord *base = symtabProcOverridden(method);
    if (!base)
        return;
    ErrorId err = 0;
    symtabProcTypeMatch(base, method, &err);
    if (err == 0)
        return;
    // A convention the user did not write gets its own message: 227 for destructors, 228 for other
    // methods.
    if (implicit && err == 226)
        err = (method->procFlags & (pfDestructor | pfDeletingDtor)) ? 227 : 228;
    diagError(err, false, nullptr);
}

zqbool symtabProcHasFwdRef(const SymbolRecord *proc)
{
    if (symtabTypeHasFwdRef(proc->type, proc->subtype))
        return zqTrue;
    for (const SymbolRecord *p = proc->proc.params.head; p; p = p->next)
        if (symtabTypeHasFwdRef(p->type, p->subtype))
            return zqTrue;
    return zqFalse;
}

int32_t symtabDefaultParamMode(TypeWord type, const SymbolRecord *)
{
    // Strings, structures and types not yet defined go by reference. A pointer to one of them is
    // itself a simple value and goes by value.
    if (typePtrDepth(type) == 0) {
        switch (typeBase(type)) {
        case btZstring: case btWstring: case btString: case btFixString: case btStruct:
        case btFwdRef:
            return pmByRef;
        default:
            break;
        }
    }
    return pmByVal;
}

// ---- extension, slots, results ------------------------------------------------------------

void symtabEnsureProcExt(SymbolRecord *proc)
{
    // Calling it again keeps the extension that is there. A new one is zeroed, so its slot and its
    // links read as absent.
    if (!proc->proc.ext)
        proc->proc.ext = static_cast<ProcExtension *>(checkedCalloc(sizeof(ProcExtension)));
}

void symtabFreeProcExt(SymbolRecord *proc)
{
    std::free(proc->proc.ext);
    proc->proc.ext = nullptr;
}

SymbolRecord *symtabProcResultVar(const SymbolRecord *p) { return p->proc.ext ? p->proc.ext->resultVar : nullptr; }
// Slot 0 means the procedure has none, whether the extension is missing or the slot was never set.
int32_t symtabProcVtableSlot(const SymbolRecord *p) { return p->proc.ext ? int32_t(p->proc.ext->vtableSlot) : 0; }
SymbolRecord *symtabProcOverridden(const SymbolRecord *p) { return p->proc.ext ? p->proc.ext->overridden : nullptr; }

void symtabSetProcVtableSlot(SymbolRecord *proc, int32_t slot)
{
    symtabEnsureProcExt(proc);
    proc->proc.ext->vtableSlot = slot;
}

// Tells whether the caller passes the address where a structure result is to be written. The
// answer rests on realType, so symtabSetProcRealType must have run. A structure with a non-zero
// return class comes back by value instead.
zqbool symtabProcHasHiddenResult(const SymbolRecord *proc)
{
    if ((proc->procFlags & pfResultByRef) || typeLow(proc->type) != btStruct || !proc->subtype)
        return zqFalse;
    if (proc->subtype->symClass == scStruct && proc->subtype->udt.sysvRetClass != 0)
        return zqFalse;
    return typeLow(proc->proc.realType) == ptrToStruct ? zqTrue : zqFalse;
}

void symtabParamPassType(const SymbolRecord *param, TypeWord *type, SymbolRecord **subtype)
{
    *type = param->type;
    *subtype = param->subtype;
    // A by-value parameter that cannot be copied plainly travels as a pointer too. A descriptor
    // replaces the declared type altogether, while a variable argument list keeps it.
    switch (param->param.mode) {
    case pmByVal:
        if (!symtabTypeIsPlainCopy(param->type, param->subtype))
            *type = typeAddPtr(*type);
        break;
    case pmByRef:
        *type = typeAddPtr(*type);
        break;
    case pmByDesc:
        *type = ptrToStruct;
        *subtype = param->param.descType;
        break;
    default:
        break;
    }
}

// Creates the variable through which a body reads its parameter. The attribute must agree with
// symtabParamPassType: a by-value parameter that arrives as a pointer is marked as by reference. A
// variable argument list gets no variable and gives null.
SymbolRecord *symtabParamToVar(SymbolRecord *param)
{
    uint32_t attrs;
    switch (param->param.mode) {
    case pmByVal:
        attrs = symtabTypeIsPlainCopy(param->type, param->subtype) ? saParamByVal : saParamByRef;
        break;
    case pmByRef:
        attrs = saParamByRef;
        break;
    case pmByDesc:
        attrs = saParamByDesc;
        break;
    default:
        return nullptr;
    }
    attrs |= param->attrs & saSuffixed;
    SymbolRecord *var = symtabCreateVariable(param->id, nullptr, param->type, param->subtype,
                                             param->param.elementLength, param->param.dimCount,
                                             nullptr, attrs, 0);
    if (!var)
        return nullptr;
    var->var.descType = param->param.descType;
    var->status |= ssDefined | (param->status & (ssCExtern | ssNoSideEffects));
    return var;
}

// The variable stands for the address passed in by the caller, hence its by-reference attribute.
// It is kept in the extension, where symtabAddResultVar finds it later.
SymbolRecord *symtabAddHiddenResultVar(SymbolRecord *proc)
{
    if (!symtabProcHasHiddenResult(proc))
        return nullptr;
    std::string name = symtabNewTempName(0);
    SymbolRecord *var = symtabCreateVariable(name.c_str(), nullptr, btStruct, proc->subtype, 0, 0,
                                             nullptr, saParamByRef, vcoKeepCase);
    if (!var)
        return nullptr;
    symtabEnsureProcExt(proc);
    proc->proc.ext->resultVar = var;
    var->status |= ssDefined | ssNoDebug;
    return var;
}

SymbolRecord *symtabAddResultVar(SymbolRecord *proc)
{
    if (symtabProcHasHiddenResult(proc)) {
        // A hidden result variable made earlier is reused; a second one would split writes and
        // reads of the result.
        SymbolRecord *hidden = symtabProcResultVar(proc);
        return hidden ? hidden : symtabAddHiddenResultVar(proc);
    }
    TypeWord type = proc->type;
    // With a by-reference result the variable holds an address and not the value.
    if (proc->procFlags & pfResultByRef)
        type = typeAddPtr(type);
    SymbolRecord *var = symtabCreateVariable("zq$result", nullptr, type, proc->subtype, 0, 0,
                                             nullptr, saFuncResult, vcoKeepCase);
    if (!var)
        return nullptr;
    symtabEnsureProcExt(proc);
    proc->proc.ext->resultVar = var;
    // The declaration is emitted into the body only if both tree hooks are installed; the variable
    // exists either way.
    if (symtabTreeHooks.makeDecl && symtabTreeHooks.addStatement)
        symtabTreeHooks.addStatement(symtabTreeHooks.makeDecl(var, zqTrue));
    var->status |= ssDefined | ssNoDebug;
    return var;
}

// ---- stack sizes ------------------------------------------------------------------------

int64_t symtabParamStackSize(TypeWord type, const SymbolRecord *subtype, int32_t mode)
{
    int64_t p = core.ptrByteSize;
    if (mode == pmByRef || mode == pmByDesc || !symtabTypeIsPlainCopy(type, subtype))
        return p;
    int64_t size = symtabTypeSize(type, subtype);
    // Rounds up to whole stack words: with 8-byte pointers a size of 12 takes 16, and a size of 16
    // stays 16. The test avoids a division by zero before a target sets the pointer size.
    return p > 0 ? (size + p - 1) / p * p : size;
}

int64_t symtabParamLength(TypeWord type, const SymbolRecord *subtype, int32_t mode)
{
    return mode == pmVarArg ? 0 : symtabParamStackSize(type, subtype, mode);
}

int64_t symtabParamElementLength(const SymbolRecord *param)
{
    if (param->param.elementLength > 0)
        return param->param.elementLength;
    return symtabTypeSize(param->type, param->subtype);
}

// Counts argument data rather than stack use: a by-value structure that travels as a pointer
// counts with its full size, unrounded. A 20-byte one adds 20 here but 8 in symtabProcPopBytes on
// a 64-bit target.
int64_t symtabProcArgBytes(const SymbolRecord *proc)
{
    int64_t bytes = 0;
    for (const SymbolRecord *p = proc->proc.params.head; p; p = p->next) {
        if (p->param.mode == pmByVal && !symtabTypeIsPlainCopy(p->type, p->subtype))
            bytes += symtabTypeSize(p->type, p->subtype);
        else
            bytes += p->length;
    }
    return bytes;
}

// The bytes the procedure itself removes on return; a wrong count would leave the caller's stack
// pointer off. For cdecl the caller removes the arguments, and thiscall leaves them to the
// procedure only on 32-bit Windows.
int64_t symtabProcPopBytes(const SymbolRecord *proc)
{
    int32_t cc = proc->proc.callConv;
    bool calleePops = cc != ccCdecl;
    if (cc == ccThiscall)
        calleePops = coreCpuBits() == 32 && coreOptionGet(optTargetOs) == osWin32;
    int64_t bytes = 0;
    if (calleePops)
        for (const SymbolRecord *p = proc->proc.params.head; p; p = p->next)
            bytes += p->length;
    // Some targets have the procedure pop the hidden result pointer even when the caller pops the
    // rest. A stdcall procedure with two 4-byte parameters and a hidden result pops 12 bytes on a
    // 32-bit target.
    if (symtabProcHasHiddenResult(proc) &&
        (calleePops || (core.activeTarget.flags & tfCalleePopsResultPointer)))
        bytes += core.ptrByteSize;
    return bytes;
}

// ---- texts ------------------------------------------------------------------------------

// The owners of a procedure's table, outermost first, each followed by ".".
static std::string qualifyingPrefix(const SymbolRecord *proc)
{
    std::string prefix;
    const SymbolRecord *owner = proc->hashTable ? proc->hashTable->owner : nullptr;
    // The depth limit and the test for an owner that owns itself keep a circular chain from
    // looping for ever. An owner without a name still adds its dot.
    for (int32_t depth = 0; owner && owner != &symtab.globalNs && depth < 256; depth++) {
        prefix = std::string(owner->id ? owner->id : "") + "." + prefix;
        const SymbolRecord *outer = owner->hashTable ? owner->hashTable->owner : nullptr;
        if (outer == owner)
            break;
        owner = outer;
    }
    return prefix;
}

const char *symtabProcDisplayName(const SymbolRecord *proc)
{
    std::string text = qualifyingPrefix(proc);
    uint32_t pf = proc->procFlags;
    if (pf & pfConstructor) {
        text += "constructor";
    } else if (pf & (pfDestructor | pfDeletingDtor)) {
        text += "destructor";
    } else if (pf & pfOperator) {
        text += "operator.";
        // An operator without an extension gives -1. The range is checked before the table is
        // read, so an unknown index prints as "operator." with nothing behind it.
        int64_t op = proc->proc.ext ? proc->proc.ext->operatorIndex : -1;
        if (op >= 0 && op < astOperatorCount && astOperatorTable[op].overloadName)
            text += astOperatorTable[op].overloadName;
    } else if (pf & pfProperty) {
        text += proc->id ? proc->id : "";
        text += typeLow(proc->type) != 0 ? ".property.get" : ".property.set";
    } else {
        text += proc->id ? proc->id : "";
    }
    displayBuffer = text;
    return displayBuffer.c_str();
}

// Ordinary procedures name their convention when it differs from the target's default, and
// thiscall in any case. Constructors and destructors ignore that default: stdcall, pascal and
// thiscall are written, cdecl is not. The leading space lets callers append the word directly.
static std::string callConvWord(const SymbolRecord *proc)
{
    int32_t cc = proc->proc.callConv;
    if (proc->procFlags & (pfConstructor | pfDestructor | pfDeletingDtor)) {
        switch (cc) {
        case ccStdcall: case ccStdcallMs: return " stdcall";
        case ccPascal: return " pascal";
        case ccThiscall: return " thiscall";
        default: return "";
        }
    }
    int32_t def = core.activeTarget.defaultCallConv;
    switch (cc) {
    case ccStdcall: case ccStdcallMs:
        return def == ccStdcall || def == ccStdcallMs ? "" : " stdcall";
    case ccCdecl: return def == ccCdecl ? "" : " cdecl";
    case ccPascal: return def == ccPascal ? "" : " pascal";
    case ccThiscall: return " thiscall";
    default: return "";
    }
}

// The type text of a parameter or result. A parameter's length counts its
// stack bytes, so the length given is that of the type's base: a string
// type is written without a size, also behind pointer levels.
static std::string typeText(TypeWord type, const SymbolRecord *subtype)
{
    int64_t baseLength = symtabTypeSize(TypeWord(typeBase(type)), subtype);
    return symtabTypeToText(type, subtype, baseLength, zqFalse);
}

static std::string paramListText(const SymbolRecord *proc)
{
    std::string text = "(";
    bool first = true;
    for (const SymbolRecord *p = proc->proc.params.head; p; p = p->next) {
        if (p->attrs & saThis)
            continue;
        if (!first)
            text += ", ";
        first = false;
        int32_t mode = p->param.mode;
        std::string type = typeText(p->type, p->subtype);
        if (mode == pmVarArg) {
            text += "...";
        } else if (mode == pmByDesc) {
            // Writes the dimensions as placeholders: a count of 2 gives "(any, any)", and an
            // unknown count of 0 gives "()".
            text += "(";
            for (int32_t i = 0; i < p->param.dimCount; i++)
                text += i ? ", any" : "any";
            text += ") as " + type;
        } else {
            // The mode is written where it departs from the default for the type: an integer by
            // reference gets "byref", a string by value gets "byval", and an integer by value gets
            // neither. Other dialects never show it.
            if (coreOptionGet(optDialect) == dlZq &&
                mode != symtabDefaultParamMode(p->type, p->subtype))
                text += mode == pmByVal ? "byval " : "byref ";
            text += "as " + type;
        }
    }
    return text + ")";
}

static std::string resultText(const SymbolRecord *proc)
{
    if (typeLow(proc->type) == 0)
        return "";
    std::string text = (proc->procFlags & pfResultByRef) ? " byref" : "";
    return text + " as " + typeText(proc->type, proc->subtype);
}

// Describes the type without a name, so with a different convention the text begins like "function
// stdcall(". symtabProcFullText puts the qualified name in place of the kind.
std::string symtabProcTypeText(const SymbolRecord *proc)
{
    std::string kind = typeLow(proc->type) != 0 ? "function" : "sub";
    return kind + callConvWord(proc) + paramListText(proc) + resultText(proc);
}

std::string symtabProcFullText(const SymbolRecord *proc)
{
    // Copied at once into a string of its own, as the returned pointer refers to the shared
    // buffer.
    std::string name = symtabProcDisplayName(proc);
    return name + callConvWord(proc) + paramListText(proc) + resultText(proc);
}

// ---- module constructors and destructors ------------------------------------------------------

static void appendNode(PoolList *pool, ProcListNode **head, ProcListNode **tail,
                       SymbolRecord *proc)
{
    auto *node = static_cast<ProcListNode *>(poolListNewNode(pool));
    node->proc = proc;
    node->next = nullptr;
    if (*tail)
        (*tail)->next = node;
    else
        *head = node;
    *tail = node;
}

// Registers a procedure to run at module start; the list keeps the order of registration. It is
// marked as accessed because no call in the source need mention it. The pool must have been set up
// by symtabProcsInit.
void symtabAddGlobalCtor(SymbolRecord *proc)
{
    proc->status |= ssModuleCtor | ssAccessed;
    ProcListState &s = symtabProcLists;
    appendNode(&s.ctorPool, &s.ctorHead, &s.ctorTail, proc);
}

void symtabAddGlobalDtor(SymbolRecord *proc)
{
    proc->status |= ssModuleDtor | ssAccessed;
    ProcListState &s = symtabProcLists;
    appendNode(&s.dtorPool, &s.dtorHead, &s.dtorTail, proc);
}

void symtabProcsInit()
{
    ProcListState &s = symtabProcLists;
    // Starting again without an end releases the old pools first; initialising over them would
    // lose their memory.
    if (s.started)
        symtabProcsEnd();
    poolListInit(&s.ctorPool, procListChunk, sizeof(ProcListNode), plfLinkFree);
    poolListInit(&s.dtorPool, procListChunk, sizeof(ProcListNode), plfLinkFree);
    s.ctorHead = s.ctorTail = s.dtorHead = s.dtorTail = nullptr;
    s.started = zqTrue;
    symtabPendingReset();
}

// Drops the list nodes, not the procedures they name. Harmless if nothing was started. The heads
// and tails are cleared because they would otherwise point into released pools.
void symtabProcsEnd()
{
    ProcListState &s = symtabProcLists;
    if (!s.started)
        return;
    poolListEnd(&s.ctorPool);
    poolListEnd(&s.dtorPool);
    s.ctorHead = s.ctorTail = s.dtorHead = s.dtorTail = nullptr;
    s.started = zqFalse;
}

// ---- hooks ----------------------------------------------------------------------------------

static int64_t hookParamLength(SymbolRecord *param)
{
    return symtabParamLength(param->type, param->subtype, param->param.mode);
}

// For callers that want the score alone; the reason for a mismatch is discarded and nothing is
// reported.
static int32_t hookProcTypeMatch(SymbolRecord *a, SymbolRecord *b)
{
    ErrorId err = 0;
    return symtabProcTypeMatch(a, b, &err);
}

// Has its own buffer, apart from the one for display names. The returned pointer is valid until
// the next call.
static const char *diagFullText(const SymbolRecord *proc)
{
    static std::string text;
    text = symtabProcFullText(proc);
    return text.c_str();
}

// Connects this code to the symbol table core and to diagnostics, which call it through pointers.
// It must run before either of them needs a procedure operation; repeating it merely sets the same
// pointers.
void symtabProcsInstallHooks()
{
    symtabHooks.procsInit = symtabProcsInit;
    symtabHooks.procsEnd = symtabProcsEnd;
    symtabHooks.deleteProc = symtabDeleteProc;
    symtabHooks.cloneProcPtrType = symtabCloneProcPtrType;
    symtabHooks.paramLength = hookParamLength;
    symtabHooks.setProcRealType = symtabSetProcRealType;
    symtabHooks.procTypeMatch = hookProcTypeMatch;
    symtabHooks.procTypeText = symtabProcTypeText;
    symtabHooks.procHasFwdRef = symtabProcHasFwdRef;
    diagSymbolHooks.procFullText = diagFullText;
}
