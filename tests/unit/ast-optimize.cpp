// The expression optimiser: constants gathered, offsets folded into places,
// powers of two turned into shifts, identities, and the in-place assignment
// rewrite.
#include <gtest/gtest.h>

#include "ast-expr.h"
#include "ast.h"
#include "module-fixture.h"

namespace {

// Each test builds a tree by hand, runs it through the optimiser and inspects the node that comes
// back. The root may be replaced on the way, so only the returned pointer is checked and
// discarded.
class OptTest : public ExprModuleTest {
protected:
    // The flag asks for the result as a value; the in-place test below looks for its absence.
    static SyntaxNode *bop(int32_t op, SyntaxNode *l, SyntaxNode *r) {
        return astMakeBinOp(op, l, r, nullptr, bopResultReg);
    }
};

TEST_F(OptTest, ConstantsMeet) {
    startModule();
    SymbolRecord *x = var("X", btInteger);
    // (x - 3) + 5 becomes x + 2: the subtraction counts as adding -3, and -3 + 5 = 2.
    SyntaxNode *n = astRunOptimizerPasses(bop(opAdd, bop(opSub, v(x), ic(3)), ic(5)));
    ASSERT_EQ(n->kind, nkBop);
    EXPECT_EQ(n->payload[owOp], opAdd);
    EXPECT_EQ(n->l->kind, nkVar);
    EXPECT_EQ(n->r->payload[0], 2);
    astDiscardTree(n);

    // (x + 3) * 4 is multiplied out to x * 4 + 12, so the addition ends up on top.
    n = astRunOptimizerPasses(bop(opMul, bop(opAdd, v(x), ic(3)), ic(4)));
    ASSERT_EQ(n->kind, nkBop);
    EXPECT_EQ(n->payload[owOp], opAdd);
    EXPECT_EQ(n->r->payload[0], 12);
    EXPECT_EQ(n->l->payload[owOp], opShl) << "x * 4 becomes a shift";
    astDiscardTree(n);

    // The left-hand 2 has to move across before it can meet the 3. Their product 6 is no power of
    // two, so the multiplication stays.
    n = astRunOptimizerPasses(bop(opMul, bop(opMul, ic(2), v(x)), ic(3)));
    ASSERT_EQ(n->kind, nkBop);
    EXPECT_EQ(n->payload[owOp], opMul);
    EXPECT_EQ(n->r->payload[0], 6);
    astDiscardTree(n);
}

TEST_F(OptTest, StrengthReductionAndIdentities) {
    startModule();
    SymbolRecord *x = var("X", btInteger);
    SymbolRecord *u = var("U", btUinteger);
    // Each case holds a tree, the operator expected at its top and the constant expected on the
    // right. Signedness matters: unsigned MOD 8 becomes AND 7, but signed MOD must stay, since -1
    // MOD 8 is -1 while -1 AND 7 is 7. Signed division also ends in a shift, with a correction
    // beneath it that a later test examines.
    struct Case {
        SyntaxNode *tree;
        int32_t op;
        int64_t right;
    } cases[] = {
        {bop(opMul, v(x), ic(8)), opShl, 3},
        {bop(opIntDiv, v(u), ic(8, btUinteger)), opShr, 3},
        {bop(opMod, v(u), ic(8, btUinteger)), opAnd, 7},
        {bop(opMod, v(x), ic(8)), opMod, 8},
        {bop(opIntDiv, v(x), ic(8)), opShr, 3},
    };
    for (Case &c : cases) {
        SyntaxNode *n = astRunOptimizerPasses(c.tree);
        ASSERT_EQ(n->kind, nkBop);
        EXPECT_EQ(n->payload[owOp], c.op);
        EXPECT_EQ(n->r->payload[0], c.right);
        astDiscardTree(n);
    }
    SyntaxNode *n = astRunOptimizerPasses(bop(opMul, v(x), ic(0)));
    EXPECT_EQ(n->kind, nkConst);
    astDiscardTree(n);
    n = astRunOptimizerPasses(bop(opXor, v(x), ic(0)));
    EXPECT_EQ(n->kind, nkVar);
    astDiscardTree(n);
    n = astRunOptimizerPasses(bop(opLe, v(x), v(x)));
    ASSERT_EQ(n->kind, nkConst);
    // x <= x holds for every x, and a true comparison is -1, all bits set.
    EXPECT_EQ(n->payload[0], -1);
    astDiscardTree(n);
}

TEST_F(OptTest, OffsetsFoldIntoPlaces) {
    startModule();
    SymbolRecord *s = var("S", btLongint, saLocal);
    // The address is retyped as a UBYTE pointer, so the 8 added to it counts bytes.
    SyntaxNode *addr = astMakeConversion(btUbyte + typePtrLevel, nullptr, astMakeAddrOf(v(s)),
                                         convNoCheck, nullptr);
    SyntaxNode *sum = astMakeBinOp(opAdd, addr, ic(8), nullptr, bopResultReg);
    SyntaxNode *n = astRunOptimizerPasses(astMakeDeref(sum, btInteger, nullptr, 0));
    // Address, addition and dereference collapse into a direct access to S at offset 8, carrying
    // the type of the dereference, INTEGER, and not the LONGINT of S.
    ASSERT_EQ(n->kind, nkVar);
    EXPECT_EQ(n->sym, s);
    EXPECT_EQ(n->payload[0], 8);
    EXPECT_EQ(n->dtype, uint32_t(btInteger));
    astDiscardTree(n);
    n = astRunOptimizerPasses(astMakeDeref(bop(opAdd, v(var("P", btInteger + typePtrLevel)), ic(12)),
                                           btInteger, nullptr, 0));
    // What P points to is unknown here, so the dereference remains; only the 12 moves into its
    // offset, leaving plain P as the child.
    ASSERT_EQ(n->kind, nkDeref);
    EXPECT_EQ(n->payload[0], 12);
    EXPECT_EQ(n->l->kind, nkVar);
    astDiscardTree(n);
}

TEST_F(OptTest, InPlaceAssignments) {
    startModule();
    irBackendCaps |= capIntSelfOps;
    SymbolRecord *i = var("I", btInteger);
    SymbolRecord *b = var("B", btByte);
    SyntaxNode *n = astRewriteAssignments(astMakeAssign(v(i), bop(opAdd, v(i), ic(1)), 0));
    // I = I + 1 turns into a bare addition without the result flag: it updates its left operand,
    // and no assignment node is left.
    ASSERT_EQ(n->kind, nkBop);
    EXPECT_EQ(n->payload[owOptions] & bopResultReg, 0);
    astDiscardTree(n);
    n = astRewriteAssignments(astMakeAssign(v(b), bop(opAdd, v(b), ic(1)), 0));
    // The same statement on a BYTE variable must keep its assignment.
    EXPECT_EQ(n->kind, nkAssign);
    astDiscardTree(n);
    // Assigning a variable to itself is removed by the general passes, not by the assignment
    // rewrite.
    n = astRunOptimizerPasses(astMakeAssign(v(i), v(i), 0));
    EXPECT_EQ(n->kind, nkNop);
    astDiscardTree(n);
}

TEST_F(OptTest, ComplementedConstantsKeepTheirWidth) {
    startModule();
    SymbolRecord *u = var("U", btUinteger);
    // NOT (u XOR 5) equals u XOR (NOT 5), which saves one operation. The payload is wider than 32
    // bits, so a sign-extended NOT 5 would fail the comparison below.
    SyntaxNode *n = astRunOptimizerPasses(
        astMakeUnaryOp(opNot, bop(opXor, v(u), ic(5, btUinteger))));
    ASSERT_EQ(n->kind, nkBop);
    EXPECT_EQ(n->payload[owOp], opXor);
    EXPECT_EQ(n->r->payload[0], 0xFFFFFFFA) << "an unsigned constant stays zero-extended";
    astDiscardTree(n);
    SymbolRecord *a = var("A", btUinteger), *b = var("B", btUinteger);
    // (NOT a) AND 0xF0 is turned round to NOT (a OR 0xFFFFFF0F): the constant is complemented and
    // the NOT moves to the top.
    n = astRunOptimizerPasses(bop(opAnd, astMakeUnaryOp(opNot, v(a)), ic(0xF0, btUinteger)));
    ASSERT_EQ(n->kind, nkUop);
    EXPECT_EQ(n->payload[owOp], opNot);
    ASSERT_EQ(n->l->kind, nkBop);
    EXPECT_EQ(n->l->payload[owOp], opOr);
    EXPECT_EQ(n->l->r->payload[0], 0xFFFFFF0F);
    astDiscardTree(n);
    // Two complements shrink to one: NOT a OR NOT b becomes NOT (a AND b).
    n = astRunOptimizerPasses(bop(opOr, astMakeUnaryOp(opNot, v(a)), astMakeUnaryOp(opNot, v(b))));
    ASSERT_EQ(n->kind, nkUop);
    EXPECT_EQ(n->l->payload[owOp], opAnd);
    astDiscardTree(n);
}

TEST_F(OptTest, SignedDivisionByPowersOfTwoRoundsTowardZero) {
    core.optionValues.dialect = dlQb;
    coreApplyDialect();
    startModule();
    SymbolRecord *x = var("X", btInteger);
    SymbolRecord *b = var("B", btByte);
    // x \ 8 for a signed x: (x + ((x SHR 31) AND 7)) SHR 3.
    SyntaxNode *n = astRunOptimizerPasses(bop(opIntDiv, v(x), ic(8)));
    ASSERT_EQ(n->kind, nkBop);
    EXPECT_EQ(n->payload[owOp], opShr);
    EXPECT_EQ(n->r->payload[0], 3);
    // Conversions may sit between the shift and the sum, so they are skipped before the shape is
    // checked.
    SyntaxNode *sum = astSkipAllConv(n->l);
    ASSERT_EQ(sum->kind, nkBop);
    EXPECT_EQ(sum->payload[owOp], opAdd);
    ASSERT_EQ(sum->r->kind, nkBop);
    EXPECT_EQ(sum->r->payload[owOp], opAnd);
    EXPECT_EQ(sum->r->r->payload[0], 7);
    astDiscardTree(n);
    // A byte dividend (no promotion in qb) takes its sign at the INTEGER
    // width without a shift-count warning.
    testing::internal::CaptureStdout();
    n = astRunOptimizerPasses(bop(opIntDiv, v(b), ic(4, btByte)));
    astDiscardTree(n);
    n = astRunOptimizerPasses(bop(opIntDiv, v(b), ic(2, btByte)));
    astDiscardTree(n);
    // The capture spans both byte divisions, so a message from either one fails the test.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

} // namespace
