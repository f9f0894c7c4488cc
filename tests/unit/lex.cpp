// Unit tests of the lexer: source decoding in every encoding and line ending,
// the token stream, number literals, lookahead, the rest-of-line reader, the
// suffix checks, the source line for diagnostics and the -pp echo.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "ast.h"
#include "diag.h"
#include "dynstr.h"
#include "hlp.h"
#include "host.h"
#include "lex.h"
#include "parser.h"
#include "pp.h"
#include "symb.h"
#include "symb-keyword.h"
#include "symb-namespace.h"

namespace {

// ---- fixture ----

// Source bytes in one encoding, with its byte-order mark.
std::string encode(const std::string &latin1, int32_t encoding)
{
    // Each input byte is one code point from U+0000 to U+00FF, so UTF-8 needs at most two bytes
    // and UTF-16 never needs a surrogate pair.
    std::string out;
    auto put16 = [&](uint32_t u, bool be) {
        out += be ? (char)(u >> 8) : (char)(u & 0xFF);
        out += be ? (char)(u & 0xFF) : (char)(u >> 8);
    };
    auto put32 = [&](uint32_t u, bool be) {
        // Big-endian shifts run 24, 16, 8, 0 and little-endian ones 0, 8, 16, 24, so the mark
        // 0xFEFF comes out as 00 00 FE FF or FF FE 00 00.
        for (int i = 0; i < 4; i++)
            out += (char)(u >> (be ? 24 - 8 * i : 8 * i));
    };
    switch (encoding) {
    case encUtf8:
        out = "\xEF\xBB\xBF";
        for (unsigned char c : latin1) {
            if (c < 0x80) {
                out += (char)c;
            } else {
                // The shift binds tighter than the or. For 0xE9 the lead byte is 0xC0 | 3 = 0xC3
                // and the second is 0x80 | 0x29 = 0xA9.
                out += (char)(0xC0 | c >> 6);
                out += (char)(0x80 | (c & 0x3F));
            }
        }
        return out;
    case encUtf16Le:
    case encUtf16Be:
        put16(0xFEFF, encoding == encUtf16Be);
        for (unsigned char c : latin1)
            put16(c, encoding == encUtf16Be);
        return out;
    case encUtf32Le:
    case encUtf32Be:
        put32(0xFEFF, encoding == encUtf32Be);
        for (unsigned char c : latin1)
            put32(c, encoding == encUtf32Be);
        return out;
    default:
        // encNone adds no mark; the bytes go to the file as they are.
        return latin1;
    }
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A copy of the lexer's current token that stays valid after the lexer moves on. The line is not
// part of the token: it is the context's line counter at the moment the token was current.
struct Tok {
    int32_t id;
    int32_t cls;
    int32_t dtype;
    std::string text;
    int32_t suffix;
    bool ws;
    int32_t line;
    int32_t dottedLen;
};

// One module's lexer over a source file written from bytes.
class LexTest : public ::testing::Test {
protected:
    std::string dir;
    std::string srcPath;
    std::string ppPath;
    // True only between a completed start and the next finish. It lets finish be called at any
    // time, twice in a row included.
    bool open = false;

    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so the template has to be a
        // writable array and not a string constant.
        char tmpl[] = "/tmp/zqc-lex-XXXXXX";
        dir = mkdtemp(tmpl);
        srcPath = dir + "/t.bas";
        ppPath = dir + "/t.pp.bas";
    }

    void TearDown() override
    {
        // Files are closed before they are removed, and both are removed before rmdir, which
        // accepts only an empty directory. Without a -pp run the second remove finds nothing, and
        // its result is ignored.
        finish();
        std::remove(srcPath.c_str());
        std::remove(ppPath.c_str());
        rmdir(dir.c_str());
    }

    // Writes the bytes to the source file and brings up symbol table, diagnostics and lexer on it.
    // A test may call it many times, since the previous module is closed first. Settings a test
    // wants to change in core have to be set after this call, because it resets several of them.
    void start(const std::string &bytes, int32_t dialect = dlZq, bool pp = false)
    {
        finish();
        {
            // The inner block closes the stream, and so flushes it, before the same path is opened
            // for reading below.
            std::ofstream out(srcPath, std::ios::binary);
            out << bytes;
        }
        // The defaults are loaded once per process, so an option changed by one test would carry
        // over to the next; the assignments below put back those that the tests touch.
        static bool defaultsSet = false;
        if (!defaultsSet) {
            coreInitDefaults();
            defaultsSet = true;
        }
        core.optionValues.warnFlags = 0;
        core.optionValues.debugInfo = 0;
        coreOptionSet(optDialect, dialect);
        static const int32_t qbTypes[8] = {5, 5, 6, 11, 12, 13, 14, 15};
        static const int32_t zqTypes[8] = {8, 8, 9, 8, 9, 13, 14, 16};
        // Only dlQb gets the first set. Every other dialect, dlDeprecated included, uses the
        // second.
        for (int i = 0; i < 8; i++)
            core.langIntTypes[i] = dialect == dlQb ? qbTypes[i] : zqTypes[i];
        core.escapeStrings = zqFalse;
        core.includeDepth = 0;
        parseStateReset();
        // A fixed short name keeps the expected diagnostics, such as "t.bas(1) warning",
        // independent of the temporary directory.
        std::snprintf(core.inputFile.name, sizeof core.inputFile.name, "t.bas");
        core.inputFile.fileNumber = hostFileOpen(srcPath.c_str(), hfmBinaryRead);
        // On failure this leaves start alone, not the calling test. As open is still false then,
        // finish will not shut down modules that were never started.
        ASSERT_GT(core.inputFile.fileNumber, 0);
        // The mark is passed over here, so the lexer starts at the first real character and learns
        // the encoding from this field.
        core.inputFile.encoding = fileSkipBom(core.inputFile.fileNumber);
        // Zero stands for no echo file; finish closes the file only for a number above zero.
        core.ppFileNumber = pp ? hostFileOpen(ppPath.c_str(), hfmOutput) : 0;
        symtabInit(zqTrue);
        diagInit();
        lexerInit(zqFalse, 0);
        open = true;
    }

    void finish()
    {
        if (!open)
            return;
        // Shuts down in the reverse order of start: lexer, diagnostics, symbol table, then the
        // files they were using.
        lexerEnd();
        diagShutdown();
        symtabEnd();
        if (core.ppFileNumber > 0)
            hostFileClose(core.ppFileNumber);
        core.ppFileNumber = 0;
        hostFileClose(core.inputFile.fileNumber);
        open = false;
    }

    Tok current(int32_t flags = 0)
    {
        // Makes sure a token has been read under these flags before the fields of current are
        // copied.
        lexerTokenId(flags);
        const LexToken *t = lexerCurrent->current;
        return Tok{t->id, t->tokenClass, t->dtype, std::string(t->text, (size_t)t->length),
                   t->suffix, t->wsBefore != 0, lexerCurrent->line, t->dottedLen};
    }

    // Every token up to the end of file; comments skip the rest of their line
    // the way the parser does.
    std::vector<Tok> tokens(int32_t flags = 0)
    {
        std::vector<Tok> out;
        // The guard ends the loop if the lexer stops advancing and never reaches the end of file.
        // The largest stream read here has 18001 tokens, well below it.
        for (int guard = 0; guard < 100000; guard++) {
            Tok t = current(flags);
            // Stored before the checks below, so the result contains the end-of-file token and
            // comment tokens as well, though not a comment's text.
            out.push_back(t);
            if (t.id == tkEof) {
                lexerAdvance(flags); // the parser leaves the end of file too
                break;
            }
            if (t.id == tkComment || t.id == tkRem) {
                // As the parser takes a comment: its rest of line inside a
                // raised directive depth, so nothing of it is echoed.
                lexerCurrent->ppDepth++;
                lexerAdvance(lfNoLookup | lfNoContinuation);
                // Stops in front of the line end, so the next round still delivers the end-of-line
                // token of a commented line.
                lexerSkipRestOfLine();
                lexerCurrent->ppDepth--;
                continue;
            }
            lexerAdvance(flags);
        }
        return out;
    }
};

// Token stream in short form: "id:text" for each token, blank-separated;
// end of line is "EOL", end of file "EOF".
std::string brief(const std::vector<Tok> &toks)
{
    std::string s;
    for (const Tok &t : toks) {
        if (!s.empty())
            s += ' ';
        // The text of an end-of-line token is the newline itself, which would break up the
        // one-line form, so a word is written instead.
        if (t.id == tkEol)
            s += "EOL";
        else if (t.id == tkEof)
            s += "EOF";
        else
            s += std::to_string(t.id) + ":" + t.text;
    }
    return s;
}

// Returns what the call printed to standard output, where the diagnostics go. gtest allows one
// stdout capture at a time, so calls must not be nested.
std::string captured(const std::function<void()> &run)
{
    ::testing::internal::CaptureStdout();
    run();
    return ::testing::internal::GetCapturedStdout();
}

// ---- encodings and line endings ----

TEST_F(LexTest, EveryEncodingAndLineEndingGivesTheSameTokens)
{
    const int32_t encodings[] = {encNone, encUtf8, encUtf16Le, encUtf16Be, encUtf32Le, encUtf32Be};
    const char *endings[] = {"\n", "\r\n", "\r"};
    for (int32_t enc : encodings)
        for (const char *eol : endings) {
            std::string src = std::string("a = 1") + eol + eol + "b$ = \"x\xE9\"" + eol;
            start(encode(src, enc));
            std::vector<Tok> toks = tokens();
            // For the one-character endings eol[1] is the terminating zero, so the trace shows 100
            // for "\n", 130 for "\r" and 1310 for "\r\n".
            SCOPED_TRACE("encoding " + std::to_string(enc) + " eol " + std::to_string(eol[0]) +
                         std::to_string(eol[1]));
            ASSERT_EQ(brief(toks), "265:a 299:= 8:1 EOL EOL 265:b 299:= 262:x\xE9 EOL EOF");
                EXPECT_EQ(toks[4].line, 2);
            EXPECT_EQ(toks[5].line, 3);
            EXPECT_EQ(toks[5].suffix, '$');
            EXPECT_EQ(toks[5].dtype, btString);
            // A literal is wide in any source that has a byte-order mark, even where its
            // characters would fit in one byte.
            EXPECT_EQ(toks[7].dtype, enc == encNone ? btZstring : btWstring);
            EXPECT_EQ(toks[9].line, 4);
        }
}

TEST_F(LexTest, UnicodeCodePointsAboveByteRangeBecomeQuestionMarks)
{
    struct Case {
        std::string bytes;
        const char *expect;
    };
    // Sources with zero bytes pass their length, since a plain C string would end at the first
    // one. The surrogate pair D83D DE00 is the single code point U+1F600 and so must give one
    // question mark, not two.
    const Case cases[] = {
        // UTF-16LE: A, a surrogate pair, B
        {std::string("\xFF\xFE" "A\0" "\x3D\xD8\x00\xDE" "B\0", 10), "265:A 63:? 265:B EOF"},
        // UTF-16BE: the same
        {std::string("\xFE\xFF" "\0A" "\xD8\x3D\xDE\x00" "\0B", 10), "265:A 63:? 265:B EOF"},
        // UTF-8: U+00E9 is one character, U+20AC is '?'
        {"\xEF\xBB\xBF\"\xC3\xA9\xE2\x82\xAC\"", "262:\xE9? EOF"},
        // UTF-32LE: U+1F600 is '?'
        {std::string("\xFF\xFE\0\0" "A\0\0\0" "\x00\xF6\x01\0", 12), "265:A 63:? EOF"},
        // UTF-32BE
        {std::string("\0\0\xFE\xFF" "\0\0\0A" "\0\x01\xF6\x00", 12), "265:A 63:? EOF"},
        // 8-bit: a NUL byte ends the input
        {std::string("a\0b\n", 4), "265:a EOF"},
    };
    for (const Case &c : cases) {
        start(c.bytes);
        std::vector<Tok> toks = tokens(lfNoLookup);
        EXPECT_EQ(brief(toks), c.expect);
    }
}

// Sources far longer than one buffer: characters cut at a refill boundary,
// multi-byte ones included, are read whole.
TEST_F(LexTest, LongSourcesReadAcrossBufferRefills)
{
    // A line takes 19 bytes as Latin-1 and 21 as UTF-8. Both are odd, so block boundaries at
    // powers of two keep falling on different places in the line, at times inside a two-byte
    // character.
    std::string src;
    for (int i = 0; i < 3000; i++)
        src += "abc = \"\xE9\xE9\" + 12345\n";
    const int32_t encodings[] = {encNone, encUtf8, encUtf16Le, encUtf32Be};
    for (int32_t enc : encodings) {
        start(encode(src, enc));
        std::vector<Tok> toks = tokens(lfNoLookup);
        SCOPED_TRACE("encoding " + std::to_string(enc));
        // Each line gives six tokens: name, equals sign, string, plus, number and line end. One
        // end-of-file token follows, 18001 in all.
        ASSERT_EQ(toks.size(), 3000u * 6 + 1);
        for (size_t i = 0; i < toks.size() - 1; i += 6) {
            ASSERT_EQ(toks[i].text, "abc");
            ASSERT_EQ(toks[i + 2].text, "\xE9\xE9");
            ASSERT_EQ(toks[i + 4].text, "12345");
        }
        // The last newline has been counted, so the end of file lies on the line after the 3000
        // written ones.
        EXPECT_EQ(toks.back().line, 3001);
    }
}

// ---- tokenizer ----

struct StreamCase {
    const char *src;
    int32_t flags;
    const char *expect;
};

TEST_F(LexTest, TokenStreams)
{
    // Most single characters use their character code as id, such as 43 for +, while a number's id
    // is its data type, as in 8:1. The short form leaves suffixes out, so d& reads 265:d. A
    // two-character operator has its inner blanks removed: "< =" gives 303:<=.
    const StreamCase cases[] = {
        // continuation lines: the rest of the line after "_" is ignored
        {"a _ ' comment\n + b", 0, "265:a 43:+ 265:b EOF"},
        {"_abc", 0, "265:_abc EOF"},
        {"_##x", lfNoExpand, "265:_ 35:# 35:# 265:x EOF"},
        {"a _# rest\nb", 0, "265:a 265:b EOF"},
        {"a _", 0, "265:a EOF"},
        {"a _\n", lfNoContinuation, "265:a 265:_ EOL EOF"},
        // operators, blanks between their two characters allowed
        {"x < = y", 0, "265:x 303:<= 265:y EOF"},
        {"a<>b>=c=>d->e", 0, "265:a 302:<> 265:b 304:>= 265:c 305:=> 265:d 399:-> 265:e EOF"},
        {"p - > q", 0, "265:p 399:-> 265:q EOF"},
        {"a & c &1 d&", 0, "265:a 38:& 265:c 38:& 8:1 265:d EOF"},
        {"(,.;[]{}): * + @ \\ ^ # % ? | ~ `", 0,
         "40:( 44:, 46:. 59:; 91:[ 93:] 123:{ 125:} 41:) 258:: 42:* 43:+ 64:@ 92:\\ 94:^ 35:# 37:% 63:? "
         "124:| 126:~ 96:` EOF"},
        // block comments nest; a line inside them counts
        {"/' a /' b '/ c '/ d", 0, "265:d EOF"},
        {"a /'x\ny'/ b", 0, "265:a 265:b EOF"},
        {"a /' b", lfNoBlockComment, "265:a 47:/ 259:' EOF"},
        // strings
        {"\"a\"\"b\"", 0, "262:a\"b EOF"},
        {"\"a\"\"b\"", lfKeepQuotes, "262:\"a\"\"b\" EOF"},
        {"!\"a\\\"b\" $\"c\\\"", 0, "263:a\\\"b 264:c\\ EOF"},
        {"!\"q\"", lfKeepQuotes, "263:!\"q\" EOF"},
        {"!x $y", 0, "33:! 265:x 36:$ 265:y EOF"},
        {"\"open\nx", lfNoContinuation, "262:open EOL 265:x EOF"},
        // names: suffixes, token pasting, dotted names (not in the zq dialect)
        {"x## y", lfNoExpand, "265:x 35:# 35:# 265:y EOF"},
        {"a.b", 0, "265:a 46:. 265:b EOF"},
        {"a.b", lfNoLookup | lfDotInName, "265:a.b EOF"},
        // numbers next to points
        {"x . 5", 0, "265:x 16:.5 EOF"},
        {"x . 5", lfNoSuffix, "265:x 46:. 8:5 EOF"},
        {"x .5", lfNoContinuation, "265:x 46:. 8:5 EOF"},
        // whitespace tokens
        {"a \t b", lfWhitespace | lfNoLookup, "265:a 32:    265:b EOF"},
    };
    // Each case starts a fresh module, so no lookahead or line count is carried over. A failed
    // EXPECT does not stop the loop, and the source in the message tells which case it was.
    for (const StreamCase &c : cases) {
        start(c.src);
        std::string out = brief(tokens(c.flags));
        EXPECT_EQ(out, c.expect) << "source: " << c.src;
    }
}

// The class of every kind of token: delimiters, operators, other
// characters, literals, names and the comment.
// A file longer than the line counter can count stops at the counter's
// last value with one error, never wrapping to negative line numbers.
TEST_F(LexTest, LineCounterStopsAtItsLimitWithOneError)
{
    start("a\nb\nc\nd\n");
    // The first token is read before the counter is overwritten.
    lexerTokenId(0);
    // One below the limit: the first line end brings the counter to INT32_MAX, and the three that
    // follow must neither move it nor repeat the error.
    lexerCurrent->line = INT32_MAX - 1;
    std::string out = captured([&] { tokens(); });
    EXPECT_EQ(lexerCurrent->line, INT32_MAX);
    EXPECT_EQ(out, "t.bas(2147483647) error: Too many lines in the source file\n");
}

TEST_F(LexTest, TokenClasses)
{
    // The stars keep -, <, > and = apart. Operators are recognised across blanks, so "< >" alone
    // would be read as the one token <>.
    start("( , . ; [ ] { } ) : * + @ \\ ^ - * / * < * > * = * <= <> >= => -> & # % ? ! $ ~ \xE9 \"s\" 1 x '");
    std::string got;
    // Joining the classes without separators is readable only because each class here is a single
    // digit. The last two belong to the comment and the end of file.
    for (const Tok &t : tokens())
        got += std::to_string(t.cls);
    EXPECT_EQ(got, "6666666666" "555555555555555" "555555" "7777777" "4" "3" "0" "6" "6");
}

TEST_F(LexTest, TokenFieldsAndLines)
{
    start("x$ = y# + zz&\n  \n\tw%\n  ab/'\n\n'/cd");
    std::vector<Tok> t = tokens();
    ASSERT_EQ(brief(t), "265:x 299:= 265:y 43:+ 265:zz EOL EOL 265:w EOL 265:ab 265:cd EOF");
    EXPECT_EQ(t[0].suffix, '$');
    EXPECT_EQ(t[0].dtype, btString);
    EXPECT_FALSE(t[0].ws);
    // For this operator dtype holds the character code, while its id is 299.
    EXPECT_EQ(t[1].dtype, '=');
    EXPECT_TRUE(t[1].ws);
    EXPECT_EQ(t[2].dtype, btDouble);
    EXPECT_EQ(t[4].dtype, btLong);
    EXPECT_EQ(t[4].suffix, '&');
    // A line end has no data type, and its text is one newline character.
    EXPECT_EQ(t[5].dtype, (int32_t)typeNone);
    EXPECT_EQ(t[5].text, "\n");
    EXPECT_EQ(t[7].dtype, btInteger);
    EXPECT_TRUE(t[7].ws);
    EXPECT_EQ(t[7].line, 3);
    // the block comment's line end counts and precedes cd as whitespace
    EXPECT_EQ(t[9].line, 4);
    EXPECT_EQ(t[10].line, 6);
    EXPECT_TRUE(t[10].ws);

    // a continued line is one logical line whose end counts both lines;
    // blanks inside a two-character operator count before the next token
    start("a _ ' comment\n + b< =c\nd");
    t = tokens();
    ASSERT_EQ(brief(t), "265:a 43:+ 265:b 303:<= 265:c EOL 265:d EOF");
    EXPECT_TRUE(t[1].ws);
    // The second physical line has begun, although no end-of-line token was given for the first.
    EXPECT_EQ(t[1].line, 2);
    EXPECT_FALSE(t[3].ws);
    EXPECT_TRUE(t[4].ws);
    EXPECT_EQ(t[6].line, 3);
}

TEST_F(LexTest, KeywordsAndIdentifiersAreLookedUp)
{
    start("print Foo rem x");
    std::vector<Tok> t = tokens();
    // print, Foo, rem and the end of file. The x belongs to the remark, and tokens() skips it.
    ASSERT_EQ(t.size(), 4u);
    EXPECT_NE(t[0].id, tkIdentifier);
    EXPECT_NE(t[0].cls, tcIdentifier);
    EXPECT_EQ(t[1].id, tkIdentifier);
    EXPECT_EQ(t[1].cls, tcIdentifier);
    // Looking a name up does not change its spelling; the text keeps the case of the source.
    EXPECT_EQ(t[1].text, "Foo");
    EXPECT_EQ(t[2].id, tkRem);
    EXPECT_EQ(t[2].cls, tcKeyword);
}

TEST_F(LexTest, DottedNamesJoinInDialectsThatHaveThem)
{
    start("a.b.c x.", dlDeprecated);
    std::vector<Tok> t = tokens();
    ASSERT_EQ(brief(t), "265:a.b.c 265:x. EOF");
    // dottedLen is the length of the part before the first point, here the a of a.b.c.
    EXPECT_EQ(t[0].dottedLen, 1);
    start("a.b", dlDeprecated);
    // Either of the two flags tried here turns joining off, and the same source then gives three
    // tokens.
    EXPECT_EQ(brief(tokens(lfNoDottedJoin)), "265:a 46:. 265:b EOF");
    start("a.b", dlDeprecated);
    EXPECT_EQ(brief(tokens(lfNoExpand)), "265:a 46:. 265:b EOF");
}

// Under lfDirectiveLookup only the context's own table is searched.
TEST_F(LexTest, DirectiveLookupSearchesTheContextTable)
{
    start("include print x");
    SymbolRecord *table = symtabCreateNamespace("DIRECTIVES", nullptr);
    ASSERT_NE(table, nullptr);
    // Registered in upper case but written in lower case in the source, so the match ignores case.
    // The id 270 is what the token must report if this table was used.
    ASSERT_NE(symtabCreateKeyword("INCLUDE", 270, tcKeyword, &table->ns.head.hash, typeNone, 0), nullptr);
    // Has to be set before tokens() reads the first word. print is missing from this table and so
    // stays an identifier, although the ordinary lookup treats it as a keyword.
    lexerCurrent->altTable = table;
    std::vector<Tok> t = tokens(lfDirectiveLookup);
    ASSERT_EQ(brief(t), "270:include 265:print 265:x EOF");
    EXPECT_EQ(t[0].cls, tcKeyword);
    EXPECT_EQ(t[1].cls, tcIdentifier);
}

// A namespace or a variable of a structure type keeps its members apart.
TEST_F(LexTest, DottedNamesStayApartAfterNamespacesAndStructureVariables)
{
    start("n.x v.y p.z", dlDeprecated);
    // The symbols are created after start, which sets up the symbol table, and before the first
    // token is read, since the lexer looks them up as it reads the names.
    ASSERT_NE(symtabCreateNamespace("N", nullptr), nullptr);
    ASSERT_NE(symtabCreateSymbol(scoHash, nullptr, nullptr, nullptr, scVariable, "V", nullptr, btStruct,
                                 nullptr, 0, 0),
              nullptr);
    // One pointer level on top of the structure type. P is then not itself a structure, so p.z
    // joins into one name while v.y does not.
    ASSERT_NE(symtabCreateSymbol(scoHash, nullptr, nullptr, nullptr, scVariable, "P", nullptr,
                                 btStruct + typePtrLevel, nullptr, 0, 0),
              nullptr);
    std::vector<Tok> t = tokens();
    EXPECT_EQ(brief(t), "265:n 46:. 265:x 265:v 46:. 265:y 265:p.z EOF");
    EXPECT_EQ(t[6].dottedLen, 1);
}

TEST_F(LexTest, OptionEscapeMakesEveryPlainLiteralEscaped)
{
    start("\"a\\\"b\" $\"c\"");
    // Set after start, which switches the option off. Only the plain literal changes, to id 263;
    // the one marked with $ keeps 264 and its backslashes stay ordinary characters.
    core.escapeStrings = zqTrue;
    std::vector<Tok> t = tokens();
    ASSERT_EQ(brief(t), "263:a\\\"b 264:c EOF");
    EXPECT_EQ(t[0].dottedLen, -1);
}

TEST_F(LexTest, ExpressionFlagStopsGreaterEqual)
{
    start("a >= b");
    // With this flag > ends the operator at once, so ">=" is read as 300 and 299 although nothing
    // stands between the two characters.
    parser.exprFlags |= efStopAtGreater;
    EXPECT_EQ(brief(tokens()), "265:a 300:> 299:= 265:b EOF");
}

TEST_F(LexTest, EscapeMarkIsDoubledInsideLiterals)
{
    // The literal is split because a hex escape takes in all hex digits that follow, and b is one
    // of them. The lexer doubles the 0x1B character in the token text, except under lfKeepQuotes,
    // where the text stays as written.
    start("\"a\x1b" "b\"");
    std::vector<Tok> t = tokens();
    EXPECT_EQ(t[0].text, "a\x1b\x1b" "b");
    start("\"a\x1b" "b\"");
    t = tokens(lfKeepQuotes);
    EXPECT_EQ(t[0].text, "\"a\x1b" "b\"");
}

// Limits: names keep 128 characters, string literals 1024, with one warning;
// the text buffer is never overrun whatever the pairs of characters do.
TEST_F(LexTest, LongNamesAndLiteralsAreCutWithAWarning)
{
    std::string name(200, 'n');
    start(name + " x");
    std::vector<Tok> t;
    std::string out = captured([&] { t = tokens(); });
    EXPECT_EQ(t[0].text.size(), 128u);
    // The 72 characters past the limit are read and dropped; they do not come back as a second
    // name.
    EXPECT_EQ(t[1].text, "x");
    EXPECT_EQ(out, "t.bas(1) warning 7(2): Identifier's name too big, truncated\n");

    // a dotted name counts all its parts against the limit
    const std::string dotted[] = {std::string(128, 'n') + ".bb", std::string(100, 'n') + "." + std::string(100, 'm')};
    for (const std::string &src : dotted) {
        start(src + " x", dlDeprecated);
        out = captured([&] { t = tokens(); });
        EXPECT_EQ(t[0].text, src.substr(0, 128));
        EXPECT_EQ(t[1].text, "x");
        EXPECT_EQ(out, "t.bas(1) warning 7(2): Identifier's name too big, truncated\n");
    }

    std::string body(1500, 'q');
    start("\"" + body + "\" x");
    out = captured([&] { t = tokens(); });
    EXPECT_EQ(t[0].text, std::string(1024, 'q'));
    // The 476 characters too many are skipped up to the closing quote, so the text after the
    // literal is read normally.
    EXPECT_EQ(t[1].text, "x");
    EXPECT_EQ(out, "t.bas(1) warning 9(2): Literal string too big, truncated\n");

    // Doubled quotes, escape marks and escaped characters right at the limit.
    const std::string fills[] = {"\"\"", "\x1b", "\\\""};
    for (const std::string &fill : fills)
        for (int32_t flags : {0, (int32_t)lfKeepQuotes}) {
            // 1023 letters leave room for one more character, so the first two-character fill
            // straddles the limit.
            std::string src = "!\"" + std::string(1023, 'q');
            for (int i = 0; i < 600; i++)
                src += fill;
            src += "\" x";
            start(src);
            // The output is captured only to keep it off the terminal; this loop checks lengths
            // and what follows, not the warnings.
            captured([&] { t = tokens(flags); });
            // 1024 characters plus the exclamation mark and two quotes that lfKeepQuotes retains.
            EXPECT_LE(t[0].text.size(), 1027u);
            EXPECT_GE(t[0].text.size(), 1023u);
            EXPECT_EQ(t[1].text, "x");
            EXPECT_EQ(t[2].id, tkEof);
        }
}

TEST_F(LexTest, UnclosedLiteralsAndCommentsAreReported)
{
    start("a = \"open\nb");
    std::vector<Tok> t;
    std::string out = captured([&] { t = tokens(); });
    // The open literal ends at its line end without consuming it, so the end-of-line token still
    // comes and b is read as code.
    EXPECT_EQ(brief(t), "265:a 299:= 262:open EOL 265:b EOF");
    EXPECT_EQ(out, "t.bas(1) warning 12(1): Missing closing quote in literal string\n");

    start("a\nb /' never closed\n\n");
    out = captured([&] { t = tokens(); });
    EXPECT_EQ(brief(t), "265:a EOL 265:b EOF");
    EXPECT_NE(out.find("t.bas(4) error 132:"), std::string::npos) << out;
}

// An escaped literal ending in a backslash still ends at its line's end.
TEST_F(LexTest, BackslashAtLineEndDoesNotSwallowTheLine)
{
    start("!\"abc\\\nx");
    std::vector<Tok> t;
    captured([&] { t = tokens(); });
    // The backslash stays in the text as a plain character instead of escaping the line end.
    EXPECT_EQ(brief(t), "263:abc\\ EOL 265:x EOF");
    EXPECT_EQ(t[2].line, 2);
}

// ---- number literals ----

struct NumberCase {
    const char *src;
    int32_t dialect;
    int32_t flags;
    // Expected both as the token's id and as its dtype, since a number is identified by its type.
    int32_t type;
    // The text after normalising, which can differ from the source: "1D10" becomes "1e10", "1."
    // becomes "1.0", "&H" becomes "&H0" and leading decimal zeros go.
    const char *text;
    bool warns;
};

TEST_F(LexTest, NumberLiterals)
{
    // Decimal literals are sized by value and radix literals by bit width: under dlQb 32768 is
    // already btLong, while &HFFFF fills 16 bits and is still btShort, and &H10000 is btLong.
    // Fractions go by digits: seven, as in 1.234567, stay btSingle, and an eighth makes btDouble.
    const NumberCase cases[] = {
        // decimal types by size, before and after the dialect's replacement
        {"32767", dlQb, 0, btShort, "32767", false},
        {"32768", dlQb, 0, btLong, "32768", false},
        {"32767", dlZq, 0, btInteger, "32767", false},
        {"32768", dlZq, 0, btInteger, "32768", false},
        {"4294967295", dlQb, 0, btUlong, "4294967295", false},
        {"4294967296", dlQb, 0, btLongint, "4294967296", false},
        {"4294967295", dlZq, 0, btUinteger, "4294967295", false},
        {"9223372036854775807", dlQb, 0, btLongint, "9223372036854775807", false},
        {"9223372036854775808", dlQb, 0, btUlongint, "9223372036854775808", false},
        {"18446744073709551615", dlQb, 0, btUlongint, "18446744073709551615", false},
        {"18446744073709551616", dlQb, 0, btUlongint, "18446744073709551616", true},
        {"99999999999999999999", dlQb, 0, btUlongint, "99999999999999999999", true},
        {"100000000000000000000", dlQb, 0, btUlongint, "100000000000000000000", true},
        {"000123", dlQb, 0, btShort, "123", false},
        {"000", dlQb, 0, btShort, "0", false},
        {"007", dlQb, lfNoSuffix, btShort, "007", false},
        // radix literals
        {"&HFFFF", dlQb, 0, btShort, "&HFFFF", false},
        {"&H10000", dlQb, 0, btLong, "&H10000", false},
        {"&h123456789", dlQb, 0, btLongint, "&h123456789", false},
        {"&HFFFFFFFFFFFFFFFF", dlQb, 0, btLongint, "&HFFFFFFFFFFFFFFFF", false},
        {"&H12345678901234567", dlQb, 0, btLongint, "&H12345678901234567", true},
        {"&H0000FF", dlQb, 0, btShort, "&H0000FF", false},
        {"&H", dlQb, 0, btShort, "&H0", false},
        {"&O177777", dlQb, 0, btShort, "&O177777", false},
        {"&O277777", dlQb, 0, btLong, "&O277777", false},
        {"&O37777777777", dlQb, 0, btLong, "&O37777777777", false},
        {"&O47777777777", dlQb, 0, btLongint, "&O47777777777", false},
        {"&B1111111111111111", dlQb, 0, btShort, "&B1111111111111111", false},
        {"&B10000000000000000", dlQb, 0, btLong, "&B10000000000000000", false},
        // fractions and exponents
        {"1.5", dlQb, 0, btSingle, "1.5", false},
        {"1.5", dlZq, 0, btDouble, "1.5", false},
        {"1.234567", dlQb, 0, btSingle, "1.234567", false},
        {"1.2345678", dlQb, 0, btDouble, "1.2345678", false},
        {"1e10", dlQb, 0, btSingle, "1e10", false},
        {"1D10", dlQb, 0, btDouble, "1e10", false},
        {"1D10", dlQb, lfNoLetterSuffix, btDouble, "1D10", false},
        {"2.5E-3", dlQb, 0, btSingle, "2.5e-3", false},
        {"1.", dlQb, 0, btSingle, "1.0", false},
        {"1234567.", dlQb, 0, btSingle, "1234567.0", false},
        {"12345678.", dlQb, 0, btDouble, "12345678.0", false},
        {"1.", dlQb, lfNoLetterSuffix, btSingle, "1.", false},
        {"1.e5", dlQb, 0, btSingle, "1.0e5", false},
        {".5", dlQb, 0, btSingle, ".5", false},
        {"0e5", dlQb, 0, btSingle, "0e5", false},
        {"1.5#", dlQb, 0, btDouble, "1.5", false},
        {"1.5!", dlZq, 0, btSingle, "1.5", false},
        {"1.5f", dlZq, 0, btSingle, "1.5", false},
        // integer suffixes
        {"10U", dlZq, 0, btUinteger, "10", false},
        {"10UL", dlZq, 0, btUlong, "10", false},
        {"10ULL", dlZq, 0, btUlongint, "10", false},
        {"10LL", dlZq, 0, btLongint, "10", false},
        {"10L", dlZq, 0, btLong, "10", false},
        {"5000000000&", dlZq, 0, btLong, "5000000000", true},
        {"5000000000L", dlZq, 0, btLong, "5000000000", true},
        {"70000%", dlQb, 0, btShort, "70000", true},
        {"65535%", dlQb, 0, btShort, "65535", false},
        {"5000000000%", dlZq, 0, btInteger, "5000000000", true},
        {"5000000000%", dlZq, lfNoContinuation, btInteger, "5000000000", false},
        {"3!", dlZq, 0, btSingle, "3", false},
        {"3#", dlZq, 0, btDouble, "3", false},
        {"3F", dlZq, 0, btSingle, "3", false},
        {"&O7D", dlZq, 0, btDouble, "&O7", false},
        {"3U!", dlZq, 0, btUinteger, "3", false},
        // values at the limits the suffixes check
        {"4294967295&", dlQb, 0, btLong, "4294967295", false},
        {"4294967296&", dlQb, 0, btLong, "4294967296", true},
        {"&HFFFFFFFF&", dlQb, 0, btLong, "&HFFFFFFFF", false},
        {"&H100000000&", dlQb, 0, btLong, "&H100000000", true},
        {"&O37777777777&", dlQb, 0, btLong, "&O37777777777", false},
        {"&O40000000000&", dlQb, 0, btLong, "&O40000000000", true},
        {"&HFFFF%", dlQb, 0, btShort, "&HFFFF", false},
        {"&H10000%", dlQb, 0, btShort, "&H10000", true},
        {"&B11111111111111111111111111111111&", dlQb, 0, btLong, "&B11111111111111111111111111111111", false},
        // a literal already cut warns once, not again for its suffix
        {"&H12345678901234567&", dlQb, 0, btLong, "&H12345678901234567", true},
    };
    for (const NumberCase &c : cases) {
        start(c.src, c.dialect);
        std::vector<Tok> t;
        std::string out = captured([&] { t = tokens(c.flags); });
        SCOPED_TRACE(c.src);
        EXPECT_EQ(t[0].id, c.type);
        EXPECT_EQ(t[0].dtype, c.type);
        EXPECT_EQ(t[0].cls, tcNumber);
        EXPECT_EQ(t[0].text, c.text);
        // Comparing the whole output also proves that the warning appears once and that nothing
        // else is printed.
        EXPECT_EQ(out, c.warns ? "t.bas(1) warning 8(2): Literal number too big, truncated\n" : "");
        // the suffix, when taken, is not left behind
        if (std::string(c.src) != "3U!") {
            EXPECT_EQ(t[1].id, tkEof);
        }
    }
}

// Digits past the limits are dropped; no text grows past 64 digits plus an
// exponent, whatever flags the caller gives.
TEST_F(LexTest, LongNumberLiteralsStayBounded)
{
    struct Case {
        std::string src;
        int32_t flags;
        // An upper bound, not the exact length. The second case allows 68: 64 characters plus the
        // four of "e+55".
        size_t maxText;
        bool warns;
    };
    // The cut alone does not decide the warning: the hundred nines are shortened silently under
    // lfNoContinuation or lfNoSuffix. The 2000 zeros are leading ones and do not count as digits,
    // so that literal is not too big.
    const Case cases[] = {
        {"1." + std::string(100, '3'), 0, 64, true},
        {"1." + std::string(100, '3') + "e+55", 0, 68, true},
        {std::string(100, '9'), lfNoContinuation, 64, false},
        {std::string(100, '9'), lfNoSuffix, 64, false},
        {std::string(70, '9') + "." + std::string(40, '1') + "e" + std::string(40, '2'), lfNoContinuation, 66,
         false},
        {"&H" + std::string(2000, '0') + "1", 0, 65, false},
        {"&B" + std::string(70, '1'), 0, 67, true},
    };
    for (const Case &c : cases) {
        start(c.src, dlQb);
        std::vector<Tok> t;
        std::string out = captured([&] { t = tokens(c.flags); });
        SCOPED_TRACE(c.src.substr(0, 20));
        EXPECT_EQ(t[0].cls, tcNumber);
        EXPECT_LE(t[0].text.size(), c.maxText);
        // The dropped digits must be consumed too, or they would show up here as another number.
        EXPECT_EQ(t[1].id, tkEof);
        EXPECT_EQ(!out.empty(), c.warns) << out;
    }
}

// ---- token interface ----

TEST_F(LexTest, LookaheadOfThreeTokens)
{
    start("x = 1 + y");
    EXPECT_EQ(lexerTokenId(0), tkIdentifier);
    EXPECT_EQ(lexerLookaheadId(1, 0), tkEq);
    EXPECT_EQ(lexerLookaheadId(2, 0), btInteger);
    EXPECT_EQ(lexerLookaheadClass(2, 0), tcNumber);
    EXPECT_EQ(lexerLookaheadId(1, 0), btInteger); // a smaller k gives the last one read
    EXPECT_EQ(lexerLookaheadId(3, 0), '+');
    // Three tokens is the furthest lookahead; a fourth is answered with 0.
    EXPECT_EQ(lexerLookaheadId(4, 0), 0);
    // Looking ahead does not move the current token.
    EXPECT_EQ(lexerCurrent->current->text, std::string("x"));
    lexerAdvance(0);
    EXPECT_EQ(lexerTokenId(0), tkEq);
    lexerAdvance(0);
    EXPECT_EQ(lexerTokenId(0), btInteger);
    lexerAdvance(0);
    EXPECT_EQ(lexerTokenId(0), '+');
    lexerAdvance(0);
    EXPECT_EQ(std::string(lexerTokenText()), "y");
    EXPECT_EQ(lexerLookaheadId(1, 0), tkEof);

    // asking for a token further ahead at once still reads the stream in order
    start("x = 1 + y");
    // Nothing has been read yet at this point, so the call must fetch the current token as well as
    // the three after it.
    EXPECT_EQ(lexerLookaheadId(3, 0), '+');
    const int32_t order[] = {tkIdentifier, tkEq, btInteger, '+', tkIdentifier, tkEof};
    for (int32_t id : order) {
        EXPECT_EQ(lexerTokenId(0), id);
        lexerAdvance(0);
    }
}

TEST_F(LexTest, TokensReadAheadKeepTheirFlags)
{
    start("a \"q\"");
    EXPECT_EQ(lexerLookaheadId(1, 0), tkString);
    // The string was already read ahead with flags 0. Advancing with lfKeepQuotes does not read it
    // again, so its quotes stay off.
    lexerAdvance(lfKeepQuotes);
    EXPECT_EQ(std::string(lexerTokenText()), "q");
}

TEST_F(LexTest, EatTokenEatNameAndTakeText)
{
    start("Print x, \"s\"");
    // A failed match consumes nothing: the next call still finds Print. Names are compared without
    // regard to case.
    EXPECT_FALSE(lexerEatName("X", 0));
    EXPECT_TRUE(lexerEatName("PRINT", 0));
    EXPECT_FALSE(lexerEatToken(',', 0));
    std::string text;
    // Stores the text and also moves on, so the comma is the current token afterwards.
    lexerTakeText(text, 0);
    EXPECT_EQ(text, "x");
    EXPECT_TRUE(lexerEatToken(',', 0));
    EXPECT_FALSE(lexerEatName("S", 0)); // a string is no name
    lexerTakeText(text, 0);
    EXPECT_EQ(text, "s");
    EXPECT_EQ(lexerTokenId(0), tkEof);
}

TEST_F(LexTest, ReadRestOfLine)
{
    start("a b ' c\nnext");
    std::string rest;
    lexerReadRestOfLine('\'', &rest, zqFalse);
    // The blank before the stop character belongs to the text; the stop character does not.
    EXPECT_EQ(rest, "a b ");
    // The stop character is shown as the current token under its own code. Advancing then gives
    // the comment token for the same quote, from which the line can be skipped as usual.
    EXPECT_EQ(lexerTokenId(0), '\'');
    lexerAdvance(0);
    EXPECT_EQ(lexerTokenId(0), tkComment);
    lexerSkipRestOfLine();
    EXPECT_EQ(lexerTokenId(0), tkEol);
    lexerAdvance(0);
    EXPECT_EQ(std::string(lexerTokenText()), "next");
    EXPECT_EQ(lexerCurrent->line, 2);

    // tokens already read ahead are part of the text, with their blanks
    start("@include  \"f.bi\"  tail\r\nz");
    lexerTokenId(lfNoLookup);
    lexerLookaheadId(1, lfNoLookup);
    // With -1 there is no stop character and the text runs to the line end, leaving out both
    // characters of "\r\n". The earlier content of rest is replaced, not appended to.
    lexerReadRestOfLine(-1, &rest, zqFalse);
    EXPECT_EQ(rest, "@include  \"f.bi\"  tail");
    EXPECT_EQ(lexerTokenId(0), tkEol);
    lexerAdvance(0);
    EXPECT_EQ(std::string(lexerTokenText()), "z");
}

struct SuffixCase {
    const char *src;
    int32_t dialect;
    int32_t flags;
    int32_t warnFlags;
    bool warns;
    // Whether the suffix is still on the token after the check.
    bool keeps;
};

TEST_F(LexTest, SuffixChecksWhenATokenIsLeft)
{
    // lfCheckSuffix rejects a suffix in both dialects and lfCheckSuffixDialect accepts it under
    // dlQb. lfCheckSuffixNotString spares only $: dlQb keeps it, while dlZq drops it and warns
    // about it only with wfSuffix set.
    const SuffixCase cases[] = {
        {"x%", dlZq, lfCheckSuffix, 0, true, false},
        {"x%", dlQb, lfCheckSuffix, 0, true, false},
        {"x%", dlQb, lfCheckSuffixDialect, 0, false, true},
        {"x%", dlZq, lfCheckSuffixDialect, 0, true, false},
        {"x$", dlQb, lfCheckSuffixNotString, 0, false, true},
        {"x%", dlQb, lfCheckSuffixNotString, 0, true, false},
        {"x$", dlZq, lfCheckSuffixNotString, 0, false, false},
        {"x$", dlZq, lfCheckSuffixNotString, wfSuffix, true, false},
        {"x&", dlZq, lfCheckSuffixNotString, 0, true, false},
        {"x", dlZq, lfCheckSuffix, 0, false, true},
        {"x%", dlZq, 0, 0, false, true},
    };
    for (const SuffixCase &c : cases) {
        start(c.src, c.dialect);
        // Set after start, which clears the warning flags.
        core.optionValues.warnFlags = c.warnFlags;
        lexerTokenId(0);
        std::string out = captured([&] { lexerCheckSuffix(c.flags); });
        SCOPED_TRACE(std::string(c.src) + " flags " + std::to_string(c.flags));
        std::string src = c.src;
        EXPECT_EQ(out, c.warns ? "t.bas(1) warning 44(1): Suffix ignored in '" + src + "'\n" : "");
        // The size test covers the plain "x" case, which has no suffix to keep.
        EXPECT_EQ(lexerCurrent->current->suffix != 0, c.keeps && src.size() > 1);
    }
    // lexerAdvance checks the token it leaves
    start("y! z");
    std::string out = captured([&] { lexerAdvance(lfCheckSuffix); });
    EXPECT_EQ(out, "t.bas(1) warning 44(1): Suffix ignored in 'y!'\n");
}

TEST_F(LexTest, CurrentLineTextForDiagnostics)
{
    start("x = 1\n\tfoo  bar\nbaz");
    std::string marker;
    // Leaves x, =, 1 and the line end, so foo is current.
    for (int i = 0; i < 4; i++)
        lexerAdvance(0);
    ASSERT_EQ(std::string(lexerTokenText()), "foo");
    EXPECT_EQ(lexerCurrentLineText(marker, zqFalse), "\tfoo  bar");
    // The tab is copied into the marker so that the caret lines up at any tab width.
    EXPECT_EQ(marker, "\t^");
    lexerAdvance(0);
    EXPECT_EQ(lexerCurrentLineText(marker, zqFalse), "\tfoo  bar");
    // A tab, then five blanks for "foo" and the two spaces after it.
    EXPECT_EQ(marker, "\t     ^");
    // With zqTrue the leading whitespace of the line is left out.
    EXPECT_EQ(lexerCurrentLineText(marker, zqTrue), "foo  bar");
    lexerAdvance(0);
    lexerAdvance(0);
    EXPECT_EQ(lexerCurrentLineText(marker, zqFalse), "baz");
    EXPECT_EQ(marker, "^");
    // the file position is left where the lexer needs it
    lexerAdvance(0);
    EXPECT_EQ(lexerTokenId(0), tkEof);

    // a line in a later block of the file is found from its own offset
    std::string filler;
    for (int i = 0; i < 1000; i++)
        filler += "abc = 12\n";
    start(filler + "  far away\n");
    // Four tokens per filler line, 4000 in all, bring the lexer to far; one more step reaches
    // away. The line starts 9000 bytes into the file.
    for (int i = 0; i < 4000; i++)
        lexerAdvance(0);
    lexerAdvance(0);
    ASSERT_EQ(std::string(lexerTokenText()), "away");
    EXPECT_EQ(lexerCurrentLineText(marker, zqFalse), "  far away");
    EXPECT_EQ(marker, "      ^");

    start(encode("x = 1", encUtf8));
    lexerTokenId(0);
    marker = "unchanged";
    // For a source with a UTF-8 mark no line text is given, and the marker argument is not
    // touched.
    EXPECT_EQ(lexerCurrentLineText(marker, zqFalse), "");
    EXPECT_EQ(marker, "unchanged");
}

// A text evaluation reads its own text, inherits the line, and leaves the
// outer context where it was.
TEST_F(LexTest, TextEvaluationContext)
{
    start("a\nb c\nd");
    lexerAdvance(0);
    lexerAdvance(0);
    ASSERT_EQ(std::string(lexerTokenText()), "b");
    ASSERT_EQ(lexerCurrent->line, 2);

    // The push comes first so that lexerInit sets up the new context and not the one reading the
    // file.
    lexerPushContext();
    lexerInit(zqFalse, -1);
    lexerCurrent->ppDepth++;
    dynZstrAssign(&lexerCurrent->pendingText, "1+2");
    dynZstrAppendChar(&lexerCurrent->pendingText, 10);
    // Taken only after the last append, since growing the text can move its data and leave an
    // earlier pointer stale.
    lexerCurrent->pendingPos = lexerCurrent->pendingText.data;
    lexerCurrent->pendingCount = lexerCurrent->pendingText.length;
    std::vector<Tok> t = tokens();
    EXPECT_EQ(brief(t), "8:1 43:+ 8:2 EOL EOF");
    EXPECT_EQ(t[0].line, 2);
    // Undone before the pop, while the evaluation's context is still the current one.
    lexerCurrent->ppDepth--;
    lexerPopContext();

    // The outer context still has b as its current token, so one step gives c.
    lexerAdvance(0);
    EXPECT_EQ(std::string(lexerTokenText()), "c");
    lexerAdvance(0);
    lexerAdvance(0);
    EXPECT_EQ(std::string(lexerTokenText()), "d");
    EXPECT_EQ(lexerCurrent->line, 3);
}

TEST_F(LexTest, PendingTextIsReadBeforeTheFile)
{
    start("tail");
    // The trailing blank keeps the two parts apart; without it head and tail would run together
    // into one name.
    dynZstrAssign(&lexerCurrent->pendingText, "head ");
    lexerCurrent->pendingPos = lexerCurrent->pendingText.data;
    lexerCurrent->pendingCount = lexerCurrent->pendingText.length;
    EXPECT_EQ(brief(tokens()), "265:head 265:tail EOF");
}

TEST_F(LexTest, LineTextKeptForDebugInformation)
{
    start("ab = \"x\x01y\"\n");
    core.optionValues.debugInfo = zqTrue;
    dynZstrAssign(&lexerCurrent->pendingText, "M1");
    lexerCurrent->pendingPos = lexerCurrent->pendingText.data;
    // The length of "M1". Position and count have to be set together with the text.
    lexerCurrent->pendingCount = 2;
    tokens();
    core.optionValues.debugInfo = zqFalse;
    // The data pointer can be null when no text was stored, and a std::string must not be built
    // from null.
    std::string line = lexerCurrent->lineText.data ? lexerCurrent->lineText.data : "";
    // Pending text is set in brackets as a macro expansion, and the control character 0x01 is
    // replaced by a question mark.
    EXPECT_EQ(line, " [Macro Expansion: M1 ] ab = \"x?y\"");
}

// The module's parse drops the line text at each line's end: it never holds
// more than the line being read.
TEST_F(LexTest, LineTextIsEmptiedLineByLine)
{
    start("a = 1\nb = 2\n");
    core.optionValues.debugInfo = zqTrue;
    // The statements are parsed into trees.
    astStartup();
    // Runs the real parser instead of tokens(), because the emptying happens in the parse loop;
    // the tree module has to be up around it.
    parseModule();
    astShutdown();
    core.optionValues.debugInfo = zqFalse;
    std::string line = lexerCurrent->lineText.data ? lexerCurrent->lineText.data : "";
    EXPECT_EQ(line, "");
}

// ---- -pp echo ----

struct EchoCase {
    const char *src;
    const char *expect;
    int32_t flags = 0;
};

TEST_F(LexTest, PreprocessedOutput)
{
    // Lines end in "\r\n" whatever the source used. Runs of blanks shrink to one and suffixes
    // vanish, so "10& + y%" becomes "10 + y". An empty line is kept, but a line holding only a
    // comment leaves no trace.
    const EchoCase cases[] = {
        {"a   =   b ' note\n", "a = b\r\n"},
        {"a\n\nb\n", "a\r\n\r\nb\r\n"},
        {"\na\n", "\r\na\r\n"},
        {"a\n' only a comment\nb\n", "a\r\nb\r\n"},
        {"rem hidden\nx\n", "x\r\n"},
        {"x$ = 10& + y%\n", "x = 10 + y\r\n"},
        {"if a<=b and c <> d or e>=f then g=>h\n", "if a<=b and c <> d or e>=f then g=>h\r\n"},
        {"p \"a\"\"b\", !\"x\\\"y\\\\\", $\"r\\\"\n", "p \"a\"\"b\", !\"x\\\"y\\\\\", $\"r\\\"\r\n"},
        {"s = \"e\x1b" "e\"\n", "s = \"e\x1b" "e\"\r\n"},
        {"a _\n  b", "a b\r\n"},
        // raw DATA text: whitespace tokens (a tab after the first blank reads as
        // a blank) and strings with their quotes kept are written as read
        {"data \"a\"\"b\",  c \t d, !\"e\\\"\"\n", "data \"a\"\"b\",  c   d, !\"e\\\"\"\r\n",
         lfNoExpand | lfWhitespace | lfNoSuffix | lfKeepQuotes | lfNoLookup},
    };
    for (const EchoCase &c : cases) {
        start(c.src, dlZq, true);
        tokens(c.flags);
        // Closes the echo file so that everything is written out before it is read back.
        finish();
        EXPECT_EQ(readFile(ppPath), c.expect) << "source: " << c.src;
    }
}

TEST_F(LexTest, EchoTextAndDirectiveDepth)
{
    start("a\nb\n", dlZq, true);
    lexerEchoText("#define X");
    lexerCurrent->ppDepth++;
    lexerAdvance(0); // a: not echoed inside a directive
    lexerCurrent->ppDepth--;
    tokens();
    finish();
    EXPECT_EQ(readFile(ppPath), "#define X\r\nb\r\n");
}

// The context stack holds the main file, sixteen includes and an evaluation;
// a deeper push is refused with an error and the stack stays sound.
TEST_F(LexTest, ContextStackIsBounded)
{
    start("a");
    // The contexts lie in one array, so the stack depth can be checked by pointer distance from
    // the first one.
    LexerContext *first = lexerCurrent;
    std::string out = captured([&] {
        // The stack has 18 slots and one is in use, so 17 pushes succeed and the last three are
        // refused.
        for (int i = 0; i < 20; i++)
            lexerPushContext();
    });
    EXPECT_EQ(lexerCurrent, first + lexContextSlots - 1);
    EXPECT_NE(out.find("error 27:"), std::string::npos) << out;
    // Three pops more than there were accepted pushes; the stack must stop at the first context
    // and not go below it.
    for (int i = 0; i < 20; i++)
        lexerPopContext();
    EXPECT_EQ(lexerCurrent, first);
    lexerTokenId(0);
    EXPECT_EQ(std::string(lexerTokenText()), "a");
}

} // namespace
