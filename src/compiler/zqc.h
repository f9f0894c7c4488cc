// zqc: program entry, run loop, command line, option settling, installation
// directories, -print, and the usage and version texts. The build stages, the
// external tools and the link live in zqc-tools.h, zqc-build.h and zqc-link.h;
// they read and write the driver's record below directly.
#pragma once

#include <string>

#include "dynstr.h"
#include "zq.h"

// ---- records ---------------------------------------------------------------

constexpr int32_t drvPathSize = 261; // path fields: 260 characters and the NUL
constexpr int32_t drvNameSize = 129; // name fields: 128 characters and the NUL

// One source, resource or xpm input.
struct InputEntry {
    char *fileName;            // the input as given (heap copy)
    char **objectName;         // the string node in objectInputs naming its object file
    zqbool explicitObjectName; // the object name came from -o
};

// Texts appended to the command lines of the external tools.
struct ToolOptions {
    DynStr asOptions; // the assembler
    DynStr ldOptions; // the linker
    DynStr ccOptions; // gcc or llc
};

// What -print asks for.
enum PrintRequest : int32_t {
    prNone = -1,
    prHost = 0,
    prTarget = 1,
    prOutputName = 2,
    prLibDir = 3,
    prSourceSha1 = 4,
};

// The driver's one global record: everything the command line said, the
// inputs, the files to delete at exit and the installation directories.
struct DriverState {
    int32_t pendingOptionId;       // option whose argument is the next word; -1 none
    InputEntry *currentInput;      // input that took its object name from its own file name
    std::string pendingObjectName; // a -o name waiting for the next input
    int32_t pendingBackend;        // BackendId from -gen; -1 none
    int32_t pendingCpu;            // CpuId from -arch; -1 none
    zqbool cpuIsNative;            // -arch native
    int32_t pendingAsmSyntax;      // -asm: 0 intel, 1 att; -1 none
    zqbool stopAfterCompile;       // -pp, -r
    zqbool keepIntermediate;       // -r, -R
    zqbool stopAfterCCompile;      // -rr
    zqbool keepFinalAsm;           // -rr, -RR
    zqbool keepObjects;            // -c, -C
    zqbool verbose;                // -v
    zqbool showVersion;            // -version given, or the banner was already printed
    zqbool showHelp;               // -help
    int32_t printRequest;          // PrintRequest
    PoolList sourceInputs;         // of InputEntry: .bas inputs in command-line order
    PoolList resourceInputs;       // of InputEntry: .rc and .res inputs
    InputEntry xpmInput;           // the one .xpm input; null file name when none
    PoolList tempFiles;            // of strings: deleted at exit
    PoolList objectInputs;         // of strings: objects to link, in order of registration
    PoolList libraryInputs;        // of strings: .a inputs
    StringSet cmdlineLibs;         // -l names
    StringSet cmdlineLibPaths;     // -p directories
    StringSet linkLibs;            // libraries handed to the linker
    StringSet linkLibPaths;        // library directories handed to the linker
    char outputName[drvPathSize];  // -x, or derived by the link step
    char mainModuleName[drvPathSize];
    char entryProcName[drvNameSize];
    zqbool mainModuleGiven;        // -m
    char mapFile[drvPathSize];
    char subsystemName[drvNameSize];
    ToolOptions toolOptions;
    char xboxTitle[drvNameSize];
    zqbool noDefaultLibs;          // -nodeflibs
    zqbool preferStatic;           // -static
    zqbool stripSymbols;           // -strip / -nostrip; true at start-up
    char prefixDir[drvPathSize];   // ends with one separator once resolved
    char binDir[drvPathSize];
    char incDir[drvPathSize];
    char libDir[drvPathSize];
    int32_t cmdlineDialect;        // DialectId from -lang or -forcelang
    zqbool mtGiven;                // -mt
};

extern DriverState driver;

// The options of the command line, by position in the option table.
enum DriverOptionId : int32_t {
    doptA, doptArch, doptAsm, doptB, doptCompileOnly, doptKeepObjects, doptDefine, doptDll,
    doptDylib, doptE, doptEArray, doptEAssert, doptEDebug, doptEDebugInfo, doptELocation,
    doptENullPtr, doptEUnwind, doptEntry, doptEx, doptExx, doptExport, doptForceLang,
    doptFpMode, doptFpu, doptG, doptGen, doptHelp, doptI, doptInclude, doptL, doptLang,
    doptLib, doptM, doptMap, doptMaxErr, doptMt, doptNoDefLibs, doptNoErrLine, doptNoObjInfo,
    doptNoStrip, doptO, doptOptimize, doptP, doptPic, doptPp, doptPrefix, doptPrint,
    doptProfile, doptR, doptKeepAsm, doptRR, doptKeepFinalAsm, doptS, doptShowIncludes,
    doptStatic, doptStrip, doptT, doptTarget, doptTitle, doptV, doptVec, doptVersion, doptW,
    doptWa, doptWc, doptWl, doptX, doptZ,
    doptCount
};

// How an option reads its argument and what it does from a #cmdline directive.
struct OptionProps {
    uint8_t takesArg;         // 1: the next word is the argument
    uint8_t allowedInCmdline; // 1: allowed in a #cmdline directive
    uint8_t restartsModule;   // 1: from a source, ask for a module restart
    int32_t restartsAll;      // -1: from a source, ask for a whole-run restart
};

extern const char *const drvOptionNames[doptCount];
extern const OptionProps drvOptionProps[doptCount];

// ---- program entry and run loop ----------------------------------------------

// Runs a whole compile from the command line; never returns before the exit
// (every exit goes through drvQuit).
int drvMain(int argc, char **argv);

void drvStartup();
// Creates the empty input, temporary-file and library lists of the driver.
void drvInitInputLists();
// Deletes the registered temporary files and ends the program.
[[noreturn]] void drvQuit(int32_t exitCode);
void drvTrackTempFile(const char *name);
// Appends a copy of the name to objectInputs; the node lets a later -o rename it.
char **drvAddObjectInput(const char *name);
void drvPickMainModule();
// A module's backend output (stage 1) or the assembler input made by gcc or llc;
// a name drvClaimTempName chose for the entry's stage takes their place.
std::string drvStageFileName(const InputEntry *entry, int32_t stage);
// What a temporary file of the run is written as: the name itself when no file
// has it and no other file of this run claimed it, else the same file name in
// a folder of the run's own, so that a file the run did not write is never
// replaced or deleted. The owner and its kind (a stage, the object) name what
// the file is; asking again gives the same name.
enum TempFileKind : int32_t { tfkSource = 0, tfkStage1 = 1, tfkStage2 = 2, tfkObject = 3,
                              tfkResponse = 4 };
std::string drvClaimTempName(const void *owner, int32_t kind, const std::string &name);
void drvCompileModule(InputEntry *entry, bool isMain, bool isCtInfoModule, int32_t moduleNumber);
void drvCompileModules();

// ---- command line --------------------------------------------------------------

void drvParseArgv(int argc, char **argv);
void drvHandleArg(const char *word, bool fromSource);
void drvReadArgFile(const char *name, bool fromSource);
void drvSplitAndProcessArgs(const char *text, bool fromSource);
int32_t drvOptionIdFromName(const char *name);
void drvApplyOption(int32_t optionId, const char *arg, bool fromSource);
[[noreturn]] void drvInvalidOptionQuit(const char *text, bool fromSource);
void drvCheckUnusedOutName();
void drvRegisterInput(InputEntry *entry, const char *fileName, bool keepExtension);
void drvAddSourceInput(const char *name);
void drvTargetFromName(const char *text, int32_t *osId, int32_t *cpuId);
int32_t drvTripletCpu(const char *word);

// ---- option settling, directories, -print ---------------------------------------

void drvSettleOptions();
bool drvTargetWantsPic();
void drvResolvePrefix();
void drvResolveDirs();
void drvShowTargetInfo();

// ---- usage and version ------------------------------------------------------------

void drvShowUsage(bool longForm);
void drvShowVersion(bool longForm);
void drvListAppend(std::string &list, const char *item);

// The source revision the compiler was built from: 40 hexadecimal digits.
const char *drvSourceSha1();
