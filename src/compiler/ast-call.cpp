// ast-call: CALL and CALLCTOR nodes, the adaptation of call results, and the
// emission of a call: arguments in list order (last parameter first except
// for the pascal convention), the hidden result pointer after them, the
// caller's clean-up of cdecl arguments and alignment padding.
#include "ast-areas.h"
#include "ast-call.h"

#include "ast-arg.h"
#include "ast-expr.h"
#include "ast-helpers.h"
#include "ast.h"
#include "diag.h"
#include "list.h"
#include "rtl.h"
#include "symb-proc.h"
#include "symb-type.h"
#include "symb.h"

// Depth of calls being emitted and bytes that pending argument pushes have
// put on the stack.
struct CallEmitState {
    // Is 0 outside calls; while a call's arguments are emitted it is one more than that call's own
    // level.
    int32_t nestingLevel;
    // Includes alignment padding. Each call puts back the value it found, so a nested call leaves
    // its caller's count unchanged.
    int32_t bytesPushed;
};

static CallEmitState callEmit;

// astEmitCall keeps its byte and level counts up to date even when this is false; only backend
// output depends on it.
static bool emitting() {
    return astState.emitFlag != zqFalse;
}

static bool hasValue(uint32_t dtype) {
    // A pointer to any is a value (the error dispatchers and bound checks
    // return addresses); only plain any is none.
    return dtype != astNoType && typeLow(dtype) != btAny;
}

int32_t astCallNestingLevel() {
    return callEmit.nestingLevel;
}

// ---- building ----

SyntaxNode *astMakeCall(SymbolRecord *proc, SyntaxNode *ptrExpr) {
    // For a call through a pointer, the signature in the pointer's subtype replaces the proc
    // passed in.
    if (ptrExpr != nullptr && ptrExpr->subtype != nullptr) proc = ptrExpr->subtype;
    // On failure ptrExpr is discarded here, so the caller must not use it after a null result.
    if (proc == nullptr) {
        astDiscardTree(ptrExpr);
        return nullptr;
    }
    SyntaxNode *call = astNewNode(nkCall, proc->type, proc->subtype);
    call->sym = proc;
    for (int64_t &word : call->payload) word = 0;
    proc->status |= ssAccessed;
    call->payload[cnwRuntime] = (proc->status & ssRtlProc) != 0 ? zqTrue : zqFalse;
    astSetPayloadPtr(call, cnwNextParam, proc->proc.params.head);
    call->l = ptrExpr;
    if (proc->proc.rtlCallback != nullptr) proc->proc.rtlCallback(proc);
    // A hidden result needs a place before the call runs. The temporary is made and queued for
    // destruction here, and astEmitCall passes its address to the callee.
    if (symtabProcHasHiddenResult(proc)) {
        SymbolRecord *temp = astNewTempVar(btStruct, proc->subtype);
        astSetPayloadPtr(call, cnwResultTemp, temp);
        astPendingDtorsAdd(temp);
    }
    return call;
}

SymbolRecord *astCallResultTemp(const SyntaxNode *call) {
    return call != nullptr && call->kind == nkCall ? astPayloadPtr<SymbolRecord>(call, cnwResultTemp)
                                                   : nullptr;
}

// The constructor call goes on the left and the temporary on the right, because astEmitCallCtor
// emits left first and returns the right side's register.
SyntaxNode *astMakeCallCtor(SyntaxNode *ctorCall, SyntaxNode *tempVar) {
    SyntaxNode *node = astNewNode(nkCallCtor, tempVar->dtype, tempVar->subtype);
    node->l = ctorCall;
    node->r = tempVar;
    return node;
}

// The call takes over target: it is used up by copyBack or discarded by astCallTempsRelease.
// Records are added at the front, so they are written back in reverse order of adding.
void astCallAddCopyBack(SyntaxNode *call, SymbolRecord *temp, SyntaxNode *target) {
    auto *record = static_cast<CallTemp *>(poolListNewNode(&astState.callTempPool));
    record->sym = temp;
    record->expr = target;
    record->next = astPayloadPtr<CallTemp>(call, cnwCopyBack);
    astSetPayloadPtr(call, cnwCopyBack, record);
}

// Drops the pending copy-backs without performing them.
void astCallTempsRelease(SyntaxNode *call) {
    CallTemp *temp = astPayloadPtr<CallTemp>(call, cnwCopyBack);
    while (temp != nullptr) {
        CallTemp *next = temp->next;
        astDiscardTree(temp->expr);
        poolListDeleteNode(&astState.callTempPool, temp);
        temp = next;
    }
    call->payload[cnwCopyBack] = 0;
}

// The copy gets copies of the copy-back targets (in reverse order) and finds
// its own last ARG.
void astCallTempsCopy(const SyntaxNode *source, SyntaxNode *copy) {
    // Clearing the word first keeps the new records from being chained onto the source's list.
    copy->payload[cnwCopyBack] = 0;
    for (CallTemp *temp = astPayloadPtr<CallTemp>(source, cnwCopyBack); temp != nullptr;
         temp = temp->next)
        astCallAddCopyBack(copy, temp->sym, astCopyTree(temp->expr));
    SyntaxNode *last = nullptr;
    // ARG nodes are chained through r; a call without arguments gets a null last ARG.
    for (SyntaxNode *arg = copy->r; arg != nullptr; arg = arg->r) last = arg;
    astSetPayloadPtr(copy, cnwLastArg, last);
}

// These symbols and targets hang off payload words rather than l or r, so they are swapped here
// explicitly.
void astCallTempsSwap(SyntaxNode *call, SymbolRecord *oldSym, SymbolRecord *newSym) {
    if (astCallResultTemp(call) == oldSym) astSetPayloadPtr(call, cnwResultTemp, newSym);
    for (CallTemp *t = astPayloadPtr<CallTemp>(call, cnwCopyBack); t != nullptr; t = t->next) {
        if (t->sym == oldSym) t->sym = newSym;
        astSwapSymbolInTree(t->expr, oldSym, newSym);
    }
}

// A call without a hidden result comes back unchanged. Otherwise the link places the call before
// the read of its temporary, which the call has to fill first.
SyntaxNode *astCallHiddenResultValue(SyntaxNode *call) {
    SymbolRecord *temp = astCallResultTemp(call);
    if (temp == nullptr) return call;
    return astMakeLink(call, astMakeVar(temp, 0, call->dtype, call->subtype), 2);
}

// Gives a structure result an address. A hidden result already lives in a temporary; any other is
// stored in a new one, as an initialisation that bypasses overloaded assignment.
SyntaxNode *astCallResultToTemp(SyntaxNode *call) {
    if (astCallResultTemp(call) != nullptr) return astCallHiddenResultValue(call);
    SymbolRecord *temp = astNewTempVar(btStruct, call->subtype);
    SyntaxNode *store =
        astMakeAssign(astComposeVarFieldRef(temp, nullptr, 0), call, assignInit | assignNoOverload);
    return astMakeLink(store, astComposeVarFieldRef(temp, nullptr, 0), 2);
}

SyntaxNode *astDerefByrefResult(SyntaxNode *expr) {
    if (expr == nullptr || expr->kind != nkCall || expr->sym == nullptr ||
        (expr->sym->procFlags & pfResultByRef) == 0)
        return expr;
    SymbolRecord *proc = expr->sym;
    uint32_t real = proc->proc.realType;
    SymbolRecord *realSub = proc->proc.realSubtype;
    // The type is still only a forward reference: the error is reported and Integer takes its
    // place, keeping the pointer levels, so that the tree can still be built.
    if (typeBase(real) == btFwdRef) {
        diagError(71, false, nullptr);
        real = (real & ~typeBaseMask) | btInteger;
        realSub = nullptr;
    }
    // The call must carry its real type before the dereference is built, since astMakeDeref is
    // given no type of its own.
    astSetTypeDeep(expr, real, realSub);
    return astMakeDeref(expr, typeNone, nullptr, 0);
}

// Recognises the shape that astDerefByrefResult builds.
bool astIsDerefOfRefCall(const SyntaxNode *expr) {
    return expr != nullptr && expr->kind == nkDeref && expr->l != nullptr &&
           expr->l->kind == nkCall && expr->l->sym != nullptr &&
           (expr->l->sym->procFlags & pfResultByRef) != 0;
}

// The child is detached before its parent is released; node must not be used afterwards.
SyntaxNode *astUnwrapFirst(SyntaxNode *node) {
    SyntaxNode *l = node->l;
    node->l = nullptr;
    astReleaseNode(node);
    return l;
}

SyntaxNode *astCallAsStatement(SyntaxNode *call) {
    if (call == nullptr || !hasValue(call->dtype)) return call;
    SymbolRecord *proc = call->sym;
    // Tested before the string cases, so a procedure marked ssErrorResult gets the error check
    // whatever type it returns.
    if (proc != nullptr && (proc->status & ssErrorResult) != 0) return rtlWrapErrorCheck(call);
    uint32_t low = typeLow(call->dtype);
    // An unused string result still has to be freed, so the call becomes the operand of a string
    // delete. A WSTRING result is retyped as a pointer first.
    if (low == btString) return rtlBuildStringDelete(call);
    if (low == btWstring) {
        astSetTypeDeep(call, typeAddPtr(btWstring), nullptr);
        return rtlBuildStringDelete(call);
    }
    // With type any, hasValue fails in astEmitCall and no result register is requested.
    astSetTypeDeep(call, btAny, nullptr);
    return call;
}

// Each parameter gets a zero value of its type, not its declared default. If an argument is
// refused, the loop stops and the call is returned with the arguments bound so far.
SyntaxNode *astCallWithDefaultArgs(SymbolRecord *proc) {
    SyntaxNode *call = astMakeCall(proc, nullptr);
    if (call == nullptr) return nullptr;
    for (SymbolRecord *param = proc->proc.params.head; param != nullptr; param = param->next) {
        if (param->symClass != scParam) continue;
        if (astAddCallArg(call, astZeroValueFor(param->type, param->subtype), typeNone, -1) ==
            nullptr)
            break;
    }
    return call;
}

// ---- emission ----

static bool argInRegister(const SymbolRecord *proc, const SymbolRecord *param) {
    // Only the first parameter of a thiscall procedure on the gas backend for 32-bit x86 goes in a
    // register. Such an argument must count as no stack bytes, both in the padding sum and in the
    // clean-up.
    return proc->proc.callConv == ccThiscall && coreOptionGet(optBackend) == beGas &&
           !coreCpuIs64() && coreCpuFamily() == afX86 && param != nullptr &&
           param->param.position == 1;
}

static int32_t argStackBytes(const SyntaxNode *arg) {
    const SyntaxNode *expr = arg->l;
    if (expr == nullptr) return 0;
    // A mode set on the argument itself overrides the parameter's declared one.
    int32_t mode = int32_t(arg->payload[anwMode]);
    if (mode < 0 && arg->sym != nullptr) mode = arg->sym->param.mode;
    return int32_t(symtabParamStackSize(expr->dtype, expr->subtype, mode));
}

// Writes a fixed-length string argument back from the STRING temporary the
// callee received by reference.
static void copyBack(SyntaxNode *call) {
    CallTemp *record = astPayloadPtr<CallTemp>(call, cnwCopyBack);
    // The list is taken off the call first, so a later astCallTempsRelease cannot meet records
    // deleted here.
    call->payload[cnwCopyBack] = 0;
    while (record != nullptr) {
        CallTemp *next = record->next;
        SymbolRecord *temp = record->sym;
        // The target becomes part of the assignment tree and is discarded with it, so only the
        // record itself is left to delete.
        SyntaxNode *assign =
            rtlBuildStringAssign(record->expr, astMakeVar(temp, 0, temp->type, temp->subtype), 0);
        astEmitNodeToIr(assign);
        astDiscardTree(assign);
        poolListDeleteNode(&astState.callTempPool, record);
        record = next;
    }
}

VirtualReg *astEmitCall(SyntaxNode *node) {
    SymbolRecord *proc = node->sym;
    int32_t savedBytes = callEmit.bytesPushed;
    // Calls emitted while this one's arguments are pushed are one level deeper.
    int32_t level = callEmit.nestingLevel++;
    bool cdecl = proc->proc.callConv == ccCdecl;
    bool hidden = symtabProcHasHiddenResult(proc) != zqFalse;
    int32_t ptrSize = core.ptrByteSize;

    // Counts what the caller must remove after the call: padding, cdecl arguments and, where the
    // callee leaves it, the hidden result pointer.
    int32_t bytesToPop = 0;
    if (coreOptionGet(optBackend) == beGas && (core.activeTarget.flags & tfAlignStack16) != 0) {
        int32_t sum = 0;
        for (SyntaxNode *arg = node->r; arg != nullptr; arg = arg->r)
            if (!argInRegister(proc, arg->sym)) sum += argStackBytes(arg);
        if (hidden) sum += ptrSize;
        // Padding goes below the arguments so that the stack is aligned once the last one is
        // pushed. With 20 bytes to push and 8 pending, 28 % 16 is 12 and the pad is 4, for 32 in
        // all. The outer % 16 turns a pad of 16 into 0.
        int32_t pad = (16 - (sum + callEmit.bytesPushed) % 16) % 16;
        if (pad != 0) {
            if (emitting() && irActiveTable.slotStackAlign != nullptr)
                irActiveTable.slotStackAlign(pad);
            callEmit.bytesPushed += pad;
        }
        bytesToPop = pad;
    }

    // The list is detached because each ARG is released in the loop, which is also why next is
    // read before anything else.
    SyntaxNode *arg = node->r;
    node->r = nullptr;
    while (arg != nullptr) {
        SyntaxNode *next = arg->r;
        bool inRegister = argInRegister(proc, arg->sym);
        int32_t bytes = inRegister ? 0 : argStackBytes(arg);
        if (cdecl) bytesToPop += bytes;
        SyntaxNode *expr = arg->l;
        if (expr != nullptr && expr->kind == nkConv) astSetConvNarrowing(expr, astNoType, zqFalse);
        VirtualReg *v = astEmitNodeToIr(expr);
        astReleaseNode(expr);
        if (emitting()) {
            VirtualReg *reg = nullptr;
            if (inRegister && expr != nullptr) {
                reg = irActiveTable.slotNewVregReg(typeBase(expr->dtype), expr->subtype);
                if (reg != nullptr) reg->dtype = expr->dtype;
            }
            irActiveTable.slotPushArg(arg->sym, v, arg->payload[anwUdtBytes], level, reg);
        }
        // Raised after each push, so that a call nested in a later argument works out its padding
        // from the real stack depth.
        callEmit.bytesPushed += bytes;
        astReleaseNode(arg);
        arg = next;
    }

    if (hidden) {
        int32_t cc = proc->proc.callConv;
        // For cdecl and thiscall the caller removes the hidden pointer, unless the target's
        // callees pop it themselves.
        if ((cc == ccCdecl || cc == ccThiscall) &&
            (core.activeTarget.flags & tfCalleePopsResultPointer) == 0)
            bytesToPop += ptrSize;
        SymbolRecord *temp = astCallResultTemp(node);
        if (emitting() && temp != nullptr) {
            // A temporary whose type has no constructor is cleared before the callee receives its
            // address.
            if (!symtabSymHasCtor(temp)) {
                SyntaxNode *clear = astComposeVarClear(temp);
                astEmitNodeToIr(clear);
                astDiscardTree(clear);
            }
            SyntaxNode *addr = astMakeAddrOf(astMakeVar(temp, 0, temp->type, temp->subtype));
            VirtualReg *a = astEmitNodeToIr(addr);
            astDiscardTree(addr);
            irActiveTable.slotPushArg(nullptr, a, 0, level, nullptr);
        }
        callEmit.bytesPushed += ptrSize;
    }

    VirtualReg *result = nullptr;
    // The node's type decides whether there is a result, but the register takes the procedure's
    // real type, which for a BYREF result is that of the returned address.
    if (emitting() && hasValue(node->dtype)) {
        result = irActiveTable.slotNewVregReg(proc->proc.realType, proc->proc.realSubtype);
        if (result != nullptr && proc->proc.floatResultReg != 1) result->sse = zqFalse;
    }

    // The procedure pointer is evaluated only after all arguments have been pushed.
    SyntaxNode *pointer = node->l;
    node->l = nullptr;
    if (pointer != nullptr) {
        VirtualReg *p = astEmitNodeToIr(pointer);
        astReleaseNode(pointer);
        if (emitting()) irActiveTable.slotCallIndirect(proc, p, result, bytesToPop, level);
    } else if (emitting()) {
        irActiveTable.slotCall(proc, bytesToPop, result, level);
    }

    // The count is restored before copyBack, because the string assignments there emit calls of
    // their own, which must align against the stack as it is after clean-up. The nesting level
    // drops only afterwards, so those calls still run one level deeper.
    callEmit.bytesPushed = savedBytes;
    copyBack(node);
    callEmit.nestingLevel--;
    return result;
}

VirtualReg *astEmitCallCtor(SyntaxNode *node) {
    astEmitNodeToIr(node->l);
    astReleaseNode(node->l);
    node->l = nullptr;
    VirtualReg *v = astEmitNodeToIr(node->r);
    astReleaseNode(node->r);
    node->r = nullptr;
    return v;
}
