// The 64-bit backend's register allocator and the line writer's register
// scan and peephole, driven directly on the backend's state: what the
// outside cannot see is which register a line releases, which one is
// handed out or spilled, and how a pair of lines is rewritten.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena.h"
#include "ir-gas64.h"

namespace {

class Gas64Regs : public testing::Test {
protected:
    void SetUp() override {
        gas64.targetOs = osLinux;
        arenaInit(&gas64.spillList, 256, int32_t(sizeof(Gas64SpillNode)));
        gas64RegsModuleBegin();
        gas64RegsProcBegin();
        gas64.frameSize = 40;
        gas64.callSpillLimit = 0;
        gas64.procBodyText.clear();
        gas64.sectionSel = g64ProcBody;
        gas64CheckOptim(empty, "   ");
    }
    void TearDown() override {
        gas64RegsProcEnd();
        arenaEnd(&gas64.spillList);
        gas64.sectionSel = g64Header;
        gas64.procBodyText.clear();
    }
    std::string empty;
};

// A register stays held when its name only appears inside another word.
TEST_F(Gas64Regs, ScanMatchesWholeRegisterOperands) {
    struct Case {
        int32_t reg;
        const char *line;
        bool released;
    } cases[] = {
        {kregRdi, "idiv rcx", false},
        {kregRsi, "cvtsi2sd xmm0, rax", false},
        {kregRbx, "call zq_DOUBLEblbx", false},
        {kregRdx, "mov rax, QWORD PTR -8[rbp]", false},
        {kregRdi, "mov rax, rdi", true},
        {kregRsi, "cvtsi2sd xmm0, rsi", true},
        {kregR11, "mov QWORD PTR [r11+8], rax", true},
        {kregR11, "mov r11, rax", false},
        {kregR11, "add r11, rax", false},
        {kregR11, "test r11, r11", true},
        {kregR10, "mov eax, DWORD PTR [r10d]", true},
        {kregR12, "neg r12", false},
        {kregR12, "inc QWORD PTR [r12]", true},
        {kregR12, "setne r12b", false},
        {kregR11, "test r11d, r11d", true},
        {kregR11, "xor r11d, r11d", false},
    };
    for (const Case &c : cases) {
        gas64RegState[c.reg] = 7;
        gas64ScanRegUse(c.line);
        EXPECT_EQ(gas64RegState[c.reg] == kregFree, c.released) << c.line;
        gas64RegState[c.reg] = kregFree;
    }
}

TEST_F(Gas64Regs, CompareHoldsTheRegisterForTwoLines) {
    gas64RegState[kregR11] = 12;
    gas64ScanRegUse("cmp r11, 0");
    EXPECT_EQ(gas64RegState[kregR11], kregFree);
    EXPECT_EQ(gas64.heldReg, kregR11);
    EXPECT_EQ(gas64.heldVreg, 12);
    EXPECT_EQ(gas64.heldLines, 2);
}

// All thirteen registers held: r11 goes to a new slot, then r10, ...; a
// reload comes back in the first free register and frees its slot for reuse.
TEST_F(Gas64Regs, SpillsRoundRobinAndReloads) {
    for (int32_t i = 0; i < 13; i++) EXPECT_EQ(gas64AllocReg(i, -1), gas64AllocOrder[i]);
    int32_t first = gas64AllocReg(100, -1);
    int32_t second = gas64AllocReg(101, -1);
    EXPECT_NE(first, second);
    EXPECT_EQ(gas64.frameSize, 56);
    EXPECT_NE(gas64.procBodyText.find("mov QWORD PTR -48[rbp], "), std::string::npos);
    EXPECT_NE(gas64.procBodyText.find("mov QWORD PTR -56[rbp], "), std::string::npos);
    // the vreg spilled first is reloaded into a register freed for it
    gas64RegState[kregRsi] = kregFree;
    int32_t victimVreg = 0;
    for (int32_t i = 0; i < 13; i++)
        if (gas64AllocOrder[i] == first) victimVreg = i;
    EXPECT_EQ(gas64RealRegOf(victimVreg), kregRsi);
    EXPECT_NE(gas64.procBodyText.find("mov rsi, QWORD PTR -48[rbp]"), std::string::npos);
    gas64RegState[kregRbx] = kregFree;
    gas64RegState[kregRbx] = 7;
    gas64SpillReg(kregRbx);
    EXPECT_EQ(gas64.frameSize, 56) << "the released slot is reused";
    EXPECT_EQ(gas64RealRegOf(999), kregXxx);
    EXPECT_NE(gas64.procBodyText.find("FOUND AN ERROR : virtual register=999"), std::string::npos);
}

// Registers an operation holds for its operands are never given up: the
// victim is a register that only waits; with every register held, the
// request is a fault and no held value is overwritten.
TEST_F(Gas64Regs, HeldRegistersAreNeverSpilled) {
    for (int32_t i = 0; i < 13; i++) gas64AllocReg(i, -1);
    for (int32_t i = 0; i < 13; i++)
        if (gas64AllocOrder[i] != kregR13) gas64RegState[gas64AllocOrder[i]] = kregReserved;
    EXPECT_EQ(gas64AllocReg(50, -1), kregR13);
    EXPECT_NE(gas64.procBodyText.find("mov QWORD PTR -48[rbp], r13"), std::string::npos);
    gas64.procBodyText.clear();
    gas64RegState[kregR13] = kregReserved;
    EXPECT_EQ(gas64AllocReg(51, -1), kregXxx);
    EXPECT_NE(gas64.procBodyText.find("FOUND AN ERROR : no register left to spill"), std::string::npos);
    EXPECT_EQ(gas64.procBodyText.find("mov QWORD PTR"), std::string::npos) << "nothing is stored";
    for (int32_t r : gas64AllocOrder) EXPECT_EQ(gas64RegState[r], kregReserved);
    for (int32_t r : gas64AllocOrder) gas64RegState[r] = kregFree;
}

TEST_F(Gas64Regs, BlockedArgumentRegistersAreNotHandedOut) {
    gas64.argRegsBlocked = 1;
    EXPECT_EQ(gas64AllocReg(1, -1), kregR11);
    EXPECT_EQ(gas64AllocReg(2, -1), kregR10);
    EXPECT_EQ(gas64AllocReg(3, -1), kregR12);
    gas64.argRegsBlocked = 0;
    EXPECT_EQ(gas64AllocReg(4, -1), kregR8);
}

// Each rewrite of the peephole on a pair of body lines.
TEST_F(Gas64Regs, PeepholeRules) {
    struct Case {
        const char *first, *second, *expect;
    } cases[] = {
        {"mov rcx, rdx", "mov rax, rax", "#O0mov rax, rax"},
        {"mov rcx, rdx", "mov eax, eax", "   mov eax, eax"},
        {"jmp .L_5", ".L_5:", "#O9jmp .L_5"},
        {"lea r11, -16[rbp]", "mov QWORD PTR [r11], rcx", "mov QWORD PTR -16[rbp], rcx #Optim 4"},
        {"lea r11, -16[rbp]", "mov rdx, r11", "lea rdx, -16[rbp] #Optim 5"},
        {"lea r11, -16[rbp]", "mov rdx, [r11]", "mov rdx, -16[rbp] #Optim 7"},
        {"lea r11, -16[rbp]", "mov edx, dword ptr [r11]", "mov edx, dword ptr -16[rbp] #Optim 7"},
        {"lea r11, -16[rbp]", "mov edx, dword ptr [r11+4]", "   mov edx, dword ptr [r11+4]"},
        {"mov rax, rcx", "mov rcx, rax", "#O1 mov rcx, rax"},
        // a 32-bit load clears the upper half: it stays
        {"mov dword ptr [rbp-8], r11d", "mov r11d, dword ptr [rbp-8]", "   mov r11d, dword ptr [rbp-8]"},
        {"mov QWORD PTR -8[rbp], rcx", "mov rdx, QWORD PTR -8[rbp]", "mov rdx, rcx #Optim 2"},
        {"mov r10, rcx", "mov rdx, r10", "mov rdx, rcx #Optim 2"},
        {"mov r11, QWORD PTR -8[rbp]", "mov rcx, r11", "mov rcx, QWORD PTR -8[rbp] #Optim 6"},
        {"movq r10, xmm0", "mov r11, r10", "movq r11, xmm0 #Optim 3"},
        {"movss DWORD PTR -8[rbp], xmm0", "movss xmm1, DWORD PTR -8[rbp]", "movss xmm1, xmm0 #Optim 3"},
        {"movsd xmm0, QWORD PTR -8[rbp]", "movq r11, xmm0", "   movq r11, xmm0"},
        {"mov r11, rax", "jmp r11", "jmp rax #Optim 10"},
        // a scratch register the backend reads again is never dropped
        {"lea rax, -16[rbp]", "mov QWORD PTR [rax], rcx", "   mov QWORD PTR [rax], rcx"},
        {"mov rax, QWORD PTR -8[rbp]", "mov rcx, rax", "   mov rcx, rax"},
        {"lea r11, x[rip]", "jmp r11", "   jmp r11"},
    };
    for (const Case &c : cases) {
        gas64.procBodyText.clear();
        gas64CheckOptim(empty, "   ");
        gas64EmitLine(c.first);
        gas64EmitRaw("");
        gas64.procBodyText.clear();
        gas64CheckOptim(empty, "   ");
        gas64EmitLine(c.first);
        // the first line's register holds an allocator value
        std::string first = c.first;
        size_t blank = first.find(' '), comma = first.find(',');
        int32_t reg = comma != std::string::npos ? gas64RegIndex(first.substr(blank + 1, comma - blank - 1).c_str()) : -1;
        if (reg > 0) gas64RegState[reg] = 5;
        if (c.second[0] == '.') gas64EmitRaw(c.second);
        else gas64EmitLine(c.second);
        EXPECT_NE(gas64.procBodyText.find(c.expect), std::string::npos)
            << c.first << " / " << c.second << "\n" << gas64.procBodyText;
        for (int32_t r = 0; r < 16; r++)
            if (gas64RegState[r] >= 0) gas64RegState[r] = kregFree;
    }
}

// Three moves chained through registers end as one load.
TEST_F(Gas64Regs, PeepholeChainsMoves) {
    gas64EmitLine("mov r11, QWORD PTR -8[rbp]");
    gas64RegState[kregR11] = 3;
    gas64EmitLine("mov r10, r11");
    gas64RegState[kregR10] = 4;
    gas64EmitLine("mov rcx, r10");
    const std::string &b = gas64.procBodyText;
    EXPECT_NE(b.find("#O6mov r11, QWORD PTR -8[rbp]"), std::string::npos) << b;
    EXPECT_NE(b.find("mov rcx, QWORD PTR -8[rbp] #Optim"), std::string::npos) << b;
    EXPECT_EQ(b.find("\r\n   mov r10, QWORD PTR -8[rbp] #Optim 6"), std::string::npos) << b;
}

} // namespace

namespace {

// The lines of a block clear or copy, without indentation and line ends.
std::vector<std::string> bodyLines() {
    std::vector<std::string> lines;
    std::string line;
    for (char c : gas64.procBodyText) {
        if (c == '\r') continue;
        if (c == '\n') {
            size_t b = line.find_first_not_of(' ');
            lines.push_back(b == std::string::npos ? "" : line.substr(b));
            line.clear();
        } else {
            line += c;
        }
    }
    return lines;
}

TEST_F(Gas64Regs, BlockClearAndCopyPieces) {
    struct Case {
        bool copy;
        uint32_t size;
        std::vector<std::string> lines; // "L" stands for the loop label
    } cases[] = {
        {false, 13, {"lea r11, -64[rbp]", "mov QWORD PTR 0[r11], 0", "add r11, 8", "mov dword ptr [r11], 0",
                     "mov byte ptr 4[r11], 0"}},
        {false, 7, {"lea r11, -64[rbp]", "mov dword ptr [r11], 0", "mov word ptr 4[r11], 0", "mov byte ptr 6[r11], 0"}},
        {false, 64, {"lea r11, -64[rbp]", "mov rax, 8", "L:", "mov QWORD PTR [r11], 0", "add r11, 8", "dec rax",
                     "jnz L"}},
        {true, 3, {"lea r11, -64[rbp]", "lea r10, -96[rbp]", "mov ax, word ptr [r11]", "mov word ptr [r10], ax",
                   "mov al, byte ptr 2[r11]", "mov byte ptr 2[r10], al"}},
        {true, 100, {"lea r11, -64[rbp]", "lea r10, -96[rbp]", "mov r8, 12", "L:", "mov rax, [r11]",
                     "mov [r10], rax", "add r11, 8", "add r10, 8", "dec r8", "jnz L",
                     "mov eax, dword ptr [r11]", "mov dword ptr [r10], eax"}},
        {true, 8, {"mov rax, 0[r12]", "mov 0[r13], rax"}},
    };
    for (const Case &c : cases) {
        gas64.procBodyText.clear();
        for (int32_t r = 0; r < 16; r++)
            if (gas64RegState[r] >= 0) gas64RegState[r] = kregFree;
        if (!c.copy) {
            gas64EmitMemClear(c.size, "-64[rbp]", 1);
        } else if (c.size == 8) {
            gas64RegState[kregR12] = 1;
            gas64RegState[kregR13] = 2;
            gas64EmitMemCopy(c.size, "r12", "r13", 0, 0);
        } else {
            gas64EmitMemCopy(c.size, "-64[rbp]", "-96[rbp]", 1, 1);
        }
        std::vector<std::string> got = bodyLines();
        for (std::string &l : got)
            if (l.rfind(".L", 0) == 0) l = l.back() == ':' ? "L:" : "L";
            else if (l.rfind("jnz .L", 0) == 0) l = "jnz L";
        EXPECT_EQ(got, c.lines) << (c.copy ? "copy " : "clear ") << c.size << "\n" << gas64.procBodyText;
        for (int32_t r = 0; r < 16; r++)
            EXPECT_NE(gas64RegState[r] >= 0 && r != kregR12 && r != kregR13, true) << "register " << r << " left held";
    }
}

} // namespace

namespace {

// A label whose jumps and falling path meet: what the lines before the
// label line are, and which vreg each register holds after it.
class Gas64Labels : public Gas64Regs {
protected:
    SymbolRecord target{};
    void SetUp() override {
        Gas64Regs::SetUp();
        target.symClass = scLabel;
        target.mangled = const_cast<char *>(".L_T");
    }
    std::vector<std::string> lines() { return bodyLines(); }
    // only the lines written from here on are looked at
    void startLines() {
        gas64.procBodyText.clear();
        gas64CheckOptim(empty, "   ");
    }
};

// The jump left x (7) in r10; the path falling through spilled it and gave
// r10 to y (8): before the label y goes to its own slot and x comes back
// into r10, so both paths meet with x in r10.
TEST_F(Gas64Labels, FallingPathReloadsWhatTheJumpLeftInARegister) {
    gas64RegState[kregR10] = 7;
    gas64MarkBranchRegs(&target);
    gas64SpillReg(kregR10);
    gas64RegState[kregR10] = 8;
    startLines();
    gas64ReconcileAtLabel(&target);
    std::vector<std::string> want = {"mov QWORD PTR -56[rbp], r10", "mov r10, QWORD PTR -48[rbp]", ".L_T:"};
    EXPECT_EQ(lines(), want) << gas64.procBodyText;
    EXPECT_EQ(gas64RegState[kregR10], 7);
}

// The jump left x in its slot; the falling path reloaded it into r11, and
// may never have written the slot on its way: r11 is stored there.
TEST_F(Gas64Labels, FallingPathStoresWhatTheJumpLeftInItsSlot) {
    gas64RegState[kregR11] = 7;
    gas64SpillReg(kregR11);
    gas64MarkBranchRegs(&target);
    EXPECT_EQ(gas64RealRegOf(7), kregR11);
    startLines();
    gas64ReconcileAtLabel(&target);
    std::vector<std::string> want = {"mov QWORD PTR -48[rbp], r11", ".L_T:"};
    EXPECT_EQ(lines(), want) << gas64.procBodyText;
    EXPECT_EQ(gas64RegState[kregR11], kregFree);
    EXPECT_EQ(gas64RealRegOf(7), kregR11) << "x comes back from its slot";
}

// After a jump nothing falls into the label: the registers hold what the
// jump left there, whatever the dead path did with them.
TEST_F(Gas64Labels, LabelAfterAJumpTakesTheJumpsPlaces) {
    gas64RegState[kregR10] = 7;
    gas64MarkBranchRegs(&target);
    gas64RegState[kregR10] = kregFree;
    gas64RegState[kregR8] = 9;
    gas64EndsFlow();
    startLines();
    gas64ReconcileAtLabel(&target);
    std::vector<std::string> want = {".L_T:"};
    EXPECT_EQ(lines(), want);
    EXPECT_EQ(gas64RegState[kregR10], 7);
    EXPECT_EQ(gas64RegState[kregR8], kregFree);
}

// A label after a jump that no jump reaches (the code before it dropped
// its branch) keeps the places of that code, which its other paths share.
TEST_F(Gas64Labels, LabelNothingReachesKeepsThePlaces) {
    gas64RegState[kregR11] = 18;
    gas64EndsFlow();
    startLines();
    gas64ReconcileAtLabel(&target);
    std::vector<std::string> want = {".L_T:"};
    EXPECT_EQ(lines(), want);
    EXPECT_EQ(gas64RegState[kregR11], 18);
}

// A label no jump has reached yet is entered with every value in its slot,
// which a later jump, also one through a register, can agree with.
TEST_F(Gas64Labels, FirstReachedLabelStoresHeldValues) {
    gas64RegState[kregR9] = 5;
    gas64ReconcileAtLabel(&target);
    std::vector<std::string> want = {"mov QWORD PTR -48[rbp], r9", ".L_T:"};
    EXPECT_EQ(lines(), want);
    EXPECT_EQ(gas64RegState[kregR9], kregFree);
    // a later jump with the value back in a register stores it first
    EXPECT_EQ(gas64RealRegOf(5), kregR11);
    startLines();
    gas64MarkBranchRegs(&target);
    want = {"mov QWORD PTR -48[rbp], r11"};
    EXPECT_EQ(lines(), want);
}

} // namespace
