// A backend for tests that records every operation called through it, one
// line per call ("slotLabelNow L1", "slotProcBegin main L0"): the operation's
// name followed by its symbol, number and text arguments. Operand
// constructors are not recorded; they come from the shared arena.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ir.h"
#include "zq.h"

namespace trace_backend {

// The calls recorded since the last clear.
inline std::vector<std::string> calls;
// Capability bits the table's slotInit publishes.
inline uint32_t caps = 0;
// Anonymous symbols get a stable name by order of first appearance.
inline std::map<const SymbolRecord *, std::string> anonymous;
// Called with every recorded line as it is recorded (a test looks at the
// compiler's state at that moment); null for none.
inline void (*probe)(const std::string &line) = nullptr;

// Forgetting the names as well makes the numbering start at L0 again, so call this before each
// trace that is to be compared. The values of caps and probe are kept and have to be reset
// separately.
inline void clear() {
    calls.clear();
    anonymous.clear();
}

// The alias wins over the id, and an empty string counts as missing for both. A null symbol gives
// "-", which keeps the number of words in a trace line constant.
inline std::string symName(const SymbolRecord *sym) {
    if (sym == nullptr) return "-";
    if (sym->alias != nullptr && sym->alias[0] != '\0') return sym->alias;
    if (sym->id != nullptr && sym->id[0] != '\0') return sym->id;
    auto found = anonymous.find(sym);
    if (found != anonymous.end()) return found->second;
    // The size is read before the record is inserted, so the first anonymous symbol is L0 and the
    // second L1. Names are tied to the record's address and stay the same until clear.
    std::string name = "L" + std::to_string(anonymous.size());
    anonymous[sym] = name;
    return name;
}

// The text gives the kind and one detail, such as "imm:5" or "reg:2". Type and offset are left
// out, so two operands on the same variable at different offsets read alike.
inline std::string vregText(const VirtualReg *v) {
    if (v == nullptr) return "-";
    switch (v->kind) {
    case vrImm: return "imm:" + std::to_string(v->imm);
    case vrVar: return "var:" + symName(v->sym);
    case vrReg: return "reg:" + std::to_string(v->reg);
    // Kinds without a text of their own show up as their number only, so all operands of such a
    // kind look the same in the trace.
    default: return "v" + std::to_string(v->kind);
    }
}

inline void log(std::initializer_list<std::string> parts) {
    std::string line;
    for (const std::string &part : parts) {
        // The separator depends on the line so far, not on the part. An empty last part therefore
        // leaves a trailing space: a comment without text is recorded as "slotComment ".
        if (!line.empty()) line += ' ';
        line += part;
    }
    calls.push_back(line);
    // The line is stored before the probe runs, so the probe finds its own call at the end of
    // calls. It gets the local string, which stays valid even if the probe clears the list.
    if (probe != nullptr) probe(line);
}

inline zqbool t_slotInit() {
    log({"slotInit"});
    // The pool must exist before any of the operand constructors below is called, since they all
    // draw on it; t_slotEnd takes it down again.
    irVregPoolInit();
    // The bits are added to those already set. A test has to choose caps before the backend is
    // initialised, as they are read only here.
    irBackendCaps |= caps;
    return zqTrue;
}

inline void t_slotEnd() {
    log({"slotEnd"});
    irVregPoolEnd();
}

inline zqbool t_slotModuleBegin() {
    log({"slotModuleBegin"});
    return zqTrue;
}

inline void t_slotModuleEnd() {
    log({"slotModuleEnd"});
}

// Every option reads as 0; the id that was asked for can be seen in the trace.
inline int32_t t_slotGetOptionValue(int32_t id) {
    log({"slotGetOptionValue", std::to_string(id)});
    return 0;
}

// Says yes to every operation and type, so a test cannot make the compiler see an unsupported one
// through this table.
inline zqbool t_slotSupportsOp(int32_t op, uint32_t dtype) {
    log({"slotSupportsOp", std::to_string(op), std::to_string(dtype)});
    return zqTrue;
}

inline void t_slotProcBeginLine(SymbolRecord *proc) {
    log({"slotProcBeginLine", symName(proc)});
}

inline void t_slotProcEndLine(SymbolRecord *proc) {
    log({"slotProcEndLine", symName(proc)});
}

inline void t_slotAllocParam(SymbolRecord *proc, SymbolRecord *var) {
    log({"slotAllocParam", symName(proc), symName(var)});
}

inline void t_slotAllocLocal(SymbolRecord *proc, SymbolRecord *var) {
    log({"slotAllocLocal", symName(proc), symName(var)});
}

inline const char *t_slotFrameRegName() {
    log({"slotFrameRegName"});
    // A string literal, so the returned pointer stays valid and must not be freed.
    return "ebp";
}

inline void t_slotScopeDebugOpen(SymbolRecord *scope) {
    log({"slotScopeDebugOpen", symName(scope)});
}

inline void t_slotScopeDebugClose(SymbolRecord *scope) {
    log({"slotScopeDebugClose", symName(scope)});
}

inline void t_slotEmitProcStatics(SymbolRecord *firstLocal) {
    // Only the first record is named, or "-" if there is none; the locals behind it are not
    // listed.
    log({"slotEmitProcStatics", symName(firstLocal)});
}

inline void t_slotConvert(VirtualReg *dst, VirtualReg *src) {
    log({"slotConvert", vregText(dst), vregText(src)});
}

inline void t_slotLabelNow(SymbolRecord *label) {
    log({"slotLabelNow", symName(label)});
}

inline void t_slotLabel(SymbolRecord *label) {
    log({"slotLabel", symName(label)});
}

inline void t_slotGosubReturn(int32_t bytes) {
    log({"slotGosubReturn", std::to_string(bytes)});
}

inline void t_slotProcBegin(SymbolRecord *proc, SymbolRecord *initLabel) {
    log({"slotProcBegin", symName(proc), symName(initLabel)});
}

inline void t_slotProcEnd(SymbolRecord *proc, SymbolRecord *initLabel, SymbolRecord *exitLabel) {
    log({"slotProcEnd", symName(proc), symName(initLabel), symName(exitLabel)});
    // Operands live no longer than their procedure: after this call no VirtualReg pointer obtained
    // earlier may be used. Names of anonymous symbols are not reset here, so labels go on counting
    // from one procedure to the next.
    irFreeAllVregs();
    irResetVregNumbers();
}

inline void t_slotPushArg(SymbolRecord *param, VirtualReg *arg, int64_t udtBytes, int32_t level, VirtualReg *reg) {
    log({"slotPushArg", symName(param), vregText(arg), std::to_string(udtBytes), std::to_string(level), vregText(reg)});
    // Besides being recorded, the argument is queued under its call level. The call operation of
    // the same level takes it out again, which keeps the arguments of nested calls apart.
    irQueueArg(param, arg, udtBytes, level, reg);
}

inline void t_slotInlineAsm(AsmPiece *) {
    // A fixed star stands for the pieces, so the line shows that the operation was called but
    // nothing of what it was given.
    log({"slotInlineAsm", std::string("*")});
}

inline void t_slotComment(const char *text) {
    // Null is turned into an empty text, because a std::string must not be built from a null
    // pointer.
    log({"slotComment", std::string(text ? text : "")});
}

inline void t_slotBinaryOp(int32_t op, VirtualReg *left, VirtualReg *right, VirtualReg *result, SymbolRecord *label) {
    // The order is operation, left, right, result, label, with "-" for each one missing. With a
    // variable a, the constant 5, register 0 and no label the line ends in "var:a imm:5 reg:0 -".
    log({"slotBinaryOp", std::to_string(op), vregText(left), vregText(right), vregText(result), symName(label)});
}

inline void t_slotUnaryOp(int32_t op, VirtualReg *operand, VirtualReg *result) {
    log({"slotUnaryOp", std::to_string(op), vregText(operand), vregText(result)});
}

inline void t_slotStore(VirtualReg *dst, VirtualReg *src) {
    log({"slotStore", vregText(dst), vregText(src)});
}

inline void t_slotSpillAll() {
    log({"slotSpillAll"});
}

inline void t_slotLoad(VirtualReg *value) {
    log({"slotLoad", vregText(value)});
}

inline void t_slotLoadResult(VirtualReg *value, VirtualReg *result) {
    log({"slotLoadResult", vregText(value), vregText(result)});
}

inline void t_slotStackOp(int32_t op, VirtualReg *value, int32_t extra) {
    log({"slotStackOp", std::to_string(op), vregText(value), std::to_string(extra)});
}

inline void t_slotAddressOp(int32_t op, VirtualReg *value, VirtualReg *result) {
    log({"slotAddressOp", std::to_string(op), vregText(value), vregText(result)});
}

inline void t_slotCall(SymbolRecord *proc, int32_t bytesToPop, VirtualReg *result, int32_t level) {
    log({"slotCall", symName(proc), std::to_string(bytesToPop), vregText(result), std::to_string(level)});
    // Takes the arguments that t_slotPushArg queued for this level, so that they are not still
    // waiting when the next call at the same level is made.
    irTakeQueuedArgs(level, nullptr, nullptr);
}

inline void t_slotCallIndirect(SymbolRecord *procType, VirtualReg *pointer, VirtualReg *result, int32_t bytesToPop, int32_t level) {
    // Here the result comes before the byte count, while t_slotCall writes the byte count first.
    // An expected line cannot be carried over from one to the other by changing the name alone.
    log({"slotCallIndirect", symName(procType), vregText(pointer), vregText(result), std::to_string(bytesToPop), std::to_string(level)});
    irTakeQueuedArgs(level, nullptr, nullptr);
}

inline void t_slotStackAlign(int32_t bytes) {
    log({"slotStackAlign", std::to_string(bytes)});
}

inline void t_slotJumpIndirect(VirtualReg *pointer) {
    log({"slotJumpIndirect", vregText(pointer)});
}

inline void t_slotBranch(int32_t op, SymbolRecord *label) {
    log({"slotBranch", std::to_string(op), symName(label)});
}

inline void t_slotJumpTable(VirtualReg *index, SymbolRecord *table, const int64_t *, SymbolRecord *const *, int32_t count, SymbolRecord *defaultLabel, int64_t bias, int64_t span) {
    // The two stars stand for the value and label arrays. Their length is recorded but not their
    // entries, so a test that needs the entries has to look at them in another way.
    log({"slotJumpTable", vregText(index), symName(table), std::string("*"), std::string("*"), std::to_string(count), symName(defaultLabel), std::to_string(bias), std::to_string(span)});
}

inline void t_slotMemOp(int32_t op, VirtualReg *dst, VirtualReg *srcOrSize, int64_t bytes) {
    log({"slotMemOp", std::to_string(op), vregText(dst), vregText(srcOrSize), std::to_string(bytes)});
}

inline void t_slotVarArgOp(int32_t op, VirtualReg *first, VirtualReg *second, VirtualReg *result) {
    log({"slotVarArgOp", std::to_string(op), vregText(first), vregText(second), vregText(result)});
}

inline void t_slotScopeBegin(SymbolRecord *scope) {
    log({"slotScopeBegin", symName(scope)});
}

inline void t_slotScopeEnd(SymbolRecord *scope) {
    log({"slotScopeEnd", symName(scope)});
}

inline void t_slotDeclareVar(SymbolRecord *var) {
    log({"slotDeclareVar", symName(var)});
}

inline void t_slotDebugInfo(int32_t op, SymbolRecord *proc, intptr_t data, intptr_t extra) {
    // Both extra values are printed as plain decimal numbers, whatever they carry. If one is an
    // address, the line is not the same from run to run and only its beginning can be compared.
    log({"slotDebugInfo", std::to_string(op), symName(proc), std::to_string(data), std::to_string(extra)});
}

inline void t_slotVarInitBegin(SymbolRecord *sym) {
    log({"slotVarInitBegin", symName(sym)});
}

inline void t_slotVarInitEnd(SymbolRecord *sym) {
    log({"slotVarInitEnd", symName(sym)});
}

inline void t_slotVarInitInt(SymbolRecord *sym, int64_t value) {
    log({"slotVarInitInt", symName(sym), std::to_string(value)});
}

inline void t_slotVarInitFloat(SymbolRecord *sym, double value) {
    // std::to_string writes a double with six decimals: 1.5 becomes "1.500000", and 1e-9 cannot be
    // told from 0.
    log({"slotVarInitFloat", symName(sym), std::to_string(value)});
}

inline void t_slotVarInitAddress(SymbolRecord *sym, SymbolRecord *target, int64_t offset) {
    log({"slotVarInitAddress", symName(sym), symName(target), std::to_string(offset)});
}

inline void t_slotVarInitString(int64_t capacity, const char *text, int64_t length) {
    // The text is copied up to its first zero byte and is not quoted, so spaces in it look like
    // separators. The length is the caller's number and not measured from the text.
    log({"slotVarInitString", std::to_string(capacity), std::string(text ? text : ""), std::to_string(length)});
}

inline void t_slotVarInitWideString(int64_t capacity, const char *text, int64_t length) {
    log({"slotVarInitWideString", std::to_string(capacity), std::string(text ? text : ""), std::to_string(length)});
}

inline void t_slotVarInitPad(int64_t bytes) {
    log({"slotVarInitPad", std::to_string(bytes)});
}

inline void t_slotVarInitScopeBegin(SymbolRecord *sym, zqbool isArray) {
    log({"slotVarInitScopeBegin", symName(sym), std::to_string(isArray)});
}

inline void t_slotVarInitScopeEnd() {
    // Carries no symbol; which scope it closes follows from the order of the lines, the last one
    // still open.
    log({"slotVarInitScopeEnd"});
}

inline void t_slotCtInfoBegin() {
    log({"slotCtInfoBegin"});
}

inline void t_slotCtInfoString(const char *text) {
    log({"slotCtInfoString", std::string(text ? text : "")});
}

inline void t_slotCtInfoEnd() {
    log({"slotCtInfoEnd"});
}

inline VirtualReg *t_slotNewVregReg(uint32_t dtype, SymbolRecord *subtype) {
    // This and the constructors after it return operands from the pool set up by t_slotInit and
    // released by t_slotProcEnd. They hand back real operands, because the caller goes on to use
    // the result.
    return irNewVregReg(dtype, subtype);
}

inline VirtualReg *t_slotNewVregImmInt(uint32_t dtype, SymbolRecord *subtype, int64_t value) {
    return irNewVregImmInt(dtype, subtype, value);
}

inline VirtualReg *t_slotNewVregImmFloat(uint32_t dtype, SymbolRecord *subtype, double value) {
    return irNewVregImmFloat(dtype, subtype, value);
}

inline VirtualReg *t_slotNewVregVar(uint32_t dtype, SymbolRecord *subtype, SymbolRecord *sym, int64_t offset) {
    return irNewVregVar(dtype, subtype, sym, offset);
}

inline VirtualReg *t_slotNewVregIndexed(uint32_t dtype, SymbolRecord *subtype, SymbolRecord *sym, int64_t offset, int32_t mult, VirtualReg *index) {
    return irNewVregIndexed(dtype, subtype, sym, offset, mult, index);
}

inline VirtualReg *t_slotNewVregPointer(uint32_t dtype, SymbolRecord *subtype, int64_t offset, VirtualReg *base) {
    return irNewVregPointer(dtype, subtype, offset, base);
}

inline VirtualReg *t_slotNewVregOffset(uint32_t dtype, SymbolRecord *subtype, SymbolRecord *sym, int64_t offset) {
    return irNewVregOffset(dtype, subtype, sym, offset);
}

inline void t_slotSetVregType(VirtualReg *value, uint32_t dtype, SymbolRecord *subtype) {
    // Records the request only; the operand itself keeps the type it had.
    log({"slotSetVregType", vregText(value), std::to_string(dtype), symName(subtype)});
}

inline int32_t t_slotLastUseDistance(VirtualReg *value) {
    log({"slotLastUseDistance", vregText(value)});
    // The same distance for every operand, so no operand is preferred to another on the strength
    // of this answer.
    return 0;
}

inline void t_slotAssignRegister(int32_t reg, VirtualReg *value, zqbool noLoad) {
    // The register appears in the trace but is not written into the operand, whose own text goes
    // on showing its former register.
    log({"slotAssignRegister", std::to_string(reg), vregText(value), std::to_string(noLoad)});
}

inline void t_slotSpillToTemp(VirtualReg *value, VirtualReg *second) {
    log({"slotSpillToTemp", vregText(value), vregText(second)});
}

inline void t_slotFpuExchange(int32_t reg) {
    log({"slotFpuExchange", std::to_string(reg)});
}

// The entries are matched to the fields of IrBackendTable by position alone. Two neighbours of the
// same signature, such as t_slotLabelNow and t_slotLabel, could be swapped without a compile
// error, and a missing entry at the end would become a null pointer. Keep the order when a slot is
// added.
inline const IrBackendTable table = {
    t_slotInit,
    t_slotEnd,
    t_slotModuleBegin,
    t_slotModuleEnd,
    t_slotGetOptionValue,
    t_slotSupportsOp,
    t_slotProcBeginLine,
    t_slotProcEndLine,
    t_slotAllocParam,
    t_slotAllocLocal,
    t_slotFrameRegName,
    t_slotScopeDebugOpen,
    t_slotScopeDebugClose,
    t_slotEmitProcStatics,
    t_slotConvert,
    t_slotLabelNow,
    t_slotLabel,
    t_slotGosubReturn,
    t_slotProcBegin,
    t_slotProcEnd,
    t_slotPushArg,
    t_slotInlineAsm,
    t_slotComment,
    t_slotBinaryOp,
    t_slotUnaryOp,
    t_slotStore,
    t_slotSpillAll,
    t_slotLoad,
    t_slotLoadResult,
    t_slotStackOp,
    t_slotAddressOp,
    t_slotCall,
    t_slotCallIndirect,
    t_slotStackAlign,
    t_slotJumpIndirect,
    t_slotBranch,
    t_slotJumpTable,
    t_slotMemOp,
    t_slotVarArgOp,
    t_slotScopeBegin,
    t_slotScopeEnd,
    t_slotDeclareVar,
    t_slotDebugInfo,
    t_slotVarInitBegin,
    t_slotVarInitEnd,
    t_slotVarInitInt,
    t_slotVarInitFloat,
    t_slotVarInitAddress,
    t_slotVarInitString,
    t_slotVarInitWideString,
    t_slotVarInitPad,
    t_slotVarInitScopeBegin,
    t_slotVarInitScopeEnd,
    t_slotCtInfoBegin,
    t_slotCtInfoString,
    t_slotCtInfoEnd,
    t_slotNewVregReg,
    t_slotNewVregImmInt,
    t_slotNewVregImmFloat,
    t_slotNewVregVar,
    t_slotNewVregIndexed,
    t_slotNewVregPointer,
    t_slotNewVregOffset,
    t_slotSetVregType,
    t_slotLastUseDistance,
    t_slotAssignRegister,
    t_slotSpillToTemp,
    t_slotFpuExchange,
};

// The calls whose line starts with prefix.
inline std::vector<std::string> callsStartingWith(const std::string &prefix) {
    // The comparison is on plain text, so "slotLabel" also returns the lines of slotLabelNow, and
    // "slotCall" those of slotCallIndirect. End the prefix with a space to get one operation with
    // arguments. The result is a copy in call order and survives a later clear.
    std::vector<std::string> out;
    for (const std::string &line : calls)
        if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    return out;
}

} // namespace trace_backend
