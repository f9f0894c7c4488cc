// zqc-cmdline: turns words into driver state. The words come from the
// argument vector, from argument files named with "@", and from #cmdline
// directives of a source; each is an option, the argument of the option
// before it, an argument file, or an input file classified by its extension.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "diag.h"
#include "hash.h"
#include "hlp.h"
#include "host.h"
#include "list.h"
#include "zq-module.h"
#include "zqc.h"

// Words reach drvHandleArg from drvParseArgv or, through drvSplitAndProcessArgs, from argument
// files and other text. It looks an option up in the two tables here and either hands it to
// drvApplyOption or parks its id in driver.pendingOptionId until the next word supplies the
// argument. Results go into the shared driver record and the core options, while input files
// become entries whose object names drvRegisterInput picks. A bad word ends the run through
// drvInvalidOptionQuit. Both tables are indexed by the same dopt ids, so a new option needs its
// row at the same position in both.
constexpr const char *drvOptionNames[doptCount] = {
    "a",        "arch",       "asm",         "b",            "c",         "C",
    "d",        "dll",        "dylib",       "e",            "earray",    "eassert",
    "edebug",   "edebuginfo", "elocation",   "enullptr",     "eunwind",   "entry",
    "ex",       "exx",        "export",      "forcelang",    "fpmode",    "fpu",
    "g",        "gen",        "help",        "i",            "include",   "l",
    "lang",     "lib",        "m",           "map",          "maxerr",    "mt",
    "nodeflibs", "noerrline", "noobjinfo",   "nostrip",      "o",         "O",
    "p",        "pic",        "pp",          "prefix",       "print",     "profile",
    "r",        "R",          "rr",          "RR",           "s",         "showincludes",
    "static",   "strip",      "t",           "target",       "title",     "v",
    "vec",      "version",    "w",           "Wa",           "Wc",        "Wl",
    "x",        "z",
};

// {takes an argument, allowed in #cmdline, restarts the module, restarts the run}
constexpr OptionProps drvOptionProps[doptCount] = {
    {1, 1, 0, 0},  {1, 1, 1, -1}, {1, 1, 0, -1}, {1, 1, 0, 0},  {0, 1, 0, 0},  // a arch asm b c
    {0, 1, 0, 0},  {1, 1, 0, -1}, {0, 1, 1, -1}, {0, 1, 1, -1}, {0, 1, 1, 0},  // C d dll dylib e
    {0, 1, 1, 0},  {0, 1, 1, 0},  {0, 1, 1, 0},  {0, 1, 1, 0},  {0, 1, 1, 0},  // earray .. elocation
    {0, 1, 1, 0},  {0, 1, 1, 0},  {1, 1, 1, -1}, {0, 1, 1, 0},  {0, 1, 1, 0},  // enullptr .. exx
    {0, 1, 1, 0},  {1, 1, 1, 0},  {1, 1, 1, -1}, {1, 1, 1, -1}, {0, 1, 1, 0},  // export .. g
    {1, 1, 1, -1}, {0, 0, 0, 0},  {1, 1, 1, -1}, {1, 1, 1, -1}, {1, 1, 0, 0},  // gen help i include l
    {1, 1, 1, 0},  {0, 1, 1, -1}, {1, 1, 1, -1}, {1, 1, 0, 0},  {1, 1, 0, 0},  // lang lib m map maxerr
    {0, 1, 0, 0},  {0, 1, 0, 0},  {0, 1, 0, 0},  {0, 1, 0, 0},  {0, 1, 0, 0},  // mt .. nostrip
    {1, 1, 0, 0},  {1, 1, 0, 0},  {1, 1, 0, 0},  {0, 1, 0, -1}, {0, 1, 0, -1}, // o O p pic pp
    {1, 1, 0, -1}, {1, 0, 0, 0},  {0, 1, 1, -1}, {0, 1, 0, 0},  {0, 1, 0, 0},  // prefix print profile r R
    {0, 1, 0, 0},  {0, 1, 0, 0},  {1, 1, 0, 0},  {0, 1, 0, -1}, {0, 1, 0, 0},  // rr RR s showincludes static
    {0, 1, 0, 0},  {1, 1, 0, 0},  {1, 1, 1, -1}, {1, 1, 0, 0},  {0, 1, 0, 0},  // strip t target title v
    {1, 1, 1, -1}, {0, 1, 0, 0},  {1, 1, 0, 0},  {1, 1, 0, 0},  {1, 1, 0, 0},  // vec version w Wa Wc
    {1, 1, 0, 0},  {1, 1, 0, 0},  {1, 1, 1, -1},                               // Wl x z
};

namespace {

// Keeps an argument file that names itself, directly or through others, from recursing until the
// stack or the file handles run out.
constexpr int32_t maxArgFileDepth = 128;

// The command line's own state besides the driver record: how many argument
// files are being read.
struct CmdlineState {
    int32_t argFileDepth;
};

CmdlineState cmdline;

// The caller owns the copy, and applyObjectName releases such text with std::free. Words need
// copying because drvSplitAndProcessArgs passes pointers into a string that dies with its loop
// round.
char *copyText(const char *text) {
    size_t n = std::strlen(text) + 1;
    char *copy = static_cast<char *>(checkedMalloc(n));
    std::memcpy(copy, text, n);
    return copy;
}

// Copies a text into a fixed field, cut to the field's size.
void setField(char *field, size_t size, const std::string &text) {
    // The size counts the terminating zero and must be at least 1: with 0 the subtraction would
    // wrap to a huge limit. A field of 8 keeps 7 characters of a longer text.
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// Changes ASCII letters alone and does not depend on the locale, so option values compare the same
// on different hosts.
std::string lowerCased(const char *text) {
    std::string s(text);
    for (char &c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string upperCased(const char *text) {
    std::string s(text);
    for (char &c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Strips spaces but not tabs, and gives an empty string for a text made of spaces.
std::string trimBlanks(const std::string &text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// The runtime's integer conversion: leading blanks, then an optional sign and
// decimal digits, or "&H", "&O" or "&B" and digits of that base; 0 when no
// number starts the text. Saturates instead of wrapping so that callers can
// tell a value out of range.
int64_t textToInteger(const char *text) {
    // Reading stops at the first character outside the base, so "12k" gives 12 and "&B102" gives
    // 2. An "&" followed by some other letter gives 0.
    const char *p = text;
    while (*p == ' ' || *p == '\t') p++;
    int base = 10;
    bool negative = false;
    if (p[0] == '&') {
        char letter = p[1];
        if (letter == 'h' || letter == 'H') base = 16;
        else if (letter == 'o' || letter == 'O') base = 8;
        else if (letter == 'b' || letter == 'B') base = 2;
        else return 0;
        p += 2;
    } else if (*p == '-' || *p == '+') {
        negative = *p == '-';
        p++;
    }
    uint64_t value = 0;
    bool saturated = false;
    for (;; p++) {
        int digit;
        char c = *p;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        if (digit >= base) break;
        // Tested before multiplying: value * base + digit passes UINT64_MAX exactly when value is
        // above (UINT64_MAX - digit) / base. The flag stays set, so what later digits do to value
        // no longer matters.
        if (value > (UINT64_MAX - static_cast<uint64_t>(digit)) / static_cast<uint64_t>(base))
            saturated = true;
        else
            value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    }
    // A sign is read with decimal digits alone. "&HFF" gives 255, and sixteen F digits fill all 64
    // bits and come out as -1.
    if (base != 10) {
        // &H digits give the bit pattern of a 64-bit value.
        return saturated ? INT64_MAX : static_cast<int64_t>(value);
    }
    // The magnitude 9223372036854775808 is above INT64_MAX and is caught here, so the negation in
    // the next line cannot overflow. With a minus sign it gives INT64_MIN, which is its exact
    // value.
    if (saturated || value > static_cast<uint64_t>(INT64_MAX)) return negative ? INT64_MIN : INT64_MAX;
    return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

// Used where a huge number should mean the largest one: 5000000000 becomes 2147483647, while a
// plain cast would wrap it to 705032704.
int32_t clampToInt32(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

void setOptions(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) coreOptionSet(id, zqTrue);
}

// -Wa, -Wc, -Wl: the comma-separated list becomes blank-separated options.
void appendToolOptions(DynStr *options, const char *list) {
    // Commas become blanks before the text is added, so "-s,-x" arrives as " -s -x ". The blanks
    // at both ends keep it apart from what earlier and later options add. A comma can therefore
    // not be passed on to the tool.
    std::string text(list);
    for (char &c : text)
        if (c == ',') c = ' ';
    dynZstrAppend(options, (" " + text + " ").c_str());
}

// -w: a warning class, a level keyword or a level number.
void applyWarningOption(const char *arg) {
    std::string w(arg);
    // Class words add their bit to the flags already set, so several -w options build up, while
    // pedantic replaces the whole set. The class words leave the level alone, except constness and
    // funcptr, which also set it to 0.
    int32_t flags = coreOptionGet(optWarnFlags);
    int32_t level = -1;
    bool haveLevel = true;
    if (w == "all") level = 0;
    else if (w == "none") level = 4;
    else if (w == "param") { flags |= wfParam; haveLevel = false; }
    else if (w == "escape") { flags |= wfEscape; haveLevel = false; }
    else if (w == "next") { flags |= wfNext; haveLevel = false; }
    else if (w == "signedness") { flags |= wfSignedness; haveLevel = false; }
    else if (w == "suffix") { flags |= wfSuffix; haveLevel = false; }
    else if (w == "constness") { flags |= wfConstness; level = 0; }
    else if (w == "funcptr") { flags |= wfFuncPtr; level = 0; }
    else if (w == "pedantic") { flags = static_cast<int32_t>(0xFFFFFD17u); haveLevel = false; }
    else if (w == "error") { flags |= wfWarningsAreErrors; haveLevel = false; }
    else level = clampToInt32(textToInteger(arg));
    coreOptionSet(optWarnFlags, flags);
    if (haveLevel) coreOptionSet(optWarnLevel, level);
}

// -o: renames the object of the input before it, or waits for the next input.
void applyObjectName(const char *file) {
    // Reports a name still waiting from an earlier -o, which this one would otherwise overwrite
    // silently.
    drvCheckUnusedOutName();
    if (driver.currentInput != nullptr) {
        // objectName points at the text slot that drvAddObjectInput returned, so replacing the
        // text there renames the object for others that read the slot. currentInput stays set, so
        // a further -o replaces this name again.
        char **node = driver.currentInput->objectName;
        std::free(*node);
        *node = copyText(file);
        driver.currentInput->explicitObjectName = zqTrue;
    } else {
        driver.pendingObjectName = file;
    }
}

// The position in the list is the id of the request, so the order must match the pr constants.
int32_t printRequestFromName(const std::string &what) {
    static const char *const names[] = {"host", "target", "x", "zqlibdir", "sha-1"};
    for (int32_t i = 0; i < 5; i++)
        if (what == names[i]) return i;
    return prNone;
}

} // namespace

// Words start at index 1, after the program name. An option left waiting for its argument at the
// end is refused here, since no further word can complete it.
void drvParseArgv(int argc, char **argv) {
    driver.pendingOptionId = -1;
    for (int i = 1; i < argc; i++) drvHandleArg(argv[i], false);
    if (driver.pendingOptionId >= 0) drvInvalidOptionQuit(argv[argc - 1], false);
}

// Takes the word without its first dash and returns its row in the tables, or -1. Case counts: "r"
// and "R", or "o" and "O", are different options. The empty name left by a lone "-" is refused.
int32_t drvOptionIdFromName(const char *name) {
    if (name == nullptr || name[0] == '\0') return -1;
    // After the first dash, "-version" and "-help" name the same options.
    if (std::strcmp(name, "-version") == 0) return doptVersion;
    if (std::strcmp(name, "-help") == 0) return doptHelp;
    for (int32_t id = 0; id < doptCount; id++) {
        if (drvOptionNames[id][0] == name[0] && std::strcmp(drvOptionNames[id], name) == 0)
            return id;
    }
    return -1;
}

// Callers count on this not returning: drvHandleArg indexes drvOptionProps with the id right after
// its check, and drvApplyOption goes on to store values that it has just refused.
void drvInvalidOptionQuit(const char *text, bool fromSource) {
    diagErrorAt(81, text, fromSource ? 0 : -1, dfTextAfterComma | dfTextQuoted, nullptr);
    drvQuit(1);
}

// Clears the name after reporting it, so it is neither reported twice nor given to a later input.
void drvCheckUnusedOutName() {
    if (driver.pendingObjectName.empty()) return;
    diagErrorAt(292, ("-o " + driver.pendingObjectName).c_str(), -1, dfTextAfterComma, nullptr);
    driver.pendingObjectName.clear();
}

// Sets up a source, resource or icon entry and the object file it is built into. A waiting -o name
// is used up by this input. Otherwise the object is named after the file: app.bas gives app.o,
// while app.rc keeps its extension and gives app.rc.o, so the two do not clash.
void drvRegisterInput(InputEntry *entry, const char *fileName, bool keepExtension) {
    entry->fileName = copyText(fileName);
    std::string objectName;
    if (!driver.pendingObjectName.empty()) {
        objectName = driver.pendingObjectName;
        entry->explicitObjectName = zqTrue;
    } else {
        objectName = (keepExtension ? std::string(fileName) : pathWithoutExt(fileName)) + ".o";
        entry->explicitObjectName = zqFalse;
        // Set in this branch alone: an input that took its name from a -o in front of it does not
        // become the one that a later -o renames.
        driver.currentInput = entry;
    }
    entry->objectName = drvAddObjectInput(objectName.c_str());
    driver.pendingObjectName.clear();
}

void drvAddSourceInput(const char *name) {
    auto *entry = static_cast<InputEntry *>(poolListNewNode(&driver.sourceInputs));
    drvRegisterInput(entry, name, false);
}

int32_t drvTripletCpu(const char *word) {
    for (const TripletArchRow &row : coreTripletArchs)
        if (std::strcmp(row.name, word) == 0) return row.cpuId;
    return -1;
}

// A legacy target name, or an OS name, "-" and a CPU family name.
void drvTargetFromName(const char *text, int32_t *osId, int32_t *cpuId) {
    *osId = -1;
    *cpuId = -1;
    std::string t = lowerCased(text);
    // Whole names are tried before the split at the dash, so a legacy name that holds a dash is
    // not cut apart.
    for (const LegacyTargetRow &row : coreLegacyTargets) {
        if (t == row.name) {
            *osId = row.osId;
            *cpuId = row.cpuId;
            return;
        }
    }
    // The first dash splits the name, so linux-x86_64 gives linux and x86_64. Text without a dash
    // leaves both ids at -1, which the -target case in drvApplyOption refuses.
    size_t dash = t.find('-');
    if (dash == std::string::npos) return;
    std::string osName = t.substr(0, dash);
    std::string archName = t.substr(dash + 1);
    *osId = coreOsIdFromName(osName.c_str());
    *cpuId = coreArchFamilyDefaultCpu(archName.c_str());
    if (*osId < 0 && *cpuId < 0) *cpuId = drvTripletCpu(archName.c_str());
}

// Stores the effect of one option in the driver record or the core options. For a setting that is
// written whole, such as the output kind, the last option wins, while libraries and tool options
// add up.
void drvApplyOption(int32_t id, const char *arg, bool fromSource) {
    // Empty text stands in for a null arg, since building a std::string from a null pointer is
    // undefined. lowerCased, upperCased and textToInteger have no such guard, so the options that
    // use them must be marked as taking an argument in drvOptionProps.
    std::string a(arg != nullptr ? arg : "");
    switch (id) {
    case doptA: drvAddObjectInput(arg); break;
    case doptArch:
        // Written on every -arch, so a later -arch with a named cpu takes back an earlier native.
        driver.cpuIsNative = a == "native" ? zqTrue : zqFalse;
        driver.pendingCpu = coreCpuFromName(arg);
        if (driver.pendingCpu < 0) drvInvalidOptionQuit(("-arch " + a).c_str(), fromSource);
        break;
    case doptAsm:
        if (a == "att") driver.pendingAsmSyntax = 1;
        else if (a == "intel") driver.pendingAsmSyntax = 0;
        else drvInvalidOptionQuit(arg, fromSource);
        break;
    case doptB: drvAddSourceInput(arg); break;
    case doptCompileOnly:
        // Output kinds as drvOutputFileName reads them: 0 is a program, 1 a static library, 2 a
        // shared one. The 3 set here and by -r and -rr gets no extension there.
        coreOptionSet(optOutputKind, 3);
        driver.keepObjects = zqTrue;
        break;
    case doptKeepObjects: driver.keepObjects = zqTrue; break;
    case doptDefine: coreAddCmdlineDefine(arg); break;
    case doptDll:
    case doptDylib: coreOptionSet(optOutputKind, 2); break;
    case doptE: setOptions({optErrorCheck, optUnwindInfo}); break;
    case doptEArray: setOptions({optArrayBoundCheck}); break;
    case doptEAssert: setOptions({optAssertions}); break;
    case doptEDebug: setOptions({optDebug}); break;
    case doptEDebugInfo: setOptions({optDebugInfo}); break;
    case doptELocation: setOptions({optErrorLocation}); break;
    case doptENullPtr: setOptions({optNullPtrCheck}); break;
    case doptEUnwind: setOptions({optUnwindInfo}); break;
    case doptEntry: setField(driver.entryProcName, sizeof driver.entryProcName, a); break;
    case doptEx: setOptions({optErrorCheck, optResumeError}); break;
    case doptExx:
        setOptions({optErrorCheck, optResumeError, optExtraErrorCheck, optErrorLocation,
                    optArrayBoundCheck, optNullPtrCheck});
        break;
    case doptExport: setOptions({optExport}); break;
    case doptForceLang:
    case doptLang: {
        int32_t dialect = coreDialectFromName(arg);
        if (dialect < 0) drvInvalidOptionQuit(arg, fromSource);
        coreOptionSet(optDialect, dialect);
        if (id == doptForceLang) coreOptionSet(optDialectForced, zqTrue);
        driver.cmdlineDialect = dialect;
        break;
    }
    case doptFpMode: {
        std::string mode = upperCased(arg);
        if (mode == "PRECISE") coreOptionSet(optFpMode, 0);
        else if (mode == "FAST") coreOptionSet(optFpMode, 1);
        else drvInvalidOptionQuit(arg, fromSource);
        break;
    }
    case doptFpu: {
        std::string unit = upperCased(arg);
        if (unit == "X87" || unit == "FPU") coreOptionSet(optFpu, 0);
        else if (unit == "SSE") coreOptionSet(optFpu, 1);
        else drvInvalidOptionQuit(arg, fromSource);
        break;
    }
    case doptG: setOptions({optDebug, optDebugInfo, optAssertions}); break;
    case doptGen: {
        std::string gen = lowerCased(arg);
        int32_t backend = -1;
        for (int32_t b = 0; b < coreBackendCount; b++)
            if (gen == coreBackendNames[b]) backend = b;
        if (backend < 0) drvInvalidOptionQuit(arg, fromSource);
        driver.pendingBackend = backend;
        break;
    }
    case doptHelp: driver.showHelp = zqTrue; break;
    case doptI: coreAddIncludeDir(pathTrimTrailingSep(a).c_str()); break;
    case doptInclude: coreAddPreInclude(arg); break;
    case doptL: strSetInsert(&driver.cmdlineLibs, arg, 0); break;
    case doptLib: coreOptionSet(optOutputKind, 1); break;
    case doptM:
        setField(driver.mainModuleName, sizeof driver.mainModuleName, a);
        driver.mainModuleGiven = zqTrue;
        break;
    case doptMap: setField(driver.mapFile, sizeof driver.mapFile, a); break;
    case doptMaxErr: {
        // The word inf has to be caught before the conversion, which would give 0 for it and so a
        // refusal. Numbers below 1 are refused, and numbers too large for an int32 become
        // INT32_MAX.
        if (a == "inf") {
            coreOptionSet(optMaxErrors, INT32_MAX);
            break;
        }
        int64_t n = textToInteger(arg);
        if (n < 1) drvInvalidOptionQuit(arg, fromSource);
        coreOptionSet(optMaxErrors, clampToInt32(n));
        break;
    }
    case doptMt:
        coreOptionSet(optMultithreaded, zqTrue);
        driver.mtGiven = zqTrue;
        break;
    case doptNoDefLibs: driver.noDefaultLibs = zqTrue; break;
    case doptNoErrLine: coreOptionSet(optShowErrorLine, zqFalse); break;
    case doptNoObjInfo: coreOptionSet(optCtInfo, zqFalse); break;
    case doptNoStrip: driver.stripSymbols = zqFalse; break;
    case doptO: applyObjectName(arg); break;
    case doptOptimize: {
        int64_t level = a == "max" ? 3 : textToInteger(arg);
        // Clamped while still 64 bits wide, so the cast cannot wrap: 7 gives 3, -2 gives 0, and a
        // word other than max converts to 0.
        coreOptionSet(optOptimize, static_cast<int32_t>(level < 0 ? 0 : level > 3 ? 3 : level));
        break;
    }
    case doptP: strSetInsert(&driver.cmdlineLibPaths, pathTrimTrailingSep(a).c_str(), 0); break;
    case doptPic: setOptions({optPic}); break;
    case doptPp:
        setOptions({optPreprocessOnly});
        driver.stopAfterCompile = zqTrue;
        break;
    case doptPrefix: {
        std::string prefix = pathTrimTrailingSep(a);
        pathSetSeparators(prefix, hostPathSep);
        setField(driver.prefixDir, sizeof driver.prefixDir, prefix);
        break;
    }
    case doptPrint:
        driver.printRequest = printRequestFromName(a);
        if (driver.printRequest < 0) drvInvalidOptionQuit(arg, fromSource);
        break;
    case doptProfile: setOptions({optProfile}); break;
    case doptR:
        coreOptionSet(optOutputKind, 3);
        driver.stopAfterCompile = zqTrue;
        driver.keepIntermediate = zqTrue;
        break;
    case doptKeepAsm: driver.keepIntermediate = zqTrue; break;
    case doptRR:
        coreOptionSet(optOutputKind, 3);
        driver.stopAfterCCompile = zqTrue;
        driver.keepFinalAsm = zqTrue;
        break;
    case doptKeepFinalAsm: driver.keepFinalAsm = zqTrue; break;
    case doptS:
        // The name is stored as typed; drvLinkOutput turns gui into the word that ld expects.
        setField(driver.subsystemName, sizeof driver.subsystemName, a);
        if (a == "gui") coreOptionSet(optGuiSubsystem, 1);
        break;
    case doptShowIncludes: setOptions({optShowIncludes}); break;
    case doptStatic: driver.preferStatic = zqTrue; break;
    case doptStrip: driver.stripSymbols = zqTrue; break;
    case doptT: {
        // The size is given in kilobytes; a byte count outside the option's
        // range is refused rather than wrapped into some other size.
        int64_t kbytes = textToInteger(arg);
        // The upper limit is 2097151 kilobytes, which makes 2147482624 bytes; 2097152 would make
        // 2147483648, one more than an int32 holds.
        if (kbytes > INT32_MAX / 1024 || kbytes < INT32_MIN / 1024) drvInvalidOptionQuit(arg, fromSource);
        coreOptionSet(optStackSize, static_cast<int32_t>(kbytes * 1024));
        break;
    }
    case doptTarget: {
        int32_t osId, cpuId;
        drvTargetFromName(arg, &osId, &cpuId);
        if (osId < 0 || cpuId < 0) drvInvalidOptionQuit(arg, fromSource);
        // Unlike -arch, whose cpu waits in driver.pendingCpu, -target writes the cpu option at
        // once.
        coreOptionSet(optTargetOs, osId);
        coreOptionSet(optCpu, cpuId);
        break;
    }
    case doptTitle: setField(driver.xboxTitle, sizeof driver.xboxTitle, a); break;
    case doptV: driver.verbose = zqTrue; break;
    case doptVec: {
        std::string level = upperCased(arg);
        if (level == "NONE" || level == "0") coreOptionSet(optVectorize, 0);
        else if (level == "1") coreOptionSet(optVectorize, 1);
        else if (level == "2") coreOptionSet(optVectorize, 2);
        else drvInvalidOptionQuit(arg, fromSource);
        break;
    }
    case doptVersion:
        // From a source the version is printed right here, and the flag set afterwards keeps a
        // second -version from printing it again. From the command line just the flag is set.
        if (fromSource && !driver.showVersion) drvShowVersion(driver.verbose != zqFalse);
        driver.showVersion = zqTrue;
        break;
    case doptW: applyWarningOption(arg); break;
    case doptWa: appendToolOptions(&driver.toolOptions.asOptions, arg); break;
    case doptWc: appendToolOptions(&driver.toolOptions.ccOptions, arg); break;
    case doptWl: appendToolOptions(&driver.toolOptions.ldOptions, arg); break;
    case doptX: setField(driver.outputName, sizeof driver.outputName, a); break;
    case doptZ: {
        std::string feature = lowerCased(arg);
        if (feature == "gosub-setjmp") setOptions({optGosubSetjmp});
        else if (feature == "valist-as-ptr") setOptions({optValistAsPointer});
        else if (feature == "no-thiscall") setOptions({optNoThiscall});
        else if (feature == "zqrt") setOptions({optAltRuntime});
        else if (feature == "nocmdline") setOptions({optNoCmdline});
        else drvInvalidOptionQuit(arg, fromSource);
        break;
    }
    default: break;
    }
}

void drvHandleArg(const char *word, bool fromSource) {
    // An option waiting for its argument takes this word, wherever it comes from.
    if (driver.pendingOptionId >= 0) {
        // An empty word cannot serve as an argument. With no option waiting, it is skipped further
        // down.
        if (word[0] == '\0') drvInvalidOptionQuit(word, fromSource);
        // The word is taken whatever it looks like, so "-x -v" names the output file "-v" and does
        // not turn on verbose output.
        int32_t id = driver.pendingOptionId;
        drvApplyOption(id, word, fromSource);
        driver.pendingOptionId = -1;
        return;
    }
    if (word[0] == '\0') return;

    if (word[0] == '-') {
        int32_t id = drvOptionIdFromName(word + 1);
        // The order of the tests matters: id must be known to be valid before it indexes
        // drvOptionProps. The table bars -help and -print from #cmdline.
        if (id < 0 || (fromSource && drvOptionProps[id].allowedInCmdline == 0))
            drvInvalidOptionQuit(word, fromSource);
        if (fromSource) {
            // The restart is requested when the option word is met, before its argument has been
            // read or the setting stored.
            if (drvOptionProps[id].restartsModule != 0) coreRestartRequest(rfModule);
            if (drvOptionProps[id].restartsAll != 0) coreRestartRequest(rfRun);
        }
        if (drvOptionProps[id].takesArg != 0) driver.pendingOptionId = id;
        else drvApplyOption(id, nullptr, fromSource);
        return;
    }

    if (word[0] == '@') {
        if (cmdline.argFileDepth > maxArgFileDepth) {
            diagErrorAt(27, word, -1, dfTextAfterComma, nullptr);
            drvQuit(1);
        }
        if (word[1] == '\0') drvInvalidOptionQuit(word, fromSource);
        // Must be lowered again after the read, or files named one after another would use up the
        // limit meant for nested ones.
        cmdline.argFileDepth++;
        drvReadArgFile(word + 1, fromSource);
        cmdline.argFileDepth--;
        return;
    }

    // Input files are told apart by extension alone. The options -a and -b take an object or a
    // source file with a different extension.
    std::string ext = pathExtension(word);
    if (ext == "bas") {
        drvAddSourceInput(word);
    } else if (ext == "o") {
        drvAddObjectInput(word);
    } else if (ext == "a") {
        poolListAddString(&driver.libraryInputs, word);
    } else if (ext == "rc" || ext == "res") {
        auto *entry = static_cast<InputEntry *>(poolListNewNode(&driver.resourceInputs));
        drvRegisterInput(entry, word, true);
    } else if (ext == "xpm") {
        // driver.xpmInput is a single record, so a second icon would overwrite the first; it is
        // refused instead.
        if (driver.xpmInput.fileName != nullptr && driver.xpmInput.fileName[0] != '\0')
            drvInvalidOptionQuit(word, fromSource);
        drvRegisterInput(&driver.xpmInput, word, true);
    } else {
        drvInvalidOptionQuit(word, fromSource);
    }
}

// Feeds the file to drvSplitAndProcessArgs line by line. A quote cannot run over a line end, but
// an option at the end of a line takes its argument from the next one, because
// driver.pendingOptionId outlives the line. The file stays open while files named in it are read.
void drvReadArgFile(const char *name, bool fromSource) {
    int32_t file = hostFileOpen(name, hfmInput);
    if (file == 0) {
        diagErrorAt(26, name, -1, dfTextAfterComma, nullptr);
        drvQuit(1);
    }
    std::string line;
    while (hostFileLineInput(file, line)) drvSplitAndProcessArgs(trimBlanks(line).c_str(), fromSource);
    hostFileClose(file);
}

// Words are separated by blanks outside quotes; a double or single quote
// opens a quote that only the same character closes. One pair of enclosing
// quotes is removed from each word.
void drvSplitAndProcessArgs(const char *text, bool fromSource) {
    std::string s(text);
    size_t pos = 0;
    while (pos < s.size()) {
        // The quote state starts fresh for every word. In -x "my app" the blank inside the quotes
        // does not end the word, so the words are -x and my app. A quote left open takes in the
        // rest of the text.
        char quote = 0;
        size_t end = pos;
        for (; end < s.size(); end++) {
            char c = s[end];
            if (c == ' ' && quote == 0) break;
            if (c == '"' || c == '\'') {
                if (quote == 0) quote = c;
                else if (quote == c) quote = 0;
            }
        }
        // A word of no length means that a blank stands at pos. It has to be stepped over, or the
        // loop would stay here for good.
        if (end == pos) {
            pos++;
            continue;
        }
        std::string word = unquote(trimBlanks(s.substr(pos, end - pos)));
        drvHandleArg(word.c_str(), fromSource);
        pos = end;
    }
}
