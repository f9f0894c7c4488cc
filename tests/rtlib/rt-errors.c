/* Runtime errors as generated code raises and handles them: every
   procedure passes the address of a marker variable of its frame; a failed
   call jumps through zq_ErrorThrowAt, ON ERROR installs a label of the
   same procedure, RESUME and RESUME NEXT jump back, a procedure gives back
   its caller's handler on the way out. An error raised in any other frame,
   or with no handler, ends the program with the fatal message. Also
   DATA/READ/RESTORE and GOSUB through setjmp. */
#include <setjmp.h>

#include "rt-test.h"

static int handled, resumedNext;

/* ON ERROR GOTO handler; a failing statement; RESUME NEXT. */
static __attribute__((noinline)) void sameFrame(void)
{
    void *marker = NULL;
    void *saved = zq_ErrorSetHandler(&&handler, &marker);
    if (zq_ErrorSetNum(6) == 0)
        goto next;
    goto *zq_ErrorThrowAt(10, "t.bas", 0, &&next, &marker);
next:
    resumedNext = 1;
    CHECK_INT(zq_ErrorGetNum(), 0);
    CHECK_INT(zq_ErrorGetLineNum(), 10);
    zq_ErrorSetHandler(saved, NULL);
    return;
handler:
    handled = zq_ErrorGetNum();
    goto *zq_ErrorResumeNext(12, "t.bas");
}

/* ERROR 5 with RESUME to the statement, which then passes; a bound check
   of this frame reaches the handler too. */
static __attribute__((noinline)) void resumeStatement(void)
{
    void *marker = NULL;
    volatile int tries = 0, bounds = 0;
    void *saved = zq_ErrorSetHandler(&&handler, &marker);
again:
    tries++;
    if (tries == 1)
        goto *zq_ErrorThrowEx(5, 20, "t.bas", &&again, &&done, &marker);
done:
    CHECK_INT(tries, 2);
    {
        void *target = zq_ArrayBoundChk(11, 0, 10, 21, "t.bas");
        if (target)
            goto *target;
    }
afterBound:
    CHECK_INT(bounds, 1);
    zq_ErrorSetHandler(saved, NULL);
    return;
handler:
    if (zq_ErrorGetNum() == 6) {
        bounds++;
        zq_ErrorSetNum(0);
        goto afterBound;
    }
    goto *zq_ErrorResume(22, "t.bas");
}

static __attribute__((noinline)) void *failingCallee(void)
{
    void *marker = NULL;
    zq_ErrorSetNum(2);
    return zq_ErrorThrowAt(30, "callee.bas", 0, 0, &marker);
}

static __attribute__((noinline)) void *checkingCallee(void)
{
    return zq_ArrayBoundChk(-1, 0, 3, 31, "callee.bas");
}

/* The module's handler must not be jumped to from a called procedure. */
static void foreignFrame(void)
{
    void *marker = NULL;
    zq_ErrorSetHandler(&&handler, &marker);
    goto *failingCallee();
handler:
    printf("handler reached from a foreign frame\n");
    fflush(stdout);
    _exit(0);
}

static void foreignCheck(void)
{
    void *marker = NULL;
    zq_ErrorSetHandler(&&handler, &marker);
    void *target = checkingCallee();
    if (target)
        goto *target;
    return;
handler:
    _exit(0);
}

/* A procedure installed a handler and returned: an error in the module is
   not sent to it. */
static __attribute__((noinline)) void installAndReturn(void)
{
    void *marker = NULL;
    void *saved = zq_ErrorSetHandler(&&handler, &marker);
    zq_ErrorSetHandler(saved, NULL);
    return;
handler:
    _exit(0);
}

static void returnedFrame(void)
{
    void *marker = NULL;
    installAndReturn();
    zq_ErrorSetNum(3);
    goto *zq_ErrorThrowAt(40, "ret.bas", 0, 0, &marker);
}

static void noHandler(void)
{
    void *marker = NULL;
    zq_ErrorSetNum(17);
    goto *zq_ErrorThrowAt(42, "prog.bas", 0, 0, &marker);
}

static void boundCheck(void)
{
    zq_ErrorSetFuncName("MAIN");
    void *target = zq_ArrayBoundChk(11, 0, 10, 7, "arr.bas");
    if (target)
        goto *target;
}

static void resumeWithoutLabel(void)
{
    goto *zq_ErrorResume(55, "r.bas");
}

/* RESUME NEXT serves once: a second RESUME has no error to resume. */
static void resumeTwice(void)
{
    void *marker = NULL;
    int resumed = 0;
    zq_ErrorSetHandler(&&handler, &marker);
    zq_ErrorSetNum(3);
    goto *zq_ErrorThrowAt(70, "twice.bas", &&again, &&next, &marker);
again:
next:
    if (resumed++ == 0)
        goto handler;
    CHECK(0);
    return;
handler:
    goto *zq_ErrorResumeNext(72, "twice.bas");
}

/* A procedure with ON ERROR saves the module's handler and gives it back
   at its end; the module's handler then works in the module's frame. Its
   own ON ERROR GOTO 0 leaves no handler for its frame. */
static __attribute__((noinline)) void localHandler(int runOnError)
{
    void *marker = NULL;
    void *saved = NULL;
    if (runOnError) {
        saved = zq_ErrorSetHandler(&&local, &marker);
        zq_ErrorSetHandler(0, &marker);
    }
    zq_ErrorSetHandler(saved, NULL);
    return;
local:
    CHECK(0);
}

static void restoredHandler(void)
{
    void *marker = NULL;
    handled = 0;
    void *saved = zq_ErrorSetHandler(&&handler, &marker);
    localHandler(1);
    localHandler(0);
    zq_ErrorSetNum(3);
    goto *zq_ErrorThrowAt(50, "m.bas", 0, &&after, &marker);
after:
    CHECK_INT(handled, 3);
    zq_ErrorSetHandler(saved, NULL);
    return;
handler:
    handled = zq_ErrorGetNum();
    goto *zq_ErrorResumeNext(52, "m.bas");
}

/* A procedure whose saving ON ERROR never ran installs a handler through
   another one: its restore hands back nothing saved, and its entry goes
   all the same, so the module's own handler works in the module's frame
   and the ended procedure's is never jumped to. */
static __attribute__((noinline)) void leaveWithoutRestore(void)
{
    void *marker = NULL;
    void *saved = NULL;
    if (marker)
        saved = zq_ErrorSetHandler(&&stale, &marker);
    zq_ErrorSetHandler(&&stale, &marker);
    zq_ErrorSetHandler(saved, NULL);
    return;
stale:
    CHECK(0);
}

static __attribute__((noinline)) void *errorBelow(void)
{
    void *marker = NULL;
    zq_ErrorSetNum(1);
    return zq_ErrorThrowAt(60, "stale.bas", 0, 0, &marker);
}

static void staleEntry(void)
{
    void *marker = NULL;
    handled = 0;
    void *saved = zq_ErrorSetHandler(&&handler, &marker);
    leaveWithoutRestore();
    zq_ErrorSetNum(4);
    goto *zq_ErrorThrowAt(61, "stale.bas", 0, &&after, &marker);
after:
    CHECK_INT(handled, 4);
    zq_ErrorSetHandler(saved, NULL);
    return;
handler:
    handled = zq_ErrorGetNum();
    goto *zq_ErrorResumeNext(63, "stale.bas");
}

/* The ended procedure's handler is never jumped to from a new frame. */
static void staleThenError(void)
{
    leaveWithoutRestore();
    goto *errorBelow();
}

static void testErrors(void)
{
    staleEntry();
    sameFrame();
    CHECK_INT(handled, 6);
    CHECK_INT(resumedNext, 1);
    resumeStatement();
    restoredHandler();

    char err[512];
    struct { void (*fn)(void); int status; const char *text; } fatal[] = {
        {noHandler, 17, "\nRuntime error 17 (end of file) in line 42 of prog.bas\n"},
        {foreignFrame, 2, "\nRuntime error 2 (file not found) in line 30 of callee.bas\n"},
        {foreignCheck, 6, "\nRuntime error 6 (out of bounds array access) in line 31 of callee.bas\n"},
        {staleThenError, 1, "\nRuntime error 1 (illegal function call) in line 60 of stale.bas\n"},
        {returnedFrame, 3, "\nRuntime error 3 (file I/O error) in line 40 of ret.bas\n"},
        {boundCheck, 6, "\nRuntime error 6 (out of bounds array access) in line 7 of arr.bas, "
                        "procedure MAIN\n"},
        {resumeWithoutLabel, 5, "\nRuntime error 5 (illegal resume) in line 55 of r.bas\n"},
        {resumeTwice, 5, "\nRuntime error 5 (illegal resume) in line 72 of twice.bas\n"},
    };
    for (size_t i = 0; i < sizeof fatal / sizeof fatal[0]; i++) {
        CHECK_INT(rtInChild(fatal[i].fn, err, sizeof err), fatal[i].status);
        CHECK_STR(err, fatal[i].text);
    }
    CHECK(zq_ArrayBoundChk(10, 0, 10, 1, "x") == NULL);
    CHECK(zq_ArraySngBoundChk(3, 3, 1, "x") == NULL);
    CHECK(zq_NullPtrChk(&err, 1, "x") == NULL);
    CHECK(zq_ErrorSetModName("a.bas") == NULL);
    CHECK_STR(zq_ErrorSetModName("b.bas"), "a.bas");
    CHECK_STR(zq_ErrorGetModName(), "b.bas");
}

/* ---- DATA ---- */

static void testData(void)
{
    static const zq_wchar wide[2] = {'h', 0xE9};
    static int target;
    ZQ_DATADESC second[] = {{3, "2.5"}, {0xFFFF, NULL}};
    ZQ_DATADESC first[] = {{2, "42"}, {5, "hello"}, {0x8002, (void *)wide}, {4, "true"},
                           {0xFFFE, &target}, {3, "7.6"}, {0xFFFF, second}};
    zq_DataRestore(first);
    int32_t i;
    zq_DataReadInt(&i);
    CHECK_INT(i, 42);
    ZQSTRING s = {0, 0, 0};
    zq_DataReadStr(&s, -1, 0);
    CHECK_STR(s.data, "hello");
    zq_wchar w[4];
    zq_DataReadWstr(w, 4);
    CHECK_INT(w[1], 0xE9);
    zq_boolean b = 0;
    zq_DataReadBool(&b);
    CHECK_INT(b, 1);
    uint64_t addr;
    zq_DataReadULongint(&addr);
    CHECK(addr == (uintptr_t)&target);
    int16_t sh;
    zq_DataReadShort(&sh);
    CHECK_INT(sh, 8);
    double d;
    zq_DataReadDouble(&d);
    CHECK(d == 2.5);
    /* Past the end: zero and the empty text. */
    zq_DataReadDouble(&d);
    CHECK(d == 0);
    char fix[4] = "abc";
    zq_DataReadStr(fix, 4, -1);
    CHECK_STR(fix, "");
    zq_DataRestore(first);
    float f;
    zq_DataReadSingle(&f);
    CHECK(f == 42.0f);
    zq_StrDelete(&s);
}

/* ---- GOSUB through setjmp ---- */

static void testGosub(void)
{
    void *ctx = NULL;
    volatile int visits = 0, returned = 0;
    if (setjmp(zq_GosubPush(&ctx)) == 0)
        goto sub;
    returned++;
    CHECK_INT(visits, 1);
    CHECK(ctx == NULL);
    /* RETURN without GOSUB is error 16. */
    CHECK_INT(zq_GosubReturn(&ctx), 16);
    CHECK_INT(zq_ErrorGetNum(), 16);
    CHECK_INT(zq_GosubPop(&ctx), 16);
    zq_GosubPush(&ctx);
    zq_GosubPush(&ctx);
    CHECK_INT(zq_GosubPop(&ctx), 0);
    zq_GosubExit(&ctx);
    CHECK(ctx == NULL);
    CHECK_INT(returned, 1);
    return;
sub:
    visits++;
    zq_GosubReturn(&ctx);
    CHECK(0); /* not reached */
}

int main(void)
{
    testErrors();
    testData();
    testGosub();
    zq_ErrorSetNum(0);
    return rtReport("rt-errors");
}
