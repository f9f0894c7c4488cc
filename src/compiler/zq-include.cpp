// zq-include: #include and -include: the search for the file, the once
// rules, the stack of saved input files, the -showincludes tree and the
// normalisation of include paths.
#include "zq-include.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "diag.h"
#include "hash.h"
#include "hlp.h"
#include "host.h"
#include "lex.h"
#include "list.h"
#include "parser.h"
#include "zq-module.h"

// The include state of one module: the saved input files of the open
// includes, every key of the included-file sets (the sets share keys and
// own none of them) and, for each key, the name its file was first read
// under.
struct IncludeState {
    InputFileContext *stack; // coreIncludeStackSize records
    std::vector<char *> keys;
    std::unordered_map<const char *, std::string> names;
};

static IncludeState includes;

constexpr size_t pathLimit = corePathSize - 1;

static bool isSep(char c) {
    return c == '/' || c == '\\';
}

static std::string cutPath(std::string path) {
    if (path.size() > pathLimit) path.resize(pathLimit);
    return path;
}

static bool isAbsoluteName(const std::string &name) {
    return (!name.empty() && isSep(name[0])) || pathHasDrive(name.c_str());
}

void coreIncludeStackCreate() {
    includes.stack = static_cast<InputFileContext *>(
        calloc(coreIncludeStackSize, sizeof(InputFileContext)));
    includes.keys.clear();
}

void coreIncludeStackFree() {
    free(includes.stack);
    includes.stack = nullptr;
    includes.names.clear();
    for (char *key : includes.keys) free(key);
    includes.keys.clear();
}

// ---- the sets of included files ----

// Upper-cased ASCII letters and one separator, so that names differing in
// case or in "/" versus "\" meet.
static char *makeKey(const char *path) {
    char *key = static_cast<char *>(malloc(strlen(path) + 1));
    zstrUpperCopy(path, key);
    pathSetSeparators(key, '/');
    return key;
}

const char *coreFileSetHas(HashTable *set, const char *path) {
    char *key = makeKey(path);
    auto *found = static_cast<const char *>(htabFind(set, key));
    free(key);
    return found;
}

const char *coreFileSetAdd(HashTable *set1, HashTable *set2, const char *path) {
    char *key = makeKey(path);
    auto *stored = static_cast<const char *>(htabFind(set2, key));
    if (stored != nullptr) {
        free(key);
    } else {
        includes.keys.push_back(key);
        htabInsert(set2, key, key, htabHashNotGiven);
        stored = key;
    }
    includes.names.try_emplace(stored, path);
    if (set1 != nullptr && htabFind(set1, stored) == nullptr)
        htabInsert(set1, stored, const_cast<char *>(stored), htabHashNotGiven);
    return stored;
}

const char *coreFileKeyName(const char *key) {
    if (key == nullptr) return nullptr;
    auto found = includes.names.find(key);
    return found != includes.names.end() ? found->second.c_str() : key;
}

void coreMarkPragmaOnce() {
    const char *name = core.inputFile.name;
    if (name[0] == '\0' || coreFileSetHas(&core.pragmaOnceFiles, name) != nullptr) return;
    coreFileSetAdd(&core.pragmaOnceFiles, &core.includedFiles, name);
}

void coreSetCurrentFileName(const char *name) {
    std::string path = cutPath(name != nullptr ? name : "");
    memcpy(core.inputFile.name, path.c_str(), path.size() + 1);
    core.inputFile.includedItem = coreFileSetAdd(nullptr, &core.includedFiles, core.inputFile.name);
}

// ---- -showincludes ----

void coreShowIncludeLine(int32_t level, const char *name) {
    std::string line;
    for (int32_t i = 0; i < level; i++) line += " |  ";
    line += name;
    hostConsoleLine(line);
}

void coreShowSkippedInclude(const char *path) {
    if (!coreOptionGet(optShowIncludes)) return;
    std::string text = "(" + pathRelativeToCurrent(path) + ")";
    coreShowIncludeLine(core.includeDepth + 1, text.c_str());
}

// ---- paths ----

bool coreAbsolutizePath(char *path) {
    if (path == nullptr || path[0] == '\0') return false;
    if (path[1] == ':') return true;
    if (!isSep(path[0])) return false;
    if (isSep(path[1])) return true;
    // A path from the root of the input file's drive, where it has one.
    std::string dir = coreInputFileDir();
    if (pathHasDrive(dir.c_str())) {
        std::string full = cutPath(dir.substr(0, 2) + path);
        memcpy(path, full.c_str(), full.size() + 1);
    }
    return true;
}

int32_t corePathRootLen(const char *path) {
    if (path == nullptr || path[0] == '\0') return 0;
    if (isSep(path[0]) && isSep(path[1])) return 2;
    if (path[1] == ':') return 3;
    return 1;
}

// Copies the path onto itself component by component; a stack of the
// component starts (the root at the bottom) lets ".." step back.
bool corePathCollapseDots(char *path) {
    int32_t root = corePathRootLen(path);
    int32_t length = int32_t(strlen(path));
    if (root > length) return true;
    std::vector<int32_t> starts{root};
    int32_t write = root;
    int32_t chars = 0, dots = 0;
    for (int32_t read = root; read < length; read++) {
        char c = path[read];
        if (!isSep(c)) {
            path[write++] = c;
            chars++;
            if (c == '.') dots++;
            continue;
        }
        if (chars == 0 || (chars == 1 && dots == 1)) {
            write = starts.back();
        } else if (chars == 2 && dots == 2) {
            if (starts.size() > 1) starts.pop_back();
            write = starts.back();
        } else {
            path[write++] = c;
            starts.push_back(write);
        }
        chars = dots = 0;
    }
    path[write] = '\0';
    return true;
}

// ---- #include ----

// The first existing file of: beside the including file, the name as given,
// the include directories. A name that is absolute is only taken as given.
static std::string findInclude(const std::string &name) {
    bool absolute = isAbsoluteName(name);
    std::vector<std::string> candidates;
    if (!absolute) candidates.push_back(pathDirectory(core.inputFile.name) + name);
    candidates.push_back(name);
    if (!absolute)
        for (auto *dir = static_cast<char **>(poolListFirst(&core.includeDirs)); dir != nullptr;
             dir = static_cast<char **>(poolListNext(dir)))
            candidates.push_back(std::string(*dir) + hostPathSep + name);
    for (std::string &candidate : candidates) {
        candidate = cutPath(candidate);
        pathSetSeparators(candidate, hostPathSep);
        if (fileExists(candidate.c_str())) return candidate;
    }
    return std::string();
}

static void includeFailed(const char *text) {
    diagErrorAt(23, text, 0, dfTextAfterComma | dfTextQuoted, nullptr);
    diagSuppress();
}

void coreEnterInclude(const char *name, zqbool isOnce) {
    if (core.includeDepth >= coreIncludeStackSize) {
        diagError(27, false, nullptr);
        diagSuppress();
        return;
    }
    // Messages name the file as written; the search uses host separators.
    const std::string written = name != nullptr ? name : "";
    std::string given = written;
    pathSetSeparators(given, hostPathSep);
    std::string found = findInclude(given);
    if (found.empty()) {
        if (coreOptionGet(optShowIncludes)) {
            std::string text = written + " (not found in include dirs)";
            coreShowIncludeLine(core.includeDepth + 1, text.c_str());
        }
        includeFailed(written.c_str());
        return;
    }

    char path[corePathSize];
    memcpy(path, found.c_str(), found.size() + 1);
    if (!coreAbsolutizePath(path)) {
        std::string full = cutPath(currentDirectory() + hostPathSep + path);
        memcpy(path, full.c_str(), full.size() + 1);
        if (!coreAbsolutizePath(path)) {
            includeFailed(path);
            return;
        }
    }
    corePathCollapseDots(path);
    pathSetSeparators(path, hostPathSep);

    if ((isOnce && coreFileSetHas(&core.includeOnceFiles, path) != nullptr) ||
        coreFileSetHas(&core.pragmaOnceFiles, path) != nullptr) {
        coreShowSkippedInclude(path);
        return;
    }
    const char *key = coreFileSetAdd(&core.includeOnceFiles, &core.includedFiles, path);

    includes.stack[core.includeDepth++] = core.inputFile;
    memcpy(core.inputFile.name, path, strlen(path) + 1);
    core.inputFile.includedItem = key;
    if (coreOptionGet(optShowIncludes))
        coreShowIncludeLine(core.includeDepth, pathRelativeToCurrent(path).c_str());

    core.inputFile.fileNumber = hostFileOpen(path, hfmBinaryRead);
    if (core.inputFile.fileNumber == 0) {
        // Reported at the directive, in the including file.
        core.inputFile = includes.stack[--core.includeDepth];
        includeFailed(written.c_str());
        return;
    }
    core.inputFile.encoding = fileSkipBom(core.inputFile.fileNumber);

    lexerPushContext();
    lexerInit(-1, 0);
    parseModule();
    lexerPopContext();

    hostFileClose(core.inputFile.fileNumber);
    core.inputFile = includes.stack[--core.includeDepth];
}
