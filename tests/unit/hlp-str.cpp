// Text helpers: heap strings, replace and split, the literal escape codec and
// the text-macro splitters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hlp-str.h"
#include "zq.h"

namespace {

// The mark that opens each escape unit in the internal form, as a string for building expected
// values. A letter may follow it, or a count byte and that many octal digits, or u or U with four
// hex digits.
const std::string M(1, static_cast<char>(litEscapeMark));

// Collects the length and the Unicode flag in locals, so a test can leave out the results it
// doesn't check.
std::string encode(const std::string &source, int32_t *len = nullptr, zqbool *uni = nullptr) {
    int32_t l = 0;
    zqbool u = zqFalse;
    std::string out = litEncodeEscapes(source.c_str(), &l, &u);
    if (len) *len = l;
    if (uni) *uni = u;
    return out;
}

// The result is built from pointer and length, because decoded bytes may include zeros: the source
// \&h becomes a single zero byte, which a plain C string copy would lose.
std::string decode(const std::string &internal, int32_t *len = nullptr) {
    int32_t l = 0;
    const char *bytes = litDecodeBytes(internal.c_str(), &l);
    if (len) *len = l;
    return std::string(bytes, static_cast<size_t>(l));
}

// Takes a type code and not a byte count: the tests pass 6 for two-byte and 12 for four-byte
// characters. It changes the global target, so a test has to put the old value back.
void setWideSize(int32_t wcharType) { core.activeTarget.wcharType = wcharType; }

} // namespace

TEST(HeapStrings, AssignAppendDuplicate) {
    char *s = nullptr;
    heapZstrAssign(&s, "hello");
    ASSERT_STREQ(s, "hello");
    // The source lies in the very buffer being replaced, so its text must be copied before that
    // buffer is given up.
    heapZstrAssign(&s, s + 1); // a source inside the target
    EXPECT_STREQ(s, "ello");
    heapZstrAppend(&s, " world");
    EXPECT_STREQ(s, "ello world");
    // Source and target are the same string, so the length to copy must be fixed before the buffer
    // grows or its terminator is overwritten.
    heapZstrAppend(&s, s); // appending itself
    EXPECT_STREQ(s, "ello worldello world");
    heapZstrAppend(&s, "");
    heapZstrAppend(&s, nullptr);
    EXPECT_STREQ(s, "ello worldello world");
    // Assigning an empty text leaves a null pointer and not an empty string. Null is also a valid
    // starting point for a later append.
    heapZstrAssign(&s, "");
    EXPECT_EQ(s, nullptr);
    heapZstrAssign(&s, nullptr);
    EXPECT_EQ(s, nullptr);
    heapZstrAppend(&s, "x");
    EXPECT_STREQ(s, "x");
    // Unlike assignment, duplicating an empty text returns a real, allocated empty string that the
    // caller must free.
    char *d = heapZstrDup("");
    EXPECT_STREQ(d, "");
    std::free(d);
    std::free(s);

    HostWChar *w = nullptr;
    heapWstrAssignNarrow(&w, "ab");
    heapWstrAppend(&w, "cd");
    EXPECT_STREQ(w, "abcd");
    char *z = nullptr;
    heapZstrAssignWide(&z, w);
    heapZstrAppendWide(&z, w);
    EXPECT_STREQ(z, "abcdabcd");
    std::free(w);
    std::free(z);
}

TEST(Replace, AllOccurrencesNeverRescanned) {
    struct Case { const char *text, *from, *to, *expected; };
    // In the first row each "a" becomes "aa", giving six letters; rescanning the inserted text
    // would never end. An empty search text matches nothing, an empty replacement deletes, and
    // matching respects case.
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"abc", "", "x", "abc"},
        {"abcabc", "bc", "", "aa"},
        {"AbA", "a", "x", "AbA"},
        {"", "a", "b", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(strReplaceAll(c.text, c.from, c.to), c.expected) << c.text;
        EXPECT_STREQ(wstrReplaceAll(c.text, c.from, c.to), c.expected) << c.text;
    }
    // Replacement happens in place, so this has to be a writable array and not a literal.
    char buf[] = "a.b.c";
    zstrReplaceChar(buf, '.', '/');
    EXPECT_STREQ(buf, "a/b/c");
}

TEST(Split, AtDelimiterAndWords) {
    std::vector<std::string> a;
    // Three commas give four fields, because empty ones are kept, even after the last delimiter.
    // Each call replaces the vector's old contents, and an empty delimiter gives the whole text as
    // one field.
    strSplitAt("a,,b,", ",", a);
    EXPECT_EQ(a, (std::vector<std::string>{"a", "", "b", ""}));
    strSplitAt("abc", "", a);
    EXPECT_EQ(a, (std::vector<std::string>{"abc"}));
    strSplitAt("x--y", "--", a);
    EXPECT_EQ(a, (std::vector<std::string>{"x", "y"}));

    // When no word is found the vector keeps its old contents; otherwise they are replaced.
    std::vector<std::string> w = {"kept"};
    EXPECT_EQ(strSplitWords("   ", w), 0);
    EXPECT_EQ(w, (std::vector<std::string>{"kept"}));
    // Byte 7 separates words just as a space does, while a tab does not and remains part of
    // "three".
    EXPECT_EQ(strSplitWords(" one\x07two  three\t", w), 3);
    EXPECT_EQ(w, (std::vector<std::string>{"one", "two", "three\t"}));
}

TEST(MacroArgs, TopLevelCommasOnly) {
    struct Case { const char *text; bool escape; std::vector<std::string> args; };
    // Commas inside parentheses, strings and block comments don't split, and a lone apostrophe
    // protects the rest of the text. Leading blanks are dropped only from the first argument. In
    // the $ row the backslash is an ordinary character, so the string closes at the second quote
    // and the next comma splits; the quote after b then opens a string that swallows the last
    // comma. A surplus closing parenthesis must not stop later splitting.
    const Case cases[] = {
        {"  a, (b, c)", false, {"a", " (b, c)"}},
        {" a ' x, y", false, {"a ' x, y"}},
        {"\"x,y\", z", false, {"\"x,y\"", " z"}},
        {"\"a\"\",\"\"b\", c", false, {"\"a\"\",\"\"b\"", " c"}},
        {"!\"a\\\",b\", c", false, {"!\"a\\\",b\"", " c"}},
        {"$\"a\\\",b\", c", false, {"$\"a\\\"", "b\", c"}},
        {"\"a\\\",b\", c", true, {"\"a\\\",b\"", " c"}},
        {"a /' , '/ b, c", false, {"a /' , '/ b", " c"}},
        {"a!b, c", false, {"a!b", " c"}},
        {"f(1)), 2", false, {"f(1))", " 2"}},
    };
    for (const Case &c : cases) {
        // This global switch makes plain quoted strings honour backslash escapes, as ! does for a
        // single string. It is cleared after the loop so other tests see the default.
        core.escapeStrings = c.escape ? zqTrue : zqFalse;
        std::vector<std::string> out;
        int32_t n = strSplitMacroArgs(c.text, out);
        ASSERT_EQ(n, static_cast<int32_t>(c.args.size())) << c.text;
        for (int32_t i = 0; i < n; i++)
            EXPECT_EQ(out[i], c.args[i]) << c.text << " #" << i;
    }
    core.escapeStrings = zqFalse;
    std::vector<std::string> out;
    EXPECT_EQ(strSplitMacroArgs(nullptr, out), 0);
    EXPECT_EQ(strSplitMacroArgs(" \t ", out), 0);
    // More than ten arguments grow the array.
    EXPECT_EQ(strSplitMacroArgs("1,2,3,4,5,6,7,8,9,10,11,12", out), 12);
    EXPECT_EQ(out[11], "12");
}

TEST(Escapes, Detection) {
    EXPECT_TRUE(litHasEscapes("a\\nb"));
    EXPECT_TRUE(litHasEscapes("\\\""));
    EXPECT_TRUE(litHasEscapes("\\&h41"));
    EXPECT_TRUE(litHasEscapes("\\U0001F600"));
    // A backslash alone is not enough: neither q nor w forms an escape, and a backslash at the
    // very end has nothing to introduce.
    EXPECT_FALSE(litHasEscapes("c:\\q\\w"));
    EXPECT_FALSE(litHasEscapes("end\\"));
    EXPECT_TRUE(wlitHasEscapes("\\7"));
}

TEST(Escapes, EncodeDecodeOctal) {
    // Each row follows one literal through the codec: source text, internal form, decoded bytes
    // and assembler text. outLen is the length reported by the encoder, which counts decoded
    // characters and not internal ones.
    struct Case {
        std::string source, internal, bytes, octal;
        int32_t outLen;
    };
    // The internal unit for byte 65: mark, digit count 3, octal digits 101. The literal is split
    // after \x03 because C++ would otherwise read the digits as part of the hex escape.
    const std::string A65 = M + "\x03" "101";
    // A decimal escape takes at most three digits, so \1234 is 123, octal 173, followed by a plain
    // 4. In the assembler text, the pair of quotes after a numeric unit keeps such a following
    // digit from being read as part of the number.
    const std::vector<Case> cases = {
        {"\\65\\&h41\\x41\\&o101\\&b1000001", A65 + A65 + A65 + A65 + A65, "AAAAA",
         "\\101\"\"\\101\"\"\\101\"\"\\101\"\"\\101\"\"", 5},
        {"\\1234", M + "\x03" "173" "4", "{4", "\\173\"\"4", 2},
        {"\\q", M + "q", "q", "q", 1},
        {"\\n\\l", M + "n" + M + "l", "\n\n", "\\012\\012", 2},
        {"\\a", M + "\x01" "7", "\a", "\\7\"\"", 1},
        {"abc\\", "abc", "abc", "abc", 3},
        {"abc\\x", "abc" + M, "abc", "abc", 3},
        {"x\\&", "x" + M, "x", "x", 1},
        {"\\&z", M + "z", "z", "z", 1},
        {"\\&h", M + "\x01" "0", std::string(1, '\0'), "\\0\"\"", 1},
        {"\\\"q\\\\", M + "\"q" + M + "\\", "\"q\\", "\\\"q\\\\", 3},
        {"", "", "", "", 0},
    };
    for (const Case &c : cases) {
        int32_t len = -1;
        std::string internal = encode(c.source, &len);
        EXPECT_EQ(internal, c.internal) << c.source;
        EXPECT_EQ(len, c.outLen) << c.source;
        int32_t n = -1;
        EXPECT_EQ(decode(internal, &n), c.bytes) << c.source;
        EXPECT_EQ(n, static_cast<int32_t>(c.bytes.size()));
        EXPECT_EQ(std::string(litToOctalEscapes(internal.c_str())), c.octal) << c.source;
        // The assembler text reads back as the literal's bytes.
        EXPECT_EQ(litOctalEscapesToBytes(c.octal.c_str()), c.bytes) << c.source;
    }
    // Raw bytes below 32 and above 127 take exactly three digits.
    EXPECT_STREQ(litToOctalEscapes("\x01\xc8"), "\\001\\310");
    // A newline is written as three octal digits, while byte 127 passes through unchanged.
    EXPECT_STREQ(litToOctalEscapes("a\nb\x7f"), "a\\012b\x7f");
    EXPECT_STREQ(litToOctalEscapes("c:\\x \"y\""), "c:\\\\x \\\"y\\\"");
    EXPECT_EQ(litOctalEscapesToBytes(litToOctalEscapes("c:\\x \"y\" \xc3\xa9\t")), "c:\\x \"y\" \xc3\xa9\t");
}

TEST(Escapes, NumberTooBigIsTruncated) {
    // The warning is printed to standard output, so it is captured to be checked along with the
    // clamped value.
    testing::internal::CaptureStdout();
    std::string internal = encode("\\999");
    std::string printed = testing::internal::GetCapturedStdout();
    // 999 doesn't fit in a byte and is cut to 255, octal 377.
    EXPECT_EQ(internal, M + "\x03" "377");
    EXPECT_NE(printed.find("Literal number too big, truncated"), std::string::npos) << printed;
    int32_t len = 0;
    testing::internal::CaptureStdout();
    // The wide limit is 65535, octal 177777, which is why the count byte is 6. 70000 is clamped to
    // it and 65535 just fits, so both give the same unit.
    std::string wide = wlitEncodeEscapes("\\70000\\65535", &len);
    printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(wide, M + "\x06" "177777" + M + "\x06" "177777");
    EXPECT_NE(printed.find("Literal number too big"), std::string::npos);
}

TEST(Escapes, UnicodeAndWide) {
    int32_t len = 0;
    zqbool uni = zqFalse;
    EXPECT_EQ(encode("\\u0041", &len, &uni), M + "u0041");
    EXPECT_EQ(uni, zqTrue);
    EXPECT_EQ(len, 2);
    // A \U escape is stored as two units of four hex digits each. Each unit counts as 2 in the
    // reported length, so with the plain x the total is 5.
    EXPECT_EQ(encode("\\U0001F600x", &len, &uni), M + "U0001" + M + "UF600x");
    EXPECT_EQ(len, 5);
    encode("plain", &len, &uni);
    EXPECT_EQ(uni, zqFalse);

    // Wide: \a is a letter escape, hex takes 4 digits.
    std::string wide = wlitEncodeEscapes("\\a\\&hFFFFF", &len);
    // Only four hex digits are taken, giving 0xFFFF or octal 177777; the fifth F stays ordinary
    // text.
    EXPECT_EQ(wide, M + "a" + M + "\x06" "177777" "F");

    int32_t saved = core.activeTarget.wcharType;
    setWideSize(6); // 2-byte wide characters
    std::string internal = M + "u0041";
    EXPECT_STREQ(wlitToOctalEscapes(internal.c_str()), "\\101\\0");
    int32_t n = 0;
    const uint32_t *codes = wlitDecodeBytes(internal.c_str(), &n);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(codes[0], 65u);
    // A code point above 0xFFFF becomes a surrogate pair in 2-byte characters.
    std::string astral = M + "U0001" + M + "UF600";
    codes = wlitDecodeBytes(astral.c_str(), &n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(codes[0], 0xD83Du);
    EXPECT_EQ(codes[1], 0xDE00u);
    setWideSize(12); // 4-byte wide characters
    codes = wlitDecodeBytes(astral.c_str(), &n);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(codes[0], 0x1F600u);
    std::string big = M + "\x06" "177777" + "A" + M + "n";
    // Each character becomes four bytes, lowest first: 65535 gives 377 377 0 0, A gives 101 0 0 0
    // and the newline 12 0 0 0.
    EXPECT_STREQ(wlitToOctalEscapes(big.c_str()), "\\377\\377\\0\\0\\101\\0\\0\\0\\12\\0\\0\\0");
    EXPECT_EQ(wlitToOctalEscapes(""), nullptr);
    // A truncated numeric unit or a trailing mark ends the walk.
    std::string cut = "A" + M + "\x03" "17";
    codes = wlitDecodeBytes(cut.c_str(), &n);
    EXPECT_EQ(n, 1);
    core.activeTarget.wcharType = saved;
}

TEST(Escapes, CharacterTests) {
    EXPECT_EQ(escLetterValue('t'), 9);
    EXPECT_EQ(escLetterValue('v'), 11);
    // A letter with no special meaning is returned unchanged.
    EXPECT_EQ(escLetterValue('z'), 'z');
    EXPECT_EQ(hex4Value("00fF"), 255);
    EXPECT_EQ(hex4Value("ABCD"), 0xABCD);
    EXPECT_TRUE(charNeedsEscape(31, '"'));
    EXPECT_TRUE(charNeedsEscape(127, '"'));
    EXPECT_TRUE(charNeedsEscape('\\', '"'));
    // The second argument is the quote that delimits the literal; only that quote needs escaping,
    // so a double quote between apostrophes does not.
    EXPECT_TRUE(charNeedsEscape('\'', '\''));
    EXPECT_FALSE(charNeedsEscape('"', '\''));
    EXPECT_FALSE(charNeedsEscape('~', '"'));
    EXPECT_TRUE(isHexDigitChar('f'));
    EXPECT_TRUE(isHexDigitChar('F'));
    EXPECT_FALSE(isHexDigitChar('g'));
}
