// General helpers and growable strings.
#include "diag.h"
#include "dynstr.h"
#include "hlp.h"
#include "host.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <unistd.h>

namespace {

// Values up to 0xFFFF come out as four digits and larger ones as eight, with leading zeros and
// capital letters: 26 gives 001A, and 65536, the first value past four digits, gives 00010000.
TEST(Hex, Digits) {
    struct Case {
        uint32_t value;
        const char *text;
    } cases[] = {{0, "0000"},        {26, "001A"},          {0xFFFF, "FFFF"},
                 {65536, "00010000"}, {0xDEADBEEF, "DEADBEEF"}, {0xFFFFFFFFu, "FFFFFFFF"}};
    for (const Case &c : cases)
        EXPECT_STREQ(hexDigits(c.value), c.text);
}

TEST(Hex, FloatBits) {
    EXPECT_EQ(floatBitsHex(1.0, 16), "0x3FF0000000000000");
    EXPECT_EQ(floatBitsHex(1.0, 15), "0x3F800000");
    // Type 15 yields the 32-bit pattern and type 16 the 64-bit one. Here -2.5 is -1.25 * 2^1: sign
    // bit 1, exponent field 127 + 1 = 128, fraction 0x200000, together 0xC0200000.
    EXPECT_EQ(floatBitsHex(-2.5, 15), "0xC0200000");
    // A pointer to double is no double.
    EXPECT_EQ(floatBitsHex(1.0, 16 | (1 << 5)), "0x3F800000");
    // Flags above the pointer depth do not change the base type.
    EXPECT_EQ(floatBitsHex(0.5, 16 | (1 << 9)), "0x3FE0000000000000");
}

TEST(Hex, FloatLiterals) {
    struct Case {
        double value;
        const char *text;
    } cases[] = {
        {1.0, "0x1.p+0"},
        {3.0, "0x1.8p+1"},
        {-0.5, "-0x1.p-1"},
        {0.0, "0x0p+0"},
        {-0.0, "-0x0p+0"},
        {0.1, "0x1.999999999999Ap-4"},
        {std::numeric_limits<double>::denorm_min(), "0x0.0000000000001p-1022"},
        {DBL_MIN, "0x1.p-1022"},
        {DBL_MAX, "0x1.FFFFFFFFFFFFFp+1023"},
        {std::numeric_limits<double>::infinity(), "0x1.p+1024"},
        {1024.0, "0x1.p+10"},
    };
    // Trailing zero digits are dropped but the point stays, except for zero itself. 3.0 is 1.5 *
    // 2^1, and a half is 8 sixteenths, hence 0x1.8p+1. Subnormals keep a leading 0 and the
    // exponent -1022, so the smallest one is a 1 in the thirteenth digit. Infinity is written with
    // exponent 1024, one above that of DBL_MAX.
    for (const Case &c : cases)
        EXPECT_EQ(doubleToHexFloatLiteral(c.value), c.text);
    // What the C compiler reads back is the same value.
    for (double v : {0.1, -123.456, 1e-310, 6.02e23}) {
        std::string text = doubleToHexFloatLiteral(v);
        // Exact equality is meant: thirteen hex digits hold all 52 fraction bits, so nothing is
        // rounded. 1e-310 takes the subnormal path.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
    }
}

TEST(Relational, TokensToOperators) {
    struct Case {
        int32_t token, op;
    } cases[] = {{299, 45}, {300, 46}, {301, 47}, {302, 48}, {303, 50}, {304, 49}};
    // The mapping is no plain offset: 299 to 302 lie 254 above their operators, but 303 and 304
    // map to 50 and 49, the other way round.
    for (const Case &c : cases)
        EXPECT_EQ(relTokenToOp(c.token), c.op);

    diagInit();
    testing::internal::CaptureStdout();
    // An unknown token still yields an operator, the same 45 as token 299, and reports error 285
    // on standard output. The capture therefore has to start before this call.
    EXPECT_EQ(relTokenToOp(305), 45);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("error 285"), std::string::npos) << out;
    diagInit();
}

TEST(Names, IdentifiersAndQuotes) {
    struct Case {
        const char *text;
        bool identifier;
    } idents[] = {{"abc", true},  {"_x1", true}, {"A_b_9", true}, {"9a", false},
                  {"", false},    {"a-b", false}, {"a b", false}, {"\xE9t\xE9", false}};
    // A leading digit, an empty text, punctuation, a blank and bytes above 0x7F each make the text
    // no identifier.
    for (const Case &c : idents)
        EXPECT_EQ(isIdentifier(c.text) != 0, c.identifier) << c.text;
    EXPECT_EQ(isIdentifier(nullptr), zqFalse);

    struct Quote {
        const char *text, *unquoted;
        bool quoted;
    } quotes[] = {
        {"\"abc\"", "abc", true}, {"'a'", "a", true},     {"\"\"", "", true},
        {"\"", "\"", false},      {"\"abc'", "\"abc'", false}, {"abc", "abc", false},
        {"'x\"", "'x\"", false},
    };
    // Both ends must carry the same quote character and be two separate characters: a lone quote
    // is its own first and last character, yet does not count as quoted. What is not quoted comes
    // back from unquote unchanged.
    for (const Quote &q : quotes) {
        EXPECT_EQ(isQuoted(q.text) != 0, q.quoted) << q.text;
        EXPECT_EQ(unquote(q.text), q.unquoted) << q.text;
    }

    // The text is changed in place, so it must be a writable array. Each unfit byte becomes one
    // 'z', which keeps the length the same.
    char name[] = "my-file.v2\xE9";
    identSanitize(name);
    EXPECT_STREQ(name, "myzfilezv2z");
    std::string s = "a.b c";
    identSanitize(s);
    EXPECT_EQ(s, "azbzc");

    char upper[16];
    // Only a to z are raised. The backquote and the brace are the direct neighbours of that range
    // in ASCII and would show a bound that is off by one.
    zstrUpperCopy("abz_AZ{`9\xE9", upper);
    EXPECT_STREQ(upper, "ABZ_AZ{`9\xE9");
}

TEST(Paths, Pieces) {
    // extPos is the index of the last dot after the last separator, or the length of the path if
    // there is none: dir.x/file gives 10, since its only dot belongs to the directory. The
    // extension comes back in lower case and without its dot, while the directory keeps its final
    // separator, so that dir + fileName is the path again.
    struct Case {
        const char *path;
        int32_t extPos;
        const char *withoutExt, *ext, *fileName, *dir;
    } cases[] = {
        {"a.BAS", 1, "a", "bas", "a.BAS", ""},
        {"a.tar.gz", 5, "a.tar", "gz", "a.tar.gz", ""},
        {"dir.x\\file", 10, "dir.x\\file", "", "file", "dir.x\\"},
        {"dir.x/file", 10, "dir.x/file", "", "file", "dir.x/"},
        {"name.", 4, "name", "", "name.", ""},
        {"c:/x\\y/z.bas", 8, "c:/x\\y/z", "bas", "z.bas", "c:/x\\y/"},
        {"/usr/lib/", 9, "/usr/lib/", "", "", "/usr/lib/"},
        {"", 0, "", "", "", ""},
        {".hidden", 0, "", "hidden", ".hidden", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pathExtPosition(c.path), c.extPos) << c.path;
        EXPECT_EQ(pathWithoutExt(c.path), c.withoutExt) << c.path;
        EXPECT_EQ(pathExtension(c.path), c.ext) << c.path;
        EXPECT_EQ(pathFileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(pathDirectory(c.path), c.dir) << c.path;
    }

    char text[] = "a\\b/c\\";
    pathSetSeparators(text, '/');
    EXPECT_STREQ(text, "a/b/c/");
    std::string s = "a/b\\c";
    pathSetSeparators(s, '\\');
    EXPECT_EQ(s, "a\\b\\c");

    EXPECT_EQ(pathHasDrive("c:\\x"), zqTrue);
    EXPECT_EQ(pathHasDrive("c"), zqFalse);
    EXPECT_EQ(pathHasDrive(""), zqFalse);
    // The colon counts only as the second character; here it is the third.
    EXPECT_EQ(pathHasDrive("/x:"), zqFalse);
}

// One trailing separator goes, but a path never becomes empty and a root
// stays a root.
TEST(Paths, TrimTrailingSeparator) {
    struct Case {
        const char *path, *trimmed;
    } cases[] = {
        {"dir/", "dir"}, {"dir\\", "dir"}, {"a/b//", "a/b/"}, {"dir", "dir"},
        {"/", "/"},      {"\\", "\\"},     {"c:\\", "c:\\"},  {"c:/", "c:/"},
        {"c:\\x\\", "c:\\x"}, {"", ""},    {"/usr/", "/usr"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pathTrimTrailingSep(c.path), c.trimmed) << c.path;
}

TEST(Paths, RelativeToCurrent) {
    std::string cur = currentDirectory();
    ASSERT_FALSE(cur.empty());
    // The cases below append their own separator and rely on this.
    EXPECT_NE(cur.back(), '/');
    EXPECT_EQ(pathRelativeToCurrent(cur + "/src/a.bas"), "src/a.bas");
    EXPECT_EQ(pathRelativeToCurrent(cur + "\\a.bas"), "a.bas");
    // Sharing leading characters is not enough: the prefix must be followed by a separator, or a
    // sibling directory would be taken for a child. The directory itself also comes back whole,
    // not as an empty path.
    EXPECT_EQ(pathRelativeToCurrent(cur + "x/a.bas"), cur + "x/a.bas");
    EXPECT_EQ(pathRelativeToCurrent(cur), cur);
    EXPECT_EQ(pathRelativeToCurrent("other/a.bas"), "other/a.bas");
}

// Gives each test a new directory of its own and removes it with all its files afterwards.
class TempDir : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        char pattern[] = "/tmp/zqc-hlp-XXXXXX";
        // mkdtemp writes the final name over the X characters, so the pattern is a local array and
        // is copied to dir only after the call.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    // Creates or overwrites a file and returns its full path. The size is passed explicitly, so
    // zero bytes in the content are written too.
    std::string write(const char *name, const std::string &bytes) {
        std::string path = dir + "/" + name;
        FILE *f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
};

TEST_F(TempDir, FileExists) {
    std::string path = write("a.bas", "x");
    EXPECT_EQ(fileExists(path.c_str()), zqTrue);
    EXPECT_EQ(fileExists((dir + "/missing.bas").c_str()), zqFalse);
    EXPECT_EQ(fileExists(dir.c_str()), zqFalse); // a directory is no file
    EXPECT_EQ(fileExists(""), zqFalse);
    EXPECT_EQ(fileExists(nullptr), zqFalse);
}

TEST_F(TempDir, ByteOrderMarks) {
    // Texts with zero bytes need an explicit length, as the string constructor would stop at the
    // first one. The UTF-32 little-endian mark begins with the whole UTF-16 one, FF FE, so the
    // longer mark has to win. An incomplete mark must be left unread: after EF BB the next byte is
    // still EF.
    struct Case {
        std::string bytes;
        int32_t encoding;
        int nextByte; // the byte read after the mark, -1 for none
    } cases[] = {
        {std::string("\x00\x00\xFE\xFF\x00\x00\x00\x41", 8), encUtf32Be, 0x00},
        {std::string("\xFF\xFE\x00\x00\x41\x00\x00\x00", 8), encUtf32Le, 0x41},
        {std::string("\xEF\xBB\xBFhi"), encUtf8, 'h'},
        {std::string("\xFF\xFE\x41\x00", 4), encUtf16Le, 0x41},
        {std::string("\xFE\xFF\x00\x41", 4), encUtf16Be, 0x00},
        {std::string("PRINT 1"), encNone, 'P'},
        {std::string("\xEF\xBB"), encNone, 0xEF},
        {std::string(""), encNone, -1},
    };
    int i = 0;
    for (const Case &c : cases) {
        // The index is raised here, so the messages below show one more than the number in the
        // file name.
        std::string path = write(("bom" + std::to_string(i++)).c_str(), c.bytes);
        int32_t f = hostFileOpen(path.c_str(), hfmBinaryRead);
        ASSERT_NE(f, 0);
        EXPECT_EQ(fileSkipBom(f), c.encoding) << i;
        unsigned char next = 0;
        int32_t got = hostFileRead(f, &next, 1);
        EXPECT_EQ(got == 1 ? next : -1, c.nextByte) << i;
        hostFileClose(f);
    }
    EXPECT_EQ(fileSkipBom(0), encNone);
    EXPECT_EQ(fileSkipBom(9999), encNone);
}

// ---- growable strings --------------------------------------------------------

TEST(DynStrings, GrowthAndShrinking) {
    DynStr s;
    dynZstrInit(&s);
    EXPECT_EQ(s.data, nullptr);

    // Capacities are multiples of 16 and leave out the terminator: length 16 fits capacity 16. The
    // steps build on each other. Going from 200 to 190 would need only 192 but keeps 208, since a
    // small loss is not worth a new block; 170 needs 176 and does shrink it.
    struct Step {
        int32_t length, capacity;
    } steps[] = {{17, 32}, {20, 32}, {5, 16}, {16, 16}, {30, 32}, {28, 32}, {200, 208}, {190, 208}, {170, 176}};
    for (const Step &st : steps) {
        dynZstrSetLength(&s, st.length);
        EXPECT_EQ(s.length, st.length);
        EXPECT_EQ(s.capacity, st.capacity) << "length " << st.length;
        ASSERT_NE(s.data, nullptr);
        EXPECT_EQ(s.data[st.length], '\0');
    }
    // Length zero gives up the block altogether; the tests below end with this call for that
    // reason.
    dynZstrSetLength(&s, 0);
    EXPECT_EQ(s.data, nullptr);
    EXPECT_EQ(s.capacity, 0);
    EXPECT_EQ(s.length, 0);
}

TEST(DynStrings, AppendingPieceByPieceGrowsTheBlockGeometrically) {
    // 100 000 appends of one character make the block anew a few dozen
    // times at most, not once per 16 characters.
    DynStr s;
    dynZstrInit(&s);
    int32_t capacityChanges = 0, lastCapacity = 0;
    for (int i = 0; i < 100000; i++) {
        dynZstrAppendChar(&s, 'a' + i % 26);
        if (s.capacity != lastCapacity) {
            capacityChanges++;
            lastCapacity = s.capacity;
        }
    }
    EXPECT_EQ(s.length, 100000);
    EXPECT_EQ(s.data[99999], 'a' + 99999 % 26);
    EXPECT_EQ(s.data[100000], '\0');
    // Steps of 16 would take 6250 changes for this length. Doubling from 16 reaches 131072 with
    // the fourteenth.
    EXPECT_LE(capacityChanges, 20);
    dynZstrSetLength(&s, 0);
}

TEST(DynStrings, AssignAndAppend) {
    DynStr s;
    dynZstrInit(&s);
    // Appending nothing to an unset string must not create a block.
    dynZstrAppend(&s, "");
    EXPECT_EQ(s.data, nullptr);
    dynZstrAppend(&s, "hello");
    dynZstrAppendChar(&s, ' ');
    dynZstrAppend(&s, "world, and some more text to grow it");
    EXPECT_STREQ(s.data, "hello world, and some more text to grow it");
    EXPECT_EQ(s.length, (int32_t)std::strlen(s.data));
    // 42 characters, rounded up to the next multiple of 16.
    EXPECT_EQ(s.capacity, 48);

    dynZstrAssign(&s, "abc");
    EXPECT_STREQ(s.data, "abc");
    EXPECT_EQ(s.length, 3);
    dynZstrAssignChar(&s, 'x');
    EXPECT_STREQ(s.data, "x");
    EXPECT_EQ(s.length, 1);

    // Unlike a length of zero, this leaves a block that holds an empty text, so data can still be
    // read.
    dynZstrEmpty(&s);
    EXPECT_EQ(s.length, 0);
    ASSERT_NE(s.data, nullptr);
    EXPECT_STREQ(s.data, "");

    // A string appended to or assigned from itself.
    dynZstrAssign(&s, "abcdefghij");
    // The source lies inside the block that has to grow: 20 characters no longer fit 16, so the
    // old text must stay readable until it has been copied.
    dynZstrAppend(&s, s.data);
    EXPECT_STREQ(s.data, "abcdefghijabcdefghij");
    dynZstrAppend(&s, s.data);
    EXPECT_STREQ(s.data, "abcdefghijabcdefghijabcdefghijabcdefghij");
    // The source is the last ten of the 40 characters, inside the very block that the assignment
    // replaces or overwrites.
    dynZstrAssign(&s, s.data + 30);
    EXPECT_STREQ(s.data, "abcdefghij");

    dynZstrAssign(&s, nullptr);
    EXPECT_EQ(s.data, nullptr);
    EXPECT_EQ(s.length, 0);

    DynStr w;
    dynWstrInit(&w);
    // A HostWChar is one byte on this host, so plain literals and EXPECT_STREQ also work on the
    // wide strings.
    dynWstrAssignNarrow(&w, "wide");
    dynWstrAppendChar(&w, '!');
    dynWstrAppend(&w, "?");
    EXPECT_STREQ(w.data, "wide!?");
    dynZstrAssignWide(&s, w.data);
    dynZstrAppendWide(&s, w.data);
    EXPECT_STREQ(s.data, "wide!?wide!?");
    dynWstrAssignChar(&w, 'q');
    EXPECT_STREQ(w.data, "q");
    dynWstrSetLength(&w, 0);
    dynZstrSetLength(&s, 0);
    EXPECT_EQ(w.data, nullptr);
}

} // namespace
