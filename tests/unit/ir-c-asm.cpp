// Inline assembly in the C output: the registers an asm statement inside a
// procedure declares clobbered, by CPU family and floating-point unit, and
// the plain form outside every procedure. The x86 forms run in the program
// tests; these are the targets whose gcc is not on this machine.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "ast-stmt.h"
#include "ir-c.h"
#include "module-fixture.h"
#include "zq-include.h"

namespace {

// Binary mode keeps the CR LF line ends that the expected texts contain.
std::string readText(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes a public cdecl procedure without parameters or result directly in the global namespace,
// with no parser involved. Its parameter and local lists start empty and refer back to the
// procedure that owns them.
SymbolRecord *newProc(const char *name) {
    SymbolRecord *p = symtabCreateSymbol(scoNoDupCheck, nullptr, &symtab.globalNs.table.members,
                                         &symtab.globalNs.table.hash, scProc, name, nullptr,
                                         typeNone, nullptr, saPublic, 0);
    p->proc.params = {p, nullptr, nullptr};
    p->proc.locals = {p, nullptr, nullptr};
    p->proc.realType = typeNone;
    p->proc.callConv = ccCdecl;
    p->status |= ssAccessed;
    return p;
}

// The C file of a module holding "call G" at module level and "nop" in the
// body of G, for one CPU and floating-point unit.
std::string emitModule(int32_t cpu, int32_t fpu, const std::string &dir) {
    // The order matters: the core is reset first, then target, CPU and backend are set, and the
    // two Apply calls work from these. The fpu value is set after them so that the value of the
    // case is the one in force when the module is emitted.
    resetCore();
    core.optionValues.targetOs = osLinux;
    core.optionValues.cpu = cpu;
    core.optionValues.backend = beGcc;
    coreApplyDialect();
    coreApplyTarget();
    core.optionValues.fpu = fpu;
    coreModuleBegin(zqFalse, "", 1);
    std::snprintf(core.inputFile.name, sizeof core.inputFile.name, "%s", "t.bas");
    core.inputFile.includedItem = coreFileSetAdd(nullptr, &core.includedFiles, core.inputFile.name);
    std::snprintf(core.outFileName, sizeof core.outFileName, "%s/t.c", dir.c_str());
    EXPECT_TRUE(irActiveTable.slotModuleBegin());
    mainProcOpen();
    SymbolRecord *g = newProc("G");
    const IrBackendTable &t = irActiveTable;
    // The statement is a chain of two pieces, a text and a symbol, which the backend joins to
    // "call G". The caller keeps ownership and frees the chain once the slot has returned.
    AsmPiece *call = astAsmPieceText(nullptr, "call ");
    astAsmPieceSymbol(call, g);
    t.slotInlineAsm(call);
    astAsmPiecesFree(call);
    // What was emitted before this call lands at file level, what follows in the body of G. This
    // is how one module shows both forms.
    t.slotProcBegin(g, nullptr);
    AsmPiece *nop = astAsmPieceText(nullptr, "nop");
    t.slotInlineAsm(nop);
    astAsmPiecesFree(nop);
    t.slotProcEnd(g, nullptr, nullptr);
    mainProcClose();
    t.slotModuleEnd();
    coreModuleFinish();
    // The file is read only after the module has been ended and finished.
    return readText(dir + "/t.c");
}

} // namespace

TEST(CbeInlineAsm, ClobbersByCpuFamilyAndModuleLevelForm) {
    // Each list starts with a comma because it is appended straight after "memory", and lists can
    // be chained: x86_64 with fpu 1 is x64 + sse + sse64. The order of the registers is part of
    // the comparison.
    const std::string x86 = ", \"eax\", \"ebx\", \"ecx\", \"edx\", \"edi\", \"esi\"";
    const std::string x64 = ", \"rax\", \"rbx\", \"rcx\", \"rdx\", \"rdi\", \"rsi\", \"r8\", \"r9\", "
                            "\"r10\", \"r11\", \"r12\", \"r13\", \"r14\", \"r15\"";
    const std::string sse = ", \"mm0\", \"mm1\", \"mm2\", \"mm3\", \"mm4\", \"mm5\", \"mm6\", \"mm7\", "
                            "\"xmm0\", \"xmm1\", \"xmm2\", \"xmm3\", \"xmm4\", \"xmm5\", \"xmm6\", "
                            "\"xmm7\"";
    const std::string sse64 = ", \"xmm8\", \"xmm9\", \"xmm10\", \"xmm11\", \"xmm12\", \"xmm13\", "
                              "\"xmm14\", \"xmm15\"";
    const std::string arm = ", \"r0\", \"r1\", \"r2\", \"r3\", \"r4\", \"r5\", \"r6\", \"r8\", \"r9\", "
                            "\"r10\", \"r11\", \"r12\", \"r13\", \"r14\", \"r15\"";
    const std::string a64 = ", \"r16\", \"r17\", \"r18\", \"r19\", \"r20\", \"r21\", \"r22\", \"r23\", "
                            "\"r24\", \"r25\", \"r26\", \"r27\", \"r28\", \"r30\"";
    struct Case {
        int32_t cpu, fpu;
        std::string clobbers;
    };
    // On x86 the fpu value decides whether the mm and xmm registers are listed. AArch64 extends
    // the ARM list instead of having one of its own. For the PowerPC cases no register is named,
    // which leaves "cc" and "memory".
    const Case cases[] = {
        {cpu686, 0, x86},
        {cpu686, 1, x86 + sse},
        {cpuX86_64, 0, x64},
        {cpuX86_64, 1, x64 + sse + sse64},
        {cpuArmv7a, 1, arm},
        {cpuAarch64, 1, arm + a64},
        {cpuPowerpc, 0, ""},
        {cpuPowerpc64le, 1, ""},
    };
    char pattern[] = "/tmp/zqc-cbe-asm-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string dir = pattern;
    // The cases share one directory, and each run writes t.c anew, so the text has to be fetched
    // before the next case starts.
    for (const Case &k : cases) {
        std::string c = emitModule(k.cpu, k.fpu, dir);
        std::string inProc = "__asm__ __volatile__( \"nop\" :  :  : \"cc\", \"memory\"" +
                             k.clobbers + " );\r\n";
        EXPECT_NE(c.find(inProc), std::string::npos) << k.cpu << " " << k.fpu << "\n" << c;
        // At file level gcc accepts only the basic form, without operands or clobbers. The newline
        // in front makes sure that the statement starts its line and is not indented inside a
        // function.
        EXPECT_NE(c.find("\n__asm__( \"call G\" );\r\n"), std::string::npos) << k.cpu << "\n" << c;
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}
