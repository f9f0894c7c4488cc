// The x86 backend through trees built by hand: modules are emitted through
// the real "gas" table, the assembler file is assembled by as --32, linked
// with a small C harness compiled by gcc -m32, run, and its output
// compared. Texts are compared only where no program shows the rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ast-expr.h"
#include "emit-x86.h"
#include "module-fixture.h"
#include "symb-mangle.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-type.h"
#include "symb-var.h"
#include "zq-include.h"

static std::string readText(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

static void writeText(const std::string &name, const std::string &text) {
    std::ofstream(name, std::ios::binary) << text;
}

static std::string runCapture(const std::string &command, int *status) {
    std::string out;
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    *status = pclose(pipe);
    return out;
}

class GasTest : public testing::TestWithParam<int32_t> {
protected:
    std::string dir;
    bool started = false;

    void SetUp() override {
        resetCore();
        core.optionValues.targetOs = osLinux;
        core.optionValues.cpu = GetParam();
        core.optionValues.backend = beGas;
        core.optionValues.maxErrors = 1000;
        coreApplyDialect();
        coreApplyTarget();
        char pattern[] = "/tmp/zqc-gas-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }

    void TearDown() override {
        if (started) coreModuleFinish();
        std::system(("rm -rf '" + dir + "'").c_str());
    }

    // A module that is not the main one: the harness brings main.
    void start(const char *source = "t.bas") {
        coreModuleBegin(zqFalse, "", 1);
        started = true;
        std::snprintf(core.inputFile.name, sizeof core.inputFile.name, "%s", source);
        core.inputFile.includedItem =
            coreFileSetAdd(nullptr, &core.includedFiles, core.inputFile.name);
        std::snprintf(core.outFileName, sizeof core.outFileName, "%s/t.asm", dir.c_str());
        ASSERT_TRUE(irActiveTable.slotModuleBegin());
        mainProcOpen();
    }

    std::string finish() {
        mainProcClose();
        irActiveTable.slotModuleEnd();
        coreModuleFinish();
        started = false;
        return readText(dir + "/t.asm");
    }

    static SymbolRecord *global(const char *name, TypeWord type) {
        SymbolRecord *sym = symtabCreateSymbol(scoNoDupCheck, nullptr, &symtab.globalNs.table.members,
                                               &symtab.globalNs.table.hash, scVariable, name,
                                               nullptr, type, nullptr, saShared | saPublic, 0);
        sym->length = symtabTypeSize(type, nullptr);
        sym->var.elementCount = 1;
        return sym;
    }

    static SymbolRecord *proc(const char *name, TypeWord type) {
        SymbolRecord *p = symtabCreateSymbol(
            scoNoDupCheck, nullptr, &symtab.globalNs.table.members, &symtab.globalNs.table.hash,
            scProc, name, nullptr, type, nullptr, saPublic, 0);
        p->proc.params = {p, nullptr, nullptr};
        p->proc.locals = {p, nullptr, nullptr};
        p->proc.realType = type;
        p->proc.callConv = ccCdecl;
        return p;
    }

    static void body(SymbolRecord *p, const std::vector<SyntaxNode *> &stmts) {
        astOpenProcedure(p, zqFalse);
        for (SyntaxNode *s : stmts) astAddStatement(s);
        EXPECT_TRUE(astCloseProcedure(zqFalse));
    }

    static SyntaxNode *v(SymbolRecord *sym) { return astMakeVar(sym, 0, typeNone, nullptr); }
    static SyntaxNode *ic(int64_t value, TypeWord type = btLong) {
        return astMakeIntConst(value, type, nullptr);
    }
    static SyntaxNode *fc(double value, TypeWord type = btDouble) { return astMakeFloatConst(value, type); }
    static SyntaxNode *set(SymbolRecord *target, SyntaxNode *value) {
        return astMakeAssign(v(target), value, 0);
    }
    static SyntaxNode *bop(int32_t op, SyntaxNode *l, SyntaxNode *r) {
        return astMakeBinOp(op, l, r, nullptr, bopResultReg);
    }
    static SyntaxNode *conv(TypeWord type, SyntaxNode *e) {
        return astMakeConversion(type, nullptr, e, 0, nullptr);
    }

    // as --32 on the module, gcc -m32 on the harness, linked and run; the
    // program's output, or the tool's complaint.
    std::string assembleAndRun(const std::string &harness) {
        writeText(dir + "/h.c", harness);
        int status = 0;
        std::string out = runCapture("as --32 --fatal-warnings -o '" + dir + "/t.o' '" + dir + "/t.asm'", &status);
        if (status != 0) return "as failed:\n" + out;
        out = runCapture("gcc -m32 -no-pie -O1 -w -o '" + dir + "/h' '" + dir + "/h.c' '" + dir +
                             "/t.o' -lm -Wl,--fatal-warnings",
                         &status);
        if (status != 0) return "link failed:\n" + out;
        return runCapture("'" + dir + "/h'", &status);
    }
};

INSTANTIATE_TEST_SUITE_P(Cpus, GasTest, testing::Values(cpu486, cpu686),
                         [](const testing::TestParamInfo<int32_t> &info) {
                             return info.param == cpu486 ? std::string("i486") : std::string("i686");
                         });

// Arithmetic, comparisons, conversions and calls through one module: every
// result is stored into a global the harness prints.
TEST_P(GasTest, ArithmeticComparisonsConversionsAndCallsRun) {
    start();
    SymbolRecord *a = global("A", btLong), *b = global("B", btLong);
    SymbolRecord *r[8];
    const char *names[8] = {"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7"};
    for (int i = 0; i < 8; i++) r[i] = global(names[i], btLong);
    SymbolRecord *d = global("D", btDouble), *u = global("U", btUbyte), *q = global("Q", btLongint);
    SymbolRecord *flag = global("F", btBoolean);
    SymbolRecord *twice = proc("TWICE", btLong);
    SymbolRecord *calc = proc("CALC", typeNone);
    astOpenProcedure(twice, zqFalse);
    SymbolRecord *result = twice->proc.ext->resultVar;
    result->attrs |= saTemp;
    astAddStatement(set(result, bop(opAdd, v(a), v(a))));
    SyntaxNode *load = astNewNode(nkLoad, btLong, nullptr);
    for (int64_t &w : load->payload) w = 0;
    load->payload[0] = 1;
    load->l = v(result);
    astAddStatement(load);
    EXPECT_TRUE(astCloseProcedure(zqFalse));
    body(calc, {
        set(r[0], bop(opMul, bop(opAdd, v(a), v(b)), ic(3))),
        set(r[1], bop(opSub, v(a), bop(opSub, v(b), ic(1)))),
        set(r[2], bop(opIntDiv, v(a), v(b))),
        set(r[3], bop(opMod, v(a), v(b))),
        set(r[4], bop(opLt, v(a), v(b))),
        set(r[5], bop(opShl, v(a), ic(3))),
        set(r[6], astMakeCall(twice, nullptr)),
        set(r[7], bop(opEqv, v(a), v(b))),
        set(d, bop(opDiv, v(a), v(b))),
        set(u, bop(opAdd, v(a), ic(200))),
        set(q, bop(opMul, conv(btLongint, v(a)), ic(1000000000, btLongint))),
        set(flag, bop(opGt, v(a), v(b))),
    });
    std::string s = finish();
    std::string harness =
        "#include <stdio.h>\n"
        "extern int A, B, R0, R1, R2, R3, R4, R5, R6, R7; extern double D;\n"
        "extern unsigned char U, F; extern long long Q; void CALC(void);\n"
        "int main(void) {\n"
        "  A = 17; B = -5; CALC();\n"
        "  printf(\"%d %d %d %d %d %d %d %d\\n\", R0, R1, R2, R3, R4, R5, R6, R7);\n"
        "  printf(\"%.4f %u %lld %d\\n\", D, U, Q, F);\n"
        "  return 0;\n}\n";
    EXPECT_EQ(assembleAndRun(harness), "36 23 -3 2 0 136 34 21\n-3.4000 217 17000000000 1\n") << s;
}
