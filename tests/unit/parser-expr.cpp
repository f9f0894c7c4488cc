// Unit tests of the expression parser: the precedence of every level of the
// ladder shown by the constant each text folds to, the trees of variables
// and array elements, and the temporaries of ANDALSO and ORELSE.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ast-expr.h"
#include "dynstr.h"
#include "lex.h"
#include "module-fixture.h"
#include "parser.h"
#include "symb-namespace.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-udt.h"
#include "symb-var.h"

namespace {

// Every test runs inside an open module with main's procedure open, as expressions need a place
// for symbols and temporaries. Text goes through parse, which feeds it to a lexer context of its
// own, runs the parser and hands back a tree that the test must discard. Tests of diagnostics use
// parseReporting, which wraps parse and captures what it prints. Subclasses change the language
// rules by overriding dialect().
class ParserExprTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        // The dialect is stored and applied before the module starts and main opens, so that both
        // already run under its rules.
        core.optionValues.dialect = dialect();
        coreApplyDialect();
        startModule();
        mainProcOpen();
    }

    virtual int32_t dialect() { return dlZq; }

    // Parses text as one expression; rest gets the token id where it stopped.
    SyntaxNode *parse(const std::string &text, int32_t *rest = nullptr) {
        // A pushed context keeps the text apart from the module's own lexer state, which is
        // current again after the pop.
        lexerPushContext();
        lexerInit(zqFalse, -1);
        dynZstrAssign(&lexerCurrent->pendingText, text.c_str());
        // The newline ends the text as a source line would end, which is why a fully read
        // expression stops at tkEol.
        dynZstrAppendChar(&lexerCurrent->pendingText, 10);
        // Position and count are taken after the append, so that the count covers the newline and
        // the position holds even if the buffer moved.
        lexerCurrent->pendingPos = lexerCurrent->pendingText.data;
        lexerCurrent->pendingCount = lexerCurrent->pendingText.length;
        SyntaxNode *node = exprParse();
        // The stop token belongs to the pushed context, so it has to be read before the pop.
        if (rest != nullptr) *rest = lexerTokenId(lfNone);
        lexerPopContext();
        return node;
    }

    // What parsing prints (the diagnostics) and the tree it gives.
    std::string parseReporting(const std::string &text, SyntaxNode **node) {
        // Diagnostics go to standard output, so the capture must surround the whole parse. The
        // tree leaves through the pointer because the return value is the text.
        testing::internal::CaptureStdout();
        *node = parse(text);
        return testing::internal::GetCapturedStdout();
    }
};

// The same fixture under the QB dialect, in which a name used without a declaration makes a
// variable typed by its suffix.
class ParserExprQbTest : public ParserExprTest {
protected:
    int32_t dialect() override { return dlQb; }
};

struct FoldCase {
    const char *text;
    // A double holds both the integer and the floating results. A true relation folds to -1, so "1
    // < 2 = -1" compares -1 with -1 and is true again.
    double value; // what the text folds to
};

// Each text tells two neighbouring levels apart: grouped the other way it
// would fold to another value.
const FoldCase foldCases[] = {
    {"1 ANDALSO 0 XOR 1", -1},  // XOR binds tighter than ANDALSO: (1 ANDALSO 0) XOR 1 is 1
    {"0 ORELSE 2 EQV 2", -1},   // EQV tighter than ORELSE
    {"3 XOR 1 OR 2", 0},        // OR tighter than XOR
    {"1 OR 2 AND 0", 1},        // AND tighter than OR
    {"3 = 3 AND 2", 2},         // '=' tighter than AND
    {"1 < 2 = -1", -1},         // relations are left-associative
    {"1 + 2 = 3", -1},          // '+' tighter than '='
    {"1 + 1 SHL 2", 5},         // SHL tighter than '+'
    {"10 - 4 - 3", 3},          // left-associative
    {"1 SHL 2 MOD 3", 4},       // MOD tighter than SHL
    {"9 MOD 5 \\ 2", 1},        // '\' tighter than MOD
    {"7 \\ 2 * 2", 1},          // '*' tighter than '\'
    {"2 + 3 * 4", 14},
    {"(2 + 3) * 4", 20},
    {"8 / 2 / 2", 2},
    {"2 * 3 ^ 2", 18},          // '^' tighter than '*'
    {"2 ^ 3 ^ 2", 64},          // '^' is left-associative
    {"-2 ^ 2", -4},             // unary minus takes a power as its operand
    {"2 ^ -1", 0.5},
    {"NOT 0 = 1", -1},          // NOT takes a relation: NOT (0 = 1)
    {"NOT 1 AND 3", 2},         // ... but not an AND: (NOT 1) AND 3
    {"&H10 + &B11 + &O7", 26},
};

TEST_F(ParserExprTest, EveryLevelFoldsInItsPrecedence) {
    for (const FoldCase &c : foldCases) {
        int32_t rest = 0;
        SyntaxNode *node = parse(c.text, &rest);
        ASSERT_NE(node, nullptr) << c.text;
        // Reaching the end of line proves that the whole text was read; a prefix could fold to the
        // right value by chance.
        EXPECT_EQ(rest, tkEol) << c.text;
        ASSERT_EQ(node->kind, nkConst) << c.text;
        // The getter follows the type of the folded constant: "2 ^ -1" is 0.5 and would lose its
        // fraction through the integer getter. An exact comparison works because the values in the
        // table have exact binary forms.
        double got = exprTypeClass(node->dtype) == typeClassFloat ? astConstGetDouble(node)
                                                                   : double(astConstInt64Value(node));
        EXPECT_EQ(got, c.value) << c.text;
        astDiscardTree(node);
    }
}

// The parser has to see that '+' is followed by '=' and leave the '+' unread. Taken as a plain
// addition, it would go on to look for an operand and meet the '='.
TEST_F(ParserExprTest, SelfAssignmentOperatorEndsTheExpression) {
    int32_t rest = 0;
    SyntaxNode *node = parse("1 += 2", &rest);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(rest, '+');
    astDiscardTree(node);
}

TEST_F(ParserExprTest, AdjacentStringLiteralsJoin) {
    SyntaxNode *node = parse("\"ab\" \"cd\"");
    ASSERT_NE(node, nullptr);
    // The two literals become one literal symbol during parsing, with no concatenation left in the
    // tree. The symbol is checked for null before its text is read.
    SymbolRecord *literal = astStrLiteralSymOf(node);
    ASSERT_NE(literal, nullptr);
    EXPECT_STREQ(literal->var.text, "abcd");
    astDiscardTree(node);
}

// After each of these errors the parser still returns a tree, so a caller can go on building
// without a null test.
TEST_F(ParserExprTest, SyntaxErrorsLeaveANeutralOperand) {
    struct Case {
        const char *text;
        const char *message;
    } cases[] = {
        {"1 +", "error 9: Expected expression"},
        {"(1 + 2", "error 7: Expected ')'"},
        {"1 + \"a\" * 2", "error 20: Type mismatch"},
    };
    for (const Case &c : cases) {
        // Advancing the counter makes each text a statement of its own, as it would be in a source
        // file.
        parser.stmtCounter++;
        SyntaxNode *node = nullptr;
        std::string out = parseReporting(c.text, &node);
        EXPECT_NE(out.find(c.message), std::string::npos) << c.text << ": " << out;
        EXPECT_NE(node, nullptr) << c.text;
        astDiscardTree(node);
    }
}

// The lexer context is set up by hand because parse calls the full expression parser, which would
// take "2 = 3" as a relation. Here the '=' must stay for the caller and the tree is the constant 2
// alone.
TEST_F(ParserExprTest, StopAtEqualsLeavesTheEqualsSign) {
    lexerPushContext();
    lexerInit(zqFalse, -1);
    dynZstrAssign(&lexerCurrent->pendingText, "2 = 3\n");
    lexerCurrent->pendingPos = lexerCurrent->pendingText.data;
    lexerCurrent->pendingCount = lexerCurrent->pendingText.length;
    SyntaxNode *node = exprStopAtEquals();
    EXPECT_EQ(lexerTokenId(lfNone), tkEq);
    // The pop comes before the ASSERT lines, because a failing ASSERT leaves the test at once and
    // the context would stay pushed.
    lexerPopContext();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(astConstInt64Value(node), 2);
    astDiscardTree(node);
}

TEST_F(ParserExprTest, ArrayElementIndexesFromTheDeclaredBounds) {
    // Bounds are pairs of lower and upper: 1 to 3, then 0 to 4. The second dimension therefore has
    // 5 elements, which is the stride of the first index.
    ArrayDim dims[2] = {{1, 3}, {0, 4}};
    // The symbol is entered in capitals while the text uses a small letter, so the lookup also
    // depends on the lexer's folding of names.
    SymbolRecord *a = symtabCreateVariable("A", nullptr, btInteger, nullptr, 0, 2, dims, saShared, 0);
    ASSERT_NE(a, nullptr);
    SyntaxNode *node = parse("a(2, 3)");
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->kind, nkIdx);
    EXPECT_EQ(node->sym, a);
    ASSERT_NE(node->l, nullptr);
    ASSERT_EQ(node->l->kind, nkConst);
    // (2 * 5 + 3) elements of 4 bytes; the lower bounds are in the symbol.
    EXPECT_EQ(astConstInt64Value(node->l), (2 * 5 + 3) * 4);
    astDiscardTree(node);

    parser.stmtCounter++;
    // One index for a two-dimensional array is reported, and the tree that comes back still has to
    // be discarded.
    std::string out = parseReporting("a(1)", &node);
    EXPECT_NE(out.find("error 36: Wrong number of dimensions"), std::string::npos) << out;
    astDiscardTree(node);
}

TEST_F(ParserExprTest, UndeclaredNameIsReportedOncePerName) {
    // OPTION EXPLICIT is the rule of the default dialect.
    std::string out;
    // The name x is read in two different statements and y in a third, so a report per use and a
    // report per name give different counts.
    for (const char *text : {"x + 1", "2 * x", "y"}) {
        parser.stmtCounter++;
        SyntaxNode *node = nullptr;
        // The output of the three texts is joined, so that a repeated report is found even when it
        // comes from a later statement.
        out += parseReporting(text, &node);
        astDiscardTree(node);
    }
    size_t first = out.find("error 42: Variable not declared, x");
    EXPECT_NE(first, std::string::npos) << out;
    // The prefix "error 42: " has 10 characters, so starting at 11 is one past the start of the
    // first match, which is then not found again.
    EXPECT_EQ(out.find("Variable not declared, x", first + 11), std::string::npos) << out;
    // Error 9 is "Expected expression": its absence shows that an undeclared name still counts as
    // an operand.
    EXPECT_EQ(out.find("error 9"), std::string::npos) << out;
    EXPECT_NE(out.find("Variable not declared, y"), std::string::npos) << out;
}

// The variables a tree reads, left to right.
void collectVars(SyntaxNode *node, std::vector<SymbolRecord *> &out) {
    // The walk visits the node, then its left and right subtrees. Conversions keep their operand
    // on the left, so variables below them are found too.
    if (node == nullptr) return;
    if (node->kind == nkVar) out.push_back(node->sym);
    collectVars(node->l, out);
    collectVars(node->r, out);
}

TEST_F(ParserExprQbTest, ImplicitVariablesFollowTheirSuffix) {
    SyntaxNode *node = parse("a% + a! + a%");
    ASSERT_NE(node, nullptr);
    std::vector<SymbolRecord *> vars;
    collectVars(node, vars);
    ASSERT_EQ(vars.size(), 3u);
    // The suffix is part of a variable's identity: a% and a! are two symbols, and the second a%
    // finds the first one again.
    EXPECT_NE(vars[0], vars[1]);
    EXPECT_EQ(typeLow(vars[0]->type), uint32_t(btShort));
    EXPECT_EQ(typeLow(vars[1]->type), uint32_t(btSingle));
    EXPECT_EQ(vars[0], vars[2]);
    // Adding a short and a single gives a single, and the last short does not narrow it back.
    // typeLow takes off the flags before the comparison.
    EXPECT_EQ(typeLow(node->dtype), uint32_t(btSingle));
    astDiscardTree(node);
}

// Counts the pending destructions that belong to the statement itself.
int32_t statementTemps() {
    // Entry is laid over the list's items by a plain cast, so its fields must keep the order and
    // sizes of the records the list holds.
    struct Entry {
        SymbolRecord *temp;
        int32_t scope;
    };
    int32_t count = 0;
    for (void *item = poolListFirst(&astState.pendingDtors); item != nullptr; item = poolListNext(item))
        if (static_cast<Entry *>(item)->scope == 0) count++;
    return count;
}

TEST_F(ParserExprTest, ShortCircuitKeepsTheStatementsTemporaries) {
    // A string temporary made earlier in the statement and still used after
    // the ANDALSO must not be destroyed by the ANDALSO's condition.
    SymbolRecord *temp = astNewTempVar(btString, nullptr);
    // The temporary is registered before the parsing starts, as if an earlier part of the same
    // statement had made it.
    astPendingDtorsAdd(temp);
    SyntaxNode *use = astMakeVar(temp, 0, temp->type, temp->subtype);
    symtabCreateVariable("P", nullptr, btInteger, nullptr, 0, 0, nullptr, saShared, 0);
    symtabCreateVariable("Q", nullptr, btInteger, nullptr, 0, 0, nullptr, saShared, 0);
    // This is the baseline for the loop, in which both texts run against the same pending entry.
    ASSERT_EQ(statementTemps(), 1);
    for (const char *text : {"p ANDALSO q", "p ORELSE q"}) {
        SyntaxNode *node = parse(text);
        ASSERT_NE(node, nullptr) << text;
        // With variables as operands nothing can fold, so both operators become a conditional
        // node, and its branches are where temporaries get a scope of their own.
        EXPECT_EQ(node->kind, nkIif) << text;
        EXPECT_EQ(statementTemps(), 1) << text;
        astDiscardTree(node);
    }
    astDiscardTree(use);
}

TEST_F(ParserExprTest, TypeWordsCarryConstLevelsAndLengths) {
    struct Case {
        const char *text;
        // Bit 0x200 marks the outermost level as CONST. In the first case it is set before
        // typeAddPtr, which moves it to the pointed-to type; in the second it is set afterwards
        // and marks the pointer itself.
        uint32_t dtype;
        // The length is in bytes: STRING * 10 takes 11 with its NUL, UINTEGER<64> takes 8, and a
        // pointer takes 4 whatever it points to.
        int64_t length;
    } cases[] = {
        // CONST before the type is level 0 until a PTR moves it inwards.
        {"CONST ZSTRING PTR", typeAddPtr(btZstring | 0x200u), 4},
        {"ZSTRING CONST PTR", typeAddPtr(btZstring) | 0x200u, 4},
        {"STRING * 10", btFixString, 11},
        {"UINTEGER<64>", btUlongint, 8},
        {"UNSIGNED SHORT", btUshort, 2},
        {"INTEGER<16> PTR PTR", typeAddPtr(typeAddPtr(btShort)), 4},
    };
    for (const Case &c : cases) {
        lexerPushContext();
        lexerInit(zqFalse, -1);
        dynZstrAssign(&lexerCurrent->pendingText, (std::string(c.text) + "\n").c_str());
        lexerCurrent->pendingPos = lexerCurrent->pendingText.data;
        lexerCurrent->pendingCount = lexerCurrent->pendingText.length;
        uint32_t dtype = 0;
        SymbolRecord *subtype = nullptr;
        int64_t length = 0;
        zqbool given = zqFalse;
        // The stop token matters as much as the result: a type word left unread, such as the
        // second PTR, would show as a token other than tkEol.
        EXPECT_NE(declDataTypeSpec(&dtype, &subtype, &length, &given, 0), zqFalse) << c.text;
        EXPECT_EQ(lexerTokenId(lfNone), tkEol) << c.text;
        lexerPopContext();
        EXPECT_EQ(dtype, c.dtype) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
    }
}

// The constant byte offset from the variable that a place or address tree
// reaches (the sum of the constants on its way down).
int64_t staticOffset(const SyntaxNode *node) {
    if (node == nullptr) return 0;
    switch (node->kind) {
    case nkField:
    case nkConv:
    // Fields, conversions and addresses add nothing themselves; the offset lies in the nodes below
    // them.
    case nkAddrOf: return staticOffset(node->l);
    case nkDeref:
    case nkVar:
    // These kinds carry a byte offset of their own in payload[0], which is added to what lies
    // below.
    case nkOffset: return node->payload[0] + staticOffset(node->l);
    case nkBop: {
        // A constant right operand is added whatever the operator is, and a right side that is not
        // constant counts as 0. The sum is therefore meaningful for address additions.
        int64_t right = node->r != nullptr && node->r->kind == nkConst ? astConstInt64Value(node->r) : 0;
        return staticOffset(node->l) + right;
    }
    default: return 0;
    }
}

TEST_F(ParserExprTest, MembersOfStructuresAndPointers) {
    SymbolRecord *g = &symtab.globalNs;
    SymbolRecord *inner = symtabBeginStruct(&g->table.members, &g->table.hash, nullptr, "INNER", nullptr,
                                            zqFalse, 0, zqFalse, 0, 0);
    symtabAddField(inner, "V", 0, nullptr, btShort, nullptr, 0, 0, 0);
    // INNER is ended before OUTER takes it as the type of a field, since its size must be settled
    // by then.
    symtabEndStruct(inner, zqFalse);
    SymbolRecord *outer = symtabBeginStruct(&g->table.members, &g->table.hash, nullptr, "OUTER", nullptr,
                                            zqFalse, 0, zqFalse, 0, 0);
    // A takes the first 4 bytes of OUTER, so U starts at 4. V lies at 0 inside INNER, which makes
    // t.u.v and p->u.v both reach offset 4.
    symtabAddField(outer, "A", 0, nullptr, btInteger, nullptr, 0, 0, 0);
    symtabAddField(outer, "U", 0, nullptr, btStruct, inner, 0, 0, 0);
    symtabEndStruct(outer, zqFalse);
    symtabCreateVariable("T", nullptr, btStruct, outer, 0, 0, nullptr, saShared, 0);
    symtabCreateVariable("P", nullptr, typeAddPtr(btStruct), outer, 0, 0, nullptr, saShared, 0);

    struct Case {
        const char *text;
        uint32_t dtype;
        // A value of -1 means that the offset is not checked, as for p[1].a, whose index is
        // outside what staticOffset adds up.
        int64_t offset;
    } cases[] = {
        {"t.a", btInteger, 0},
        {"t.u.v", btShort, 4},
        {"p->u.v", btShort, 4},
        {"p[1].a", btInteger, -1},
    };
    for (const Case &c : cases) {
        int32_t rest = 0;
        SyntaxNode *node = parse(c.text, &rest);
        ASSERT_NE(node, nullptr) << c.text;
        EXPECT_EQ(rest, tkEol) << c.text;
        EXPECT_EQ(node->kind, nkField) << c.text;
        EXPECT_EQ(typeLow(node->dtype), c.dtype) << c.text;
        if (c.offset >= 0) {
            EXPECT_EQ(staticOffset(node), c.offset) << c.text;
        }
        astDiscardTree(node);
    }

    parser.stmtCounter++;
    SyntaxNode *node = nullptr;
    std::string out = parseReporting("t.nothing", &node);
    EXPECT_NE(out.find("error 18: Element not defined"), std::string::npos) << out;
    astDiscardTree(node);
    parser.stmtCounter++;
    // T is a structure and not a pointer, so '->' is refused even though the field A exists.
    out = parseReporting("t->a", &node);
    EXPECT_NE(out.find("error 28: Expected pointer"), std::string::npos) << out;
    astDiscardTree(node);
}

TEST_F(ParserExprTest, NamesImportedTwiceAreAmbiguousUnlessQualified) {
    SymbolRecord *ns[2];
    const char *names[2] = {"N1", "N2"};
    for (int i = 0; i < 2; i++) {
        ns[i] = symtabCreateNamespace(names[i], nullptr);
        ASSERT_NE(ns[i], nullptr);
        // The namespace is the current context while F is made, and popping it lets the next
        // namespace start at the outer level.
        symtabPushContext(ns[i], zqFalse);
        symtabCreateVariable("F", nullptr, btInteger, nullptr, 0, 0, nullptr, saShared, 0);
        symtabPopContext(zqFalse);
    }
    // Both namespaces are imported once both hold their F. The message lists the later import
    // first: N2.F, then N1.F.
    for (SymbolRecord *n : ns) symtabUsingNamespace(n);

    SyntaxNode *node = nullptr;
    parser.stmtCounter++;
    std::string out = parseReporting("f", &node);
    EXPECT_NE(out.find("error 255: Ambiguous symbol access, explicit scope resolution required for N2.F, N1.F"),
              std::string::npos)
        << out;
    astDiscardTree(node);
    parser.stmtCounter++;
    out = parseReporting("n2.f + 1", &node);
    EXPECT_EQ(out, "");
    ASSERT_NE(node, nullptr);
    astDiscardTree(node);
    parser.stmtCounter++;
    // A namespace name with no member after it is no value, which gives an error of its own.
    out = parseReporting("n1", &node);
    EXPECT_NE(out.find("error 120"), std::string::npos) << out;
    astDiscardTree(node);
}

TEST_F(ParserExprTest, MethodCallsPassTheirObjectFirst) {
    SymbolRecord *g = &symtab.globalNs;
    SymbolRecord *udt = symtabBeginStruct(&g->table.members, &g->table.hash, nullptr, "COUNTER", nullptr,
                                          zqFalse, 0, zqTrue, 0, 0);
    symtabAddField(udt, "N", 0, nullptr, btInteger, nullptr, 0, 0, 0);
    SymbolRecord *shell = symtabNewProcShell(nullptr);
    // The hidden object parameter is added before STEPBY, so that it comes first in the call.
    symtabAddThisParam(udt, shell);
    symtabAddParam(shell, "STEPBY", btInteger, nullptr, 0, pmByVal, 0);
    SymbolRecord *method =
        symtabCreateProcHere(shell, "ADD", nullptr, btInteger, nullptr, 0, pfMethod, ccCdecl, 0);
    ASSERT_NE(method, nullptr);
    symtabEndStruct(udt, zqTrue);
    symtabCreateVariable("C", nullptr, btStruct, udt, 0, 0, nullptr, saShared, 0);

    int32_t rest = 0;
    // The "+ 1" shows that parsing goes on after the closing parenthesis of a method call: the
    // root is the addition and the call is its left side.
    SyntaxNode *node = parse("c.add(2) + 1", &rest);
    EXPECT_EQ(rest, tkEol);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->kind, nkBop);
    SyntaxNode *call = node->l;
    ASSERT_EQ(call->kind, nkCall);
    EXPECT_EQ(call->sym, method);
    EXPECT_EQ(call->payload[1], 2); // the object and the argument
    astDiscardTree(node);
}

TEST_F(ParserExprTest, PropertyReadsNeedTheirGetter) {
    SymbolRecord *g = &symtab.globalNs;
    SymbolRecord *udt = symtabBeginStruct(&g->table.members, &g->table.hash, nullptr, "BOX", nullptr,
                                          zqFalse, 0, zqTrue, 0, 0);
    symtabAddField(udt, "N", 0, nullptr, btInteger, nullptr, 0, 0, 0);
    SymbolRecord *shell = symtabNewProcShell(nullptr);
    symtabAddThisParam(udt, shell);
    SymbolRecord *getter = symtabCreateProcHere(shell, "SIZE", nullptr, btInteger, nullptr, 0,
                                                pfMethod | pfProperty, ccCdecl, 0);
    ASSERT_NE(getter, nullptr);
    symtabEndStruct(udt, zqTrue);
    // The structure's option bits decide whether a property can be read, so the test sets the bit
    // itself.
    udt->udt.options |= 0x80; // a getter, no indexed getter
    symtabCreateVariable("B", nullptr, btStruct, udt, 0, 0, nullptr, saShared, 0);

    SyntaxNode *node = nullptr;
    parser.stmtCounter++;
    std::string out = parseReporting("b.size * 2", &node);
    EXPECT_EQ(out, "");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->kind, nkBop);
    astDiscardTree(node);
    parser.stmtCounter++;
    // An index in parentheses asks for the indexed getter, and the plain getter does not stand in
    // for it.
    out = parseReporting("b.size(1)", &node);
    EXPECT_NE(out.find("error 196: PROPERTY has no indexed GET method/accessor"), std::string::npos) << out;
    astDiscardTree(node);
    // With the bit cleared the same property is refused, although its getter procedure still
    // exists.
    udt->udt.options &= ~0x80;
    parser.stmtCounter++;
    out = parseReporting("b.size", &node);
    EXPECT_NE(out.find("error 194: PROPERTY has no GET method/accessor"), std::string::npos) << out;
    astDiscardTree(node);
}

} // namespace
