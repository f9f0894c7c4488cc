/* PRINT, WRITE and PRINT USING to the console with the masks generated code
   passes (0x1 new line, 0x2 next zone, 0x10 qb), SPC and TAB. */
#include "rt-test.h"

/* Wraps a C string in a temporary descriptor. The print call that receives it releases it, so each
   call needs a fresh one and a result must not be used twice. */
static ZQSTRING *lit(const char *z)
{
    return zq_StrAllocTempDescZEx(z, (intptr_t)strlen(z));
}

/* Everything goes into one capture because the column carries over from call to call: zones and
   TAB depend on what was printed before. */
static void testPrint(void)
{
    capBegin();
    zq_PrintInt(0, 5, 0);            /* PRINT 5;        */
    zq_PrintInt(0, -5, 1);           /* PRINT -5        */
    /* The qb form adds a space after the number, so the next item starts in column 4 instead of 3. */
    zq_PrintInt(0, 5, 0x10);         /* qb: PRINT 5;    */
    /* Zones are 14 columns wide: "a" in column 4 is followed by 10 spaces, which puts "b" in
       column 15. The next zone starts in column 29, where 0.5 first prints its sign space. */
    zq_PrintString(0, lit("a"), 2);  /* PRINT "a",      */
    zq_PrintString(0, lit("b"), 2);
    zq_PrintDouble(0, 0.5, 1);
    zq_PrintSingle(0, -1.25f, 0);
    zq_PrintBool(0, 1, 0);
    zq_PrintULongint(0, UINT64_MAX, 1);
    zq_PrintVoid(0, 1);              /* PRINT           */
    zq_PrintString(0, lit("x"), 0);
    /* TAB names an absolute column, so three spaces follow "x" and "y" lands in column 5. SPC
       counts from the current position instead. */
    zq_PrintTab(0, 5);
    zq_PrintString(0, lit("y"), 0);
    zq_PrintSPC(0, 2);
    zq_PrintString(0, lit("z"), 0);
    zq_PrintTab(0, 3);               /* already past: next line */
    zq_PrintByte(0, -1, 0);
    zq_PrintUShort(0, 65535, 1);
    zq_wchar w[] = {'w', 0xE9, 0};
    zq_PrintWstr(0, w, 1);
    zq_LPrintString(5, lit("printer"), 1);
    const char *out = capEnd();
    CHECK_STR(out, " 5-5\n 5 a          b              0.5\n"
                   "-1.25true 18446744073709551615\n"
                   "\n"
                   "x   y  z\n"
                   "  -1 65535\n"
                   "w\xc3\xa9\nprinter\n");
    /* The last newline must also reset the tracked column, which counts from 1. */
    CHECK_INT(zq_GetX(), 1);
}

/* With WRITE, mask 2 gives a comma and no zone padding, strings are quoted and numbers have no
   sign space. */
static void testWrite(void)
{
    capBegin();
    zq_WriteInt(0, 1, 2);
    zq_WriteString(0, lit("two"), 2);
    zq_WriteDouble(0, 3.5, 2);
    zq_WriteBool(0, 0, 1);
    zq_WriteVoid(0, 1);
    const char *out = capEnd();
    CHECK_STR(out, "1,\"two\",3.5,false\n\n");
}

static void testUsing(void)
{
    /* isStr selects whether s or v is printed. A number too wide for its field is printed whole
       behind a "%": -1.005 in "#.##" rounds to -1.01, whose sign needs a fifth place. */
    struct { const char *fmt; double v; int isStr; const char *s; const char *want; } cases[] = {
        {"###.##", 3.14159, 0, 0, "  3.14\n"},
        {"###.##", -3.14159, 0, 0, " -3.14\n"},
        {"##", 12345, 0, 0, "%12345\n"},
        {"+##.#", 2.26, 0, 0, " +2.3\n"},
        {"##.#-", -2.5, 0, 0, " 2.5-\n"},
        {"**##.#", 1.5, 0, 0, "***1.5\n"},
        {"$$##.##", 12.5, 0, 0, " $12.50\n"},
        {"##,###,###", 1234567, 0, 0, " 1,234,567\n"},
        {"#,###", 1234567, 0, 0, "%1,234,567\n"},
        {"##.##^^^^", 234.56, 0, 0, " 2.35E+02\n"},
        {"[!]", 0, 1, "hello", "[h]\n"},
        {"[\\  \\]", 0, 1, "hello", "[hell]\n"},
        {"[\\  \\]", 0, 1, "hi", "[hi  ]\n"},
        {"<&>", 0, 1, "all", "<all>\n"},
        {"_!##", 7, 0, 0, "! 7\n"},
        {".##", 0.25, 0, 0, ".25\n"},
        {"#.#", -0.04, 0, 0, "0.0\n"},
        {"**$##.##", 3.5, 0, 0, "***$3.50\n"},
        /* The digits PRINT shows decide, half away from zero. */
        {"#.##", 2.675, 0, 0, "2.68\n"},
        {"#.#", 1.45, 0, 0, "1.5\n"},
        {"#.##", -1.005, 0, 0, "%-1.01\n"},
        {".##^^^^", 995, 0, 0, " .10E+04\n"},
        {"##.#^^^^", 995, 0, 0, " 1.0E+03\n"},
        {"###.##", 1e-300, 0, 0, "  0.00\n"},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        capBegin();
        zq_PrintUsingInit(lit(cases[i].fmt));
        if (cases[i].isStr)
            zq_PrintUsingStr(0, lit(cases[i].s), (int32_t)0x80000001);
        else
            zq_PrintUsingDouble(0, cases[i].v, (int32_t)0x80000001);
        zq_PrintUsingEnd(0);
        CHECK_STR(capEnd(), cases[i].want);
    }
    /* A single's 7 digits: 2.675f is held as 2.67499995... */
    capBegin();
    zq_PrintUsingInit(lit("#.## "));
    zq_PrintUsingSingle(0, 2.675f, 0);
    zq_PrintUsingSingle(0, 0.125f, (int32_t)0x80000001);
    zq_PrintUsingEnd(0);
    CHECK_STR(capEnd(), "2.68 0.13 \n");
    /* Several items reuse the format from its start; literal text between. */
    capBegin();
    /* Each item prints the literal "x=" again, and the format's trailing space still comes before
       the final newline. */
    zq_PrintUsingInit(lit("x=## "));
    zq_PrintUsingLongint(0, 1, 0);
    zq_PrintUsingLongint(0, 22, 0);
    zq_PrintUsingULongint(0, 3, (int32_t)0x80000001);
    zq_PrintUsingEnd(0);
    CHECK_STR(capEnd(), "x= 1 x=22 x= 3 \n");
    /* A field far wider than any number, and huge numbers, stay in bounds. */
    char wide[1300];
    memset(wide, '#', 1200);
    /* memset leaves no terminator; this copy supplies it, ending at index 1205 of 1300. */
    strcpy(wide + 1200, ".###,");
    capBegin();
    zq_PrintUsingInit(lit(wide));
    zq_PrintUsingDouble(0, -1e308, (int32_t)0x80000001);
    zq_PrintUsingInit(lit("#,#.#^^^^"));
    zq_PrintUsingDouble(0, 1e308, (int32_t)0x80000001);
    zq_PrintUsingEnd(0);
    const char *out = capEnd();
    /* One of the three places before the point is kept for the sign, so 1e308 shows two digits:
       10.0 times 10 to the 307th. */
    CHECK(strlen(out) > 1200 && strstr(out, " 10.0E+307\n") != NULL);
}

int main(void)
{
    testPrint();
    testWrite();
    testUsing();
    /* A count above zero would mean that some call kept a temporary it was given. */
    CHECK_INT(zq_tempInUse(), 0);
    return rtReport("rt-print");
}
