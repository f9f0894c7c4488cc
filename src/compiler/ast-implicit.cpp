// ast-implicit: the implicit code of procedures and structures. The
// procedure trees call these builders at fixed points of opening and
// closing a body; the symbol table asks for the bodies of the implicit
// members it declares (constructors and destructors get only the implicit
// code, copy constructors THIS = __ZQ_RHS__, LET operators a field-by-field
// copy) and for the constant initialisers of RTTI and virtual-table
// variables.
#include "ast-areas.h"
#include "ast-implicit.h"

#include <string>
#include <vector>

#include "ast-arg.h"
#include "ast-branch.h"
#include "ast-call.h"
#include "ast-decl.h"
#include "ast-expr.h"
#include "ast-helpers.h"
#include "ast-scope.h"
#include "ast-stmt.h"
#include "ast-typeini.h"
#include "ast.h"
#include "diag.h"
#include "list.h"
#include "rtl.h"
#include "symb-label.h"
#include "symb-lookup.h"
#include "symb-mangle.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-type.h"
#include "symb-udt.h"
#include "symb-var.h"
#include "symb.h"

// One entry of the module initialisation list.
struct ModuleInitEntry {
    // Entries hold the symbol itself, and stay in the list after their initialiser has been
    // emitted, because the destructor pass of astEmitGlobalCtorDtor walks the same list later.
    SymbolRecord *var;
    // Owned by the list until it is emitted; null if the variable has no initialiser or once
    // astEmitGlobalCtorDtor has used it up.
    SyntaxNode *init;
    zqbool needsDtor;
};

// One procedure-static variable with the procedure that destroys it.
struct StaticDtorEntry {
    // Created without a body by astNoteStaticDtor; astEmitStaticDtorProcs writes the body later.
    SymbolRecord *proc;
    SymbolRecord *var;
};

constexpr int32_t moduleInitChunk = 32;
constexpr int32_t staticDtorChunk = 16;

static SyntaxNode *varOf(SymbolRecord *sym) {
    return astMakeVar(sym, 0, sym->type, sym->subtype);
}

static SyntaxNode *intConst(int64_t v) {
    return astMakeIntConst(v, btInteger, nullptr);
}

// ---- parameters ----

void astDeclareParams(SymbolRecord *proc) {
    // The hidden result variable is added before the variables of the declared parameters,
    // whichever way the loop below then walks.
    symtabAddHiddenResultVar(proc);
    SymbolRecord *first = proc->proc.params.head;
    // Under the Pascal convention the walk runs from the last parameter back to the first, so the
    // variables are created in that order too.
    bool reverse = proc->proc.callConv == ccPascal;
    int32_t number = 0;
    for (SymbolRecord *param = reverse ? proc->proc.params.tail : first; param != nullptr;
         param = reverse ? param->prev : param->next) {
        number++;
        // A variable-argument marker has no storage of its own, so it gets no variable, though it
        // still takes a number.
        if (param->symClass != scParam || param->param.mode == pmVarArg) continue;
        SymbolRecord *var = symtabParamToVar(param);
        // The first failure is reported and ends the walk, so the parameters not yet reached are
        // left without a variable from here.
        if (var == nullptr) {
            diagErrorInParam(proc, number, nullptr, 4);
            return;
        }
        // This link is what thisVarOf and rhsVarOf read when they look for THIS and the right-hand
        // side, so the parameters must be declared before implicit code is built.
        param->param.var = var;
    }
}

SymbolRecord *astProcResultVar(SymbolRecord *proc) {
    return symtabProcResultVar(proc);
}

// ---- module initialisation and destruction ----

void astModuleInitListStart() {
    poolListInit(&astState.moduleInitList, moduleInitChunk, sizeof(ModuleInitEntry),
                 plfLinkFree | plfUsedList);
    // The two counters tell astEmitGlobalCtorDtor whether a procedure is needed at all: one counts
    // entries with an initialiser, the other those to be destroyed.
    astState.moduleInitCount = 0;
    astState.moduleDtorCount = 0;
}

void astModuleInitListEnd() {
    // Initialisers still held here were never emitted, so they are discarded with the list.
    // Entries already emitted have had theirs set to null, which prevents a second discard of the
    // same tree.
    for (auto *e = static_cast<ModuleInitEntry *>(poolListFirst(&astState.moduleInitList));
         e != nullptr; e = static_cast<ModuleInitEntry *>(poolListNext(e))) {
        astDiscardTree(e->init);
        e->init = nullptr;
    }
    poolListEnd(&astState.moduleInitList);
    astState.moduleInitCount = 0;
    astState.moduleDtorCount = 0;
}

void astNoteGlobalInit(SymbolRecord *var, SyntaxNode *init, zqbool needsDtor) {
    // The list takes over the init tree, so the caller must not use or discard it afterwards. A
    // variable noted with init null and needsDtor set still gets an entry, but counts for the
    // destructor procedure alone.
    auto *e = static_cast<ModuleInitEntry *>(poolListNewNode(&astState.moduleInitList));
    e->var = var;
    e->init = init;
    e->needsDtor = needsDtor;
    var->status |= ssImplicitBuilt;
    if (init != nullptr) astState.moduleInitCount++;
    if (needsDtor) astState.moduleDtorCount++;
}

// A private, accessed, generated procedure without result.
static SymbolRecord *newGeneratedProc(const char *alias) {
    // The id is a fresh label name, so generated procedures cannot clash with each other; alias
    // may be null, as it is for the destructors of static variables. The result is null if
    // creation fails, and the shell is then freed here.
    SymbolRecord *shell = symtabNewProcShell(nullptr);
    std::string id = symtabNewLabelName();
    SymbolRecord *proc = symtabCreateProc(shell, &symtab.globalNs, &symtab.globalNs.table.members,
                                          &symtab.globalNs.table.hash, id.c_str(), alias, btAny,
                                          nullptr, saPrivate, 0, ccCdecl, pcoKeepCase | pcoDefined);
    if (proc == nullptr) {
        symtabFreeProcShell(shell);
        return nullptr;
    }
    proc->status |= ssAccessed;
    return proc;
}

void astEmitGlobalCtorDtor() {
    // Each half makes its procedure only if its counter is above zero, and resets the counter
    // afterwards, so calling this again with nothing newly noted emits nothing. Initialisers run
    // in the order they were noted, destructors in the reverse order.
    if (astState.moduleInitCount > 0) {
        if (SymbolRecord *proc = newGeneratedProc("_GLOBAL__I")) {
            symtabAddGlobalCtor(proc);
            astOpenProcedure(proc, zqFalse);
            for (auto *e = static_cast<ModuleInitEntry *>(poolListFirst(&astState.moduleInitList));
                 e != nullptr; e = static_cast<ModuleInitEntry *>(poolListNext(e))) {
                if (e->init == nullptr) continue;
                // A copy goes into the procedure and the original is then discarded and set to
                // null, while the entry stays behind for the destructor pass.
                SyntaxNode *init = astCopyTree(e->init);
                // An initialiser list has to be spread over the variable's elements and fields; a
                // plain expression is an ordinary initialising assignment.
                if (init->kind == nkTypeIni)
                    astAddStatement(astInitListAssignVar(e->var, init, zqTrue, assignInit));
                else
                    astAddStatement(astMakeAssign(varOf(e->var), init, assignInit));
                astDiscardTree(e->init);
                e->init = nullptr;
            }
            astCloseProcedure(zqFalse);
        }
        astState.moduleInitCount = 0;
    }
    if (astState.moduleDtorCount > 0) {
        if (SymbolRecord *proc = newGeneratedProc("_GLOBAL__D")) {
            symtabAddGlobalDtor(proc);
            astOpenProcedure(proc, zqFalse);
            // Walking from the last entry back destroys a later variable before the earlier ones
            // it may depend on. With A, B and C noted in that order, the calls are C, B, A.
            for (auto *e = static_cast<ModuleInitEntry *>(poolListLast(&astState.moduleInitList));
                 e != nullptr; e = static_cast<ModuleInitEntry *>(poolListPrev(e)))
                if (e->needsDtor) astAddVarDtorCall(e->var);
            astCloseProcedure(zqFalse);
        }
        astState.moduleDtorCount = 0;
    }
}

SymbolRecord *astNoteStaticDtor(SymbolRecord *var) {
    // The destructor procedure is created at once so that the caller has a symbol to refer to,
    // while its body has to wait until the owner calls astEmitStaticDtorProcs. Without a current
    // procedure the new symbol is returned but not recorded.
    SymbolRecord *owner = parser.currentProc;
    SymbolRecord *proc = newGeneratedProc(nullptr);
    if (proc == nullptr || owner == nullptr) return proc;
    // The list hangs on the owner's extension record, which must exist before it is read. The list
    // itself is allocated on the first static variable that needs one.
    symtabEnsureProcExt(owner);
    auto *list = static_cast<PoolList *>(owner->proc.ext->staticDtorList);
    if (list == nullptr) {
        list = static_cast<PoolList *>(checkedCalloc(sizeof(PoolList)));
        poolListInit(list, staticDtorChunk, sizeof(StaticDtorEntry), plfLinkFree | plfUsedList);
        owner->proc.ext->staticDtorList = list;
    }
    auto *e = static_cast<StaticDtorEntry *>(poolListNewNode(list));
    e->proc = proc;
    e->var = var;
    var->status |= ssImplicitBuilt;
    return proc;
}

void astEmitStaticDtorProcs(SymbolRecord *owner) {
    if (owner->proc.ext == nullptr || owner->proc.ext->staticDtorList == nullptr) return;
    auto *list = static_cast<PoolList *>(owner->proc.ext->staticDtorList);
    // The list is detached from the owner before its entries are processed, so a second call finds
    // nothing and returns early. From here on this function owns the list and frees it at the end.
    owner->proc.ext->staticDtorList = nullptr;
    for (auto *e = static_cast<StaticDtorEntry *>(poolListFirst(list)); e != nullptr;
         e = static_cast<StaticDtorEntry *>(poolListNext(e))) {
        // Each recorded variable gets a procedure of its own, whose body is the destruction of
        // that one variable.
        astOpenProcedure(e->proc, zqFalse);
        astAddVarDtorCall(e->var);
        astCloseProcedure(zqFalse);
    }
    poolListEnd(list);
    free(list);
}

// ---- structures: element loops, fields ----

SymbolRecord *astProcThisUdt(SymbolRecord *proc) {
    // THIS is recognised by its attribute on the first parameter. A procedure without it, such as
    // a static member, gives null, which the callers take as "no implicit code".
    SymbolRecord *thisParam = proc->proc.params.head;
    if (thisParam == nullptr || (thisParam->attrs & saThis) == 0) return nullptr;
    return thisParam->subtype;
}

// Gives the variable behind THIS, as opposed to astProcThisUdt, which gives its type; null if the
// first parameter is not THIS or has no variable yet.
static SymbolRecord *thisVarOf(SymbolRecord *proc) {
    SymbolRecord *thisParam = proc->proc.params.head;
    return thisParam != nullptr && (thisParam->attrs & saThis) != 0 ? thisParam->param.var : nullptr;
}

// The place of a variable, or of a field of the structure it holds.
static SyntaxNode *placeOf(SymbolRecord *var, SymbolRecord *field) {
    return astComposeVarFieldRef(var, field, 0);
}

SyntaxNode *astComposeElementLoop(zqbool isConstructor, SymbolRecord *var, SymbolRecord *field) {
    // With a field, var is the structure holding the array; without one, var is the array itself.
    // Type, element count and element size come from whichever of the two is the array.
    SymbolRecord *arr = field != nullptr ? field : var;
    uint32_t elemType = arr->type;
    SymbolRecord *elemSub = arr->subtype;
    int64_t count = arr->var.elementCount;
    int64_t size = arr->length;
    // The loop keeps an element pointer and a separate counter. The counter runs upwards from 0 in
    // both directions; only the pointer's step changes sign.
    SymbolRecord *p = astNewTempVar(typeAddPtr(elemType), elemSub);
    SymbolRecord *counter = astNewTempVar(btInteger, nullptr);
    SymbolRecord *label = symtabCreateLabel(nullptr, lcfDefine);
    SyntaxNode *first = astMakeAddrOf(placeOf(var, field));
    SyntaxNode *start = first;
    // Destruction starts at the last element and goes backwards, the reverse of construction. With
    // 5 elements of 12 bytes the pointer starts at (5 - 1) * 12 = 48 and steps down one element at
    // a time. With one element the start is the array's own address.
    if (!isConstructor && count > 1)
        start = astMakeBinOp(opAdd, first, intConst((count - 1) * size), nullptr, bopResultReg);
    // The address may be typed as a pointer to the array or to the structure, so it is converted
    // without checks to the element pointer type. If no conversion results, the address is used as
    // it is.
    SyntaxNode *startConv = astMakeConversion(p->type, elemSub, start, convNoCheck, nullptr);
    SyntaxNode *chain = astMakeAssign(varOf(p), startConv != nullptr ? startConv : start, assignInit);
    chain = astComposeLoopInit(chain, counter, label, 0, zqTrue);
    // The body must come before the bump, since the pointer already stands on the first element to
    // handle when the loop is entered.
    SyntaxNode *body = isConstructor ? astComposeDefaultCtorCall(elemSub, astComposeVarDeref(p))
                                     : astComposeDtorCall(elemSub, astComposeVarDeref(p), zqFalse);
    chain = astMakeLink(chain, body, 0);
    chain = astMakeLink(chain, astComposeVarBump(p, isConstructor ? 1 : -1), 0);
    return astComposeLoopStep(chain, counter, label, intConst(count));
}

void astAddVarDtorCall(SymbolRecord *var) {
    // Dynamic arrays are tested first because they are released through their descriptor, whatever
    // their element type. Fixed arrays follow, and an array whose elements are neither strings nor
    // have a destructor adds no statement.
    if ((var->attrs & saDynamic) != 0) {
        astAddStatement(rtlBuildArrayErase(varOf(var), zqTrue, zqFalse));
    } else if (var->var.dimCount != 0) {
        if (typeLow(var->type) == btString)
            astAddStatement(rtlBuildArrayErase(varOf(var), zqFalse, zqFalse));
        else if (symtabTypeHasDtor(var->type, var->subtype))
            astAddStatement(astComposeElementLoop(zqFalse, var, nullptr));
    } else {
        astAddStatement(astComposeVarDtor(var, zqFalse));
    }
}

static bool isUnionMember(const SymbolRecord *field) {
    // On a field, ssEmitted marks a member of a union. Such members overlap, so callers gather
    // neighbouring ones into a single byte range instead of handling them singly.
    return (field->status & ssEmitted) != 0;
}

static int64_t fieldBytes(const SymbolRecord *field) {
    // An element count of 0 means a single value, so it counts as 1: a length of 8 gives 24 bytes
    // with 3 elements and 8 bytes with a count of 0.
    return field->length * (field->var.elementCount > 0 ? field->var.elementCount : 1);
}

static bool isBitfieldSym(const SymbolRecord *field) {
    return field->var.bitWidth > 0;
}

SyntaxNode *astComposeVptrInit(SymbolRecord *proc) {
    // Gives null for a structure without a virtual table, or for one whose table variable does not
    // exist yet; the caller links that null into its chain like any other part.
    SymbolRecord *udt = astProcThisUdt(proc);
    SymbolRecord *self = thisVarOf(proc);
    if (udt == nullptr || self == nullptr || (udt->status & ssHasVtable) == 0 || udt->udt.ext == nullptr ||
        udt->udt.ext->vtableVar == nullptr)
        return nullptr;
    uint32_t anyPtr = btAny + typePtrLevel;
    // The table pointer sits at offset 0 of the object, so the slot is THIS itself read as an
    // untyped pointer.
    SyntaxNode *slot = astComposeOffsetDeref(placeOf(self, nullptr), 0, anyPtr, nullptr, nullptr);
    SyntaxNode *table = astMakeAddrOf(varOf(udt->udt.ext->vtableVar));
    SyntaxNode *conv = astMakeConversion(anyPtr, nullptr, table, convNoCheck, nullptr);
    // The stored address skips the first two pointer-sized entries of the table: 16 bytes with
    // 8-byte pointers, 8 bytes with 4-byte ones. Code that indexes the table through the object
    // has to count from there.
    SyntaxNode *value = astMakeBinOp(opAdd, conv != nullptr ? conv : table,
                                     intConst(2 * core.ptrByteSize), nullptr, bopResultReg);
    return astMakeAssign(slot, value, assignNoCheck);
}

// A dynamic array field declared with bounds: REDIM to them, the bounds
// being the values of its initialiser list; cleared unless declared = ANY.
static SyntaxNode *dynamicFieldRedim(SymbolRecord *self, SymbolRecord *field) {
    // Room for a lower and an upper bound in each of 8 dimensions; the loop below stops at 16
    // values so that it cannot run past the array.
    SyntaxNode *bounds[2 * 8] = {};
    int32_t count = 0;
    const SyntaxNode *ini = field->var.initTree;
    if (ini == nullptr || ini->kind != nkTypeIni) return nullptr;
    // The bounds are copied because the field's initialiser belongs to the field and is needed
    // again for its other constructors.
    for (const SyntaxNode *elem = ini->l; elem != nullptr && count < 16; elem = elem->r)
        if (elem->kind == nkTypeIniAssign && elem->l != nullptr) bounds[count++] = astCopyTree(elem->l);
    // Values must come in pairs: 4 values make 2 dimensions. With none, or an odd number, no REDIM
    // is built and the copies made so far are discarded.
    if (count == 0 || count % 2 != 0) {
        for (int32_t i = 0; i < count; i++) astDiscardTree(bounds[i]);
        return nullptr;
    }
    zqbool clear = (field->status & ssCExtern) != 0 ? zqFalse : zqTrue;
    return rtlBuildArrayRedim(placeOf(self, field), count / 2, bounds, zqFalse, clear);
}

// A field's initialiser (a copy) applied to THIS: a descriptor's initialiser
// holds offsets inside the structure, any other initialiser those inside
// its field.
static SyntaxNode *fieldInit(SymbolRecord *self, SymbolRecord *field) {
    // A dynamic array's initialiser holds its bounds and not its contents, so it must not reach
    // the assignments below.
    if ((field->attrs & saDynamic) != 0) return dynamicFieldRedim(self, field);
    SyntaxNode *init = astCopyTree(field->var.initTree);
    if (init == nullptr) return nullptr;
    // A bitfield's value is stored into its unit; an initialiser list would
    // clear the unit through the field's place, which is no address.
    if (isBitfieldSym(field)) init = astInitListCollapseSingle(init);
    if (init->kind == nkTypeIni) {
        // The descriptor's list is therefore applied to the whole structure. Applying it to the
        // descriptor's own place would add the field's offset a second time.
        if ((field->attrs & saDescriptor) != 0)
            return astInitListAssign(placeOf(self, nullptr), init, zqFalse, assignInit);
        return astInitListAssign(placeOf(self, field), init, zqFalse, assignInit);
    }
    return astMakeAssign(placeOf(self, field), init, assignInit);
}

static SyntaxNode *defaultFieldInit(SymbolRecord *self, SymbolRecord *field) {
    // Two kinds of field are left alone: dynamic arrays, whose state is kept in a separate
    // descriptor field, and fields declared = ANY.
    if ((field->attrs & saDynamic) != 0 || (field->status & ssCExtern) != 0) return nullptr;
    // A default constructor takes precedence over clearing: an array calls it for each element, a
    // single field calls it once.
    if (symtabTypeHasDefaultCtor(field->type, field->subtype)) {
        if (field->var.dimCount != 0) return astComposeElementLoop(zqTrue, self, field);
        return astComposeDefaultCtorCall(field->subtype, placeOf(self, field));
    }
    // A bitfield is set to 0 by a store, because clearing its bytes would also wipe its
    // neighbours. For a 3-bit field in a 4-byte unit, fieldBytes is 4, and the clear would cover
    // all 32 bits.
    if (isBitfieldSym(field)) return astMakeAssign(placeOf(self, field), intConst(0), assignInit);
    // The field is addressed as bytes at its offset in THIS, so one clear works for any field
    // type, arrays included.
    return astMakeMemOp(opMemClear, astComposeOffsetDeref(placeOf(self, nullptr), field->offset,
                                                          btUbyte, nullptr, nullptr),
                        intConst(fieldBytes(field)), 0);
}

// The storage of a run of bitfields: nothing wrote it before, so rather
// than setting each bitfield by reading and rewriting its unit, the units are
// cleared as a whole first and only the bitfields with initialisers are then
// stored. A unit whose bitfields sit in the padding after earlier fields
// reaches back over them; only its bytes from its first bit on are cleared. A
// unit with a member declared = ANY keeps what it held: its other members are
// set one by one, as any field is.
static bool sharesUnit(const SymbolRecord *prev, const SymbolRecord *next) {
    // Two neighbours share a unit if offset and length agree and the second starts at the bit
    // where the first ends. A field at bit 0 of width 3 is followed in the same unit by one at bit
    // 3.
    return next->offset == prev->offset && next->length == prev->length &&
           next->var.bitPos == ((prev->var.bitPos + prev->var.bitWidth) & 0xff);
}

static SyntaxNode *clearBytes(SymbolRecord *self, int64_t start, int64_t end) {
    // The range runs from start up to but not including end; callers make sure that end is greater
    // than start.
    return astMakeMemOp(opMemClear,
                        astComposeOffsetDeref(placeOf(self, nullptr), start, btUbyte, nullptr, nullptr),
                        intConst(end - start), 0);
}

static SyntaxNode *bitfieldRunInit(SyntaxNode *chain, SymbolRecord *self, SymbolRecord *&field) {
    struct Member {
        SymbolRecord *field;
        bool cleared; // its unit is cleared as a whole
    };
    // The run is collected first, because whether a unit may be cleared depends on its later
    // members as well. field is a reference and is left on the first field after the run, which is
    // where the caller's loop goes on.
    std::vector<Member> run;
    for (; field != nullptr && isBitfieldSym(field) && !isUnionMember(field);
         field = symtabNextField(field))
        run.push_back({field, false});
    // A range waiting to be cleared; it is empty while end equals start. It is held back so that
    // units lying next to each other can share one clear.
    int64_t start = 0, end = 0;
    for (size_t first = 0, last; first < run.size(); first = last) {
        // One member declared = ANY is enough to exclude its whole unit from clearing. The members
        // keep cleared = false and are dealt with one by one in the last loop.
        bool keeps = (run[first].field->status & ssCExtern) != 0;
        for (last = first + 1;
             last < run.size() && sharesUnit(run[last - 1].field, run[last].field); last++)
            keeps = keeps || (run[last].field->status & ssCExtern) != 0;
        if (keeps) continue;
        for (size_t i = first; i < last; i++) run[i].cleared = true;
        const SymbolRecord *unit = run[first].field;
        // A unit at offset 0 with length 4 whose first bitfield starts at bit 16 gives from = 2
        // and to = 4, so bytes 0 and 1, which hold earlier fields, stay as they are.
        int64_t from = unit->offset + unit->var.bitPos / 8, to = unit->offset + unit->length;
        // A unit that touches or overlaps the waiting range extends it: [4, 8) followed by [8, 12)
        // becomes [4, 12), one clear of 8 bytes. If there is a gap, the waiting range is emitted
        // and a new one begins, so that the bytes between are not touched.
        if (end > start && from <= end) {
            if (to > end) end = to;
            continue;
        }
        if (end > start) chain = astMakeLink(chain, clearBytes(self, start, end), 0);
        start = from;
        end = to;
    }
    // The last range has no following unit to push it out, so it is emitted here. The stores come
    // after this point, since a later clear would destroy values already set.
    if (end > start) chain = astMakeLink(chain, clearBytes(self, start, end), 0);
    for (const Member &m : run) {
        SyntaxNode *init = nullptr;
        // A member with an initialiser is stored whether or not its unit was cleared. One without
        // needs a store only in an uncleared unit, and defaultFieldInit returns null there if it
        // is declared = ANY.
        if (m.field->var.initTree != nullptr) init = fieldInit(self, m.field);
        else if (!m.cleared) init = defaultFieldInit(self, m.field);
        chain = astMakeLink(chain, init, 0);
        if (init != nullptr) chain = astMakeLink(chain, astPendingDtorsFlush(0), 0);
    }
    return chain;
}

static SymbolRecord *baseUdtOf(const SymbolRecord *udt) {
    SymbolRecord *base = udt->udt.baseField;
    return base != nullptr ? base->subtype : nullptr;
}

static SyntaxNode *baseInit(SymbolRecord *proc, SymbolRecord *udt, SymbolRecord *self) {
    SymbolRecord *baseField = udt->udt.baseField;
    if (baseField == nullptr) return nullptr;
    SymbolRecord *base = baseField->subtype;
    ProcExtension *ext = proc->proc.ext;
    // An explicit initialisation of the base, kept on the procedure, replaces the default one. It
    // is taken off the extension first because its tree moves into this body and must not be used
    // twice.
    if (ext != nullptr && ext->baseCtorCall != nullptr) {
        SyntaxNode *given = ext->baseCtorCall;
        ext->baseCtorCall = nullptr;
        // The initialiser comes in three forms: a list is applied to THIS, a constructor call gets
        // the base part as its current argument, and any other expression is assigned to the base
        // part.
        if (given->kind == nkTypeIni) return astInitListAssign(placeOf(self, nullptr), given, zqTrue, assignInit);
        if (given->kind == nkCall) return astReplaceCurrentArg(given, placeOf(self, baseField));
        return astMakeAssign(placeOf(self, baseField), given, assignInit);
    }
    // Without an explicit initialisation the base must be constructible by default. A default
    // constructor that is not visible here is an error, and so is a base that has constructors but
    // no default one. A base with no constructors at all falls through to defaultFieldInit and is
    // cleared.
    SymbolRecord *defaultCtor = symtabUdtDefaultCtor(base);
    if (defaultCtor != nullptr && !symtabIsVisibleHere(defaultCtor)) {
        diagError(207, false, nullptr);
        return nullptr;
    }
    if (defaultCtor == nullptr && symtabUdtAnyCtor(base) != nullptr) {
        diagError(185, false, nullptr);
        return nullptr;
    }
    return defaultFieldInit(self, baseField);
}

void astAddImplicitCtorCode(SymbolRecord *proc) {
    SymbolRecord *udt = astProcThisUdt(proc);
    SymbolRecord *self = thisVarOf(proc);
    if (udt == nullptr || self == nullptr) return;
    // The chain is built in the order it has to run: the base part, then the fields in declaration
    // order, then the virtual-table pointer. It is put into the procedure in one piece at the end.
    SyntaxNode *chain = baseInit(proc, udt, self);
    SymbolRecord *field = symtabFirstField(udt);
    while (field != nullptr) {
        // The base part is also in the field list but was already handled by baseInit; doing it
        // again would overwrite what the base constructor set up.
        if (field == udt->udt.baseField) {
            field = symtabNextField(field);
            continue;
        }
        if (isUnionMember(field)) {
            // Overlapping members are cleared once, up to the furthest end. Members of 4 and 24
            // bytes at offset 8 give the range 8 to 32, so 24 bytes are cleared. The inner loop
            // already moves field past the run.
            int64_t start = field->offset, end = start;
            while (field != nullptr && isUnionMember(field)) {
                if (field->offset + fieldBytes(field) > end) end = field->offset + fieldBytes(field);
                field = symtabNextField(field);
            }
            chain = astMakeLink(chain,
                                astMakeMemOp(opMemClear,
                                             astComposeOffsetDeref(placeOf(self, nullptr), start,
                                                                   btUbyte, nullptr, nullptr),
                                             intConst(end - start), 0),
                                0);
            continue;
        }
        if (isBitfieldSym(field)) {
            // The call advances field past the whole run of bitfields, so the loop must not step
            // again.
            chain = bitfieldRunInit(chain, self, field);
            continue;
        }
        SyntaxNode *init = field->var.initTree != nullptr ? fieldInit(self, field)
                                                          : defaultFieldInit(self, field);
        chain = astMakeLink(chain, init, 0);
        // The temporaries of the field's initialiser end with it.
        if (init != nullptr) chain = astMakeLink(chain, astPendingDtorsFlush(0), 0);
        field = symtabNextField(field);
    }
    // The table pointer is written after the base part, because a base constructor stores its own
    // table's address in the object and a cleared base would leave zero there.
    chain = astMakeLink(chain, astComposeVptrInit(proc), 0);
    if (chain == nullptr) return;
    // The body may already have statements, so the chain goes in front of the first real one,
    // which must see an initialised object. If there is none, the chain is simply appended.
    SyntaxNode *first = astFirstRealStatement(astState.astCurProc);
    if (first != nullptr) astInsertStatementAfter(chain, first->prev);
    else astAddStatement(chain);
}

void astAddImplicitDtorCode(SymbolRecord *proc) {
    SymbolRecord *udt = astProcThisUdt(proc);
    SymbolRecord *self = thisVarOf(proc);
    if (udt == nullptr || self == nullptr) return;
    // Fields are collected going forwards and then visited from the last to the first, so that
    // destruction mirrors the order of construction.
    std::vector<SymbolRecord *> fields;
    for (SymbolRecord *f = symtabFirstField(udt); f != nullptr; f = symtabNextField(f))
        fields.push_back(f);
    for (size_t i = fields.size(); i-- > 0;) {
        SymbolRecord *f = fields[i];
        // The base part is destroyed separately at the end. A descriptor goes with its array, and
        // a reference field does not own what it refers to.
        if (f == udt->udt.baseField || (f->attrs & (saDescriptor | saRefVar)) != 0) continue;
        if ((f->attrs & saDynamic) != 0) {
            astAddStatement(rtlBuildArrayErase(placeOf(self, f), zqTrue, zqFalse));
        } else if (f->var.dimCount != 0) {
            if (typeLow(f->type) == btString)
                astAddStatement(rtlBuildArrayErase(placeOf(self, f), zqFalse, zqFalse));
            else if (symtabTypeHasDtor(f->type, f->subtype))
                astAddStatement(astComposeElementLoop(zqFalse, self, f));
        } else if (typeLow(f->type) == btString) {
            astAddStatement(rtlBuildStringDelete(placeOf(self, f)));
        } else if (symtabTypeHasDtor(f->type, f->subtype)) {
            // Virtual dispatch is turned off here because the field's declared type is exactly the
            // type of the object stored in it.
            astAddStatement(astComposeDtorCall(f->subtype, placeOf(self, f), zqTrue));
        }
    }
    // The base goes last, since the derived fields were built on top of it. An inaccessible base
    // destructor is an error, and an abstract one is not called.
    SymbolRecord *base = baseUdtOf(udt);
    SymbolRecord *baseDtor = base != nullptr ? symtabUdtDtor(base) : nullptr;
    if (baseDtor == nullptr) return;
    if (!symtabIsVisibleHere(baseDtor)) {
        diagError(208, false, nullptr);
        return;
    }
    if ((baseDtor->procFlags & pfAbstract) != 0) return;
    // The call must not be virtual: going through the object's table could lead back to the
    // derived destructor that is running now.
    astAddStatement(astComposeDtorCall(base, placeOf(self, udt->udt.baseField), zqTrue));
}

void astAddDeletingDtorCode(SymbolRecord *proc) {
    SymbolRecord *udt = astProcThisUdt(proc);
    SymbolRecord *self = thisVarOf(proc);
    // A type without a destructor gets no code here. Otherwise the body is a DELETE applied to the
    // address of THIS, so destroying and freeing happen in one statement.
    if (udt == nullptr || self == nullptr || symtabUdtDtor(udt) == nullptr) return;
    astAddStatement(astComposeDelete(opDel, astMakeAddrOf(placeOf(self, nullptr))));
}

// ---- profiling, error location, result ----

static SyntaxNode *firstStatement() {
    // Head of the current procedure's statement list, or null if no procedure is open or it is
    // still empty. Unlike astFirstRealStatement, it takes whatever node comes first.
    return astState.astCurProc != nullptr ? astState.astCurProc->l : nullptr;
}

void astAddProfileHook(SymbolRecord *) {
    // Needs the profiling option and a target other than DOS; an empty procedure gets no hook
    // either. The call is placed after the first statement, which stays at the head.
    if (coreOptionGet(optProfile) == 0 || coreOptionGet(optTargetOs) == osDos) return;
    SyntaxNode *first = firstStatement();
    if (first == nullptr) return;
    astInsertStatementAfter(rtlBuildProfileCount(), first);
}

void astAddErrorLocationCode(SymbolRecord *proc) {
    ProcExtension *ext = proc->proc.ext;
    if (coreOptionGet(optErrorLocation) != 0) {
        std::string fn = proc->id != nullptr ? proc->id : "";
        // The cast keeps toupper within its valid range: a name byte above 127 would be negative
        // where char is signed.
        for (char &c : fn) c = char(toupper(static_cast<unsigned char>(c)));
        SyntaxNode *function = rtlBuildSetErrorFunction(proc, astMakeZstrLiteral(fn.c_str()));
        SyntaxNode *module = rtlBuildSetErrorModule(proc, astMakeZstrLiteral(core.inputFile.name));
        // After the declarations at the start, which clear the variables
        // that keep the caller's names.
        astAddAtProcStart(module);
        astAddAtProcStart(function);
    }
    if (ext == nullptr) return;
    // The caller's values come back; a null procedure keeps no copy of them.
    if (SymbolRecord *saved = ext->savedErrFunction)
        astAddStatement(rtlBuildSetErrorFunction(nullptr, varOf(saved)));
    if (SymbolRecord *saved = ext->savedErrModule)
        astAddStatement(rtlBuildSetErrorModule(nullptr, varOf(saved)));
    // The error handler is put back as well if the procedure saved one, after the function and
    // module names.
    if (SymbolRecord *saved = ext->savedErrHandler) rtlBuildOnErrorSet(varOf(saved), zqFalse);
    // Forgetting the saved variables makes the restoring happen once, even if this is called again
    // for the same procedure.
    ext->savedErrFunction = ext->savedErrModule = ext->savedErrHandler = nullptr;
}

static bool udtResultByValue(const SymbolRecord *proc) {
    // A structure returned by reference is not constructed here, because the procedure then hands
    // back an address and not a new object.
    return typeLow(proc->type) == btStruct && (proc->procFlags & pfResultByRef) == 0;
}

void astAddResultCtorCall(SymbolRecord *proc) {
    if (!udtResultByValue(proc)) return;
    intptr_t marks = proc->proc.ext != nullptr ? proc->proc.ext->resultMarks : 0;
    // The call is left out if bit 1 is set and bit 2 is not: marks of 1 suppress it, while 0, 2
    // and 3 let it through.
    if ((marks & 1) != 0 && (marks & 2) == 0) return;
    SymbolRecord *udt = proc->subtype;
    SymbolRecord *result = symtabProcResultVar(proc);
    if (udt == nullptr || result == nullptr) return;
    // A type with a default constructor gets the call after the first statement, or as the sole
    // statement of an empty body. A type that has constructors but no default one is an error, and
    // a type with none needs nothing.
    if (symtabUdtDefaultCtor(udt) != nullptr) {
        SyntaxNode *first = firstStatement();
        SyntaxNode *call = astComposeDefaultCtorCall(udt, astComposeParamRef(proc, result));
        if (first != nullptr) astInsertStatementAfter(call, first);
        else astAddStatement(call);
    } else if (symtabUdtAnyCtor(udt) != nullptr) {
        diagError(184, false, nullptr);
    }
}

void astAddResultLoad(SymbolRecord *proc) {
    SymbolRecord *result = symtabProcResultVar(proc);
    // No result variable means nothing to return, so no load is added.
    if (result == nullptr) return;
    bool byValueString =
        typeLow(proc->type) == btString && (proc->procFlags & pfResultByRef) == 0;
    if (!byValueString) {
        // The load uses the real result type, which can differ from the declared one, for instance
        // if the result travels as an address.
        astAddStatement(astMakeLoad(astMakeVar(result, 0, proc->proc.realType, proc->proc.realSubtype),
                                    proc->proc.realType, zqTrue));
        return;
    }
    // A string returned by value is handed over as a temporary made from the result variable. On
    // the GAS backend the call itself is the last statement; the other backends need an explicit
    // load of its value.
    SyntaxNode *temp = rtlBuildStrTempResult(varOf(result));
    if (coreOptionGet(optBackend) == beGas) astAddStatement(temp);
    else astAddStatement(astMakeLoad(temp, proc->type, zqTrue));
}

// ---- bodies of implicit members ----

static SymbolRecord *rhsVarOf(SymbolRecord *proc) {
    // The right-hand side is the parameter after THIS. This does not check that the first
    // parameter really is THIS, so callers test thisVarOf as well.
    SymbolRecord *thisParam = proc->proc.params.head;
    SymbolRecord *rhs = thisParam != nullptr ? thisParam->next : nullptr;
    return rhs != nullptr ? rhs->param.var : nullptr;
}

// Element by element through two pointers: count elements from src to dst.
static SyntaxNode *elementCopyLoop(SyntaxNode *dstStart, SyntaxNode *srcStart, SyntaxNode *count,
                                   uint32_t elemType, SymbolRecord *elemSub) {
    uint32_t ptrType = typeAddPtr(elemType);
    // Both pointers are set up before the loop, so the two start expressions are evaluated once
    // and not for each element.
    SymbolRecord *dp = astNewTempVar(ptrType, elemSub);
    SymbolRecord *sp = astNewTempVar(ptrType, elemSub);
    SymbolRecord *counter = astNewTempVar(btUinteger, nullptr);
    SymbolRecord *loop = symtabCreateLabel(nullptr, lcfDefine);
    SymbolRecord *exit = symtabCreateLabel(nullptr, lcfDefine);
    SyntaxNode *d = astMakeConversion(ptrType, elemSub, dstStart, convNoCheck, nullptr);
    SyntaxNode *s = astMakeConversion(ptrType, elemSub, srcStart, convNoCheck, nullptr);
    SyntaxNode *chain = astMakeLink(astMakeAssign(varOf(dp), d, assignInit),
                                    astMakeAssign(varOf(sp), s, assignInit), 0);
    SyntaxNode *n = astMakeConversion(btUinteger, nullptr, count, 0, nullptr);
    // The count may be known only at run time and may be 0, so this loop has an exit label next to
    // its loop label, unlike astComposeElementLoop with its fixed count.
    chain = astComposeCountedLoopHead(chain, counter, loop, exit, n != nullptr ? n : count, zqTrue);
    // Elements are copied by ordinary assignment and not as raw bytes, so strings and structures
    // get their own copy semantics.
    chain = astMakeLink(chain, astMakeAssign(astComposeVarDeref(dp), astComposeVarDeref(sp), 0), 0);
    chain = astMakeLink(chain, astComposeVarBump(dp, 1), 0);
    chain = astMakeLink(chain, astComposeVarBump(sp, 1), 0);
    return astComposeCountedLoopTail(chain, counter, loop, exit, zqTrue);
}

// A field of a descriptor reached through the array field's descriptor.
static SyntaxNode *descWord(SymbolRecord *self, SymbolRecord *arrayField, int32_t index) {
    // Finds the descriptor's field by position, counting from 0, and addresses it inside the given
    // structure at the descriptor's offset. Null if the array has no descriptor, its type is
    // unknown or it has too few fields.
    SymbolRecord *desc = arrayField->var.descriptor;
    if (desc == nullptr || desc->subtype == nullptr) return nullptr;
    SymbolRecord *f = symtabFirstField(desc->subtype);
    for (int32_t i = 0; i < index && f != nullptr; i++) f = symtabNextField(f);
    if (f == nullptr) return nullptr;
    return astComposeVarFieldRef(self, f, desc->offset);
}

static void buildLetBody(SymbolRecord *udt, SymbolRecord *proc) {
    SymbolRecord *self = thisVarOf(proc);
    SymbolRecord *rhs = rhsVarOf(proc);
    if (self == nullptr || rhs == nullptr) return;
    SymbolRecord *base = baseUdtOf(udt);
    for (SymbolRecord *f = symtabFirstField(udt); f != nullptr;) {
        // Copying a descriptor would make both objects point at the same array data, so arrays are
        // copied through their own field below. A base part that is the root object class is
        // passed over as well; any other base is assigned like a field.
        if ((f->attrs & saDescriptor) != 0 ||
            (f == udt->udt.baseField && base == symtabUdt.objectClass)) {
            f = symtabNextField(f);
            continue;
        }
        if (isUnionMember(f)) {
            // Which member of a union is in use cannot be known here, so the bytes from the first
            // member's offset to the furthest end are moved unchanged.
            int64_t start = f->offset, end = start;
            while (f != nullptr && isUnionMember(f)) {
                if (f->offset + fieldBytes(f) > end) end = f->offset + fieldBytes(f);
                f = symtabNextField(f);
            }
            SyntaxNode *dst = astComposeOffsetDeref(placeOf(self, nullptr), start, btUbyte, nullptr, nullptr);
            SyntaxNode *src = astComposeOffsetDeref(placeOf(rhs, nullptr), start, btUbyte, nullptr, nullptr);
            astAddStatement(astMakeMemOp(opMemMove, dst, src, end - start));
            continue;
        }
        if ((f->attrs & saDynamic) != 0) {
            // The target array first gets the bounds of the source. Its data pointer is read in
            // the statement after that, since the REDIM may move the storage.
            astAddStatement(rtlBuildArrayRedimTo(placeOf(self, f), placeOf(rhs, f), f->type, f->subtype));
            SyntaxNode *dptr = descWord(self, f, 1);
            SyntaxNode *sptr = descWord(rhs, f, 1);
            SyntaxNode *size = descWord(rhs, f, 2);
            if (dptr != nullptr && sptr != nullptr && size != nullptr && f->length > 0) {
                // The third descriptor word is the size in bytes, so it is divided by the element
                // length: 40 bytes of 4-byte elements make 10 copies. The length test above keeps
                // this from dividing by zero.
                SyntaxNode *count = astMakeBinOp(opIntDiv, size, intConst(f->length), nullptr, bopResultReg);
                astAddStatement(elementCopyLoop(dptr, sptr, count, f->type, f->subtype));
            } else {
                // If one of the words could not be built, no copy is added, and the trees that
                // were built still have to be released.
                astDiscardTree(dptr);
                astDiscardTree(sptr);
                astDiscardTree(size);
            }
        } else if (f->var.dimCount != 0) {
            astAddStatement(elementCopyLoop(astMakeAddrOf(placeOf(self, f)), astMakeAddrOf(placeOf(rhs, f)),
                                            intConst(f->var.elementCount), f->type, f->subtype));
        } else {
            // Single values, nested structures and bitfields are each copied by one assignment,
            // which uses a nested type's own LET if it has one.
            astAddStatement(astMakeAssign(placeOf(self, f), placeOf(rhs, f), 0));
        }
        f = symtabNextField(f);
    }
}

// Opens the implicit member's body, writes it and closes it.
static void buildImplicitBody(SymbolRecord *udt, SymbolRecord *proc) {
    SymbolRecord *savedProc = parser.currentProc;
    astOpenProcedure(proc, zqFalse);
    bool isCtor = (proc->procFlags & pfConstructor) != 0;
    // Two parameters mean THIS and the source, which makes this the copy constructor. The whole
    // object is assigned after the implicit constructor code has run, so the assignment meets
    // initialised fields. Other constructors and destructors add no statement of their own, and
    // what remains is a LET operator.
    if (isCtor && proc->proc.paramCount >= 2) {
        SymbolRecord *self = thisVarOf(proc);
        SymbolRecord *rhs = rhsVarOf(proc);
        if (self != nullptr && rhs != nullptr)
            astAddStatement(astMakeAssign(placeOf(self, nullptr), placeOf(rhs, nullptr), 0));
    } else if (!isCtor && (proc->procFlags & (pfDestructor | pfDeletingDtor)) == 0) {
        buildLetBody(udt, proc);
    }
    astCloseProcedure(zqFalse);
    (void)savedProc;
}

// ---- constant initialisers the symbol table asks for ----

static SyntaxNode *composeRttiInit(SymbolRecord *rttiVar, const char *idText, SymbolRecord *baseRtti) {
    SymbolRecord *type = rttiVar->subtype;
    SyntaxNode *ini = astInitListOpen(rttiVar->type, type, zqTrue, 0);
    astInitListAddScopeOpen(ini, rttiVar, zqFalse);
    SymbolRecord *f = type != nullptr ? symtabFirstField(type) : nullptr;
    // The order must match the fields of the RTTI type: a null pointer, the address of the id
    // text, and the address of the base type's RTTI or null if there is no base.
    SyntaxNode *values[3] = {
        astMakeIntConst(0, btAny + typePtrLevel, nullptr),
        astMakeAddrOf(astMakeZstrLiteral(idText != nullptr ? idText : "")),
        baseRtti != nullptr ? astMakeAddrOf(varOf(baseRtti)) : astMakeIntConst(0, btAny + typePtrLevel, nullptr),
    };
    for (SyntaxNode *v : values) {
        // If the type has fewer fields than there are values, the surplus trees are discarded so
        // that they do not leak.
        if (f == nullptr) {
            astDiscardTree(v);
            continue;
        }
        astInitListAddValue(ini, v, f, typeNone, nullptr);
        f = symtabNextField(f);
    }
    astInitListAddScopeClose(ini, rttiVar);
    astInitListClose(ini, zqTrue);
    return ini;
}

static SyntaxNode *composeAddressTable(SymbolRecord *var, SymbolRecord *const *elements, int32_t count) {
    SyntaxNode *ini = astInitListOpen(var->type, var->subtype, zqTrue, 0);
    astInitListAddScopeOpen(ini, var, zqTrue);
    // The list covers the larger of the declared size and the number of elements given. With 3
    // elements for a table of 5, the last two entries become 0.
    int64_t total = var->var.elementCount > count ? var->var.elementCount : count;
    for (int64_t i = 0; i < total; i++) {
        // A null element, such as a slot with nothing to point at, is written as 0 too, so the
        // later entries keep their positions.
        SymbolRecord *e = i < count ? elements[i] : nullptr;
        SyntaxNode *v = e != nullptr ? astMakeAddrOf(astMakeVar(e, 0, typeNone, nullptr))
                                     : astMakeIntConst(0, var->type, nullptr);
        // Procedure addresses carry their own pointer type, so they are brought to the table's
        // element type without checks. If no conversion results, the value goes in as it is.
        if (v != nullptr && typeLow(v->dtype) != typeLow(var->type)) {
            SyntaxNode *conv = astMakeConversion(var->type, nullptr, v, convNoCheck, nullptr);
            if (conv != nullptr) v = conv;
        }
        astInitListAddValue(ini, v, var, typeNone, nullptr);
    }
    astInitListAddScopeClose(ini, var);
    astInitListClose(ini, zqTrue);
    return ini;
}

static SyntaxNode *makeDeclHook(SymbolRecord *sym, zqbool withInit) {
    return astMakeDecl(sym, withInit);
}

// Put in place by the tree subsystem's start, taken away at its end.
struct ImplicitHooks {
    static void install() {
        // The symbol table reaches the tree builders through these pointers and so does not depend
        // on the tree code directly. A hook added here must also be reset in
        // astImplicitHooksRemove.
        symtabTreeHooks.makeDecl = makeDeclHook;
        symtabTreeHooks.composeArrayDescInit = astComposeArrayDescInit;
        symtabTreeHooks.buildImplicitBody = buildImplicitBody;
        symtabTreeHooks.composeRttiInit = composeRttiInit;
        symtabTreeHooks.composeAddressTable = composeAddressTable;
    }
};

void astImplicitHooksInstall() {
    ImplicitHooks::install();
}

void astImplicitHooksRemove() {
    // Setting the pointers to null keeps the symbol table from entering the tree builders after
    // the tree subsystem has ended; the list has to match the one in install.
    symtabTreeHooks.makeDecl = nullptr;
    symtabTreeHooks.composeArrayDescInit = nullptr;
    symtabTreeHooks.buildImplicitBody = nullptr;
    symtabTreeHooks.composeRttiInit = nullptr;
    symtabTreeHooks.composeAddressTable = nullptr;
}
