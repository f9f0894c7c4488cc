// Expression trees: result types of the numeric operators on 32- and 64-bit
// targets, constant folding, the canonical form, booleans, conversions and
// their folds, places, IIF, assignment, run-time checks and temporaries.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ast-expr.h"
#include "ast.h"
#include "module-fixture.h"
#include "symb-label.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-udt.h"

namespace {

// Holds no state of its own: the symbols and the module come from the base class. The tests call
// start first, because the options and the module must be set up before a symbol or tree is made.
class ExprTest : public ExprModuleTest {
protected:
    // The order matters. The two apply calls take no arguments, so they can only work from what
    // core holds; cpu and dialect must be stored before them, and the module is started last,
    // under the finished settings. The defaults give the 32-bit target and the dlZq dialect.
    void start(int32_t cpu = cpu686, int32_t dialect = dlZq) {
        core.optionValues.cpu = cpu;
        core.optionValues.dialect = dialect;
        coreApplyDialect();
        coreApplyTarget();
        startModule();
    }

    // The floating-point partner of ic. The type counts in folds: with btSingle the result is
    // rounded to single, with the default it stays a double.
    static SyntaxNode *fc(double value, uint32_t type = btDouble) {
        return astMakeFloatConst(value, type);
    }

    // Runs fn with stdout captured and returns what it printed.
    template <typename Fn> static std::string printed(Fn fn) {
        // GoogleTest allows one stdout capture at a time, so calls of printed must not be nested.
        // A failing ASSERT inside fn returns from the lambda only; the capture is still ended and
        // the test goes on after the call.
        testing::internal::CaptureStdout();
        fn();
        return testing::internal::GetCapturedStdout();
    }
};

// A plain substring search: a text with "warning 40" also counts as mentioning "warning 4", so the
// numbers looked for need choosing with care.
bool mentions(const std::string &text, const std::string &what) {
    return text.find(what) != std::string::npos;
}

// ---- result types ----

struct PairCase {
    // The target and the dialect belong to the row because the same pair of operand types can give
    // another result under a different setting.
    int32_t cpu;
    int32_t dialect;
    int32_t op;
    uint32_t left, right;
    uint32_t result;
};

TEST_F(ExprTest, ResultTypesOfNumericPairs) {
    // On the 32-bit target two btUlong give btUinteger, but on x86_64 they give btInteger, which
    // is wide enough there. Under dlZq small types are widened, so byte plus byte is btInteger;
    // under dlQb short plus short stays btShort. The operator can overrule the operands: opDiv of
    // two integers is btDouble, opIntDiv with a double is btInteger, and a comparison is btInteger
    // whatever it compares.
    const PairCase cases[] = {
        {cpu686, dlZq, opAdd, btByte, btByte, btInteger},
        {cpu686, dlZq, opAdd, btShort, btUshort, btInteger},
        {cpu686, dlZq, opAdd, btLong, btLong, btInteger},
        {cpu686, dlZq, opAdd, btUlong, btUlong, btUinteger},
        {cpu686, dlZq, opAdd, btInteger, btUinteger, btUinteger},
        {cpu686, dlZq, opAdd, btLongint, btInteger, btLongint},
        {cpu686, dlZq, opAdd, btUlongint, btLongint, btUlongint},
        {cpu686, dlZq, opAdd, btInteger, btSingle, btSingle},
        {cpu686, dlZq, opAdd, btSingle, btDouble, btDouble},
        {cpu686, dlZq, opDiv, btInteger, btInteger, btDouble},
        {cpu686, dlZq, opIntDiv, btDouble, btInteger, btInteger},
        {cpu686, dlZq, opAnd, btSingle, btUinteger, btUinteger},
        {cpu686, dlZq, opLt, btDouble, btByte, btInteger},
        {cpu686, dlQb, opAdd, btShort, btShort, btShort},
        {cpu686, dlQb, opMul, btByte, btByte, btByte},
        {cpuX86_64, dlZq, opAdd, btLong, btLong, btInteger},
        {cpuX86_64, dlZq, opAdd, btLongint, btLongint, btInteger},
        {cpuX86_64, dlZq, opAdd, btUlongint, btUlongint, btUinteger},
        {cpuX86_64, dlZq, opAdd, btUlong, btUlong, btInteger},
        {cpuX86_64, dlZq, opSub, btShort, btDouble, btDouble},
    };
    for (const PairCase &c : cases) {
        // Each row gets its own module, since the target may change and the names A and B are
        // declared again. This is why TearDown is called by hand at the end of the loop.
        // GoogleTest calls it once more after the test, so it has to bear two calls with no start
        // between them.
        start(c.cpu, c.dialect);
        SyntaxNode *n = astMakeBinOp(c.op, v(var("A", c.left)), v(var("B", c.right)), nullptr,
                                     bopResultReg);
        ASSERT_NE(n, nullptr) << c.op << " " << c.left << " " << c.right;
        EXPECT_EQ(n->kind, nkBop);
        EXPECT_EQ(typeLow(n->dtype), c.result) << c.op << " " << c.left << " " << c.right;
        astDiscardTree(n);
        TearDown();
    }
}

// ---- folding ----

TEST_F(ExprTest, FoldingWrapsAndWarnsOnlyAtTheOutermostLevel) {
    start();
    std::string out = printed([&] {
        // The sum is 2147483648, one more than a 32-bit btInteger holds, so it wraps to INT32_MIN.
        // The payload is 64 bits wide and must hold the wrapped, sign-extended value, not the raw
        // sum. An addition that wraps prints nothing.
        SyntaxNode *n = astMakeBinOp(opAdd, ic(0x7fffffff), ic(1), nullptr, 0);
        ASSERT_EQ(n->kind, nkConst);
        EXPECT_EQ(n->payload[0], INT32_MIN);
        astDiscardTree(n);
    });
    EXPECT_EQ(out, "");
    out = printed([&] {
        // The true quotient is 2 to the power 63, which no signed 64-bit value can hold, and the
        // same division is undefined in C++. The fold therefore has to treat a divisor of -1
        // specially; it gives INT64_MIN back and prints warning 25.
        SyntaxNode *n = astMakeBinOp(opIntDiv, ic(INT64_MIN, btLongint), ic(-1, btLongint), nullptr, 0);
        EXPECT_EQ(n->payload[0], INT64_MIN);
        astDiscardTree(n);
    });
    EXPECT_TRUE(mentions(out, "warning 25"));
    out = printed([&] {
        // A raised depth makes the fold look like part of a larger one, and the same division is
        // then silent. The depth has to be lowered again before the ubyte constant is made,
        // because that one is meant to warn.
        astState.astFoldDepth++;
        SyntaxNode *n = astMakeBinOp(opIntDiv, ic(INT64_MIN, btLongint), ic(-1, btLongint), nullptr, 0);
        astState.astFoldDepth--;
        astDiscardTree(n);
        astDiscardTree(ic(256, btUbyte));
    });
    EXPECT_TRUE(mentions(out, "warning 25")) << "the constant 256 as ubyte warns";
    // Equal first and last positions mean one occurrence, but they would also be equal if the text
    // were missing altogether, so the check before this one is needed too.
    EXPECT_EQ(out.find("warning 25"), out.rfind("warning 25")) << "one warning only";
}

TEST_F(ExprTest, DivisionByZeroAndShiftCounts) {
    start();
    SymbolRecord *x = var("X", btInteger);
    std::string out = printed([&] {
        // Two constants still fold when the divisor is zero: the error is reported, and the caller
        // gets a usable constant 0 instead of a null tree. With a variable on the left, as in the
        // next case, the operation stays a node.
        SyntaxNode *n = astMakeBinOp(opIntDiv, ic(5), ic(0), nullptr, 0);
        EXPECT_EQ(n->kind, nkConst);
        EXPECT_EQ(n->payload[0], 0);
        astDiscardTree(n);
        n = astMakeBinOp(opMod, v(x), ic(0), nullptr, 0);
        EXPECT_EQ(n->kind, nkBop);
        astDiscardTree(n);
    });
    EXPECT_GE(diagErrorCount(), 1);
    EXPECT_TRUE(mentions(out, "error 100"));
    out = printed([&] {
        // The shift count is taken modulo the 32 bits of btInteger: 40 and 31 gives 8, and 1
        // shifted left by 8 is 256. Warning 33 tells the user that the count was out of range.
        SyntaxNode *n = astMakeBinOp(opShl, ic(1), ic(40), nullptr, 0);
        ASSERT_EQ(n->kind, nkConst);
        EXPECT_EQ(n->payload[0], 256);
        astDiscardTree(n);
    });
    EXPECT_TRUE(mentions(out, "warning 33"));
}

// ---- canonical form ----

TEST_F(ExprTest, ConstantsGoToTheRight) {
    start();
    SymbolRecord *x = var("X", btInteger);
    // A subtraction can't simply swap its operands, so 2 - X is rebuilt as (-X) + 2. That puts the
    // constant on the right, and the operator becomes an addition.
    SyntaxNode *n = astMakeBinOp(opSub, ic(2), v(x), nullptr, 0);
    ASSERT_EQ(n->kind, nkBop);
    EXPECT_EQ(n->payload[owOp], opAdd);
    EXPECT_EQ(n->l->kind, nkUop);
    EXPECT_EQ(n->l->payload[owOp], opNeg);
    EXPECT_EQ(n->r->payload[0], 2);
    astDiscardTree(n);

    // Swapping the sides mirrors the comparison and does not negate it: 3 < X becomes X > 3, not X
    // >= 3.
    n = astMakeBinOp(opLt, ic(3), v(x), nullptr, 0);
    EXPECT_EQ(n->payload[owOp], opGt);
    EXPECT_EQ(n->l->kind, nkVar);
    astDiscardTree(n);

    // Subtracting a constant becomes adding its negative, so X - 7 and X + (-7) end up with the
    // same shape.
    n = astMakeBinOp(opSub, v(x), ic(7), nullptr, 0);
    EXPECT_EQ(n->payload[owOp], opAdd);
    EXPECT_EQ(n->r->payload[0], -7);
    astDiscardTree(n);

    SyntaxNode *cmp = astMakeBinOp(opLt, v(x), v(var("Y", btInteger)), nullptr, 0);
    // Comparing a comparison with 0 negates it: (X < Y) = 0 becomes X >= Y. The change is made in
    // the node passed in, so n and cmp are the same tree and it must be discarded once.
    n = astMakeBinOp(opEq, cmp, ic(0), nullptr, 0);
    EXPECT_EQ(n, cmp);
    EXPECT_EQ(n->payload[owOp], opGe);
    astDiscardTree(n);
}

// ---- booleans ----

TEST_F(ExprTest, BooleanRules) {
    start();
    SymbolRecord *b = var("B", btBoolean);
    SymbolRecord *x = var("X", btInteger);
    std::string out = printed([&] {
        // 5 is neither of the two boolean values 0 and -1, so mixing it with a boolean draws
        // warning 38. The constant -1 and the result of a comparison pass silently in the next
        // block, although a comparison has the type btInteger.
        astDiscardTree(astMakeBinOp(opAnd, v(b), ic(5), nullptr, 0));
    });
    EXPECT_TRUE(mentions(out, "warning 38"));
    out = printed([&] {
        astDiscardTree(astMakeBinOp(opAnd, v(b), ic(-1), nullptr, 0));
        astDiscardTree(astMakeBinOp(opAnd, v(b),
                                    astMakeBinOp(opLt, v(x), ic(3), nullptr, 0), nullptr, 0));
    });
    EXPECT_EQ(out, "");
    // Arithmetic on a boolean is refused with a null result, while the logical operators below
    // accept booleans and keep btBoolean as the result type.
    EXPECT_EQ(astMakeBinOp(opAdd, v(b), ic(1), nullptr, 0), nullptr);
    SyntaxNode *n = astMakeBinOp(opOr, v(b), v(var("C", btBoolean)), nullptr, 0);
    EXPECT_EQ(typeLow(n->dtype), uint32_t(btBoolean));
    astDiscardTree(n);
    n = astMakeUnaryOp(opNot, v(b));
    ASSERT_EQ(n->kind, nkUop);
    EXPECT_EQ(typeLow(n->dtype), uint32_t(btBoolean));
    astDiscardTree(n);
}

// ---- unary operations ----

TEST_F(ExprTest, UnaryFoldsAndTypes) {
    start();
    std::string out = printed([&] {
        // Negating an unsigned value gives the signed type. -3000000000 does not fit 32 bits and
        // wraps by 4294967296 to 1294967296, which is reported as warning 5.
        SyntaxNode *n = astMakeUnaryOp(opNeg, ic(3000000000, btUinteger));
        EXPECT_EQ(typeLow(n->dtype), uint32_t(btInteger));
        EXPECT_EQ(n->payload[0], 1294967296);
        astDiscardTree(n);
    });
    EXPECT_TRUE(mentions(out, "warning 5"));
    // The low 32 bits of 3000000000 read as a signed number are negative. A fold that ignored the
    // unsigned type would give -1 here, and 1294967296 for the opAbs case below.
    SyntaxNode *n = astMakeUnaryOp(opSgn, ic(3000000000, btUinteger));
    EXPECT_EQ(n->payload[0], 1) << "an unsigned value is never negative";
    astDiscardTree(n);
    n = astMakeUnaryOp(opAbs, ic(3000000000, btUinteger));
    EXPECT_EQ(n->payload[0], 3000000000);
    astDiscardTree(n);
    // The operand is first rounded to an integer, with halves going to the even neighbour: 1.5
    // becomes 2, and Not 2 is -3. Cutting off the fraction would have given Not 1, which is -2.
    n = astMakeUnaryOp(opNot, fc(1.5));
    EXPECT_EQ(n->payload[0], -3);
    astDiscardTree(n);
    SymbolRecord *x = var("X", btInteger);
    // The operand is an integer but sine works on floating point, so a conversion node has to
    // appear between the operator and the variable.
    n = astMakeUnaryOp(opSin, v(x));
    EXPECT_EQ(typeLow(n->dtype), uint32_t(btDouble));
    EXPECT_EQ(n->l->kind, nkConv);
    astDiscardTree(n);
    // An integer has no fraction to cut off, so no unary node is built; the result is the addition
    // X + 0.
    n = astMakeUnaryOp(opFix, v(x));
    ASSERT_EQ(n->kind, nkBop);
    EXPECT_EQ(n->payload[owOp], opAdd);
    EXPECT_TRUE(astConstEqualsZero(n->r));
    astDiscardTree(n);
    SymbolRecord *p = var("P", btInteger + typePtrLevel);
    // For a pointer operand negation is refused with null, while Not is accepted.
    EXPECT_EQ(astMakeUnaryOp(opNeg, v(p)), nullptr);
    n = astMakeUnaryOp(opNot, v(p));
    EXPECT_NE(n, nullptr);
    astDiscardTree(n);
    SyntaxNode *cmp = astMakeBinOp(opLt, v(x), v(var("Y", btInteger)), nullptr, 0);
    // Comparisons yield -1 or 0, so a bitwise Not of one equals its logical opposite. No Not node
    // is needed: X < Y turns into X >= Y.
    n = astMakeUnaryOp(opNot, cmp);
    EXPECT_EQ(n->payload[owOp], opGe);
    astDiscardTree(n);
}

// ---- conversions ----

struct ConstConvCase {
    uint32_t from;
    double value; // integer sources take it as an integer
    uint32_t to;
    // One of the two results is checked per row: floatResult when the target is btSingle or
    // btDouble, intResult otherwise. The other one is left at 0.
    int64_t intResult;
    double floatResult;
    bool warns;
};

TEST_F(ExprTest, ConstantConversions) {
    // 300 as ubyte keeps its low 8 bits, 300 - 256 = 44, and warns, while -1 becomes 255 without a
    // warning. Doubles round to the nearest integer with halves to even, so 2.5 gives 2 but 3.5
    // gives 4. 1e40 is beyond the range of a single and turns infinite with a warning; 16777217 is
    // 2 to the power 24 plus 1 and only loses its last bit, which is silent. A nonzero integer
    // becomes the boolean -1, and 7 warns because it is not -1 already.
    const ConstConvCase cases[] = {
        {btInteger, 300, btUbyte, 44, 0, true},
        {btInteger, -1, btUbyte, 255, 0, false},
        {btInteger, 300, btShort, 300, 0, false},
        {btDouble, 2.5, btInteger, 2, 0, false},
        {btDouble, 3.5, btInteger, 4, 0, false},
        {btDouble, -2.5, btLong, -2, 0, false},
        {btDouble, 1e40, btSingle, 0, INFINITY, true},
        {btInteger, 16777217, btSingle, 0, 16777216.0, false},
        {btDouble, 0.1, btSingle, 0, double(0.1f), false},
        {btInteger, 7, btBoolean, -1, 0, true},
        {btInteger, -1, btUinteger, 4294967295, 0, false},
    };
    start();
    for (const ConstConvCase &c : cases) {
        SyntaxNode *src = c.from == btDouble ? fc(c.value) : ic(int64_t(c.value), c.from);
        SyntaxNode *n = nullptr;
        std::string out = printed([&] { n = astMakeConversion(c.to, nullptr, src, 0, nullptr); });
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->dtype, c.to);
        if (c.to == btSingle || c.to == btDouble) EXPECT_EQ(astConstGetDouble(n), c.floatResult) << c.value;
        else EXPECT_EQ(n->payload[0], c.intResult) << c.value << " to " << c.to;
        EXPECT_EQ(mentions(out, "warning 25"), c.warns) << c.value << " to " << c.to;
        astDiscardTree(n);
    }
    // As btUlongint the bits of -1 mean 2 to the power 64 minus 1, which rounds to 2 to the power
    // 64 as a double. Reading the payload as signed would give -1.0.
    SyntaxNode *big = astMakeConversion(btDouble, nullptr, ic(-1, btUlongint), 0, nullptr);
    EXPECT_EQ(astConstGetDouble(big), 18446744073709551616.0);
    astDiscardTree(big);
    // The two ways of adding can be told apart: rounded to single the sum is about 0.3000000119,
    // in double precision about 0.3000000045.
    SyntaxNode *sum = astMakeBinOp(opAdd, fc(0.1, btSingle), fc(0.2, btSingle), nullptr, 0);
    EXPECT_EQ(astConstGetDouble(sum), double(0.1f + 0.2f)) << "single folds stay single";
    astDiscardTree(sum);
}

TEST_F(ExprTest, ConversionsOfVariables) {
    start();
    SymbolRecord *l = var("L", btLong);
    SymbolRecord *s = var("S", btShort);
    // The word cwConvert tells a mere change of type from real work. Long to Ulong keeps the bits,
    // so it is 0; Long to Single further down has to compute a new value, so it is -1.
    SyntaxNode *n = astMakeConversion(btUlong, nullptr, v(l), 0, nullptr);
    EXPECT_EQ(n->payload[cwConvert], 0);
    n = astMakeConversion(btInteger, nullptr, n, 0, nullptr);
    EXPECT_EQ(n->kind, nkConv);
    EXPECT_EQ(n->l->kind, nkVar) << "retyping twice leaves one CONV";
    astDiscardTree(n);
    n = astMakeConversion(btSingle, nullptr, v(l), 0, nullptr);
    EXPECT_EQ(n->payload[cwConvert], -1);
    astDiscardTree(n);
    // The odd start value shows whether the function writes err at all: a refusal stores an error
    // number, which depends on the flags passed, and a success stores 0. A refused conversion
    // leaves the tree with the caller, which is why sv can be tried twice and is then discarded
    // here.
    int32_t err = -5;
    SyntaxNode *sv = v(s);
    EXPECT_EQ(astMakeConversion(btInteger + typePtrLevel, nullptr, sv, 0, &err), nullptr);
    EXPECT_EQ(err, 20);
    EXPECT_EQ(astMakeConversion(btInteger + typePtrLevel, nullptr, sv, convPointerContext, &err), nullptr);
    EXPECT_EQ(err, 28);
    astDiscardTree(sv);
    // An integer variable of another size is refused as a pointer, but the constant 0 is accepted
    // and stays a constant.
    n = astMakeConversion(btInteger + typePtrLevel, nullptr, ic(0), 0, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(n->kind, nkConst);
    astDiscardTree(n);
}

// ---- places ----

TEST_F(ExprTest, PlacesAndAddresses) {
    start();
    SymbolRecord *local = var("LOC", btInteger, saLocal);
    SymbolRecord *global = var("GLO", btInteger);
    // Taking an address and dereferencing it cancel out, so the result is the plain variable
    // again. The opposite order, the address of *P, collapses to P further down.
    SyntaxNode *n = astMakeDeref(astMakeAddrOf(v(local)), btInteger, nullptr, 0);
    EXPECT_EQ(n->kind, nkVar);
    EXPECT_EQ(n->sym, local);
    astDiscardTree(n);
    // A global has an address that the linker knows, so it becomes an nkOffset constant. A local
    // lives in the stack frame, and its address has to be computed at run time with nkAddrOf.
    n = astMakeAddrOf(v(global));
    EXPECT_EQ(n->kind, nkOffset);
    astDiscardTree(n);
    n = astMakeAddrOf(v(local));
    EXPECT_EQ(n->kind, nkAddrOf);
    astDiscardTree(n);
    // A constant address needs no child node: it moves into the payload of the dereference, and l
    // stays null.
    n = astMakeDeref(ic(4096), btInteger, nullptr, 0);
    EXPECT_EQ(n->kind, nkDeref);
    EXPECT_EQ(n->l, nullptr);
    EXPECT_EQ(n->payload[0], 4096);
    astDiscardTree(n);
    SymbolRecord *p = var("P", btInteger + typePtrLevel, saLocal);
    n = astMakeAddrOf(astMakeDeref(v(p), typeNone, nullptr, 0));
    EXPECT_EQ(n->kind, nkVar);
    astDiscardTree(n);
    // Pointer arithmetic from the parser scales by the pointee size.
    n = astMakeBinOp(opAdd, v(p), ic(1), nullptr, bopScalePointerLeft | bopScalePointerRight | bopResultReg);
    ASSERT_EQ(n->kind, nkBop);
    // One step of a pointer to a 32-bit integer is 4 bytes, so the constant 1 has become 4, and
    // the result keeps the type of the pointer.
    EXPECT_EQ(n->r->payload[0], 4);
    EXPECT_EQ(n->dtype, p->type);
    astDiscardTree(n);
    // A pointer may not be subtracted from an integer, so no tree is built.
    EXPECT_EQ(astMakeBinOp(opSub, ic(1), v(p), nullptr, 7), nullptr);
    // Without the scaling flags the 8 counts bytes. It goes into the offset of the variable under
    // the address node, so no addition is left to do at run time.
    n = astMakeBinOp(opAdd, astMakeAddrOf(v(local)), ic(8), nullptr, 0);
    EXPECT_EQ(n->kind, nkAddrOf);
    EXPECT_EQ(n->l->payload[0], 8);
    astDiscardTree(n);
}

TEST_F(ExprTest, IifPicksAndTypes) {
    start();
    SymbolRecord *x = var("X", btInteger);
    // A constant condition chooses at compile time: 0 is false, so the second value, 2, is all
    // that remains. With a variable condition the node stays, and both values must meet in one
    // type: short and double give double, while a pointer and a double have none and yield null.
    SyntaxNode *n = astMakeIif(ic(0), ic(1), 0, ic(2), 0);
    EXPECT_EQ(n->payload[0], 2);
    astDiscardTree(n);
    SyntaxNode *cond = astMakeBinOp(opLt, v(x), ic(3), nullptr, 0);
    n = astMakeIif(cond, v(var("S", btShort)), 0, v(var("D", btDouble)), 0);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->kind, nkIif);
    EXPECT_EQ(typeLow(n->dtype), uint32_t(btDouble));
    astDiscardTree(n);
    cond = astMakeBinOp(opLt, v(x), ic(3), nullptr, 0);
    EXPECT_EQ(astMakeIif(cond, v(var("P", btInteger + typePtrLevel)), 0, fc(1.5), 0), nullptr);
}

// ---- assignment ----

TEST_F(ExprTest, AssignmentConversionsAndChecks) {
    start();
    SymbolRecord *i = var("I", btInteger);
    SymbolRecord *d = var("D", btDouble);
    SymbolRecord *p = var("P", btInteger + typePtrLevel);
    SymbolRecord *s2 = var("S2", btShort);
    SyntaxNode *n = astMakeAssign(v(i), v(d), 0);
    ASSERT_EQ(n->kind, nkAssign);
    EXPECT_EQ(n->r->kind, nkVar) << "the x87 store converts by itself";
    astDiscardTree(n);
    // Unlike the btInteger target before it, an unsigned 64-bit target does need an explicit
    // conversion node here.
    n = astMakeAssign(v(var("UL", btUlongint)), v(d), 0);
    EXPECT_EQ(n->r->kind, nkConv);
    astDiscardTree(n);
    // An integer variable of pointer size may be stored in a pointer, with warning 4. The constant
    // 0 is silent, and a short is refused. The other direction, pointer to integer, gives warning
    // 5.
    std::string out = printed([&] { astDiscardTree(astMakeAssign(v(p), v(i), 0)); });
    EXPECT_TRUE(mentions(out, "warning 4"));
    out = printed([&] { astDiscardTree(astMakeAssign(v(p), ic(0), 0)); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(astMakeAssign(v(p), v(s2), 0), nullptr);
    out = printed([&] { astDiscardTree(astMakeAssign(v(i), v(p), 0)); });
    EXPECT_TRUE(mentions(out, "warning 5"));
    SymbolRecord *z = var("Z", btZstring);
    EXPECT_EQ(astMakeAssign(v(i), v(z), 0), nullptr);
    // A zstring variable is text and can't go into an integer, but a zstring reached through a
    // pointer counts as one character. It is retyped to btUbyte and then converted, which explains
    // the btUbyte below the conversion.
    n = astMakeAssign(v(i), astMakeDeref(v(var("ZP", btZstring + typePtrLevel)), typeNone, nullptr, 0), 0);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->r->kind, nkConv);
    EXPECT_EQ(typeLow(n->r->l->dtype), uint32_t(btUbyte));
    astDiscardTree(n);
    SyntaxNode *target = v(s2);
    SyntaxNode *value = ic(5);
    // The value goes in by address because the check may put a converted tree in its place. The
    // caller must go on with the updated pointer, and it still owns both trees afterwards.
    EXPECT_TRUE(astCheckAssignable(target, &value));
    EXPECT_EQ(value->dtype, uint32_t(btShort)) << "the constant is converted in place";
    astDiscardTree(target);
    astDiscardTree(value);
}

// ---- run-time checks ----

TEST_F(ExprTest, BoundAndNullPointerChecks) {
    start();
    // With a constant index and constant bounds the check is settled at compile time. 5 lies
    // outside 0 to 3 and gives null; 2 lies inside and comes back as a plain constant, with no
    // check node. Only the variable index below needs one.
    EXPECT_EQ(astMakeBoundCheck(ic(5), ic(0), ic(3), 1, "m.bas"), nullptr);
    SyntaxNode *n = astMakeBoundCheck(ic(2), ic(0), ic(3), 1, "m.bas");
    EXPECT_EQ(n->kind, nkConst);
    astDiscardTree(n);
    SymbolRecord *x = var("X", btInteger);
    n = astMakeBoundCheck(v(x), ic(0), ic(3), 1, "m.bas");
    ASSERT_EQ(n->kind, nkBoundChk);
    EXPECT_EQ(n->l->kind, nkVar);
    EXPECT_NE(n->sym, nullptr);
    astDiscardTree(n);
    // A constant address other than 0 can't be null, so no check node is put around it.
    n = astMakeNullPtrCheck(ic(4096, btInteger + typePtrLevel), 1, "m.bas");
    EXPECT_EQ(n->kind, nkConst);
    astDiscardTree(n);
    n = astMakeNullPtrCheck(v(var("P", btInteger + typePtrLevel)), 1, "m.bas");
    EXPECT_EQ(n->kind, nkPtrChk);
    astDiscardTree(n);
}

// ---- temporaries ----

TEST_F(ExprTest, TemporariesDieAfterTheirStatementOrWithTheirLastVar) {
    start();
    SymbolRecord *temp = astNewTempVar(btString, nullptr);
    astPendingDtorsAdd(temp);
    SyntaxNode *a = v(temp);
    // The copy is a second use of the temporary. Only when both VAR nodes are gone does the
    // pending destructor lapse, so astCopyTree and astDiscardTree have to keep the count of uses
    // right.
    SyntaxNode *b = astCopyTree(a);
    astDiscardTree(b);
    astDiscardTree(a);
    EXPECT_EQ(astPendingDtorsFlush(0), nullptr) << "all VAR nodes gone: nothing to destroy";

    SymbolRecord *kept = astNewTempVar(btString, nullptr);
    // A temporary added between push and pop belongs to the inner scope, and a flush for scope 0
    // does not see it. Detaching the scope afterwards makes it visible to the outer flush. The
    // node in use must live until then, since a temporary without VAR nodes would drop out of the
    // list.
    int32_t scope = astPendingDtorsPushScope(0);
    astPendingDtorsAdd(kept);
    astPendingDtorsPopScope();
    SyntaxNode *use = v(kept);
    EXPECT_EQ(astPendingDtorsFlush(0), nullptr) << "registered under its own scope";
    astPendingDtorsDetachScope(scope);
    SyntaxNode *flushed = astPendingDtorsFlush(0);
    astDiscardTree(flushed);
    astDiscardTree(use);
    EXPECT_EQ(astPendingDtorsFlush(0), nullptr);
}

TEST_F(ExprTest, ConditionsBecomeBranches) {
    start();
    SymbolRecord *label = symtabCreateLabel(nullptr, 0);
    // With these flags the jump is taken when the condition is false. A constant 1 therefore never
    // jumps and leaves a no-op, while a constant 0 becomes an unconditional opJmp.
    SyntaxNode *n = astConditionToBranch(ic(1), label, zqFalse, zqFalse);
    EXPECT_EQ(n->kind, nkNop);
    astDiscardTree(n);
    n = astConditionToBranch(ic(0), label, zqFalse, zqFalse);
    EXPECT_EQ(n->kind, nkBranch);
    EXPECT_EQ(n->payload[0], opJmp);
    astDiscardTree(n);
    SymbolRecord *a = var("A", btInteger), *b = var("B", btInteger);
    n = astConditionToBranch(astMakeBinOp(opLt, v(a), v(b), nullptr, 0), label, zqFalse, zqFalse);
    // A comparison carries the branch itself: it keeps its node and stores the label in owLabel.
    // Since the jump is for the false case, A < B has to become A >= B.
    ASSERT_EQ(n->kind, nkBop);
    EXPECT_EQ(n->payload[owOp], opGe);
    EXPECT_EQ(astPayloadPtr<SymbolRecord>(n, owLabel), label);
    astDiscardTree(n);
}

// ---- review additions ----

TEST_F(ExprTest, StringComparisonsAndUnequalZero) {
    start(cpuX86_64);
    SymbolRecord *s1 = var("S1", btString), *s2 = var("S2", btString);
    SyntaxNode *n = astMakeBinOp(opLt, v(s1), v(s2), nullptr, 0);
    if (n != nullptr) {
        // The runtime's compare result meets the 0 in one type.
        ASSERT_EQ(n->kind, nkBop);
        EXPECT_EQ(typeLow(n->l->dtype), typeLow(n->r->dtype));
        EXPECT_EQ(n->dtype, uint32_t(btInteger));
        astDiscardTree(n);
    }
    n = astMakeBinOp(opAdd, v(s1), astMakeZstrLiteral("x"), nullptr, 0);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->kind, nkBop);
    EXPECT_EQ(typeLow(n->dtype), uint32_t(btString));
    astDiscardTree(n);
    SymbolRecord *x = var("X", btInteger);
    SyntaxNode *cmp = astMakeBinOp(opLt, v(x), ic(4), nullptr, 0);
    // The test for equality with 0 would turn the operator round; this one keeps opLt. Here too
    // the node passed in comes back, so one discard frees the tree.
    n = astMakeBinOp(opNe, cmp, ic(0), nullptr, 0);
    EXPECT_EQ(n, cmp) << "a comparison unequal to 0 is the comparison";
    EXPECT_EQ(n->payload[owOp], opLt);
    astDiscardTree(n);
}

TEST_F(ExprTest, SingleFoldsBeyondTheRangeAreInfinite) {
    start();
    // The product 3e39 fits a double but not a single, whose limit is about 3.4e38. It turns
    // infinite only if the fold rounds its result to the operand type; exp(100), about 2.7e43,
    // tests the same for the unary path.
    SyntaxNode *n = astMakeBinOp(opMul, fc(3e38, btSingle), fc(10, btSingle), nullptr, 0);
    ASSERT_EQ(n->kind, nkConst);
    EXPECT_TRUE(std::isinf(astConstGetDouble(n)));
    astDiscardTree(n);
    n = astMakeUnaryOp(opExp, fc(100, btSingle));
    ASSERT_EQ(n->kind, nkConst);
    EXPECT_TRUE(std::isinf(astConstGetDouble(n))) << "exp(100) does not fit a single";
    astDiscardTree(n);
    n = astMakeUnaryOp(opSqrt, fc(2, btSingle));
    EXPECT_EQ(astConstGetDouble(n), double(std::sqrt(2.0f)));
    astDiscardTree(n);
}

TEST_F(ExprTest, ConstDiagnostics) {
    start();
    SymbolRecord *ip = var("IP", btInteger + typePtrLevel);
    // A pointer to a const integer: the const flag one level down.
    SymbolRecord *cp = var("CP", (btInteger + typePtrLevel) | (typeConstMask & 0x400));
    std::string out = printed([&] { EXPECT_EQ(astMakeAssign(v(ip), v(cp), 0), nullptr); });
    EXPECT_TRUE(mentions(out, "error 181")) << out;
    // A new module lets the same names be declared again. The records of the old one must not be
    // used any more, so ip and cp are fetched afresh before the same pair goes through
    // astCheckAssignable.
    TearDown();
    start();
    ip = var("IP", btInteger + typePtrLevel);
    cp = var("CP", (btInteger + typePtrLevel) | (typeConstMask & 0x400));
    out = printed([&] {
        SyntaxNode *value = v(cp);
        SyntaxNode *target = v(ip);
        // A refusal leaves both trees with the caller, which still has to discard them.
        EXPECT_FALSE(astCheckAssignable(target, &value));
        astDiscardTree(target);
        astDiscardTree(value);
    });
    EXPECT_TRUE(mentions(out, "error 181"));
    // Dropping const in a retype warns only when asked to.
    SymbolRecord *ci = var("CI", btInteger | 0x200);
    out = printed([&] { astDiscardTree(astMakeConversion(btInteger, nullptr, v(ci), 0, nullptr)); });
    EXPECT_EQ(out, "");
    core.optionValues.warnFlags |= wfConstness;
    core.optionValues.warnLevel = 0;
    out = printed([&] {
        // Dropping the const changes no bits, yet the node is kept as a conversion, with
        // cwPtrDiffer set to mark the difference. The second conversion asks for silence with
        // convNoConstWarning, so the output holds exactly one warning 40.
        SyntaxNode *n = astMakeConversion(btInteger, nullptr, v(ci), 0, nullptr);
        EXPECT_EQ(n->kind, nkConv);
        EXPECT_EQ(n->payload[cwPtrDiffer], -1);
        astDiscardTree(n);
        astDiscardTree(astMakeConversion(btInteger, nullptr, v(ci), convNoConstWarning, nullptr));
    });
    EXPECT_TRUE(mentions(out, "warning 40"));
    EXPECT_EQ(out.find("warning 40"), out.rfind("warning 40"));
}

TEST_F(ExprTest, IndexesWithConstantsBecomeOffsets) {
    start();
    SymbolRecord *arr = var("ARR", btInteger);
    SyntaxNode *n = astMakeAddrOf(astMakeIndex(v(arr), ic(8)));
    ASSERT_EQ(n->kind, nkOffset) << "a static element at a constant index has a link-time address";
    EXPECT_EQ(n->payload[0], 8);
    astDiscardTree(n);
    SymbolRecord *i = var("I", btInteger);
    // The optimizer may replace the root, so its return value has to be used. It splits the index
    // I + 12: the variable stays as the child and 12 moves into the payload.
    n = astRunOptimizerPasses(astMakeIndex(v(arr), astMakeBinOp(opAdd, v(i), ic(12), nullptr, bopResultReg)));
    ASSERT_EQ(n->kind, nkIdx);
    EXPECT_EQ(n->payload[0], 12) << "the constant part of the index goes into the offset";
    EXPECT_EQ(n->l->kind, nkVar);
    astDiscardTree(n);
}

TEST_F(ExprTest, CheckNodesEmitStoreCallAndJump) {
    start();
    core.optionValues.arrayBoundCheck = zqTrue;
    SymbolRecord *x = var("X", btInteger);
    SymbolRecord *answer = var("ANSWER", btInteger + typePtrLevel);
    SyntaxNode *n = astMakeBoundCheck(v(x), ic(1), ic(9), 7, "m.bas");
    ASSERT_EQ(n->kind, nkBoundChk);
    // Stand in for the runtime's check call: its answer is a variable.
    astDiscardTree(n->r);
    n->r = v(answer);
    astState.emitFlag = zqTrue;
    // Clearing the trace first makes sure that the list compared below holds the calls of this one
    // emission only.
    trace_backend::clear();
    VirtualReg *result = astEmitNodeToIr(n);
    astReleaseNode(n);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->kind, vrVar) << "the checked value is read from the temporary";
    std::string calls;
    // Only the name of each backend call is kept, up to the first blank, so the test fixes the
    // order of the calls and not their operands.
    for (const std::string &call : trace_backend::calls)
        calls += call.substr(0, call.find(' ')) + ";";
    // The store has to come first because the result is read back from that temporary. Then the
    // answer of the check is tested, the jump goes through it, and the label stands behind the
    // jump for the case that passes.
    EXPECT_EQ(calls, "slotStore;slotBinaryOp;slotJumpIndirect;slotLabel;");
    EXPECT_EQ(astMakeBoundCheck(ic(0), ic(1), ic(9), 7, "m.bas"), nullptr) << "below the lower bound";
}

TEST_F(ExprTest, AddressOfACheckedDereferenceCarriesNoCheck) {
    start();
    core.optionValues.nullPtrCheck = zqTrue;
    SymbolRecord *p = var("P", btInteger + typePtrLevel, saLocal);
    SyntaxNode *d = astMakeDeref(astMakeNullPtrCheck(v(p), 1, "m.bas"), typeNone, nullptr, 0);
    ASSERT_EQ(d->kind, nkDeref);
    EXPECT_EQ(d->l->kind, nkPtrChk);
    // Taking the address reads no memory, so nothing is left to check: the dereference and the
    // check node both vanish and the plain variable P remains.
    SyntaxNode *n = astMakeAddrOf(d);
    EXPECT_EQ(n->kind, nkVar);
    EXPECT_EQ(n->sym, p);
    astDiscardTree(n);
}

// ---- operator and cast overloads ----

TEST_F(ExprTest, OperatorAndCastOverloadsBecomeCalls) {
    start();
    SymbolRecord *t = symtabBeginStruct(nullptr, nullptr, nullptr, "T", nullptr, zqFalse, 0,
                                        zqFalse, 0, 0);
    symtabAddField(t, "X", 0, nullptr, btInteger, nullptr, 0, 0, 0);
    symtabEndStruct(t, zqFalse);
    // A global OPERATOR + (T, T) AS INTEGER.
    SymbolRecord *shell = symtabNewProcShell(nullptr);
    symtabAddParam(shell, "L", btStruct, t, 0, pmByRef, 0);
    symtabAddParam(shell, "R", btStruct, t, 0, pmByRef, 0);
    SymbolRecord *plus = symtabCreateOperatorProc(shell, opAdd, nullptr, btInteger, nullptr, 0,
                                                  pfOperator, ccCdecl, pcoDefined);
    ASSERT_NE(plus, nullptr);
    // A member OPERATOR CAST () AS DOUBLE.
    t->status |= ssOpenUdt;
    // A member can only be declared while its structure is open, so the flag and the context are
    // set around the declaration and undone in reverse order afterwards. The hidden THIS parameter
    // takes the place of the explicit operands of the global operator.
    symtabPushContext(t, zqFalse);
    shell = symtabNewProcShell(nullptr);
    symtabAddThisParam(t, shell);
    SymbolRecord *cast = symtabCreateOperatorProc(shell, opCast, nullptr, btDouble, nullptr, 0,
                                                  pfMethod | pfOperator, ccCdecl, pcoDefined);
    symtabPopContext(zqFalse);
    t->status &= ~uint32_t(ssOpenUdt);
    ASSERT_NE(cast, nullptr);

    SymbolRecord *a = var("A", btStruct), *b = var("B", btStruct);
    // var takes only a type number, so the link to the structure T is set by hand. The overload is
    // looked up from this subtype, which must be in place before the first tree is built.
    a->subtype = b->subtype = t;
    SyntaxNode *sum = astMakeBinOp(opAdd, astMakeVar(a, 0, typeNone, nullptr),
                                   astMakeVar(b, 0, typeNone, nullptr), nullptr, 0);
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->kind, nkCall);
    EXPECT_EQ(sum->sym, plus);
    EXPECT_EQ(sum->dtype, uint32_t(btInteger));
    astDiscardTree(sum);

    SyntaxNode *converted =
        astMakeConversion(btDouble, nullptr, astMakeVar(a, 0, typeNone, nullptr), 0, nullptr);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->kind, nkCall);
    EXPECT_EQ(converted->sym, cast);
    astDiscardTree(converted);
    // A unary operator reaches the value through the cast.
    SyntaxNode *negated = astMakeUnaryOp(opNeg, astMakeVar(a, 0, typeNone, nullptr));
    ASSERT_NE(negated, nullptr);
    // No negation is declared for T, so the operand is first turned into a double: the child of
    // the negation is the call of the cast.
    EXPECT_TRUE(negated->l != nullptr && negated->l->kind == nkCall && negated->l->sym == cast);
    astDiscardTree(negated);
    // A pointer to the structure is a pointer, not the structure.
    SymbolRecord *pt = var("PT", typeAddPtr(btStruct));
    pt->subtype = t;
    // The type of PT contains btStruct below the pointer level and its subtype is T. Looking at
    // those alone would wrongly pick the cast of T, so the level has to be checked first.
    SyntaxNode *asInt = astMakeConversion(btInteger, nullptr, astMakeVar(pt, 0, typeNone, nullptr),
                                          convExplicit, nullptr);
    ASSERT_NE(asInt, nullptr);
    EXPECT_NE(asInt->kind, nkCall);
    astDiscardTree(asInt);
    EXPECT_EQ(diagErrorCount(), 0);
}


// ---- behaviours a changed line of the constructors would otherwise pass ----

TEST_F(ExprTest, FoldsThatMustHoldExactly) {
    start();
    SyntaxNode *le = astMakeBinOp(opLe, ic(3), ic(3), nullptr, 0);
    ASSERT_EQ(le->kind, nkConst);
    // True is -1 with all bits set, not 1; the folds of Not and the comparisons with 0 rely on
    // that.
    EXPECT_EQ(astConstInt64Value(le), -1);
    astDiscardTree(le);
    SymbolRecord *x = var("X", btDouble);
    // A square is cheap as one multiplication, so the power with the constant 2.0 becomes X * X.
    SyntaxNode *square = astMakeBinOp(opPow, v(x), fc(2.0), nullptr, 0);
    ASSERT_EQ(square->kind, nkBop);
    EXPECT_EQ(square->payload[owOp], opMul);
    astDiscardTree(square);
    SyntaxNode *cube = astMakeBinOp(opPow, v(x), fc(3.0), nullptr, 0);
    ASSERT_NE(cube, nullptr);
    EXPECT_FALSE(cube->kind == nkBop && cube->payload[owOp] == opMul) << "x ^ 3 stays a power";
    astDiscardTree(cube);
    EXPECT_STREQ(astOpName(0), astOperatorTable[0].printName);
    EXPECT_STREQ(astOpName(0), "=");
}

TEST_F(ExprTest, PlacesWithOffsets) {
    start();
    SymbolRecord *p = var("P", typeAddPtr(btInteger));
    SymbolRecord *i = var("I", btInteger);
    // With an offset of 0 this pair would cancel out to P. The 8 must survive, so an address node
    // has to remain.
    SyntaxNode *addr = astMakeAddrOf(astMakeDeref(v(p), btInteger, nullptr, 8));
    EXPECT_EQ(addr->kind, nkAddrOf) << "the address of *(p + 8) is no plain p";
    astDiscardTree(addr);
    SyntaxNode *at8 = astMakeVar(i, 8, typeNone, nullptr);
    EXPECT_EQ(astStaticOffsetOf(at8), 8);
    astDiscardTree(at8);

    // Through a pointer-sized integer register no address operation is
    // needed; through a pointer variable it is.
    trace_backend::clear();
    SyntaxNode *viaInt = astMakeDeref(astMakeBinOp(opAdd, v(i), ic(4), nullptr, bopResultReg),
                                      btInteger, nullptr, 0);
    astEmitNodeToIr(viaInt);
    astReleaseNode(viaInt);
    EXPECT_TRUE(trace_backend::callsStartingWith("slotAddressOp").empty());
    SyntaxNode *viaPtr = astMakeDeref(v(p), btInteger, nullptr, 0);
    astEmitNodeToIr(viaPtr);
    astReleaseNode(viaPtr);
    // The trace is not cleared between the two emissions. As the first one left no address
    // operation behind, the one counted here must come from viaPtr.
    EXPECT_EQ(trace_backend::callsStartingWith("slotAddressOp 76").size(), 1u);

    // An offset goes into the place at the value side of a LINK.
    SyntaxNode *link = astMakeLink(ic(0), v(i), 2);
    ASSERT_EQ(link->kind, nkLink);
    EXPECT_TRUE(astPushOffsetIntoLvalue(link, 4));
    EXPECT_EQ(link->r->payload[0], 4);
    astDiscardTree(link);
}

TEST_F(ExprTest, TreeEqualityLooksAtOptionsAndAllBits) {
    start();
    SymbolRecord *a = var("A", btInteger), *b = var("B", btInteger);
    SyntaxNode *x = astMakeBinOp(opAdd, v(a), v(b), nullptr, 0);
    SyntaxNode *y = astMakeBinOp(opAdd, v(a), v(b), nullptr, 0);
    // z differs from x in its options only. That must make the trees unequal, since the option
    // says how the result is to be delivered.
    SyntaxNode *z = astMakeBinOp(opAdd, v(a), v(b), nullptr, bopResultReg);
    EXPECT_TRUE(astTreesEqual(x, y));
    EXPECT_FALSE(astTreesEqual(x, z));
    // 2 to the power 53 and its successor become the same number as a double, so this fails if
    // constants are compared as floating point instead of by their 64 bits.
    SyntaxNode *big = ic(int64_t(1) << 53, btLongint), *bigger = ic((int64_t(1) << 53) + 1, btLongint);
    EXPECT_FALSE(astTreesEqual(big, bigger));
    for (SyntaxNode *t : {x, y, z, big, bigger}) astDiscardTree(t);

    // A field of *(@local + n) is an access to the local.
    SymbolRecord *loc = var("L", btInteger, saLocal);
    SyntaxNode *at = astMakeBinOp(opAdd, astMakeAddrOf(v(loc)), ic(4), nullptr, bopResultReg);
    SyntaxNode *field = astNewNode(nkField, btInteger, nullptr);
    field->l = astMakeDeref(at, btInteger, nullptr, 0);
    EXPECT_TRUE(astIsCallOrLocalVar(field));
    astDiscardTree(field);
}

TEST_F(ExprTest, AssignabilityAndPointerWarnings) {
    start();
    SymbolRecord *s = var("S", btString), *f = var("F", btFixString), *n = var("N", btInteger);
    SymbolRecord *z = var("Z", btZstring), *pz = var("PZ", typeAddPtr(btZstring));
    SymbolRecord *p = var("P", typeAddPtr(btInteger));
    SyntaxNode *fs = v(f);
    EXPECT_TRUE(astCheckAssignable(v(s), &fs));
    // The same character type is judged by how it is reached: through a pointer it is a single
    // character that fits an integer, as a variable it is a text that does not.
    SyntaxNode *deref = astMakeDeref(v(pz), btZstring, nullptr, 0);
    EXPECT_TRUE(astCheckAssignable(v(n), &deref)) << "a character through a pointer";
    SyntaxNode *zv = v(z);
    EXPECT_FALSE(astCheckAssignable(v(n), &zv)) << "a zstring variable is text";
    for (SyntaxNode *t : {fs, deref, zv}) astDiscardTree(t);
    std::string warned = printed([&] { astDiscardTree(astMakeAssign(v(p), ic(5), 0)); });
    EXPECT_TRUE(mentions(warned, "warning 4")) << warned;
    std::string zero = printed([&] { astDiscardTree(astMakeAssign(v(p), ic(0), 0)); });
    EXPECT_FALSE(mentions(zero, "warning 4")) << zero;
}

// A condition on the flags of an operation, where the backend has them.
TEST_F(ExprTest, FlagBranchesFollowTheBackendCapabilities) {
    start();
    SymbolRecord *i = var("I", btInteger), *q = var("Q", btLongint);
    SymbolRecord *label = symtabCreateLabel(nullptr, lcfDefine);
    struct Case {
        uint32_t caps;
        SymbolRecord *operand;
        bool flags;
    };
    // Each capability is tried with both operand widths. On the 32-bit target btInteger needs
    // capIntFlagBranch and btLongint needs capInt64FlagBranch; the capability for the other width
    // must not enable the short form.
    const Case cases[] = {
        {capIntFlagBranch, i, true},   {capInt64FlagBranch, i, false},
        {capInt64FlagBranch, q, true}, {capIntFlagBranch, q, false},
    };
    // The capabilities are global state shared with other tests, so the old value is kept here and
    // put back after the loop.
    uint32_t saved = irBackendCaps;
    for (const Case &c : cases) {
        irBackendCaps = c.caps;
        // The constant 1 is made in the type of the operand, so that the And stays in the width
        // the row is about.
        SyntaxNode *cond = astMakeBinOp(opAnd, v(c.operand), astMakeIntConst(1, c.operand->type, nullptr),
                                        nullptr, 0);
        SyntaxNode *branch = astConditionToBranch(cond, label, zqFalse, zqFalse);
        ASSERT_NE(branch, nullptr);
        // An nkBranch node means that the jump uses the flags the And leaves behind. Without the
        // capability the condition still becomes a valid tree, but of another kind.
        EXPECT_EQ(branch->kind == nkBranch, c.flags) << c.caps << " " << c.operand->id;
        astDiscardTree(branch);
    }
    irBackendCaps = saved;
}

} // namespace
