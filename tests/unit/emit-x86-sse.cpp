// The SSE mode of the x86 backend: vector trees built by hand (the widths a
// vectoriser would mark) are emitted through the real "gas" table,
// assembled by as --32, linked with a C harness and run; single handlers
// are called with operands whose registers are fixed, to show which
// instruction forms and registers they choose.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ast-expr.h"
#include "emit-x86-sse.h"
#include "emit-x86.h"
#include "emit.h"
#include "emit-harness.h"
#include "module-fixture.h"
#include "symb-proc.h"
#include "symb-type.h"
#include "symb-var.h"
#include "zq-include.h"

class SseTest : public testing::Test {
protected:
    std::string dir;
    bool started = false;

    void SetUp() override { setUpEmitTarget(cpu686, beGas, true, "/tmp/zqc-sse-XXXXXX", &dir); }

    void TearDown() override {
        if (started) coreModuleFinish();
        std::system(("rm -rf '" + dir + "'").c_str());
    }

    void start() {
        started = true;
        beginEmitModule(dir, "t.asm", "t.bas");
    }

    std::string finish() {
        endEmitModule();
        started = false;
        std::string text = readText(dir + "/t.asm"), plain;
        for (char c : text)
            if (c != '\r') plain += c;
        return plain;
    }

    // A global of `bytes` bytes (a vector of the type's elements).
    static SymbolRecord *global(const char *name, TypeWord type, int64_t bytes = 0) {
        SymbolRecord *sym = symtabCreateSymbol(scoNoDupCheck, nullptr, &symtab.globalNs.table.members,
                                               &symtab.globalNs.table.hash, scVariable, name,
                                               nullptr, type, nullptr, saShared | saPublic, 0);
        sym->length = bytes > 0 ? bytes : symtabTypeSize(type, nullptr);
        sym->var.elementCount = 1;
        return sym;
    }

    static SymbolRecord *proc(const char *name, TypeWord type) { return newCdeclProc(name, type); }

    static SymbolRecord *external(const char *name, TypeWord result) {
        SymbolRecord *shell = symtabNewProcShell(name);
        return symtabCreateProcHere(shell, name, nullptr, result, nullptr, 0, 0, ccCdecl, pcoDefined);
    }

    static void body(SymbolRecord *p, const std::vector<SyntaxNode *> &stmts) { emitBody(p, stmts); }

    // A node marked with a vector width.
    static SyntaxNode *w(SyntaxNode *n, int32_t width) {
        n->vectorWidth = width;
        return n;
    }
    static SyntaxNode *v(SymbolRecord *sym, int32_t width = 0) {
        return w(astMakeVar(sym, 0, typeNone, nullptr), width);
    }
    static SyntaxNode *bop(int32_t op, SyntaxNode *l, SyntaxNode *r, int32_t width = 0) {
        return w(astMakeBinOp(op, l, r, nullptr, bopResultReg), width);
    }
    static SyntaxNode *uop(int32_t op, SyntaxNode *l, int32_t width = 0) {
        return w(astMakeUnaryOp(op, l), width);
    }
    static SyntaxNode *set(SymbolRecord *target, SyntaxNode *value, int32_t width = 0) {
        return w(astMakeAssign(v(target, width), value, 0), width);
    }

    std::string assembleAndRun(const std::string &harness) { return assembleAndRun32(dir, harness, ""); }

    std::string assembleOnly() { return assembleModule32(dir); }
};

// Packed arithmetic over 2, 3 and 4 singles and 2 doubles, SWZREP and HADD,
// vector copies between memory: each result is what C computes, and the
// element after a vector of three is never written.
TEST_F(SseTest, VectorOperationsMatchC) {
    start();
    SymbolRecord *a = global("A", btSingle, 16), *b = global("B", btSingle, 16);
    SymbolRecord *k = global("K", btSingle);
    SymbolRecord *da = global("DA", btDouble, 16), *db = global("DB", btDouble, 16);
    SymbolRecord *dk = global("DK", btDouble);
    struct Out {
        const char *name;
        TypeWord type;
        int32_t width;
    };
    const Out outs[] = {
        {"R4", btSingle, 4}, {"R3", btSingle, 3}, {"R2", btSingle, 2}, {"M4", btSingle, 4},
        {"Q3", btSingle, 3}, {"S4", btSingle, 4}, {"S2", btSingle, 2}, {"C3", btSingle, 3},
        {"C4", btSingle, 4}, {"C2", btSingle, 2}, {"RD", btDouble, 2}, {"SD", btDouble, 2},
        {"CD", btDouble, 2},
    };
    std::vector<SymbolRecord *> r;
    for (const Out &o : outs) r.push_back(global(o.name, o.type, 16));
    SymbolRecord *h4 = global("H4", btSingle), *h3 = global("H3", btSingle), *h2 = global("H2", btSingle);
    SymbolRecord *hd = global("HD", btDouble);
    body(proc("CALC", typeNone), {
        set(r[0], bop(opAdd, v(a, 4), v(b, 4), 4), 4),
        set(r[1], bop(opSub, v(a, 3), v(b, 3), 3), 3),
        set(r[2], bop(opMul, v(a, 2), v(b, 2), 2), 2),
        set(r[3], bop(opDiv, bop(opMul, v(a, 4), v(b, 4), 4), v(b, 4), 4), 4),
        set(r[4], bop(opMul, v(a, 3), bop(opAdd, v(b, 3), v(a, 3), 3), 3), 3),
        set(r[5], bop(opMul, v(a, 4), uop(opSwzRep, v(k), 4), 4), 4),
        set(r[6], bop(opAdd, uop(opSwzRep, v(k), 2), v(b, 2), 2), 2),
        set(r[7], v(a, 3), 3),
        set(r[8], v(b, 4), 4),
        set(r[9], v(a, 2), 2),
        set(r[10], bop(opDiv, v(da, 2), v(db, 2), 2), 2),
        set(r[11], bop(opSub, v(da, 2), uop(opSwzRep, v(dk), 2), 2), 2),
        set(r[12], v(db, 2), 2),
        set(h4, uop(opHAdd, v(a, 4), 4)),
        set(h3, uop(opHAdd, bop(opMul, v(a, 3), v(b, 3), 3), 3)),
        set(h2, uop(opHAdd, v(b, 2), 2)),
        set(hd, uop(opHAdd, v(da, 2), 2)),
    });
    std::string s = finish();
    for (const char *form : {"addps", "subps", "mulps", "divps", "divpd", "shufps", "unpcklps",
                             "unpcklpd", "pshufd", "movhlps"})
        EXPECT_NE(s.find(form), std::string::npos) << form;
    std::string harness =
        "#include <stdio.h>\n#include <math.h>\n"
        "extern float A[4], B[4], K, H4, H3, H2; extern double DA[2], DB[2], DK, HD;\n"
        "extern float R4[4], R3[4], R2[4], M4[4], Q3[4], S4[4], S2[4], C3[4], C4[4], C2[4];\n"
        "extern double RD[2], SD[2], CD[2];\n"
        "void CALC(void);\n"
        "static int bad;\n"
        "static void eq(const char *what, int i, double got, double want) {\n"
        "  if (got != want && fabs(got - want) > 1e-6 * fabs(want)) { printf(\"%s[%d] %g %g\\n\", what, i, got, want); bad = 1; }\n"
        "}\n"
        "int main(void) {\n"
        "  for (int i = 0; i < 4; i++) { A[i] = 1.5f + i; B[i] = 0.25f - 2 * i; R3[i] = Q3[i] = C3[i] = -7; R2[i] = S2[i] = C2[i] = -7; }\n"
        "  K = 3; DA[0] = 10; DA[1] = -2.5; DB[0] = 4; DB[1] = 0.5; DK = 0.125;\n"
        "  CALC();\n"
        "  for (int i = 0; i < 4; i++) {\n"
        "    eq(\"R4\", i, R4[i], A[i] + B[i]); eq(\"M4\", i, M4[i], A[i] * B[i] / B[i]);\n"
        "    eq(\"S4\", i, S4[i], A[i] * K); eq(\"C4\", i, C4[i], B[i]);\n"
        "    eq(\"R3\", i, R3[i], i < 3 ? A[i] - B[i] : -7); eq(\"Q3\", i, Q3[i], i < 3 ? A[i] * (B[i] + A[i]) : -7);\n"
        "    eq(\"C3\", i, C3[i], i < 3 ? A[i] : -7);\n"
        "    eq(\"R2\", i, R2[i], i < 2 ? A[i] * B[i] : -7); eq(\"S2\", i, S2[i], i < 2 ? K + B[i] : -7);\n"
        "    eq(\"C2\", i, C2[i], i < 2 ? A[i] : -7);\n"
        "  }\n"
        "  for (int i = 0; i < 2; i++) { eq(\"RD\", i, RD[i], DA[i] / DB[i]); eq(\"SD\", i, SD[i], DA[i] - DK); eq(\"CD\", i, CD[i], DB[i]); }\n"
        "  eq(\"H4\", 0, H4, A[0] + A[1] + A[2] + A[3]); eq(\"H3\", 0, H3, A[0] * B[0] + A[1] * B[1] + A[2] * B[2]);\n"
        "  eq(\"H2\", 0, H2, B[0] + B[1]); eq(\"HD\", 0, HD, DA[0] + DA[1]);\n"
        "  puts(bad ? \"bad\" : \"ok\");\n  return 0;\n}\n";
    EXPECT_EQ(assembleAndRun(harness), "ok\n") << s;
}

// A vector held in a register while a call is made is spilled to a
// temporary of a whole xmm register and reloaded with all its lanes; the
// call's single result (on the x87 stack) is replicated into every lane.
TEST_F(SseTest, VectorKeepsItsLanesAcrossACall) {
    start();
    SymbolRecord *a = global("A", btSingle, 16), *b = global("B", btSingle, 16);
    SymbolRecord *r = global("R", btSingle, 16), *guard = global("G", btLong);
    SymbolRecord *f = external("F", btSingle);
    SymbolRecord *calc = proc("CALC", typeNone);
    astOpenProcedure(calc, zqFalse);
    SymbolRecord *local = symtabNewTempVar(btLong, nullptr);
    ASSERT_NE(local, nullptr);
    local->attrs &= ~saTemp;
    astAddStatement(astMakeAssign(v(local), astMakeIntConst(12345, btLong, nullptr), 0));
    astAddStatement(set(r, bop(opAdd, bop(opMul, v(a, 4), v(b, 4), 4),
                               uop(opSwzRep, astMakeCall(f, nullptr), 4), 4),
                        4));
    astAddStatement(astMakeAssign(v(guard), v(local), 0));
    EXPECT_TRUE(astCloseProcedure(zqFalse));
    std::string s = finish();
    std::string harness =
        "#include <stdio.h>\n"
        "extern float A[4], B[4], R[4]; extern int G;\n"
        "void CALC(void);\n"
        "float F(void) { volatile float junk[8]; for (int i = 0; i < 8; i++) junk[i] = -99; return 0.5f + junk[0] * 0; }\n"
        "int main(void) {\n"
        "  for (int i = 0; i < 4; i++) { A[i] = 1 + i; B[i] = 2 + i; }\n"
        "  CALC();\n"
        "  printf(\"%g %g %g %g %d\\n\", R[0], R[1], R[2], R[3], G);\n  return 0;\n}\n";
    EXPECT_EQ(assembleAndRun(harness), "2.5 6.5 12.5 20.5 12345\n") << s;
}

// A vector of three singles that ends where the readable memory ends is
// loaded, computed on and copied without reading the bytes after it.
TEST_F(SseTest, ThreeSinglesAreReadWithoutTheBytesAfterThem) {
    start();
    SymbolRecord *p = global("P", typeAddPtr(btSingle)), *q = global("Q", typeAddPtr(btSingle));
    SymbolRecord *r = global("R", btSingle, 16);
    auto at = [&](SymbolRecord *ptr) { return w(astMakeDeref(v(ptr), btSingle, nullptr, 0), 3); };
    body(proc("CALC", typeNone), {
        set(r, bop(opMul, at(p), bop(opAdd, at(p), at(p), 3), 3), 3),
        w(astMakeAssign(at(q), at(p), 0), 3),
    });
    std::string s = finish();
    std::string harness =
        "#define _DEFAULT_SOURCE\n#include <stdio.h>\n#include <sys/mman.h>\n"
        "extern float *P, *Q, R[4];\nvoid CALC(void);\n"
        "int main(void) {\n"
        "  char *page = mmap(0, 8192, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);\n"
        "  mprotect(page + 4096, 4096, PROT_NONE);\n"
        "  P = (float *)(page + 4096) - 3; Q = (float *)page;\n"
        "  P[0] = 1; P[1] = 2; P[2] = 3; Q[3] = -7; R[3] = -7;\n"
        "  CALC();\n"
        "  printf(\"%g %g %g %g %g %g %g %g\\n\", R[0], R[1], R[2], R[3], Q[0], Q[1], Q[2], Q[3]);\n"
        "  return 0;\n}\n";
    EXPECT_EQ(assembleAndRun(harness), "2 8 18 -7 1 2 3 -7\n") << s;
}

// The handlers called with fixed operands: a scalar move between registers
// uses a form that has a register operand, and a float stored into a byte
// takes a temporary register that has a byte form, even when the only free
// ones are esi and edi.
class SseHandlerTest : public SseTest {
protected:
    VirtualReg reg(uint32_t type, int32_t r) {
        VirtualReg x{};
        x.kind = vrReg;
        x.dtype = type;
        x.reg = r;
        x.sse = 1;
        return x;
    }
    VirtualReg mem(uint32_t type, SymbolRecord *sym) {
        VirtualReg x{};
        x.kind = vrVar;
        x.dtype = type;
        x.reg = -1;
        x.sse = 1;
        x.sym = sym;
        x.offset = 0;
        return x;
    }
    // Runs the handler of a slot with only the given integer registers free
    // (esi and edi count as used by the procedure).
    void call(int32_t slot, VirtualReg a, VirtualReg b, uint32_t freeInts) {
        AsmqNode node{};
        node.freeMask[0] = freeInts;
        node.freeMask[1] = 0x80u;
        asmq.current = &node;
        asmq.usedMask[0] |= (1u << xrEsi) | (1u << xrEdi);
        x86PutRaw("#mark\r\n");
        x86OpHandlerTable[slot].binary(&a, &b);
        x86PutRaw("#end\r\n");
        asmq.current = nullptr;
    }
    static std::string between(const std::string &s, size_t from) {
        size_t a = s.find("#mark\n", from), e = s.find("#end\n", a);
        if (a == std::string::npos || e == std::string::npos) return "";
        return s.substr(a + 6, e - a - 6);
    }
};

TEST_F(SseHandlerTest, RegisterMovesHaveRegisterForms) {
    start();
    call(xopLoadII + 5, reg(btDouble, 1), reg(btDouble, 2), 0);
    call(xopLoadII + 5, reg(btSingle, 3), reg(btSingle, 4), 0);
    call(xopMovF, reg(btDouble, 5), reg(btDouble, 6), 0);
    std::string s = finish();
    size_t at = 0;
    std::vector<std::string> got;
    for (int i = 0; i < 3; i++) {
        got.push_back(between(s, at));
        at = s.find("#end\n", s.find("#mark\n", at)) + 1;
    }
    EXPECT_EQ(got[0], "movaps xmm1, xmm2\n");
    EXPECT_EQ(got[1], "movaps xmm3, xmm4\n");
    EXPECT_EQ(got[2], "movaps xmm5, xmm6\n");
    EXPECT_EQ(assembleOnly(), "") << s;
}

TEST_F(SseHandlerTest, FloatStoredIntoAByteUsesAByteRegister) {
    start();
    SymbolRecord *byteVar = global("BV", btByte), *ubyteVar = global("UBV", btUbyte);
    const uint32_t esiEdi = (1u << xrEsi) | (1u << xrEdi);
    struct Case {
        SymbolRecord *dst;
        uint32_t dtype;
        uint32_t freeInts;
    };
    const Case cases[] = {
        {byteVar, btByte, esiEdi},                     // only esi and edi free
        {ubyteVar, btUbyte, esiEdi | (1u << xrEcx)},   // ecx free as well
        {byteVar, btByte, 0},                          // nothing free
    };
    for (const Case &c : cases) call(xopStoreII + 4 * dcInt + dcFloat, mem(c.dtype, c.dst), reg(btDouble, 3), c.freeInts);
    std::string s = finish();
    size_t at = 0;
    for (const Case &c : cases) {
        std::string got = between(s, at);
        at = s.find("#end\n", s.find("#mark\n", at)) + 1;
        for (const char *name : {"esi", "edi", ", si\n", ", di\n"})
            EXPECT_EQ(got.find(name), std::string::npos) << got;
        EXPECT_NE(got.find("cvtsd2si"), std::string::npos) << got;
        if (c.freeInts & (1u << xrEcx)) EXPECT_NE(got.find("mov byte ptr [UBV], cl"), std::string::npos) << got;
        else EXPECT_NE(got.find("push "), std::string::npos) << got;
    }
    EXPECT_EQ(assembleOnly(), "") << s;
}

// Compares: comiss or comisd (a single against a double is widened in
// xmm7), then a jump, or -1/0 in the result register: through dl for esi
// and edi (exchanged with edx when edx is busy), through a label on the 386.
TEST_F(SseHandlerTest, ComparesMakeTruthValuesInEveryRegister) {
    start();
    SymbolRecord *dv = global("DV", btDouble), *label = symtabCreateLabel(nullptr, 0);
    struct Case {
        int32_t slot, cpu;
        int32_t result; // -1: a jump to the label
        uint32_t leftType;
        bool rightInMemory;
        uint32_t freeInts;
        const char *expected;
    };
    // Below, equal and their kin also test the unordered (NaN) flag.
    const Case cases[] = {
        {xopCmpGtI + 1, cpu686, xrEsi, btDouble, false, 1u << xrEdx,
         "comisd xmm1, xmm2\nseta\tdl\nmov esi, edx\nshr esi, 1\nsbb esi, esi\n"},
        {xopCmpLtI + 1, cpu686, xrEdi, btDouble, false, 0,
         "comisd xmm1, xmm2\nmov edi, 0\njp "},
        {xopCmpEqI + 1, cpu686, xrEax, btSingle, true, 0,
         "cvtss2sd xmm7, xmm1\ncomisd xmm7, qword ptr [DV]\nmov eax, 0\njp "},
        {xopCmpGeI + 1, cpu686, -1, btDouble, true, 0, "comisd xmm1, qword ptr [DV]\njae "},
        {xopCmpLeI + 1, cpu386, xrEcx, btSingle, false, 0, "comiss xmm1, xmm2\nmov ecx, 0\njp "},
    };
    std::vector<std::string> got;
    for (const Case &c : cases) {
        core.optionValues.cpu = c.cpu;
        AsmqNode node{};
        node.freeMask[0] = c.freeInts;
        asmq.current = &node;
        VirtualReg r = reg(btLong, c.result), a = reg(c.leftType, 1);
        VirtualReg b = c.rightInMemory ? mem(btDouble, dv) : reg(c.leftType, 2);
        x86PutRaw("#mark\r\n");
        x86OpHandlerTable[c.slot].compare(c.result >= 0 ? &r : nullptr, label, &a, &b);
        x86PutRaw("#end\r\n");
        asmq.current = nullptr;
    }
    core.optionValues.cpu = cpu686;
    std::string s = finish();
    size_t at = 0;
    for (const Case &c : cases) {
        std::string text = between(s, at);
        at = s.find("#end\n", s.find("#mark\n", at)) + 1;
        EXPECT_EQ(text.substr(0, std::strlen(c.expected)), c.expected) << text;
    }
}

// The fast sine takes ecx and edx and the highest free xmm register when it
// can; with every register busy it saves ecx, eax and xmm0 above the sign
// word and restores them in the same order.
TEST_F(SseHandlerTest, FastSineSavesOnlyBusyRegisters) {
    core.optionValues.fpMode = 1;
    start();
    VirtualReg none{};
    struct Case {
        uint32_t freeInts, freeFloats;
        const char *first, *saves, *restores, *last;
    };
    const Case cases[] = {
        {(1u << xrEcx) | (1u << xrEdx), (1u << 5) | 0x80u, "sub esp, 4\n", "", "", "add esp, 4\n"},
        {0, 0x80u, "sub esp, 16\n", "mov [esp+4], ecx\nmov [esp+8], eax\nmovss [esp+12], xmm0\n",
         "mov ecx, [esp+4]\nmov eax, [esp+8]\nmovss xmm0, [esp+12]\n", "add esp, 16\n"},
    };
    for (const Case &c : cases) {
        AsmqNode node{};
        node.freeMask[0] = c.freeInts;
        node.freeMask[1] = c.freeFloats;
        asmq.current = &node;
        VirtualReg r = reg(btSingle, 2);
        x86PutRaw("#mark\r\n");
        x86OpHandlerTable[xopSin].binary(&r, &none);
        x86PutRaw("#end\r\n");
        asmq.current = nullptr;
    }
    std::string s = finish();
    size_t at = 0;
    for (const Case &c : cases) {
        std::string text = between(s, at);
        at = s.find("#end\n", s.find("#mark\n", at)) + 1;
        EXPECT_EQ(text.find(c.first), 0u) << text;
        EXPECT_EQ(text.find(std::string(c.first) + c.saves + "movss [esp], xmm2\n"), 0u) << text;
        EXPECT_NE(text.find(std::string(c.restores) + c.last), std::string::npos) << text;
        EXPECT_EQ(text.size() - text.rfind(c.last), std::strlen(c.last)) << text;
    }
    EXPECT_NE(s.find("cvtsi2ss  xmm5, ecx\n"), std::string::npos) << s;
    EXPECT_NE(s.find("cvtsi2ss  xmm0, ecx\n"), std::string::npos) << s;
    EXPECT_EQ(assembleOnly(), "") << s;
}
