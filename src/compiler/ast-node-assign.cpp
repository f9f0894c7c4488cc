// ast-node-assign: assignment (ASSIGN nodes), the single entry for every
// store and initialisation the compiler builds: LET and cast operators
// first, strings and wide strings through the runtime, structures by a
// memory move, every other value checked and converted to the target type.
// The assignability checks for the parser and argument matching, and the
// emission of ASSIGN nodes, are here too.
#include "ast-decl.h"
#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "rtl.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-udt.h"
#include "symb.h"

// Builds, checks and emits stores. astMakeAssign takes over both operand trees, tries overloads,
// then picks a branch by the kinds of type involved; what reaches the end is checked, converted to
// the target's type and wrapped by newAssign, while a refused pair is discarded and gives null.
// Structures leave early, as memory moves or register stores. astCheckAssignable follows the same
// branches without building the store, so the two have to be changed together. astEmitAssign later
// turns a finished node into intermediate code and releases its operands.
static SyntaxNode *newAssign(SyntaxNode *l, SyntaxNode *r, int32_t options) {
    SyntaxNode *node = astNewNode(nkAssign, l->dtype, l->subtype);
    node->payload[0] = options;
    node->l = l;
    node->r = r;
    return node;
}

// Blocks beyond what the backend moves inline go by address.
static SyntaxNode *newMemOp(int32_t op, SyntaxNode *dst, SyntaxNode *src, int64_t bytes) {
    return astMakeMemOp(op, dst, src, bytes);
}

// ---- the validity check ----

bool astPtrAssignCompatible(uint32_t dtype, SymbolRecord *subtype, int32_t mode,
                            const SyntaxNode *expr) {
    // A value that is no pointer passes only as the integer constant 0, the null pointer; an
    // integer variable does not, even if it holds 0.
    uint32_t et = expr->dtype;
    if (!exprIsPointer(et))
        return expr->kind == nkConst && exprTypeClass(et) == typeClassInteger && expr->payload[0] == 0;
    // An any pointer accepts what has at least its own depth: an any ptr (depth 1) takes an
    // integer ptr ptr (depth 2), while an any ptr ptr refuses an integer ptr. Two any pointers
    // match whatever their depths.
    if (typeBase(dtype) == btAny)
        return typeBase(et) == btAny || typePtrDepth(et) >= typePtrDepth(dtype);
    if (typeBase(et) == btAny) return typePtrDepth(dtype) >= typePtrDepth(et);
    return symtabTypeMatchScore(dtype, subtype, mode, et, expr->subtype) > 0;
}

// A false result does not mean that an error was printed: a float meeting a pointer is refused
// silently. A mere check through astCheckAssignable can print errors and warnings from here too.
static bool assignCheck(uint32_t ldt, SymbolRecord *lsub, SyntaxNode *r) {
    uint32_t rdt = r->dtype;
    int32_t level = 0;
    if (symtabConstMatch(ldt, rdt, lsub, r->subtype, 0, &level) == zqFalse) {
        diagError(181, false, nullptr);
        return false;
    }
    if (exprIsPointer(ldt)) {
        if (exprTypeClass(rdt) == typeClassFloat) return false;
        if (!astPtrAssignCompatible(ldt, lsub, 1, r)) {
            bool toDerivedFromBase = typeBase(ldt) == btStruct && typeBase(rdt) == btStruct &&
                                     exprIsPointer(rdt) && lsub != r->subtype &&
                                     symtabBaseDepth(lsub, r->subtype) > 0;
            if (toDerivedFromBase) {
                diagError(181, false, nullptr);
                return false;
            }
            // A mismatch that cannot be converted gets no warning and still passes; it is left to
            // the conversion step that follows this check in both callers.
            if (astCanConvert(ldt, lsub, r)) diagWarning(4, nullptr, 0, nullptr);
        }
    } else if (exprIsPointer(rdt)) {
        if (exprTypeClass(ldt) == typeClassFloat) return false;
        diagWarning(5, nullptr, 0, nullptr);
    }
    return true;
}

bool astPtrAssignCheck(uint32_t dtype, SymbolRecord *subtype, const SyntaxNode *value) {
    return symtabTypeMatchScore(dtype, subtype, 1, value->dtype, value->subtype) > 0;
}

// ---- structures ----

static bool hasLetOp(const SymbolRecord *udt) {
    return udt != nullptr && udt->udt.ext != nullptr &&
           (udt->udt.ext->let != nullptr || udt->udt.ext->constLet != nullptr);
}

// The part of a structure behind its virtual-table pointer.
static SyntaxNode *pastVptr(SyntaxNode *x) {
    // The result keeps the full structure type although it starts one pointer further on, so the
    // caller must take core.ptrByteSize off the byte count as well, or the move would run past the
    // end.
    uint32_t dtype = x->dtype;
    SymbolRecord *subtype = x->subtype;
    return astMakeDeref(astMakeAddrOf(x), dtype, subtype, core.ptrByteSize);
}

// The target's virtual-table pointer is left alone, so the target keeps its own dynamic type. With
// 8-byte pointers, a 24-byte structure that has a table moves 16 bytes from offset 8. The count
// comes from the target's type and is read before the retypes are dropped.
static SyntaxNode *structCopy(SyntaxNode *t, SyntaxNode *v) {
    int64_t count = t->subtype != nullptr ? t->subtype->length : 0;
    bool hasVtable = t->subtype != nullptr && (t->subtype->status & ssHasVtable) != 0;
    t = astDropPlainRetype(t);
    v = astDropPlainRetype(v);
    if (hasVtable) count -= core.ptrByteSize;
    if (count <= 0) {
        // Nothing to move, as in a structure that holds only its virtual-table pointer. Calls
        // inside either operand still have to run, so their side effects are kept, target first,
        // and the rest is dropped.
        SyntaxNode *effects = nullptr;
        for (SyntaxNode *side : {t, v}) {
            SyntaxNode *expr = side;
            if (astTreeHasCall(expr)) effects = astMakeLink(effects, astIsolateSideEffects(&expr), 0);
            astDiscardTree(expr);
        }
        return effects != nullptr ? effects : astMakeNop();
    }
    if (hasVtable) {
        t = pastVptr(t);
        v = pastVptr(v);
    }
    return newMemOp(opMemMove, t, v, count);
}

static uint32_t unsignedOfSize(int64_t size) {
    switch (size) {
    case 1: return btUbyte;
    case 2: return btUshort;
    case 4: return btUlong;
    case 8: return btUlongint;
    default: return typeNone;
    }
}

// A small structure returned in registers: the value is taken as the
// register type, but only the structure's own bytes are stored, so that the
// bytes after it are never overwritten.
static SyntaxNode *registerResultStore(SyntaxNode *t, SyntaxNode *call) {
    // With an 8-byte integer register type, a 4-byte structure is stored as one btUlong, a 5-byte
    // one goes through a temporary and a 5-byte move, and an 8-byte one is stored as the register
    // type directly.
    SymbolRecord *proc = call->sym;
    uint32_t regType = proc != nullptr ? proc->proc.realType : call->dtype;
    int64_t length = t->subtype != nullptr ? t->subtype->length : 0;
    t = astDropPlainRetype(t);
    call = astDropPlainRetype(call);
    // Returned as the structure itself (in a register pair, or by value in C):
    // a whole-structure store that keeps the structure type on both sides.
    if (typeLow(regType) == btStruct) {
        SymbolRecord *sub = proc != nullptr ? proc->proc.realSubtype : call->subtype;
        astSetTypeDeep(call, regType, sub);
        return newAssign(t, call, 0);
    }
    astSetTypeDeep(call, regType, nullptr);
    int64_t regSize = symtabTypeSize(regType, nullptr);
    if (length <= 0 || length >= regSize) {
        astSetTypeDeep(t, regType, nullptr);
        return newAssign(t, call, 0);
    }
    uint32_t storeType = unsignedOfSize(length);
    // Only an integer register can be cut down by a conversion; converting a float would change
    // its bits instead of dropping the upper ones.
    if (storeType != typeNone && exprTypeClass(regType) == typeClassInteger) {
        astSetTypeDeep(t, storeType, nullptr);
        SyntaxNode *value = astMakeConversion(storeType, nullptr, call, convNoCheck, nullptr);
        if (value == nullptr) return exprDiscardBoth(t, call);
        return newAssign(t, value, 0);
    }
    // No integer type of that size: through a temporary of the register type.
    SymbolRecord *temp = astNewTempVar(regType, nullptr);
    SyntaxNode *store = newAssign(astMakeVar(temp, 0, regType, nullptr), call, assignInit);
    SyntaxNode *move = newMemOp(opMemMove, t, astMakeVar(temp, 0, t->dtype, t->subtype), length);
    return astMakeLink(store, move, 0);
}

// ---- the constructor ----

SyntaxNode *astMakeAssign(SyntaxNode *l, SyntaxNode *r, int32_t options) {
    // Both operands belong to this function from here on, whatever the outcome. A null operand
    // comes from a build that failed earlier; the other one is discarded and the failure passed
    // on.
    if (l == nullptr || r == nullptr) return exprDiscardBoth(l, r);
    bool init = (options & assignInit) != 0;

    // Overloads are searched with the types as written, before a branch below retypes an operand.
    // Two values of one structure type search for LET only when the type has one and this is no
    // initialisation.
    if ((options & assignNoOverload) == 0) {
        bool sameUdt = typeLow(l->dtype) == btStruct && typeLow(r->dtype) == btStruct &&
                       l->subtype == r->subtype;
        if (!sameUdt || (hasLetOp(l->subtype) && !init)) {
            zqbool failed = zqFalse;
            SymbolRecord *let = astFindSelfOpOverload(opAssign, l, r, &failed);
            if (let != nullptr) {
                SyntaxNode *prep = nullptr;
                // LET works on an object that already exists, so an initialisation runs the
                // default constructor first, or clears the memory when there is none. The target
                // is copied because the LET call needs the tree itself.
                if (init) {
                    SymbolRecord *ctor = symtabUdtDefaultCtor(l->subtype);
                    if (ctor != nullptr) prep = astCallProcWith(ctor, astCopyTree(l), nullptr, nullptr);
                    else if (l->subtype != nullptr)
                        prep = newMemOp(opMemClear, astCopyTree(l), nullptr, l->subtype->length);
                }
                return astMakeLink(prep, astCallProcWith(let, l, r, nullptr), 0);
            }
            if (failed != zqFalse) return exprDiscardBoth(l, r);
        }
        zqbool failed = zqFalse;
        SymbolRecord *cast = astFindCastOverload(l->dtype, l->subtype, r, zqFalse, &failed);
        if (cast != nullptr) {
            r = astCallProcWith(cast, r, nullptr, nullptr);
            if (r == nullptr) return exprDiscardBoth(l, nullptr);
        } else if (failed != zqFalse) {
            return exprDiscardBoth(l, r);
        }
    }

    uint32_t ldt = l->dtype, rdt = r->dtype;
    int32_t lclass = exprTypeClass(ldt), rclass = exprTypeClass(rdt);
    bool generic = false;

    if (lclass == typeClassString || rclass == typeClassString) {
        if (lclass == typeClassString && rclass == typeClassString) {
            if (init) return rtlBuildStringAssign(l, r, zqTrue);
            generic = true;
        } else {
            // A string accepts another string, a zstring or a wstring; a number beside it is
            // refused rather than converted.
            uint32_t other = lclass == typeClassString ? typeLow(rdt) : typeLow(ldt);
            if (other != btZstring && other != btWstring) return exprDiscardBoth(l, r);
            return rtlBuildStringAssign(l, r, init ? zqTrue : zqFalse);
        }
    } else if (exprTypeRowIndex(ldt) == btStruct || exprTypeRowIndex(rdt) == btStruct) {
        if (typeLow(ldt) != btStruct || typeLow(rdt) != btStruct || l->kind == nkCall)
            return exprDiscardBoth(l, r);
        if (r->subtype != l->subtype) {
            // A derived value may go to a base target, not the other way round. It is converted to
            // the base type first, and the copy then covers only the base's length.
            if (symtabBaseDepth(r->subtype, l->subtype) <= 0) return exprDiscardBoth(l, r);
            SyntaxNode *up = astMakeConversion(l->dtype, l->subtype, r, 0, nullptr);
            if (up == nullptr) return exprDiscardBoth(l, r);
            r = up;
        }
        SyntaxNode *inner = astSkipPlainRetype(r);
        if (inner->kind != nkCall) return structCopy(l, r);
        SymbolRecord *proc = inner->sym;
        // With a hidden result the call leaves the structure in memory, where it can be copied;
        // otherwise the value arrives as the procedure's register type and needs
        // registerResultStore.
        if (proc == nullptr || symtabProcHasHiddenResult(proc)) return structCopy(l, r);
        return registerResultStore(l, r);
    } else if (exprTypeRowIndex(ldt) == btWstring || exprTypeRowIndex(rdt) == btWstring) {
        if (exprTypeRowIndex(ldt) == btWstring && exprTypeRowIndex(rdt) == btWstring) {
            if (init) return rtlBuildWstringAssign(l, r, zqTrue);
            generic = true;
        } else if (exprTypeRowIndex(ldt) == btZstring || exprTypeRowIndex(rdt) == btZstring) {
            return rtlBuildWstringAssign(l, r, init ? zqTrue : zqFalse);
        } else {
            // A wide string beside a number means one character, so it must be a dereference. The
            // retype changes the node in place, and the types are read again below so that the
            // check and conversion see a character code.
            SyntaxNode *&ch = exprTypeRowIndex(ldt) == btWstring ? l : r;
            if (ch->kind != nkDeref) return exprDiscardBoth(l, r);
            ch->dtype = uint32_t(core.activeTarget.wcharType);
        }
    } else if (exprTypeRowIndex(ldt) == btZstring || exprTypeRowIndex(rdt) == btZstring) {
        if (exprTypeRowIndex(ldt) == btZstring && exprTypeRowIndex(rdt) == btZstring)
            return rtlBuildStringAssign(l, r, zqFalse);
        SyntaxNode *&ch = exprTypeRowIndex(ldt) == btZstring ? l : r;
        if (ch->kind != nkDeref) return exprDiscardBoth(l, r);
        ch->dtype = btUbyte;
    } else if (exprTypeRowIndex(ldt) == btEnum || exprTypeRowIndex(rdt) == btEnum) {
        if (typeLow(ldt) != typeLow(rdt) &&
            (exprTypeClass(ldt) != typeClassInteger || exprTypeClass(rdt) != typeClassInteger))
            diagWarning(5, nullptr, 0, nullptr);
    }

    ldt = l->dtype;
    rdt = r->dtype;
    if ((options & assignNoCheck) == 0 && !assignCheck(ldt, l->subtype, r)) return exprDiscardBoth(l, r);

    if (!generic && (exprTypeRowIndex(ldt) != exprTypeRowIndex(rdt) || l->subtype != r->subtype) &&
        exprTypeClass(rdt) != typeClassString) {
        int32_t convOptions = (options & assignNoCheck) != 0 ? convNoCheck : 0;
        // The x87 store instructions convert between float and integer formats themselves, so no
        // conversion node is built for them. A ulongint target is excluded, since the FPU's
        // integer store is signed. Constants are converted here in any case.
        bool x87Store = coreOptionGet(optBackend) == beGas && (irBackendCaps & capSseFloat) == 0 &&
                        (exprTypeClass(ldt) == typeClassFloat || exprTypeClass(rdt) == typeClassFloat) &&
                        typeLow(ldt) != btUlongint;
        if (r->kind == nkConst || !x87Store) {
            SyntaxNode *converted = astMakeConversion(ldt, l->subtype, r, convOptions, nullptr);
            if (converted == nullptr) return exprDiscardBoth(l, r);
            r = converted;
        }
    }
    return newAssign(l, r, options);
}

// ---- checks without building ----

bool astCheckAssignable(SyntaxNode *l, SyntaxNode **pr) {
    // The overload search of astMakeAssign is left out, so a value that would need a LET or cast
    // operator is judged by its bare type.
    SyntaxNode *r = *pr;
    if (l == nullptr || r == nullptr) return false;
    uint32_t ldt = l->dtype, rdt = r->dtype;
    int32_t lclass = exprTypeClass(ldt), rclass = exprTypeClass(rdt);
    if (lclass == typeClassString || rclass == typeClassString) {
        // Two strings are assigned through the generic path, which checks
        // const-correctness; a string beside a zstring or wstring value is
        // a runtime assignment at once.
        if (lclass != rclass) {
            uint32_t other = lclass == typeClassString ? typeLow(rdt) : typeLow(ldt);
            return other == btZstring || other == btWstring;
        }
    } else if (exprTypeRowIndex(ldt) == btStruct || exprTypeRowIndex(rdt) == btStruct) {
        if (typeLow(ldt) != btStruct || typeLow(rdt) != btStruct || l->kind == nkCall) return false;
        return r->subtype == l->subtype || symtabBaseDepth(r->subtype, l->subtype) > 0;
    } else if (exprTypeRowIndex(ldt) == btWstring || exprTypeRowIndex(rdt) == btWstring) {
        // Two wide strings take the generic path with its check.
        if (exprTypeRowIndex(ldt) == btZstring || exprTypeRowIndex(rdt) == btZstring) return true;
        if (exprTypeRowIndex(ldt) != exprTypeRowIndex(rdt) && (exprTypeRowIndex(ldt) == btWstring ? l : r)->kind != nkDeref)
            return false;
    } else if (exprTypeRowIndex(ldt) == btZstring || exprTypeRowIndex(rdt) == btZstring) {
        if (exprTypeRowIndex(ldt) == exprTypeRowIndex(rdt)) return true;
        if ((exprTypeRowIndex(ldt) == btZstring ? l : r)->kind != nkDeref) return false;
    } else if (exprTypeRowIndex(ldt) == btEnum || exprTypeRowIndex(rdt) == btEnum) {
        if (typeLow(ldt) != typeLow(rdt) && (lclass != typeClassInteger || rclass != typeClassInteger))
            diagWarning(5, nullptr, 0, nullptr);
    }
    if (!assignCheck(ldt, l->subtype, r)) return false;
    if ((exprTypeRowIndex(ldt) != exprTypeRowIndex(rdt) || l->subtype != r->subtype) && rclass != typeClassString) {
        // A constant is really converted and handed back through pr, so the caller must go on with
        // the new node and not with a pointer it saved.
        if (r->kind == nkConst) {
            SyntaxNode *converted = astMakeConversion(ldt, l->subtype, r, 0, nullptr);
            if (converted == nullptr) return false;
            *pr = r = converted;
        }
        return astCanConvert(ldt, l->subtype, r);
    }
    return true;
}

bool astCheckAssignableToType(uint32_t dtype, SymbolRecord *subtype, SyntaxNode **pvalue) {
    // A throwaway variable node plays the target. As it is no dereference, a zstring or wstring
    // target refuses a character code such as 65 here.
    SyntaxNode *target = astNewNode(nkVar, dtype, subtype);
    target->payload[0] = 0;
    bool ok = astCheckAssignable(target, pvalue);
    astReleaseNode(target);
    return ok;
}

// ---- emission ----

VirtualReg *astEmitAssign(SyntaxNode *node) {
    if (node->l == nullptr || node->r == nullptr) return nullptr;
    // The store rounds to single precision by itself.
    astSetConvNarrowing(node->r, node->dtype, zqFalse);
    // The value's code comes out before the target's, so calls in the value run before the
    // target's address is worked out. With emission off, both trees are still walked and released.
    VirtualReg *value = astEmitNodeToIr(node->r);
    VirtualReg *target = astEmitNodeToIr(node->l);
    if (astState.emitFlag != zqFalse) irActiveTable.slotStore(target, value);
    astReleaseNode(node->r);
    astReleaseNode(node->l);
    node->l = node->r = nullptr;
    return target;
}
