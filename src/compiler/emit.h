// emit: the emit-node queue of the default backend. The three-address
// layer queues one node per machine-level operation, with private copies of
// its operands whose registers are already fixed and a snapshot of the free
// registers; when the procedure is written the queue drops jumps to the
// label that follows and replays every node through the handler table.
#pragma once

#include "reg.h"
#include "zq.h"

enum AsmqNodeClass : int32_t {
    aqnDropped = 0, aqnBinary, aqnUnary, aqnCompare, aqnStack, aqnBranch, aqnText,
    aqnJumpTable, aqnLabel, aqnMem, aqnDebug,
};

// Data classes of operands (slot arithmetic).
enum X86DataClass : int32_t { dcInt = 0, dcFloat = 1, dcLong = 2, dcBool = 3 };

// X86OpSlot: the handler table's index.
enum X86OpSlot : int32_t {
    xopNop = 0,
    xopLoadII = 1, xopStoreII = 17,
    xopMovI = 33, xopMovF, xopMovL, xopAddI, xopAddF, xopAddL, xopSubI, xopSubF, xopSubL,
    xopMulI, xopMulF, xopMulL, xopDivI, xopDivF, xopDivL, xopModI, xopModF, xopModL,
    xopShlI = 51, xopShlL, xopShrI, xopShrL, xopAndI, xopAndL, xopOrI, xopOrL, xopXorI,
    xopXorL, xopEqvI, xopEqvL, xopImpI, xopImpL,
    xopAtan2 = 65, xopPow, xopAddrOf, xopDeref,
    xopCmpGtI = 69, xopCmpLtI = 72, xopCmpEqI = 75, xopCmpNeI = 78, xopCmpGeI = 81,
    xopCmpLeI = 84,
    xopNegI = 87, xopNegF, xopNegL, xopNotI, xopNotL, xopHadd, xopAbsI, xopAbsF, xopAbsL,
    xopSgnI, xopSgnF, xopSgnL, xopFix, xopFrac, xopConvD2S, xopSwzRep, xopSin, xopAsin,
    xopCos, xopAcos, xopTan, xopAtan, xopSqrt, xopRsqrt, xopRcp, xopLog, xopExp, xopFloor,
    xopFxch,
    xopStackAdjust = 116, xopPushI, xopPushF, xopPushL, xopPopI, xopPopF, xopPopL,
    xopPushUdt, xopPopFpu,
    xopCall = 125, xopCallIndirect, xopBranch, xopJmp, xopJmpIndirect, xopRet, xopLabel,
    xopPublicLabel, xopText, xopJumpTable,
    xopMemMove = 135, xopMemSwap, xopMemClear, xopStackClear, xopLineBegin, xopLineEnd,
    xopScopeBegin, xopScopeEnd,
};
constexpr int32_t x86OpSlotCount = 143;

struct AsmqNode {
    int32_t nodeClass; // AsmqNodeClass
    int32_t slot;      // X86OpSlot; text: the inline-assembly flag
    void *first;
    void *second;
    intptr_t third;
    intptr_t fourth;
    SymbolRecord *table;   // jump tables: the table symbol
    int64_t jumpBias, jumpSpan;
    uint32_t freeMask[2];
};

// The handler arguments by node class; one table entry per slot.
struct X86OpHandler {
    void (*binary)(VirtualReg *a, VirtualReg *b);
    void (*compare)(VirtualReg *result, SymbolRecord *label, VirtualReg *a, VirtualReg *b);
    void (*stack)(VirtualReg *a, int64_t n);
    void (*branch)(VirtualReg *a, SymbolRecord *target, int32_t n);
    void (*label)(SymbolRecord *label);
    void (*mem)(VirtualReg *a, VirtualReg *b, int64_t n, int64_t m);
    void (*debug)(SymbolRecord *s1, intptr_t s2, intptr_t count, intptr_t n);
};
extern X86OpHandler x86OpHandlerTable[x86OpSlotCount];
void x86OpHandlersInit();

// The queue's module-global state.
struct AsmqState {
    zqbool started;
    int32_t codeNodes;
    RegisterClass *classes[2];
    ItemArena nodes;
    ItemArena operands;
    AsmqNode *current;
    uint32_t usedMask[2];
};
extern AsmqState asmq;

int32_t x86DataClassOf(uint32_t dtype);

zqbool asmqStart();
void asmqStop();
void asmqClear();
RegisterClass *asmqRegClass(int32_t index);
void asmqReplay();

// Builders.
AsmqNode *asmqAddLoad(VirtualReg *dst, VirtualReg *src);
AsmqNode *asmqAddStore(VirtualReg *dst, VirtualReg *src);
AsmqNode *asmqAddMove(VirtualReg *dst, VirtualReg *src);
// Binary operators by OperatorCode ("+" to "^", ATAN2), null when none.
AsmqNode *asmqAddBinOp(int32_t op, VirtualReg *a, VirtualReg *b);
// Relational operators "=" to "<=".
AsmqNode *asmqAddCompare(int32_t op, VirtualReg *result, SymbolRecord *label, VirtualReg *a,
                         VirtualReg *b);
// Unary operators NOT to SWZREP, null when none.
AsmqNode *asmqAddUnOp(int32_t op, VirtualReg *a);
AsmqNode *asmqAddFxch(VirtualReg *a);
AsmqNode *asmqAddAddrOf(VirtualReg *a, VirtualReg *b);
AsmqNode *asmqAddDeref(VirtualReg *a, VirtualReg *b);
AsmqNode *asmqAddRet(int32_t n);
AsmqNode *asmqAddStackAdjust(int32_t n);
AsmqNode *asmqAddPush(VirtualReg *a);
AsmqNode *asmqAddPop(VirtualReg *a);
AsmqNode *asmqAddPushUdt(VirtualReg *a, int32_t bytes);
AsmqNode *asmqAddPopFpu();
AsmqNode *asmqAddCall(SymbolRecord *proc, int32_t bytesToPop);
AsmqNode *asmqAddCallIndirect(VirtualReg *a, int32_t bytesToPop);
AsmqNode *asmqAddBranch(int32_t irOp, SymbolRecord *label);
AsmqNode *asmqAddJmp(SymbolRecord *label);
AsmqNode *asmqAddJmpIndirect(VirtualReg *a);
AsmqNode *asmqAddLabel(SymbolRecord *label);
AsmqNode *asmqAddPublicLabel(SymbolRecord *label);
AsmqNode *asmqAddComment(const char *text);
AsmqNode *asmqAddAsmText(const char *text);
AsmqNode *asmqAddJumpTable(SymbolRecord *table, const int64_t *values, SymbolRecord *const *labels,
                           int32_t count, SymbolRecord *defaultLabel, int64_t bias, int64_t span);
AsmqNode *asmqAddMemMove(VirtualReg *dst, VirtualReg *src, int32_t bytes);
AsmqNode *asmqAddMemSwap(VirtualReg *dst, VirtualReg *src, int32_t bytes);
AsmqNode *asmqAddMemClear(VirtualReg *dst, VirtualReg *count);
AsmqNode *asmqAddStackClear(int32_t bytes, int32_t baseOffset);
AsmqNode *asmqAddLineBegin(SymbolRecord *proc, intptr_t line, intptr_t fileKey);
AsmqNode *asmqAddLineEnd(SymbolRecord *proc, intptr_t x);
AsmqNode *asmqAddScopeBegin(SymbolRecord *scope);
AsmqNode *asmqAddScopeEnd(SymbolRecord *scope);
