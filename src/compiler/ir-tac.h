// ir-tac: the three-address layer of the default backend: the
// IrBackendTable of backend "gas". Most operations append a record to a
// queue that is flushed at fixed points; a flush coalesces results into
// operands, puts operands into registers through the two register classes
// and queues emit nodes.
#pragma once

#include "reg.h"
#include "zq.h"

struct VregUseNode {
    VirtualReg *vreg;
    VirtualReg *parent; // for an index/base or high-half use: the vreg that links to it
    VregUseNode *next;
};

// The nine use nodes of a record, by operand and part.
enum TacUse : int32_t {
    tuResult = 0, tuResultIndex, tuResultHigh, tuLeft, tuLeftIndex, tuLeftHigh,
    tuRight, tuRightIndex, tuRightHigh,
};

struct ThreeAddrRecord {
    int32_t seq;
    int32_t op; // OperatorCode
    VregUseNode uses[9];
    intptr_t ex1, ex2, ex3;
};

// The reduced type of a vreg: base type, or pointer for any pointer depth.
uint32_t tacReduceType(uint32_t dtype);
// 0 integer class, 1 float class (pointers and every other type: integer).
int32_t tacClassOf(uint32_t dtype);
// The byte size the allocator asks for (1, 2, 4 or 8).
int32_t tacSizeOf(uint32_t dtype);
zqbool tacIs64(uint32_t dtype);
RegisterClass *tacRegClass(int32_t classId);

// Whether v is an operand (or a part of one) of the record being flushed.
zqbool tacIsCurrentOperand(VirtualReg *v);
