// zqc: the program entry and the run loop: start-up, the command line and the
// settling of options, -version, -help and -print, the compile of every
// source module (again when a source asks for a restart), the build stages,
// and the one exit that deletes the temporary files.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "diag.h"
#include "hash.h"
#include "hlp.h"
#include "host-signal.h"
#include "host.h"
#include "list.h"
#include "objinfo.h"
#include "zq-module.h"
#include "zqc-tools.h"
#include "zqc-build.h"
#include "zqc-link.h"
#include "zqc.h"

DriverState driver;

namespace {

// The temporary files that could not take their own name, and the names
// given out by drvClaimTempName and drvStageFileName.
struct TempNameState {
    // (owner, kind, the name asked for) -> the name given
    std::map<std::tuple<const void *, int32_t, std::string>, std::string> claimed;
    std::set<std::string> taken;
    std::string privateDir; // made at the first need, removed at the exit
    int32_t count;
};
TempNameState tempNames;

bool pathIsTaken(const std::string &name) {
    std::error_code ec;
    return tempNames.taken.count(name) != 0 ||
           std::filesystem::exists(std::filesystem::symlink_status(name, ec));
}

// True when the name is the one -x gave the output, however it is written.
bool namesTheOutput(const std::string &name) {
    if (driver.outputName[0] == '\0') return false;
    std::error_code ec, ec2;
    auto mine = std::filesystem::absolute(name, ec).lexically_normal();
    auto output = std::filesystem::absolute(driver.outputName, ec2).lexically_normal();
    if (!ec && !ec2 && mine == output) return true;
    return std::filesystem::equivalent(name, driver.outputName, ec) && !ec;
}

// The same file name in a folder of its own under the run's private folder;
// beside the name with a number of its own when no such folder can be made.
std::string privateName(const std::string &name) {
    if (tempNames.privateDir.empty()) {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zqc-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()) != nullptr) {
            tempNames.privateDir = buf.data();
            hostSignalAddFolder(buf.data());
        }
    }
    if (!tempNames.privateDir.empty()) {
        std::string dir = tempNames.privateDir + "/" + std::to_string(++tempNames.count);
        std::error_code ec;
        if (std::filesystem::create_directory(dir, ec)) {
            hostSignalAddFolder(dir.c_str());
            return dir + "/" + pathFileName(name);
        }
    }
    std::string base = pathWithoutExt(name), ext = name.substr(base.size());
    std::string other;
    do
        other = base + "-zq" + std::to_string(getpid()) + "-" + std::to_string(++tempNames.count) + ext;
    while (pathIsTaken(other));
    return other;
}

void setField(char *field, size_t size, const std::string &text) {
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

bool setIsEmpty(const StringSet &set) {
    return poolListFirst(&set.entries) == nullptr;
}

bool backendIsCOrLlvm() {
    int32_t backend = coreOptionGet(optBackend);
    return backend == beGcc || backend == beLlvm;
}

// A -print request: one line, then the end of the run.
[[noreturn]] void answerPrintRequest(bool haveInputs) {
    std::string line;
    switch (driver.printRequest) {
    case prHost: line = coreHostLabel(); break;
    case prTarget: line = coreTargetLabel(); break;
    case prOutputName:
        // Without an input, -m or -x the name is not known: an empty line
        // rather than a name made of the extension alone.
        if (haveInputs) drvPickMainModule();
        if (driver.mainModuleName[0] != '\0' || driver.outputName[0] != '\0') drvOutputFileName();
        line = driver.outputName;
        break;
    case prLibDir: line = driver.libDir; break;
    default: line = drvSourceSha1(); break;
    }
    hostConsoleLine(line);
    drvQuit(0);
}

// The finished output stays even when -x gave it the name of a file the run
// made on the way (an object, the assembler text, the response file).
void keepFinishedOutput() {
    auto *name = static_cast<char **>(poolListFirst(&driver.tempFiles));
    while (name != nullptr) {
        auto *next = static_cast<char **>(poolListNext(name));
        std::error_code ec;
        if (std::filesystem::equivalent(*name, driver.outputName, ec) && !ec) {
            hostSignalForgetFile(*name);
            std::free(*name);
            poolListDeleteNode(&driver.tempFiles, name);
        }
        name = next;
    }
}

// The stages after the modules, each ending the run when it fails; -pp, -r,
// -rr and -c stop between them.
[[noreturn]] void runBuildStages() {
    if (!drvBuildXpmModule()) drvQuit(1);
    if (driver.stopAfterCompile != zqFalse) drvQuit(0);
    if (backendIsCOrLlvm()) drvRunCCompilerAll();
    if (driver.stopAfterCCompile != zqFalse) drvQuit(0);
    drvRunAssemblerAll();
    drvRunResourceCompilerAll();
    drvBuildXpmObject();
    if (coreOptionGet(optOutputKind) == 3) drvQuit(0);
    drvAddDefaultLibPaths();
    if (coreOptionGet(optCtInfo) != zqFalse && !coreCrossCompiling()) drvScanInputCtInfo();
    if (coreOptionGet(optOutputKind) == 1) {
        if (!drvBuildArchive()) drvQuit(1);
        keepFinishedOutput();
        drvQuit(0);
    }
    if (driver.noDefaultLibs == zqFalse) drvAddDefaultLibs();
    if (!drvLinkOutput()) drvQuit(1);
    keepFinishedOutput();
    drvQuit(0);
}

} // namespace

void drvInitInputLists() {
    tempNames = TempNameState{};
    hostSignalReset();
    poolListInit(&driver.sourceInputs, 64, sizeof(InputEntry), -1);
    poolListInit(&driver.resourceInputs, 16, sizeof(InputEntry), -1);
    poolListInitStrings(&driver.tempFiles, 16);
    poolListInitStrings(&driver.objectInputs, 64);
    poolListInitStrings(&driver.libraryInputs, 16);
    strSetCreate(&driver.cmdlineLibs, 16);
    strSetCreate(&driver.cmdlineLibPaths, 16);
    strSetCreate(&driver.linkLibs, 32);
    strSetCreate(&driver.linkLibPaths, 32);
}

void drvStartup() {
    driver.pendingOptionId = -1;
    driver.pendingBackend = -1;
    driver.pendingCpu = -1;
    driver.pendingAsmSyntax = -1;
    drvInitInputLists();
    coreInitDefaults();
    driver.stripSymbols = zqTrue;
    driver.cmdlineDialect = coreOptionGet(optDialect);
    driver.printRequest = prNone;
}

void drvQuit(int32_t exitCode) {
    for (auto *name = static_cast<char **>(poolListFirst(&driver.tempFiles)); name != nullptr;
         name = static_cast<char **>(poolListNext(name))) {
        hostFileDelete(*name);
    }
    if (!tempNames.privateDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempNames.privateDir, ec);
    }
    std::exit(exitCode);
}

std::string drvClaimTempName(const void *owner, int32_t kind, const std::string &name) {
    auto key = std::make_tuple(owner, kind, name);
    auto found = tempNames.claimed.find(key);
    if (found != tempNames.claimed.end()) return found->second;
    // A name this owner was given for this kind is its own already.
    for (const auto &[claim, given] : tempNames.claimed)
        if (std::get<0>(claim) == owner && std::get<1>(claim) == kind && given == name) return given;
    // The file is made here and now, so that no other run can take the name
    // between this check and its use (make -j in one folder). It goes to
    // the private folder when its name is taken, is the output's, or the
    // folder refuses it; a folder that does not exist is left for the step
    // writing there to report.
    std::string chosen = name;
    if (tempNames.taken.count(name) != 0 || namesTheOutput(name)) {
        chosen = privateName(name);
    } else {
        HostCreateResult made = hostFileCreateNew(name.c_str());
        if (made != hcrMade && made != hcrNoFolder) chosen = privateName(name);
    }
    hostSignalAddFile(chosen.c_str());
    tempNames.claimed[key] = chosen;
    tempNames.taken.insert(chosen);
    return chosen;
}

void drvTrackTempFile(const char *name) {
    poolListAddString(&driver.tempFiles, name);
    hostSignalAddFile(name);
}

char **drvAddObjectInput(const char *name) {
    return poolListAddString(&driver.objectInputs, name);
}

void drvPickMainModule() {
    if (driver.mainModuleName[0] != '\0') return;
    std::string name = "unnamed";
    auto *source = static_cast<InputEntry *>(poolListFirst(&driver.sourceInputs));
    auto *object = static_cast<char **>(poolListFirst(&driver.objectInputs));
    if (source != nullptr) name = source->fileName;
    else if (object != nullptr) name = *object;
    setField(driver.mainModuleName, sizeof driver.mainModuleName, pathWithoutExt(name));
}

std::string drvStageFileName(const InputEntry *entry, int32_t stage) {
    int32_t backend = coreOptionGet(optBackend);
    std::string base = pathWithoutExt(*entry->objectName), name;
    if (stage == 1)
        name = base + (backend == beGcc ? ".c" : backend == beLlvm ? ".ll" : ".asm");
    else
        name = base + (coreOptionGet(optTargetOs) == osJs ? ".o" : ".asm");
    // With gas and gas64 the assembler reads the module's own output.
    int32_t kind = stage != 1 && backend != beGcc && backend != beLlvm ? tfkStage1 : stage;
    auto claimed = tempNames.claimed.find(std::make_tuple(static_cast<const void *>(entry), kind, name));
    return claimed != tempNames.claimed.end() ? claimed->second : name;
}

void drvCompileModule(InputEntry *entry, bool isMain, bool isCtInfoModule, int32_t moduleNumber) {
    // With gas and gas64 the module's output is the final assembler text, which -RR keeps.
    bool temporary =
        driver.keepIntermediate == zqFalse && (backendIsCOrLlvm() || driver.keepFinalAsm == zqFalse);
    std::string outName = drvStageFileName(entry, 1);
    std::string ppName;
    bool preprocessOnly = coreOptionGet(optPreprocessOnly) != zqFalse;
    if (preprocessOnly) {
        ppName = *entry->objectName;
        if (entry->explicitObjectName == zqFalse) ppName = pathWithoutExt(ppName) + ".pp.bas";
    }
    // The module's outputs must never replace an input (a "-b prog.c" source
    // compiled with -gen gcc, "-pp a.bas -o a.bas"): refuse before anything is
    // registered for deletion.
    if (!drvCheckNotInput(outName) || (preprocessOnly && !drvCheckNotInput(ppName)))
        drvQuit(1);
    if (temporary) outName = drvClaimTempName(entry, tfkStage1, outName);

    if (temporary) drvTrackTempFile(outName.c_str());
    // A kept output that a signal interrupts is incomplete: it goes too.
    else hostSignalBeginOutput(outName.c_str());
    if (preprocessOnly) hostSignalBeginOutput(ppName.c_str());

    if (driver.verbose != zqFalse) {
        std::string line = "compiling: ";
        line.append(14 - line.size(), ' ');
        line += std::string(entry->fileName) + " -o " + outName;
        if (preprocessOnly) line += " -pp " + ppName;
        if (isMain) line += " (main module)";
        else if (isCtInfoModule) line += " (ZQ compile-time info)";
        hostConsoleLine(line);
    }

    int32_t savedDialect = coreOptionGet(optDialect);
    int32_t savedOutputKind = coreOptionGet(optOutputKind);
    if (isCtInfoModule) coreOptionSet(optOutputKind, 3);

    for (;;) {
        coreModuleBegin(isMain ? zqTrue : zqFalse, driver.entryProcName, moduleNumber);
        if (isCtInfoModule) coreLibListsLoad(&driver.linkLibs, &driver.linkLibPaths);
        else coreLibListsLoad(&driver.cmdlineLibs, &driver.cmdlineLibPaths);
        coreCompileSourceFile(entry->fileName, outName.c_str(), ppName.c_str(),
                              isMain ? zqTrue : zqFalse);
        if (diagErrorCount() > 0) drvQuit(1);

        if (coreRestartPending()) {
            coreRestartAccept(rfDialect | rfModule);
            coreModuleFinish();
            // A whole-run restart goes back to the run loop; a dialect or
            // module restart compiles this module again.
            if (coreRestartPending()) {
                coreOptionSet(optDialect, savedDialect);
                hostSignalEndOutputs();
                return;
            }
            continue;
        }

        if (!isCtInfoModule) coreLibListsStore(&driver.linkLibs, &driver.linkLibPaths);
        coreModuleFinish();
        if (isCtInfoModule) coreOptionSet(optOutputKind, savedOutputKind);
        coreOptionSet(optDialect, savedDialect);
        hostSignalEndOutputs();
        return;
    }
}

void drvCompileModules() {
    int32_t kind = coreOptionGet(optOutputKind);
    bool markMain = kind == 0 || kind == 2 || driver.mainModuleGiven != zqFalse;
    std::string mainBase;
    if (markMain) mainBase = pathFileName(driver.mainModuleName);

    if (poolListFirst(&driver.sourceInputs) == nullptr) {
        strSetInsertAll(&driver.linkLibs, &driver.cmdlineLibs);
        strSetInsertAll(&driver.linkLibPaths, &driver.cmdlineLibPaths);
        return;
    }

    int32_t number = 1;
    for (auto *entry = static_cast<InputEntry *>(poolListFirst(&driver.sourceInputs)); entry != nullptr;
         entry = static_cast<InputEntry *>(poolListNext(entry)), number++) {
        bool isMain = markMain && pathFileName(pathWithoutExt(entry->fileName)) == mainBase;
        drvCompileModule(entry, isMain, false, number);
        if (coreRestartPending()) return;
    }
}

int drvMain(int argc, char **argv) {
    if (hostCpuFamily() < 4) {
        hostConsoleLine("This program requires at least a 486 to run.");
        return 1;
    }
    drvStartup();
    hostSignalInstall();
    if (argc <= 1) {
        drvShowUsage(false);
        drvQuit(1);
    }

    drvParseArgv(argc, argv);
    drvSettleOptions();
    if (driver.showVersion != zqFalse) {
        drvShowVersion(driver.verbose != zqFalse);
        drvQuit(0);
    }
    if (driver.verbose != zqFalse) {
        driver.showVersion = zqTrue;
        drvShowVersion(false);
    }
    if (driver.showHelp != zqFalse) {
        drvShowUsage(driver.verbose != zqFalse);
        drvQuit(1);
    }

    for (;;) {
        drvResolvePrefix();
        drvResolveDirs();
        if (driver.verbose != zqFalse) drvShowTargetInfo();
        coreAddIncludeDir(driver.incDir);

        bool haveInputs = poolListFirst(&driver.sourceInputs) != nullptr ||
                          poolListFirst(&driver.objectInputs) != nullptr ||
                          !setIsEmpty(driver.cmdlineLibs) ||
                          poolListFirst(&driver.libraryInputs) != nullptr;
        if (driver.printRequest >= 0) answerPrintRequest(haveInputs);

        drvPickMainModule();
        if (!haveInputs) {
            drvShowUsage(driver.verbose != zqFalse);
            drvQuit(1);
        }

        drvCompileModules();
        if (!coreRestartPending()) break;
        // A whole-run restart: the inputs, the temporary files and the link
        // sets stay; what the sources changed stays changed.
        coreRestartAccept(rfRun);
        diagResume();
        drvSettleOptions();
        if (driver.verbose != zqFalse) hostConsoleLine("Restarting zqc ...");
    }

    runBuildStages();
}
