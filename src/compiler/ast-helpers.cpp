// ast-helpers: small tree builders composed from symbols, used by the
// parser, the runtime-call builders and the other tree modules. They keep no
// state; every result is an ordinary tree owned by the caller.
#include "ast-areas.h"
#include "ast-helpers.h"

#include "../rtlib/zq-numtext.h"
#include "ast-arg.h"
#include "ast-branch.h"
#include "ast-call.h"
#include "ast-decl.h"
#include "ast-expr.h"
#include "ast-stmt.h"
#include "ast-typeini.h"
#include "ast.h"
#include "diag.h"
#include "rtl.h"
#include "symb-lookup.h"
#include "symb-overload.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-type.h"
#include "symb-udt.h"
#include "symb-var.h"
#include "symb.h"

// Builds the trees other compiler modules compose from symbols and expressions: variable stores
// and dereferences, destructor and constructor calls, virtual dispatch, counted loops, array
// descriptors and array bounds. Most builders take over the expression trees passed in, placing
// them in the result or discarding them; astConstArrayBound leaves its inputs to the caller. A
// null result can mean that nothing has to be emitted or that the build failed, so callers must
// allow for it. The loop builders come in pairs around a body the caller links in between, and
// both halves must get the same counter and labels. The constant below is the keyword number by
// which astComposeArrayBound tells a lower bound from an upper one.
constexpr int32_t tokenLbound = 494;

static SyntaxNode *varOf(SymbolRecord *sym) {
    return astMakeVar(sym, 0, sym->type, sym->subtype);
}

static SyntaxNode *intConst(int64_t value) {
    return astMakeIntConst(value, btInteger, nullptr);
}

// ---- stores, references, addresses ----

SyntaxNode *astComposeVarStoreInt(SymbolRecord *sym, int32_t value, int32_t assignOptions) {
    return astMakeAssign(varOf(sym), intConst(value), assignOptions);
}

SyntaxNode *astComposeVarStore(SymbolRecord *sym, SyntaxNode *expr, int32_t assignOptions) {
    return astMakeAssign(varOf(sym), expr, assignOptions);
}

// No pointee type is given, so the dereference relies on the variable's own type; the symbol must
// therefore be a pointer.
SyntaxNode *astComposeVarDeref(SymbolRecord *sym) {
    return astMakeDeref(varOf(sym), typeNone, nullptr, 0);
}

SyntaxNode *astComposePtrVarDeref(SymbolRecord *sym) {
    return astComposeVarDeref(sym);
}

// A procedure's VAR takes its procedure-pointer type, so that its address is
// a pointer of that signature.
SyntaxNode *astComposeVarAddr(SymbolRecord *sym) {
    // Taking the address counts as a use of the symbol, because later reads and writes may go
    // through the pointer.
    sym->status |= ssAccessed;
    if (sym->symClass == scProc) return astMakeAddrOf(astMakeVar(sym, 0, typeNone, nullptr));
    return astMakeAddrOf(varOf(sym));
}

// Reinterprets the storage of expr at a distance of offset as a value of dtype: take the address,
// add the offset, convert to a pointer to dtype, then dereference. A field symbol, if given, is
// wrapped around the result; its own offset is not added here, so the caller must already have
// included it, as astComposeVarFieldRef does.
SyntaxNode *astComposeOffsetDeref(SyntaxNode *expr, int64_t offset, uint32_t dtype,
                                  SymbolRecord *subtype, SymbolRecord *field) {
    if (expr == nullptr) return nullptr;
    SyntaxNode *addr = astMakeAddrOf(expr);
    // The addition has no pointer-scaling flag, so offset counts bytes, not elements. A zero
    // offset adds no node.
    if (offset != 0) addr = astMakeBinOp(opAdd, addr, intConst(offset), nullptr, bopResultReg);
    SyntaxNode *conv = astMakeConversion(typeAddPtr(dtype), subtype, addr,
                                         convNoCheck | convNoConstWarning, nullptr);
    // If no conversion node comes back, the plain address is used; the dereference below still
    // states dtype explicitly.
    if (conv == nullptr) conv = addr;
    SyntaxNode *deref = astMakeDeref(conv, dtype, subtype, 0);
    if (field != nullptr && field->symClass == scField) deref = astMakeField(deref, field);
    return deref;
}

// By-reference parameters and imported variables hold an address instead of the value, so they are
// read as a pointer to their type and dereferenced first. With a field, the two offsets add up:
// offset 8 and a field at 4 reach byte 12. Without one, the result keeps the type of the variable
// itself.
SyntaxNode *astComposeVarFieldRef(SymbolRecord *sym, SymbolRecord *field, int64_t offset) {
    SyntaxNode *base;
    if ((sym->attrs & (saParamByRef | saImport)) != 0)
        base = astMakeDeref(astMakeVar(sym, 0, typeAddPtr(sym->type), sym->subtype), sym->type,
                            sym->subtype, 0);
    else
        base = varOf(sym);
    if (field != nullptr)
        return astComposeOffsetDeref(base, offset + field->offset, field->type, field->subtype,
                                     field);
    return astComposeOffsetDeref(base, offset, sym->type, sym->subtype, nullptr);
}

// Reads the character pointer at the start of a string's storage by viewing the string's address
// as a pointer to a zstring pointer. The string is not copied, so the result is valid only as long
// as the string keeps its buffer.
SyntaxNode *astComposeStrDataAddr(SyntaxNode *stringExpr) {
    bool isConst = typeIsConstAt(stringExpr->dtype, 0);
    // Pointer to a const zstring pointer; the characters const too for a const string.
    uint32_t target = btZstring + 2 * typePtrLevel;
    // Const bits are counted from the outermost pointer: level 1 is the data pointer inside the
    // string, level 2 the characters. The data pointer is const in both cases, so it can't be
    // assigned through this tree.
    target |= 1u << (typeConstShift + 1);
    if (isConst) target |= 1u << (typeConstShift + 2);
    SyntaxNode *addr = astMakeAddrOf(stringExpr);
    SyntaxNode *conv = astMakeConversion(target, nullptr, addr, convNoConstWarning | convNoCheck, nullptr);
    if (conv == nullptr) conv = addr;
    return astMakeDeref(conv, typeNone, nullptr, 0);
}

// Gives access to a procedure's result variable. With a hidden result the symbol holds the address
// of a structure, so it is read as a structure pointer and dereferenced; otherwise the variable
// itself is the result.
SyntaxNode *astComposeParamRef(SymbolRecord *proc, SymbolRecord *resultSym) {
    if (symtabProcHasHiddenResult(proc))
        return astMakeDeref(astMakeVar(resultSym, 0, typeAddPtr(btStruct), resultSym->subtype),
                            btStruct, resultSym->subtype, 0);
    return varOf(resultSym);
}

// Adds n to a variable in place, with a negative n turned into a subtraction: -1 becomes "subtract
// 1". A pointer variable is scaled, so a bump of 1 moves it by one element and not by one byte.
SyntaxNode *astComposeVarBump(SymbolRecord *sym, int32_t n) {
    int32_t options = bopResultReg;
    if (exprIsPointer(sym->type)) options |= bopScalePointerLeft;
    int32_t op = n > 0 ? opAddSelf : opSubSelf;
    // Widening before the negation keeps the smallest 32-bit value from overflowing.
    return astMakeSelfBinOp(op, varOf(sym), intConst(n > 0 ? n : -int64_t(n)), nullptr, options);
}

// A static variable keeps its value between calls, so it gets no clear and the result is null.
SyntaxNode *astComposeVarClear(SymbolRecord *sym) {
    if ((sym->attrs & saStatic) != 0) return nullptr;
    return astMakeMemOp(opMemClear, varOf(sym), intConst(symtabVarByteSize(sym)), 0);
}

// Allocates a buffer sized by the length of wstrExpr, stores its address in tempSym and then
// copies the text through that pointer. The allocation must come before the copy, which writes to
// the address just stored.
SyntaxNode *astComposeWstrTempCopy(SymbolRecord *tempSym, SyntaxNode *wstrExpr,
                                   int32_t assignOptions) {
    SyntaxNode *side = nullptr;
    // The expression is used twice, once for its length and once for the copy. Calls in it are
    // moved into a part that runs first, so that they are not executed twice.
    if (astTreeHasCall(wstrExpr)) side = astIsolateSideEffects(&wstrExpr);
    SyntaxNode *alloc = astMakeAssign(varOf(tempSym),
                                      rtlBuildWstrAlloc(rtlBuildWstrLen(astCopyTree(wstrExpr))),
                                      assignOptions);
    SyntaxNode *copy = astMakeAssign(astMakeDeref(varOf(tempSym), btWstring, nullptr, 0), wstrExpr,
                                     assignOptions);
    return astMakeLink(astMakeLink(side, alloc, 0), copy, 2);
}

// expr dereferenced count times; a structure goes through a global "*"
// operator overload.
SyntaxNode *astComposeMultiDeref(int32_t count, SyntaxNode *expr, uint32_t dtype,
                                 SymbolRecord *subtype) {
    // dtype and subtype follow the expression through the rounds. With count 2 and an Integer Ptr
    // Ptr, the first round yields an Integer Ptr and the second an Integer.
    for (int32_t i = 0; i < count && expr != nullptr; i++) {
        if (exprIsPointer(dtype)) {
            uint32_t pointee = typeRemovePtr(dtype);
            if (typePtrDepth(pointee) == 0 &&
                (typeBase(pointee) == btAny || typeBase(pointee) == btFwdRef)) {
                // Any and a forward reference have no known size to read. After the error the
                // pointee is taken as a Byte, so that a valid tree still results; the procedure
                // case below does the same.
                diagError(71, true, nullptr);
                pointee = btByte;
                subtype = nullptr;
            } else if (typePtrDepth(pointee) == 0 && typeBase(pointee) == btFunction) {
                diagError(20, true, nullptr);
                pointee = btByte;
                subtype = nullptr;
            }
            // The check wraps the pointer before the dereference, so it runs ahead of the memory
            // access.
            if (coreOptionGet(optNullPtrCheck) != 0) expr = astMakeNullPtrCheckHere(expr);
            expr = astMakeDeref(expr, pointee, subtype, 0);
            dtype = pointee;
            continue;
        }
        zqbool failed = zqFalse;
        SymbolRecord *overload = astFindGlobalUnaryOverload(opDeref, expr, &failed);
        if (overload == nullptr) {
            // Neither a pointer nor an operand with an overload: the error is reported and the
            // expression comes back with the dereferences made so far.
            diagError(28, false, nullptr);
            return expr;
        }
        expr = astComposeProcCall(overload, expr, nullptr, nullptr);
        if (expr == nullptr) return nullptr;
        // The overload may return a different type, so the next round must go by the type of the
        // call's result.
        dtype = expr->dtype;
        subtype = expr->subtype;
    }
    return expr;
}

// ---- destruction ----

SyntaxNode *astComposeDtorCall(SymbolRecord *udt, SyntaxNode *thisExpr, zqbool noVirtual) {
    // Takes over thisExpr in any case: a type without a destructor has it discarded and gives
    // null. noVirtual calls exactly the destructor of udt; otherwise a virtual destructor goes
    // through the object's virtual table, so the one of its run-time type is called.
    SymbolRecord *dtor = udt != nullptr ? symtabUdtDtor(udt) : nullptr;
    if (dtor == nullptr) {
        astDiscardTree(thisExpr);
        return nullptr;
    }
    if (noVirtual || (dtor->procFlags & pfVirtual) == 0) {
        SyntaxNode *call = astMakeCall(dtor, nullptr);
        if (astAddCallArg(call, thisExpr, typeNone, -1) == nullptr) {
            astDiscardTree(call);
            return nullptr;
        }
        return call;
    }
    return astComposeProcCall(dtor, thisExpr, nullptr, nullptr);
}

// The order of the tests matters: an array of strings or objects must be erased as a whole, so
// dimCount is looked at before the element type. A dimCount of -1 counts as an array too. A null
// result means the variable needs no destruction.
SyntaxNode *astComposeVarDtor(SymbolRecord *sym, zqbool checkAccess) {
    if (sym->var.dimCount != 0)
        return rtlBuildArrayErase(varOf(sym), (sym->attrs & saDynamic) != 0 ? zqTrue : zqFalse,
                                  checkAccess);
    uint32_t low = typeLow(sym->type);
    // A Wstring pointer is deleted like a string, so the variable must own its buffer, as the
    // temporary filled by astComposeWstrTempCopy does.
    if (low == btString || low == typeAddPtr(btWstring)) return rtlBuildStringDelete(varOf(sym));
    if (symtabSymHasDtor(sym)) {
        if (checkAccess) {
            SymbolRecord *dtor = symtabUdtDtor(sym->subtype);
            if (dtor != nullptr && !symtabIsVisibleHere(dtor)) diagError(206, false, nullptr);
        }
        return astComposeDtorCall(sym->subtype, varOf(sym), zqFalse);
    }
    return nullptr;
}

// Destroys the value of an expression rather than of a symbol and takes over expr on each path.
// There is no case here for arrays or Wstring pointers, unlike in astComposeVarDtor.
SyntaxNode *astComposeValueDtor(SyntaxNode *expr) {
    if (expr == nullptr) return nullptr;
    if (typeLow(expr->dtype) == btString) return rtlBuildStringDelete(expr);
    if (symtabTypeHasDtor(expr->dtype, expr->subtype))
        return astComposeDtorCall(expr->subtype, expr, zqFalse);
    astDiscardTree(expr);
    return nullptr;
}

// ---- calls and constructors ----

SyntaxNode *astComposeVirtualTarget(SymbolRecord *proc, SyntaxNode *thisExpr) {
    // A null result makes astComposeProcCall build a direct call. thisExpr is only copied into the
    // result, so the caller still owns it and can pass it as THIS.
    if (proc == nullptr || (proc->procFlags & pfVirtual) == 0 || thisExpr == nullptr) return nullptr;
    int32_t slot = symtabProcVtableSlot(proc);
    // Method entries are counted from slot 2, so slot 2 reads entry 0 and slot 5 reads entry 3. A
    // lower slot would give a negative index.
    if (slot < 2) return nullptr;
    uint32_t ptrPtrPtrAny = btAny + 3 * typePtrLevel;
    SyntaxNode *addr = astMakeAddrOf(astCopyTree(thisExpr));
    SyntaxNode *conv = astMakeConversion(ptrPtrPtrAny, nullptr, addr, convNoCheck, nullptr);
    if (conv == nullptr) conv = addr;
    // The object's first pointer is its virtual-table pointer. This dereference loads it, the
    // addition picks the entry, and the second dereference loads the method's address.
    SyntaxNode *vptr = astMakeDeref(conv, typeRemovePtr(ptrPtrPtrAny), nullptr, 0);
    // With the scaling flags the index counts pointer-sized entries, not bytes.
    SyntaxNode *entry = astMakeBinOp(opAdd, vptr, intConst(slot - 2), nullptr,
                                     bopResultReg | bopScalePointerLeft | bopScalePointerRight);
    entry = astMakeDeref(entry, btAny + typePtrLevel, nullptr, 0);
    SyntaxNode *target = astMakeConversion(typeAddPtr(btFunction), symtabCloneProcPtrType(proc),
                                           entry, convNoCheck, nullptr);
    if (target == nullptr) {
        astDiscardTree(entry);
        return nullptr;
    }
    // Only the entry of an abstract method gets a null check, since such a method need not have a
    // body to point at.
    if (coreOptionGet(optNullPtrCheck) != 0 && (proc->procFlags & pfAbstract) != 0)
        target = astMakeNullPtrCheckHere(target);
    return target;
}

// A virtual method reads the object twice (its virtual-table pointer and
// THIS), so an object expression with calls is evaluated once into a
// temporary first.
SyntaxNode *astComposeProcCall(SymbolRecord *proc, SyntaxNode *first, SyntaxNode *second,
                               SyntaxNode *third) {
    SyntaxNode *pointer = nullptr;
    if ((proc->procFlags & pfVirtual) != 0 && first != nullptr) {
        SyntaxNode *side = nullptr;
        if (astTreeHasCall(first)) side = astIsolateSideEffects(&first);
        pointer = astComposeVirtualTarget(proc, first);
        first = astMakeLink(side, first, 2);
    }
    SyntaxNode *call = astMakeCall(proc, pointer);
    bool refused = false;
    // Null arguments are skipped, so an operator with one operand passes null for the others. No
    // defaults are filled in here, in contrast to the constructor builders.
    for (SyntaxNode *arg : {first, second, third}) {
        if (arg == nullptr) continue;
        if (refused || astAddCallArg(call, arg, typeNone, -1) == nullptr) {
            // The refused argument itself is not discarded here; the ones after it were not
            // offered to the call and have to be released one by one.
            if (refused) astDiscardTree(arg);
            refused = true;
        }
    }
    if (refused) {
        astDiscardTree(call);
        return nullptr;
    }
    // A procedure that returns by reference yields an address; this turns it into the value, so
    // callers can treat both kinds of result alike.
    return astDerefByrefResult(call);
}

// The remaining parameters of a call get their declared defaults.
static bool addDefaults(SyntaxNode *call) {
    SymbolRecord *proc = call->sym;
    // A null argument stands for the declared default. With three parameters and THIS already
    // passed, two are added. A variable-argument parameter ends the loop, since it has no default
    // and may stay empty.
    while (call->payload[cnwArgCount] < proc->proc.paramCount) {
        SymbolRecord *param = astPayloadPtr<SymbolRecord>(call, cnwNextParam);
        if (param == nullptr || param->param.mode == pmVarArg) break;
        if (astAddCallArg(call, nullptr, typeNone, -1) == nullptr) return false;
    }
    return true;
}

// A typed null that stands in for THIS while the object to construct is still unknown. The real
// address has to replace it before the call is emitted.
SyntaxNode *astMakeNullUdtPointer(SymbolRecord *udt) {
    return astMakeIntConst(0, typeAddPtr(btStruct), udt);
}

SyntaxNode *astComposeDefaultCtorCall(SymbolRecord *udt, SyntaxNode *thisExpr) {
    SymbolRecord *ctor = udt != nullptr ? symtabUdtDefaultCtor(udt) : nullptr;
    if (ctor == nullptr) {
        astDiscardTree(thisExpr);
        return nullptr;
    }
    SyntaxNode *call = astMakeCall(ctor, nullptr);
    if (astAddCallArg(call, thisExpr, typeNone, -1) == nullptr || !addDefaults(call)) {
        astDiscardTree(call);
        return nullptr;
    }
    return call;
}

// There are three outcomes. With a matching constructor, isCtor is true and the result is its
// call, or null if an argument was refused. If the lookup reported an error, isCtor is false, expr
// is discarded and the result is null. If there is simply no constructor, isCtor is false and expr
// comes back unchanged for the caller to store in another way.
SyntaxNode *astComposeCtorCallFrom(SymbolRecord *udt, SyntaxNode *expr, int32_t mode,
                                   zqbool *isCtor) {
    ErrorId errorId = 0;
    SymbolRecord *ctor = symtabFindCtorOverload(udt, expr, mode, &errorId);
    if (ctor != nullptr) {
        *isCtor = zqTrue;
        // An inaccessible constructor is reported, but the call is still built so that compilation
        // can go on.
        if (!symtabIsVisibleHere(ctor)) diagError(205, false, nullptr);
        SyntaxNode *call = astMakeCall(ctor, nullptr);
        // Passed by value, so the null pointer itself becomes the first argument.
        if (astAddCallArg(call, astMakeNullUdtPointer(udt), typeNone, pmByVal) == nullptr ||
            astAddCallArg(call, expr, typeNone, mode) == nullptr || !addDefaults(call)) {
            astDiscardTree(call);
            return nullptr;
        }
        return call;
    }
    *isCtor = zqFalse;
    if (errorId != 0) {
        diagErrorInParam(symtabUdtAnyCtor(udt), 0, nullptr, errorId);
        astDiscardTree(expr);
        return nullptr;
    }
    return expr;
}

SyntaxNode *astComposeCopyConstruct(SymbolRecord *targetSym, SyntaxNode *expr, int32_t mode,
                                    zqbool *isCtor) {
    // The expression already constructs a temporary of the target's own type. Its constructor call
    // is reused for the target, which saves the temporary and a copy.
    if (expr != nullptr && expr->kind == nkCallCtor && typeLow(expr->dtype) == btStruct &&
        expr->subtype == targetSym->subtype) {
        *isCtor = zqTrue;
        return astUnwrapCtorCall(expr);
    }
    return astComposeCtorCallFrom(targetSym->subtype, expr, mode, isCtor);
}

// Takes the constructor call out of a node that pairs it with its temporary, puts the null
// placeholder back as THIS and removes the temporary. The caller must then supply the address of
// the real object.
SyntaxNode *astUnwrapCtorCall(SyntaxNode *callctor) {
    SyntaxNode *call = callctor->l;
    SyntaxNode *var = callctor->r;
    // The children are detached first, so that releasing the node leaves them alone.
    callctor->l = callctor->r = nullptr;
    astReleaseNode(callctor);
    SymbolRecord *udt = var != nullptr ? var->subtype : nullptr;
    astReplaceFirstArgAs(call, astMakeNullUdtPointer(udt), pmByVal);
    // The symbol must be read before the tree that refers to it is discarded.
    SymbolRecord *temp = var != nullptr ? var->sym : nullptr;
    astDiscardTree(var);
    if (temp != nullptr) {
        // The temporary is no longer constructed, so its pending destructor has to go too; it must
        // be dropped while the symbol still exists.
        astPendingDtorsForget(temp);
        symtabDeleteSymbol(temp, zqFalse);
    }
    return call;
}

// ---- loops ----

SyntaxNode *astComposeLoopInit(SyntaxNode *prev, SymbolRecord *counter, SymbolRecord *label,
                               int32_t n, zqbool labelFlag) {
    prev = astMakeLink(prev, astComposeVarStoreInt(counter, n, assignInit), 0);
    return astMakeLink(prev, astMakeLabel(label, labelFlag), 0);
}

// Bumps the counter and jumps back while it differs from the limit. Starting at 0 with limit 3,
// the body sees 0, 1 and 2. The test stands after the body, so the body runs at least once and the
// limit must lie above the start value: with both at 0, the first test compares 1 with 0 and the
// loop goes on.
SyntaxNode *astComposeLoopStep(SyntaxNode *prev, SymbolRecord *counter, SymbolRecord *label,
                               SyntaxNode *limitExpr) {
    prev = astMakeLink(prev, astComposeVarBump(counter, 1), 0);
    SyntaxNode *test = astMakeBinOp(opEq, varOf(counter), limitExpr, nullptr, 0);
    return astMakeLink(prev, astConditionToBranch(test, label, zqFalse, zqFalse), 0);
}

// Opens a loop that counts down to zero and tests before the body, so a count of 0 skips it. A
// count of 3 runs the body with 3, 2 and 1. The test is for equality with zero, so the count must
// not be negative.
SyntaxNode *astComposeCountedLoopHead(SyntaxNode *prev, SymbolRecord *counter,
                                      SymbolRecord *loopLabel, SymbolRecord *exitLabel,
                                      SyntaxNode *countExpr, zqbool labelFlag) {
    prev = astMakeLink(prev, astComposeVarStore(counter, countExpr, assignInit), 0);
    prev = astMakeLink(prev, astMakeLabel(loopLabel, labelFlag), 0);
    SyntaxNode *test = astMakeBinOp(opEq, varOf(counter), astMakeIntConst(0, counter->type, nullptr),
                                    nullptr, 0);
    return astMakeLink(prev, astConditionToBranch(test, exitLabel, zqTrue, zqFalse), 0);
}

// Closes the loop of astComposeCountedLoopHead: the jump leads back to the test, and the exit
// label is placed behind it.
SyntaxNode *astComposeCountedLoopTail(SyntaxNode *prev, SymbolRecord *counter,
                                      SymbolRecord *loopLabel, SymbolRecord *exitLabel,
                                      zqbool labelFlag) {
    prev = astMakeLink(prev, astComposeVarBump(counter, -1), 0);
    prev = astMakeLink(prev, astMakeBranch(opJmp, loopLabel, nullptr), 0);
    return astMakeLink(prev, astMakeLabel(exitLabel, labelFlag), 0);
}

// ---- arrays ----

SyntaxNode *astComposeArrayCtorList(SymbolRecord *arraySym) {
    // Builds an initializer that runs the default construction for elementCount elements, so the
    // element count must be known at compile time.
    SyntaxNode *ini = astInitListOpen(arraySym->type, arraySym->subtype, zqTrue, 0);
    astInitListAddCtorRepeat(ini, arraySym, arraySym->var.elementCount, typeNone, nullptr);
    astInitListClose(ini, zqFalse);
    return ini;
}

static SymbolRecord *fieldAfter(SymbolRecord *field) {
    return field != nullptr ? symtabNextField(field) : nullptr;
}

// Adds value against the field and moves to the next field.
static SymbolRecord *addFieldValue(SyntaxNode *ini, SymbolRecord *field, SyntaxNode *value) {
    // Running out of fields is not an error: the value is discarded and null is passed on, so a
    // chain of these calls ends quietly on a shorter structure.
    if (field == nullptr) {
        astDiscardTree(value);
        return nullptr;
    }
    astInitListAddValue(ini, value, field, typeNone, nullptr);
    return fieldAfter(field);
}

// Fills an array descriptor field by field, in declaration order: the address shifted by diff, the
// plain address, the size in bytes, the element length, the number of dimensions, the flags and
// then the table of dimensions. The values are matched to fields by position alone, so the order
// of the calls must agree with the descriptor type.
SyntaxNode *astComposeArrayDescInit(SymbolRecord *descSym, SymbolRecord *arraySym,
                                    SyntaxNode *arrayExpr) {
    if ((arraySym->attrs & (saCommon | saExtern)) != 0) {
        astDiscardTree(arrayExpr);
        return nullptr;
    }
    SymbolRecord *descType = descSym->subtype;
    bool isField = descSym->symClass == scField;
    SyntaxNode *ini = astInitListOpen(descSym->type, descType, isField ? zqFalse : zqTrue,
                                      isField ? descSym->offset : 0);
    astInitListAddScopeOpen(ini, descSym, zqFalse);

    bool dynamic = (arraySym->attrs & saDynamic) != 0;
    int64_t flags = 0;
    SyntaxNode *addr;
    if (dynamic) {
        astDiscardTree(arrayExpr);
        // A dynamic array has no storage yet, so both addresses and the size start out as zero.
        addr = astMakeIntConst(0, typeAddPtr(arraySym->type), arraySym->subtype);
    } else {
        addr = astMakeAddrOf(arrayExpr != nullptr ? arrayExpr : varOf(arraySym));
        flags = 0x20;
    }
    int32_t dims = arraySym->var.dimCount;
    SymbolRecord *f = symtabFirstField(descType);
    // The address goes into two fields, so the first one gets a copy and the second the tree
    // itself.
    SyntaxNode *data = astMakeBinOp(opAdd, astCopyTree(addr),
                                    intConst(dynamic ? 0 : arraySym->var.diff), nullptr, bopResultReg);
    f = addFieldValue(ini, f, data);
    f = addFieldValue(ini, f, addr);
    f = addFieldValue(ini, f, intConst(dynamic ? 0 : symtabVarByteSize(arraySym)));
    f = addFieldValue(ini, f, intConst(arraySym->length));
    if (dims != -1) flags |= 0x10;
    f = addFieldValue(ini, f, intConst(dims == -1 ? 0 : dims));
    // The low four bits hold the number of dimensions, or 8 if it is unknown (-1). A fixed array
    // of two dimensions gives 0x20 | 0x10 | 2 = 0x32, a dynamic one of unknown dimensions gives 8.
    f = addFieldValue(ini, f, intConst(flags | ((dims == -1 ? 8 : dims) & 0xF)));

    if (f != nullptr) {
        astInitListAddScopeOpen(ini, f, zqTrue);
        SymbolRecord *dimType = f->subtype;
        int64_t dimSize = dimType != nullptr ? dimType->length : 3 * core.ptrByteSize;
        if (dynamic || (arraySym->attrs & (saDynamic | saParamByDesc)) != 0) {
            // The bounds are not known here, so the table is only padded. With 8-byte pointers and
            // the fallback size of 24, unknown dimensions take 8 * 24 = 192 bytes.
            astInitListAddPad(ini, (dims == -1 ? 8 : dims) * dimSize);
        } else {
            for (int32_t i = 0; i < dims; i++) {
                const ArrayDim &d = arraySym->var.dims[i];
                astInitListAddScopeOpen(ini, f, zqFalse);
                SymbolRecord *g = dimType != nullptr ? symtabFirstField(dimType) : nullptr;
                // The entry holds the element count, the lower and the upper bound: -2 To 5 is
                // stored as 8, -2, 5.
                g = addFieldValue(ini, g, astMakeIntConst(d.upper - d.lower + 1, btLongint, nullptr));
                g = addFieldValue(ini, g, astMakeIntConst(d.lower, btLongint, nullptr));
                addFieldValue(ini, g, astMakeIntConst(d.upper, btLongint, nullptr));
                astInitListAddScopeClose(ini, f);
            }
        }
        astInitListAddScopeClose(ini, f);
    }
    astInitListAddScopeClose(ini, descSym);
    astInitListClose(ini, zqTrue);
    return ini;
}

// Answers a bound at compile time, or gives null if it has to be found at run time. Neither input
// tree is consumed, whatever the result.
SyntaxNode *astConstArrayBound(SyntaxNode *arrayExpr, SyntaxNode *dimConst, zqbool isLower) {
    if (arrayExpr == nullptr || dimConst == nullptr || dimConst->kind != nkConst) return nullptr;
    if (arrayExpr->kind != nkVar && arrayExpr->kind != nkField) return nullptr;
    SymbolRecord *sym = arrayExpr->sym;
    if (sym == nullptr || sym->var.dimCount == 0 || (sym->attrs & (saDynamic | saParamByDesc)) != 0)
        return nullptr;
    // Dimension 0 and dimensions out of range follow the rule the runtime
    // library answers with.
    int64_t dim = astConstInt64Value(dimConst);
    int64_t value;
    if (!zq_ruleBound(sym->var.dimCount, dim, isLower != zqFalse, &value)) {
        // The rule did not answer, so dim is within 1 to dimCount and the index is valid. For (1
        // To 3, 0 To 9), the upper bound of dimension 2 is dims[1].upper, 9.
        const ArrayDim &bounds = sym->var.dims[dim - 1];
        // An open upper bound has no value yet; the lower bound is already fixed and can still be
        // answered.
        if (!isLower && bounds.upper == arrayDimOpenBound) return nullptr;
        value = isLower ? bounds.lower : bounds.upper;
    }
    return intConst(value);
}

SyntaxNode *astComposeArrayBound(SyntaxNode *arrayExpr, SyntaxNode *dimExpr, int32_t keyword) {
    bool isLower = keyword == tokenLbound;
    // While this context is set, a conversion error names the second argument, "dimension". It is
    // popped before the result is tested, so the failure path leaves no context behind.
    diagPushParamContext(nullptr, keyword, 2, "dimension");
    SyntaxNode *dim = astMakeConversion(btInteger, nullptr, dimExpr, 0, nullptr);
    diagPopParamContext();
    if (dim == nullptr) {
        astDiscardTree(dimExpr);
        astDiscardTree(arrayExpr);
        return nullptr;
    }
    // A constant answer replaces the whole expression, so both trees are discarded here; otherwise
    // they go into the runtime call.
    if (SyntaxNode *c = astConstArrayBound(arrayExpr, dim, isLower ? zqTrue : zqFalse)) {
        astDiscardTree(arrayExpr);
        astDiscardTree(dim);
        return c;
    }
    return rtlBuildArrayBound(arrayExpr, dim, isLower ? zqTrue : zqFalse);
}
