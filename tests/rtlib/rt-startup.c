/* Program start and end: a module constructor that runs before main may
   already print and use strings; zq_End flushes what was printed and ends
   with its exit code; the library's destructor runs after the program's. */
#include "rt-test.h"

static ZQSTRING early;

__attribute__((constructor)) static void moduleConstructor(void)
{
    zq_StrAssign(&early, -1, "from a constructor", 0, 0);
    zq_PrintString(0, &early, 1);
}

__attribute__((destructor)) static void moduleDestructor(void)
{
    zq_PrintString(0, zq_StrAllocTempDescZ("module destructor"), 1);
    zq_StrDelete(&early);
}

static void endWithCode(void)
{
    zq_PrintString(0, zq_StrAllocTempDescZ("unflushed"), 0);
    zq_End(3);
}

int main(int argc, char **argv)
{
    char *args[] = {argv[0], "one", NULL};
    (void)argc;
    zq_Init(2, args, 3);
    CHECK_INT(zq_runtime.argc, 2);
    CHECK_INT(zq_runtime.dialect, 3);
    zq_Init(0, NULL, 0); /* a library's start passes no arguments */
    CHECK_INT(zq_runtime.argc, 0);
    CHECK_STR(early.data, "from a constructor");
    uint32_t cpu = zq_CpuDetect();
    CHECK((cpu >> 28) >= 6);
#if defined(__x86_64__)
    CHECK((cpu & 0x6000000) == 0x6000000);
#endif
    /* What the child printed before zq_End reaches its output. */
    int fds[2];
    if (pipe(fds) == 0) {
        fflush(stdout);
        pid_t pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            endWithCode();
        }
        close(fds[1]);
        char buf[256];
        size_t k = 0;
        ssize_t n;
        while (k < sizeof buf - 1 && (n = read(fds[0], buf + k, sizeof buf - 1 - k)) > 0)
            k += (size_t)n;
        buf[k] = '\0';
        int status = 0;
        waitpid(pid, &status, 0);
        CHECK_INT(WEXITSTATUS(status), 3);
        CHECK_STR(buf, "unflushedmodule destructor\n");
        close(fds[0]);
    }
    return rtReport("rt-startup");
}
