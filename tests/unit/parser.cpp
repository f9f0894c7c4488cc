// Unit tests of the parser's recovery: where the skip after an error stops,
// and that a statement refused half-way is skipped, not read again.
#include <gtest/gtest.h>

#include <string>

#include "dynstr.h"
#include "lex.h"
#include "module-fixture.h"
#include "parser.h"
#include "symb-lookup.h"
#include "symb-struct.h"
#include "symb.h"

namespace {

class ParserSkipTest : public ModuleTest {
  protected:
    // The module reads text as its source.
    void startWith(const char *text) {
        startModule();
        dynZstrAssign(&lexerCurrent->pendingText, text);
        lexerCurrent->pendingPos = lexerCurrent->pendingText.data;
        lexerCurrent->pendingCount = lexerCurrent->pendingText.length;
    }
    // The current token as text ("EOL" and "EOF" for the line and file ends).
    static std::string current() {
        int32_t id = lexerTokenId(lfNone);
        if (id == tkEol)
            return "EOL";
        if (id == tkEof)
            return "EOF";
        return lexerTokenText();
    }
};

TEST_F(ParserSkipTest, RecoveryStopsAtTheStopTokenOfTheStatement) {
    struct Case {
        const char *text;
        int32_t stop;
        zqbool eat, commaStops;
        const char *left; // the current token afterwards
    } cases[] = {
        // The inner pair is matched first: the stop is the last ')'.
        {"(a), b) c\n", ')', zqTrue, zqFalse, "c"},
        {"(a), b) c\n", ')', zqFalse, zqFalse, ")"},
        // A ',' inside brackets does not stop.
        {"(a, b), c\n", ',', zqFalse, zqFalse, ","},
        {"f(a, b) x, c\n", -1, zqFalse, zqTrue, ","},
        // '(' as the stop token stops at any depth.
        {"a (b\n", '(', zqFalse, zqFalse, "("},
        // The end of the statement: ':' and a comment stop, unless the stop
        // token is the end of line itself.
        {"a b : c\n", -1, zqFalse, zqFalse, ":"},
        {"a b ' c\n", -1, zqFalse, zqFalse, "'"},
        {"a b : c ' d\n", tkEol, zqFalse, zqFalse, "EOL"},
        {"a b : c\nd\n", tkEol, zqTrue, zqFalse, "d"},
        // Recovery never leaves the line, and stops at the end of file.
        {"a ) b\nc\n", ']', zqTrue, zqFalse, "EOL"},
        {"a b", ')', zqTrue, zqFalse, "EOF"},
    };
    for (const Case &c : cases) {
        startWith(c.text);
        parseRecoverTo(c.stop, c.eat, lfNone, c.commaStops);
        EXPECT_EQ(current(), c.left) << c.text;
        TearDown();
    }
}

// Lines parsed as a module in a dialect that makes variables on first use.
class ParserStatementTest : public ModuleTest {
  protected:
    virtual int32_t dialect() { return dlDeprecated; }
    void SetUp() override {
        ModuleTest::SetUp();
        core.optionValues.dialect = dialect();
        coreApplyDialect();
        startModule();
        mainProcOpen();
    }
    // What parsing the text prints.
    static std::string parseText(const char *text) {
        lexerPushContext();
        lexerInit(zqFalse, -1);
        dynZstrAssign(&lexerCurrent->pendingText, text);
        lexerCurrent->pendingPos = lexerCurrent->pendingText.data;
        lexerCurrent->pendingCount = lexerCurrent->pendingText.length;
        testing::internal::CaptureStdout();
        parseModule();
        std::string out = testing::internal::GetCapturedStdout();
        lexerPopContext();
        return out;
    }
    static bool declared(const char *name) {
        int32_t tokenId, tokenClass;
        LookupResult *found = symtabLookupIdentifier(name, &tokenId, &tokenClass);
        return symtabChainFindClass(found, scVariable) != nullptr;
    }
    static size_t count(const std::string &text, const std::string &what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            n++;
        return n;
    }
};

// An INPUT target or a PRINT USING format of a type no runtime routine
// takes is refused by the call builder: the rest of the statement is skipped (no variable is made of the
// names after it) and the statement after ':' is parsed.
TEST_F(ParserStatementTest, RefusedBuilderCallSkipsTheRestOfItsStatement) {
    symtabCreateSymbol(scoHash, nullptr, nullptr, nullptr, scVariable, "V", nullptr, btAny, nullptr,
                       0, 0);
    ASSERT_TRUE(declared("V"));
    struct Case {
        const char *text, *skipped, *next, *report;
    } cases[] = {
        {"input v w1 : q1 = 1\n", "W1", "Q1", "error 24"},
        {"input v, w2 + 1 : q2 = 1\n", "W2", "Q2", "error 24"},
        // The next line is a statement of its own.
        {"input v\nw3 q3 = 1\n", "", "W3", "error 24"},
        // PRINT goes on after a refused item; a refused format ends it.
        {"print v; 1 : q5 = 1\n", "", "Q5", "error 24"},
        {"print using v; w6 : q6 = 1\n", "W6", "Q6", "error 58"},
    };
    for (const Case &c : cases) {
        std::string out = parseText(c.text);
        EXPECT_EQ(count(out, c.report), 1u) << c.text << out;
        if (*c.skipped != '\0') {
            EXPECT_EQ(count(out, "error"), 1u) << c.text << out;
            EXPECT_FALSE(declared(c.skipped)) << c.text;
        }
        EXPECT_TRUE(declared(c.next)) << c.text;
    }
}

// The parser's pools and the stack of open blocks hold records of the sizes
// of the real records, on 32- and 64-bit hosts alike.
TEST_F(ParserSkipTest, PoolsAreSizedByTheirRecords) {
    startModule();
    constexpr int32_t links = int32_t(sizeof(PoolListNode));
    EXPECT_EQ(parser.argPool.nodeSize, links + int32_t(sizeof(CallArg)));
    EXPECT_EQ(parser.argPool.flags, plfLinkFree | plfUsedList);
    EXPECT_EQ(parser.letTargets.nodeSize, links + int32_t(sizeof(SyntaxNode *)));
    EXPECT_EQ(parser.letTargets.flags, plfZeroNodes | plfLinkFree | plfUsedList);
    EXPECT_EQ(parser.compoundStack.itemSize,
              int32_t(sizeof(ItemStackItem)) + int32_t(sizeof(CompoundContext)));
    // Every record of a full pool can be written whole.
    for (int i = 0; i < 130; i++) {
        auto *arg = static_cast<CallArg *>(poolListNewNode(&parser.argPool));
        *arg = CallArg{nullptr, -1, nullptr};
    }
}

// LET(...) = in the dialect where LET is no plain assignment keyword.
class ParserLetTest : public ParserStatementTest {
  protected:
    int32_t dialect() override { return dlZq; }
    static SymbolRecord *variable(const char *name, uint32_t type, SymbolRecord *subtype) {
        return symtabCreateSymbol(scoHash, nullptr, nullptr, nullptr, scVariable, name, nullptr,
                                  type, subtype, 0, 0);
    }
    static SymbolRecord *structure(const char *name, bool isUnion, bool withArray) {
        SymbolRecord *udt = symtabBeginStruct(nullptr, nullptr, nullptr, name, nullptr,
                                              isUnion ? zqTrue : zqFalse, 0, zqFalse, 0, 0);
        symtabAddField(udt, "X", 0, nullptr, btInteger, nullptr, 0, 0, 0);
        static const ArrayDim dims[1] = {{0, 3}};
        symtabAddField(udt, "Y", withArray ? 1 : 0, withArray ? dims : nullptr, btInteger, nullptr,
                       0, 0, 0);
        symtabAddField(udt, "Z", 0, nullptr, btInteger, nullptr, 0, 0, 0);
        symtabEndStruct(udt, zqFalse);
        return udt;
    }
};

// The fields are assigned in declaration order to the targets written, an
// empty slot skipping its field; each refusal names the slot.
TEST_F(ParserLetTest, FieldsGoToTheTargetsInOrder) {
    variable("A", btInteger, nullptr);
    variable("C", btInteger, nullptr);
    variable("T", btStruct, structure("PLAIN", false, false));
    variable("U", btStruct, structure("BOTH", true, false));
    variable("W", btStruct, structure("WITHARRAY", false, true));
    struct Case {
        const char *text;
        const char *report; // "" for none
    } cases[] = {
        {"let(a, , c) = t\n", ""},
        {"let(a, c, a) = t\n", ""},
        {"let(a, c, a, c) = t\n", "error 266: Too many elements"},
        {"let(a) = u\n", "error 268"},
        {"let(a, c) = w\n", "error 269: Arrays are not allowed, at the 2nd element of LET()"},
        {"let(a, c) = 1\n", "error 24"},
    };
    for (const Case &c : cases) {
        SyntaxNode *before = astState.astCurProc->r;
        std::string out = parseText(c.text);
        if (*c.report == '\0') {
            EXPECT_EQ(out, "") << c.text;
            // One statement of the pointer set-up and the assignments.
            SyntaxNode *stmt = astState.astCurProc->r;
            ASSERT_NE(stmt, before) << c.text;
            EXPECT_EQ(stmt->kind, nkLink) << c.text;
            // The last assignment reads the last field: the empty slot skipped one.
            ASSERT_EQ(stmt->r->kind, nkAssign) << c.text;
            ASSERT_EQ(stmt->r->r->kind, nkField) << c.text;
            EXPECT_STREQ(stmt->r->r->sym->id, "Z") << c.text;
        } else {
            EXPECT_NE(out.find(c.report), std::string::npos) << c.text << out;
            EXPECT_EQ(count(out, "error"), 1u) << c.text << out;
        }
    }
}

} // namespace
