// The x86 backend through trees built by hand: modules are emitted through
// the real "gas" table, the assembler file is assembled by as --32, linked
// with a small C harness compiled by gcc -m32, run, and its output
// compared. Texts are compared only where no program shows the rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ast-decl.h"
#include "ast-expr.h"
#include "emit-x86.h"
#include "emit.h"
#include "hlp-str.h"
#include "emit-harness.h"
#include "module-fixture.h"
#include "symb-mangle.h"
#include "symb-lookup.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-type.h"
#include "symb-var.h"
#include "zq-include.h"

// The fixture runs a whole compile and run cycle for one processor. A test calls start(), makes
// globals and procedures, hands statement trees to body(), takes the assembler text from finish()
// and gives a C harness to assembleAndRun(). finish() has to come before assembleAndRun(), because
// the module text is complete only once the module is ended.
class GasTest : public testing::TestWithParam<int32_t> {
protected:
    std::string dir;
    // True from start() to finish(). A failed ASSERT returns from the test between the two, and
    // TearDown then still has to close the open module before the directory is removed.
    bool started = false;

    void SetUp() override { setUpEmitTarget(GetParam(), beGas, false, "/tmp/zqc-gas-XXXXXX", &dir); }

    void TearDown() override {
        if (started) coreModuleFinish();
        std::system(("rm -rf '" + dir + "'").c_str());
    }

    // A module that is not the main one: the harness brings main.
    void start(const char *source = "t.bas") {
        started = true;
        beginEmitModule(dir, "t.asm", source);
    }

    // Ends the module before reading the file back, and clears the flag so that TearDown does not
    // finish it a second time. The text keeps the \r\n line ends of the output, which the text
    // comparisons in the tests spell out.
    std::string finish() {
        endEmitModule();
        started = false;
        return readText(dir + "/t.asm");
    }

    // The harness reaches these variables with extern under the same name, so the BASIC type here
    // and the C type there must agree in size and signedness.
    static SymbolRecord *global(const char *name, TypeWord type) {
        SymbolRecord *sym = symtabCreateSymbol(scoNoDupCheck, nullptr, &symtab.globalNs.table.members,
                                               &symtab.globalNs.table.hash, scVariable, name,
                                               nullptr, type, nullptr, saShared | saPublic, 0);
        // The length is the size of one element. Tests that need an array first create a scalar
        // here and then set dimCount, dims and elementCount themselves, so ARR ends up with length
        // 4 and ten elements.
        sym->length = symtabTypeSize(type, nullptr);
        sym->var.elementCount = 1;
        return sym;
    }

    static SymbolRecord *proc(const char *name, TypeWord type) { return newCdeclProc(name, type); }

    static void body(SymbolRecord *p, const std::vector<SyntaxNode *> &stmts) { emitBody(p, stmts); }

    // Tests call this again for each use of a variable instead of putting one node into two places
    // of a tree.
    static SyntaxNode *v(SymbolRecord *sym) { return astMakeVar(sym, 0, typeNone, nullptr); }
    // The type defaults to 32 bits, so constants for 64-bit operands name their type, as in
    // ic(1000000000, btLongint).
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
        // With -ffloat-store gcc writes floating variables to memory instead of keeping them in
        // wider x87 registers. The values the harness expects are then rounded to double just like
        // the results the module stores in its globals.
        return assembleAndRun32(dir, harness, "-ffloat-store ");
    }
};

// Runs the whole suite once for each processor, since the backend picks different instructions for
// them. The generator turns the number into a readable suffix; gtest accepts only letters, digits
// and underscores there.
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
    // TWICE is opened and closed by hand instead of through body(), because it returns a value:
    // the result variable has to be loaded for the caller as the last statement before the close.
    astOpenProcedure(twice, zqFalse);
    SymbolRecord *result = twice->proc.ext->resultVar;
    result->attrs |= saTemp;
    astAddStatement(set(result, bop(opAdd, v(a), v(a))));
    // This node is the return itself: it loads the result variable into the place where the caller
    // expects the function's value. The payload is cleared first so that word 0 is the only one
    // set.
    SyntaxNode *load = astNewNode(nkLoad, btLong, nullptr);
    for (int64_t &w : load->payload) w = 0;
    load->payload[0] = 1;
    load->l = v(result);
    astAddStatement(load);
    EXPECT_TRUE(astCloseProcedure(zqFalse));
    // With A = 17 and B = -5, R0 is (17 - 5) * 3 = 36 and R1 is 17 - (-5 - 1) = 23. Division
    // truncates toward zero, so R2 is -3 and R3 is 2. R7 is the complement of 17 xor -5, that is
    // of -22, which gives 21. Q widens A before multiplying, because 17000000000 does not fit in
    // 32 bits.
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
    // The final 1 is the boolean F, which is stored as 1 for true, although a comparison converted
    // to an integer type gives -1. The assembler text is printed only when the comparison fails.
    EXPECT_EQ(assembleAndRun(harness), "36 23 -3 2 0 136 34 21\n-3.4000 217 17000000000 1\n") << s;
}

// One operation of the limits table: the BASIC tree on A and B of a type,
// and the same in C on the harness's a and b.
struct LimitCase {
    int32_t op;      // OperatorCode
    const char *c;   // the C expression
    // Set for operators that take A alone. The harness still loops over b for them, which merely
    // repeats the check.
    bool unary;
};

// One row gives the module two inputs, A and B followed by the row's index, and the harness a
// table V with the same index. The constants in values must be in range for ctype, as they
// initialise an array of it.
struct LimitType {
    TypeWord type;
    const char *ctype;
    const char *values; // C initialisers of the input table
    const char *fmt;    // printf conversion of a result
};

// Every operation on a table of values at the type's limits gives what C
// gives; divisions only where C defines them.
TEST_P(GasTest, OperationsAtTheTypesLimitsMatchC) {
    // The lowest signed values are written as the negated maximum minus 1, because C reads
    // -2147483648 as the negation of a constant that does not fit in an int.
    static const LimitType types[] = {
        {btLong, "int", "0, 1, -1, 7, -7, 2147483647, -2147483647 - 1, 65536, 12345", "%d"},
        {btUlong, "unsigned", "0, 1, 7, 2147483647u, 2147483648u, 4294967295u, 65536, 3000000000u", "%u"},
        {btShort, "short", "0, 1, -1, 7, -7, 32767, -32768, 256", "%d"},
        {btUshort, "unsigned short", "0, 1, 7, 32768, 65535, 256", "%u"},
        {btLongint, "long long", "0, 1, -1, 7, -7, 4294967296ll, 9223372036854775807ll, -9223372036854775807ll - 1, 3000000000ll, -4294967297ll", "%lld"},
        {btUlongint, "unsigned long long", "0, 1, 7, 4294967295ull, 4294967296ull, 18446744073709551615ull, 9223372036854775808ull", "%llu"},
    };
    // A true comparison is -1 in BASIC and 1 in C, so the C side negates its comparisons.
    static const LimitCase ops[] = {
        {opAdd, "a + b", false}, {opSub, "a - b", false}, {opMul, "a * b", false},
        {opAnd, "a & b", false}, {opOr, "a | b", false},  {opXor, "a ^ b", false},
        {opEq, "-(a == b)", false}, {opNe, "-(a != b)", false}, {opLt, "-(a < b)", false},
        {opGt, "-(a > b)", false},  {opLe, "-(a <= b)", false}, {opGe, "-(a >= b)", false},
        {opNeg, "-a", true}, {opNot, "~a", true},
    };
    start();
    std::string decls, checks, inits;
    SymbolRecord *calc = proc("CALC", typeNone);
    std::vector<SyntaxNode *> stmts;
    // Numbers the results across all types and is not reset per type: 6 types times 14 operations
    // give the globals R0 to R83.
    int n = 0;
    for (const LimitType &t : types) {
        // The index comes from the address of the row, which works only because the loop variable
        // is a reference into the array; a copy would give a meaningless difference.
        std::string tag = std::to_string(&t - types);
        SymbolRecord *a = global(("A" + tag).c_str(), t.type);
        SymbolRecord *b = global(("B" + tag).c_str(), t.type);
        decls += std::string("extern ") + t.ctype + " A" + tag + ", B" + tag + ";\n";
        decls += std::string("static const ") + t.ctype + " V" + tag + "[] = {" + t.values + "};\n";
        // This string hides the fixture's body() inside the loop. The call after the loop is
        // outside its scope and reaches the method again.
        std::string body;
        for (const LimitCase &c : ops) {
            std::string rn = "R" + std::to_string(n++);
            // This test relies on the relational operators being one unbroken run of codes from
            // opEq to opLe. An operator inserted into that run would be taken for a comparison and
            // given an int result.
            bool rel = c.op >= opEq && c.op <= opLe;
            TypeWord rt = rel ? TypeWord(btLong) : t.type;
            const char *rct = rel ? "int" : t.ctype;
            SymbolRecord *r = global(rn.c_str(), rt);
            SyntaxNode *e = c.unary ? astMakeUnaryOp(c.op, v(a)) : bop(c.op, v(a), v(b));
            // The conversion brings the result back to the type of the row, as the cast in want
            // does on the C side. For shorts, 32767 + 32767 is 65534 when computed in 32 bits and
            // -2 after both the conversion and the cast.
            if (rel) e = conv(btLong, e);
            else e = conv(t.type, e);
            stmts.push_back(set(r, e));
            decls += std::string("extern ") + rct + " " + rn + ";\n";
            std::string want = std::string("(") + rct + ")(" + c.c + ")";
            body += std::string("      if (") + rn + " != " + want + ") printf(\"" + rn + " " + c.c +
                    " a=" + t.fmt + " b=" + t.fmt + " got " + (rel ? "%d" : t.fmt) + " want " +
                    (rel ? "%d" : t.fmt) + "\\n\", a, b, " + rn + ", " + want + ");\n";
        }
        // All pairs of table values are tried. CALC computes the results of all types at each
        // call, but the loop for one type checks only its own results; the inputs of the other
        // types keep what their loops left there.
        checks += "  for (unsigned i = 0; i < sizeof V" + tag + " / sizeof *V" + tag + "; i++)\n"
                  "    for (unsigned j = 0; j < sizeof V" + tag + " / sizeof *V" + tag + "; j++) {\n"
                  "      " + t.ctype + " a = V" + tag + "[i], b = V" + tag + "[j];\n"
                  "      A" + tag + " = a; B" + tag + " = b; CALC();\n" + body + "    }\n";
    }
    body(calc, stmts);
    std::string s = finish();
    std::string harness = "#include <stdio.h>\nvoid CALC(void);\n" + decls +
                          "int main(void) {\n" + checks + "  puts(\"ok\");\n  return 0;\n}\n";
    EXPECT_EQ(assembleAndRun(harness), "ok\n") << s;
}

// One result of a case table: its type, the tree that computes it and the
// C expression it must equal (within tol for floats).
struct ValueCase {
    // The module stores the result with type and the harness reads the same global with ctype, so
    // the two must describe the same size and signedness.
    TypeWord type;
    const char *ctype;
    // A function rather than a finished tree, so that a table can be written down first and its
    // nodes are made later, when the statements are collected.
    std::function<SyntaxNode *()> tree;
    const char *c;
    double tol; // 0: exact
};

// Uses %g because std::to_string prints six decimals and would turn 1e-15 into 0.000000, which
// makes a tolerance no rounding error could meet. The result, such as 1e-15, is also a valid C
// constant.
static std::string tolText(double tol) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", tol);
    return text;
}

// Runs the cases in one procedure for every input the harness loop sets;
// prints the mismatches, then "ok".
static std::string valueHarness(const std::vector<ValueCase> &cases, const std::string &decls,
                                const std::string &loopHead, const std::string &loopTail,
                                const char *skip = "0") {
    std::string body, ext;
    for (size_t i = 0; i < cases.size(); i++) {
        // The callers must have created the globals S0, S1 and so on in the order of the cases,
        // since the index is the only link between a case and its result.
        std::string rn = "S" + std::to_string(i);
        ext += std::string("extern ") + cases[i].ctype + " " + rn + ";\n";
        std::string want = std::string("((") + cases[i].ctype + ")(" + cases[i].c + "))";
        // The tolerance is absolute near zero and relative for large values: with tol 1e-9 and an
        // expected 1000 the allowed error is about 1e-6. Without a tolerance the values must be
        // equal.
        std::string bad = cases[i].tol > 0
                              ? "fabs((double)" + rn + " - (double)" + want + ") > " +
                                    tolText(cases[i].tol) + " * (1 + fabs((double)" + want + "))"
                              : rn + " != " + want;
        // The C expression is pasted into the printf format, so it may not contain a percent sign.
        // The message also prints X, so a variable of that name has to exist in each harness built
        // here.
        body += "    if (" + bad + ") printf(\"" + rn + " " + cases[i].c +
                " x=%.17g got %.17g want %.17g\\n\", (double)X, (double)" + rn + ", (double)" + want + ");\n";
    }
    // The skip test uses continue, so loopHead must leave a loop open and loopTail must close it.
    // The test stands before CALC, which keeps the module from running on inputs the caller
    // excludes. The default 0 skips nothing.
    return "#include <stdio.h>\n#include <math.h>\nvoid CALC(void);\n" + decls + ext +
           "int main(void) {\n" + loopHead + "    if (" + skip + ") continue;\n    CALC();\n" + body +
           loopTail + "  puts(\"ok\");\n  return 0;\n}\n";
}

// Floats, conversions between every class and the x87 math functions give
// what C gives at the limits of the types.
TEST_P(GasTest, FloatsConversionsAndMathMatchC) {
    start();
    SymbolRecord *x = global("X", btDouble), *y = global("Y", btDouble), *f = global("F1", btSingle);
    SymbolRecord *i = global("I", btLong), *u = global("U", btUlong), *q = global("Q", btLongint);
    SymbolRecord *w = global("W", btUlongint), *h = global("H", btShort), *g = global("G", btUshort);
    SymbolRecord *bb = global("BB", btByte), *ub = global("UB", btUbyte), *bo = global("BO", btBoolean);
    // A float becomes an integer by rounding to nearest, not by C's truncation, hence nearbyint
    // and llrint: Y = -0.75 must give -1, where a plain cast gives 0. A boolean holds 0 or 1 in
    // memory but converts to 0 or -1. Single arithmetic operations are compared exactly; chained
    // ones and the math functions get a tolerance, the widest for sin, cos and tan.
    std::vector<ValueCase> cases = {
        {btDouble, "double", [&] { return bop(opAdd, v(x), v(y)); }, "X + Y", 0},
        {btDouble, "double", [&] { return bop(opSub, v(x), v(y)); }, "X - Y", 0},
        {btDouble, "double", [&] { return bop(opMul, v(x), v(y)); }, "X * Y", 0},
        {btDouble, "double", [&] { return bop(opDiv, v(x), v(y)); }, "X / Y", 0},
        {btDouble, "double", [&] { return bop(opSub, v(y), bop(opMul, v(x), bop(opAdd, v(y), v(x)))); }, "Y - X * (Y + X)", 1e-15},
        {btSingle, "float", [&] { return bop(opAdd, v(f), v(f)); }, "F1 + F1", 0},
        {btLong, "int", [&] { return conv(btLong, bop(opLt, v(x), v(y))); }, "-(X < Y)", 0},
        {btLong, "int", [&] { return conv(btLong, bop(opGe, v(x), v(y))); }, "-(X >= Y)", 0},
        {btLong, "int", [&] { return conv(btLong, bop(opEq, v(x), v(y))); }, "-(X == Y)", 0},
        {btLong, "int", [&] { return conv(btLong, bop(opNe, v(x), v(y))); }, "-(X != Y)", 0},
        {btDouble, "double", [&] { return astMakeUnaryOp(opNeg, v(x)); }, "-X", 0},
        {btDouble, "double", [&] { return astMakeUnaryOp(opAbs, v(x)); }, "fabs(X)", 0},
        {btDouble, "double", [&] { return astMakeUnaryOp(opSgn, v(x)); }, "X > 0 ? 1 : X < 0 ? -1 : 0", 0},
        {btDouble, "double", [&] { return astMakeUnaryOp(opSqrt, astMakeUnaryOp(opAbs, v(x))); }, "sqrt(fabs(X))", 1e-15},
        {btDouble, "double", [&] { return astMakeUnaryOp(opSin, v(y)); }, "sin(Y)", 1e-9},
        {btDouble, "double", [&] { return astMakeUnaryOp(opCos, v(y)); }, "cos(Y)", 1e-9},
        {btDouble, "double", [&] { return astMakeUnaryOp(opTan, v(y)); }, "tan(Y)", 1e-9},
        {btDouble, "double", [&] { return astMakeUnaryOp(opAtan, v(x)); }, "atan(X)", 1e-15},
        {btDouble, "double", [&] { return bop(opAtan2, v(y), v(x)); }, "atan2(Y, X)", 1e-15},
        {btDouble, "double", [&] { return astMakeUnaryOp(opExp, v(y)); }, "exp(Y)", 1e-14},
        {btDouble, "double", [&] { return astMakeUnaryOp(opLog, astMakeUnaryOp(opAbs, v(y))); }, "log(fabs(Y))", 1e-14},
        {btDouble, "double", [&] { return astMakeUnaryOp(opFloor, v(x)); }, "floor(X)", 0},
        {btDouble, "double", [&] { return astMakeUnaryOp(opFix, v(x)); }, "trunc(X)", 0},
        {btDouble, "double", [&] { return astMakeUnaryOp(opFrac, v(x)); }, "X - trunc(X)", 0},
        {btLong, "int", [&] { return conv(btLong, v(y)); }, "(int)nearbyint(Y)", 0},
        {btShort, "short", [&] { return conv(btShort, v(y)); }, "(short)nearbyint(Y)", 0},
        {btUshort, "unsigned short", [&] { return conv(btUshort, astMakeUnaryOp(opAbs, v(y))); }, "(unsigned short)nearbyint(fabs(Y))", 0},
        {btUbyte, "unsigned char", [&] { return conv(btUbyte, astMakeUnaryOp(opAbs, v(y))); }, "(unsigned char)nearbyint(fabs(Y))", 0},
        {btUlong, "unsigned", [&] { return conv(btUlong, astMakeUnaryOp(opAbs, v(x))); }, "(unsigned)nearbyint(fabs(X))", 0},
        {btLongint, "long long", [&] { return conv(btLongint, v(x)); }, "llrint(X)", 0},
        {btUlongint, "unsigned long long", [&] { return conv(btUlongint, astMakeUnaryOp(opAbs, v(x))); }, "(unsigned long long)nearbyintl(fabsl(X))", 0},
        {btDouble, "double", [&] { return conv(btDouble, v(i)); }, "(double)I", 0},
        {btDouble, "double", [&] { return conv(btDouble, v(u)); }, "(double)U", 0},
        {btDouble, "double", [&] { return conv(btDouble, v(q)); }, "(double)Q", 0},
        {btDouble, "double", [&] { return conv(btDouble, v(w)); }, "(double)W", 0},
        {btDouble, "double", [&] { return conv(btDouble, v(h)); }, "(double)H", 0},
        {btDouble, "double", [&] { return conv(btDouble, v(g)); }, "(double)G", 0},
        {btDouble, "double", [&] { return conv(btDouble, v(bb)); }, "(double)BB", 0},
        {btDouble, "double", [&] { return conv(btDouble, v(ub)); }, "(double)UB", 0},
        {btDouble, "double", [&] { return conv(btDouble, v(bo)); }, "BO ? -1.0 : 0.0", 0},
        {btLong, "int", [&] { return conv(btLong, v(bo)); }, "BO ? -1 : 0", 0},
        {btLongint, "long long", [&] { return conv(btLongint, v(bo)); }, "BO ? -1 : 0", 0},
        {btBoolean, "unsigned char", [&] { return conv(btBoolean, v(x)); }, "X != 0", 0},
        {btBoolean, "unsigned char", [&] { return conv(btBoolean, v(i)); }, "I != 0", 0},
        {btBoolean, "unsigned char", [&] { return conv(btBoolean, v(q)); }, "Q != 0", 0},
        {btLongint, "long long", [&] { return conv(btLongint, v(i)); }, "(long long)I", 0},
        {btLongint, "long long", [&] { return conv(btLongint, v(u)); }, "(long long)U", 0},
        {btLong, "int", [&] { return conv(btLong, v(q)); }, "(int)Q", 0},
        {btByte, "signed char", [&] { return conv(btByte, v(i)); }, "(signed char)I", 0},
        {btLong, "int", [&] { return conv(btLong, v(bb)); }, "BB", 0},
        {btLong, "int", [&] { return conv(btLong, v(g)); }, "G", 0},
    };
    std::vector<SyntaxNode *> stmts;
    for (size_t k = 0; k < cases.size(); k++) {
        SymbolRecord *r = global(("S" + std::to_string(k)).c_str(), cases[k].type);
        // The outer conversion gives the stored value exactly the type of its global, whatever
        // type the tree itself has.
        stmts.push_back(set(r, conv(cases[k].type, cases[k].tree())));
    }
    body(proc("CALC", typeNone), stmts);
    std::string s = finish();
    std::string decls =
        "extern double X, Y; extern float F1; extern int I; extern unsigned U; extern long long Q;\n"
        "extern unsigned long long W; extern short H; extern unsigned short G;\n"
        "extern signed char BB; extern unsigned char UB, BO;\n"
        "static const double xs[] = {0, 1, -1, 0.5, -0.5, 1.5, -1.5, 2.5, 3.75, -3.75, 100.25,\n"
        "  2147483647.0, -2147483648.0, 4294967295.0, 9.2e18, -9.2e18, 1.5e19, 1e-300};\n"
        "static const double ys[] = {0.5, 1, -2.25, 3, 30000.4, -0.75};\n"
        "static const long long qs[] = {0, 1, -1, 2147483647, -2147483647 - 1, 4294967295ll,\n"
        "  9223372036854775807ll, -9223372036854775807ll - 1, 123456789012345ll};\n";
    // One 64-bit value feeds all integer inputs by narrowing: 4294967295 makes I, H and BB -1, U
    // 4294967295 and UB 255. W takes three times the value, so that -1 gives 2^64 - 3, which lies
    // above the signed range and shows whether the conversion to double treats it as unsigned.
    std::string head =
        "  for (unsigned a = 0; a < sizeof xs / sizeof *xs; a++)\n"
        "  for (unsigned b = 0; b < sizeof ys / sizeof *ys; b++)\n"
        "  for (unsigned c = 0; c < sizeof qs / sizeof *qs; c++) {\n"
        "    X = xs[a]; Y = ys[b]; F1 = (float)xs[a]; Q = qs[c]; W = (unsigned long long)qs[c] * 3;\n"
        "    I = (int)qs[c]; U = (unsigned)qs[c]; H = (short)qs[c]; G = (unsigned short)qs[c];\n"
        "    BB = (signed char)qs[c]; UB = (unsigned char)qs[c]; BO = qs[c] != 0;\n";
    // Conversions C leaves undefined outside the target's range are skipped.
    const char *skip = "fabs(X) > 9.3e18 && fabs(X) < 1e19";
    EXPECT_EQ(assembleAndRun(valueHarness(cases, decls, head, "  }\n", skip)), "ok\n") << s.substr(0, 3000);
}

// Expressions deep enough to use every integer register and the whole x87
// stack, with calls inside them (values live across a call move to a
// register that survives it or are spilled) and a call of a C procedure
// with many arguments of every class, give what C gives.
TEST_P(GasTest, DeepExpressionsAndCallsUnderRegisterPressureStayRight) {
    start();
    struct Param {
        const char *name;
        TypeWord type;
    };
    // Declares a cdecl procedure whose body is in the C harness. The parameters are added in the
    // order of the C prototype, because that order decides where the caller puts them on the
    // stack.
    auto external = [](const char *name, TypeWord result, std::initializer_list<Param> params) {
        SymbolRecord *shell = symtabNewProcShell(name);
        for (const Param &p : params) symtabAddParam(shell, p.name, p.type, nullptr, 0, pmByVal, 0);
        return symtabCreateProcHere(shell, name, nullptr, result, nullptr, 0, 0, ccCdecl, pcoDefined);
    };
    SymbolRecord *mix = external("MIX", btDouble,
                                 {{"A", btLong}, {"B", btDouble}, {"C", btLongint}, {"D", btShort},
                                  {"E", btUbyte}, {"F", btSingle}, {"G", btLong}, {"H", btUlongint}});
    SymbolRecord *inc = external("INC", btLong, {{"A", btLong}});
    SymbolRecord *in[8];
    SymbolRecord *dv[8];
    SymbolRecord *qv[4];
    for (int k = 0; k < 8; k++) {
        in[k] = global(("N" + std::to_string(k)).c_str(), btLong);
        dv[k] = global(("E" + std::to_string(k)).c_str(), btDouble);
    }
    for (int k = 0; k < 4; k++) qv[k] = global(("L" + std::to_string(k)).c_str(), btLongint);
    SymbolRecord *ri = global("RI", btLong), *rd = global("RD", btDouble), *rq = global("RQ", btLongint);
    SymbolRecord *rm = global("RM", btDouble), *rc = global("RC", btLong);
    // Balanced trees: leaf k is variable k mod the count; the operator of a
    // level cycles through the list.
    std::function<SyntaxNode *(int, int, SymbolRecord **, int, const int *, int)> tree =
        [&](int depth, int leaf, SymbolRecord **vars, int count, const int *opsList, int nops) -> SyntaxNode * {
        // The children of node n are 2n and 2n + 1, so tree(6, 0) has the leaves 0 to 63 and uses
        // each of 8 variables eight times, while tree(3, 1) covers the leaves 8 to 15. The
        // operator comes from depth plus leaf: the root of tree(6, 0) takes entry 6 mod 4 = 2, the
        // xor.
        if (depth == 0) return v(vars[leaf % count]);
        SyntaxNode *l = tree(depth - 1, leaf * 2, vars, count, opsList, nops);
        SyntaxNode *r = tree(depth - 1, leaf * 2 + 1, vars, count, opsList, nops);
        return bop(opsList[(depth + leaf) % nops], l, r);
    };
    // Writes the same tree as C text. It must follow the node numbering and operator choice of
    // tree() step by step; a change to one without the other compares two different expressions.
    std::function<std::string(int, int, const char *, int, const char *const *, int)> ctree =
        [&](int depth, int leaf, const char *prefix, int count, const char *const *copsList, int nops) -> std::string {
        if (depth == 0) return prefix + std::to_string(leaf % count);
        return "(" + ctree(depth - 1, leaf * 2, prefix, count, copsList, nops) + " " +
               copsList[(depth + leaf) % nops] + " " +
               ctree(depth - 1, leaf * 2 + 1, prefix, count, copsList, nops) + ")";
    };
    // The two lists must stay parallel. All four operators give the same low 32 bits for signed
    // and unsigned operands, so the harness declares these variables unsigned, where C defines
    // overflow as wrapping.
    const int intOps[] = {opAdd, opSub, opXor, opMul};
    const char *const cIntOps[] = {"+", "-", "^", "*"};
    // Divisions keep the tree as it is: every level needs both sides in
    // registers, so eight levels overflow the x87 stack.
    const int fltOps[] = {opDiv, opDiv, opDiv, opDiv};
    const char *const cFltOps[] = {"/", "/", "/", "/"};
    // An integer tree with calls at some leaves: INC(N3) keeps every
    // register value of its neighbours alive across the call.
    SyntaxNode *withCall = bop(opAdd, tree(5, 0, in, 8, intOps, 4), [&] {
        // The argument of the call is a tree of eight leaves itself, so registers are in use for
        // it before the call and again for the factor to its right.
        SyntaxNode *call = astMakeCall(inc, nullptr);
        astAddCallArg(call, tree(3, 1, in, 8, intOps, 4), typeNone, -1);
        return bop(opMul, call, tree(4, 3, in, 8, intOps, 4));
    }());
    SyntaxNode *call = astMakeCall(mix, nullptr);
    // The arguments stand in the order of MIX's parameters, already converted to their types. On
    // the i386 stack the short and the byte fill whole four-byte slots, so the call passes 44
    // bytes; a wrong slot size or order shifts the arguments behind it and changes the weighted
    // sum MIX returns.
    SyntaxNode *args[8] = {v(in[0]), v(dv[1]), v(qv[2]), conv(btShort, v(in[3])), conv(btUbyte, v(in[4])),
                           conv(btSingle, v(dv[5])), bop(opAdd, v(in[6]), v(in[7])), conv(btUlongint, v(qv[1]))};
    // A null result would mean that the argument was refused.
    for (SyntaxNode *arg : args) EXPECT_NE(astAddCallArg(call, arg, typeNone, -1), nullptr);
    body(proc("CALC", typeNone), {
        set(ri, tree(6, 0, in, 8, intOps, 4)),
        set(rd, tree(8, 0, dv, 8, fltOps, 4)),
        set(rq, tree(4, 0, qv, 4, intOps, 4)),
        set(rc, withCall),
        set(rm, bop(opAdd, v(dv[0]), call)),
    });
    std::string s = finish();
    // Built with the same depths and leaf numbers as withCall above, and to be changed together
    // with it.
    std::string cWithCall = "(" + ctree(5, 0, "N", 8, cIntOps, 4) + " + INC(" + ctree(3, 1, "N", 8, cIntOps, 4) +
                            ") * " + ctree(4, 3, "N", 8, cIntOps, 4) + ")";
    // The divisors E0 to E7 lie between 1 and 1.999, so no division in the deep tree can hit zero.
    // Three rounds with different seeds change all inputs.
    std::string harness =
        "#include <stdio.h>\n#include <math.h>\nvoid CALC(void);\n"
        "extern unsigned N0, N1, N2, N3, N4, N5, N6, N7; extern double E0, E1, E2, E3, E4, E5, E6, E7;\n"
        "extern unsigned long long L0, L1, L2, L3, RQ; extern unsigned RI, RC; extern double RD, RM;\n"
        "int INC(int a) { return a + 1; }\n"
        "double MIX(int a, double b, long long c, short d, unsigned char e, float f, int g, unsigned long long h) {\n"
        "  return a + b * 2 + c * 3 + d * 5 + e * 7 + f * 11 + g * 13 + (double)(h % 1000) * 17; }\n"
        "int main(void) {\n"
        "  for (int round = 0; round < 3; round++) {\n"
        "    unsigned seed = 12345u * (round + 1);\n"
        "#define NEXT (seed = seed * 1103515245u + 12345u)\n"
        "    N0 = NEXT; N1 = NEXT; N2 = NEXT; N3 = NEXT; N4 = NEXT; N5 = NEXT; N6 = NEXT; N7 = NEXT;\n"
        "#define E1000 (1 + NEXT % 1000 / 1000.0)\n"
        "    E0 = E1000; E1 = E1000; E2 = E1000; E3 = E1000; E4 = E1000; E5 = E1000; E6 = E1000; E7 = E1000;\n"
        "    L0 = (unsigned long long)NEXT << 20 | NEXT; L1 = (unsigned long long)NEXT << 31 | NEXT;\n"
        "    L2 = (unsigned long long)NEXT << 7; L3 = NEXT;\n"
        "    CALC();\n"
        "    volatile double rd = " + ctree(8, 0, "E", 8, cFltOps, 4) + ";\n"
        "    if (RI != " + ctree(6, 0, "N", 8, cIntOps, 4) + ") printf(\"RI %u\\n\", RI);\n"
        "    if (fabs(RD - rd) > 1e-12 * fabs(rd)) printf(\"RD %.17g %.17g\\n\", RD, rd);\n"
        "    if (RQ != " + ctree(4, 0, "L", 4, cIntOps, 4) + ") printf(\"RQ %llu\\n\", RQ);\n"
        "    if (RC != " + cWithCall + ") printf(\"RC %u\\n\", RC);\n"
        "    volatile double rm = E0 + MIX(N0, E1, L2, (short)N3, (unsigned char)N4, (float)E5, N6 + N7, L1);\n"
        "    if (RM != rm) printf(\"RM %.17g %.17g\\n\", RM, rm);\n"
        "  }\n  puts(\"ok\");\n  return 0;\n}\n";
    EXPECT_EQ(assembleAndRun(harness), "ok\n") << s.substr(0, 4000);
    // The right result alone does not prove that a spill took place. A store from the x87 stack
    // into the frame does, so this check fails if the tree ever becomes too shallow to fill the
    // stack.
    EXPECT_NE(s.find("fstp qword ptr [ebp-"), std::string::npos) << "the x87 stack overflowed into a spill";
}

// Globals and procedures named like registers, size keywords and
// operators assemble and mean the symbol; an ANY operand carries no size
// keyword of its own; the stack is marked non-executable (the link fails
// on any warning).
TEST_P(GasTest, NamesLikeRegistersAndKeywordsMeanTheSymbol) {
    start();
    const char *names[] = {"DX", "ESI", "ST", "XMM1", "WORD", "DWORD", "NEAR", "FAR", "FLAT", "OFFSET", "EQ", "LT"};
    std::vector<SyntaxNode *> stmts;
    std::string decls, prints;
    // Each variable gets its own increment, so a name that reached another variable or a register
    // would show in the output. The globals start at zero and the harness calls the procedure
    // twice, so the k-th one ends at 2k, from 2 up to 24.
    int k = 1;
    SymbolRecord *esi = nullptr;
    for (const char *name : names) {
        SymbolRecord *g = global(name, btLong);
        if (std::strcmp(name, "ESI") == 0) esi = g;
        stmts.push_back(set(g, bop(opAdd, v(g), ic(k++))));
        decls += std::string("extern int ") + name + ";\n";
        prints += std::string(" printf(\"%d \", ") + name + ");";
    }
    // The variable called PTR holds the address of the one called ESI. The harness compares the
    // two addresses, and the last 1 of the expected line is the answer.
    SymbolRecord *p = global("PTR", typeAddPtr(btLong));
    stmts.push_back(set(p, astMakeAddrOf(v(esi))));
    body(proc("EAX", typeNone), stmts);
    // This operand is built by hand to see its text alone. In Intel syntax a bare ESI would be the
    // register, so the name carries a suffix, and the 4 passed as offset appears inside the
    // brackets.
    VirtualReg any{};
    any.kind = vrVar;
    any.dtype = btAny;
    any.sym = esi;
    EXPECT_EQ(x86OperandText(&any, typeNone, 4, zqFalse, zqTrue), "[ESI$sym+4]");
    std::string s = finish();
    EXPECT_NE(s.find(".section .note.GNU-stack,\"\",@progbits"), std::string::npos);
    std::string harness = "#include <stdio.h>\n" + decls + "extern int *PTR; void EAX(void);\n"
                          "int main(void) { EAX(); EAX();" + prints +
                          " printf(\"%d\\n\", PTR == &ESI); return 0; }\n";
    EXPECT_EQ(assembleAndRun(harness), "2 4 6 8 10 12 14 16 18 20 22 24 1\n") << s;
}

// Byte multiplication, division and remainder (the qb dialect does not
// promote bytes) are done on widened values and give what C gives.
TEST_P(GasTest, ByteMultiplicationDivisionAndRemainderAreRight) {
    // The dialect is set and applied before start(), so that the whole module is built under its
    // rules.
    core.optionValues.dialect = dlQb;
    coreApplyDialect();
    start();
    SymbolRecord *a = global("A", btByte), *b = global("B", btByte);
    SymbolRecord *ua = global("UA", btUbyte), *ub = global("UB", btUbyte);
    const int ops[] = {opMul, opIntDiv, opMod};
    const char *cops[] = {"*", "/", "%"};
    std::vector<SyntaxNode *> stmts;
    std::string decls = "extern signed char A, B; extern unsigned char UA, UB;\n", checks;
    for (int k = 0; k < 3; k++) {
        std::string sr = "S" + std::to_string(k), ur = "U" + std::to_string(k);
        SymbolRecord *rs = global(sr.c_str(), btByte), *ru = global(ur.c_str(), btUbyte);
        // The result is cut back to a byte as in the C cast: 127 * 127 is 16129, whose low byte is
        // 1.
        stmts.push_back(set(rs, conv(btByte, bop(ops[k], v(a), v(b)))));
        stmts.push_back(set(ru, conv(btUbyte, bop(ops[k], v(ua), v(ub)))));
        decls += "extern signed char " + sr + "; extern unsigned char " + ur + ";\n";
        checks += "    if (" + sr + " != (signed char)(A " + cops[k] + " B)) printf(\"" + sr +
                  " %d %d %d\\n\", A, B, " + sr + ");\n";
        checks += "    if (" + ur + " != (unsigned char)(UA " + cops[k] + " UB)) printf(\"" + ur +
                  " %d %d %d\\n\", UA, UB, " + ur + ");\n";
    }
    // In place as well: A = A * B on the variable itself.
    SymbolRecord *c = global("C", btByte);
    // The operation overwrites its own operand, so the harness keeps the starting value in c0 and
    // computes the expected product from that.
    stmts.push_back(astMakeSelfBinOp(opMulSelf, v(c), v(b), nullptr, 0));
    checks += "    if (C != (signed char)(c0 * B)) printf(\"C %d %d\\n\", c0, C);\n";
    decls += "extern signed char C;\n";
    body(proc("CALC", typeNone), stmts);
    std::string s = finish();
    // The table holds no zero, so no division by zero occurs. The pair -128 and -1 is left out
    // because its quotient, 128, does not fit in a signed byte.
    std::string harness = "#include <stdio.h>\nvoid CALC(void);\n" + decls +
                          "int main(void) {\n"
                          "  static const int vs[] = {1, -1, 2, 7, -7, 13, 127, -128, 100, -3};\n"
                          "  for (int i = 0; i < 10; i++) for (int j = 0; j < 10; j++) {\n"
                          "    A = vs[i]; B = vs[j]; UA = vs[i]; UB = vs[j]; signed char c0 = vs[i] + 3; C = c0;\n"
                          "    if (B == -1 && A == -128) continue;\n"
                          "    CALC();\n" + checks + "  }\n  puts(\"ok\");\n  return 0;\n}\n";
    EXPECT_EQ(assembleAndRun(harness), "ok\n") << s;
}

// Function results: a 64-bit value keeps its high half, a float result
// leaves exactly one value on the x87 stack however often it is called, and
// a thiscall procedure reads THIS from ecx.
TEST_P(GasTest, FunctionResultsAndThisFromEcx) {
    start();
    SymbolRecord *q = global("Q", btLongint), *r = global("R", btLongint), *x = global("X", btDouble);
    SymbolRecord *seen = global("SEEN", btLong);
    // Builds a parameterless function that returns the value of one expression: it assigns the
    // expression to the result variable and then loads that variable as the return value. The
    // inputs come from globals the harness sets.
    auto function = [&](const char *name, TypeWord type, SyntaxNode *value) {
        SymbolRecord *f = proc(name, type);
        astOpenProcedure(f, zqFalse);
        SymbolRecord *result = f->proc.ext->resultVar;
        result->attrs |= saTemp;
        astAddStatement(set(result, value));
        SyntaxNode *load = astNewNode(nkLoad, type, nullptr);
        for (int64_t &w : load->payload) w = 0;
        load->payload[0] = 1;
        load->l = v(result);
        astAddStatement(load);
        EXPECT_TRUE(astCloseProcedure(zqFalse));
    };
    // With Q = 0x123456789 the product with -3 and the negation both need more than 32 bits. The
    // shift by 33 leaves a low half of zero and 0x468ACF12 in the high half, so a lost high half
    // would return 0.
    function("MULQ", btLongint, bop(opMul, v(q), v(r)));
    function("NEGQ", btLongint, astMakeUnaryOp(opNeg, v(q)));
    function("SHLQ", btLongint, bop(opShl, v(q), ic(33)));
    // Twenty calls return 0.5 each and add up to 10. The x87 stack has eight registers, so a value
    // left behind by each call would overflow it well before the loop ends.
    function("TWICE", btDouble, bop(opMul, v(x), fc(2.0)));
    SymbolRecord *shell = symtabNewProcShell("METH");
    symtabAddParam(shell, "SELF", typeAddPtr(btLong), nullptr, 0, pmByVal, 0);
    symtabAddParam(shell, "N", btLong, nullptr, 0, pmByVal, 0);
    // Under thiscall the first parameter arrives in ecx and the rest on the stack. The harness
    // declares METH with the matching gcc attribute, so both sides agree on that and on the callee
    // removing the stack argument.
    SymbolRecord *meth = symtabCreateProcHere(shell, "METH", nullptr, typeNone, nullptr, saPublic, 0, ccThiscall, 0);
    ASSERT_NE(meth, nullptr);
    astOpenProcedure(meth, zqFalse);
    SymbolRecord *self = meth->proc.params.head->param.var, *n = meth->proc.params.head->next->param.var;
    // Reads through SELF and adds N, so SEEN becomes 40 + 2 = 42 only if both parameters are found
    // in the right place.
    astAddStatement(set(seen, bop(opAdd, astMakeDeref(v(self), btLong, nullptr, 0), v(n))));
    EXPECT_TRUE(astCloseProcedure(zqFalse));
    std::string s = finish();
    // The entry code has to save ecx into the frame before the body can use that register for
    // other values.
    EXPECT_NE(s.find("mov dword ptr [ebp-4], ecx"), std::string::npos) << s;
    std::string harness =
        "#include <stdio.h>\nextern long long Q, R; extern double X; extern int SEEN;\n"
        "long long MULQ(void); long long NEGQ(void); long long SHLQ(void); double TWICE(void);\n"
        "void __attribute__((thiscall)) METH(int *self, int n);\n"
        "int main(void) {\n"
        "  Q = 0x123456789ll; R = -3; X = 0.25; double sum = 0;\n"
        "  for (int i = 0; i < 20; i++) sum += TWICE();\n"
        "  int target = 40; METH(&target, 2);\n"
        "  printf(\"%lld %lld %lld %g %d\\n\", MULQ(), NEGQ(), SHLQ(), sum, SEEN);\n"
        "  return 0;\n}\n";
    EXPECT_EQ(assembleAndRun(harness), "-14660155035 -4886718345 5083102805657387008 10 42\n") << s;
}

// The frame is padded only as far as 16-byte alignment after the saved
// registers needs: 20 bytes of locals with ebx saved stay 20.
TEST_P(GasTest, FrameSizeRoundsOnlyWhatAlignmentNeeds) {
    start();
    SymbolRecord *p = proc("P", typeNone);
    // The test writes straight into the backend words of the procedure's extension, so the
    // extension must exist first.
    symtabEnsureProcExt(p);
    // The expected sizes make locals, 4 bytes for each bit of the mask and 8 bytes for the return
    // address and the saved ebp add up to a multiple of 16. For 24 and 0x16 that is 24 + 12 + 8 =
    // 44, rounded to 48, so the frame grows by 4 to 28. For 20 and 0x10 the sum is already 32.
    struct Case {
        int32_t locals;
        uint32_t used;
        int32_t frame;
    } cases[] = {{20, 0x10, 20}, {0, 0, 8}, {4, 0, 8}, {8, 0, 8}, {24, 0x16, 28}, {40, 0, 40}, {36, 0x10, 36}};
    for (const Case &c : cases) {
        p->proc.ext->backend[xfLargestLocal] = c.locals;
        asmq.usedMask[0] = c.used;
        EXPECT_EQ(x86FrameSize(p), c.frame) << c.locals << " " << c.used;
    }
    // The mask belongs to the shared emitter state, so the made-up value is taken out before the
    // module is finished.
    asmq.usedMask[0] = 0;
    finish();
}

// With debug information the stabs records let gdb stop at a BASIC line of
// a procedure and print its local and its parameter.
TEST_P(GasTest, DebugBuildStopsAtASourceLineAndShowsALocal) {
    // Skips before start(), so no module is open when the test returns early.
    if (std::system("command -v gdb > /dev/null") != 0) GTEST_SKIP() << "no gdb";
    core.optionValues.debugInfo = zqTrue;
    start();
    SymbolRecord *r = global("R", btLong);
    SymbolRecord *shell = symtabNewProcShell("WALK");
    symtabAddParam(shell, "N", btLong, nullptr, 0, pmByVal, 0);
    SymbolRecord *p = symtabCreateProcHere(shell, "WALK", nullptr, typeNone, nullptr, saPublic, 0, ccCdecl, 0);
    ASSERT_NE(p, nullptr);
    astOpenProcedure(p, zqFalse);
    SymbolRecord *n = p->proc.params.head->param.var;
    // The local goes into the procedure's own list rather than the global table. Its length,
    // element count and scope level are filled in by hand, and slotAllocLocal then gives it a
    // place in the frame, which must happen before the statements below refer to it.
    SymbolRecord *x = symtabCreateSymbol(scoNoDupCheck, nullptr, &p->proc.locals, nullptr,
                                         scVariable, "X", nullptr, btLong, nullptr, saLocal, 0);
    x->length = 4;
    x->var.elementCount = 1;
    x->scopeLevel = 1;
    irActiveTable.slotAllocLocal(p, x);
    // Makes the marker that ties the statements after it to a source line: word 0 carries the line
    // number and word 2 the kind of debug record.
    auto line = [](int32_t number) {
        SyntaxNode *dbg = astNewNode(nkDbg, astNoType, nullptr);
        for (int64_t &w : dbg->payload) w = 0;
        dbg->payload[0] = number;
        dbg->payload[2] = opDbgLineIni;
        return dbg;
    };
    for (SyntaxNode *s : {line(3), set(x, bop(opAdd, v(n), ic(17))), line(4), set(r, bop(opMul, v(x), ic(2)))})
        astAddStatement(s);
    EXPECT_TRUE(astCloseProcedure(zqFalse));
    std::string s = finish();
    // This run also builds the program h that gdb starts below, so a failure has to end the test
    // here.
    ASSERT_EQ(assembleAndRun("extern int R; void WALK(int);\n"
                             "int main(void) { WALK(3); return R == 40 ? 0 : 1; }\n"), "") << s;
    int status = 0;
    // The names $1 and $2 in the checks are gdb's numbers for printed values, so they follow the
    // order of the two print commands.
    std::string out = runCapture("cd '" + dir + "' && gdb -batch -ex 'set language c' -ex 'break t.bas:4' "
                                 "-ex run -ex 'print X' -ex 'print N' ./h", &status);
    EXPECT_NE(out.find("t.bas:4"), std::string::npos) << out << s;
    EXPECT_NE(out.find("$1 = 20"), std::string::npos) << out;
    EXPECT_NE(out.find("$2 = 3"), std::string::npos) << out;
}

// Shifts of every width by constant and variable counts, and block copies
// and clears of every size class, give what C gives.
TEST_P(GasTest, ShiftsAndBlockCopiesAndClearsMatchC) {
    start();
    SymbolRecord *a = global("A", btLong), *u = global("U", btUlong);
    SymbolRecord *q = global("Q", btLongint), *w = global("W", btUlongint), *n = global("N", btLong);
    std::vector<ValueCase> cases;
    auto add = [&](TypeWord type, const char *ctype, std::function<SyntaxNode *()> tree, std::string c) {
        static std::vector<std::string> keep;
        keep.push_back(c);
        cases.push_back({type, ctype, std::move(tree), nullptr, 0});
        // ValueCase holds a bare pointer and the parameter c dies when the lambda returns, so the
        // case gets its own copy of the text.
        cases.back().c = strdup(keep.back().c_str());
    };
    for (int k : {0, 1, 5, 31}) {
        std::string ks = std::to_string(k);
        // The lambdas capture by value because k is gone by the time the trees are built. The C
        // text shifts left as unsigned, since C does not define that shift for negative numbers;
        // to the right a signed operand keeps its sign, so -5 >> 1 is -3.
        add(btLong, "int", [=] { return bop(opShl, v(a), ic(k)); }, "(int)((unsigned)A << " + ks + ")");
        add(btLong, "int", [=] { return bop(opShr, v(a), ic(k)); }, "A >> " + ks);
        add(btUlong, "unsigned", [=] { return bop(opShr, v(u), ic(k, btUlong)); }, "U >> " + ks);
    }
    // The counts 31, 32 and 33 lie around the point where bits cross from one 32-bit half to the
    // other and a half is emptied completely.
    for (int k : {0, 1, 31, 32, 33, 63}) {
        std::string ks = std::to_string(k);
        std::string cs = k >= 64 ? "0" : "(long long)((unsigned long long)Q << " + ks + ")";
        add(btLongint, "long long", [=] { return bop(opShl, v(q), ic(k, btLongint)); }, cs);
        add(btUlongint, "unsigned long long", [=] { return bop(opShr, v(w), ic(k, btUlongint)); },
            k >= 64 ? "0" : "W >> " + ks);
        if (k < 64)
            add(btLongint, "long long", [=] { return bop(opShr, v(q), ic(k, btLongint)); }, "Q >> " + ks);
    }
    // A 32-bit shift on x86 uses only the low five bits of its count, so N = 35 shifts by 3, and
    // the C text masks the count to say the same. The 64-bit shifts below have to honour the whole
    // count up to 63.
    add(btLong, "int", [=] { return bop(opShl, v(a), v(n)); }, "(int)((unsigned)A << (N & 31))");
    add(btLong, "int", [=] { return bop(opShr, v(a), v(n)); }, "A >> (N & 31)");
    add(btLongint, "long long", [=] { return bop(opShl, v(q), conv(btLongint, v(n))); }, "(long long)((unsigned long long)Q << N)");
    add(btLongint, "long long", [=] { return bop(opShr, v(q), conv(btLongint, v(n))); }, "Q >> N");
    add(btUlongint, "unsigned long long", [=] { return bop(opShr, v(w), conv(btUlongint, v(n))); }, "W >> N");
    std::vector<SyntaxNode *> stmts;
    for (size_t k = 0; k < cases.size(); k++) {
        SymbolRecord *r = global(("S" + std::to_string(k)).c_str(), cases[k].type);
        stmts.push_back(set(r, conv(cases[k].type, cases[k].tree())));
    }
    // Blocks of 3, 7, 16, 17 and 40 bytes copied and cleared.
    std::string blockDecls, blockChecks;
    // Sizes 3, 7 and 17 leave bytes over after whole four-byte words, while 16 and 40 do not.
    for (int size : {3, 7, 16, 17, 40}) {
        std::string tag = std::to_string(size);
        SymbolRecord *src = global(("SRC" + tag).c_str(), btUbyte);
        SymbolRecord *dst = global(("DST" + tag).c_str(), btUbyte);
        SymbolRecord *clr = global(("CLR" + tag).c_str(), btUbyte);
        for (SymbolRecord *sym : {src, dst, clr}) {
            sym->var.dimCount = 1;
            sym->var.dims = static_cast<ArrayDim *>(std::malloc(sizeof(ArrayDim)));
            // Both bounds are inclusive, so 3 bytes are the elements 0 to 2.
            sym->var.dims[0] = {0, size - 1};
            sym->var.elementCount = size;
            sym->length = 1;
        }
        // The copy takes its byte count as a plain number in the last argument, whereas the clear
        // takes it as a constant node in place of the source.
        stmts.push_back(astMakeMemOp(opMemMove, v(dst), v(src), size));
        stmts.push_back(astMakeMemOp(opMemClear, v(clr), ic(size, btUinteger), 0));
        blockDecls += "extern unsigned char SRC" + tag + "[" + tag + "], DST" + tag + "[" + tag + "], CLR" + tag + "[" + tag + "];\n";
        // The source bytes count up from 1 and the blocks to be cleared start as 0xAA, so a byte
        // that is never written or is moved to the wrong place shows in the check.
        blockChecks += "  for (int i = 0; i < " + tag + "; i++) { SRC" + tag + "[i] = i + 1; CLR" + tag + "[i] = 0xAA; }\n";
    }
    body(proc("CALC", typeNone), stmts);
    std::string s = finish();
    std::string verify;
    for (int size : {3, 7, 16, 17, 40}) {
        std::string tag = std::to_string(size);
        verify += "  for (int i = 0; i < " + tag + "; i++) if (DST" + tag + "[i] != i + 1 || CLR" + tag +
                  "[i] != 0) printf(\"block " + tag + " byte %d\\n\", i);\n";
    }
    std::string decls = "extern int A, N; extern unsigned U; extern long long Q; extern unsigned long long W;\n" + blockDecls;
    // The blocks are filled once ahead of the loop and checked once after it. The local X exists
    // because valueHarness prints a variable of that name. The counts run from 0 to 63 in steps of
    // 7, which gives values on both sides of 32.
    std::string head =
        blockChecks +
        "  static const long long vs[] = {0, 1, -1, 5, -5, 0x7FFFFFFFll, -0x80000000ll, 0x123456789ABCDEFll,\n"
        "    -0x123456789ABCDEFll, 0x7FFFFFFFFFFFFFFFll};\n"
        "  double X = 0;\n"
        "  for (unsigned i = 0; i < sizeof vs / sizeof *vs; i++) for (int c = 0; c < 64; c += 7) {\n"
        "    A = (int)vs[i]; U = (unsigned)vs[i]; Q = vs[i]; W = (unsigned long long)vs[i] * 3; N = c;\n"
        "    X = (double)Q;\n";
    std::string harness = valueHarness(cases, decls, head, "  }\n" + verify);
    EXPECT_EQ(assembleAndRun(harness), "ok\n") << s.substr(0, 3000);
}

// A call of a thiscall procedure takes ecx for THIS through the allocator:
// the values that held ecx and the other registers live on across it.
TEST_P(GasTest, ThiscallTakesEcxFromItsOwner) {
    start();
    SymbolRecord *shell = symtabNewProcShell("ADDTO");
    symtabAddParam(shell, "SELF", typeAddPtr(btLong), nullptr, 0, pmByVal, 0);
    symtabAddParam(shell, "N", btLong, nullptr, 0, pmByVal, 0);
    SymbolRecord *addto = symtabCreateProcHere(shell, "ADDTO", nullptr, btLong, nullptr, 0, 0, ccThiscall, pcoDefined);
    ASSERT_NE(addto, nullptr);
    SymbolRecord *nv[8];
    for (int k = 0; k < 8; k++) nv[k] = global(("N" + std::to_string(k)).c_str(), btLong);
    SymbolRecord *t = global("T", btLong), *r = global("R", btLong);
    SyntaxNode *call = astMakeCall(addto, nullptr);
    // The address of T is the first argument and therefore travels in ecx; the difference N6 - N7
    // goes on the stack.
    astAddCallArg(call, astMakeAddrOf(v(t)), typeNone, -1);
    astAddCallArg(call, bop(opSub, v(nv[6]), v(nv[7])), typeNone, -1);
    // Three products are live in registers when THIS goes to ecx.
    SyntaxNode *e = bop(opSub, bop(opMul, v(nv[0]), v(nv[1])),
                        bop(opXor, bop(opMul, v(nv[2]), v(nv[3])),
                            bop(opSub, bop(opMul, v(nv[4]), v(nv[5])), call)));
    body(proc("CALC", typeNone), {set(r, e)});
    std::string s = finish();
    EXPECT_NE(s.find("mov ecx, offset T"), std::string::npos) << s;
    std::string harness =
        "#include <stdio.h>\nextern int N0, N1, N2, N3, N4, N5, N6, N7, T, R; void CALC(void);\n"
        "int __attribute__((thiscall)) ADDTO(int *self, int n) { *self += n; return *self; }\n"
        "int main(void) {\n"
        "  N0 = 3; N1 = 5; N2 = 7; N3 = 11; N4 = 13; N5 = 17; N6 = 100; N7 = 1; T = 1000;\n"
        "  CALC();\n"
        "  printf(\"%d %d\\n\", R, 3 * 5 - ((7 * 11) ^ (13 * 17 - 1099)));\n  return 0;\n}\n";
    std::string out = assembleAndRun(harness);
    // The harness prints the module's result and C's on one line, and the two halves are compared
    // as text. Output without a blank, such as an empty one, still fails, because both sides are
    // then the whole text and differ by the added newline.
    EXPECT_EQ(out.substr(0, out.find(' ')) + "\n", out.substr(out.find(' ') + 1)) << s;
}

// Where no program can show it: a boolean made from a float into a memory
// operand addressed through eax writes its byte with eax restored (the
// status word goes through ax only on the 486 path and is given back
// before the set).
TEST_P(GasTest, BooleanFromFloatWritesThroughAnAddressInEax) {
    start();
    // The operands are made by hand so that the address is certain to be in eax, which an ordinary
    // tree could not guarantee.
    VirtualReg base{}, dst{}, src{};
    base.kind = vrReg;
    base.dtype = btUinteger;
    base.reg = xrEax;
    dst.kind = vrPtr;
    dst.dtype = btBoolean;
    dst.index = &base;
    dst.mult = 1;
    src.kind = vrReg;
    src.dtype = btDouble;
    src.reg = 0;
    x86PutRaw("##begin\r\n");
    // Calls the emitter routine directly, past the register allocator. The load operations are
    // laid out in rows of four source classes for each destination class, so the index picks
    // boolean from float.
    x86OpHandlerTable[xopLoadII + 4 * dcBool + dcFloat].binary(&dst, &src);
    x86PutRaw("##end\r\n");
    std::string s = finish();
    // The first marker with its line end is 9 characters long, which is what the 9 skips; what
    // remains is the text of this one operation.
    std::string body = s.substr(s.find("##begin") + 9, s.find("##end") - s.find("##begin") - 9);
    // fcomip sets the processor flags directly but exists only from the 686 on. The 486 has to
    // bring the x87 status through ax, which would destroy the address in eax, hence the push and
    // pop. Neither pop nor fstp changes the flags, so setnz still sees the comparison.
    if (GetParam() >= cpu686)
        EXPECT_EQ(body, "fldz\r\nfcomip st, st(1)\r\nfstp st(0)\r\nsetnz byte ptr [eax]\r\n");
    else
        EXPECT_EQ(body, "push eax\r\nftst\r\nfnstsw ax\r\nsahf\r\npop eax\r\nfstp st(0)\r\nsetnz byte ptr [eax]\r\n");
}

// With every integer register holding a value still needed, a division of
// two array elements takes the registers it needs for their indexes and
// operands by spilling the other values, and the result stays right.
TEST_P(GasTest, ArrayElementsWithEveryRegisterBusyStayRight) {
    start();
    SymbolRecord *nv[12];
    for (int k = 0; k < 12; k++) nv[k] = global(("N" + std::to_string(k)).c_str(), btLong);
    SymbolRecord *arr = global("ARR", btLong);
    arr->var.dimCount = 1;
    arr->var.dims = static_cast<ArrayDim *>(std::malloc(sizeof(ArrayDim)));
    arr->var.dims[0] = {0, 9};
    arr->var.elementCount = 10;
    arr->length = 4;
    SymbolRecord *r = global("R", btLong);
    auto elem = [&](SymbolRecord *index) {
        // The index is an offset in bytes, so the element number is multiplied by the element size
        // of 4: element 4 lies at offset 16.
        return astMakeIndex(astMakeVar(arr, 0, btLong, nullptr), bop(opMul, v(index), ic(4)));
    };
    // Five products stay live while two elements are read.
    SyntaxNode *inner = bop(opIntDiv, elem(nv[10]), elem(nv[11]));
    // Wraps the division from the inside out, so N0 * N1 becomes the outermost left operand. Each
    // product stands to the left of what it is combined with, and x86 division needs eax and edx
    // for itself on top of the registers that hold them.
    for (int k = 8; k >= 0; k -= 2) inner = bop(k % 4 == 0 ? opSub : opXor, bop(opMul, v(nv[k]), v(nv[k + 1])), inner);
    body(proc("CALC", typeNone), {set(r, inner)});
    std::string s = finish();
    std::string c = "ARR[N10] / ARR[N11]";
    // Repeats the loop above as text with the same test on k. With the harness values the quotient
    // 4007 / 9007 is 0, the innermost difference is 700, and the steps outward give 798, -590,
    // -524 and finally 528.
    for (int k = 8; k >= 0; k -= 2)
        c = "N" + std::to_string(k) + " * N" + std::to_string(k + 1) + (k % 4 == 0 ? " - (" : " ^ (") + c + ")";
    std::string harness =
        "#include <stdio.h>\nextern int N0, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, N11, ARR[10], R;\n"
        "void CALC(void);\nint main(void) {\n"
        "  int *n[] = {&N0, &N1, &N2, &N3, &N4, &N5, &N6, &N7, &N8, &N9};\n"
        "  for (int i = 0; i < 10; i++) { *n[i] = 3 * i + 1; ARR[i] = 1000 * i + 7; }\n"
        "  N10 = 4; N11 = 9; CALC();\n"
        "  printf(\"%d %d\\n\", R, " + c + ");\n  return 0;\n}\n";
    std::string out = assembleAndRun(harness);
    EXPECT_EQ(out.substr(0, out.find(' ')) + "\n", out.substr(out.find(' ') + 1)) << s;
}

// A string initialiser longer than its capacity is cut after that many
// characters (an escape counts as one) with warning 9; a shorter one is
// padded with zero bytes.
TEST_P(GasTest, StringInitialisersAreCutOrPadded) {
    start();
    SymbolRecord *a = global("SA", btZstring), *b = global("SB", btZstring);
    // The warning is printed to standard output, so the capture must cover both initialisers and
    // end before the checks.
    testing::internal::CaptureStdout();
    irActiveTable.slotVarInitBegin(a);
    // The three bytes from the mark on make up one character, emitted as \7, so the length passed
    // below is 4 although the array holds six bytes before its terminator. With a capacity of 2, a
    // and \7 stay and xy is dropped.
    const char escaped[] = {'a', char(litEscapeMark), 1, '7', 'x', 'y', 0};
    irActiveTable.slotVarInitString(2, escaped, 4);
    irActiveTable.slotVarInitBegin(b);
    // The two characters, their zero byte and the 3 skipped bytes make 6 bytes: the capacity of 5
    // and one for the terminator.
    irActiveTable.slotVarInitString(5, "ab", 2);
    std::string said = testing::internal::GetCapturedStdout();
    std::string s = finish();
    EXPECT_NE(said.find("Literal string too big, truncated"), std::string::npos) << said;
    // Closing and reopening the quotes after \7 ends the octal escape there, so a digit that
    // followed could not become part of it.
    EXPECT_NE(s.find("SA:\r\n.ascii \"a\\7\"\"\\0\"\r\n"), std::string::npos) << s;
    EXPECT_NE(s.find("SB:\r\n.ascii \"ab\\0\"\r\n.skip 3,0\r\n"), std::string::npos) << s;
}
