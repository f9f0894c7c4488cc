/* The operating-system keywords: COMMAND, ENVIRON, SHELL, EXEC, DIR,
   MKDIR/CHDIR/RMDIR, CURDIR and EXEPATH, TIMER, DATE and TIME, and
   dynamic libraries. */
#include <limits.h>
#include <sys/stat.h>

#include "rt-test.h"

/* Builds a temporary descriptor from a C string. The length comes from strlen, so a text with a
   NUL inside has to go through zq_tempNew with an explicit length instead. */
static ZQSTRING *lit(const char *z)
{
    return zq_StrAllocTempDescZEx(z, (intptr_t)strlen(z));
}

int main(int argc, char **argv)
{
    (void)argc;
    /* A fixed argument list replaces the real one except for argv[0]. "two words" holds a space,
       yet zq_Command(-1) joins it to "one" with a single space and no quotes. */
    char *args[] = {argv[0], "one", "two words", NULL};
    zq_Init(3, args, 0);
    CHECK_STR(rtText(zq_Command(1)), "one");
    CHECK_STR(rtText(zq_Command(-1)), "one two words");
    CHECK_STR(rtText(zq_Command(9)), "");

    CHECK_INT(zq_SetEnviron(lit("ZQ_TEST_VAR=some value")), 0);
    CHECK_STR(rtText(zq_GetEnviron(lit("ZQ_TEST_VAR"))), "some value");
    CHECK_INT(zq_SetEnviron(lit("ZQ_TEST_VAR=")), 0);
    CHECK_STR(rtText(zq_GetEnviron(lit("ZQ_TEST_VAR"))), "");
    CHECK_INT(zq_SetEnviron(lit("novalue")), -1);

    CHECK_INT(zq_Shell(lit("exit 3")), 3);
    /* The apostrophes must group "exit 4" into one word. Split in two, sh would run a plain "exit"
       and return 0. */
    CHECK_INT(zq_Exec(lit("/bin/sh"), lit("-c 'exit 4'")), 4);
    CHECK_INT(zq_Exec(lit("/no/such/program"), lit("")), -1);

    /* A directory of its own with two files and a subdirectory. */
    char dir[] = "/tmp/zqsysXXXXXX";
    CHECK(mkdtemp(dir) != NULL);
    char saved[PATH_MAX];
    /* zq_ChDir moves the whole process, so the starting directory is kept for the return before
       dir is removed. */
    CHECK(getcwd(saved, sizeof saved) != NULL);
    ZQSTRING *d = zq_tempNew(dir, strlen(dir));
    CHECK_INT(zq_ChDir(d), 0);
    CHECK_INT(zq_MkDir(lit("sub")), 0);
    CHECK_INT(zq_MkDir(lit("sub")), -1);
    fclose(fopen("a.txt", "w"));
    fclose(fopen("b.dat", "w"));
    int32_t attr = 0;
    CHECK_STR(rtText(zq_Dir(lit("*.txt"), 33, &attr)), "a.txt");
    CHECK_INT(attr, 32);
    CHECK_STR(rtText(zq_DirNext(&attr)), "");
    int found = 0;
    /* Directory order is unspecified, so the loop counts matches and other names add nothing. An
       empty name ends the search. */
    for (const char *name = rtText(zq_Dir(lit("*"), 33 | 16, NULL)); *name;
         name = rtText(zq_DirNext(NULL)))
        found += !strcmp(name, "a.txt") + !strcmp(name, "b.dat") + !strcmp(name, "sub");
    CHECK_INT(found, 3);
    int64_t attr64 = 0;
    CHECK_STR(rtText(zq_Dir64(lit("./su*"), 16, &attr64)), "sub");
    CHECK_INT(attr64, 16);
    CHECK_STR(rtText(zq_Dir(lit("*.none"), 33, NULL)), "");
    char here[PATH_MAX];
    CHECK(getcwd(here, sizeof here) != NULL);
    CHECK_STR(rtText(zq_CurDir()), here);
    CHECK_INT(zq_RmDir(lit("sub")), 0);
    /* A program whose name is all apostrophes: each takes four bytes quoted. */
    char quotes[104] = "./";
    /* "./" and 100 apostrophes fill 102 bytes and the NUL goes at index 102; quoted, the
       apostrophes alone grow to 400 bytes. */
    memset(quotes + 2, '\'', 100);
    quotes[102] = '\0';
    FILE *script = fopen(quotes, "w");
    CHECK(script != NULL);
    fputs("#!/bin/sh\nexit 5\n", script);
    /* The script must be closed before it runs: its text may still be buffered, and Linux refuses
       to execute a file open for writing. */
    fclose(script);
    CHECK_INT(chmod(quotes, 0755), 0);
    CHECK_INT(zq_Exec(lit(quotes), lit("")), 5);
    CHECK_INT(zq_Chain(lit(quotes)), 5);
    unlink(quotes);
    /* A name holding a NUL names nothing: the text cut there is another. */
    CHECK_INT(zq_MkDir(zq_tempNew("sub\0x", 5)), -1);
    /* Cut at the NUL, this would run /bin/true and give 0, so -1 shows that the full length was
       examined. */
    CHECK_INT(zq_Exec(zq_tempNew("/bin/true\0x", 11), lit("")), -1);
    CHECK_INT(zq_Shell(zq_tempNew("exit 0\0x", 8)), -1);
    unlink("a.txt");
    unlink("b.dat");
    ZQSTRING *back = zq_tempNew(saved, strlen(saved));
    CHECK_INT(zq_ChDir(back), 0);
    /* rmdir succeeds on an empty directory only, so this also shows that no test file was left
       behind. */
    CHECK_INT(rmdir(dir), 0);

    CHECK(strchr(rtText(zq_ExePath()), '/') != NULL);
    double before = zq_Timer();
    CHECK_INT(zq_SleepEx(30, 1), 0);
    CHECK_INT(zq_SleepEx(30, 7), ZQ_ERR_ILLEGAL_CALL);
    CHECK_INT(zq_Sleep(30), 0);
    double t = zq_Timer();
    /* Two sleeps of 30 ms should take 0.06 s; 0.05 leaves some slack. A smaller second reading
       means that the timer wrapped at midnight. */
    CHECK(t - before >= 0.05 || t < before);
    CHECK(t >= 0 && t < 86400);
    ZQSTRING *date = zq_Date(), *time = zq_Time();
    CHECK_INT(ZQ_STRLEN(date), 10);
    CHECK(date->data[2] == '-' && date->data[5] == '-');
    CHECK_INT(ZQ_STRLEN(time), 8);
    CHECK(time->data[2] == ':' && time->data[5] == ':');
    zq_hStrDelTemp(date);
    zq_hStrDelTemp(time);

    void *lib = zq_DylibLoad(lit("libm.so.6"));
    CHECK(lib != NULL);
    double (*cosine)(double) = (double (*)(double))zq_DylibSymbol(lib, lit("cos"));
    CHECK(cosine && cosine(0.0) == 1.0);
    CHECK(zq_DylibSymbol(lib, lit("no_such_symbol")) == NULL);
    CHECK_INT(zq_DylibFree(lib), 0);
    CHECK(zq_DylibLoad(lit("no-such-library")) == NULL);
    /* Comes last so that a descriptor left unreleased by an earlier call shows up here. */
    CHECK_INT(zq_tempInUse(), 0);
    return rtReport("rt-system");
}
