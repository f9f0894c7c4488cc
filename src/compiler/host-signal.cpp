// host-signal: removing what the run made when a signal ends it.
//
// The lists are written only outside the handler and published through
// lock-free atomics: a node is complete before the list head points to it,
// and an output record before the count covers it. The handler interrupts
// the one thread at any point and so always sees whole records.
#include "host-signal.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct CleanupNode {
    std::atomic<char *> name; // null once forgotten
    CleanupNode *next;
};

// An output being written, and what its name held when the step began.
struct PendingOutput {
    char *name;
    bool existed;
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
};

constexpr int pendingOutputMax = 4;
constexpr int handledSignals[] = {SIGPIPE, SIGTERM, SIGINT, SIGHUP};

struct SignalState {
    std::atomic<CleanupNode *> files;
    std::atomic<CleanupNode *> folders; // newest first
    PendingOutput outputs[pendingOutputMax];
    std::atomic<int> outputCount;
    std::atomic<int> child;
};

SignalState signalState;

static_assert(std::atomic<CleanupNode *>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

void push(std::atomic<CleanupNode *> &list, const char *name) {
    if (name == nullptr || *name == '\0') return;
    auto *node = static_cast<CleanupNode *>(std::malloc(sizeof(CleanupNode)));
    if (node == nullptr) return;
    new (node) CleanupNode{{strdup(name)}, list.load()};
    list.store(node);
}

void freeList(std::atomic<CleanupNode *> &list) {
    CleanupNode *node = list.exchange(nullptr);
    while (node != nullptr) {
        CleanupNode *next = node->next;
        std::free(node->name.load());
        std::free(node);
        node = next;
    }
}

// ---- inside the handler --------------------------------------------------------

void pause10ms() {
    timespec delay = {0, 10 * 1000 * 1000};
    while (nanosleep(&delay, &delay) != 0 && errno == EINTR) {
    }
}

// Asks the running tool to end as the run ends (a dead pipe ends it like
// SIGTERM), gives it five seconds to clean up after itself, then kills it;
// either way it is reaped before anything is removed.
void stopChild(int sig) {
    pid_t pid = signalState.child.load();
    if (pid <= 0) return;
    int status;
    // Reaped already, or ended just now: nothing to stop.
    if (waitpid(pid, &status, WNOHANG) != 0) return;
    kill(pid, sig == SIGPIPE ? SIGTERM : sig);
    for (int i = 0; i < 500; i++) {
        if (waitpid(pid, &status, WNOHANG) != 0) return;
        pause10ms();
    }
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// An output the interrupted step changed or made; one it never touched stays.
bool outputChanged(const PendingOutput &out) {
    struct stat now;
    if (lstat(out.name, &now) != 0 || !S_ISREG(now.st_mode)) return false;
    return !out.existed || now.st_dev != out.device || now.st_ino != out.inode ||
           now.st_size != out.size || now.st_mtim.tv_sec != out.modified.tv_sec ||
           now.st_mtim.tv_nsec != out.modified.tv_nsec;
}

extern "C" void onSignal(int sig) {
    int savedErrno = errno;
    stopChild(sig);
    int count = signalState.outputCount.load();
    for (int i = 0; i < count && i < pendingOutputMax; i++)
        if (outputChanged(signalState.outputs[i])) unlink(signalState.outputs[i].name);
    for (CleanupNode *n = signalState.files.load(); n != nullptr; n = n->next) {
        char *name = n->name.load();
        if (name != nullptr) unlink(name);
    }
    for (CleanupNode *n = signalState.folders.load(); n != nullptr; n = n->next) {
        char *name = n->name.load();
        if (name != nullptr) rmdir(name);
    }
    // End with the signal itself, so the caller sees what ended the run.
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    errno = savedErrno;
    _exit(128 + sig);
}

} // namespace

void hostSignalInstall() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onSignal;
    hostSignalHandledSet(&action.sa_mask);
    for (int sig : handledSignals) {
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        sigaction(sig, &action, nullptr);
    }
}

void hostSignalReset() {
    hostSignalEndOutputs();
    freeList(signalState.files);
    freeList(signalState.folders);
    signalState.child.store(0);
}

void hostSignalAddFile(const char *name) { push(signalState.files, name); }

void hostSignalForgetFile(const char *name) {
    if (name == nullptr) return;
    for (CleanupNode *n = signalState.files.load(); n != nullptr; n = n->next) {
        char *stored = n->name.load();
        if (stored != nullptr && std::strcmp(stored, name) == 0) {
            n->name.store(nullptr);
            std::free(stored);
        }
    }
}

void hostSignalAddFolder(const char *name) { push(signalState.folders, name); }

void hostSignalBeginOutput(const char *name) {
    int count = signalState.outputCount.load();
    if (name == nullptr || *name == '\0' || count >= pendingOutputMax) return;
    PendingOutput &out = signalState.outputs[count];
    std::free(out.name);
    out = PendingOutput{};
    out.name = strdup(name);
    if (out.name == nullptr) return;
    struct stat before;
    if (lstat(name, &before) == 0) {
        out.existed = true;
        out.device = before.st_dev;
        out.inode = before.st_ino;
        out.size = before.st_size;
        out.modified = before.st_mtim;
    }
    signalState.outputCount.store(count + 1);
}

void hostSignalEndOutputs() { signalState.outputCount.store(0); }

void hostSignalHandledSet(sigset_t *set) {
    sigemptyset(set);
    for (int sig : handledSignals) sigaddset(set, sig);
}

void hostSignalSetChild(int pid) { signalState.child.store(pid); }
