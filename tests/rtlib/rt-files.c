/* Files as generated code uses them: OPEN of every mode and encoding and of
   the devices, PRINT and WRITE to files, INPUT and LINE INPUT from files
   and from standard input, PUT and GET of data, strings and arrays at
   positions beyond 2 GB, SEEK, LOC, LOF, EOF, FREEFILE, KILL, NAME and the
   runtime errors of bad numbers, missing files and short records. */
#include <sys/stat.h>

#include "rt-test.h"

/* Calls the runtime's file functions from inside a new scratch directory and compares results,
   error numbers and raw file bytes with fixed expectations. The tests share the runtime's table of
   file numbers, so each closes what it opened; testErrorsAndNames relies on this when it expects 1
   to be the first free number. Names and texts travel as temporary strings from lit(), which
   nothing here frees, and main ends by checking that no temporary is still in use. */
enum { BINARY = 0, RANDOM = 1, INPUT = 2, OUTPUT = 3, APPEND = 4 };

static ZQSTRING *lit(const char *z)
{
    /* The length comes from strlen, so a text with a NUL inside cannot be made here; the rename
       cases call the allocator directly for that. */
    return zq_StrAllocTempDescZEx(z, (intptr_t)strlen(z));
}

/* The whole content of a file, NUL-terminated; its size in *n. */
static const char *slurp(const char *path, size_t *n)
{
    /* The buffer is shared by all calls, so a result lasts only until the next one, and content
       beyond 1023 bytes is cut off. A file that cannot be opened reads as empty with size 0. */
    static char buf[1024];
    FILE *f = fopen(path, "rb");
    size_t k = f ? fread(buf, 1, sizeof buf - 1, f) : 0;
    if (f)
        fclose(f);
    buf[k] = '\0';
    if (n)
        *n = k;
    return buf;
}

static void testTextFiles(void)
{
    CHECK_INT(zq_FileOpen(lit("t.txt"), OUTPUT, 0, 0, 1, 0), 0);
    /* A last argument of 1 ends the line and 2 continues it as a comma would: PRINT fills with
       spaces up to the next column zone, while WRITE puts a comma. */
    zq_PrintInt(1, 42, 2);
    zq_PrintString(1, lit("abc"), 1);
    zq_WriteString(1, lit("x, y"), 2);
    zq_WriteDouble(1, 1.5, 1);
    zq_PrintString(1, lit("last line"), 1);
    CHECK_INT(zq_FileClose(1, 0), 0);
    CHECK_STR(slurp("t.txt", NULL), " 42           abc\n\"x, y\",1.5\nlast line\n");
    CHECK_INT(zq_FileOpen(lit("t.txt"), APPEND, 0, 0, 2, 0), 0);
    zq_PrintString(2, lit("appended"), 1);
    zq_FileClose(2, 0);

    /* INPUT # items, LINE INPUT #, EOF, and reading past the end. */
    CHECK_INT(zq_FileOpen(lit("t.txt"), INPUT, 0, 0, 3, 0), 0);
    int32_t n;
    ZQSTRING s = {0, 0, 0};
    double d;
    /* This selects file 3 for the zq_Input calls below, which take no file number themselves. */
    CHECK_INT(zq_FileInput(3), 0);
    zq_InputInt(&n);
    /* Size -1 marks the target as a string descriptor; a positive size is that of a plain char
       buffer, including its NUL. */
    zq_InputString(&s, -1, 0);
    CHECK_INT(n, 42);
    CHECK_STR(s.data, "abc");
    zq_InputString(&s, -1, 0);
    zq_InputDouble(&d);
    CHECK_STR(s.data, "x, y");
    CHECK(d == 1.5);
    CHECK_INT(zq_FileEof(3), 0);
    /* Reading 1.5 must also have used up the end of its line, or this would return an empty
       string. */
    zq_FileLineInput(3, &s, -1, 0);
    CHECK_STR(s.data, "last line");
    char fix[6];
    /* Six bytes hold five characters and the NUL. The rest of "appended" is dropped, not left for
       the next read, so the file is at its end afterwards. */
    zq_FileLineInput(3, fix, 6, -1);
    CHECK_STR(fix, "appen");
    CHECK_INT(zq_FileEof(3), -1);
    CHECK_INT(zq_FileLineInput(3, &s, -1, 0), ZQ_ERR_END_OF_FILE);
    CHECK_INT(zq_InputInt(&n), ZQ_ERR_END_OF_FILE);
    CHECK_INT(zq_ErrorGetNum(), ZQ_ERR_END_OF_FILE);
    CHECK_INT(zq_FileClose(3, 0), 0);
    zq_StrDelete(&s);
}

static void testEncodings(void)
{
    /* The sizes are given because the wide encodings contain zero bytes: UTF-16 is a 2-byte mark
       plus 3 units of 2, UTF-32 a 4-byte mark plus 3 of 4. The literals are split before "a"
       because it would otherwise be read as another digit of the hex escape. */
    struct { const char *enc; const char *bytes; size_t n; } cases[] = {
        {"utf-16", "\xff\xfe" "a\0\xe9\0\n\0", 8},
        {"UTF-32", "\xff\xfe\0\0" "a\0\0\0\xe9\0\0\0\n\0\0\0", 16},
        {"utf-8", "a\xc3\xa9\n", 4},
        {"ascii", "a\xc3\xa9\n", 4},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        CHECK_INT(zq_FileOpenEncod(lit("e.txt"), OUTPUT, 0, 0, 1, 0, cases[i].enc), 0);
        zq_PrintString(1, lit("a\xc3\xa9"), 1);
        zq_FileClose(1, 0);
        size_t n;
        const char *got = slurp("e.txt", &n);
        CHECK_INT(n, cases[i].n);
        CHECK(memcmp(got, cases[i].bytes, cases[i].n) == 0);
        /* Read back as text it is the same UTF-8 again, and wide the one character. */
        ZQSTRING s = {0, 0, 0};
        zq_FileOpenEncod(lit("e.txt"), INPUT, 0, 0, 1, 0, cases[i].enc);
        zq_FileLineInput(1, &s, -1, 0);
        CHECK_STR(s.data, "a\xc3\xa9");
        CHECK_INT(zq_FileEof(1), -1);
        zq_FileClose(1, 0);
        zq_wchar w[4];
        zq_FileOpenEncod(lit("e.txt"), INPUT, 0, 0, 1, 0, cases[i].enc);
        /* Even the "ascii" case must decode the two bytes C3 A9 into one wide character. */
        zq_FileLineInputWstr(1, w, 4);
        CHECK_INT(w[1], 0xE9);
        zq_FileClose(1, 0);
        zq_StrDelete(&s);
    }
    CHECK_INT(zq_FileOpenEncod(lit("e.txt"), OUTPUT, 0, 0, 1, 0, "ebcdic"), ZQ_ERR_ILLEGAL_CALL);
}

static void testBinaryAndRandom(void)
{
    CHECK_INT(zq_FileOpen(lit("b.bin"), BINARY, 0, 0, 1, 0), 0);
    int32_t v = 0x04030201;
    /* Positions count from 1, and 0 means the current one. The number takes bytes 1 to 4, "hello"
       5 to 9 without any length prefix, and the fixed string 10 to 12. */
    CHECK_INT(zq_FilePut(1, 0, &v, 4), 0);
    CHECK_INT(zq_FilePutStr(1, 0, lit("hello"), -1), 0);
    char fix[4] = "ab";  /* a fixed-length string of 3: written whole */
    CHECK_INT(zq_FilePutStr(1, 0, fix, 4), 0);
    CHECK_INT(zq_FileSize(1), 12);
    CHECK_INT(zq_FileTell(1), 13);
    CHECK_INT(zq_FileLocation(1), 12);
    CHECK_INT(zq_FileSeek(1, 5), 0);
    ZQSTRING s = {0, 0, 0};
    zq_StrAssign(&s, -1, "xyz", 0, 0);
    CHECK_INT(zq_FileGetStr(1, 0, &s, -1), 0);   /* as many bytes as s holds */
    CHECK_STR(s.data, "hel");
    int16_t h;
    /* Bytes 2 and 3 of the file are 02 and 03, which give 0x0302 in little-endian order. */
    CHECK_INT(zq_FileGet(1, 2, &h, 2), 0);
    CHECK_INT(h, 0x0302);
    char buf[8];
    uintptr_t got = 99;
    /* Only bytes 11 and 12 exist, so 2 of the 4 arrive and the rest of the request is zeroed. A
       partial read is no error here, while one that finds nothing, as at position 50, is. */
    CHECK_INT(zq_FileGetIOB(1, 11, buf, 4, &got), 0);
    CHECK_INT(got, 2);
    CHECK(buf[0] == 'b' && buf[2] == 0);
    CHECK_INT(zq_FileGet(1, 50, buf, 4), ZQ_ERR_END_OF_FILE);
    CHECK_INT(zq_FileGet(1, 1, NULL, 4), ZQ_ERR_NULL_POINTER);
    CHECK_INT(zq_FilePut(1, 1, NULL, 4), ZQ_ERR_NULL_POINTER);
    /* Beyond 2 GB (a sparse file). */
    int64_t far = 3000000000LL;
    CHECK_INT(zq_FilePutLarge(1, far, &v, 4), 0);
    /* The four bytes occupy far to far + 3, and as positions start at 1 the last one is also the
       size. */
    CHECK_INT(zq_FileSize(1), far + 3);
    int32_t back = 0;
    CHECK_INT(zq_FileGetLarge(1, far, &back, 4), 0);
    CHECK_INT(back, v);
    CHECK_INT(zq_FileTell(1), far + 4);
    zq_FileClose(1, 0);
    zq_FileKill(lit("b.bin"));

    /* RANDOM records of 8 bytes; a longer record is refused. */
    CHECK_INT(zq_FileOpen(lit("r.dat"), RANDOM, 3, 0, 1, 8), 0);
    int64_t r1 = 111, r2 = 222, r3 = 0;
    /* Record 2 is written before record 1, so the later put at position 0 lands on record 2 again.
       Its 3 bytes are filled up to 8, which keeps the size at 16. */
    CHECK_INT(zq_FilePut(1, 2, &r2, 8), 0);
    CHECK_INT(zq_FilePut(1, 1, &r1, 8), 0);
    CHECK_INT(zq_FilePut(1, 0, "xyz", 3), 0); /* record 2 again, padded */
    CHECK_INT(zq_FileSize(1), 16);
    CHECK_INT(zq_FileLocation(1), 2);
    CHECK_INT(zq_FilePut(1, 3, buf, 9), ZQ_ERR_BAD_RECORD_LENGTH);
    CHECK_INT(zq_FileGet(1, 1, &r3, 8), 0);
    CHECK_INT(r3, 111);
    /* s still has the length of "hel", so three bytes are read and the padding stays out. */
    CHECK_INT(zq_FileGetStr(1, 2, &s, -1), 0);
    CHECK_STR(s.data, "xyz");
    CHECK_INT(zq_FileLocation(1), 2);
    /* Record numbers whose byte offsets no file position can hold. */
    CHECK_INT(zq_FilePutLarge(1, INT64_MAX / 4, &r1, 8), ZQ_ERR_ILLEGAL_CALL);
    CHECK_INT(zq_FileGetLarge(1, INT64_MAX / 4, &r1, 8), ZQ_ERR_ILLEGAL_CALL);
    CHECK_INT(zq_FileSeekLarge(1, INT64_MAX), ZQ_ERR_ILLEGAL_CALL);
    CHECK_INT(zq_FileLockLarge(1, INT64_MAX / 4, 0), ZQ_ERR_ILLEGAL_CALL);
    CHECK_INT(zq_FileLockLarge(1, 1, INT64_MAX), ZQ_ERR_ILLEGAL_CALL);
    CHECK_INT(r1, 111);
    zq_FileClose(1, 0);

    /* Whole arrays. */
    ZQARRAY *a = calloc(1, sizeof(ZQARRAY) + sizeof(ZQARRAYDIM));
    ZQARRAY *b = calloc(1, sizeof(ZQARRAY) + sizeof(ZQARRAYDIM));
    a->flags = b->flags = 1;
    /* Array a runs from 1 to 4 and b from 0 to 3, with 2-byte elements. data is indexed by the
       subscript itself, so a's fourth element, 400, must arrive as b's element 3 after 8 bytes. */
    zq_ArrayRedimEx(a, 2, 1, 0, 1, (intptr_t)1, (intptr_t)4);
    zq_ArrayRedimEx(b, 2, 1, 0, 1, (intptr_t)0, (intptr_t)3);
    for (int i = 1; i <= 4; i++)
        ((int16_t *)a->data)[i] = (int16_t)(i * 100);
    zq_FileOpen(lit("a.bin"), BINARY, 0, 0, 1, 0);
    CHECK_INT(zq_FilePutArray(1, 1, a), 0);
    CHECK_INT(zq_FileGetArrayIOB(1, 1, b, &got), 0);
    CHECK_INT(got, 8);
    CHECK_INT(((int16_t *)b->data)[3], 400);
    zq_FileClose(1, 0);
    zq_ArrayErase(a);
    zq_ArrayErase(b);
    free(a);
    free(b);
    zq_StrDelete(&s);
}

static void testErrorsAndNames(void)
{
    /* The calls run while the table is being initialised, in an order C does not fix, so no entry
       may depend on another. File numbers 1 to 255 are valid; the ignore flag excuses a number
       that is not open, but not one out of range. */
    struct { int32_t got, want; } cases[] = {
        {zq_FileOpen(lit("missing.txt"), INPUT, 0, 0, 1, 0), ZQ_ERR_FILE_NOT_FOUND},
        {zq_FileOpen(lit("x.txt"), OUTPUT, 0, 0, 0, 0), ZQ_ERR_BAD_FILE_NUMBER},
        {zq_FileOpen(lit("x.txt"), OUTPUT, 0, 0, 256, 0), ZQ_ERR_BAD_FILE_NUMBER},
        {zq_FileOpen(lit(""), OUTPUT, 0, 0, 1, 0), ZQ_ERR_BAD_FILE_NUMBER},
        {zq_FileClose(7, 0), ZQ_ERR_BAD_FILE_NUMBER},
        {zq_FileClose(7, ZQ_CLOSE_NOT_OPEN_IGNORED), 0},
        {zq_FileClose(0, ZQ_CLOSE_NOT_OPEN_IGNORED), ZQ_ERR_BAD_FILE_NUMBER},
        {zq_FileClose(256, ZQ_CLOSE_NOT_OPEN_IGNORED), ZQ_ERR_BAD_FILE_NUMBER},
        {zq_FilePut(7, 0, "x", 1), ZQ_ERR_BAD_FILE_NUMBER},
        {zq_FileSeek(7, 1), ZQ_ERR_BAD_FILE_NUMBER},
        {zq_FileKill(lit("missing.txt")), ZQ_ERR_FILE_NOT_FOUND},
        {zq_FileRename(lit("missing.txt"), lit("other.txt")), ZQ_ERR_FILE_NOT_FOUND},
        {zq_FileOpenCom(lit("COM1:"), OUTPUT, 0, 0, 1, 0, NULL), ZQ_ERR_ILLEGAL_CALL},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++)
        CHECK_INT(cases[i].got, cases[i].want);
    /* The error of a print is read from zq_ErrorGetNum. EOF of a number that is not open answers
       true, -1. */
    zq_PrintString(7, lit("lost"), 1);
    CHECK_INT(zq_ErrorGetNum(), ZQ_ERR_BAD_FILE_NUMBER);
    CHECK_INT(zq_FileEof(7), -1);

    CHECK_INT(zq_FileFree(), 1);
    zq_FileOpen(lit("n.txt"), OUTPUT, 0, 0, 1, 0);
    CHECK_INT(zq_FileFree(), 2);
    CHECK_INT(zq_FileOpen(lit("n.txt"), OUTPUT, 0, 0, 1, 0), ZQ_ERR_ILLEGAL_CALL);
    CHECK_INT(zq_FileInput(1), 0);
    CHECK_INT(zq_FileGet(1, 0, &cases, 1), ZQ_ERR_ILLEGAL_CALL); /* not BINARY or RANDOM */
    /* WIDTH # as a query answers the width, no error. */
    CHECK_INT(zq_WidthFile(1, 40), 0);
    CHECK_INT(zq_WidthFile(1, -1), 40);
    zq_FileClose(1, 0);
    zq_FileOpen(lit("m.txt"), OUTPUT, 0, 0, 1, 0);
    zq_FileClose(1, 0);
    CHECK_INT(zq_FileRename(lit("n.txt"), lit("m.txt")), ZQ_ERR_FILE_IO); /* the new name is taken */
    CHECK_INT(zq_FileKill(lit("m.txt")), 0);
    /* The explicit lengths put a NUL inside the names. Cut at the NUL they would name real files,
       so they must be refused; the plain rename below then shows that n.txt was left alone. */
    CHECK_INT(zq_FileRename(zq_StrAllocTempDescZEx("n.txt\0x", 7), lit("m.txt")),
              ZQ_ERR_BAD_FILE_NUMBER);
    CHECK_INT(zq_FileRename(lit("n.txt"), zq_StrAllocTempDescZEx("m.txt\0", 6)),
              ZQ_ERR_BAD_FILE_NUMBER);
    CHECK_INT(zq_FileRename(lit("n.txt"), lit("m.txt")), 0);
    struct stat st;
    CHECK(stat("m.txt", &st) == 0 && stat("n.txt", &st) != 0);
    zq_FileKill(lit("m.txt"));
    CHECK_INT(zq_FileFree(), 1);
}

static void testDevices(void)
{
    ZQSTRING s = {0, 0, 0};
    CHECK_INT(zq_FileOpenPipe(lit("echo piped; echo two"), INPUT, 0, 0, 4, 0, NULL), 0);
    zq_FileLineInput(4, &s, -1, 0);
    CHECK_STR(s.data, "piped");
    zq_FileLineInput(4, &s, -1, 0);
    CHECK_STR(s.data, "two");
    CHECK_INT(zq_FileEof(4), -1);
    zq_FileClose(4, 0);
    capBegin();
    zq_FileOpenScrn(lit(""), OUTPUT, 0, 0, 5, 0, NULL);
    zq_PrintString(5, lit("screen"), 1);
    zq_FileClose(5, 0);
    zq_FileOpenQB(lit("CONS:"), OUTPUT, 0, 0, 5, 0);
    /* A name that is no device is opened as an ordinary file, and this failure must not disturb
       number 5, which is still open. */
    CHECK_INT(zq_FileOpenQB(lit("missing.txt"), INPUT, 0, 0, 6, 0), ZQ_ERR_FILE_NOT_FOUND);
    zq_PrintInt(5, 7, 1);
    zq_FileClose(5, 0);
    CHECK_STR(capEnd(), "screen\n 7\n");
    zq_StrDelete(&s);
}

/* Console INPUT and LINE INPUT read standard input. */
static void testConsoleInput(void)
{
    FILE *f = tmpfile();
    fputs("12, \"a, b\" ,3.5\nwhole line, kept\n7\n", f);
    rewind(f);
    /* The original standard input is kept so that it can be put back at the end. The rewind above
       has to come first, because it writes out the buffered text and the duplicated descriptor
       shares the file offset. */
    int saved = dup(0);
    dup2(fileno(f), 0);
    clearerr(stdin);
    capBegin();
    int32_t n = 0;
    ZQSTRING s = {0, 0, 0};
    float x = 0;
    zq_ConsoleInput(lit("Values"), 1, 1);
    zq_InputInt(&n);
    zq_InputString(&s, -1, 0);
    zq_InputSingle(&x);
    CHECK_INT(n, 12);
    CHECK_STR(s.data, "a, b");
    CHECK(x == 3.5f);
    zq_LineInput(lit("Line: "), &s, -1, 0, 0, 1);
    CHECK_STR(s.data, "whole line, kept");
    /* With an empty prompt and 0 as the next argument not even the question mark is printed, as
       the captured text confirms. */
    zq_ConsoleInput(lit(""), 0, 1);
    zq_InputInt(&n);
    CHECK_INT(n, 7);
    zq_InputInt(&n);   /* nothing left on the line: 0 */
    CHECK_INT(n, 0);
    CHECK_INT(zq_LineInput(lit(""), &s, -1, 0, 0, 1), ZQ_ERR_END_OF_FILE);
    CHECK_STR(capEnd(), "Values? Line: ");
    dup2(saved, 0);
    close(saved);
    fclose(f);
    zq_StrDelete(&s);
}

int main(void)
{
    /* mkdtemp writes the final name into this array, so it cannot be a string literal. All later
       file names are relative to the directory. */
    char dir[] = "/tmp/zqrtXXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0)
        return 1;
    testTextFiles();
    testEncodings();
    testBinaryAndRandom();
    testErrorsAndNames();
    testDevices();
    testConsoleInput();
    unlink("t.txt");
    unlink("e.txt");
    unlink("r.dat");
    unlink("a.bin");
    unlink("x.txt");
    /* The process leaves the directory before removing it, and rmdir succeeds only once it is
       empty, hence the unlinks above. */
    if (chdir("/") == 0)
        rmdir(dir);
    CHECK_INT(zq_tempInUse(), 0);
    return rtReport("rt-files");
}
