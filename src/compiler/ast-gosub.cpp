// ast-gosub: the two GOSUB lowerings. Native: GOSUB is counter += 1 and a
// machine call of the label, RETURN tests the counter, decrements it and
// returns. Setjmp: GOSUB pushes a jump buffer on the runtime's GOSUB stack
// and saves the continuation with setjmp; RETURN jumps back through it. A
// RETURN without an active GOSUB sets runtime error 16 in both.
#include "ast-areas.h"
#include "ast-gosub.h"

#include "ast-branch.h"
#include "ast-decl.h"
#include "ast-expr.h"
#include "ast-helpers.h"
#include "ast-stmt.h"
#include "ast.h"
#include "rtl.h"
#include "symb-label.h"
#include "symb-proc.h"
#include "symb-var.h"
#include "symb.h"

static bool nativeMode() {
    int32_t backend = coreOptionGet(optBackend);
    return (backend == beGas || backend == beGas64) && coreOptionGet(optGosubSetjmp) == 0;
}

static SymbolRecord *contextOf(SymbolRecord *proc) {
    gosubSetupContext(proc);
    return proc->proc.ext != nullptr ? proc->proc.ext->gosubVar : nullptr;
}

static SyntaxNode *contextAddr(SymbolRecord *ctx) {
    return astMakeAddrOf(astMakeVar(ctx, 0, ctx->type, ctx->subtype));
}

static SyntaxNode *intConst(int64_t v) {
    return astMakeIntConst(v, btInteger, nullptr);
}

void gosubSetupContext(SymbolRecord *proc) {
    symtabEnsureProcExt(proc);
    if (proc->proc.ext->gosubVar != nullptr) return;
    uint32_t type = nativeMode() ? uint32_t(btInteger) : uint32_t(btAny + typePtrLevel);
    // The context lives as long as the procedure, whatever block the first
    // GOSUB or RETURN stands in: it is one of the procedure's own locals.
    SymbolRecord *ctx = symtabNewTempVarEx(type, nullptr, vcoProcLevel);
    if (ctx == nullptr) return;
    ctx->attrs |= saTemp;
    proc->proc.ext->gosubVar = ctx;
    ctx->status |= ssDefined;
    astAddAtProcStart(astMakeDecl(ctx, zqTrue));
}

// A RETURN that found no active GOSUB: runtime error 16.
static void errorTail(SymbolRecord *label) {
    astAddStatement(astMakeLabel(label, zqTrue));
    rtlBuildErrSet(intConst(16));
    if (coreOptionGet(optErrorCheck) != 0)
        rtlBuildErrorThrow(intConst(16), lexerCurrent != nullptr ? lexerCurrent->line : 0,
                           core.inputFile.name);
}

// The jump to L unless setjmp(push(context)) returns 0 (a fresh GOSUB).
static SyntaxNode *setjmpTest(SymbolRecord *ctx, SymbolRecord *label) {
    SyntaxNode *test = astMakeBinOp(opEq, rtlBuildSetJmp(rtlBuildGosubPush(contextAddr(ctx))),
                                    intConst(0), nullptr, bopResultReg);
    return astConditionToBranch(test, label, zqFalse, zqFalse);
}

void gosubEmitGosub(SymbolRecord *proc, SymbolRecord *target) {
    SymbolRecord *ctx = contextOf(proc);
    if (ctx == nullptr) return;
    if (nativeMode()) {
        astAddStatement(astComposeVarBump(ctx, 1));
        astAddStatement(astMakeBranch(opCall, target, nullptr));
        target->label.gosubTarget = 1;
        return;
    }
    SymbolRecord *after = symtabCreateLabel(nullptr, 0);
    astAddStatement(setjmpTest(ctx, after));
    astAddStatement(astMakeBranch(opJmp, target, nullptr));
    astAddStatement(astMakeLabel(after, zqTrue));
}

void gosubEmitGosubVia(SymbolRecord *proc, SyntaxNode *jumpStmt, SymbolRecord *returnLabel) {
    SymbolRecord *ctx = contextOf(proc);
    if (ctx == nullptr) {
        astDiscardTree(jumpStmt);
        return;
    }
    if (nativeMode()) {
        astAddStatement(astComposeVarBump(ctx, 1));
        astAddStatement(astMakeStackOp(opPush, astMakeAddrOf(astMakeVar(returnLabel, 0, typeNone, nullptr))));
        astAddStatement(jumpStmt);
        return;
    }
    SymbolRecord *after = symtabCreateLabel(nullptr, 0);
    astAddStatement(setjmpTest(ctx, after));
    astAddStatement(jumpStmt);
    astAddStatement(astMakeLabel(after, zqTrue));
    astAddStatement(astMakeBranch(opJmp, returnLabel, nullptr));
}

void gosubEmitOnGosubElse(SymbolRecord *proc, SymbolRecord *const *targets, int32_t count,
                          SymbolRecord *elseLabel) {
    SymbolRecord *ctx = contextOf(proc);
    if (ctx == nullptr || !nativeMode()) {
        astAddStatement(astMakeLabel(elseLabel, zqTrue));
        return;
    }
    // every target is entered like a called subroutine; so is the way out
    // for a selector out of range, which drops the pushed return address
    for (int32_t i = 0; i < count; i++)
        if (targets[i] != nullptr) targets[i]->label.gosubTarget = 1;
    elseLabel->label.gosubTarget = 1;
    astAddStatement(astMakeLabel(elseLabel, zqTrue));
    astAddStatement(astComposeVarBump(ctx, -1));
    astAddStatement(astMakeStackOp(opPop, intConst(core.ptrByteSize)));
}

zqbool gosubEmitReturn(SymbolRecord *proc, SymbolRecord *label) {
    SymbolRecord *ctx = contextOf(proc);
    if (ctx == nullptr) return zqFalse;
    if (nativeMode()) {
        SymbolRecord *fail = symtabCreateLabel(nullptr, 0);
        SyntaxNode *test = astMakeBinOp(opNe, astMakeVar(ctx, 0, ctx->type, nullptr), intConst(0),
                                        nullptr, bopResultReg);
        astAddStatement(astConditionToBranch(test, fail, zqFalse, zqFalse));
        astAddStatement(astComposeVarBump(ctx, -1));
        if (label == nullptr) {
            astAddStatement(astMakeBranch(opRet, nullptr, nullptr));
        } else {
            astAddStatement(astMakeStackOp(opPop, intConst(core.ptrByteSize)));
            astAddStatement(astMakeBranch(opJmp, label, nullptr));
        }
        errorTail(fail);
        return zqTrue;
    }
    if (label == nullptr) return rtlBuildGosubReturn(contextAddr(ctx));
    SymbolRecord *fail = symtabCreateLabel(nullptr, 0);
    SyntaxNode *test =
        astMakeBinOp(opEq, rtlBuildGosubPop(contextAddr(ctx)), intConst(0), nullptr, bopResultReg);
    astAddStatement(astConditionToBranch(test, fail, zqFalse, zqFalse));
    astAddStatement(astMakeBranch(opJmp, label, nullptr));
    errorTail(fail);
    return zqTrue;
}

void gosubReleaseContext(SymbolRecord *proc) {
    if (nativeMode() || proc->proc.ext == nullptr || proc->proc.ext->gosubVar == nullptr) return;
    astAddStatement(rtlBuildGosubExit(contextAddr(proc->proc.ext->gosubVar)));
}

void astGosubRelease(SymbolRecord *proc) {
    gosubReleaseContext(proc);
}
