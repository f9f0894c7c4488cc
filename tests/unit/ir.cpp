// The backend interface: table selection and capabilities, the shared
// operand arena and the argument queue.
#include <gtest/gtest.h>

#include "ir.h"
#include "list.h"
#include "module-fixture.h"

TEST(IrSelect, TableAndCapabilitiesByBackend) {
    resetCore();
    struct Case {
        int32_t backend;
        int32_t fpu;
        uint32_t caps;
        const IrBackendTable *table;
    };
    // Backend values 7 and -1 expect the same table and mask as beGas, so an unknown value falls
    // back to the default. With fpu set, beGas gains bit 0: 0x10300 becomes 0x10301.
    const Case cases[] = {
        {beGas, 0, 0x10300, &tacOpTable},   {beGas, 1, 0x10301, &tacOpTable},
        {beGcc, 0, 0x20002, &cbeOpTable},   {beLlvm, 0, 0x20002, &llbeOpTable},
        {beGas64, 0, 0x20300, &gas64OpTable}, {7, 0, 0x10300, &tacOpTable},
        {-1, 0, 0x10300, &tacOpTable},
    };
    for (const Case &c : cases) {
        core.optionValues.backend = c.backend;
        core.optionValues.fpu = c.fpu;
        // Starting from all ones shows that selection assigns the whole mask; merely setting bits
        // would leave 0xFFFFFFFF.
        irBackendCaps = 0xFFFFFFFF;
        EXPECT_TRUE(irSelectBackend());
        EXPECT_EQ(irBackendCaps, c.caps) << c.backend;
        // Compares one function pointer, not table addresses, so it tells tables apart only where
        // their slotInit entries differ.
        EXPECT_EQ(irActiveTable.slotInit, c.table->slotInit) << c.backend;
        irShutdown();
        EXPECT_EQ(irBackendCaps, 0u);
    }
    // Every slot of every table is there; the C backend's "gcc" table answers
    // no inline block size, the default backend's 16.
    for (const IrBackendTable *table : {&tacOpTable, &cbeOpTable, &llbeOpTable, &gas64OpTable}) {
        // Reads the table as a flat array, which holds only while IrBackendTable is nothing but
        // irSlotCount pointers in a row.
        auto slots = reinterpret_cast<void *const *>(table);
        for (int32_t i = 0; i < irSlotCount; i++) EXPECT_NE(slots[i], nullptr) << i;
    }
    EXPECT_EQ(tacOpTable.slotGetOptionValue(1), 16);
    EXPECT_EQ(cbeOpTable.slotGetOptionValue(1), 0);
}

TEST(IrVregs, NumberingAndKinds) {
    irVregPoolInit();
    irResetVregNumbers();
    VirtualReg *r0 = irNewVregReg(btInteger, nullptr);
    // Made between r0 and r1 to show that an immediate uses up no register number: r1 still gets
    // 1, and the immediate's own reg is -1.
    VirtualReg *imm = irNewVregImmInt(btInteger, nullptr, -7);
    VirtualReg *r1 = irNewVregReg(btInteger, nullptr);
    VirtualReg *var = irNewVregVar(btInteger, nullptr, nullptr, 12);
    VirtualReg *idx = irNewVregIndexed(btInteger, nullptr, nullptr, 4, 8, r1);
    VirtualReg *ptr = irNewVregPointer(btInteger, nullptr, 16, r0);
    VirtualReg *ofs = irNewVregOffset(btInteger, nullptr, nullptr, 2);
    VirtualReg *flt = irNewVregImmFloat(btDouble, nullptr, 1.0);
    EXPECT_EQ(r0->reg, 0);
    EXPECT_EQ(r1->reg, 1);
    for (VirtualReg *v : {imm, var, idx, ptr, ofs, flt}) EXPECT_EQ(v->reg, -1);
    EXPECT_EQ(imm->imm, -7);
    EXPECT_EQ(idx->mult, 0);
    EXPECT_EQ(idx->index, r1);
    EXPECT_EQ(ptr->index, r0);
    // The double is kept as its bit pattern: 1.0 has exponent field 0x3FF and a zero fraction.
    EXPECT_EQ(flt->imm, 0x3FF0000000000000);
    irFreeAllVregs();
    irResetVregNumbers();
    EXPECT_EQ(irNewVregReg(btInteger, nullptr)->reg, 0);
    irVregPoolEnd();
}

static void collect(const QueuedArg *arg, void *context) {
    // Reads only imm, so the queued arguments must be integer immediates.
    static_cast<std::vector<int64_t> *>(context)->push_back(arg->vreg->imm);
}

TEST(IrArgQueue, NestedCallsTakeOnlyTheirOwnLevel) {
    irVregPoolInit();
    // Outer call at level 0 pushes 1, then an argument that is itself a call
    // at level 1 with 10 and 11, then 2.
    irQueueArg(nullptr, irNewVregImmInt(btInteger, nullptr, 1), 0, 0, nullptr);
    irQueueArg(nullptr, irNewVregImmInt(btInteger, nullptr, 10), 0, 1, nullptr);
    irQueueArg(nullptr, irNewVregImmInt(btInteger, nullptr, 11), 0, 1, nullptr);
    std::vector<int64_t> inner, outer;
    // Taken while 1 is still queued at level 0. Arguments come out newest first, so inner gets 11,
    // 10 and the outer 1 stays for the later call.
    irTakeQueuedArgs(1, collect, &inner);
    irQueueArg(nullptr, irNewVregImmInt(btInteger, nullptr, 2), 0, 0, nullptr);
    irTakeQueuedArgs(0, collect, &outer);
    EXPECT_EQ(inner, (std::vector<int64_t>{11, 10}));
    EXPECT_EQ(outer, (std::vector<int64_t>{2, 1}));
    EXPECT_EQ(poolListFirst(&irArgQueue), nullptr);
    irVregPoolEnd();
}
