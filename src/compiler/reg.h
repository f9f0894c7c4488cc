// reg: the register classes of the default backend: a general class of
// interchangeable registers with a free list (the integer registers, the SSE
// registers) and a stack class that models the x87 register stack. Both
// spill through the active backend table when no register is free.
#pragma once

#include "zq.h"

constexpr int32_t regsMaxCount = 8;

struct RegisterClass;

struct RegFreeNode {
    int32_t reg;
    RegFreeNode *next;
};

// The 13 operations of a class, in slot order.
struct RegisterClass {
    int32_t (*rcEnsure)(RegisterClass *rc, VirtualReg *v, VirtualReg *parent, int32_t size);
    int32_t (*rcAlloc)(RegisterClass *rc, VirtualReg *v, VirtualReg *parent, int32_t size);
    int32_t (*rcAllocSpecific)(RegisterClass *rc, int32_t reg, VirtualReg *v, VirtualReg *parent);
    void (*rcFree)(RegisterClass *rc, int32_t reg);
    zqbool (*rcIsFree)(RegisterClass *rc, int32_t reg);
    void (*rcSetOwner)(RegisterClass *rc, int32_t reg, VirtualReg *v, VirtualReg *parent);
    int32_t (*rcCount)(RegisterClass *rc);
    int32_t (*rcFirst)(RegisterClass *rc);
    int32_t (*rcNext)(RegisterClass *rc, int32_t reg);
    VirtualReg *(*rcGetOwner)(RegisterClass *rc, int32_t reg, VirtualReg **parent);
    int32_t (*rcHardReg)(RegisterClass *rc, int32_t reg);
    void (*rcReset)(RegisterClass *rc);
    void (*rcSpare)(RegisterClass *rc);
    int32_t classId;
    zqbool isStack;
    int32_t count;
    VirtualReg *owner[regsMaxCount];
    VirtualReg *parent[regsMaxCount];
    RegFreeNode *freeList;
    RegFreeNode *spareNodes;
    uint32_t freeMask;
    RegFreeNode nodes[regsMaxCount];
    int32_t sizeMask[regsMaxCount];
    int32_t distance[regsMaxCount];
    int32_t stackPos[regsMaxCount];
    int32_t freeCount;
};

RegisterClass *regsNewClass(int32_t classId, int32_t count, const int32_t *sizeMasks,
                            zqbool isStack);
void regsFreeClass(RegisterClass *rc);
