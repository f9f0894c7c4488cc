// Unit tests of the diagnostics: the error and warning lines in every form,
// the limits (one error per statement, -maxerr), parameter contexts and the
// fixed text tables.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "diag.h"
#include "lex.h"

namespace {

// A lexer stand-in: the current line, token and source line.
struct FakeLexer {
    // Reports that ask for the current line get this one; at 0 the position comes out as empty
    // brackets, as in "a.bas() error 17".
    int32_t line = 0;
    int32_t tokenId = tkEol;
    std::string tokenText;
    std::string source; // the source line as it stands in the file
    int32_t column = 0; // characters before the current token
};
// The one state behind all four lexer hooks: a test writes it, then calls the diagnostics, which
// read it back through the hooks. SetUp replaces it whole, so no token or source line carries over
// between tests.
FakeLexer fakeLexer;

int32_t fakeLine() {
    return fakeLexer.line;
}
int32_t fakeTokenId() {
    return fakeLexer.tokenId;
}
const char *fakeTokenText() {
    return fakeLexer.tokenText.c_str();
}

// Plays the lexer's part of showing a source line: returns the line, trimmed or as it stands, and
// fills the marker line that goes under it. The marker is built from the untrimmed line, so it
// fits only the result with trim off.
std::string fakeLineText(std::string &marker, bool trim) {
    const std::string &src = fakeLexer.source;
    marker.clear();
    // Tabs are copied and other characters become spaces, so the caret stands under the token at
    // any tab width. With column 9 in "\tprint 1 x" the marker is a tab, eight spaces and the
    // caret. A column past the end of the line stops at the end.
    for (int32_t i = 0; i < fakeLexer.column && i < (int32_t)src.size(); i++)
        marker += src[i] == '\t' ? '\t' : ' ';
    marker += "^";
    if (!trim)
        return src;
    // A line of blanks alone must come back empty rather than reach substr with npos; the row "zq:
    // empty source line shows nothing" depends on it.
    size_t b = src.find_first_not_of(" \t");
    if (b == std::string::npos)
        return "";
    size_t e = src.find_last_not_of(" \t");
    // For "  print 1 x  " b is 2 and e is 10, so nine characters remain: "print 1 x". Once b is
    // found, e is found too, since the same character would satisfy both searches.
    return src.substr(b, e - b + 1);
}

// A procedure stand-in handed to the diagnostics as a SymbolRecord.
struct FakeProc {
    // The symbol hooks hand out pointers into these strings, so a FakeProc has to outlive any
    // parameter context that refers to it.
    std::string id;
    int32_t flags;
    int32_t status;
    std::vector<std::string> params;
    std::string typeText, fullText, mangled;
    FakeProc(std::string i, int32_t f, int32_t s, std::vector<std::string> p)
        : id(std::move(i)), flags(f), status(s), params(std::move(p)) {}
};

// Undoes the cast of asSym. The memory is a FakeProc and not a SymbolRecord, so the pair works
// only while the diagnostics look at a procedure through the hooks and never read its fields
// directly.
const FakeProc *asFake(const SymbolRecord *proc) {
    return reinterpret_cast<const FakeProc *>(proc);
}
SymbolRecord *asSym(FakeProc &proc) {
    return reinterpret_cast<SymbolRecord *>(&proc);
}

// The entries are matched to the hook table by position: flags, status, name, parameter name, type
// text, full text, mangled name, keyword text. Reordering the members of DiagSymbolHooks means
// reordering these.
const DiagSymbolHooks fakeSymbols = {
    [](const SymbolRecord *p) { return asFake(p)->flags; },
    [](const SymbolRecord *p) { return asFake(p)->status; },
    [](const SymbolRecord *p) { return asFake(p)->id.c_str(); },
    [](const SymbolRecord *p, int32_t pos) -> const char * {
        // Parameter positions count from 1, so position 2 of {"X", "Y"} is params[1]. A position
        // outside the list yields null, and the message then gives the number without a name in
        // brackets.
        const auto &params = asFake(p)->params;
        if (pos < 1 || pos > (int32_t)params.size())
            return nullptr;
        return params[pos - 1].c_str();
    },
    [](const SymbolRecord *p) { return asFake(p)->typeText.c_str(); },
    [](const SymbolRecord *p) { return asFake(p)->fullText.c_str(); },
    [](const SymbolRecord *p) { return asFake(p)->mangled.c_str(); },
    [](int32_t tokenId) -> const char * { return tokenId == 500 ? "PRINT" : ""; },
};

class Diag : public ::testing::Test {
  protected:
    // The hook tables are globals shared by the whole test program; they are kept here so that
    // TearDown can put them back for tests outside this fixture.
    DiagLexerHooks savedLexer;
    DiagSymbolHooks savedSymbols;

    // Hooks, options, file name and statement counter are all set before diagInit opens the
    // module, so each test begins inside a module of "a.bas" with no errors counted.
    void SetUp() override {
        savedLexer = diagLexerHooks;
        savedSymbols = diagSymbolHooks;
        diagLexerHooks = {fakeLine, fakeTokenId, fakeTokenText, fakeLineText};
        diagSymbolHooks = fakeSymbols;
        fakeLexer = FakeLexer{};
        // Starts from default options so that limits, levels or flags set by an earlier test have
        // no effect; the lines below set the values the expected texts rely on.
        core.optionValues = CoreOptions{};
        core.optionValues.warnLevel = 1;
        // Source lines are switched on, yet a test that leaves fakeLexer.source empty gets the
        // message line alone, which keeps most expected texts to one line.
        core.optionValues.showErrorLine = zqTrue;
        // Tests that report ten errors or more in one module have to raise this limit, or error
        // 133 appears and the later reports go silent.
        core.optionValues.maxErrors = 10;
        coreOptionSet(optDialect, dlQb);
        setFile("a.bas");
        parser.stmtCounter = 0;
        diagInit();
    }

    // Runs diagResume even if the test never suppressed anything, so a test that stops early
    // cannot leave the diagnostics silent for the next one. The hooks are restored last, after the
    // module has been shut down.
    void TearDown() override {
        diagShutdown();
        diagResume();
        diagLexerHooks = savedLexer;
        diagSymbolHooks = savedSymbols;
        setFile("");
    }

    // strncpy fills the rest of the field with zeros, so nothing of a longer former name remains.
    // An empty name puts the diagnostics in the state of having no input file, where messages
    // carry no position.
    static void setFile(const char *name) {
        std::strncpy(core.inputFile.name, name, sizeof core.inputFile.name - 1);
    }

    // Sets the position and the token but leaves source and column alone; a test that wants a
    // source line shown sets those itself.
    static void atToken(int32_t line, int32_t id, const char *text) {
        fakeLexer.line = line;
        fakeLexer.tokenId = id;
        fakeLexer.tokenText = text;
    }

    // Runs the report and returns what it wrote to stdout. The flush moves text still held by
    // stdio into the capture before it is collected. Google Test allows one stdout capture at a
    // time, so calls must not be nested.
    static std::string capture(const std::function<void()> &report) {
        testing::internal::CaptureStdout();
        report();
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }
};

constexpr int32_t tkIdent = 300 - 30; // any token id above 32 that is no end

// Every form of the error line.
TEST_F(Diag, ErrorLineForms) {
    // One row sets up the lexer and the options, runs one report and gives the exact bytes
    // expected; what only labels a failure.
    struct Case {
        const char *what;
        const char *file;
        int32_t dialect;
        bool showLine;
        const char *source;
        int32_t column;
        std::function<void()> report;
        const char *expected;
    };
    const Case cases[] = {
        {"found form, no source line", "a.bas", dlQb, false, "print 1 x", 8,
         [] { diagError(3, false, nullptr); },
         "a.bas(12) error 3: Expected End-of-Line, found 'x'\n"},
        {"zq: trimmed source line inline", "a.bas", dlZq, true, "  print 1 x  ", 10,
         [] { diagError(3, false, nullptr); },
         "a.bas(12) error 3: Expected End-of-Line, found 'x' in 'print 1 x'\n"},
        {"qb: source line and marker line", "a.bas", dlQb, true, "  print 1 x", 10,
         [] { diagError(3, false, nullptr); },
         "a.bas(12) error 3: Expected End-of-Line, found 'x'\n  print 1 x\n          ^\n"},
        {"marker keeps tabs", "a.bas", dlDeprecated, true, "\tprint 1 x", 9,
         [] { diagError(3, false, nullptr); },
         "a.bas(12) error 3: Expected End-of-Line, found 'x'\n\tprint 1 x\n\t        ^\n"},
        {"zq: empty source line shows nothing", "a.bas", dlZq, true, "   ", 3,
         [] { diagError(3, false, nullptr); },
         "a.bas(12) error 3: Expected End-of-Line, found 'x'\n"},
        {"before form", "a.bas", dlQb, false, "", 0, [] { diagError(7, true, nullptr); },
         "a.bas(12) error 7: Expected ')', before 'x'\n"},
        {"no file, no line, quoted text", "", dlQb, true, "x", 0,
         [] { diagErrorAt(81, "-foo", -1, dfTextAfterComma | dfTextQuoted, nullptr); },
         "error 81: Invalid command-line option, \"-foo\"\n"},
        {"file without line", "a.bas", dlQb, true, "x", 0,
         [] { diagErrorAt(23, "x.bi", -1, dfTextAfterComma | dfTextQuoted, nullptr); },
         "a.bas() error 23: File not found, \"x.bi\"\n"},
        {"no file: no line either", "", dlQb, false, "", 0,
         [] { diagErrorAt(26, "b.bas", 4, 0, nullptr); }, "error 26: File access error b.bas\n"},
        {"explicit line, extra text and colon", "a.bas", dlQb, false, "", 0,
         [] { diagErrorAt(20, "y", 5, dfTextAfterColon, " (extra)"); },
         "a.bas(5) error 20: Type mismatch (extra): y\n"},
        {"free-text error", "a.bas", dlZq, true, "#error stop", 0,
         [] { diagErrorAt(-1, "stop here", 4, dfTextAfterComma, nullptr); },
         "a.bas(4) error: stop here\n"},
        {"id outside the table", "a.bas", dlQb, false, "", 0,
         [] { diagErrorAt(400, "t", 3, dfTextAfterComma, nullptr); }, "a.bas(3) error 400: , t\n"},
    };
    // The twelve rows report into one module; under the limit of 10 from SetUp the tenth would
    // bring error 133 and the last two would print nothing.
    coreOptionSet(optMaxErrors, 1000);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setFile(c.file);
        coreOptionSet(optDialect, c.dialect);
        coreOptionSet(optShowErrorLine, c.showLine ? zqTrue : zqFalse);
        fakeLexer.source = c.source;
        fakeLexer.column = c.column;
        atToken(12, tkIdent, "x");
        // Each row counts as a new statement, otherwise the one-error rule would drop every
        // diagError after the first.
        parser.stmtCounter++;
        EXPECT_EQ(capture(c.report), c.expected);
    }
}

// The token context: only real tokens are named.
TEST_F(Diag, TokenContext) {
    // before chooses the word "before" over "found", and comma puts ", " in front. Where no token
    // can be named the result is wholly empty, as the tkEof row shows: the comma does not appear
    // on its own.
    struct Case {
        int32_t id;
        const char *text;
        bool before, comma;
        const char *expected;
    } cases[] = {
        {tkIdent, "x", false, false, "found 'x'"},
        {tkIdent, "x", true, true, ", before 'x'"},
        {tkEol, "\n", false, false, ""},
        {tkEof, "", false, true, ""},
        {32, " ", false, false, ""},
        {tkIdent, "", false, false, ""},
    };
    for (const auto &c : cases) {
        atToken(1, c.id, c.text);
        EXPECT_STREQ(diagTokenContext(c.before, c.comma, nullptr), c.expected) << c.id;
    }
    // A text passed as the third argument is named in place of the token's own text.
    atToken(1, tkIdent, "x");
    EXPECT_STREQ(diagTokenContext(false, false, "other"), "found 'other'");
}

// Five errors are raised and three appear. The rule binds reports at the current line, and it
// compares the statement counter, not the line number.
TEST_F(Diag, OneErrorPerStatement) {
    atToken(3, tkIdent, "x");
    std::string out = capture([] {
        diagError(17, false, nullptr);
        diagError(3, false, nullptr);            // same statement: dropped
        diagErrorAt(20, nullptr, 3, 0, nullptr); // an explicit line always shows
        diagErrorAt(9, nullptr, 0, 0, nullptr);  // still the same statement
        parser.stmtCounter++;
        fakeLexer.line = 4;
        diagErrorAt(9, nullptr, 0, 0, nullptr);
    });
    EXPECT_EQ(out, "a.bas(3) error 17: Syntax error, found 'x'\n"
                   "a.bas(3) error 20: Type mismatch\n"
                   "a.bas(4) error 9: Expected expression\n");
    // Dropped errors are not counted, which also means they do not use up the -maxerr limit.
    EXPECT_EQ(diagErrorCount(), 3);

    // No lexer line: the position is empty, no source line is fetched, and
    // the statement rule still holds.
    coreOptionSet(optDialect, dlZq);
    fakeLexer.source = "print 1 x";
    parser.stmtCounter++;
    fakeLexer.line = 0;
    // The first error shows empty brackets and no "in 'print 1 x'", although dlZq with source
    // lines on would normally add it; the second is dropped as part of the same statement.
    EXPECT_EQ(capture([] {
                  diagError(17, false, nullptr);
                  diagError(3, false, nullptr);
              }),
              "a.bas() error 17: Syntax error, found 'x'\n");
}

TEST_F(Diag, MaxErrorsEndsWithError133) {
    // Errors 4 and 8 fill the limit of 2, and error 133 follows the second at once, without
    // waiting for a third. After that neither a new statement nor a warning with its own line
    // prints anything.
    coreOptionSet(optMaxErrors, 2);
    atToken(5, tkIdent, "x");
    std::string out = capture([] {
        diagErrorAt(4, "A", 2, dfTextAfterComma, nullptr);
        diagError(8, false, nullptr);
        parser.stmtCounter++;
        diagError(8, false, nullptr);
        diagWarningAt(5, nullptr, 6, 0, nullptr);
    });
    EXPECT_EQ(out, "a.bas(2) error 4: Duplicated definition, A\n"
                   "a.bas(5) error 8: Undefined symbol, found 'x'\n"
                   "a.bas(5) error 133: Too many errors, exiting\n");
    // Error 133 is not counted itself, nor are the reports silenced after it.
    EXPECT_EQ(diagErrorCount(), 2);

    // The next module reports again.
    diagShutdown();
    // Starting a module sets the count back to zero and ends the silence that error 133 began.
    diagInit();
    EXPECT_EQ(diagErrorCount(), 0);
    EXPECT_EQ(capture([] { diagErrorAt(4, nullptr, 7, 0, nullptr); }),
              "a.bas(7) error 4: Duplicated definition\n");
}

// The first error reaches the limit and carries its source line in the message; error 133 repeats
// the position but not the source line.
TEST_F(Diag, MaxErrorsOneShowsNoSourceLineFor133) {
    coreOptionSet(optMaxErrors, 1);
    coreOptionSet(optDialect, dlZq);
    fakeLexer.source = "dim x";
    atToken(1, tkIdent, "x");
    EXPECT_EQ(capture([] { diagError(4, false, nullptr); }),
              "a.bas(1) error 4: Duplicated definition, found 'x' in 'dim x'\n"
              "a.bas(1) error 133: Too many errors, exiting\n");
}

// Suppressed reports are neither printed nor counted, so they cannot bring the module closer to
// the error limit.
TEST_F(Diag, SuppressedReportsNothing) {
    diagSuppress();
    atToken(1, tkIdent, "x");
    EXPECT_EQ(capture([] {
                  diagError(17, false, nullptr);
                  diagWarningAt(5, nullptr, 1, 0, nullptr);
              }),
              "");
    EXPECT_EQ(diagErrorCount(), 0);
    diagResume();
    // The line is given explicitly, so this check does not depend on whether the suppressed error
    // 17 already used up the statement.
    EXPECT_EQ(capture([] { diagErrorAt(17, nullptr, 1, 0, nullptr); }),
              "a.bas(1) error 17: Syntax error\n");
}

TEST_F(Diag, Warnings) {
    // level is the lowest warning level shown: a warning appears when its own level is at least
    // this value. At 1, warning 40 of level 0 is hidden; at 4, warning 20 of level 3 is hidden
    // too.
    struct Case {
        const char *what;
        const char *file;
        int32_t level;
        int32_t warnFlags;
        std::function<void()> report;
        const char *expected;
    };
    // The number in brackets after the id is the warning's level. Without a file the text takes
    // the place of the file name, as in "lib.a()", and is not repeated at the end. Id 37 still
    // prints with its empty message, while ids 0 and 48 lie outside the table and print nothing
    // even at level 0.
    const Case cases[] = {
        {"plain", "a.bas", 1, 0, [] { diagWarningAt(5, nullptr, 7, 0, nullptr); },
         "a.bas(7) warning 5(1): Implicit conversion\n"},
        {"warnings as errors", "a.bas", 1, wfWarningsAreErrors,
         [] { diagWarningAt(5, nullptr, 7, 0, nullptr); },
         "a.bas(7) error warning 5(1): Implicit conversion\n"},
        {"level 0 hidden by default", "a.bas", 1, 0,
         [] { diagWarningAt(40, nullptr, 7, 0, nullptr); }, ""},
        {"level 0 shown under -w all", "a.bas", 0, 0,
         [] { diagWarningAt(40, nullptr, 7, 0, nullptr); },
         "a.bas(7) warning 40(0): CONST qualifier discarded\n"},
        {"-w none hides level 3", "a.bas", 4, 0, [] { diagWarningAt(20, nullptr, 7, 0, nullptr); },
         ""},
        {"level 3 shown at level 3", "a.bas", 3, 0,
         [] { diagWarningAt(23, "a", 7, dfTextAfterComma, nullptr); },
         "a.bas(7) warning 23(3): Array too large for stack, consider making it var-len or "
         "SHARED, a\n"},
        {"at the current line, quoted text", "a.bas", 1, 0,
         [] { diagWarning(16, "abc", dfTextQuoted, nullptr); },
         "a.bas(9) warning 16(1): Possible escape sequence found in \"abc\"\n"},
        {"no file: the text comes first", "", 1, 0,
         [] { diagWarningAt(21, "lib.a", -1, dfTextAfterComma, nullptr); },
         "lib.a() warning 21(3): Object files or libraries with mixed language (-lang) "
         "options\n"},
        {"no file, no text", "", 1, 0, [] { diagWarningAt(20, nullptr, 0, 0, nullptr); },
         "() warning 20(3): Object files or libraries with mixed multithreading (-mt) "
         "options\n"},
        {"extra text before the text", "a.bas", 1, 0,
         [] { diagWarningAt(3, "f", 2, dfTextAfterColon, " in function pointer"); },
         "a.bas(2) warning 3(2): Passing different pointer types in function pointer: f\n"},
        {"empty message", "a.bas", 1, 0, [] { diagWarningAt(37, nullptr, 2, 0, nullptr); },
         "a.bas(2) warning 37(2): \n"},
        {"id 0", "a.bas", 0, 0, [] { diagWarningAt(0, "t", 2, 0, nullptr); }, ""},
        {"id 48", "a.bas", 0, 0, [] { diagWarningAt(48, "t", 2, 0, nullptr); }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setFile(c.file);
        coreOptionSet(optWarnLevel, c.level);
        // Set again for every row, since the second row turns warnings into errors and the flag
        // would otherwise stay on for the rest.
        coreOptionSet(optWarnFlags, c.warnFlags);
        // Needed by the diagWarning row, which takes its position from the lexer; the
        // diagWarningAt rows pass their own line.
        fakeLexer.line = 9;
        EXPECT_EQ(capture(c.report), c.expected);
    }
}

// Warnings counted as errors fail the module but never stop the parse.
TEST_F(Diag, WarningsAsErrorsCountButDoNotStop) {
    coreOptionSet(optWarnFlags, wfWarningsAreErrors);
    // Three warnings against a limit of 2 would bring error 133 after the second if warnings were
    // checked against the limit.
    coreOptionSet(optMaxErrors, 2);
    std::string out = capture([] {
        for (int i = 1; i <= 3; i++)
            diagWarningAt(5, nullptr, i, 0, nullptr);
    });
    EXPECT_EQ(out, "a.bas(1) error warning 5(1): Implicit conversion\n"
                   "a.bas(2) error warning 5(1): Implicit conversion\n"
                   "a.bas(3) error warning 5(1): Implicit conversion\n");
    // The count may thus stand beyond the limit when a real error arrives, so the check on that
    // error must accept a count above the limit and not only one equal to it.
    EXPECT_EQ(diagErrorCount(), 3);
    // The next error is over the limit: it is shown, then error 133.
    EXPECT_EQ(capture([] { diagErrorAt(9, nullptr, 4, 0, nullptr); }),
              "a.bas(4) error 9: Expected expression\n"
              "a.bas(4) error 133: Too many errors, exiting\n");
}

TEST_F(Diag, ErrorOncePerTextPerModule) {
    std::string out = capture([] {
        diagErrorOnce(42, "X");
        // Moves to a new statement so that the silence of the second call comes from the
        // remembered text and not from the one-error rule.
        parser.stmtCounter++;
        diagErrorOnce(42, "X");
        parser.stmtCounter++;
        diagErrorOnce(42, "x"); // case counts
    });
    EXPECT_EQ(out, "a.bas() error 42: Variable not declared, X\n"
                   "a.bas() error 42: Variable not declared, x\n");
    // The remembered texts last for one module: after the restart "X" is reported once more.
    diagShutdown();
    diagInit();
    parser.stmtCounter++;
    EXPECT_EQ(capture([] { diagErrorOnce(42, "X"); }),
              "a.bas() error 42: Variable not declared, X\n");
}

TEST_F(Diag, NeedsDialect) {
    // bit selects the feature; the message ends with the dialects that have it, joined by " or ".
    // The usual token context follows, and the tkEol row shows it missing when there is no token
    // to name.
    struct Case {
        uint32_t bit;
        int32_t errId;
        int32_t tokenId;
        const char *expected;
    } cases[] = {
        {featInlineErrorLine, 146, tkIdent,
         "a.bas(2) error 146: Only valid in -lang zq, found 'SCOPE'\n"},
        {featScopeBlocks, 146, tkIdent,
         "a.bas(2) error 146: Only valid in -lang zq or deprecated, found 'SCOPE'\n"},
        {featDefTypeSuffixes, 147, tkEol,
         "a.bas(2) error 147: Default types or suffixes are only valid in -lang deprecated or "
         "zqlite or qb\n"},
    };
    for (const auto &c : cases) {
        atToken(2, c.tokenId, "SCOPE");
        parser.stmtCounter++;
        EXPECT_EQ(capture([&] { diagErrorNeedsDialect(c.bit, c.errId, nullptr); }), c.expected);
    }
}

TEST_F(Diag, ParamContexts) {
    FakeProc foo{"FOO", 0, 0, {"X", "Y"}};
    // The list includes THIS, which users do not write as an argument, so the number shown is one
    // less than the list position: index 3 names B as parameter 2. Index 1, THIS itself, is moved
    // on to A as parameter 1.
    FakeProc method{"BAR", 0x2, 0, {"THIS", "A", "B"}};
    // This procedure and LEN below have the same status, so it is the name that decides whether
    // the owner is shown: ZQ_STRASSIGN is left out of the message and LEN is kept.
    FakeProc rtlHidden{"ZQ_STRASSIGN", 0, 0x20, {"DST", "SRC"}};
    FakeProc rtlNamed{"LEN", 0, 0x20, {"S"}};
    // Having no name of its own, a procedure pointer is described by its type text, without "()"
    // added.
    FakeProc procPtr{"", 0, 0x4000, {"N"}};
    procPtr.typeText = "FUNCTION(N AS INTEGER) AS INTEGER";
    FakeProc ctor{"T", 0x4 | 0x2, 0, {"THIS", "V"}};
    // A constructor is shown by its full text, parameter list included, so no "()" follows it. Its
    // index 2 becomes parameter 1 because THIS heads the list here as well.
    ctor.fullText = "T.CONSTRUCTOR(V AS INTEGER)";
    FakeProc unnamed{"", 0, 0, {"P"}};
    // With an empty id the mangled name stands in, and "()" is added as for an ordinary name.
    unnamed.mangled = "foo@4";

    struct Case {
        const char *what;
        FakeProc *proc;
        int32_t index;
        // A name given here replaces the one from the parameter list: index 1 of FOO prints Q, not
        // X. Null means look it up.
        const char *name;
        const char *expected;
    };
    const Case cases[] = {
        {"name from the list", &foo, 2, nullptr, ", at parameter 2 (Y) of FOO()"},
        {"name given", &foo, 1, "Q", ", at parameter 1 (Q) of FOO()"},
        {"index past the list", &foo, 3, nullptr, ", at parameter 3 of FOO()"},
        {"method: THIS is not counted", &method, 3, nullptr, ", at parameter 2 (B) of BAR()"},
        {"method: first argument", &method, 1, nullptr, ", at parameter 1 (A) of BAR()"},
        {"runtime procedure stays unnamed", &rtlHidden, 2, nullptr, ", at parameter 2 (SRC)"},
        {"runtime procedure with a user name", &rtlNamed, 1, nullptr,
         ", at parameter 1 (S) of LEN()"},
        {"procedure pointer", &procPtr, 1, nullptr,
         ", at parameter 1 (N) of FUNCTION(N AS INTEGER) AS INTEGER"},
        {"constructor", &ctor, 2, nullptr, ", at parameter 1 (V) of T.CONSTRUCTOR(V AS INTEGER)"},
        {"mangled name", &unnamed, 1, nullptr, ", at parameter 1 (P) of foo@4()"},
        {"no index", &foo, 0, nullptr, ", FOO()"},
    };
    // The eleven rows and the reports after them share one module and would pass the limit of 10.
    coreOptionSet(optMaxErrors, 1000);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The token is a real one on purpose: no expected text contains "found 'z'", which shows
        // that a parameter context takes the place of the token context.
        atToken(9, tkIdent, "z");
        parser.stmtCounter++;
        std::string expected =
            std::string("a.bas(9) error 22: Parameter type mismatch") + c.expected + "\n";
        EXPECT_EQ(capture([&] { diagErrorInParam(asSym(*c.proc), c.index, c.name, 22); }),
                  expected);
        // diagErrorInParam has to close the context it reports in, or later errors would be blamed
        // on this parameter.
        EXPECT_FALSE(diagInParamContext());
    }

    // A built-in statement: the keyword names it, and no token context is added.
    atToken(9, tkIdent, "z");
    parser.stmtCounter++;
    // Without a procedure the tag 500 is turned into "PRINT" by the keyword hook. Contexts pushed
    // by hand stay open until popped, so each push below has its own pop.
    diagPushParamContext(nullptr, 500, 1, nullptr);
    EXPECT_TRUE(diagInParamContext());
    EXPECT_EQ(capture([] { diagError(20, false, nullptr); }),
              "a.bas(9) error 20: Type mismatch, at parameter 1 of PRINT\n");
    // Nested contexts: the innermost speaks, then the outer one again.
    diagPushParamContext(asSym(foo), -1, 2, nullptr);
    // The text passed in is put before the context with a space between. With null the context
    // stands alone, and with no context open the text comes back unchanged.
    EXPECT_STREQ(diagParamContextText("t"), "t at parameter 2 (Y) of FOO()");
    diagPopParamContext();
    EXPECT_STREQ(diagParamContextText(nullptr), "at parameter 1 of PRINT");
    diagPopParamContext();
    EXPECT_FALSE(diagInParamContext());
    EXPECT_STREQ(diagParamContextText("t"), "t");

    EXPECT_EQ(capture([&] { diagWarningInParam(asSym(foo), 1, nullptr, 1); }),
              "a.bas(9) warning 1(2): Passing scalar as pointer, at parameter 1 (X) of FOO()\n");

    // Nothing to name the owner by: no " of " is left hanging; a keyword
    // without an index stands alone; a prototype without text names nothing.
    FakeProc emptyPtr{"", 0, 0x4000, {"N"}};
    // Marked as a procedure pointer like procPtr, but its type text is left empty, so there is
    // nothing to put after "of".
    struct Pushed {
        const char *what;
        FakeProc *proc;
        int32_t tag, index;
        const char *expected;
    } pushed[] = {
        {"no procedure, no keyword", nullptr, -1, 2, "t at parameter 2"},
        {"keyword without index", nullptr, 500, 0, "t PRINT"},
        {"unknown keyword", nullptr, 501, 1, "t at parameter 1"},
        {"prototype without text", &emptyPtr, -1, 1, "t at parameter 1 (N)"},
        {"nothing at all", nullptr, -1, 0, "t"},
    };
    for (const auto &c : pushed) {
        SCOPED_TRACE(c.what);
        // asSym takes a reference, so a row without a procedure must pass null itself instead of
        // dereferencing the pointer.
        diagPushParamContext(c.proc ? asSym(*c.proc) : nullptr, c.tag, c.index, nullptr);
        EXPECT_STREQ(diagParamContextText("t"), c.expected);
        diagPopParamContext();
    }
    // The current statement already had its error in the PRINT check, so the next one would be
    // dropped without this step.
    parser.stmtCounter++;
    EXPECT_EQ(capture([] { diagErrorInParam(nullptr, 3, nullptr, 22); }),
              "a.bas(9) error 22: Parameter type mismatch, at parameter 3\n");
}

// Outside a module there is no parameter context and the count runs on.
TEST_F(Diag, OutsideAModule) {
    // Closes the module that SetUp opened. The push below is then ignored, and so needs no
    // matching pop.
    diagShutdown();
    setFile("");
    diagPushParamContext(nullptr, 500, 1, nullptr);
    EXPECT_FALSE(diagInParamContext());
    // The count is not assumed to be zero here; the check further down compares only the growth by
    // three.
    int32_t before = diagErrorCount();
    // The statement counter stands still throughout, yet all three lines appear: the one-error
    // rule does not hold back command-line errors like these.
    EXPECT_EQ(capture([] {
                  diagErrorAt(81, "-x", -1, dfTextAfterComma | dfTextQuoted, nullptr);
                  diagErrorAt(81, "-y", -1, dfTextAfterComma | dfTextQuoted, nullptr);
                  diagErrorOnce(93, "-o");
              }),
              "error 81: Invalid command-line option, \"-x\"\n"
              "error 81: Invalid command-line option, \"-y\"\n"
              "error 93: Missing command-line option for, -o\n");
    EXPECT_EQ(diagErrorCount(), before + 3);

    // The limit holds outside a module too: error 133 without a position,
    // then silence until the next module starts.
    coreOptionSet(optMaxErrors, diagErrorCount() + 1);
    EXPECT_EQ(capture([] {
                  diagErrorAt(81, "-z", -1, dfTextAfterComma | dfTextQuoted, nullptr);
                  diagErrorAt(81, "-w", -1, dfTextAfterComma | dfTextQuoted, nullptr);
              }),
              "error 81: Invalid command-line option, \"-z\"\n"
              "error 133: Too many errors, exiting\n");
    diagInit(); // TearDown shuts it down again
    EXPECT_EQ(diagErrorCount(), 0);
    EXPECT_EQ(capture([] { diagErrorAt(4, nullptr, 2, 0, nullptr); }),
              "error 4: Duplicated definition\n");
}

TEST(DiagTables, CountsAndRows) {
    for (int32_t i = 1; i <= diagErrorIdCount; i++)
        EXPECT_GT(std::strlen(diagErrorMessage(i)), 0u) << i;
    // Ids on either side of the table give an empty string and not null, so the result can be
    // printed or measured without a check.
    EXPECT_STREQ(diagErrorMessage(0), "");
    EXPECT_STREQ(diagErrorMessage(diagErrorIdCount + 1), "");
    EXPECT_STREQ(diagErrorMessage(-1), "");

    // Fixed points spread over the table: a row lost or doubled would shift all later ids, which
    // the check for non-empty texts above could not notice.
    struct Row {
        int32_t id;
        const char *text;
    } errors[] = {
        {1, "Argument count mismatch"},
        {21, "Internal!"},
        {132, "No end of multi-line comment, expected \"'/\""},
        {133, "Too many errors, exiting"},
        {198, "Missing overloaded operator: "},
        {251, "Expected 'CONSTRUCTOR', 'DESTRUCTOR', 'DO', 'FOR', 'FUNCTION', 'OPERATOR', "
              "'PROPERTY', 'SELECT', 'SUB' or 'WHILE'"},
        {327, "Expected file number expression"},
    };
    for (const auto &r : errors)
        EXPECT_STREQ(diagErrorMessage(r.id), r.text) << r.id;

    int32_t perLevel[4] = {};
    for (int32_t i = 1; i <= diagWarningIdCount; i++) {
        int32_t level = diagWarningLevel(i);
        // Must be an ASSERT: the level indexes perLevel on the next line, and a value such as -1
        // would write outside the four elements if the test went on.
        ASSERT_TRUE(level >= 0 && level <= 3) << i;
        perLevel[level]++;
        // Warning 37 has an empty message by design of the table, which is checked separately
        // below.
        if (i != 37) {
            EXPECT_GT(std::strlen(diagWarningMessage(i)), 0u) << i;
        }
    }
    // The four counts add up to 47, so they also fix the number of warning ids; 48 is the first id
    // outside the table.
    EXPECT_EQ(perLevel[0], 5);
    EXPECT_EQ(perLevel[1], 26);
    EXPECT_EQ(perLevel[2], 12);
    EXPECT_EQ(perLevel[3], 4);
    EXPECT_STREQ(diagWarningMessage(37), "");
    EXPECT_STREQ(diagWarningMessage(47), "Use of reserved global or backend symbol");
    EXPECT_EQ(diagWarningLevel(0), -1);
    EXPECT_EQ(diagWarningLevel(48), -1);
    EXPECT_STREQ(diagWarningMessage(48), "");
}

// The parser state as every module starts it: no blocks, no procedure, no
// expected type, and the expression flags of a fresh parse.
TEST(ParserStateReset, ClearsThePerModuleFields) {
    // Fields are given values other than those expected after the reset, so a field the reset
    // forgets shows up as a failure.
    parser.stmtCounter = 7;
    parser.scopeLevel = 2;
    parser.exprFlags = efInExpression | efPpCondition;
    parser.expectedType = 3;
    parser.innermostBlockKind = 300;
    // Any non-null address will do: the reset has to clear the chains without following them, as
    // this does not point to a CompoundContext.
    parser.forChain = reinterpret_cast<CompoundContext *>(&parser);
    parser.withChain = reinterpret_cast<CompoundContext *>(&parser);
    parser.argEqualsSeen = zqTrue;
    parseStateReset();
    EXPECT_EQ(parser.stmtCounter, 0);
    EXPECT_EQ(parser.scopeLevel, 0);
    // The flags and the expected type start from fixed non-zero values, so clearing the whole
    // parser state to zero would not be a correct reset.
    EXPECT_EQ(parser.exprFlags, 2);
    EXPECT_EQ(parser.expectedType, 0x80000000u);
    EXPECT_EQ(parser.innermostBlockKind, 0);
    EXPECT_EQ(parser.forChain, nullptr);
    EXPECT_EQ(parser.withChain, nullptr);
    EXPECT_EQ(parser.currentProc, nullptr);
    EXPECT_EQ(parser.argEqualsSeen, zqTrue); // not the reset's to touch
}

} // namespace
