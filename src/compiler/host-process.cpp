// host-process: starting external programs without a command shell, so no
// file or library name in a command line is ever read by a shell.
#include "host-process.h"

#include "host-signal.h"

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

std::vector<std::string> hostSplitCommandTail(const char *tail) {
    std::vector<std::string> words;
    if (tail == nullptr)
        return words;
    const char *p = tail;
    for (;;) {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
            p++;
        if (*p == 0)
            break;
        std::string word;
        bool quoted = false;
        while (*p != 0 && (quoted || (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n'))) {
            if (*p == '"')
                quoted = !quoted;
            else
                word += *p;
            p++;
        }
        words.push_back(word);
    }
    return words;
}

// The argument vector: the path as argv[0], then the words of the tail.
struct SpawnArgs {
    std::vector<std::string> words;
    std::vector<char *> argv;

    SpawnArgs(const char *path, const char *tail) : words(hostSplitCommandTail(tail)) {
        words.insert(words.begin(), path);
        for (std::string &w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
    }
};

// Starts the program with the signals that end the run blocked until the
// signal handler knows the child: a run ended at any moment then stops the
// tool it started. The child gets the signal mask the run had.
static int spawnTool(pid_t *pid, const char *path, const posix_spawn_file_actions_t *actions,
                     char *const argv[]) {
    sigset_t handled, old;
    hostSignalHandledSet(&handled);
    pthread_sigmask(SIG_BLOCK, &handled, &old);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setsigmask(&attr, &old);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    int rc = posix_spawn(pid, path, actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (rc == 0)
        hostSignalSetChild(*pid);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return rc;
}

static int32_t waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            hostSignalSetChild(0);
            return -1;
        }
    }
    hostSignalSetChild(0);
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 1;
}

int32_t hostRunProcess(const char *path, const char *tail, bool discardOutput) {
    if (path == nullptr || *path == 0)
        return -1;
    // The tool's output must follow everything printed so far.
    std::fflush(stdout);
    std::fflush(stderr);
    SpawnArgs args(path, tail);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (discardOutput)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int rc = spawnTool(&pid, path, &actions, args.argv.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    return waitFor(pid);
}

bool hostCaptureFirstLine(const char *path, const char *tail, std::string &line) {
    line.clear();
    if (path == nullptr || *path == 0)
        return false;
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    std::fflush(stdout);
    std::fflush(stderr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    SpawnArgs args(path, tail);
    pid_t pid;
    int rc = spawnTool(&pid, path, &actions, args.argv.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    // Read everything, so the child never blocks on a full pipe; keep line one.
    std::string all;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (all.find('\n') == std::string::npos)
            all.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    waitFor(pid);
    size_t end = all.find_first_of("\r\n");
    line = all.substr(0, end);
    return true;
}
