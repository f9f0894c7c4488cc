// zq: the option record, the target, CPU, family, dialect and backend tables
// and the queries the other subsystems make on them.
#include "zq.h"

#include "diag.h"
#include "host.h"
#include "list.h"

#include <cctype>
#include <cstring>

// Keeps the compiler's options in one global record and answers questions about them from constant
// tables indexed by id. coreInitDefaults has to run first: it sets up the text lists, writes the
// default options and derives dialectMask and activeTarget from them. Later changes go through
// coreOptionSet, which refreshes the derived value when the dialect or target changes. Requests
// made in source text enter through coreOptionSetFromSource, which may refuse them or ask for a
// module restart. CPU queries look up the option anew on each call, while the object-format
// queries read the activeTarget copy.
CoreState core;

// ---- the fixed tables ------------------------------------------------------

constexpr TargetInfo coreTargetTable[coreTargetCount] = {
    {"win32", 6, 1, 1, 0x94},     {"cygwin", 6, 1, 1, 0x95},  {"linux", 12, 3, 2, 0x69},
    {"dos", 3, 3, 2, 0x88},       {"xbox", 12, 1, 1, 0x90},   {"freebsd", 12, 3, 2, 0x59},
    {"dragonfly", 12, 3, 2, 0x59}, {"solaris", 12, 3, 2, 0x59}, {"openbsd", 12, 3, 2, 0x59},
    {"darwin", 12, 3, 2, 0x139},  {"netbsd", 12, 3, 2, 0x59}, {"js", 6, 3, 2, 0x19},
};

// Rows stand in CpuId order, because the id is the index; a new CPU needs its enumerator, its row
// and coreCpuCount changed together.
constexpr CpuInfo coreCpuTable[coreCpuCount] = {
    {"i386", "386", afX86, 32, zqFalse},
    {"i486", "486", afX86, 32, zqFalse},
    {"i586", "586", afX86, 32, zqFalse},
    {"i686", "686", afX86, 32, zqFalse},
    {nullptr, "athlon", afX86, 32, zqFalse},
    {nullptr, "athlon-xp", afX86, 32, zqFalse},
    {nullptr, "athlon-fx", afX86, 32, zqFalse},
    {nullptr, "k8-sse3", afX86, 32, zqFalse},
    {nullptr, "pentium-mmx", afX86, 32, zqFalse},
    {nullptr, "pentium2", afX86, 32, zqFalse},
    {nullptr, "pentium3", afX86, 32, zqFalse},
    {nullptr, "pentium4", afX86, 32, zqFalse},
    {"prescott", "pentium4-sse3", afX86, 32, zqFalse},
    {nullptr, "x86-64", afX86_64, 64, zqFalse},
    {nullptr, "armv6", afArm, 32, zqFalse},
    {nullptr, "armv7-a", afArm, 32, zqFalse},
    {"armv8-a", "aarch64", afAarch64, 64, zqFalse},
    {nullptr, "powerpc", afPowerpc, 32, zqTrue},
    {nullptr, "powerpc64", afPowerpc64, 64, zqTrue},
    {nullptr, "powerpc64le", afPowerpc64le, 64, zqFalse},
    {nullptr, "asmjs", afAsmjs, 32, zqFalse},
};

// The second column is the CPU chosen when just a family is named, so "arm" means armv7-a and not
// armv6.
constexpr ArchFamilyInfo coreArchFamilyTable[coreArchFamilyCount] = {
    {"x86", cpu686},         {"x86_64", cpuX86_64},       {"arm", cpuArmv7a},
    {"aarch64", cpuAarch64}, {"powerpc", cpuPowerpc},     {"powerpc64", cpuPowerpc64},
    {"powerpc64le", cpuPowerpc64le}, {"asmjs", cpuAsmjs},
};

// The masks are DialectFeature bits. For example, the low byte 0x9F of "deprecated" lacks 0x20 and
// 0x40, so it has no operators or members, and 0x9D of "zqlite" also lacks 0x2, the scope blocks.
constexpr DialectInfo coreDialectTable[coreDialectCount] = {
    {"zq", 0x200009FFu},
    {"deprecated", 0x2BFE009Fu},
    {"zqlite", 0x2BFF009Du},
    {"qb", 0x2BFF0000u},
};

constexpr const char *coreBackendNames[coreBackendCount] = {"gas", "gcc", "llvm", "gas64"};

// A name fixes both OS and CPU: "win32" and "win64" share osWin32 and differ only in the CPU.
constexpr LegacyTargetRow coreLegacyTargets[coreLegacyTargetCount] = {
    {"win32", osWin32, cpu686},      {"win64", osWin32, cpuX86_64},
    {"dragonfly", osDragonfly, cpuX86_64}, {"solaris", osSolaris, cpuX86_64},
    {"dos", osDos, cpu686},          {"xbox", osXbox, cpu686},
    {"cygwin", osCygwin, cpu686},    {"darwin", osDarwin, cpu686},
    {"freebsd", osFreebsd, cpu686},  {"linux", osLinux, cpu686},
    {"netbsd", osNetbsd, cpu686},    {"openbsd", osOpenbsd, cpu686},
};

// "ppc64  " and "ppc64le  " carry two trailing blanks, so no word matches them.
constexpr TripletArchRow coreTripletArchs[coreTripletArchCount] = {
    {"i386", cpu386},          {"i486", cpu486},        {"i586", cpu586},
    {"i686", cpu686},          {"x86", cpu686},         {"x86_64", cpuX86_64},
    {"amd64", cpuX86_64},      {"armv6", cpuArmv6},     {"armv7a", cpuArmv7a},
    {"arm", cpuArmv7a},        {"aarch64", cpuAarch64}, {"ppc", cpuPowerpc},
    {"powerpc", cpuPowerpc},   {"ppc64  ", cpuPowerpc64}, {"powerpc64", cpuPowerpc64},
    {"ppc64le  ", cpuPowerpc64le}, {"powerpc64le", cpuPowerpc64le},
};

// Some words name a toolchain instead of an OS: "mingw" selects osWin32 and "djgpp" selects osDos.
constexpr TripletOsRow coreTripletOses[coreTripletOsCount] = {
    {"linux", osLinux},     {"mingw", osWin32},       {"djgpp", osDos},
    {"cygwin", osCygwin},   {"darwin", osDarwin},     {"freebsd", osFreebsd},
    {"dragonfly", osDragonfly}, {"solaris", osSolaris}, {"netbsd", osNetbsd},
    {"openbsd", osOpenbsd}, {"xbox", osXbox},
};

// Where each option id lives in CoreOptions.
constexpr int32_t CoreOptions::*optionFields[coreOptionCount] = {
    &CoreOptions::outputKind,      &CoreOptions::preprocessOnly, &CoreOptions::backend,
    &CoreOptions::targetOs,        &CoreOptions::cpu,            &CoreOptions::fpu,
    &CoreOptions::fpMode,          &CoreOptions::vectorize,      &CoreOptions::optimize,
    &CoreOptions::asmSyntax,       &CoreOptions::dialect,        &CoreOptions::dialectForced,
    &CoreOptions::debug,           &CoreOptions::debugInfo,      &CoreOptions::assertions,
    &CoreOptions::errorCheck,      &CoreOptions::resumeError,    &CoreOptions::extraErrorCheck,
    &CoreOptions::errorLocation,   &CoreOptions::nullPtrCheck,   &CoreOptions::unwindInfo,
    &CoreOptions::arrayBoundCheck, &CoreOptions::profile,        &CoreOptions::warnLevel,
    &CoreOptions::showErrorLine,   &CoreOptions::maxErrors,      &CoreOptions::warnFlags,
    &CoreOptions::gosubSetjmp,     &CoreOptions::valistAsPointer, &CoreOptions::noThiscall,
    &CoreOptions::altRuntime,      &CoreOptions::exportPublic,   &CoreOptions::msBitfields,
    &CoreOptions::lookup108,       &CoreOptions::multithreaded,  &CoreOptions::gfx,
    &CoreOptions::pic,             &CoreOptions::stackSize,      &CoreOptions::ctInfo,
    &CoreOptions::showIncludes,    &CoreOptions::guiSubsystem,   &CoreOptions::noCmdline,
};

// The stack sizes: the smallest accepted and the one a negative request gives.
constexpr int32_t minStackSize32 = 32768, minStackSize64 = 65536;
constexpr int32_t defaultStackSize32 = 1048576, defaultStackSize64 = 2097152;

// Guards each index into optionFields, where a bad id would read past the table.
static bool validId(int32_t id) { return id >= 0 && id < coreOptionCount; }

// coreOptionSet stores a CPU id without a range check, so an id outside the table is read as the
// 686 row here. The reference points into the constant table and stays valid.
static const CpuInfo &currentCpu() {
    int32_t cpu = core.optionValues.cpu;
    return coreCpuTable[(cpu >= 0 && cpu < coreCpuCount) ? cpu : cpu686];
}

// ---- options ---------------------------------------------------------------

void coreInitDefaults() {
    // The lists must be set up before the coreAdd functions below append to them.
    poolListInitStrings(&core.cmdlineDefines, 256);
    poolListInitStrings(&core.preIncludeFiles, 256);
    poolListInitStrings(&core.includeDirs, 256);

    // Zeroing also picks defaults: backend 0 is gas, dialect 0 is zq and output kind 0 is an
    // executable. Only the non-zero defaults are written afterwards.
    core.optionValues = CoreOptions{};
    core.optionValues.targetOs = osDos;
    core.optionValues.cpu = cpu686;
    core.optionValues.warnLevel = 1;
    core.optionValues.showErrorLine = zqTrue;
    core.optionValues.maxErrors = 10;
    core.optionValues.ctInfo = zqTrue;

    core.moduleNumber = 0;
    core.restartPending = 0;
    core.restartRequested = 0;
    core.restartDone = 0;
    // The options above were written straight into the record, bypassing coreOptionSet, so the
    // values derived from them have to be computed here.
    coreApplyDialect();
    coreApplyTarget();
}

// Stores one option and keeps dependent state in step. An unknown id is ignored without a report,
// and apart from the stack size the value is stored unchecked.
void coreOptionSet(int32_t id, int32_t value) {
    if (!validId(id))
        return;
    // The member pointer table maps ids to fields, so the struct's order does not matter: id 21
    // reaches arrayBoundCheck, although that field is stored before nullPtrCheck, id 19.
    int32_t &slot = core.optionValues.*optionFields[id];
    if (id == optStackSize) {
        // The limits follow the CPU selected at this moment. A later CPU change does not adjust a
        // stored size, so the CPU has to be set first.
        bool is64 = coreCpuIs64();
        if (value >= 0) {
            // Small sizes are raised to the minimum: 1000 becomes 32768 on a 32-bit CPU, and 40000
            // becomes 65536 on a 64-bit one. Zero counts as a size and also gives the minimum.
            int32_t least = is64 ? minStackSize64 : minStackSize32;
            slot = value < least ? least : value;
        } else if (slot == 0) {
            // A negative request fills in the default only while no size is stored; a size set
            // earlier is kept.
            slot = is64 ? defaultStackSize64 : defaultStackSize32;
        }
        return;
    }
    slot = value;
    // activeTarget and dialectMask are computed from these two options and would go stale without
    // the refresh.
    if (id == optTargetOs)
        coreApplyTarget();
    else if (id == optDialect)
        coreApplyDialect();
}

// An unknown id yields 0, which a caller cannot tell from an option whose value is 0.
int32_t coreOptionGet(int32_t id) {
    if (!validId(id))
        return 0;
    return core.optionValues.*optionFields[id];
}

// #lang and the option pragmas. A dialect change restarts the module, so
// everything reported until then is suppressed.
void coreOptionSetFromSource(int32_t id, int32_t value) {
    switch (id) {
    case optDialect:
        // Repeating the current dialect is accepted silently anywhere, even inside a procedure,
        // because this test precedes the placement checks.
        if (value == core.optionValues.dialect)
            return;
        // The change is allowed at module level, where the current procedure is null or the
        // implicit main; inside any other procedure it is error 61.
        if (parser.currentProc != nullptr && parser.currentProc != core.mainProc) {
            diagError(61, false, nullptr);
            return;
        }
        // The implicit main procedure is its own outermost scope: only a
        // scope block opened inside it refuses the change.
        if (parser.currentScope != nullptr && parser.currentScope != parser.currentProc) {
            diagError(96, false, nullptr);
            return;
        }
        // A dialect forced on the command line wins: the source's request earns a warning and
        // changes nothing.
        if (core.optionValues.dialectForced) {
            diagWarning(30, nullptr, 0, nullptr);
            return;
        }
        // Once restartDone carries the dialect bit, a request for yet another dialect only warns,
        // so conflicting requests do not lead to restart after restart.
        if (core.restartDone & rfDialect) {
            diagWarning(31, nullptr, 0, nullptr);
            return;
        }
        // The option and its mask change before the restart is requested, so the new dialect is
        // already in the record when the module is read again.
        coreOptionSet(optDialect, value);
        core.restartPending |= rfDialect;
        // The pending bit is set just for this step; on return it is clear and restartRequested
        // carries the request.
        if ((core.restartPending & core.restartDone & rfDialect) == 0)
            core.restartRequested |= rfDialect;
        core.restartPending &= ~rfDialect;
        diagSuppress();
        return;
    case optMsBitfields:
    case optLookup108:
        // These two take effect on the spot, with no restart and no check of where they appear.
        coreOptionSet(id, value);
        return;
    default:
        // Other option ids cannot be changed from source text; their values stay as they were.
        diagError(21, false, nullptr);
        return;
    }
}

void coreAddIncludeDir(const char *dir) { poolListAddString(&core.includeDirs, dir); }

void coreAddCmdlineDefine(const char *text) { poolListAddString(&core.cmdlineDefines, text); }

void coreAddPreInclude(const char *file) { poolListAddString(&core.preIncludeFiles, file); }

// An out-of-range dialect gives mask 0, which turns every feature off.
void coreApplyDialect() { core.dialectMask = coreDialectFlagsAt(core.optionValues.dialect); }

void coreApplyTarget() {
    int32_t os = core.optionValues.targetOs;
    // An out-of-range OS id falls back to the dos row, so activeTarget always holds a real row.
    core.activeTarget = coreTargetTable[(os >= 0 && os < coreTargetCount) ? os : osDos];
}

uint32_t coreDialectFlagsAt(int32_t dialectId) {
    if (dialectId < 0 || dialectId >= coreDialectCount)
        return 0;
    return coreDialectTable[dialectId].featureMask;
}

const char *coreDialectNameAt(int32_t dialectId) {
    if (dialectId < 0 || dialectId >= coreDialectCount)
        return "";
    return coreDialectTable[dialectId].name;
}

// Ignores case, unlike the OS, family and CPU lookups below: "QB" gives 3. Null or an unknown name
// gives -1.
int32_t coreDialectFromName(const char *name) {
    if (name == nullptr)
        return -1;
    std::string lower(name);
    // The cast matters because std::tolower is undefined for negative values other than EOF, which
    // a signed char can produce.
    for (char &c : lower)
        c = (char)std::tolower((unsigned char)c);
    for (int32_t i = 0; i < coreDialectCount; i++)
        if (lower == coreDialectTable[i].name)
            return i;
    return -1;
}

const char *coreBackendName() {
    int32_t backend = core.optionValues.backend;
    if (backend < 0 || backend >= coreBackendCount)
        return "";
    return coreBackendNames[backend];
}

// How variadic argument lists are represented: 1 a plain pointer, 2 a pointer
// handled by the C compiler, 3 the System V structure, 4 the aarch64
// structure, 5 the arm structure.
int32_t coreVaListKind() {
    int32_t kind = 1;
    bool win32 = core.optionValues.targetOs == osWin32;
    switch (core.optionValues.backend) {
    case beGcc:
        switch (coreCpuFamily()) {
        // On x86_64 the OS decides: win32 gives 2, other systems 3.
        case afX86_64: kind = win32 ? 2 : 3; break;
        case afArm: kind = 5; break;
        case afAarch64: kind = 4; break;
        default: kind = 2; break;
        }
        break;
    case beGas64:
        // The CPU option is not consulted for this backend, only the OS.
        kind = win32 ? 2 : 3;
        break;
    case beLlvm:
        // Here 3 needs both x86_64 and a system other than win32; arm and aarch64 get the plain
        // pointer.
        kind = coreCpuFamily() == afX86_64 && !win32 ? 3 : 1;
        break;
    default:
        kind = 1;
        break;
    }
    // The option affects kind 2 only. With gcc, x86_64 on win32 drops from 2 to 1, while x86_64 on
    // linux keeps its structure, kind 3.
    if (kind == 2 && core.optionValues.valistAsPointer)
        kind = 1;
    return kind;
}

// ---- targets and CPUs ------------------------------------------------------

zqbool coreCrossCompiling() { return core.optionValues.targetOs != osDos ? zqTrue : zqFalse; }

// Builds the "os-family" name, with short forms for some pairs: linux with x86_64 gives
// "linux-x86_64", dos with 686 gives "dos" and win32 with x86_64 gives "win64". An invalid id
// gives an empty string.
std::string coreTargetNameFor(int32_t osId, int32_t cpuId) {
    if (osId < 0 || osId >= coreTargetCount || cpuId < 0 || cpuId >= coreCpuCount)
        return "";
    int32_t family = coreCpuTable[cpuId].family;
    // Only these three systems drop the family on x86; cygwin with 686 is "cygwin-x86".
    if (family == afX86 && (osId == osWin32 || osId == osDos || osId == osXbox))
        return coreTargetTable[osId].name;
    if (family == afX86_64 && osId == osWin32)
        return "win64";
    return std::string(coreTargetTable[osId].name) + "-" + coreArchFamilyTable[family].name;
}

std::string coreTargetLabel() {
    // Uses the raw option values, so an out-of-range CPU gives an empty label here, where
    // currentCpu would fall back to 686.
    return coreTargetNameFor(core.optionValues.targetOs, core.optionValues.cpu);
}

std::string coreHostLabel() { return coreTargetNameFor(osDos, cpu686); }

// Case-sensitive, and matches the target table's names only: "win64" and "mingw" give -1, as they
// belong to other tables.
int32_t coreOsIdFromName(const char *name) {
    if (name == nullptr)
        return -1;
    for (int32_t i = 0; i < coreTargetCount; i++)
        if (std::strcmp(name, coreTargetTable[i].name) == 0)
            return i;
    return -1;
}

int32_t coreArchFamilyFromName(const char *name) {
    if (name == nullptr)
        return -1;
    for (int32_t i = 0; i < coreArchFamilyCount; i++)
        if (std::strcmp(name, coreArchFamilyTable[i].name) == 0)
            return i;
    return -1;
}

int32_t coreArchFamilyDefaultCpu(const char *familyName) {
    int32_t family = coreArchFamilyFromName(familyName);
    // The -1 for an unknown or null name has to be caught before it is used as an index.
    return family < 0 ? -1 : coreArchFamilyTable[family].defaultCpu;
}

int32_t coreCpuFromName(const char *text) {
    if (text == nullptr)
        return -1;
    if (std::strcmp(text, "native") == 0) {
        // Families other than 3, 4 and 5 count as 686, so "native" never selects a 64-bit CPU.
        switch (hostCpuFamily()) {
        case 3: return cpu386;
        case 4: return cpu486;
        case 5: return cpu586;
        default: return cpu686;
        }
    }
    if (std::strcmp(text, "32") == 0)
        return cpu686;
    if (std::strcmp(text, "64") == 0)
        return cpuX86_64;
    // Compares the name column, not the toolchain name: "686" is found, but "i686" and "armv8-a"
    // are not.
    for (int32_t i = 0; i < coreCpuCount; i++)
        if (std::strcmp(text, coreCpuTable[i].name) == 0)
            return i;
    // The table spells this CPU "x86-64" with a hyphen, so the underscore form and "amd64" need
    // their own test.
    if (std::strcmp(text, "x86_64") == 0 || std::strcmp(text, "amd64") == 0)
        return cpuX86_64;
    return -1;
}

const char *coreCpuName() { return currentCpu().name; }

const char *coreCpuToolchainName() {
    const CpuInfo &cpu = currentCpu();
    // Gives "i686" for 686 and "prescott" for pentium4-sse3, but plain "athlon" for athlon, whose
    // toolchain name is null.
    return cpu.toolchainName != nullptr ? cpu.toolchainName : cpu.name;
}

int32_t coreCpuBits() { return currentCpu().bits; }

zqbool coreCpuIs64() { return coreCpuBits() == 64 ? zqTrue : zqFalse; }

// Reads the default CPU's row, so the answer does not change with the CPU option.
int32_t coreDefaultCpuBits() { return coreCpuTable[cpu686].bits; }

int32_t coreCpuFamily() { return currentCpu().family; }

zqbool coreCpuBigEndian() { return currentCpu().bigEndian ? zqTrue : zqFalse; }

// The three format queries test activeTarget, so they follow the last coreApplyTarget. Linux has
// flags 0x69, which contain 0x40, and is ELF; the js row, 0x19, has none of the three bits, so all
// three queries return false.
zqbool coreObjFormatElf() { return (core.activeTarget.flags & tfObjElf) ? zqTrue : zqFalse; }

// Covers dos as well as the Windows-like targets: 0x88 contains 0x80.
zqbool coreObjFormatCoff() { return (core.activeTarget.flags & tfObjCoff) ? zqTrue : zqFalse; }

// True for darwin alone, the one row whose flags, 0x139, contain 0x100.
zqbool coreObjFormatMachO() { return (core.activeTarget.flags & tfObjMachO) ? zqTrue : zqFalse; }
