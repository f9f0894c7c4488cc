// zqc-build: the build stages after the modules are compiled: gcc or llc,
// the assembler, the resource compiler, and the XPM icon module.
#include "zqc-build.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "diag.h"
#include "hlp.h"
#include "host.h"
#include "list.h"
#include "zqc-link.h"
#include "zqc-tools.h"


static bool familyIs64(int32_t family) {
    return family == afX86_64 || family == afPowerpc64 || family == afPowerpc64le;
}

static bool familyIsX86(int32_t family) { return family == afX86 || family == afX86_64; }

// The gcc (or emcc) arguments for a module's C output, without the file names.
static std::string gccArguments(bool js) {
    int32_t family = coreCpuFamily();
    std::string args;
    if (family == afX86 || family == afPowerpc)
        args += "-m32 ";
    else if (familyIs64(family))
        args += "-m64 ";
    if (!js) {
        bool power = family == afPowerpc || family == afPowerpc64 || family == afPowerpc64le;
        const char *option = power ? "-mcpu=" : "-march=";
        if (driver.cpuIsNative)
            args += std::string(option) + "native ";
        else
            args += std::string(option) + coreCpuToolchainName() + " ";
    }
    if (coreOptionGet(optPic))
        args += "-fPIC ";
    else if (family == afX86 && coreOptionGet(optTargetOs) == osLinux)
        // The objects are linked into a program at a fixed address. Position-
        // independent 32-bit code would also keep a register for its global
        // table, which inline assembly that clobbers every register leaves none.
        args += "-fno-pie ";
    if (js) {
        args += "-c -nostdlib -nostdinc -Wall -Wno-unused-label -Wno-unused-function "
                "-Wno-unused-variable ";
        args += "-Wno-warn-absolute-paths -s ASYNCIFY=1 -s RETAIN_COMPILER_SETTINGS=1 ";
    } else {
        args += "-S -nostdlib -nostdinc -Wall ";
        // The generated C has no hand-made indentation to check, and the
        // check costs time quadratic in the length of a procedure. A C
        // library function is declared with BASIC's types (strlen returning
        // a ulong, taking a zstring ptr), which differ from gcc's built-in
        // declaration by design. Addresses are sums of integers, which may
        // leave an object and come back to it; gcc's object-bounds check then
        // judges paths its optimiser made up, such as one through a null
        // pointer that the program never takes. In the older dialect an IF
        // opens no scope of its own: closing one walks every label of the
        // procedure, which made a long chain of conditions cost time
        // quadratic in its length; nothing we write needs the newer one.
        args += "-Wno-unused -Wno-misleading-indentation -Wno-builtin-declaration-mismatch ";
        args += "-Wno-array-bounds -std=gnu89 ";
    }
    args += "-Wno-main ";
    args += "-Werror-implicit-function-declaration ";
    if (!js)
        args += "-O" + std::to_string(coreOptionGet(optOptimize)) + " ";
    args += "-fno-strict-aliasing ";
    if (!js) {
        args += "-frounding-math ";
        // A store into a float or double variable rounds to its type even
        // when the value was computed in a wider register (x87), as on the
        // other backends; the optimiser may not keep the excess precision.
        args += "-fexcess-precision=standard ";
        // The runtime tells the frames of procedures apart by their frame
        // pointers (error handlers, checks), whatever the optimisation level.
        args += "-fno-omit-frame-pointer ";
    }
    args += "-fno-math-errno ";
    args += "-fwrapv ";
    args += "-fno-exceptions -fno-asynchronous-unwind-tables ";
    args += familyIs64(family) ? "-funwind-tables " : "-fno-unwind-tables ";
    args += "-Wno-format ";
    if (coreOptionGet(optDebugInfo))
        args += "-g ";
    if (coreOptionGet(optFpu) == 1)
        args += "-mfpmath=sse -msse2 ";
    if (familyIsX86(family) && coreOptionGet(optAsmSyntax) == 0)
        args += "-masm=intel ";
    return args;
}

static std::string llcArguments() {
    int32_t family = coreCpuFamily();
    static const char *const marchByFamily[coreArchFamilyCount] = {
        "-march=x86 ",        "-march=x86-64 ",   "-march=arm ",         "-march=armv8-a ",
        "-mcpu=powerpc ",     "-mcpu=powerpc64 ", "-mcpu=powerpc64le ", "",
    };
    std::string args = family >= 0 && family < coreArchFamilyCount ? marchByFamily[family] : "";
    // llc calls other procedures through the PLT, whose entries in a shared
    // object need the GOT address that only position-independent code sets
    // up: a dynamic library is made of such code even where the other
    // backends keep text relocations.
    if (coreOptionGet(optPic) || (coreOptionGet(optOutputKind) == 2 && drvTargetHasElfSharedObjects()))
        args += "-relocation-model=pic ";
    args += "-O" + std::to_string(coreOptionGet(optOptimize)) + " ";
    if (familyIsX86(family) && coreOptionGet(optAsmSyntax) == 0)
        args += "--x86-asm-syntax=intel ";
    return args;
}

bool drvRunCCompiler(InputEntry *entry) {
    int32_t backend = coreOptionGet(optBackend);
    if (backend != beGcc && backend != beLlvm)
        return false;
    bool js = coreOptionGet(optTargetOs) == osJs;
    std::string out = drvStageFileName(entry, 2);
    if (!drvCheckNotInput(out))
        return false;
    if (!driver.keepFinalAsm && !(js && driver.keepObjects)) {
        out = drvClaimTempName(entry, tfkStage2, out);
        drvTrackTempFile(out.c_str());
    }
    std::string args = backend == beGcc ? gccArguments(js) : llcArguments();
    if (!drvAppendQuoted(args, drvStageFileName(entry, 1)))
        return false;
    args += " -o ";
    if (!drvAppendQuoted(args, out))
        return false;
    if (driver.toolOptions.ccOptions.data != nullptr)
        args += driver.toolOptions.ccOptions.data;
    if (backend == beGcc)
        return drvRunTool("compiling C", js ? toolEmccCc : toolGcc, args, out.c_str());
    return drvRunTool("compiling LLVM IR", toolLlc, args, out.c_str());
}

void drvRunCCompilerAll() {
    for (auto *e = static_cast<InputEntry *>(poolListFirst(&driver.sourceInputs)); e != nullptr;
         e = static_cast<InputEntry *>(poolListNext(e)))
        if (!drvRunCCompiler(e))
            drvQuit(1);
}

bool drvRunAssembler(InputEntry *entry) {
    int32_t target = coreOptionGet(optTargetOs);
    if (target == osJs)
        return true;
    int32_t family = coreCpuFamily();
    std::string args;
    if (family == afX86)
        args += target == osDarwin ? "-arch i386 " : "--32 ";
    else if (family == afX86_64)
        args += target == osDarwin ? "-arch x86_64 " : "--64 ";
    if (!coreOptionGet(optDebugInfo) && target != osDarwin)
        args += "--strip-local-absolute ";
    std::string object = *entry->objectName;
    if (!drvCheckNotInput(object))
        return false;
    std::string input = drvStageFileName(entry, 2);
    if (!driver.keepObjects) {
        // The object is linked and deleted: the link takes it where it is made.
        std::string chosen = drvClaimTempName(entry, tfkObject, object);
        if (chosen != object) {
            object = chosen;
            *entry->objectName = static_cast<char *>(checkedMalloc(object.size() + 1));
            std::memcpy(*entry->objectName, object.c_str(), object.size() + 1);
        }
        // Made by the claim: it goes at the exit even when as fails.
        drvTrackTempFile(object.c_str());
    }
    if (!drvAppendQuoted(args, input))
        return false;
    args += " -o ";
    if (!drvAppendQuoted(args, object))
        return false;
    if (driver.toolOptions.asOptions.data != nullptr)
        args += driver.toolOptions.asOptions.data;
    return drvRunTool("assembling", toolAs, args, object.c_str());
}

void drvRunAssemblerAll() {
    for (auto *e = static_cast<InputEntry *>(poolListFirst(&driver.sourceInputs)); e != nullptr;
         e = static_cast<InputEntry *>(poolListNext(e)))
        if (!drvRunAssembler(e))
            drvQuit(1);
}

bool drvRunResourceCompiler(InputEntry *entry) {
    std::string object = *entry->objectName;
    if (!drvCheckNotInput(object))
        return false;
    std::string args = "--output-format=coff --include-dir=. ";
    if (!drvAppendQuoted(args, entry->fileName))
        return false;
    args += " ";
    if (!drvAppendQuoted(args, object))
        return false;
    bool ok = drvRunTool("compiling rc", toolWindres, args, object.c_str());
    if (!driver.keepObjects)
        drvTrackTempFile(object.c_str());
    return ok;
}

void drvRunResourceCompilerAll() {
    for (auto *e = static_cast<InputEntry *>(poolListFirst(&driver.resourceInputs)); e != nullptr;
         e = static_cast<InputEntry *>(poolListNext(e)))
        if (!drvRunResourceCompiler(e))
            drvQuit(1);
}

// Generated module text: lines end in CR LF.
static const char *const crlf = "\r\n";

bool drvXpmToSource(const char *xpmFile, std::string &source) {
    source += crlf;
    source += "dim shared as zstring ptr ";
    source += "zq_program_icon_data";
    source += "(0 to ...) = _";
    source += crlf;
    source += "{ _";
    source += crlf;
    int32_t file = hostFileOpen(xpmFile, hfmInput);
    if (file == 0)
        return false;
    std::string line;
    bool ok = hostFileLineInput(file, line);
    std::string upper = line;
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!ok || upper != "/* XPM */") {
        hostFileClose(file);
        return false;
    }
    int32_t kept = 0;
    while (hostFileLineInput(file, line)) {
        size_t open = line.find('"');
        if (open == std::string::npos)
            continue;
        size_t close = line.find('"', open + 1);
        if (close == std::string::npos)
            continue;
        if (kept > 0) {
            source += ", _";
            source += crlf;
        }
        source += "\t@" + line.substr(open, close - open + 1);
        kept++;
    }
    hostFileClose(file);
    if (kept == 0)
        return false;
    source += " _ ";
    source += crlf;
    source += "}";
    source += crlf;
    source += crlf;
    source += "extern as zstring ptr ptr zq_program_icon alias \"zq_program_icon\"";
    source += crlf;
    source += "dim shared as zstring ptr ptr zq_program_icon = @zq_program_icon_data(0)";
    source += crlf;
    return true;
}

bool drvBuildXpmModule() {
    InputEntry &entry = driver.xpmInput;
    if (entry.fileName == nullptr || entry.fileName[0] == 0)
        return true;
    std::string xpmFile = entry.fileName;
    std::string objectName = entry.objectName != nullptr && *entry.objectName != nullptr
                                 ? *entry.objectName
                                 : std::string();
    std::string moduleName =
        (objectName.empty() ? pathWithoutExt(xpmFile) : pathWithoutExt(objectName)) + ".bas";
    if (driver.verbose)
        hostConsoleLine(drvVerboseLabel("parsing xpm: ") + xpmFile + " -o " + moduleName);
    std::string text;
    if (!drvXpmToSource(xpmFile.c_str(), text))
        return false;
    // The generated module must not replace a source of the run.
    if (!drvCheckNotInput(moduleName))
        return false;
    if (!driver.keepIntermediate) {
        moduleName = drvClaimTempName(&entry, tfkSource, moduleName);
        drvTrackTempFile(moduleName.c_str());
    }
    int32_t file = hostFileOpen(moduleName.c_str(), hfmOutput);
    if (file == 0) {
        diagErrorAt(26, moduleName.c_str(), -1, dfTextAfterComma, nullptr);
        return false;
    }
    bool written = hostFilePrint(file, text);
    hostFileClose(file);
    if (!written)
        return false;
    // The entry now names the generated module; the icon file is kept aside.
    std::free(entry.fileName);
    entry.fileName = static_cast<char *>(checkedMalloc(moduleName.size() + 1));
    std::memcpy(entry.fileName, moduleName.c_str(), moduleName.size() + 1);
    drvCompileModule(&entry, false, false, -1);
    return true;
}

void drvBuildXpmObject() {
    InputEntry &entry = driver.xpmInput;
    if (entry.fileName == nullptr || entry.fileName[0] == 0)
        return;
    if (coreOptionGet(optBackend) != beGas)
        drvRunCCompiler(&entry);
    if (!drvRunAssembler(&entry))
        drvQuit(1);
}
