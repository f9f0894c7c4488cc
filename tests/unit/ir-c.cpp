// The C backend through trees built by hand: modules are emitted through the
// real "gcc" table, the C file is compiled by gcc with the driver's warning
// flags made errors, linked with a small C harness that includes it, run,
// and its output compared. Texts are compared only where no program shows
// the rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "ast-expr.h"
#include "ir-c.h"
#include "emit-harness.h"
#include "module-fixture.h"
#include "symb-mangle.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-var.h"
#include "zq-include.h"

// The warnings gcc must not give about generated code (beyond the unused
// labels and variables that the generated frame leaves on purpose).
static const char *const strictFlags =
    "-Wall -Wno-unused -Wno-main -Werror -Werror-implicit-function-declaration "
    "-fno-strict-aliasing -fwrapv -frounding-math -fno-math-errno";

class CbeTest : public testing::TestWithParam<int32_t> {
protected:
    std::string dir;
    bool started = false;

    void SetUp() override { setUpEmitTarget(GetParam(), beGcc, false, "/tmp/zqc-cbe-XXXXXX", &dir); }

    void TearDown() override {
        if (started) coreModuleFinish();
        std::system(("rm -rf '" + dir + "'").c_str());
    }

    bool is64() const { return GetParam() == cpuX86_64; }

    // A module that is not the main one: its implicit procedure is a module
    // constructor, so the harness brings main.
    void start(const char *source = "t.bas") {
        started = true;
        beginEmitModule(dir, "t.c", source);
    }

    std::string finish() {
        endEmitModule();
        started = false;
        return readText(dir + "/t.c");
    }

    static SymbolRecord *global(const char *name, TypeWord type) {
        return symtabCreateSymbol(scoNoDupCheck, nullptr, &symtab.globalNs.table.members,
                                  &symtab.globalNs.table.hash, scVariable, name, nullptr, type,
                                  nullptr, saShared, 0);
    }

    static SymbolRecord *proc(const char *name, TypeWord type) { return newCdeclProc(name, type); }

    // A procedure of statements that store into globals.
    static void body(SymbolRecord *p, const std::vector<SyntaxNode *> &stmts) { emitBody(p, stmts); }

    static SyntaxNode *v(SymbolRecord *sym) { return astMakeVar(sym, 0, typeNone, nullptr); }
    static SyntaxNode *ic(int64_t value, TypeWord type = btLong) {
        return astMakeIntConst(value, type, nullptr);
    }
    static SyntaxNode *set(SymbolRecord *target, SyntaxNode *value) {
        return astMakeAssign(v(target), value, 0);
    }
    static SyntaxNode *bop(int32_t op, SyntaxNode *l, SyntaxNode *r) {
        return astMakeBinOp(op, l, r, nullptr, 0);
    }

    // gcc with the strict flags on the harness that includes the generated
    // file; the program's output, or the compiler's complaint.
    std::string compileAndRun(const std::string &harness, bool debug = false) {
        writeText(dir + "/h.c", "#include \"t.c\"\n" + harness);
        int status = 0;
        std::string cmd = std::string("gcc ") + (is64() ? "-m64 " : "-m32 ") + strictFlags +
                          (debug ? " -g -O0" : " -O1") + " -masm=intel -o '" + dir + "/h' '" + dir +
                          "/h.c' -lm";
        std::string out = runCapture(cmd, &status);
        if (status != 0) return "gcc failed:\n" + out;
        return runCapture("'" + dir + "/h'", &status);
    }
};

INSTANTIATE_TEST_SUITE_P(Cpus, CbeTest, testing::Values(cpu686, cpuX86_64),
                         [](const testing::TestParamInfo<int32_t> &info) {
                             return info.param == cpu686 ? std::string("x86")
                                                         : std::string("x86_64");
                         });

// Arithmetic, comparisons, conversions and calls through one module: every
// result is stored into a global the harness prints.
TEST_P(CbeTest, ArithmeticComparisonsConversionsAndCallsRun) {
    start();
    SymbolRecord *a = global("A", btLong), *b = global("B", btLong);
    SymbolRecord *r[8];
    const char *names[8] = {"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7"};
    for (int i = 0; i < 8; i++) r[i] = global(names[i], btLong);
    SymbolRecord *d = global("D", btDouble), *u = global("U", btUbyte), *q = global("Q", btLongint);
    SymbolRecord *flag = global("F", btBoolean);
    SymbolRecord *twice = proc("TWICE", btLong);
    SymbolRecord *calc = proc("CALC", typeNone);
    // TWICE returns A + A through its result variable.
    astOpenProcedure(twice, zqFalse);
    SymbolRecord *result = twice->proc.ext->resultVar; // declared by its DECL
    astAddStatement(set(result, bop(opAdd, v(a), v(a))));
    SyntaxNode *load = astNewNode(nkLoad, btLong, nullptr);
    for (int64_t &w : load->payload) w = 0;
    load->payload[0] = 1;
    load->l = v(result);
    astAddStatement(load);
    EXPECT_TRUE(astCloseProcedure(zqFalse));
    body(calc, {
        set(r[0], bop(opMul, bop(opAdd, v(a), v(b)), ic(3))),         // (a + b) * 3
        set(r[1], bop(opSub, v(a), bop(opSub, v(b), ic(1)))),         // a - (b - 1)
        set(r[2], bop(opIntDiv, v(a), v(b))),                         // a \ b
        set(r[3], bop(opMod, v(a), v(b))),                            // a MOD b
        set(r[4], bop(opLt, v(a), v(b))),                             // -1 when true
        set(r[5], bop(opShl, v(a), ic(3))),
        set(r[6], astMakeCall(twice, nullptr)),                       // a call's result
        set(r[7], bop(opEqv, v(a), v(b))),
        set(d, bop(opDiv, v(a), v(b))),                               // double division
        set(u, bop(opAdd, v(a), ic(200))),                            // wraps in a ubyte
        set(q, bop(opMul, astMakeConversion(btLongint, nullptr, v(a), 0, nullptr),
                   ic(1000000000, btLongint))),
        set(flag, bop(opGt, v(a), v(b))),                             // boolean: 1
    });
    std::string c = finish();
    std::string harness =
        "#include <stdio.h>\n"
        "int main(void) {\n"
        "  A$ = 17; B$ = -5; CALC();\n"
        "  printf(\"%d %d %d %d %d %d %d %d\\n\", R0$, R1$, R2$, R3$, R4$, R5$, R6$, R7$);\n"
        "  printf(\"%.4f %u %lld %d\\n\", D$, U$, (long long)Q$, F$);\n"
        "  return 0;\n}\n";
    EXPECT_EQ(compileAndRun(harness), "36 23 -3 2 0 136 34 21\n-3.4000 217 17000000000 1\n") << c;
}

// The most negative 32- and 64-bit constants keep their sign and width:
// widened to 64 bits or made double they stay negative.
TEST_P(CbeTest, MostNegativeConstantsStaySignedAndOfTheirWidth) {
    start(); // the type table of the target
    EXPECT_EQ(cbeIntConstText(btLong, INT32_MIN), "(-2147483647 - 1)");
    EXPECT_EQ(cbeIntConstText(btLongint, INT64_MIN), "(-9223372036854775807ll - 1)");
    std::string harness = "#include <stdio.h>\n"
                          "int main(void) {\n"
                          "  long long w = " + cbeIntConstText(btLong, INT32_MIN) + ";\n"
                          "  double x = " + cbeIntConstText(btLongint, INT64_MIN) + ";\n"
                          "  printf(\"%lld %d %g %d\\n\", w, (int)sizeof(" +
                          cbeIntConstText(btLong, INT32_MIN) + "), x, (int)sizeof(" +
                          cbeIntConstText(btLongint, INT64_MIN) + "));\n"
                          "  return 0;\n}\n";
    finish();
    EXPECT_EQ(compileAndRun(harness), "-2147483648 4 -9.22337e+18 8\n");
}

// Compile-time info: the strings, given escaped for assembler text, come back
// byte for byte, a separator never merging with a following digit, quotes
// and backslashes kept.
TEST_P(CbeTest, CompileTimeInfoKeepsEveryStringApart) {
    start();
    irActiveTable.slotCtInfoBegin();
    for (const char *text : {"-lfoo", "1bar", "7", "a\\\"b\\\\c"}) irActiveTable.slotCtInfoString(text);
    irActiveTable.slotCtInfoEnd();
    std::string c = finish();
    EXPECT_NE(c.find("__attribute__((used, section(\".zqctinf\"))) __zqctinf[] = \""),
              std::string::npos);
    std::string harness = "#include <stdio.h>\n"
                          "int main(void) {\n"
                          "  for (unsigned i = 0; i < sizeof __zqctinf; i++)\n"
                          "    putchar(__zqctinf[i] ? __zqctinf[i] : '|');\n"
                          "  return 0;\n}\n";
    EXPECT_EQ(compileAndRun(harness), std::string("-lfoo|1bar|7|a\"b\\c|")) << c;
}

// With debug information every statement carries the "#line" of the BASIC
// line its marker names: gdb stops at that line and prints the local there.
TEST_P(CbeTest, DebugBuildStopsAtASourceLineAndShowsALocal) {
    if (std::system("command -v gdb > /dev/null") != 0) GTEST_SKIP() << "no gdb";
    core.optionValues.debugInfo = zqTrue;
    start();
    SymbolRecord *r = global("R", btLong);
    SymbolRecord *p = proc("STEP", typeNone);
    astOpenProcedure(p, zqFalse);
    SymbolRecord *x = symtabCreateSymbol(scoNoDupCheck, nullptr, &p->proc.locals, nullptr,
                                         scVariable, "X", nullptr, btLong, nullptr, saTemp, 0);
    x->scopeLevel = 1;
    auto line = [](int32_t n) {
        SyntaxNode *dbg = astNewNode(nkDbg, astNoType, nullptr);
        for (int64_t &w : dbg->payload) w = 0;
        dbg->payload[0] = n;
        dbg->payload[2] = opDbgLineIni;
        return dbg;
    };
    for (SyntaxNode *s : {line(3), set(x, ic(17)), line(4), set(r, bop(opMul, v(x), ic(2)))})
        astAddStatement(s);
    EXPECT_TRUE(astCloseProcedure(zqFalse));
    std::string c = finish();
    EXPECT_NE(c.find("#line 4 \"t.bas\"\r\n\tR$ = "), std::string::npos) << c;
    EXPECT_EQ(c.find("#line 0 \"t.bas\"\r\ntypedef"), std::string::npos) << "prelude has no #line";
    ASSERT_EQ(compileAndRun("int main(void) { STEP(); return R$ == 34 ? 0 : 1; }\n", true), "");
    int status = 0;
    std::string out = runCapture("cd '" + dir + "' && gdb -batch -ex 'break t.bas:4' -ex run "
                                 "-ex 'print X$1' ./h",
                                 &status);
    EXPECT_NE(out.find("t.bas:4"), std::string::npos) << out;
    EXPECT_NE(out.find("$1 = 17"), std::string::npos) << out;
}

// A structure that points to itself is declared before its first use with a
// forward declaration and a size check; its fields, the elements of a fixed
// array and the bytes of a literal (escapes broken where a hex digit or a
// trigraph follows) are what the harness reads back.
TEST_P(CbeTest, StructuresArraysAndLiteralsRun) {
    start();
    SymbolRecord *node = symtabBeginStruct(nullptr, nullptr, nullptr, "NODE", nullptr, zqFalse, 0,
                                           zqFalse, 0, 0);
    symtabAddField(node, "NEXT", 0, nullptr, typeAddPtr(btStruct), node, 0, 0, 0);
    SymbolRecord *fx = symtabAddField(node, "X", 0, nullptr, btLong, nullptr, 0, 0, 0);
    SymbolRecord *fd = symtabAddField(node, "D", 0, nullptr, btDouble, nullptr, 0, 0, 0);
    symtabEndStruct(node, zqFalse);
    SymbolRecord *p = global("P", btStruct);
    p->subtype = node;
    p->length = node->length;
    SymbolRecord *arr = global("ARR", btLong);
    arr->var.dimCount = 1;
    arr->var.dims = static_cast<ArrayDim *>(std::malloc(sizeof(ArrayDim)));
    arr->var.dims[0] = {0, 4};
    arr->length = 20;
    SymbolRecord *s = global("S", typeAddPtr(btZstring));
    SymbolRecord *fill = proc("FILL", typeNone);
    const char text[] = {'a', 10, 'b', 10, 'Q', '?', '?', '(', '"', '\\', 0};
    body(fill, {
        astMakeAssign(astMakeVar(p, fx->offset, btLong, nullptr), ic(41), 0),
        astMakeAssign(astMakeVar(p, fd->offset, btDouble, nullptr),
                      astMakeFloatConst(0.25, btDouble), 0),
        astMakeAssign(astMakeVar(arr, 8, btLong, nullptr), ic(7), 0),
        astMakeAssign(astMakeVar(p, 0, typeAddPtr(btStruct), node), astMakeAddrOf(v(p)), 0),
        set(s, astMakeAddrOf(astMakeZstrLiteral(text))),
    });
    std::string tag = std::string("struct $") + symtabMangledName(node);
    std::string c = finish();
    EXPECT_EQ(c.find(tag + ";\r\n" + tag + " {\r\n\t" + tag + "* NEXT;\r\n"), c.find(tag)) << c;
    EXPECT_NE(c.find("__ZQ_STATIC_ASSERT( sizeof( " + tag + " ) == "), std::string::npos);
    EXPECT_NE(c.find("int32 ARR$[5];"), std::string::npos);
    std::string harness =
        "#include <stdio.h>\n"
        "int main(void) {\n"
        "  FILL();\n"
        "  printf(\"%d %g %d %d\\n\", P$.X, P$.D, ARR$[2], P$.NEXT == &P$);\n"
        "  for (const uint8 *c = S$; *c; c++) printf(\"%02x\", *c);\n"
        "  return 0;\n}\n";
    EXPECT_EQ(compileAndRun(harness), "41 0.25 7 1\n610a620a513f3f28225c") << c;
}

// Jump tables, rounding conversions and a static initialiser through the
// backend's operations as the trees call them.
TEST_P(CbeTest, JumpTablesConversionsAndInitialisersRun) {
    start();
    SymbolRecord *x = global("X", btUlong), *r = global("R", btLong);
    SymbolRecord *d = global("D", btDouble), *i = global("I", btLong);
    SymbolRecord *u = global("U", btUlongint), *f = global("F", btSingle);
    SymbolRecord *pick = proc("PICK", typeNone);
    pick->status |= ssAccessed;
    SymbolRecord *la = astNewAnonymousLabel(), *lb = astNewAnonymousLabel();
    SymbolRecord *ld = astNewAnonymousLabel(), *le = astNewAnonymousLabel();
    const IrBackendTable &t = irActiveTable;
    t.slotProcBegin(pick, nullptr);
    const int64_t values[] = {0, 2};
    SymbolRecord *const labels[] = {la, lb};
    t.slotJumpTable(t.slotNewVregVar(btUlong, nullptr, x, 0), nullptr, values, labels, 2, ld, 5, 2);
    for (auto [label, value] : {std::pair{la, 10}, std::pair{lb, 20}, std::pair{ld, 30}}) {
        t.slotLabel(label);
        t.slotStore(t.slotNewVregVar(btLong, nullptr, r, 0), t.slotNewVregImmInt(btLong, nullptr, value));
        if (label != ld) t.slotBranch(opJmp, le);
    }
    t.slotLabel(le);
    VirtualReg *rounded = t.slotNewVregReg(btLong, nullptr);
    t.slotConvert(rounded, t.slotNewVregVar(btDouble, nullptr, d, 0));
    t.slotStore(t.slotNewVregVar(btLong, nullptr, i, 0), rounded);
    VirtualReg *big = t.slotNewVregReg(btUlongint, nullptr);
    t.slotConvert(big, t.slotNewVregVar(btSingle, nullptr, f, 0));
    t.slotStore(t.slotNewVregVar(btUlongint, nullptr, u, 0), big);
    t.slotProcEnd(pick, nullptr, nullptr);
    // A static array initialised at file level: { 1, 2, 3 }.
    SymbolRecord *tbl = global("TBL", btLong);
    tbl->var.dimCount = 1;
    tbl->var.dims = static_cast<ArrayDim *>(std::malloc(sizeof(ArrayDim)));
    tbl->var.dims[0] = {1, 3};
    t.slotVarInitBegin(tbl);
    t.slotVarInitScopeBegin(tbl, zqTrue);
    for (int64_t n : {1, 2, 3}) t.slotVarInitInt(tbl, n);
    t.slotVarInitScopeEnd();
    t.slotVarInitEnd(tbl);
    tbl->attrs |= saExtern; // defined above: no second definition at module end
    std::string c = finish();
    EXPECT_NE(c.find("int32 TBL$[3] = { 1, 2, 3 };"), std::string::npos) << c;
    EXPECT_NE(c.find("if( (X$ - 5u) > 2u ) goto "), std::string::npos) << c;
    std::string harness =
        "#include <stdio.h>\n"
        "int main(void) {\n"
        "  const double ds[] = {2.5, 3.5, -2.5, 7.4};\n"
        "  for (unsigned k = 3; k <= 9; k++) { X$ = k; D$ = ds[k % 4]; F$ = 3e9f; PICK();\n"
        "    printf(\"%d:%d:%d \", (int)k, R$, I$); }\n"
        "  printf(\"%llu %d\\n\", (unsigned long long)U$, TBL$[0] + TBL$[1] + TBL$[2]);\n"
        "  return 0;\n}\n";
    EXPECT_EQ(compileAndRun(harness),
              "3:30:7 4:30:2 5:10:4 6:30:-2 7:20:7 8:30:2 9:30:4 3000000000 6\n")
        << c;
}

// Procedure headers by target and calling convention, and the texts of the
// frame that no program run can show.
TEST_P(CbeTest, HeadersAndFrameTextsByTarget) {
    if (GetParam() != cpu686) GTEST_SKIP() << "the cases name their own targets";
    struct Case {
        int32_t os, cpu, callConv;
        bool withParams;
        const char *prototype;
    };
    const Case cases[] = {
        {osLinux, cpu686, ccStdcall, true, "int32 __attribute__((stdcall)) F( int32, double )"},
        {osWin32, cpu686, ccStdcall, true, "int32 __stdcall F( int32, double ) asm(\"_F@12\")"},
        {osLinux, cpuX86_64, ccStdcall, true, "int32 F( int32, double )"},
        {osLinux, cpu686, ccPascal, true, "int32 __attribute__((stdcall)) F( double, int32 )"},
        {osLinux, cpu686, ccCdecl, false, "int32 F( void )"},
    };
    for (const Case &k : cases) {
        core.optionValues.targetOs = k.os;
        core.optionValues.cpu = k.cpu;
        coreApplyTarget();
        start();
        SymbolRecord *f = proc("F", btLong);
        f->proc.callConv = k.callConv;
        if (k.withParams)
            for (auto [name, type] : {std::pair{"A", btLong}, std::pair{"B", btDouble}}) {
                SymbolRecord *p = symtabCreateSymbol(scoNoDupCheck, nullptr, &f->proc.params,
                                                     nullptr, scParam, name, nullptr, type,
                                                     nullptr, saParamByVal, 0);
                p->param.mode = pmByVal;
                p->length = type == btDouble ? 8 : 4;
                f->proc.paramCount++;
            }
        EXPECT_EQ(cbeProcHeader(f, 1), k.prototype) << k.os << " " << k.cpu;
        finish();
    }
    // A backslash in the source name is doubled in "#line"; a comment ending
    // in a backslash cannot continue onto the next line; a label outside a
    // body and a comment of blanks write nothing.
    core.optionValues.debugInfo = zqTrue;
    start("dir\\t.bas");
    SymbolRecord *g = proc("G", typeNone);
    g->status |= ssAccessed;
    const IrBackendTable &t = irActiveTable;
    t.slotLabel(astNewAnonymousLabel());
    t.slotProcBegin(g, nullptr);
    t.slotComment("  ends in \\ ");
    t.slotComment("   ");
    t.slotProcEnd(g, nullptr, nullptr);
    std::string c = finish();
    EXPECT_NE(c.find("#line 0 \"dir\\\\t.bas\"\r\nvoid G( void )\r\n"), std::string::npos) << c;
    EXPECT_NE(c.find("\t// ends in \\not_an_escape\r\n#line"), std::string::npos) << c;
    EXPECT_EQ(c.find("label$"), std::string::npos) << c;
    EXPECT_EQ(c.find("//  "), std::string::npos) << c;
}
