// host: the Linux layer under the dos host: directories, the environment,
// numbered files and the console.
#include "host.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// One open file: its stream, the name it was opened under, and whether a
// write to it has failed (a full device, say), which its close reports.
struct HostFile {
    FILE *stream;
    std::string name;
    bool writeFailed;
};

// The open files: slot i holds file number i + 1, a null stream when free;
// the names of written files whose writes or close failed, until taken.
struct HostFileState {
    std::vector<HostFile> files;
    std::vector<std::string> failedWrites;
};

static HostFileState hostFiles;

static HostFile *slotOf(int32_t fileNumber) {
    if (fileNumber < 1 || fileNumber > (int32_t)hostFiles.files.size())
        return nullptr;
    HostFile *slot = &hostFiles.files[fileNumber - 1];
    return slot->stream != nullptr ? slot : nullptr;
}

static FILE *fileOf(int32_t fileNumber) {
    HostFile *slot = slotOf(fileNumber);
    return slot != nullptr ? slot->stream : nullptr;
}

// Closes the slot's stream; a file whose writes or close failed is remembered
// by name.
static bool closeSlot(HostFile &slot) {
    bool ok = std::fclose(slot.stream) == 0 && !slot.writeFailed;
    if (!ok)
        hostFiles.failedWrites.push_back(slot.name);
    slot.stream = nullptr;
    slot.name.clear();
    slot.writeFailed = false;
    return ok;
}

// Any processor this runs on is at least a 686 as far as the compiler cares.
int32_t hostCpuFamily() { return 6; }

// ---- the work stack ----------------------------------------------------------

struct WorkCall {
    int (*main)(int, char **);
    int argc;
    char **argv;
    sigset_t mask; // the signal mask the program started with
    int result;
};

static void *runWorkCall(void *arg) {
    auto *call = static_cast<WorkCall *>(arg);
    pthread_sigmask(SIG_SETMASK, &call->mask, nullptr);
    call->result = call->main(call->argc, call->argv);
    return nullptr;
}

// The pages of the stack are only reserved: what the compile never reaches
// costs nothing.
// The waiting thread blocks every signal it can, so a signal sent to the
// process (an interrupt, a hang-up) reaches the compile, whose handlers know
// the tool it runs and the files it made, as in a program of one thread.
int hostRunOnWorkStack(int (*main)(int, char **), int argc, char **argv) {
    WorkCall call{main, argc, argv, {}, 0};
    sigset_t all;
    sigfillset(&all);
    if (pthread_sigmask(SIG_BLOCK, &all, &call.mask) != 0) return main(argc, argv);
    pthread_attr_t attr;
    bool started = false;
    pthread_t worker;
    if (pthread_attr_init(&attr) == 0) {
        started = pthread_attr_setstacksize(&attr, hostWorkStackBytes) == 0 &&
                  pthread_create(&worker, &attr, runWorkCall, &call) == 0;
        pthread_attr_destroy(&attr);
    }
    if (!started) {
        pthread_sigmask(SIG_SETMASK, &call.mask, nullptr);
        return main(argc, argv);
    }
    pthread_join(worker, nullptr);
    return call.result;
}

std::string hostExeDirectory() {
    std::vector<char> buffer(4096);
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return "";
    std::string path(buffer.data(), (size_t)n);
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return "";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string hostCurrentDirectory() {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (buffer.size() >= 65536)
            return "";
        buffer.resize(buffer.size() * 2);
    }
    std::string dir(buffer.data());
    if (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

const char *hostGetEnv(const char *name) { return name != nullptr ? std::getenv(name) : nullptr; }

// ---- numbered files --------------------------------------------------------

int32_t hostFileOpen(const char *name, int32_t mode) {
    if (name == nullptr || *name == '\0')
        return 0;
    FILE *f = nullptr;
    switch (mode) {
    case hfmInput: f = std::fopen(name, "rb"); break;
    case hfmOutput: f = std::fopen(name, "wb"); break;
    case hfmAppend: f = std::fopen(name, "ab"); break;
    case hfmBinary:
        f = std::fopen(name, "r+b");
        if (f == nullptr)
            f = std::fopen(name, "w+b");
        break;
    case hfmBinaryRead: f = std::fopen(name, "rb"); break;
    default: return 0;
    }
    if (f == nullptr)
        return 0;
    // A directory opens for reading here but never on the DOS host: refused.
    struct stat info;
    if (mode != hfmOutput && mode != hfmAppend &&
        (fstat(fileno(f), &info) != 0 || S_ISDIR(info.st_mode))) {
        std::fclose(f);
        return 0;
    }
    for (size_t i = 0; i < hostFiles.files.size(); i++) {
        if (hostFiles.files[i].stream == nullptr) {
            hostFiles.files[i] = HostFile{f, name, false};
            return (int32_t)i + 1;
        }
    }
    hostFiles.files.push_back(HostFile{f, name, false});
    return (int32_t)hostFiles.files.size();
}

bool hostFileClose(int32_t fileNumber) {
    if (fileNumber == 0) {
        bool ok = true;
        for (HostFile &slot : hostFiles.files)
            if (slot.stream != nullptr && !closeSlot(slot))
                ok = false;
        return ok;
    }
    HostFile *slot = slotOf(fileNumber);
    return slot == nullptr || closeSlot(*slot);
}

std::vector<std::string> hostFileTakeFailedWrites() {
    std::vector<std::string> names;
    names.swap(hostFiles.failedWrites);
    return names;
}

bool hostFileLineInput(int32_t fileNumber, std::string &line) {
    line.clear();
    FILE *f = fileOf(fileNumber);
    if (f == nullptr)
        return false;
    int c = std::fgetc(f);
    if (c == EOF)
        return false;
    for (; c != EOF; c = std::fgetc(f)) {
        if (c == '\n')
            break;
        if (c == '\r') {
            int next = std::fgetc(f);
            if (next != '\n' && next != EOF)
                std::ungetc(next, f);
            break;
        }
        line.push_back((char)c);
    }
    return true;
}

int32_t hostFileRead(int32_t fileNumber, void *buffer, int32_t size) {
    FILE *f = fileOf(fileNumber);
    if (f == nullptr || buffer == nullptr || size <= 0)
        return 0;
    return (int32_t)std::fread(buffer, 1, (size_t)size, f);
}

bool hostFileWrite(int32_t fileNumber, const void *data, int32_t size) {
    HostFile *slot = slotOf(fileNumber);
    if (slot == nullptr || size < 0)
        return false;
    if (size == 0)
        return true;
    if (std::fwrite(data, 1, (size_t)size, slot->stream) == (size_t)size)
        return true;
    slot->writeFailed = true;
    return false;
}

bool hostFilePrint(int32_t fileNumber, const std::string &text) {
    return hostFileWrite(fileNumber, text.data(), (int32_t)text.size());
}

int64_t hostFilePosition(int32_t fileNumber) {
    FILE *f = fileOf(fileNumber);
    if (f == nullptr)
        return 0;
    long pos = std::ftell(f);
    return pos < 0 ? 0 : (int64_t)pos + 1;
}

bool hostFileSeek(int32_t fileNumber, int64_t position) {
    FILE *f = fileOf(fileNumber);
    if (f == nullptr || position < 1)
        return false;
    return std::fseek(f, (long)(position - 1), SEEK_SET) == 0;
}

int64_t hostFileLength(int32_t fileNumber) {
    FILE *f = fileOf(fileNumber);
    if (f == nullptr)
        return -1;
    std::fflush(f);
    long here = std::ftell(f);
    if (here < 0 || std::fseek(f, 0, SEEK_END) != 0)
        return -1;
    long end = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    return end;
}

bool hostFileEof(int32_t fileNumber) {
    FILE *f = fileOf(fileNumber);
    if (f == nullptr)
        return true;
    int c = std::fgetc(f);
    if (c == EOF)
        return true;
    std::ungetc(c, f);
    return false;
}

bool hostFileDelete(const char *name) { return name != nullptr && std::remove(name) == 0; }

bool hostFileRename(const char *from, const char *to) {
    return from != nullptr && to != nullptr && std::rename(from, to) == 0;
}

HostCreateResult hostFileCreateNew(const char *name) {
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        close(fd);
        return hcrMade;
    }
    if (errno == EEXIST)
        return hcrTaken;
    return errno == ENOENT || errno == ENOTDIR ? hcrNoFolder : hcrRefused;
}

int64_t hostFileLengthByName(const char *name) {
    if (name == nullptr)
        return -1;
    FILE *f = std::fopen(name, "rb");
    if (f == nullptr)
        return -1;
    int64_t length = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        length = std::ftell(f);
    std::fclose(f);
    return length;
}

// ---- console -----------------------------------------------------------------

void hostConsoleLine(const std::string &text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void hostConsoleText(const std::string &text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}
