// zqc-settle: the checks that involve several options, the choice of the
// backend, the installation directories and the target lines of -v.
#include <cstring>
#include <string>

#include "diag.h"
#include "hlp.h"
#include "host.h"
#include "list.h"
#include "zqc.h"

namespace {

// Cuts the text to size - 1 bytes and always ends it with a zero byte: with size 4, "abcde" is
// stored as "abc". The size must be at least 1, because size - 1 wraps around for 0.
void setField(char *field, size_t size, const std::string &text) {
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// A settling error: no source position, the text after ", ".
void settleError(int32_t errId, const std::string &text) {
    diagErrorAt(errId, text.c_str(), -1, dfTextAfterComma, nullptr);
}

bool targetIsOneOf(std::initializer_list<int32_t> osIds) {
    int32_t os = coreOptionGet(optTargetOs);
    for (int32_t id : osIds)
        if (os == id) return true;
    return false;
}

// Accepts both kinds of slash whatever the host uses. An empty path has no last character and
// gives false.
bool endsWithSeparator(const char *path) {
    size_t n = std::strlen(path);
    return n > 0 && (path[n - 1] == '/' || path[n - 1] == '\\');
}

// "name:" padded with blanks so that what follows starts in column 15.
std::string labelColumn(const char *label) {
    std::string text(label);
    // "target:" has 7 characters and gets 7 blanks. A label of 14 or more characters gets none, so
    // the value would follow it directly.
    if (text.size() < 14) text.append(14 - text.size(), ' ');
    return text;
}

} // namespace

// The x86 family answers false on every target, so the result is only meaningful once the CPU is
// final. drvSettleOptions therefore asks after it has applied the pending CPU.
bool drvTargetWantsPic() {
    if (coreCpuFamily() == afX86) return false;
    return drvTargetHasElfSharedObjects();
}

bool drvTargetHasElfSharedObjects() {
    return targetIsOneOf({osLinux, osFreebsd, osDragonfly, osSolaris, osOpenbsd, osNetbsd});
}

// The order matters: the pending CPU comes first because the family picks the default backend, and
// the backend in turn decides the assembler syntax. Checks followed by drvQuit end the run with
// code 1, while the syntax and pic checks only report and go on.
void drvSettleOptions() {
    drvCheckUnusedOutName();

    if (coreOptionGet(optFpu) == 0 &&
        (coreOptionGet(optVectorize) >= 1 || coreOptionGet(optFpMode) == 1)) {
        settleError(284, "");
        drvQuit(1);
    }

    // A negative pending value means that nothing was requested, here and for the backend and the
    // syntax below. Zero is a real choice.
    if (driver.pendingCpu >= 0) coreOptionSet(optCpu, driver.pendingCpu);
    if (coreOptionGet(optTargetOs) == osDos && coreCpuFamily() != afX86) {
        settleError(82, coreCpuName());
        drvQuit(1);
    }

    int32_t family = coreCpuFamily();
    bool darwin = coreOptionGet(optTargetOs) == osDarwin;
    // The default is beGas only for x86 outside darwin. A pending backend replaces it, so the
    // match with the CPU family is tested afterwards, on the final value.
    coreOptionSet(optBackend, family == afX86 && !darwin ? beGas : beGcc);
    if (driver.pendingBackend >= 0) coreOptionSet(optBackend, driver.pendingBackend);
    int32_t backend = coreOptionGet(optBackend);
    if ((backend == beGas && family != afX86) || (backend == beGas64 && family != afX86_64)) {
        settleError(83, coreCpuName());
        drvQuit(1);
    }

    if (!targetIsOneOf({osWin32, osCygwin, osXbox})) {
        // Only the first resource is named in the error; an empty list passes on every target.
        auto *first = static_cast<InputEntry *>(poolListFirst(&driver.resourceInputs));
        if (first != nullptr) {
            settleError(291, first->fileName);
            drvQuit(1);
        }
    }
    if (!targetIsOneOf({osLinux, osFreebsd, osDragonfly, osSolaris, osOpenbsd, osDarwin, osNetbsd})) {
        if (driver.xpmInput.fileName != nullptr && driver.xpmInput.fileName[0] != '\0') {
            settleError(291, driver.xpmInput.fileName);
            drvQuit(1);
        }
    }

    // Set before the pending syntax is looked at, so that an explicit choice overrides this
    // default.
    if (darwin && backend != beGas) coreOptionSet(optAsmSyntax, 1);
    if (driver.pendingAsmSyntax >= 0) {
        if (family != afX86 && family != afX86_64) settleError(319, coreTargetLabel());
        else if ((backend == beGas || backend == beGas64) && driver.pendingAsmSyntax == 1)
            settleError(84, "");
        // Reached after error 319 or 84 as well, so the requested syntax is stored in either case.
        coreOptionSet(optAsmSyntax, driver.pendingAsmSyntax);
    }

    // Output kind 2 turns pic on by itself where the target wants it. Since this precedes the
    // check below, the check sees both requested and implied pic, and reports at most one of its
    // two errors.
    if (coreOptionGet(optOutputKind) == 2 && drvTargetWantsPic()) coreOptionSet(optPic, zqTrue);
    if (coreOptionGet(optPic) != zqFalse) {
        if (coreOptionGet(optOutputKind) == 0) settleError(85, "");
        else if (!drvTargetWantsPic()) settleError(86, "");
    }

    coreOptionSet(optStackSize, -1);
}

// The prefix ends with exactly one separator. A prefix that already ends with
// one (the root "/") gets no second.
void drvResolvePrefix() {
    std::string prefix;
    if (driver.prefixDir[0] == '\0') {
        // When the system cannot tell where the compiler lives, the
        // installation is looked for below the current directory.
        prefix = pathTrimTrailingSep(hostExeDirectory());
        if (prefix.empty()) prefix = ".";
        if (!endsWithSeparator(prefix.c_str())) prefix += hostPathSep;
    } else {
        prefix = driver.prefixDir;
        // With '/' as hostPathSep, "/opt/zq" becomes "/opt/zq/", while "/" stays as it is.
        if (!endsWithSeparator(driver.prefixDir)) prefix += hostPathSep;
    }
    setField(driver.prefixDir, sizeof driver.prefixDir, prefix);
}

// Needs drvResolvePrefix to have run, since the names are appended to the prefix without a
// separator. With the prefix "/opt/zq/" and a label L, the results are "/opt/zq/bin/L/",
// "/opt/zq/inc" and "/opt/zq/lib/L". Only binDir ends with a separator: drvToolPath appends the
// tool name directly, whereas drvLibDirFile adds its own.
void drvResolveDirs() {
    std::string prefix(driver.prefixDir);
    std::string label = coreTargetLabel();
    setField(driver.binDir, sizeof driver.binDir, prefix + "bin" + hostPathSep + label + hostPathSep);
    setField(driver.incDir, sizeof driver.incDir, prefix + "inc");
    setField(driver.libDir, sizeof driver.libDir, prefix + "lib" + hostPathSep + label);
}

void drvShowTargetInfo() {
    hostConsoleLine(labelColumn("target:") + coreTargetLabel() + ", " + coreCpuName() + ", " +
                    std::to_string(coreCpuBits()) + "bit");
    hostConsoleLine(labelColumn("backend:") + coreBackendName());
}
