// ast-node-var: the nodes that denote places and their addresses (VAR, IDX,
// DEREF, ADDROF, OFFSET) with the folds that keep trees small (the
// dereference of an address is the object, the address of a dereference the
// pointer), IIF, the expression form of IF evaluated into a temporary, and
// the emit handlers of these kinds.
#include "ast-arg.h"
#include "ast-expr.h"
#include "ast-helpers.h"
#include "ast.h"
#include "rtl.h"
#include "symb-label.h"
#include "symb-proc.h"
#include "symb-type.h"
#include "symb-udt.h"
#include "symb.h"

// Builds the tree nodes for storage places, their addresses and IIF, and later turns them into
// virtual registers in irActiveTable. The builders take ownership of their operands and may hand
// back an operand in place of a new node, so callers must go on with the returned pointer. A place
// carries its displacement in payload[0], which the folds, the address builders and the emit
// handlers all read and must count alike. The emit handlers consume their children; with
// astState.emitFlag off they still walk and release them, but produce no register. astMakeIif and
// astEmitIif share a fixed arrangement of LINK nodes and the false label kept in the node's
// payload.
static bool emitting() {
    return astState.emitFlag != zqFalse;
}

static bool isTempVariable(const SymbolRecord *sym) {
    return sym != nullptr && sym->symClass == scVariable && (sym->attrs & saTemp) != 0;
}

// ---- VAR, IDX, DEREF ----

SyntaxNode *astMakeVar(SymbolRecord *sym, int64_t offset, uint32_t dtype, SymbolRecord *subtype) {
    // With typeNone the type comes from the symbol; a given dtype is used as it stands, so the
    // caller then answers for the pointer level of by-reference symbols. The offset is relative to
    // the symbol, whose own offset is added at emission.
    if (dtype == typeNone && sym != nullptr) {
        if (sym->symClass == scLabel) {
            dtype = btAny;
            subtype = nullptr;
        } else if (sym->symClass == scProc) {
            dtype = btFunction;
            // A procedure symbol that is itself a pointer prototype serves directly as the
            // subtype; another one needs a procedure-pointer type cloned from it.
            subtype = (sym->status & ssProcPtrProto) != 0 ? sym : symtabCloneProcPtrType(sym);
        } else {
            dtype = sym->type;
            subtype = sym->subtype;
            // The storage of such a symbol holds an address, not the object, so the node is typed
            // as a pointer and the object is reached by a DEREF above it.
            if ((sym->attrs & (saParamByRef | saImport | saRefVar)) != 0) dtype = typeAddPtr(dtype);
        }
    }
    SyntaxNode *node = astNewNode(nkVar, dtype, subtype);
    node->sym = sym;
    node->payload[0] = offset;
    if (isTempVariable(sym)) astPendingDtorsRef(sym);
    return node;
}

// The array VAR stays in r because its payload still counts towards the final offset. The index
// starts with scale 1, that is, in bytes; the optimiser may later turn an index i * 4 into index i
// with payload[2] = 4.
SyntaxNode *astMakeIndex(SyntaxNode *arrayVar, SyntaxNode *index) {
    SyntaxNode *node = astNewNode(nkIdx, arrayVar->dtype, arrayVar->subtype);
    node->sym = arrayVar->sym;
    node->l = index;
    node->r = arrayVar;
    node->payload[0] = 0;
    node->payload[2] = 1;
    return node;
}

// The address operand of a DEREF, below one plain retype and a null-pointer
// check, when it is the address of an expression; null otherwise.
static SyntaxNode *addressedExpr(SyntaxNode *p) {
    SyntaxNode *e = astSkipPlainRetype(p);
    if (e != nullptr && e->kind == nkPtrChk) e = e->l;
    if (e == nullptr) return nullptr;
    if (e->kind == nkAddrOf) return e->l;
    // An OFFSET with a nonzero value is not folded here. The optimiser handles it in
    // derefOfAddress, where the difference to the operand's static offset is moved into the place.
    if (e->kind == nkOffset && e->payload[0] == 0) return e->l;
    return nullptr;
}

// Releases the nodes from p down to (not including) target.
static void releaseDownTo(SyntaxNode *p, SyntaxNode *target) {
    // For CONV over PTRCHK over ADDROF over x, three nodes go and x survives. The link to the next
    // node is read before the release, and a check's right operand is a tree of its own that must
    // be discarded separately.
    while (p != nullptr && p != target) {
        SyntaxNode *next = p->l;
        if (p->kind == nkPtrChk) {
            astDiscardTree(p->r);
            p->r = nullptr;
        }
        astReleaseNode(p);
        p = next;
    }
}

// Without a type, one pointer level is taken off p's type. A null p is allowed: the offset is then
// the whole address.
SyntaxNode *astMakeDeref(SyntaxNode *p, uint32_t dtype, SymbolRecord *subtype, int64_t offset) {
    if (p != nullptr && dtype == typeNone) {
        dtype = exprIsPointer(p->dtype) ? typeRemovePtr(p->dtype) : p->dtype;
        subtype = p->subtype;
    }
    // Only a zero offset lets the addressed object stand for the dereference; any other offset
    // denotes a different place.
    if (p != nullptr && offset == 0) {
        SyntaxNode *target = addressedExpr(p);
        if (target != nullptr) {
            // An OFFSET keeps its VAR or IDX only to release it.
            releaseDownTo(p, target);
            // The object takes on the type asked for by the dereference, so reading an object
            // through a retyped pointer becomes a direct access under the new type.
            astSetTypeDeep(target, dtype, subtype);
            return target;
        }
    }
    if (p != nullptr && p->kind == nkConst) {
        offset += astConstValueAs(btInteger, p);
        p = nullptr;
    }
    // For a constant pointer 4096 and an offset of 8 the node has no operand and the payload 4104;
    // astEmitDeref then builds the access without a base register.
    SyntaxNode *node = astNewNode(nkDeref, dtype, subtype);
    node->l = p;
    node->payload[0] = offset;
    return node;
}

// ---- addresses ----

int64_t astStaticOffsetOf(const SyntaxNode *node) {
    // The part of a place's offset known without evaluating anything; an index expression in l is
    // not counted. A VAR gives its payload alone, while an IDX also takes in the symbol's diff and
    // offset: payload 16, array VAR 0, diff -4 and symbol offset 32 give 44. astEmitIndex adds the
    // same terms, so the two must change together.
    if (node == nullptr) return 0;
    if (node->kind == nkVar) return node->payload[0];
    if (node->kind == nkIdx) {
        const SymbolRecord *sym = node->sym;
        int64_t arrayOffset = node->r != nullptr ? node->r->payload[0] : 0;
        return node->payload[0] + arrayOffset + (sym != nullptr ? sym->var.diff + sym->offset : 0);
    }
    return 0;
}

// The operand is kept below the node so that a later dereference can get the object back. Its
// offset is computed now, so an IDX must have lost its index expression before it comes here.
SyntaxNode *astMakeOffset(SyntaxNode *n) {
    if (n == nullptr) return nullptr;
    SyntaxNode *node = astNewNode(nkOffset, typeAddPtr(n->dtype), n->subtype);
    node->l = n;
    node->sym = n->sym;
    node->payload[0] = astStaticOffsetOf(n);
    if (n->sym != nullptr) n->sym->status |= ssAccessed;
    return node;
}

// A plain local has no address fixed before run time and fails the test. A symbol marked both
// local and static passes, and a null symbol fails, which callers rely on before they read its
// attributes.
static bool staticStorage(const SymbolRecord *sym) {
    return sym != nullptr && ((sym->attrs & saLocal) == 0 ||
                              (sym->attrs & (saShared | saStatic | saCommon)) != 0);
}

// Removes null-pointer checks right below an address: a PTRCHK child, or
// one at the bottom of a chain of BOPs on the left.
static void stripNullPtrChecks(SyntaxNode *deref) {
    // Holding the address of the link lets one store serve both shapes: DEREF(PTRCHK(p)) becomes
    // DEREF(p), and DEREF(BOP(PTRCHK(p), 8)) becomes DEREF(BOP(p, 8)).
    SyntaxNode **at = &deref->l;
    while (*at != nullptr && (*at)->kind == nkBop) at = &(*at)->l;
    SyntaxNode *check = *at;
    if (check == nullptr || check->kind != nkPtrChk) return;
    *at = check->l;
    // The pointer now belongs to the tree above, so it is cut loose before the check is discarded,
    // or it would be discarded with it.
    check->l = nullptr;
    astDiscardTree(check);
}

// The address of x. Taking the address of a dereference reads nothing, so
// its null-pointer check goes, unless keepChecks: the address is then the
// text a string operand is read or written through.
static SyntaxNode *addressOf(SyntaxNode *x, bool keepChecks) {
    if (x == nullptr) return nullptr;
    SyntaxNode *e = astSkipPlainRetype(x);
    // The address type comes from x, the outer node, not from the place below a retype; otherwise
    // the type given by the retype would be lost.
    uint32_t addrType = typeAddPtr(x->dtype);
    SymbolRecord *addrSub = x->subtype;
    SyntaxNode *replacement = nullptr;
    bool checks = coreOptionGet(optNullPtrCheck) != 0 && !keepChecks;

    if (e->kind == nkDeref) {
        if (checks) stripNullPtrChecks(e);
        // With no displacement the address of DEREF(p) is p itself. A pointer with a nonzero
        // displacement matches neither branch and ends up under an ADDROF node.
        if (e->l != nullptr && e->payload[0] == 0) {
            replacement = e->l;
            e->l = nullptr;
            astReleaseNode(e);
        } else if (e->l == nullptr) {
            // A DEREF without a pointer denotes an absolute place, so its payload is already the
            // address.
            replacement = astMakeIntConst(e->payload[0], btInteger, nullptr);
            astReleaseNode(e);
        }
    } else if (e->kind == nkField && e->l != nullptr && e->l->kind == nkDeref) {
        if (checks) stripNullPtrChecks(e->l);
        // The field's address is read straight from the DEREF's payload, so a field's displacement
        // must already have been added there. A field reached through a real pointer goes on to
        // the ADDROF node.
        if (e->l->l == nullptr) {
            replacement = astMakeIntConst(e->l->payload[0], btInteger, nullptr);
            astReleaseNode(e->l);
            astReleaseNode(e);
        }
    } else if (e->kind == nkVar && staticStorage(e->sym)) {
        replacement = astMakeOffset(e);
    } else if (e->kind == nkIdx) {
        // The index is optimised early so that a constant hidden in an expression such as 1 + 2
        // shows itself now and the address can become static.
        e->l = astRunOptimizerPasses(e->l);
        // A constant index is a static offset, as the optimiser makes it.
        if (e->l != nullptr && e->l->kind == nkConst) {
            // Index 3 with scale 8 and payload 16 gives payload 40. The index then becomes null,
            // which astEmitIndex takes as a purely static access.
            e->payload[0] += astConstInt64Value(e->l) * e->payload[2];
            astDiscardTree(e->l);
            e->l = nullptr;
        }
        const SymbolRecord *sym = e->sym;
        // Dynamic arrays and arrays passed by descriptor are left out because their elements do
        // not lie in the symbol's own storage; astEmitIndex likewise drops the symbol for them.
        if (e->l == nullptr && staticStorage(sym) && (sym->attrs & (saDynamic | saParamByDesc)) == 0)
            replacement = astMakeOffset(e);
    }

    if (replacement != nullptr) {
        // When x was a retype over the place, the place has been released or taken over by the
        // replacement, so the link is cleared before the retype node itself goes.
        if (e != x) {
            x->l = nullptr;
            astReleaseNode(x);
        }
        // The replacement may have another type, an INTEGER constant for example, and is brought
        // to the address type. If that fails the result is null and x has been consumed all the
        // same.
        SyntaxNode *converted =
            astMakeConversion(addrType, addrSub, replacement, convNoCheck | convNoConstWarning, nullptr);
        if (converted == nullptr) astDiscardTree(replacement);
        return converted;
    }
    SyntaxNode *node = astNewNode(nkAddrOf, addrType, addrSub);
    node->payload[0] = opAddrOf;
    node->l = x;
    return node;
}

SyntaxNode *astMakeAddrOf(SyntaxNode *x) {
    return addressOf(x, false);
}

SyntaxNode *astMakeStringAddrOf(SyntaxNode *x) {
    return addressOf(x, true);
}

// ---- IIF ----

static bool isCharValue(const SyntaxNode *x) {
    uint32_t low = typeLow(x->dtype);
    return low == btZstring || low == btWstring;
}

// The type of an IIF from the types of its arms; false when they do not meet.
static bool iifResultType(const SyntaxNode *t, const SyntaxNode *f, uint32_t *dtype,
                          SymbolRecord **subtype) {
    // The tests run from the most restrictive kinds to plain numbers, and the order matters: the
    // last step takes whatever is left as operands of a binary operator. Constness in either arm
    // makes the result const.
    uint32_t a = t->dtype, b = f->dtype;
    uint32_t consts = (a | b) & typeConstMask;
    if (exprIsPointer(a) || exprIsPointer(b)) {
        if (exprIsPointer(a) && exprIsPointer(b)) {
            if (typeLow(a) != typeLow(b) || t->subtype != f->subtype) return false;
        } else {
            const SyntaxNode *other = exprIsPointer(a) ? f : t;
            // An integer such as 0 may stand opposite a pointer, whose type then wins. Character
            // types are turned away explicitly, as the class test alone is not relied on to
            // exclude them.
            if (exprTypeClass(other->dtype) != typeClassInteger || isCharValue(other)) return false;
        }
        *dtype = (exprIsPointer(a) ? a : b) | consts;
        *subtype = exprIsPointer(a) ? t->subtype : f->subtype;
        return true;
    }
    auto isNarrowString = [](uint32_t w) {
        uint32_t low = typeLow(w);
        return low == btZstring || low == btString || low == btFixString;
    };
    // ZSTRING, STRING and fixed-length strings mix freely and meet as STRING; a narrow string
    // opposite a number or a WSTRING is refused.
    if (isNarrowString(a) || isNarrowString(b)) {
        if (!isNarrowString(a) || !isNarrowString(b)) return false;
        *dtype = btString | consts;
        *subtype = nullptr;
        return true;
    }
    if (typeLow(a) == btWstring || typeLow(b) == btWstring) {
        if (typeLow(a) != typeLow(b)) return false;
        *dtype = btWstring | consts;
        *subtype = nullptr;
        return true;
    }
    bool udtA = typeLow(a) == btStruct, udtB = typeLow(b) == btStruct;
    if (udtA || udtB) {
        // Both arms must have the very same structure type; no common base type is looked for.
        if (!udtA || !udtB || t->subtype != f->subtype) return false;
        *dtype = btStruct | consts;
        *subtype = t->subtype;
        return true;
    }
    if (typeLow(a) == btEnum && typeLow(b) == btEnum) {
        *dtype = (t->subtype == f->subtype ? uint32_t(btEnum) : uint32_t(btInteger)) | consts;
        *subtype = t->subtype == f->subtype ? t->subtype : nullptr;
        return true;
    }
    // An enum opposite a number counts as an INTEGER without a subtype. Two different enums were
    // already settled above as INTEGER.
    uint32_t ca = typeLow(a) == btEnum ? uint32_t(btInteger) : a;
    uint32_t cb = typeLow(b) == btEnum ? uint32_t(btInteger) : b;
    symtabBinaryResultType(ca, typeLow(a) == btEnum ? nullptr : t->subtype, cb,
                           typeLow(b) == btEnum ? nullptr : f->subtype, dtype, subtype);
    *dtype |= consts;
    return true;
}

// One arm storing its value into the temporary, with the destructions of
// the arm's own temporaries after it.
static SyntaxNode *finishArm(SyntaxNode *store, int32_t scope) {
    // The value is stored before the arm's temporaries are destroyed because it may still live in
    // them. The flush belongs to the arm's own code, so it runs only if that arm was taken. Scope
    // 0 means there is nothing to flush.
    store = astInitListExpandInStatement(store);
    if (scope != 0) store = astMakeLink(store, astPendingDtorsFlush(scope), 0);
    return store;
}

// value copied into fresh heap memory held by the wide-string temporary.
static SyntaxNode *wideArmCopy(SymbolRecord *temp, SyntaxNode *value) {
    SyntaxNode *side = nullptr;
    // The value is used twice, for its length and for its text. Calls in it are moved into a part
    // that runs first, so that they are not made twice.
    if (astTreeHasCall(value)) side = astIsolateSideEffects(&value);
    SyntaxNode *alloc = astMakeAssign(astMakeVar(temp, 0, temp->type, temp->subtype),
                                      rtlBuildWstrAlloc(rtlBuildWstrLen(astCopyTree(value))),
                                      assignInit);
    SyntaxNode *copy = astMakeAssign(
        astMakeDeref(astMakeVar(temp, 0, temp->type, temp->subtype), btWstring, nullptr, 0), value,
        assignInit);
    // The order is binding: side effects, allocation, then the copy through the pointer the
    // allocation stored.
    return astMakeLink(astMakeLink(side, alloc, 0), copy, 2);
}

// A temporary for a result whose type has constructors, or null.
static SymbolRecord *objectTemp(uint32_t dtype, SymbolRecord *subtype) {
    // Structures without constructors also give null; astMakeIif then treats them like plain
    // values and uses an ordinary assignment.
    if (typeLow(dtype) != btStruct || subtype == nullptr || !symtabTypeHasCtor(dtype, subtype))
        return nullptr;
    SymbolRecord *temp = astNewTempVar(dtype, subtype);
    astPendingDtorsAdd(temp);
    return temp;
}

// Each arm is copy-constructed into the temporary. An arm that is not gets
// the temporary default-constructed first (before the condition when
// neither arm is constructed directly) and its value assigned to it.
static bool copyConstructArms(SymbolRecord *temp, SyntaxNode **t, SyntaxNode **f, SyntaxNode **prep) {
    // Builds a new VAR at each call, since a node belongs to one tree and cannot be shared between
    // the arms.
    auto tempVar = [temp] { return astMakeVar(temp, 0, temp->type, temp->subtype); };
    zqbool direct[2] = {zqFalse, zqFalse};
    SyntaxNode **arms[2] = {t, f};
    for (int32_t i = 0; i < 2; i++) {
        *arms[i] = astComposeCopyConstruct(temp, *arms[i], -1, &direct[i]);
        if (*arms[i] == nullptr) {
            // A failure here leaves both arms null, so the caller has only its branch and result
            // to discard.
            astDiscardTree(*arms[1 - i]);
            *arms[1 - i] = nullptr;
            return false;
        }
    }
    bool needDefault = !direct[0] || !direct[1];
    if (needDefault && symtabUdtDefaultCtor(temp->subtype) == nullptr) {
        astDiscardTree(*t);
        astDiscardTree(*f);
        *t = *f = nullptr;
        return false;
    }
    // When both arms assign, one construction ahead of the condition serves either path.
    if (!direct[0] && !direct[1]) *prep = astComposeDefaultCtorCall(temp->subtype, tempVar());
    for (int32_t i = 0; i < 2; i++) {
        SyntaxNode *arm = *arms[i];
        if (direct[i]) {
            *arms[i] = astReplaceCurrentArg(arm, tempVar());
            continue;
        }
        // With one direct arm, the default construction goes into the other arm only. If t is
        // direct and f is not, the true path copy-constructs the temporary, and the false path
        // default-constructs it and then assigns f; done up front, the true path would construct
        // the object twice.
        SyntaxNode *construct =
            direct[1 - i] ? astComposeDefaultCtorCall(temp->subtype, tempVar()) : nullptr;
        *arms[i] = astMakeLink(construct, astMakeAssign(tempVar(), arm, 0), 0);
    }
    return true;
}

// Consumes the condition and both arms on success and failure alike; null means that an operand
// was missing, the types do not meet or a part could not be built.
SyntaxNode *astMakeIif(SyntaxNode *cond, SyntaxNode *t, int32_t tScope, SyntaxNode *f,
                       int32_t fScope) {
    if (cond == nullptr || t == nullptr || f == nullptr) {
        astDiscardTree(cond);
        astDiscardTree(t);
        astDiscardTree(f);
        return nullptr;
    }
    // The chosen arm is returned as it is, with its own type, and the arms are not checked against
    // each other. Its temporaries are detached from the arm's scope, because finishArm, which
    // would flush that scope, is not reached.
    if (cond->kind == nkConst) {
        bool isZero = astConstEqualsZero(cond);
        astDiscardTree(cond);
        astDiscardTree(isZero ? t : f);
        astPendingDtorsDetachScope(isZero ? fScope : tScope);
        return isZero ? f : t;
    }

    // A structure that extends ZSTRING or WSTRING is turned into text when the other arm is such
    // text; left alone, iifResultType would refuse a structure opposite a string.
    if (t->dtype != f->dtype) {
        for (SyntaxNode **arm : {&t, &f}) {
            SyntaxNode *other = *arm == t ? f : t;
            if (typeLow((*arm)->dtype) != btStruct || (*arm)->subtype == nullptr) continue;
            int32_t options = (*arm)->subtype->udt.options;
            bool zs = (options & uoExtendsZstring) != 0 && typeLow(other->dtype) == btZstring;
            bool ws = (options & uoExtendsWstring) != 0 && typeLow(other->dtype) == btWstring;
            if ((zs || ws) && astUdtToStringCast(arm)) (*arm)->dtype = typeLow((*arm)->dtype);
        }
    }

    uint32_t dtype;
    SymbolRecord *subtype;
    if (!iifResultType(t, f, &dtype, &subtype)) {
        astDiscardTree(cond);
        astDiscardTree(t);
        astDiscardTree(f);
        return nullptr;
    }

    SymbolRecord *falseLabel = symtabCreateLabel(nullptr, 0);
    // The temporaries pending in the statement stay alive until it ends: the
    // IIF is only a part of it, so its condition must not destroy them.
    SyntaxNode *branch = astConditionToBranch(cond, falseLabel, zqFalse, zqTrue);
    if (branch == nullptr) {
        astDiscardTree(t);
        astDiscardTree(f);
        return nullptr;
    }
    uint32_t low = typeLow(dtype);
    if (low == btZstring || low == btFixString) dtype = btString | (dtype & typeConstMask);

    SymbolRecord *temp;
    SyntaxNode *prep = nullptr; // runs before the condition
    SyntaxNode *result;
    SyntaxNode *trueArm;
    SyntaxNode *falseArm;
    if (typeLow(dtype) == btWstring) {
        // The temporary is only a pointer. Each arm allocates a buffer sized for its own text, and
        // the result reads the text through that pointer.
        temp = astNewTempVar(btWstring + typePtrLevel, nullptr);
        temp->status |= ssEmitted;
        astPendingDtorsAdd(temp);
        result = astMakeDeref(astMakeVar(temp, 0, temp->type, temp->subtype), btWstring, nullptr, 0);
        trueArm = wideArmCopy(temp, t);
        falseArm = wideArmCopy(temp, f);
    } else if (SymbolRecord *objTemp = objectTemp(dtype, subtype)) {
        temp = objTemp;
        result = astMakeVar(temp, 0, temp->type, temp->subtype);
        // On failure the function has already discarded both arms.
        if (!copyConstructArms(temp, &t, &f, &prep)) {
            astDiscardTree(branch);
            astDiscardTree(result);
            return nullptr;
        }
        trueArm = t;
        falseArm = f;
    } else {
        temp = astNewTempVar(dtype, subtype);
        astPendingDtorsAdd(temp);
        result = astMakeVar(temp, 0, temp->type, temp->subtype);
        trueArm = astMakeAssign(astMakeVar(temp, 0, temp->type, temp->subtype), t, assignInit);
        falseArm = astMakeAssign(astMakeVar(temp, 0, temp->type, temp->subtype), f, assignInit);
        if (trueArm == nullptr || falseArm == nullptr) {
            astDiscardTree(trueArm);
            astDiscardTree(falseArm);
            astDiscardTree(branch);
            astDiscardTree(result);
            return nullptr;
        }
    }
    trueArm = finishArm(trueArm, tScope);
    falseArm = finishArm(falseArm, fScope);
    // the default construction's arguments too: no part of an IIF holds an
    // initialiser once it is built
    prep = astInitListExpandInStatement(prep);

    // astEmitIif finds the parts by position: l is the read of the temporary, r->l the preparation
    // and branch, r->r the two arms. The false label must travel in payload 0, since the branch
    // already jumps to it but only emission places it.
    SyntaxNode *node = astNewNode(nkIif, dtype, subtype);
    node->sym = temp;
    node->l = result;
    // the default construction runs before the condition, as its first part
    node->r = astMakeLink(astMakeLink(prep, branch, 0), astMakeLink(trueArm, falseArm, 0), 0);
    astSetPayloadPtr(node, 0, falseLabel);
    return node;
}

// ---- emission ----

static VirtualReg *emitChild(SyntaxNode *child) {
    // The handler still needs the node, so it is released after emission. Callers are left with a
    // stale link and must clear it.
    VirtualReg *v = astEmitNodeToIr(child);
    astReleaseNode(child);
    return v;
}

// Tells whether an operand already is an address held in a register. With 8-byte pointers, an
// 8-byte integer register qualifies and a 4-byte one does not.
static bool isPointerSizedReg(const VirtualReg *v) {
    if (v == nullptr || v->kind != vrReg) return false;
    return symtabTypeRow(v->dtype)->typeClass == typeClassInteger &&
           symtabTypeSize(v->dtype, v->subtype) == core.ptrByteSize;
}

VirtualReg *astEmitVar(SyntaxNode *node) {
    // The mark is set ahead of the emission test, so that a use counts even when no code is
    // produced.
    if (node->sym != nullptr) node->sym->status |= ssAccessed;
    if (!emitting()) return nullptr;
    // The payload is relative to the symbol: payload 8 and symbol offset -24 address -16.
    int64_t symOffset = node->sym != nullptr ? node->sym->offset : 0;
    VirtualReg *v = irActiveTable.slotNewVregVar(typeLow(node->dtype), node->subtype, node->sym,
                                                 node->payload[0] + symOffset);
    if (v != nullptr) v->vectorWidth = node->vectorWidth;
    return v;
}

VirtualReg *astEmitIndex(SyntaxNode *node) {
    VirtualReg *index = emitChild(node->l);
    node->l = nullptr;
    SymbolRecord *sym = node->sym;
    if (sym != nullptr) sym->status |= ssAccessed;
    int64_t offset = node->payload[0];
    SymbolRecord *operandSym = sym;
    if (sym != nullptr && (sym->attrs & (saDynamic | saParamByDesc)) != 0) {
        // Without the symbol, the index register must supply the address of the data, and only the
        // node's own payload remains as displacement.
        operandSym = nullptr;
    } else if (sym != nullptr) {
        offset += sym->var.diff + sym->offset + (node->r != nullptr ? node->r->payload[0] : 0);
    }
    // The array VAR is never emitted by itself; its payload had to be read into the offset before
    // this.
    astDiscardTree(node->r);
    node->r = nullptr;
    if (!emitting()) return nullptr;
    uint32_t dtype = typeLow(node->dtype);
    VirtualReg *v = nullptr;
    // No index register means that the index was folded away, so the element is a plain variable
    // access at a fixed offset.
    if (index == nullptr) {
        v = irActiveTable.slotNewVregVar(dtype, node->subtype, operandSym, offset);
    } else {
        // The index serves as a register in the addressing, so a value still in memory or a
        // constant is loaded first.
        if (index->kind != vrReg) irActiveTable.slotLoad(index);
        v = irActiveTable.slotNewVregIndexed(dtype, node->subtype, operandSym, offset,
                                             int32_t(node->payload[2]), index);
    }
    if (v != nullptr) v->vectorWidth = node->vectorWidth;
    return v;
}

VirtualReg *astEmitDeref(SyntaxNode *node) {
    uint32_t dtype = typeLow(node->dtype);
    VirtualReg *v = nullptr;
    if (node->l == nullptr) {
        if (!emitting()) return nullptr;
        v = irActiveTable.slotNewVregPointer(dtype, node->subtype, node->payload[0], nullptr);
        if (v != nullptr) v->vectorWidth = node->vectorWidth;
        return v;
    }
    VirtualReg *pointer = emitChild(node->l);
    uint32_t ptrType = typeLow(node->l->dtype);
    node->l = nullptr;
    if (!emitting()) return nullptr;
    VirtualReg *base = pointer;
    // A pointer that is not yet in a suitable register has its value fetched into a new one. If
    // its type is no pointer type, the register is typed ANY PTR.
    if (!isPointerSizedReg(pointer)) {
        base = irActiveTable.slotNewVregReg(exprIsPointer(ptrType) ? ptrType : uint32_t(btAny + typePtrLevel),
                                            nullptr);
        irActiveTable.slotAddressOp(opDeref, pointer, base);
    }
    v = irActiveTable.slotNewVregPointer(dtype, node->subtype, node->payload[0], base);
    if (v != nullptr) v->vectorWidth = node->vectorWidth;
    return v;
}

VirtualReg *astEmitAddrOf(SyntaxNode *node) {
    VirtualReg *operand = emitChild(node->l);
    node->l = nullptr;
    if (!emitting()) return nullptr;
    // A pointer-sized register is taken as the address itself, since a register has no address to
    // take.
    if (isPointerSizedReg(operand)) return operand;
    VirtualReg *result = irActiveTable.slotNewVregReg(typeLow(node->dtype), node->subtype);
    irActiveTable.slotAddressOp(opAddrOf, operand, result);
    return result;
}

VirtualReg *astEmitOffset(SyntaxNode *node) {
    if (node->sym != nullptr) node->sym->status |= ssAccessed;
    // The operand served only the folds; symbol and payload already hold the whole address, so it
    // is dropped without being emitted.
    astDiscardTree(node->l);
    node->l = nullptr;
    if (!emitting()) return nullptr;
    return irActiveTable.slotNewVregOffset(typeLow(node->dtype), node->subtype, node->sym,
                                           node->payload[0]);
}

VirtualReg *astEmitIif(SyntaxNode *node) {
    SyntaxNode *link = node->r;
    SyntaxNode *branch = link != nullptr ? link->l : nullptr;
    SyntaxNode *arms = link != nullptr ? link->r : nullptr;
    SyntaxNode *trueArm = arms != nullptr ? arms->l : nullptr;
    SyntaxNode *falseArm = arms != nullptr ? arms->r : nullptr;
    SymbolRecord *falseLabel = astPayloadPtr<SymbolRecord>(node, 0);
    // The paths part here, so values are spilled first; neither arm may count on a register that
    // only the other one loaded.
    if (emitting()) irActiveTable.slotSpillAll();
    emitChild(branch);
    SymbolRecord *exitLabel = symtabCreateLabel(nullptr, 0);
    emitChild(trueArm);
    if (emitting()) {
        // The true arm must jump over the false one, which follows it directly. Registers are
        // spilled again behind the label, as what the true arm left in them does not hold on this
        // path.
        irActiveTable.slotBranch(opJmp, exitLabel);
        irActiveTable.slotLabel(falseLabel);
        irActiveTable.slotSpillAll();
    }
    emitChild(falseArm);
    if (emitting()) irActiveTable.slotLabel(exitLabel);
    astReleaseNode(arms);
    astReleaseNode(link);
    node->r = nullptr;
    // The result is read after the exit label, where both paths have met and the temporary has
    // been stored by whichever arm ran.
    VirtualReg *result = emitChild(node->l);
    node->l = nullptr;
    return result;
}
