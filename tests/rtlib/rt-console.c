/* The console: on a terminal CLS, LOCATE, COLOR and VIEW PRINT send ANSI
   sequences; when standard output is not a terminal only the text goes
   out. CSRLIN and POS follow what was printed; WIDTH sets and answers the
   width; INKEY and GETKEY read standard input. */
#define _XOPEN_SOURCE 600
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>

#include "rt-test.h"

/* Has to be called again whenever descriptor 1 changes, so that the runtime looks afresh at
   whether it is a terminal. */
void zq_consoleStartup(void);

static ZQSTRING *lit(const char *z)
{
    /* Makes a temporary string that the called function must release; main checks that none is
       left. */
    return zq_StrAllocTempDescZEx(z, (intptr_t)strlen(z));
}

static void testPlainOutput(void)
{
    capBegin();
    zq_consoleStartup(); /* standard output is a file now */
    zq_Cls(-65536);
    zq_PrintString(0, lit("ab"), 0);
    CHECK_INT(zq_Locate(3, 5, -1, 0, 0), 0);
    zq_Color(4, 1, 0);
    CHECK_INT(zq_GetY(), 3);
    CHECK_INT(zq_GetX(), 5);
    zq_PrintString(0, lit("cd"), 1);
    CHECK_INT(zq_GetY(), 4);
    CHECK_INT(zq_Pos(0), 1);
    zq_PrintString(0, lit("x"), 0);
    /* The width is in the low 16 bits and the height above them: 80 + 25 * 65536 = 1638480. */
    CHECK_INT(zq_Width(-1, -1), 80 | (25 << 16));
    CHECK_INT(zq_Width(20, -1), 0);
    zq_PrintString(0, lit("y"), 2); /* the zone at 14 still fits */
    zq_PrintString(0, lit("z"), 2); /* the next one does not: new line */
    zq_PrintString(0, lit("w"), 1);
    CHECK_INT(zq_Width(0, -1), ZQ_ERR_ILLEGAL_CALL);
    CHECK_INT(zq_WidthDev(lit("SCRN:"), -1), 20);
    CHECK_INT(zq_WidthDev(lit("LPT1:"), 60), 0);
    CHECK_INT(zq_WidthDev(lit("NUL:"), 60), ZQ_ERR_BAD_FILE_NUMBER);
    zq_Width(80, -1);
    CHECK_INT(zq_Locate(30, 1, -1, 0, 0), ZQ_ERR_ILLEGAL_CALL);
    CHECK_INT(zq_ConsoleView(2, 10), 0);
    CHECK_INT(zq_ConsoleView(5, 99), ZQ_ERR_ILLEGAL_CALL);
    zq_ConsoleView(0, 0);
    /* LOCATE moved the tracked position but sent nothing, so "ab" and "cd" stand together. */
    CHECK_STR(capEnd(), "abcd\nxy            z\nw\n");
}

static void testTerminal(void)
{
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) || unlockpt(master)) {
        printf("no pseudo-terminal: skipped\n");
        return;
    }
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    /* Text still buffered must go to the old output before descriptor 1 is switched; the second
       flush does the same for the terminal. */
    fflush(stdout);
    int saved = dup(1);
    dup2(slave, 1);
    zq_consoleStartup();
    zq_Cls(-65536);
    zq_Locate(3, 5, 0, 0, 0);
    zq_Color(12, 1, 0);
    zq_Color(0, 2, 1);
    zq_ConsoleView(2, 10);
    zq_PrintString(0, lit("t"), 0);
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    char buf[256];
    size_t k = 0;
    struct pollfd p = {master, POLLIN, 0};
    /* The slave stays open, so no end of file arrives; 200 ms of silence ends the reading instead. */
    while (k < sizeof buf - 1 && poll(&p, 1, 200) > 0) {
        ssize_t n = read(master, buf + k, sizeof buf - 1 - k);
        if (n <= 0)
            break;
        k += (size_t)n;
    }
    buf[k] = '\0';
    /* The second COLOR call changes only the background: 91 stays and 44 becomes 42. VIEW PRINT
       also moves the cursor to the top of its region. */
    CHECK_STR(buf, "\x1b[2J\x1b[H\x1b[3;5H\x1b[?25l\x1b[91;44m\x1b[91;42m\x1b[2;10r\x1b[2;1Ht");
    close(slave);
    close(master);
    zq_consoleStartup();
    zq_ConsoleView(0, 0);
    zq_Color(7, 0, 0);
}

static void testKeys(void)
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    int saved = dup(0);
    /* The pipe stands in for the keyboard; while it is empty INKEY must answer with empty text and
       not wait. */
    dup2(fds[0], 0);
    CHECK_STR(rtText(zq_Inkey()), "");
    ssize_t w = write(fds[1], "kA", 2);
    (void)w;
    CHECK_STR(rtText(zq_Inkey()), "k");
    CHECK_INT(zq_Getkey(), 'A');
    /* This closes the only write end, so reads now meet end of file and GETKEY returns 0 instead
       of blocking. */
    close(fds[1]);
    CHECK_STR(rtText(zq_Inkey()), "");
    CHECK_INT(zq_Getkey(), 0);
    dup2(saved, 0);
    close(saved);
    close(fds[0]);
}

static void segv(void)
{
    zq_InitSignals();
    raise(SIGSEGV);
}

int main(void)
{
    testPlainOutput();
    testTerminal();
    testKeys();
    char err[256];
    /* The signal ends the process, so it is raised in a child, whose exit status is the error
       number. */
    CHECK_INT(rtInChild(segv, err, sizeof err), 12);
    CHECK_STR(err, "\nRuntime error 12 (segmentation violation signal)\n");
    CHECK_INT(zq_tempInUse(), 0);
    return rtReport("rt-console");
}
