// The vectoriser over parsed statements: which runs of assignments merge,
// the widths their nodes get, replicated scalars, horizontal adds, and the
// statements that must stay apart.
#include <gtest/gtest.h>

#include <string>

#include "ast-expr.h"
#include "ast-vectorize.h"
#include "ast.h"
#include "dynstr.h"
#include "lex.h"
#include "module-fixture.h"
#include "parser.h"

namespace {

// Types and variables every case may use.
const char *const prelude =
    "TYPE V\n x AS SINGLE\n y AS SINGLE\n z AS SINGLE\n w AS SINGLE\nEND TYPE\n"
    "TYPE D3\n a AS DOUBLE\n b AS DOUBLE\n c AS DOUBLE\nEND TYPE\n"
    "TYPE M\n i AS INTEGER\n j AS INTEGER\n f AS SINGLE\n g AS SINGLE\nEND TYPE\n"
    "DIM SHARED AS V r, p, q\nDIM SHARED AS D3 e, f\nDIM SHARED AS M m, n\n"
    "DIM SHARED AS SINGLE k, k1, k2, s\nDIM SHARED a(8) AS SINGLE, b(8) AS SINGLE\n"
    "DIM SHARED i AS INTEGER\nDIM SHARED pp AS V PTR\n"
    "DECLARE FUNCTION fn(BYVAL x AS SINGLE) AS SINGLE\n"
    "TYPE C\n n AS INTEGER\n DECLARE CONSTRUCTOR()\nEND TYPE\n";

// Each case is source text that goes through the real parser, then the vectoriser, and comes back
// as one string to compare. Width 0 in that string marks a node the vectoriser left scalar.
class VecTest : public ModuleTest {
protected:
    // The options are set before startModule, and level is copied here only. A test that changes
    // level must have SetUp run again before the change counts.
    void SetUp() override {
        ModuleTest::SetUp();
        core.optionValues.fpu = 1;
        core.optionValues.vectorize = level;
        startModule();
        mainProcOpen();
    }

    int32_t level = 2;
    // Tells vectorize that the current module has been used, so the next text needs a fresh one.
    bool parsed = false;

    // Parses the prelude and the text, vectorises the procedure and returns
    // its assignments and NOPs in order, each as the pre-order list of its
    // value nodes ("KIND/width"), places not looked into.
    std::string vectorize(const char *text) {
        // Each text in a module of its own.
        if (parsed) {
            TearDown();
            SetUp();
        }
        parsed = true;
        std::string source = std::string(prelude) + text;
        // The text is parsed in a lexer context of its own, which is popped again before the
        // result is looked at.
        lexerPushContext();
        lexerInit(zqFalse, -1);
        dynZstrAssign(&lexerCurrent->pendingText, source.c_str());
        // Position and count are taken from pendingText after the assignment, since both describe
        // the buffer that the assignment filled.
        lexerCurrent->pendingPos = lexerCurrent->pendingText.data;
        lexerCurrent->pendingCount = lexerCurrent->pendingText.length;
        testing::internal::CaptureStdout();
        parseModule();
        std::string out = testing::internal::GetCapturedStdout();
        lexerPopContext();
        // A text that does not compile returns the compiler's messages in place of the list, so
        // the failing comparison shows what was wrong with it.
        if (out.find("error") != std::string::npos) return out;
        astVectorizeProc(astState.astCurProc);
        std::string list;
        // Only the procedure's top-level chain of statements is walked. Labels, scope markers and
        // other kinds are skipped, so the result shows assignments and the NOPs left where a
        // statement was merged away.
        for (const SyntaxNode *s = astState.astCurProc->l; s != nullptr; s = s->next) {
            const SyntaxNode *shown = s;
            // A LINK with an assignment on its right is listed as that assignment; its left side
            // is not shown.
            if (s->kind == nkLink && s->r != nullptr && s->r->kind == nkAssign) shown = s->r;
            if (shown->kind != nkAssign && shown->kind != nkNop) continue;
            // The filter goes by the first letter of the target's stored name alone, so a text
            // should not assign to a variable of its own that starts with a lower-case d. Targets
            // without a symbol or name are still listed.
            if (shown->kind == nkAssign && shown->l != nullptr && shown->l->sym != nullptr &&
                shown->l->sym->id != nullptr && shown->l->sym->id[0] == 'd')
                continue; // array descriptors set up by DIM
            if (!list.empty()) list += " | ";
            list += nodes(shown);
        }
        return list;
    }

    static std::string nodes(const SyntaxNode *n) {
        if (n == nullptr) return "";
        // The table is indexed by node kind, so its 21 names must stay in the order of the kind
        // constants. Kinds from 21 on print as "K" and their number.
        static const char *const kinds[] = {"NOP", "LOAD", "ASSIGN", "BOP", "UOP", "CONV", "ADDROF",
                                            "BRANCH", "JMPTB", "CALL", "CTOR", "STACK", "MEM",
                                            "LOOP", "COMP", "LINK", "CONST", "VAR", "IDX",
                                            "FIELD", "DEREF"};
        std::string text = n->kind < 21 ? kinds[n->kind] : "K" + std::to_string(n->kind);
        if (n->kind == nkBop || n->kind == nkUop) text += std::string(":") + astOpName(int32_t(n->payload[owOp]));
        text += "/" + std::to_string(n->vectorWidth);
        // Recursion stops at these kinds, so index expressions, pointers and call arguments do not
        // appear in the expected strings.
        if (n->kind == nkField || n->kind == nkVar || n->kind == nkIdx || n->kind == nkDeref || n->kind == nkCall)
            return text;
        std::string l = nodes(n->l), r = nodes(n->r);
        if (!l.empty()) text += " " + l;
        if (!r.empty()) text += " " + r;
        return text;
    }
};

TEST_F(VecTest, FourAdjacentSinglesBecomeOneAssignment) {
    EXPECT_EQ(vectorize("r.x = p.x * q.x\nr.y = p.y * q.y\nr.z = p.z * q.z\nr.w = p.w * q.w\n"),
              "ASSIGN/4 FIELD/4 BOP:*/4 FIELD/4 FIELD/4 | NOP/0 | NOP/0 | NOP/0");
}

// Three singles form a width of their own. In the first text the fourth assignment writes to
// another structure and stays scalar; in the second a full run of four ends and the next two start
// a run of width 2.
TEST_F(VecTest, ThreeSinglesAndAFifthStartsAnew) {
    EXPECT_EQ(vectorize("r.x = p.x\nr.y = p.y\nr.z = p.z\nq.x = r.x\n"),
              "ASSIGN/3 FIELD/3 FIELD/3 | NOP/0 | NOP/0 | ASSIGN/0 FIELD/0 FIELD/0");
    EXPECT_EQ(vectorize("r.x = p.x\nr.y = p.y\nr.z = p.z\nr.w = p.w\nq.x = p.x\nq.y = p.y\n"),
              "ASSIGN/4 FIELD/4 FIELD/4 | NOP/0 | NOP/0 | NOP/0 | ASSIGN/2 FIELD/2 FIELD/2 | NOP/0");
}

// Doubles go two to a vector, so the third assignment is left scalar. The constant 2 itself keeps
// width 0; the SWZREP above it carries the width and spreads the value over both lanes.
TEST_F(VecTest, DoublesMergeInPairs) {
    EXPECT_EQ(vectorize("e.a = f.a * 2\ne.b = f.b * 2\ne.c = f.c * 2\n"),
              "ASSIGN/2 FIELD/2 BOP:*/2 FIELD/2 UOP:SWZREP/2 CONST/0 | NOP/0 | "
              "ASSIGN/0 FIELD/0 BOP:*/0 FIELD/0 CONST/0");
}

TEST_F(VecTest, ScalarsAndConstantsAreReplicated) {
    EXPECT_EQ(vectorize("r.x = p.x + k\nr.y = p.y + k\nr.z = p.z + k\n"),
              "ASSIGN/3 FIELD/3 BOP:+/3 FIELD/3 UOP:SWZREP/3 VAR/0 | NOP/0 | NOP/0");
    EXPECT_EQ(vectorize("r.x = k\nr.y = k\n"), "ASSIGN/2 FIELD/2 UOP:SWZREP/2 VAR/0 | NOP/0");
    // The same element of one structure in every lane.
    EXPECT_EQ(vectorize("r.x = p.x * q.w\nr.y = p.y * q.w\n"),
              "ASSIGN/2 FIELD/2 BOP:*/2 FIELD/2 UOP:SWZREP/2 FIELD/0 | NOP/0");
}

TEST_F(VecTest, ArrayElementsAndPointerFields) {
    EXPECT_EQ(vectorize("a(1) = b(1) / k\na(2) = b(2) / k\n"),
              "ASSIGN/2 IDX/2 BOP://2 IDX/2 UOP:SWZREP/2 VAR/0 | NOP/0");
    // The subtraction of 1 is listed as BOP:+, so it has become an addition of a constant by the
    // time the tree is printed.
    EXPECT_EQ(vectorize("a(i) = b(i) - 1\na(i + 1) = b(i + 1) - 1\n"),
              "ASSIGN/2 IDX/2 BOP:+/2 IDX/2 UOP:SWZREP/2 CONST/0 | NOP/0");
    // Reads and writes go through the same pointer here and may merge. With a different source, as
    // in "pp->x = q.x", the statements stay apart, because the write could change what the second
    // one reads.
    EXPECT_EQ(vectorize("pp->x = pp->x * 3\npp->y = pp->y * 3\n"),
              "ASSIGN/2 FIELD/2 BOP:*/2 FIELD/2 UOP:SWZREP/2 CONST/0 | NOP/0");
    // Reading its own lanes before they are written is what the merged
    // statement does too.
    EXPECT_EQ(vectorize("r.x = r.x * 2\nr.y = r.y * 2\n"),
              "ASSIGN/2 FIELD/2 BOP:*/2 FIELD/2 UOP:SWZREP/2 CONST/0 | NOP/0");
}

// A plain DIM, a REM or the start of a SCOPE adds no entry to the list and does not end a run. A
// label or a variable with a constructor does, as the table of the next test shows.
TEST_F(VecTest, DeclarationsAndCommentsInBetween) {
    EXPECT_EQ(vectorize("r.x = p.x\nDIM t AS SINGLE\nREM note\nDIM u AS V\nr.y = p.y\n"),
              "ASSIGN/2 FIELD/2 FIELD/2 | NOP/0");
    EXPECT_EQ(vectorize("r.x = p.x\nSCOPE\nr.y = p.y\nEND SCOPE\n"), "ASSIGN/2 FIELD/2 FIELD/2 | NOP/0");
}

// Pairs of statements that must stay two statements.
TEST_F(VecTest, StatementsThatStayApart) {
    struct Case {
        const char *text;
        const char *why;
    } cases[] = {
        {"r.x = p.x + k1\nr.y = p.y + k2\n", "different scalars"},
        {"r.x = p.x + 1\nr.y = p.y + 2\n", "different constants"},
        {"r.x = fn(p.x)\nr.y = fn(p.y)\n", "a call"},
        {"r.x = -(p.x < q.x)\nr.y = -(p.y < q.y)\n", "a comparison"},
        {"r.x = p.x + i\nr.y = p.y + i\n", "an integer operand"},
        {"m.i = n.i + 1\nm.j = n.j + 1\n", "integer fields"},
        {"r.x = p.x\nr.z = p.z\n", "a gap between the targets"},
        {"r.x = p.x\nr.y = p.z\n", "sources not adjacent"},
        {"r.y = p.y\nr.x = p.x\n", "descending addresses"},
        {"r.x = p.x\nq.y = p.y\n", "different targets"},
        {"r.x = p.x\nr.y = q.y\n", "different sources"},
        {"r.x = -p.x\nr.y = -p.y\n", "negation"},
        {"r.x = p.x\nr.x = p.y\n", "the same target twice"},
        {"a(i) = b(i)\na(i + 2) = b(i + 2)\n", "array elements two apart"},
        {"r.y = r.x + 10\nr.z = r.y + 10\n", "reads what the first wrote"},
        {"r.x = p.x\nk = 1\nr.y = p.y\n", "a statement in between"},
        {"pp->x = q.x\npp->y = q.y\n", "a pointer that may reach the source"},
        {"r.x = p.x\nlbl:\nr.y = p.y\n", "a label in between"},
        {"r.x = p.x\nDIM c AS C\nr.y = p.y\n", "a constructor in between"},
    };
    for (const Case &c : cases) {
        std::string out = vectorize(c.text);
        // Looks for a second ASSIGN after the first. With no ASSIGN at all, npos + 1 wraps to 0
        // and the second search fails as well, so an error message cannot pass for two statements.
        EXPECT_NE(out.find("ASSIGN", out.find("ASSIGN") + 1), std::string::npos) << c.why << ": " << out;
        // Two statements could only merge to width 2. Constants print without their value, so a
        // literal 2 in the source cannot match by accident.
        EXPECT_EQ(out.find('/' + std::string("2")), std::string::npos) << c.why << ": " << out;
        EXPECT_EQ(out.find("NOP"), std::string::npos) << c.why << ": " << out;
    }
}

// The sum is computed over one vector and reduced by HADD to a single value, so the assignment and
// its target keep width 0 while the nodes under HADD carry the element count.
TEST_F(VecTest, SumsOfAdjacentElementsBecomeHorizontalAdds) {
    EXPECT_EQ(vectorize("s = p.x + p.y + p.z + p.w\n"), "ASSIGN/0 VAR/0 UOP:HADD/4 FIELD/4");
    EXPECT_EQ(vectorize("s = p.x + p.y + p.z\n"), "ASSIGN/0 VAR/0 UOP:HADD/3 FIELD/3");
    EXPECT_EQ(vectorize("s = p.x * k + p.y * k\n"),
              "ASSIGN/0 VAR/0 UOP:HADD/2 BOP:*/2 FIELD/2 UOP:SWZREP/2 VAR/0");
    EXPECT_EQ(vectorize("DIM t AS DOUBLE = e.a + e.b\n"), "ASSIGN/0 VAR/0 UOP:HADD/2 FIELD/2");
    // Neither a sum of one value with itself nor a sum that is a vector already.
    EXPECT_EQ(vectorize("s = p.x + p.x\n"), "ASSIGN/0 VAR/0 BOP:+/0 FIELD/0 FIELD/0");
    // Each of these sums could be tried as a horizontal add, but the two statements merge with
    // each other, and the resulting BOP is left as it is.
    EXPECT_EQ(vectorize("r.x = p.x + p.z\nr.y = p.y + p.w\n"),
              "ASSIGN/2 FIELD/2 BOP:+/2 FIELD/2 FIELD/2 | NOP/0");
}

TEST_F(VecTest, HorizontalAddsNeedLevelTwo) {
    level = 1;
    // SetUp has already run with level 2. Claiming that a text was parsed makes vectorize tear
    // down and set up again, and that hands level 1 to the options.
    parsed = true;
    EXPECT_EQ(vectorize("s = p.x + p.y + p.z + p.w\n"),
              "ASSIGN/0 VAR/0 BOP:+/0 BOP:+/0 BOP:+/0 FIELD/0 FIELD/0 FIELD/0 FIELD/0");
    // Merging adjacent assignments still works at level 1; only the horizontal adds are missing.
    EXPECT_EQ(vectorize("r.x = p.x\nr.y = p.y\n"), "ASSIGN/2 FIELD/2 FIELD/2 | NOP/0");
}

} // namespace
