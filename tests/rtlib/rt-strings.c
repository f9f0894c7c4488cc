/* Strings as generated code uses them: descriptors, zstrings and
   fixed-length buffers with their lengths -1, 0 and n, temporaries that the
   callee releases, views into the caller's buffers, the string functions
   and conversions with their wide twins. */
#include <math.h>

#include "rt-test.h"

static ZQSTRING *lit(const char *z)
{
    return zq_StrAllocTempDescZEx(z, (intptr_t)strlen(z));
}

/* A descriptor variable holding text, as a program's STRING would. */
static ZQSTRING var(const char *z)
{
    ZQSTRING s = {0, 0, 0};
    zq_StrAssign(&s, -1, z, 0, 0);
    return s;
}

static void testAssignKinds(void)
{
    intptr_t base = zq_tempInUse();
    /* Every source kind into a descriptor. */
    ZQSTRING d = {0, 0, 0}, src = var("desc");
    char fix[6] = "fixed";
    struct { const void *src; intptr_t len; const char *want; } cases[] = {
        {&src, -1, "desc"},
        {"zstr", 0, "zstr"},
        {fix, 4, "fixe"},         /* a 4-byte buffer is read up to its NUL or its end */
        {NULL, 0, ""},
        {NULL, -1, ""},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        zq_StrAssign(&d, -1, cases[i].src, cases[i].len, 0);
        CHECK_STR(d.data ? d.data : "", cases[i].want);
        CHECK_INT(ZQ_STRLEN(&d), strlen(cases[i].want));
    }
    /* A temporary source is taken over and its descriptor goes back. */
    ZQSTRING *t = zq_StrMid(&src, 2, 2);
    CHECK_INT(zq_tempInUse(), base + 1);
    zq_StrAssign(&d, -1, t, -1, 0);
    CHECK_STR(d.data, "es");
    CHECK_INT(zq_tempInUse(), base);
    /* A view is copied, never taken: the buffer behind it stays. */
    zq_StrAssign(&d, -1, zq_StrAllocTempDescF(fix, 6), -1, 0);
    CHECK_STR(d.data, "fixed");
    CHECK_STR(fix, "fixed");
    CHECK_INT(zq_tempInUse(), base);
    /* s = s changes nothing. */
    zq_StrAssign(&d, -1, &d, -1, 0);
    CHECK_STR(d.data, "fixed");

    /* Into buffers: unbounded zstring, bounded zstring, fixed length. */
    char z[16], b[4], f[6];
    memset(f, 'x', sizeof f);
    zq_StrAssign(z, 0, lit("hello"), -1, 0);
    CHECK_STR(z, "hello");
    zq_StrAssign(b, sizeof b, "hello", 0, 0);
    CHECK_STR(b, "hel");
    zq_StrAssign(f, sizeof f, "ab", 0, -1);
    CHECK(memcmp(f, "ab\0\0\0\0", 6) == 0);
    zq_StrInit(z, 16, &src, -1, 0);
    CHECK_STR(z, "desc");
    /* Initialisation ignores what the descriptor held. */
    ZQSTRING junk = {(char *)0x1, 77, 99};
    zq_StrInit(&junk, -1, "new", 0, 0);
    CHECK_STR(junk.data, "new");
    zq_StrDelete(&junk);
    zq_StrDelete(&d);
    zq_StrDelete(&src);
    CHECK(d.data == NULL && d.len == 0);
    CHECK_INT(zq_tempInUse(), base);
}

static void testConcatAndCompare(void)
{
    intptr_t base = zq_tempInUse();
    ZQSTRING a = var("ab"), tmp = {0, 0, 0}, d = {0, 0, 0};
    /* d = a + "cd" + LEFT(a, 1): the compiler's temporary is marked and
       consumed by the next step. */
    ZQSTRING *r = zq_StrConcat(&tmp, &a, -1, "cd", 3);
    CHECK(r == &tmp && (tmp.len & ZQ_TEMP_BIT));
    ZQSTRING tmp2 = {0, 0, 0};
    zq_StrConcat(&tmp2, &tmp, -1, zq_LEFT(&a, 1), -1);
    CHECK(tmp.data == NULL && tmp.len == 0);
    zq_StrAssign(&d, -1, &tmp2, -1, 0);
    CHECK_STR(d.data, "abcda");
    CHECK(tmp2.data == NULL);
    /* Appending, also the destination to itself. */
    zq_StrConcatAssign(&d, -1, "!", 0, 0);
    CHECK_STR(d.data, "abcda!");
    zq_StrConcatByref(&d, -1, &d, -1, 0);
    CHECK_STR(d.data, "abcda!abcda!");
    CHECK_INT(ZQ_STRLEN(&d), 12);
    char fix[6] = "ab";
    zq_StrConcatAssign(fix, 6, "cdefgh", 0, -1);
    CHECK(memcmp(fix, "abcde\0", 6) == 0);

    struct { const char *a, *b; int want; } cases[] = {
        {"abc", "abc", 0}, {"abc", "abd", -1}, {"ab", "abc", -1}, {"b", "abc", 1},
        {"", "", 0}, {"\xe9", "z", 1}, /* bytes compare unsigned */
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        int got = zq_StrCompare(lit(cases[i].a), -1, cases[i].b, 0);
        CHECK_INT(got < 0 ? -1 : got > 0, cases[i].want);
    }
    CHECK_INT(zq_StrLen(lit("four"), -1), 4);
    CHECK_INT(zq_StrLen("four", 0), 4);
    CHECK_INT(zq_StrLen("four", 3), 3);
    zq_StrDelete(&a);
    zq_StrDelete(&d);
    CHECK_INT(zq_tempInUse(), base);
}

/* MID assignment, LSET and RSET write through a view into the caller's
   fixed-length buffer. */
static void testViews(void)
{
    intptr_t base = zq_tempInUse();
    char fix[11];
    zq_StrAssign(fix, 11, "abcdefghij", 0, -1);
    zq_StrAssignMid(zq_StrAllocTempDescF(fix, 11), 3, 2, lit("XYZ"));
    CHECK_STR(fix, "abXYefghij");
    zq_StrLset(zq_StrAllocTempDescF(fix, 11), lit("left"));
    CHECK_STR(fix, "left      ");
    zq_StrRset(zq_StrAllocTempDescF(fix, 11), lit("right"));
    CHECK_STR(fix, "     right");
    ZQSTRING s = var("hello");
    zq_StrAssignMid(&s, 4, -1, lit("LOWORLD"));
    CHECK_STR(s.data, "helLO");
    zq_StrLset(&s, lit("ab"));
    CHECK_STR(s.data, "ab   ");
    zq_StrAssignMid(&s, 9, 1, lit("z"));
    CHECK_STR(s.data, "ab   ");
    zq_LEFTSELF(&s, 1);
    CHECK_STR(s.data, "a");
    zq_StrDelete(&s);
    /* SWAP between a descriptor and a fixed-length buffer. */
    ZQSTRING v = var("long text");
    char f[5] = "abcd";
    zq_StrSwap(&v, -1, 0, f, 5, -1);
    CHECK_STR(v.data, "abcd");
    CHECK_STR(f, "long");
    zq_StrDelete(&v);
    CHECK_INT(zq_tempInUse(), base);
}

static void testFunctions(void)
{
    intptr_t base = zq_tempInUse();
    ZQSTRING s = var("  Hello, World  ");
    struct { ZQSTRING *got; const char *want; } cases[] = {
        {zq_LEFT(&s, 4), "  He"},
        {zq_LEFT(&s, -1), ""},
        {zq_LEFT(&s, 99), "  Hello, World  "},
        {zq_RIGHT(&s, 3), "d  "},
        {zq_StrMid(&s, 3, 5), "Hello"},
        {zq_StrMid(&s, 10, -1), "World  "},
        {zq_StrMid(&s, 0, 2), ""},
        {zq_StrMid(&s, 50, 2), ""},
        {zq_TRIM(&s), "Hello, World"},
        {zq_LTRIM(&s), "Hello, World  "},
        {zq_RTRIM(&s), "  Hello, World"},
        {zq_TrimAny(lit("xyabcyx"), lit("xy")), "abc"},
        {zq_TrimEx(lit("ababcab"), lit("ab")), "c"},
        {zq_LTrimEx(lit("ababcab"), lit("ab")), "cab"},
        {zq_RTrimAny(lit("abc..!"), lit(".!")), "abc"},
        {zq_StrUcase2(&s, 0), "  HELLO, WORLD  "},
        {zq_StrLcase2(lit("MiXeD\xc9"), 1), "mixed\xc9"},
        {zq_SPACE(3), "   "},
        {zq_StrFill1(3, 65), "AAA"},
        {zq_StrFill1(2, 300), "\xff\xff"},
        {zq_StrFill2(4, lit("xyz")), "xxxx"},
        {zq_StrFill2(4, lit("")), ""},
        {zq_CHR(3, (intptr_t)72, (intptr_t)105, (intptr_t)-5), "Hi\xff"},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++)
        CHECK_STR(rtText(cases[i].got), cases[i].want);

    struct { intptr_t got, want; } nums[] = {
        {zq_StrInstr(1, &s, lit("o")), 7},
        {zq_StrInstr(8, &s, lit("o")), 11},
        {zq_StrInstr(1, &s, lit("zz")), 0},
        {zq_StrInstr(1, &s, lit("")), 0},
        {zq_StrInstr(0, &s, lit("H")), 0},
        {zq_StrInstrAny(1, &s, lit("lW")), 5},
        {zq_StrInstrRev(&s, lit("o"), -1), 11},
        {zq_StrInstrRev(&s, lit("o"), 10), 7},
        {zq_StrInstrRev(&s, lit("  "), -1), 15},
        {zq_StrInstrRevAny(&s, lit("eH"), -1), 4},
        {zq_ASC(&s, 3), 'H'},
        {zq_ASC(&s, 0), 0},
        {zq_ASC(&s, 17), 0},
        {zq_ASC(lit("\xe9"), 1), 0xE9},
    };
    for (size_t i = 0; i < sizeof nums / sizeof nums[0]; i++)
        CHECK_INT(nums[i].got, nums[i].want);
    zq_StrDelete(&s);
    CHECK_INT(zq_tempInUse(), base);
}

static void testNumberText(void)
{
    intptr_t base = zq_tempInUse();
    struct { ZQSTRING *got; const char *want; } cases[] = {
        {zq_IntToStr(-42), "-42"},
        {zq_IntToStrQB(42), " 42"},
        {zq_IntToStrQB(-42), "-42"},
        {zq_UIntToStr(4000000000u), "4000000000"},
        {zq_UIntToStrQB(7), " 7"},
        {zq_LongintToStr(INT64_MIN), "-9223372036854775808"},
        {zq_LongintToStr(INT64_MAX), "9223372036854775807"},
        {zq_LongintToStr(-4294967296LL), "-4294967296"},
        {zq_IntToStr(0), "0"},
        {zq_IntToStr(INT32_MIN), "-2147483648"},
        {zq_ULongintToStr(4294967296ULL), "4294967296"},
        {zq_ULongintToStrQB(UINT64_MAX), " 18446744073709551615"},
        {zq_DoubleToStr(0.1), "0.1"},
        {zq_DoubleToStr(1.0 / 3), "0.3333333333333333"},
        {zq_DoubleToStr(1e20), "1e+20"},
        {zq_DoubleToStr(-2.5), "-2.5"},
        {zq_DoubleToStrQB(2.5), " 2.5"},
        {zq_FloatToStr(0.1f), "0.1"},
        {zq_FloatToStr(1.0f / 3), "0.3333333"},
        {zq_FloatToStrQB(-1.5f), "-1.5"},
        {zq_BoolToStr(1), "true"},
        {zq_BoolToStr(0), "false"},
        {zq_HEX_i(255), "FF"},
        {zq_HEX_b(0), "0"},
        {zq_HEXEx_i(255, 4), "00FF"},
        {zq_HEXEx_l(0x12345, 2), "45"},
        {zq_OCT_s(8), "10"},
        {zq_BIN_b(5), "101"},
        {zq_BINEx_i(5, 8), "00000101"},
        {zq_HEX_l(UINT64_MAX), "FFFFFFFFFFFFFFFF"},
        {zq_MKL(0x64636261), "abcd"},
        {zq_MKSHORT(0x4241), "AB"},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++)
        CHECK_STR(rtText(cases[i].got), cases[i].want);
    /* The shared text is what compile time folds. */
    char buf[ZQ_NUMTEXT_MAX];
    zq_numTextDouble(buf, 123456789012345678.0);
    CHECK_STR(rtText(zq_DoubleToStr(123456789012345678.0)), buf);

    struct { const char *text; double want; } vals[] = {
        {"  12.5xyz", 12.5}, {"-3e2", -300}, {"1.5D1", 15}, {"&HFF", 255},
        {"&o17", 15}, {"&B101", 5}, {"abc", 0}, {"", 0}, {".5", 0.5}, {"+7", 7},
        {"2e", 2},
    };
    for (size_t i = 0; i < sizeof vals / sizeof vals[0]; i++)
        CHECK(zq_VAL(lit(vals[i].text)) == vals[i].want);
    CHECK_INT(zq_VALINT(lit(" -17.9")), -17);
    CHECK_INT(zq_VALINT(lit("&HFFFFFFFF")), -1);
    CHECK_INT(zq_VALUINT(lit("4294967295")), 4294967295u);
    CHECK_INT(zq_VALLNG(lit("-9000000000")), -9000000000LL);
    CHECK(zq_VALULNG(lit("18446744073709551615")) == UINT64_MAX);
    /* The integer readers take decimal text at its exact value, a point and
       an exponent included; beyond the range the low 64 bits are kept.
       INPUT and READ round, a half to the even neighbour. */
    struct { const char *text; uint64_t trunc, rounded; } ints[] = {
        {"9.21e18", 9210000000000000000ULL, 9210000000000000000ULL},
        {"1.8e19", 18000000000000000000ULL, 18000000000000000000ULL},
        {"1.2345678901234567891e18", 1234567890123456789ULL, 1234567890123456789ULL},
        {"-9223372036854775808", 0x8000000000000000ULL, 0x8000000000000000ULL},
        {"-9.223372036854775808E18", 0x8000000000000000ULL, 0x8000000000000000ULL},
        {"18446744073709551615.5", UINT64_MAX, 0},
        {"1e19", 10000000000000000000ULL, 10000000000000000000ULL},
        {"1e20", 7766279631452241920ULL, 7766279631452241920ULL},
        {"1e400", 0, 0},
        {"-1.5", UINT64_MAX, (uint64_t)-2},
        {"2.5", 2, 2},
        {"3.5", 3, 4},
        {"2.5000000000000000000001", 2, 3},
        {"-.5", 0, 0},
        {"0.49999999999999999999", 0, 0},
        {"25e-1", 2, 2},
        {"35D-1", 3, 4},
        {"  +7.e2x", 700, 700},
        {"1e-400", 0, 0},
        {"5e-1", 0, 0},
        {"&HFFFFFFFFFFFFFFFF", UINT64_MAX, UINT64_MAX},
        {".", 0, 0},
        {"-", 0, 0},
    };
    for (size_t i = 0; i < sizeof ints / sizeof ints[0]; i++) {
        CHECK_INT(zq_VALULNG(lit(ints[i].text)), ints[i].trunc);
        CHECK_INT(zq_VALLNG(lit(ints[i].text)), (int64_t)ints[i].trunc);
        CHECK_INT(zq_VALINT(lit(ints[i].text)), (int32_t)ints[i].trunc);
        CHECK_INT(zq_VALUINT(lit(ints[i].text)), (uint32_t)ints[i].trunc);
        CHECK_INT(zq_valIntRounded(ints[i].text, strlen(ints[i].text)), ints[i].rounded);
    }
    CHECK_INT(zq_VALBOOL(lit("TRUE")), 1);
    CHECK_INT(zq_VALBOOL(lit("0")), 0);
    CHECK_INT(zq_VALBOOL(lit("-1")), 1);

    /* MKx and CVx round trips, a short text padded with zero bytes. */
    CHECK(zq_CVD(zq_MKD(-1.25)) == -1.25);
    CHECK(zq_CVS(zq_MKS(3.5f)) == 3.5f);
    CHECK_INT(zq_CVL(zq_MKL(-123456)), -123456);
    CHECK_INT(zq_CVSHORT(zq_MKSHORT(-2)), -2);
    CHECK_INT(zq_CVLONGINT(zq_MKLONGINT(-5000000000LL)), -5000000000LL);
    CHECK_INT(zq_CVL(lit("a")), 0x61);
    CHECK_INT(zq_CVL(zq_MKI(-7)), -7);
    CHECK(zq_CVDFROMLONGINT(zq_CVLONGINTFROMD(2.75)) == 2.75);
    CHECK(zq_CVSFROML(zq_CVLFROMS(-0.5f)) == -0.5f);
    CHECK_INT(zq_tempInUse(), base);
}

static void testWide(void)
{
    intptr_t base = zq_tempInUse();
    zq_wchar *hello = zq_StrToWstr("h\xc3\xa9llo"); /* UTF-8 text becomes one character */
    CHECK_INT(zq_WstrLen(hello), 5);
    zq_wchar buf[8];
    zq_WstrAssign(buf, 8, hello);
    CHECK_STR(rtWide(zq_WstrConcat(buf, hello)), "h\xc3\xa9llohéllo");
    zq_wchar small[4];
    zq_WstrAssign(small, 4, hello);
    CHECK_INT(zq_WstrLen(small), 3);
    zq_WstrAssignFromA(small, 4, lit("ab"), -1);
    CHECK_STR(rtWide(zq_WstrConcatWA(small, "cd", 0)), "abcd");
    CHECK_STR(rtWide(zq_WstrConcatAW("x", 2, small)), "xab");
    zq_WstrConcatAssign(small, 4, hello);
    CHECK_STR(rtWide(zq_WstrMid(small, 1, -1)), "abh");
    /* Wide to narrow assignment into each destination kind. */
    ZQSTRING d = {0, 0, 0};
    char fix[4];
    zq_WstrAssignToA(&d, -1, hello, 0);
    CHECK_STR(d.data, "h\xc3\xa9llo");
    zq_WstrAssignToA_Init(fix, 4, small, -1);
    CHECK_STR(fix, "abh");
    CHECK_STR(rtText(zq_WstrToStr(hello)), "h\xc3\xa9llo");
    struct { zq_wchar *got; const char *want; } cases[] = {
        {zq_WstrLeft(hello, 2), "h\xc3\xa9"},
        {zq_WstrRight(hello, 2), "lo"},
        {zq_WstrSpace(2), "  "},
        {zq_WstrFill1(2, 0xE9), "\xc3\xa9\xc3\xa9"},
        {zq_WstrFill2(3, hello), "hhh"},
        {zq_WstrChr(2, (intptr_t)0x41, (intptr_t)0x20AC), "A\xe2\x82\xac"},
        {zq_WstrUcase2(hello, 0), "H\xc3\x89LLO"},
        {zq_WstrUcase2(hello, 1), "H\xc3\xa9LLO"},
        {zq_IntToWstr(-3), "-3"},
        {zq_DoubleToWstr(0.25), "0.25"},
        {zq_WstrHexEx_i(10, 3), "00A"},
        {zq_BoolToWstr(1), "true"},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++)
        CHECK_STR(rtWide(cases[i].got), cases[i].want);
    zq_wchar *pad = zq_StrToWstr("  xx  ");
    CHECK_STR(rtWide(zq_WstrTrim(pad)), "xx");
    CHECK_STR(rtWide(zq_WstrLTrim(pad)), "xx  ");
    CHECK_INT(zq_WstrInstr(1, hello, (zq_wchar *)L"l"), 3);
    CHECK_INT(zq_WstrInstrRev(hello, (zq_wchar *)L"l", -1), 4);
    CHECK_INT(zq_WstrInstrAny(1, hello, (zq_wchar *)L"ol"), 3);
    CHECK_INT(zq_WstrAsc(hello, 2), 0xE9);
    CHECK_INT(zq_WstrCompare(hello, pad) > 0, 1);
    CHECK_INT(zq_WstrCompare(NULL, (zq_wchar *)L""), 0);
    CHECK(zq_WstrVal((zq_wchar *)L" 2.5") == 2.5);
    CHECK_INT(zq_WstrValInt((zq_wchar *)L"&H10"), 16);
    zq_wchar swapA[6] = {'a', 'b', 0}, swapB[6] = {'x', 'y', 'z', 0};
    zq_WstrSwap(swapA, 6, swapB, 6);
    CHECK_INT(zq_WstrLen(swapA), 3);
    zq_wchar mid[6] = {'a', 'b', 'c', 'd', 0};
    zq_WstrAssignMid(mid, 6, 2, 2, (zq_wchar *)L"XYZ");
    CHECK_INT(mid[1], 'X');
    CHECK_INT(mid[3], 'd');
    zq_WstrRset(mid, (zq_wchar *)L"q");
    CHECK_INT(mid[3], 'q');
    CHECK_INT(mid[0], ' ');
    zq_WstrDelete(pad);
    zq_WstrDelete(hello);
    zq_StrDelete(&d);
    CHECK_INT(zq_tempInUse(), base);
}

/* ---- sizes ---- */

/* A descriptor claiming a text far longer than its small block: what the
   library does with the length alone must not touch the text. */
static char hugeText[8] = "abc";
static ZQSTRING hugeDesc(size_t len)
{
    ZQSTRING d = {hugeText, (intptr_t)len, (intptr_t)len + 1};
    return d;
}

/* Lengths whose bytes (four per wide character, or two texts joined) are
   more than any block can hold. */
#if INTPTR_MAX > INT32_MAX
#define WIDE_TOO_LONG ((size_t)1 << 62)
#else
#define WIDE_TOO_LONG ((size_t)1 << 30)
#endif

static void wideSpaceTooLong(void) { zq_WstrSpace((intptr_t)WIDE_TOO_LONG); }
static void wideAllocTooLong(void) { zq_WstrAlloc((intptr_t)WIDE_TOO_LONG); }
static void wideFromTooLong(void)
{
    ZQSTRING d = hugeDesc(WIDE_TOO_LONG);
    zq_wchar w[4];
    zq_WstrAssignFromA(w, 4, &d, -1);
}
static void concatTooLong(void)
{
    ZQSTRING d = hugeDesc(ZQ_STR_MAX / 2 + 1), r = {0, 0, 0};
    zq_StrConcat(&r, &d, -1, &d, -1);
}
static void appendTooLong(void)
{
    ZQSTRING d = hugeDesc(ZQ_STR_MAX / 2 + 1);
    ZQSTRING copy = d;
    zq_StrConcatAssign(&d, -1, &copy, -1, 0);
}
static void fillTooLong(void) { zq_StrFill1(INTPTR_MAX, 'x'); }

static void testSizes(void)
{
    intptr_t base = zq_tempInUse();
    /* Too large ends the program with the out-of-memory error, before any
       block is written. */
    struct { const char *name; void (*fn)(void); } tooLong[] = {
        {"wspace", wideSpaceTooLong}, {"walloc", wideAllocTooLong},
        {"wide from narrow", wideFromTooLong}, {"concat", concatTooLong},
        {"append", appendTooLong}, {"string fill", fillTooLong},
    };
    for (size_t i = 0; i < sizeof tooLong / sizeof tooLong[0]; i++) {
        char err[256];
        int status = rtInChild(tooLong[i].fn, err, sizeof err);
        if (status != ZQ_ERR_OUT_OF_MEMORY || !strstr(err, "out of memory"))
            fprintf(stderr, "%s: status %d, \"%s\"\n", tooLong[i].name, status, err);
        CHECK_INT(status, ZQ_ERR_OUT_OF_MEMORY);
    }
#if INTPTR_MAX > INT32_MAX
    /* Lengths of 2 GiB and more are lengths, not the temporary mark. */
    ZQSTRING big = hugeDesc((size_t)1 << 31);
    CHECK_INT(zq_StrLen(&big, -1), (intptr_t)1 << 31);
    zq_hStrDelTemp(&big);
    CHECK(big.data == hugeText && big.len == (intptr_t)1 << 31);
#endif
    /* Short results live in the pool's own room: copied where they go,
       moved to a block of their own when they grow out of it. */
    ZQSTRING *num = zq_IntToStr(12345);
    zq_StrConcatAssign(num, -1, "-a text longer than the room of a temporary", 0, 0);
    CHECK_STR(num->data, "12345-a text longer than the room of a temporary");
    zq_hStrDelTemp(num);
    ZQSTRING cat = {0, 0, 0}, kept = {0, 0, 0};
    zq_StrConcat(&cat, zq_IntToStr(1), -1, zq_IntToStr(2), -1);
    CHECK_STR(rtText(&cat), "12");
    zq_StrAssign(&kept, -1, zq_LEFT(lit("abcdef"), 3), -1, 0);
    zq_StrConcatAssign(&kept, -1, zq_RIGHT(lit("uvwxyz"), 2), -1, 0);
    CHECK_STR(kept.data, "abcyz");
    zq_StrDelete(&kept);
    /* A string made from wide text can grow into the block it got. */
    zq_wchar accents[] = {0xE9, 0xE9, 0xE9, 0};
    ZQSTRING d = {0, 0, 0};
    zq_StrAssign(&d, -1, zq_WstrToStr(accents), -1, 0);
    zq_StrConcatAssign(&d, -1, "0123456789abcdefgh", 0, 0);
    CHECK_STR(d.data, "\xc3\xa9\xc3\xa9\xc3\xa9" "0123456789abcdefgh");
    zq_StrDelete(&d);
    CHECK_INT(zq_tempInUse(), base);
}

/* More temporaries alive at once than one chunk of the pool holds (a
   concatenation of hundreds of function results): each keeps its text,
   and all of them go back, twice over. */
static void testManyTemporaries(void)
{
    intptr_t base = zq_tempInUse();
    enum { COUNT = 1000 };
    static ZQSTRING *held[COUNT];
    for (int round = 0; round < 2; round++) {
        for (int i = 0; i < COUNT; i++)
            held[i] = zq_IntToStr(i);
        CHECK_INT(zq_tempInUse(), base + COUNT);
        int right = 0;
        for (int i = 0; i < COUNT; i++) {
            char want[16];
            snprintf(want, sizeof want, "%d", i);
            right += strcmp(rtText(held[i]), want) == 0;
            zq_hStrDelTemp(held[i]);
        }
        CHECK_INT(right, COUNT);
        CHECK_INT(zq_tempInUse(), base);
    }
}

int main(void)
{
    testAssignKinds();
    testConcatAndCompare();
    testViews();
    testFunctions();
    testNumberText();
    testWide();
    testSizes();
    testManyTemporaries();
    CHECK_INT(zq_tempInUse(), 0);
    return rtReport("rt-strings");
}
