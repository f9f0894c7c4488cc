// ir-plain: a backend that writes nothing but opens and closes its output
// file. It stands behind the four backend tables until each backend is
// built, so that a module compile runs from start to end; its operand
// constructors are the shared ones.
#pragma once

#include "ir.h"
#include "zq.h"

zqbool plainInit();
void plainEnd();
zqbool plainModuleBegin();
void plainModuleEnd();
int32_t plainGetOptionValue(int32_t id);
zqbool plainSupportsOp(int32_t op, uint32_t dtype);
void plainProcBeginLine(SymbolRecord *proc);
void plainProcEndLine(SymbolRecord *proc);
void plainAllocParam(SymbolRecord *proc, SymbolRecord *var);
void plainAllocLocal(SymbolRecord *proc, SymbolRecord *var);
const char *plainFrameRegName();
void plainScopeDebugOpen(SymbolRecord *scope);
void plainScopeDebugClose(SymbolRecord *scope);
void plainEmitProcStatics(SymbolRecord *firstLocal);
void plainConvert(VirtualReg *dst, VirtualReg *src);
void plainLabelNow(SymbolRecord *label);
void plainLabel(SymbolRecord *label);
void plainGosubReturn(int32_t bytes);
void plainProcBegin(SymbolRecord *proc, SymbolRecord *initLabel);
void plainProcEnd(SymbolRecord *proc, SymbolRecord *initLabel, SymbolRecord *exitLabel);
void plainPushArg(SymbolRecord *param, VirtualReg *arg, int64_t udtBytes, int32_t level, VirtualReg *reg);
void plainInlineAsm(AsmPiece *pieces);
void plainComment(const char *text);
void plainBinaryOp(int32_t op, VirtualReg *left, VirtualReg *right, VirtualReg *result, SymbolRecord *label);
void plainUnaryOp(int32_t op, VirtualReg *operand, VirtualReg *result);
void plainStore(VirtualReg *dst, VirtualReg *src);
void plainSpillAll();
void plainLoad(VirtualReg *value);
void plainLoadResult(VirtualReg *value, VirtualReg *result);
void plainStackOp(int32_t op, VirtualReg *value, int32_t extra);
void plainAddressOp(int32_t op, VirtualReg *value, VirtualReg *result);
void plainCall(SymbolRecord *proc, int32_t bytesToPop, VirtualReg *result, int32_t level);
void plainCallIndirect(SymbolRecord *procType, VirtualReg *pointer, VirtualReg *result, int32_t bytesToPop, int32_t level);
void plainStackAlign(int32_t bytes);
void plainJumpIndirect(VirtualReg *pointer);
void plainBranch(int32_t op, SymbolRecord *label);
void plainJumpTable(VirtualReg *index, SymbolRecord *table, const int64_t *values, SymbolRecord *const *labels, int32_t count, SymbolRecord *defaultLabel, int64_t bias, int64_t span);
void plainMemOp(int32_t op, VirtualReg *dst, VirtualReg *srcOrSize, int64_t bytes);
void plainVarArgOp(int32_t op, VirtualReg *first, VirtualReg *second, VirtualReg *result);
void plainScopeBegin(SymbolRecord *scope);
void plainScopeEnd(SymbolRecord *scope);
void plainDeclareVar(SymbolRecord *var);
void plainDebugInfo(int32_t op, SymbolRecord *proc, intptr_t data, intptr_t extra);
void plainVarInitBegin(SymbolRecord *sym);
void plainVarInitEnd(SymbolRecord *sym);
void plainVarInitInt(SymbolRecord *sym, int64_t value);
void plainVarInitFloat(SymbolRecord *sym, double value);
void plainVarInitAddress(SymbolRecord *sym, SymbolRecord *target, int64_t offset);
void plainVarInitString(int64_t capacity, const char *text, int64_t length);
void plainVarInitWideString(int64_t capacity, const char *text, int64_t length);
void plainVarInitPad(int64_t bytes);
void plainVarInitScopeBegin(SymbolRecord *sym, zqbool isArray);
void plainVarInitScopeEnd();
void plainCtInfoBegin();
void plainCtInfoString(const char *text);
void plainCtInfoEnd();
void plainSetVregType(VirtualReg *value, uint32_t dtype, SymbolRecord *subtype);
int32_t plainLastUseDistance(VirtualReg *value);
void plainAssignRegister(int32_t reg, VirtualReg *value, zqbool noLoad);
void plainSpillToTemp(VirtualReg *value, VirtualReg *second);
void plainFpuExchange(int32_t reg);

// The plain table with a backend's own start, end and option answer.
constexpr IrBackendTable irPlainTable(zqbool (*init)(), void (*end)(),
                                      int32_t (*getOptionValue)(int32_t id)) {
    IrBackendTable table{
        plainInit,
        plainEnd,
        plainModuleBegin,
        plainModuleEnd,
        plainGetOptionValue,
        plainSupportsOp,
        plainProcBeginLine,
        plainProcEndLine,
        plainAllocParam,
        plainAllocLocal,
        plainFrameRegName,
        plainScopeDebugOpen,
        plainScopeDebugClose,
        plainEmitProcStatics,
        plainConvert,
        plainLabelNow,
        plainLabel,
        plainGosubReturn,
        plainProcBegin,
        plainProcEnd,
        plainPushArg,
        plainInlineAsm,
        plainComment,
        plainBinaryOp,
        plainUnaryOp,
        plainStore,
        plainSpillAll,
        plainLoad,
        plainLoadResult,
        plainStackOp,
        plainAddressOp,
        plainCall,
        plainCallIndirect,
        plainStackAlign,
        plainJumpIndirect,
        plainBranch,
        plainJumpTable,
        plainMemOp,
        plainVarArgOp,
        plainScopeBegin,
        plainScopeEnd,
        plainDeclareVar,
        plainDebugInfo,
        plainVarInitBegin,
        plainVarInitEnd,
        plainVarInitInt,
        plainVarInitFloat,
        plainVarInitAddress,
        plainVarInitString,
        plainVarInitWideString,
        plainVarInitPad,
        plainVarInitScopeBegin,
        plainVarInitScopeEnd,
        plainCtInfoBegin,
        plainCtInfoString,
        plainCtInfoEnd,
        irNewVregReg,
        irNewVregImmInt,
        irNewVregImmFloat,
        irNewVregVar,
        irNewVregIndexed,
        irNewVregPointer,
        irNewVregOffset,
        plainSetVregType,
        plainLastUseDistance,
        plainAssignRegister,
        plainSpillToTemp,
        plainFpuExchange,
    };
    table.slotInit = init;
    table.slotEnd = end;
    table.slotGetOptionValue = getOptionValue;
    return table;
}
