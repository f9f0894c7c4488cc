// ir-plain: the operations of the plain backend, and the four backend
// tables built from them.
#include "ir-plain.h"

#include <climits>

#include "diag.h"
#include "host.h"
#include "ir-c.h"
#include "ir.h"

zqbool plainInit() {
    return zqTrue;
}

void plainEnd() {}

zqbool plainModuleBegin() {
    core.outFileNumber = hostFileOpen(core.outFileName, hfmOutput);
    return core.outFileNumber != 0 ? zqTrue : zqFalse;
}

void plainModuleEnd() {
    if (core.outFileNumber > 0) hostFileClose(core.outFileNumber);
    core.outFileNumber = 0;
}

int32_t plainGetOptionValue(int32_t id) {
    if (id != 1) diagErrorAt(21, "_GETOPTIONVALUE", -1, 0, nullptr);
    return 0;
}

zqbool plainSupportsOp(int32_t, uint32_t) {
    return zqFalse;
}

void plainProcBeginLine(SymbolRecord *) {}

void plainProcEndLine(SymbolRecord *) {}

void plainAllocParam(SymbolRecord *, SymbolRecord *) {}

void plainAllocLocal(SymbolRecord *, SymbolRecord *) {}

const char *plainFrameRegName() {
    return "ebp";
}

void plainScopeDebugOpen(SymbolRecord *) {}

void plainScopeDebugClose(SymbolRecord *) {}

void plainEmitProcStatics(SymbolRecord *) {}

void plainConvert(VirtualReg *, VirtualReg *) {}

void plainLabelNow(SymbolRecord *) {}

void plainLabel(SymbolRecord *) {}

void plainGosubReturn(int32_t) {}

void plainProcBegin(SymbolRecord *, SymbolRecord *) {}

void plainProcEnd(SymbolRecord *, SymbolRecord *, SymbolRecord *) {
    irFreeAllVregs();
    irResetVregNumbers();
}

void plainPushArg(SymbolRecord *param, VirtualReg *arg, int64_t udtBytes, int32_t level,
                  VirtualReg *reg) {
    irQueueArg(param, arg, udtBytes, level, reg);
}

void plainInlineAsm(AsmPiece *) {}

void plainComment(const char *) {}

void plainBinaryOp(int32_t, VirtualReg *, VirtualReg *, VirtualReg *, SymbolRecord *) {}

void plainUnaryOp(int32_t, VirtualReg *, VirtualReg *) {}

void plainStore(VirtualReg *, VirtualReg *) {}

void plainSpillAll() {}

void plainLoad(VirtualReg *) {}

void plainLoadResult(VirtualReg *, VirtualReg *) {}

void plainStackOp(int32_t, VirtualReg *, int32_t) {}

void plainAddressOp(int32_t, VirtualReg *, VirtualReg *) {}

void plainCall(SymbolRecord *, int32_t, VirtualReg *, int32_t level) {
    irTakeQueuedArgs(level, nullptr, nullptr);
}

void plainCallIndirect(SymbolRecord *, VirtualReg *, VirtualReg *, int32_t, int32_t level) {
    irTakeQueuedArgs(level, nullptr, nullptr);
}

void plainStackAlign(int32_t) {}

void plainJumpIndirect(VirtualReg *) {}

void plainBranch(int32_t, SymbolRecord *) {}

void plainJumpTable(VirtualReg *, SymbolRecord *, const int64_t *, SymbolRecord *const *, int32_t, SymbolRecord *, int64_t, int64_t) {}

void plainMemOp(int32_t, VirtualReg *, VirtualReg *, int64_t) {}

void plainVarArgOp(int32_t, VirtualReg *, VirtualReg *, VirtualReg *) {}

void plainScopeBegin(SymbolRecord *) {}

void plainScopeEnd(SymbolRecord *) {}

void plainDeclareVar(SymbolRecord *) {}

void plainDebugInfo(int32_t, SymbolRecord *, intptr_t, intptr_t) {}

void plainVarInitBegin(SymbolRecord *) {}

void plainVarInitEnd(SymbolRecord *) {}

void plainVarInitInt(SymbolRecord *, int64_t) {}

void plainVarInitFloat(SymbolRecord *, double) {}

void plainVarInitAddress(SymbolRecord *, SymbolRecord *, int64_t) {}

void plainVarInitString(int64_t, const char *, int64_t) {}

void plainVarInitWideString(int64_t, const char *, int64_t) {}

void plainVarInitPad(int64_t) {}

void plainVarInitScopeBegin(SymbolRecord *, zqbool) {}

void plainVarInitScopeEnd() {}

void plainCtInfoBegin() {}

void plainCtInfoString(const char *) {}

void plainCtInfoEnd() {}

void plainSetVregType(VirtualReg *, uint32_t, SymbolRecord *) {}

int32_t plainLastUseDistance(VirtualReg *) {
    return INT32_MAX;
}

void plainAssignRegister(int32_t, VirtualReg *, zqbool) {}

void plainSpillToTemp(VirtualReg *, VirtualReg *) {}

void plainFpuExchange(int32_t) {}

// ---- the backend tables still in their plain form ----
// Each backend's own module defines its table in place of these.

static zqbool gas64Init() {
    irVregPoolInit();
    irBackendCaps |= capIntFlagBranch | capIntSelfOps | capPartialMathOps;
    return zqTrue;
}

static void sharedPoolEnd() {
    irVregPoolEnd();
}

[[gnu::weak]] extern const IrBackendTable gas64OpTable =
    irPlainTable(gas64Init, sharedPoolEnd, plainGetOptionValue);

// ---- stand-ins of the C backend's operations that other areas build ----

