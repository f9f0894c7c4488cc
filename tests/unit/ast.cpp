// The syntax-node core: the operator table, the emit table, LINK helpers,
// addressability, copies and releases of trees.
#include <gtest/gtest.h>

#include <cstring>

#include "ast-areas.h"
#include "ast.h"
#include "module-fixture.h"

TEST(OperatorTable, RowsPairsAndFlags) {
    // Every self-operator and its plain operator point at each other.
    for (int32_t op = opAddSelf; op <= opConcatSelf; op++) {
        int32_t plain = astOperatorTable[op].paired;
        // The self-operators and their plain forms are two blocks in the same order, 27 rows
        // apart. An operator inserted into one block needs its partner at the same place in the
        // other.
        EXPECT_EQ(plain, op + 27) << op;
        EXPECT_EQ(astOperatorTable[plain].paired, op) << op;
        EXPECT_EQ(astOperatorTable[op].nodeKind, nkBop) << op;
    }
    // The four allocation operators are paired by their distance from opNew, so both groups must
    // list them in the same order. The way back from the self forms is not checked here.
    for (int32_t op = opNew; op <= opDelVec; op++)
        EXPECT_EQ(astOperatorTable[op].paired, op - opNew + opNewSelf) << op;
    // Relational exactly for the six comparisons; commutative only where stated.
    for (int32_t op = 0; op < astOperatorCount; op++) {
        bool relational = op >= opEq && op <= opLe;
        EXPECT_EQ((astOperatorTable[op].flags & ofRelational) != 0, relational) << op;
        // Comparing two truth values checks both directions: these two operators must have no
        // overload name, and every other row must have one.
        EXPECT_EQ(astOperatorTable[op].overloadName == nullptr,
                  op == opToSigned || op == opToUnsigned)
            << op;
        ASSERT_NE(astOperatorTable[op].printName, nullptr);
    }
    // Integer division is overloaded under "/" but printed as a backslash, so the two name columns
    // cannot stand in for each other.
    EXPECT_STREQ(astOperatorTable[opIntDivSelf].overloadName, "/=");
    EXPECT_STREQ(astOperatorTable[opIntDiv].overloadName, "/");
    EXPECT_STREQ(astOperatorTable[opIntDiv].printName, "\\");
    EXPECT_EQ(astOperatorTable[opEq].flags, 0xau);
    EXPECT_EQ(astOperatorTable[opAssign].nodeKind, nkAssign);
    EXPECT_EQ(astOperatorTable[opJumpPtr].nodeKind, nkCall);
}

TEST(OperatorTable, NamesAndNegation) {
    EXPECT_STREQ(astOpName(opDbgScopeEnd), "BDG_SCOPEEND");
    EXPECT_STREQ(astOpName(opVaArg), "VA_ARG");
    // Numbers outside the table, negative ones included, give a text made from the number instead
    // of reading past the rows.
    EXPECT_STREQ(astOpName(121), "OP:121");
    EXPECT_STREQ(astOpName(-3), "OP:-3");
    // Each pair is tried in both directions: the opposite of "greater" is "less or equal", not
    // "less", and negating twice gives back the first operator.
    const int32_t pairs[][2] = {{opEq, opNe}, {opGt, opLe}, {opLt, opGe}};
    for (const auto &pair : pairs) {
        EXPECT_EQ(astNegateRelOp(pair[0]), pair[1]);
        EXPECT_EQ(astNegateRelOp(pair[1]), pair[0]);
    }
    // Operators outside the six comparisons come back unchanged, so a caller cannot tell from the
    // result alone that nothing was negated.
    EXPECT_EQ(astNegateRelOp(opIs), opIs);
    EXPECT_EQ(astNegateRelOp(opAdd), opAdd);
}

TEST(NodeEmitTable, KindsWithoutHandler) {
    const int32_t none[] = {nkComp, nkArg, nkDataStmt, nkScopeBreak, nkTypeIni, nkTypeIniPad,
                            nkTypeIniAssign, nkTypeIniCtorCall, nkTypeIniCtorList,
                            nkTypeIniScopeIni, nkTypeIniScopeEnd, nkProc};
    // The check works both ways. A new node kind needs either a handler in the table or an entry
    // in the list above, and a listed kind that gains a handler must be taken off it.
    for (int32_t kind = 0; kind < astNodeKindCount; kind++) {
        bool expectNone = std::find(std::begin(none), std::end(none), kind) != std::end(none);
        EXPECT_EQ(astNodeEmitTable[kind] == nullptr, expectNone) << kind;
    }
}

class NodeTest : public ModuleTest {};

static SyntaxNode *intConst(int64_t v) {
    return astMakeIntConst(v, btInteger, nullptr);
}

// Callers may pass on optional subtrees without testing them first: every one of these functions
// takes null, and those with a result return null.
TEST_F(NodeTest, NullIsAccepted) {
    startModule();
    EXPECT_EQ(astEmitNodeToIr(nullptr), nullptr);
    astReleaseNode(nullptr);
    astDiscardTree(nullptr);
    EXPECT_EQ(astCopyTree(nullptr), nullptr);
    EXPECT_EQ(astDropLinkValue(nullptr), nullptr);
}

TEST_F(NodeTest, NewNodeSetsHeaderAndClearsLinks) {
    startModule();
    SyntaxNode *node = astNewNode(nkConst, btLong, nullptr);
    // The links are made dirty before the release, so if the same node is handed out again, stale
    // pointers would show up in the checks below.
    node->l = node->r = node;
    astReleaseNode(node);
    SyntaxNode *again = astNewNode(nkVar, btDouble, nullptr);
    EXPECT_EQ(again->kind, nkVar);
    EXPECT_EQ(again->dtype, uint32_t(btDouble));
    EXPECT_EQ(again->l, nullptr);
    EXPECT_EQ(again->r, nullptr);
    EXPECT_EQ(again->sym, nullptr);
    EXPECT_EQ(again->vectorWidth, 0);
    astReleaseNode(again);
}

TEST_F(NodeTest, LinkValueAndDrop) {
    startModule();
    SyntaxNode *a = intConst(1), *b = intConst(2);
    SyntaxNode *link = astMakeLink(a, b, 2);
    EXPECT_EQ(astLinkValueNode(link), b);
    // With one side missing, the other side is returned itself, whatever side the last argument
    // names. No LINK is built, so b still has just one owner.
    EXPECT_EQ(astMakeLink(nullptr, b, 1), b);

    // Side 0: nothing is dropped, both children come back under a new LINK.
    SyntaxNode *zero = astMakeLink(intConst(3), intConst(4), 0);
    // The children are remembered before the call because zero must not be used after it; the LINK
    // that comes back is another node.
    SyntaxNode *left = zero->l, *right = zero->r;
    SyntaxNode *rebuilt = astDropLinkValue(zero);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->kind, nkLink);
    EXPECT_EQ(rebuilt->l, left);
    EXPECT_EQ(rebuilt->r, right);
    // A LINK built with side 0 has no value, and its value node is null rather than one of its
    // children.
    EXPECT_EQ(astLinkValueNode(rebuilt), nullptr);
    astDiscardTree(rebuilt);

    // Side 2: the value is gone, the left side stays alone.
    SyntaxNode *kept = astDropLinkValue(link);
    EXPECT_EQ(kept, a);
    astDiscardTree(kept);
}

TEST_F(NodeTest, Addressability) {
    startModule();
    SymbolRecord *var = symtabCreateSymbol(scoNoDupCheck, nullptr, nullptr, nullptr, scVariable,
                                           "V", nullptr, btInteger, nullptr, 0, 0);
    SymbolRecord *bitfield = symtabCreateSymbol(scoNoDupCheck, nullptr, nullptr, nullptr, scField,
                                                "B", nullptr, btInteger, nullptr, 0, 0);
    // The width is what marks the field as a bitfield; one that covers only some bits of its
    // container has no address of its own.
    bitfield->var.bitWidth = 3;
    SyntaxNode *v = astMakeVar(var, 0, typeNone, nullptr);
    EXPECT_TRUE(astIsAddressable(v));
    SyntaxNode *c = intConst(5);
    EXPECT_FALSE(astIsAddressable(c));
    SyntaxNode *field = astNewNode(nkField, btInteger, nullptr);
    field->sym = bitfield;
    EXPECT_FALSE(astIsAddressable(field));
    // A LINK is as addressable as its value side. Side 2 picks the variable, so the constant on
    // the left does not matter.
    SyntaxNode *valueLink = astMakeLink(c, v, 2);
    EXPECT_TRUE(astIsAddressable(valueLink));
    // With side 0 there is no value to take the address of, although an addressable child is
    // present. This LINK now owns every node made in the test, so one discard releases them all.
    SyntaxNode *sideLink = astMakeLink(valueLink, field, 0);
    EXPECT_FALSE(astIsAddressable(sideLink));
    astDiscardTree(sideLink);
}

TEST_F(NodeTest, CopyIsDeepAndOwnsItsParts) {
    startModule();
    // A variable keeps the sum from folding, so the copy has a whole BOP to copy.
    SymbolRecord *var = symtabCreateSymbol(scoNoDupCheck, nullptr, nullptr, nullptr, scVariable,
                                           "A", nullptr, btInteger, nullptr, 0, 0);
    SyntaxNode *sum = astMakeBinOp(opAdd, astMakeVar(var, 0, typeNone, nullptr), intConst(2),
                                   nullptr, 0);
    SyntaxNode *tree = astMakeLink(astMakeComment("note"), sum, 2);
    SyntaxNode *copy = astCopyTree(tree);
    ASSERT_NE(copy, tree);
    ASSERT_EQ(copy->kind, nkLink);
    ASSERT_NE(copy->l, tree->l);
    ASSERT_EQ(copy->r->kind, nkBop);
    ASSERT_NE(copy->r, tree->r);
    ASSERT_EQ(copy->r->l->kind, nkVar);
    EXPECT_NE(copy->r->l, tree->r->l);
    EXPECT_EQ(copy->r->l->sym, var);
    ASSERT_EQ(copy->r->r->kind, nkConst);
    EXPECT_NE(copy->r->r, tree->r->r);
    EXPECT_EQ(copy->r->r->payload[0], 2);
    // The comment text is the copy's own.
    EXPECT_NE(astPayloadPtr<char>(copy->l, 0), astPayloadPtr<char>(tree->l, 0));
    EXPECT_STREQ(astPayloadPtr<char>(copy->l, 0), "note");
    // Both trees are discarded in full. A node or text shared between them would be released twice
    // here.
    astDiscardTree(tree);
    astDiscardTree(copy);
}

TEST_F(NodeTest, CopiedIifAndLoopGetLabelsOfTheirOwn) {
    startModule();
    for (int32_t kind : {nkIif, nkLoop}) {
        // The two kinds keep their label in different payload words, IIF in word 0 and LOOP in
        // word 2.
        int32_t word = kind == nkIif ? 0 : 2;
        SymbolRecord *label = symtabCreateLabel(nullptr, lcfDefine);
        SyntaxNode *node = astNewNode(kind, btInteger, nullptr);
        // Every payload word is cleared by hand so that the copy does not read words this test
        // never filled.
        for (int64_t &w : node->payload) w = 0;
        astSetPayloadPtr(node, word, label);
        // A jump to the label inside the node moves with the copy.
        SyntaxNode *jump = astNewNode(nkBranch, astNoType, nullptr);
        for (int64_t &w : jump->payload) w = 0;
        jump->payload[0] = opJmp;
        // The branch keeps its operator in word 0 and its target in word 2.
        astSetPayloadPtr(jump, 2, label);
        node->l = jump;
        SyntaxNode *copy = astCopyTree(node);
        SymbolRecord *copied = astPayloadPtr<SymbolRecord>(copy, word);
        EXPECT_NE(copied, nullptr);
        EXPECT_NE(copied, label) << kind;
        // The jump in the copy must lead to the copy's label and the original jump to the original
        // one. Otherwise one label would be the target of both trees, and a jump in one could land
        // in the other.
        EXPECT_EQ(astPayloadPtr<SymbolRecord>(copy->l, 2), copied) << kind;
        EXPECT_EQ(astPayloadPtr<SymbolRecord>(node->l, 2), label) << kind;
        astDiscardTree(node);
        astDiscardTree(copy);
    }
}

TEST_F(NodeTest, EmitOffStillWalksAndFreesWithoutBackendCalls) {
    startModule();
    astState.emitFlag = zqFalse;
    SyntaxNode *tree = astMakeLink(astMakeComment("dropped"),
                                   astMakeLabel(symtabCreateLabel(nullptr, lcfDefine), zqTrue), 0);
    // Emission runs as usual with the flag off; what must be missing is any recorded backend call.
    // Afterwards the root alone is released, unlike in the tests that never emit and discard the
    // whole tree.
    astEmitNodeToIr(tree);
    astReleaseNode(tree);
    // The flag lives in the shared state, so it is set back before the test ends.
    astState.emitFlag = zqTrue;
    EXPECT_TRUE(trace_backend::calls.empty());
}

TEST_F(NodeTest, SpillAndIsolate) {
    startModule();
    SymbolRecord *var = symtabCreateSymbol(scoNoDupCheck, nullptr, nullptr, nullptr, scVariable,
                                           "S", nullptr, btString, nullptr, 0, 0);
    // A string is handled by address: a pointer temporary and a DEREF of it.
    SyntaxNode *expr = astMakeVar(var, 0, typeNone, nullptr);
    // The call replaces expr through the pointer and returns the assignment that fills the
    // temporary. That statement has to run before the new expr is read.
    SyntaxNode *stmt = astIsolateSideEffects(&expr);
    ASSERT_NE(stmt, nullptr);
    EXPECT_EQ(stmt->kind, nkAssign);
    EXPECT_EQ(stmt->l->sym->type, typeAddPtr(btString));
    EXPECT_EQ(expr->kind, nkDeref);
    EXPECT_EQ(expr->dtype, uint32_t(btString));
    astDiscardTree(stmt);
    astDiscardTree(expr);
    // A pointer to a string is a plain value: a value temporary.
    SyntaxNode *ptr = astMakeIntConst(0, typeAddPtr(btString), nullptr);
    stmt = astIsolateSideEffects(&ptr);
    ASSERT_NE(stmt, nullptr);
    EXPECT_EQ(ptr->kind, nkVar);
    EXPECT_EQ(ptr->dtype, typeAddPtr(btString));
    // The original constant has moved to the right side of the assignment, and ptr now reads the
    // temporary, so the two trees are discarded separately.
    EXPECT_EQ(stmt->r->kind, nkConst);
    astDiscardTree(stmt);
    astDiscardTree(ptr);
}

TEST_F(NodeTest, SpillOfADerefKeepsItsType) {
    startModule();
    // The address of *P is P itself: the DEREF is given up while its address
    // is taken, and the spilled expression still reads an integer.
    SymbolRecord *p = symtabCreateSymbol(scoNoDupCheck, nullptr, nullptr, nullptr, scVariable,
                                         "P", nullptr, typeAddPtr(btInteger), nullptr, 0, 0);
    SyntaxNode *expr = astMakeDeref(astMakeVar(p, 0, typeNone, nullptr), btInteger, nullptr, 0);
    // The result is equivalent to "tmp = P" followed by a read of *tmp. The pointer type belongs
    // to the temporary, the integer type to the DEREF.
    SyntaxNode *stmt = astSpillToTemp(&expr);
    ASSERT_NE(stmt, nullptr);
    EXPECT_EQ(stmt->kind, nkAssign);
    EXPECT_EQ(stmt->l->sym->type, typeAddPtr(btInteger));
    ASSERT_EQ(expr->kind, nkDeref);
    EXPECT_EQ(expr->dtype, uint32_t(btInteger));
    ASSERT_EQ(expr->l->kind, nkVar);
    EXPECT_EQ(expr->l->sym, stmt->l->sym);
    astDiscardTree(stmt);
    astDiscardTree(expr);
}
