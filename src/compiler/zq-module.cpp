// zq-module: the compile of one source module: every subsystem started in a
// fixed order and ended again, the module file opened, the backend output
// opened and closed around the parse, the restart words, the module's names
// and directories and its library sets.
#include "zq-module.h"

#include <cstring>

#include "ast.h"
#include "diag.h"
#include "hash.h"
#include "hlp.h"
#include "host.h"
#include "ir.h"
#include "lex.h"
#include "list.h"
#include "objinfo.h"
#include "parser.h"
#include "rtl.h"
#include "stack.h"
#include "symb-define.h"
#include "symb.h"
#include "zq-include.h"

constexpr int32_t libSetBuckets = 5;
constexpr int32_t includedFileBuckets = 256;
constexpr int32_t compoundStackChunk = 128;

// Copies text into a fixed field, cut to the field.
static void copyCut(char *field, size_t fieldSize, const char *text) {
    // The length is capped at fieldSize - 1, so the NUL has room in the field; a field of 8 bytes
    // keeps at most 7 characters. A null text counts as length 0, skips the memcpy and leaves an
    // empty field.
    size_t n = text != nullptr ? strnlen(text, fieldSize - 1) : 0;
    if (n > 0) memcpy(field, text, n);
    field[n] = '\0';
}

// ---- module begin and end ----

static void setLangIntTypes() {
    static constexpr int32_t qbTypes[8] = {5, 5, 6, 11, 12, 13, 14, 15};
    if (coreOptionGet(optDialect) == dlQb) {
        memcpy(core.langIntTypes, qbTypes, sizeof qbTypes);
        return;
    }
    // Only slots 5 and 6 follow the CPU: 8 and 9 when it is 64-bit, 13 and 14 otherwise. The qb
    // table above does not depend on the CPU at all.
    bool wide = coreCpuIs64() != zqFalse;
    const int32_t types[8] = {8, 8, 9, 8, 9, wide ? 8 : 13, wide ? 9 : 14, 16};
    memcpy(core.langIntTypes, types, sizeof types);
}

// On win32 and cygwin the answer depends on the CPU: false for 64 bits, true otherwise. A target
// without a case of its own gets false.
static zqbool underscoredSymbols() {
    switch (coreOptionGet(optTargetOs)) {
    case osDos:
    case osXbox:
    case osDarwin: return zqTrue;
    case osWin32:
    case osCygwin: return coreCpuIs64() ? zqFalse : zqTrue;
    default: return zqFalse;
    }
}

void coreModuleBegin(zqbool isMain, const char *entryName, int32_t moduleNumber) {
    strSetCreate(&core.libSet, libSetBuckets);
    strSetCreate(&core.libPathSet, libSetBuckets);
    // Only the pending and requested words are cleared here. restartDone and restartsAccepted keep
    // their values, so a module compiled again still knows which restarts have already been
    // carried out.
    core.restartPending = 0;
    core.restartRequested = 0;
    // Clears the list of file keys without freeing them, so it has to run before the module's
    // first coreFileSetAdd.
    coreIncludeStackCreate();

    core.includeDepth = 0;
    core.mainProc = nullptr;
    core.mainInitCall = nullptr;
    copyCut(core.entryName, sizeof core.entryName, entryName);
    core.moduleNumber = moduleNumber;

    int32_t dialect = coreOptionGet(optDialect);
    core.explicitVars = dialect == dlZq ? zqTrue : zqFalse;
    setLangIntTypes();
    core.defaultParamMode = pmByRef;
    core.publicProcs = zqTrue;
    core.escapeStrings = zqFalse;
    core.dynamicArrays = zqFalse;
    core.optionBase = 0;
    core.gosubEnabled = dialect == dlQb ? zqTrue : zqFalse;
    core.ctInfoStarted = zqFalse;

    core.symbolsUnderscored = underscoredSymbols();
    core.ptrByteSize = 0;

    parseStateReset();
    symtabInit(isMain);
    diagInit();
    astStartup();
    irSelectBackend();

    core.wcharIsByte = symtabTypeSize(TypeWord(core.activeTarget.wcharType), nullptr) == 1
                           ? zqTrue
                           : zqFalse;

    // These three tables hold pointers to shared keys which the include state owns; coreFileSetAdd
    // fills them.
    htabCreate(&core.includedFiles, includedFileBuckets, zqFalse);
    htabCreate(&core.includeOnceFiles, includedFileBuckets, zqFalse);
    htabCreate(&core.pragmaOnceFiles, includedFileBuckets, zqFalse);
    stackCreate(&parser.compoundStack, compoundStackChunk, parseCompoundItemSize, zqFalse);

    lexerInit(zqFalse, 0);
    parseModulesInit();
    rtlInitAll();
    // Set last here and cleared first in coreModuleFinish, so the flag is true only while all the
    // subsystems are up.
    core.moduleActive = zqTrue;
}

// Takes things down in nearly the reverse order of coreModuleBegin, so the subsystems started last
// end first.
void coreModuleFinish() {
    core.moduleActive = zqFalse;
    rtlEndAll();
    parseModulesEnd();
    lexerEnd();
    stackDestroy(&parser.compoundStack);
    htabDestroy(&core.includedFiles);
    htabDestroy(&core.pragmaOnceFiles);
    htabDestroy(&core.includeOnceFiles);
    irShutdown();
    astShutdown();
    diagShutdown();
    symtabEnd();
    // Frees the file keys, which the three file tables point at, so it must come after those
    // tables are destroyed.
    coreIncludeStackFree();
    strSetDestroy(&core.libSet);
    strSetDestroy(&core.libPathSet);
    // No source file is open any more: what is reported later (assembling,
    // linking) names no file.
    core.inputFile.name[0] = '\0';
}

// Opens the source, then the backend output, then the preprocessor output if asked for. Each early
// return reports an error and first closes what was opened up to that point, so the caller has
// nothing to clean up.
void coreCompileSourceFile(const char *sourceName, const char *outputName, const char *ppName,
                           zqbool isMain) {
    InputFileContext &input = core.inputFile;
    copyCut(input.name, sizeof input.name, sourceName);
    pathSetSeparators(input.name, hostPathSep);
    // With no first set given, the file goes into includedFiles but not into includeOnceFiles. The
    // call also records the name that coreFileKeyName later returns for this key.
    input.includedItem = coreFileSetAdd(nullptr, &core.includedFiles, input.name);
    input.isMain = isMain;
    input.fileNumber = 0;
    copyCut(core.outFileName, sizeof core.outFileName, outputName);
    core.isMainModule = isMain;

    // A missing file is error 23; one that exists but does not open is error 26.
    if (!fileExists(sourceName)) {
        diagErrorAt(23, sourceName, -1, dfTextAfterComma, nullptr);
        return;
    }
    input.fileNumber = hostFileOpen(input.name, hfmBinaryRead);
    if (input.fileNumber == 0) {
        diagErrorAt(26, sourceName, -1, dfTextAfterComma, nullptr);
        return;
    }
    if (coreOptionGet(optShowIncludes))
        coreShowIncludeLine(0, pathRelativeToCurrent(sourceName).c_str());
    input.encoding = fileSkipBom(input.fileNumber);

    if (!irActiveTable.slotModuleBegin()) {
        diagErrorAt(26, core.outFileName, -1, dfTextAfterComma, nullptr);
        hostFileClose(input.fileNumber);
        input.fileNumber = 0;
        return;
    }
    // Zero means no preprocessor output is open; the close after the parse tests for it.
    core.ppFileNumber = 0;
    if (coreOptionGet(optPreprocessOnly)) {
        core.ppFileNumber = hostFileOpen(ppName, hfmOutput);
        if (core.ppFileNumber == 0) {
            diagErrorAt(26, ppName, -1, dfTextAfterComma, nullptr);
            // The backend's output is closed again, not left open.
            irActiveTable.slotModuleEnd();
            hostFileClose(input.fileNumber);
            input.fileNumber = 0;
            return;
        }
    }

    mainProcOpen();
    // The defines come before the pre-includes, and those before the module's own text, so each
    // step can use the macros of the earlier ones.
    coreEmitCmdlineDefines();
    coreRunPreIncludes();
    // The parse is skipped when a pre-include already asked for a restart or used up the error
    // limit, but the main procedure is still closed and the backend output still ended.
    if (coreKeepGoing()) parseModule();
    mainProcClose();

    if (coreOptionGet(optCtInfo) && !coreCrossCompiling() && coreOptionGet(optOutputKind) == 3)
        coreCtInfoEmit();
    irActiveTable.slotModuleEnd();

    if (core.ppFileNumber > 0) hostFileClose(core.ppFileNumber);
    core.ppFileNumber = 0;
    hostFileClose(input.fileNumber);
    input.fileNumber = 0;
    // Runs after the closes above, because a write can also fail at the close.
    coreReportFailedWrites();

    // Skipped when the compile was stopped early: labels defined in the unread rest of the source
    // would be reported as undefined.
    if (coreKeepGoing()) symtabReportUndefinedLabels(symtab.globalNs.table.members.head);
}

void coreReportFailedWrites() {
    for (const std::string &name : hostFileTakeFailedWrites()) {
        diagErrorAt(26, name.c_str(), -1, dfTextAfterComma, nullptr);
        hostFileDelete(name.c_str());
    }
}

void coreEmitCmdlineDefines() {
    for (auto *item = static_cast<char **>(poolListFirst(&core.cmdlineDefines)); item != nullptr;
         item = static_cast<char **>(poolListNext(item))) {
        const char *text = *item;
        // The first "=" splits the text: "A=B=C" defines A as "B=C", while both "A" and "A="
        // define A as "1".
        const char *eq = strchr(text, '=');
        std::string name = eq != nullptr ? std::string(text, eq) : std::string(text);
        const char *value = eq != nullptr && eq[1] != '\0' ? eq + 1 : "1";
        symtabCreateTextDefine(name.c_str(), value, int32_t(strlen(value)), nullptr, nullptr, 0);
    }
}

void coreRunPreIncludes() {
    // The once flag makes a file listed twice be read a single time, and the loop ends early when
    // a file triggers a restart or reaches the error limit.
    for (auto *item = static_cast<char **>(poolListFirst(&core.preIncludeFiles));
         item != nullptr && coreKeepGoing(); item = static_cast<char **>(poolListNext(item)))
        coreEnterInclude(*item, zqTrue);
}

// ---- restarts ----

void coreRestartRequest(int32_t bits) {
    // Only notes the wish; coreKeepGoing stays true until the bits are promoted to
    // restartRequested.
    core.restartPending |= bits;
}

void coreRestartPromote(int32_t bits) {
    // One pending bit that is already done blocks the whole group. With bits 3, pending 2 and done
    // 1, bit 2 is requested; with pending 3 and done 1, nothing is. The pending bits of the group
    // are dropped in both cases.
    if ((bits & core.restartPending) != 0 &&
        (core.restartPending & core.restartDone & bits) == 0)
        core.restartRequested |= bits & core.restartPending;
    core.restartPending &= ~bits;
}

// Stricter than coreRestartPromote: if either the module or the run restart was done before,
// neither is promoted here. Requests promoted earlier still make the result true.
zqbool coreRestartPending() {
    int32_t moduleOrRun = rfModule | rfRun;
    if ((core.restartPending & moduleOrRun) != 0 && (core.restartDone & moduleOrRun) == 0) {
        coreRestartPromote(moduleOrRun);
        diagSuppress();
        return zqTrue;
    }
    return core.restartRequested != 0 ? zqTrue : zqFalse;
}

void coreRestartAccept(int32_t bits) {
    // Only bits really requested become done, and a done bit is not promoted again, which keeps a
    // source from restarting endlessly. The count goes up by one per call, however many bits are
    // accepted.
    core.restartDone |= core.restartRequested & bits;
    core.restartsAccepted += 1;
    core.restartRequested &= ~bits;
}

int32_t coreRestartCount() {
    return core.restartsAccepted;
}

zqbool coreKeepGoing() {
    // With a limit of 10, the compile goes on at 9 errors and stops at 10.
    return core.restartRequested == 0 && diagErrorCount() < coreOptionGet(optMaxErrors) ? zqTrue
                                                                                       : zqFalse;
}

// ---- names and directories ----

const char *coreEntryProcName() {
    if (core.entryName[0] != '\0') return core.entryName;
    if (coreOptionGet(optTargetOs) == osXbox) return "XBoxStartup";
    return "main";
}

// Needs core.outFileName, which coreCompileSourceFile sets. An output file "out/my-prog.o" gives
// "zq_ctor__myzprog".
std::string coreModuleCtorName() {
    std::string base = pathWithoutExt(pathFileName(core.outFileName));
    identSanitize(base);
    return "zq_ctor__" + base;
}

// An absolute name keeps its own directory; a relative one is taken from the
// current directory.
std::string coreInputFileDir() {
    std::string name = core.inputFile.name;
    pathSetSeparators(name, hostPathSep);
    bool absolute = pathHasDrive(name.c_str()) || (!name.empty() && name[0] == '/');
    // With "/work" as current directory, "src/a.zq" becomes "/work/src/a.zq" and the result is
    // "/work/src".
    if (!absolute) name = currentDirectory() + hostPathSep + name;
    return pathTrimTrailingSep(pathDirectory(name));
}

// ---- module library sets ----

void coreLibListAdd(const char *name) {
    if (name == nullptr || *name == '\0') return;
    strSetInsert(&core.libSet, name, 0);
}

void coreLibPathListAdd(const char *dir) {
    if (dir == nullptr || *dir == '\0') return;
    // Trimmed first, so that "lib/" and "lib" enter the set as the same text.
    std::string path = pathTrimTrailingSep(dir);
    strSetInsert(&core.libPathSet, path.c_str(), 0);
}

// Call it after coreModuleBegin, which creates the module's sets.
void coreLibListsLoad(const StringSet *libs, const StringSet *paths) {
    strSetInsertAll(&core.libSet, libs);
    strSetInsertAll(&core.libPathSet, paths);
}

// Call it before coreModuleFinish, which destroys the module's sets.
void coreLibListsStore(StringSet *libs, StringSet *paths) {
    strSetInsertAll(libs, &core.libSet);
    strSetInsertAll(paths, &core.libPathSet);
}
