// Unit tests of the parser's recovery: where the skip after an error stops.
#include <gtest/gtest.h>

#include <string>

#include "dynstr.h"
#include "lex.h"
#include "module-fixture.h"
#include "parser.h"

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
        if (id == tkEol) return "EOL";
        if (id == tkEof) return "EOF";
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

} // namespace
