// zqc-link: the last stage of a run: the output name, the default library
// directories and libraries, the archiver, and the linker with the steps
// after linking.
#include "zqc-link.h"

#include <cstring>

#include "diag.h"
#include "hash.h"
#include "hlp.h"
#include "host-process.h"
#include "host.h"
#include "list.h"
#include "objinfo.h"
#include "zq-module.h"
#include "zqc-tools.h"
#include "zqc.h"

// Targets whose objects and tools follow the unix conventions of the link.
static bool isUnixLinkTarget(int32_t target) {
    switch (target) {
    case osLinux: case osFreebsd: case osDragonfly: case osSolaris:
    case osOpenbsd: case osDarwin: case osNetbsd:
        return true;
    default:
        return false;
    }
}

// Cuts a name that is too long for driver.outputName and ends it with a zero, since the field is
// read as a C string afterwards.
static void setOutputName(const std::string &name) {
    size_t n = name.size() < sizeof driver.outputName - 1 ? name.size() : sizeof driver.outputName - 1;
    std::memcpy(driver.outputName, name.data(), n);
    driver.outputName[n] = 0;
}

// Fills driver.outputName once: a name from -x or from an earlier call is kept. Otherwise it comes
// from the main module: for app, a static library is libapp.a, a win32 program app.exe and a linux
// shared library libapp.so. drvBuildArchive and drvLinkOutput call this before they read the name.
void drvOutputFileName() {
    if (driver.outputName[0] != 0)
        return;
    std::string m = driver.mainModuleName;
    int32_t target = coreOptionGet(optTargetOs);
    // The bare module name stays where no case below matches, as for a linux program.
    std::string name = m;
    switch (coreOptionGet(optOutputKind)) {
    case 1:
        name = pathDirectory(m) + "lib" + pathFileName(m) + ".a";
        break;
    case 0:
        if (target == osDos || target == osCygwin || target == osWin32 || target == osXbox)
            name = m + ".exe";
        else if (target == osJs)
            name = m + ".html";
        break;
    case 2:
        if (target == osWin32 || target == osCygwin)
            name = m + ".dll";
        else if (target == osDos)
            name = m + ".dxe";
        else if (isUnixLinkTarget(target))
            name = pathDirectory(m) + "lib" + pathFileName(m) + ".so";
        break;
    default:
        break;
    }
    setOutputName(name);
}

void drvAddDefaultLibPaths() {
    drvAddLinkerLibPath(driver.libDir);
    drvAddLinkerLibPath(".");
}

void drvAddDefaultLib(const char *name) { strSetInsert(&driver.linkLibs, name, -1); }

// Picks the variant of the runtime libraries. mt comes before pic, so with both options set the
// names are zqmtpic and zqgfxmtpic.
std::string drvRuntimeSuffix() {
    std::string suffix;
    if (coreOptionGet(optMultithreaded))
        suffix += "mt";
    if (coreOptionGet(optPic))
        suffix += "pic";
    return suffix;
}

static void addDefaultLibs(std::initializer_list<const char *> names) {
    for (const char *name : names)
        drvAddDefaultLib(name);
}

// Looks for a library in two forms, since the linker can take either a static archive or its
// shared or import counterpart.
static bool libDirHasEither(const char *a, const char *b) {
    return !drvLibDirFileIfExists(a).empty() || !drvLibDirFileIfExists(b).empty();
}

// Collects the libraries that a program needs without naming them. It reads the options as they
// stand, so it has to run after they are settled and before drvLinkOutput walks driver.linkLibs.
void drvAddDefaultLibs() {
    int32_t target = coreOptionGet(optTargetOs);
    std::string suffix = drvRuntimeSuffix();
    drvAddDefaultLib(((coreOptionGet(optAltRuntime) ? "zqrt" : "zq") + suffix).c_str());
    if (coreOptionGet(optGfx)) {
        drvAddDefaultLib(("zqgfx" + suffix).c_str());
        if (target == osWin32 || target == osCygwin)
            addDefaultLibs({"gdi32", "winmm"});
        else if (isUnixLinkTarget(target))
            addDefaultLibs({"X11", "Xext", "Xpm", "Xrandr", "Xrender"});
    }
    bool profile = coreOptionGet(optProfile) != 0;
    switch (target) {
    case osWin32:
        addDefaultLibs({"gcc", "msvcrt", "kernel32", "user32", "mingw32", "mingwex", "moldname"});
        // Not every gcc installation has a separate gcc_eh, and naming a library that is missing
        // would fail the link, so it is added when the library directory holds it.
        if (libDirHasEither("libgcc_eh.a", "libgcc_eh.dll.a"))
            drvAddDefaultLib("gcc_eh");
        if (profile)
            drvAddDefaultLib("gmon");
        break;
    case osCygwin:
        addDefaultLibs({"gcc", "cygwin", "kernel32", "user32"});
        if (profile)
            drvAddDefaultLib("gmon");
        break;
    case osLinux:
        // Some systems split the terminfo functions out of ncurses into tinfo. ncurses is the
        // fallback when the library directory has no tinfo.
        drvAddDefaultLib(libDirHasEither("libtinfo.a", "libtinfo.so") ? "tinfo" : "ncurses");
        addDefaultLibs({"m", "dl", "pthread", "gcc"});
        if (libDirHasEither("libgcc_eh.a", "libgcc_eh.so"))
            drvAddDefaultLib("gcc_eh");
        drvAddDefaultLib("c");
        break;
    case osDos:
        addDefaultLibs({"gcc", "c", "m"});
        if (coreOptionGet(optMultithreaded))
            addDefaultLibs({"pthread", "socket"});
        break;
    case osXbox:
        addDefaultLibs({"gcc", "zqgfx", "openxdk", "hal", "c", "usb", "xboxkrnl", "m"});
        if (profile)
            drvAddDefaultLib("gmon");
        break;
    case osFreebsd: case osDragonfly: case osSolaris: case osOpenbsd: case osNetbsd:
        addDefaultLibs({"gcc", "pthread", "c", "m", "ncurses"});
        break;
    case osDarwin:
        addDefaultLibs({"gcc", "System", "pthread", "ncurses"});
        break;
    default:
        break;
    }
}

// ---- quoting -------------------------------------------------------------------

bool drvAppendQuoted(std::string &arguments, const std::string &name) {
    // A double quote inside the name would end the quoted argument early, and the rest would be
    // read as further arguments. Such a name is refused and arguments stays as it was.
    if (name.find('"') != std::string::npos) {
        std::string text = "Double quote in a file or library name, '" + name + "'";
        diagErrorAt(-1, text.c_str(), -1, 0, nullptr);
        return false;
    }
    arguments += '"';
    arguments += name;
    arguments += '"';
    return true;
}

// The command line under construction: a bad name or a missing start-up file
// makes the whole step fail.
struct LinkBuild {
    // Pieces must bring their own blanks: text and quoted add none, while blankQuoted and
    // libDirFile put one in front.
    std::string args;
    // Set on a bad piece and not cleared by any member, so callers append without checking and
    // test it once before they start the tool.
    bool failed;

    void text(const std::string &t) { args += t; }
    void quoted(const std::string &name) {
        if (!drvAppendQuoted(args, name))
            failed = true;
    }
    void blankQuoted(const std::string &name) {
        args += ' ';
        quoted(name);
    }
    void libDirFile(const char *name) {
        std::string piece = drvQuotedLibDirFile(name);
        if (piece.empty())
            failed = true;
        args += piece;
    }
};

std::string drvQuotedLibDirFile(const char *name) {
    // A missing file is reported here by name and returned as an empty string, which LinkBuild
    // records as a failure. Building goes on after that, so several missing files are reported in
    // one run.
    std::string path = drvLibDirFileIfExists(name);
    if (path.empty()) {
        diagErrorAt(23, name, -1, dfTextAfterComma, nullptr);
        return "";
    }
    return " \"" + path + "\"";
}

// ---- archive ---------------------------------------------------------------------

bool drvBuildArchive() {
    // The name must be settled before the input check, and the check must come before the deletion
    // below, which would otherwise destroy an input file that has the output's name.
    drvOutputFileName();
    if (!drvCheckNotInput(driver.outputName))
        return false;
    // Only a file is replaced; a directory of that name is left for the
    // archiver to refuse.
    if (fileExists(driver.outputName))
        hostFileDelete(driver.outputName);
    // The r operation of ar adds to an archive that exists, which is why the old file had to go
    // first: members from objects no longer in the list would stay in it.
    LinkBuild b{"-rsc ", false};
    b.quoted(driver.outputName);
    b.text(" ");
    if (coreOptionGet(optCtInfo) && !coreCrossCompiling()) {
        std::string member;
        bool built = drvBuildCtInfoObject(member);
        // The name is tracked before the result is looked at, so a half-made object from a failed
        // build is tracked as well.
        if (!member.empty())
            drvTrackTempFile(member.c_str());
        // A library without its info member would link without the libraries
        // its objects need: the step fails instead.
        if (!built)
            return false;
        b.quoted(member);
        b.text(" ");
    }
    for (auto *s = static_cast<char **>(poolListFirst(&driver.objectInputs)); s != nullptr;
         s = static_cast<char **>(poolListNext(s))) {
        b.quoted(*s);
        b.text(" ");
    }
    if (b.failed)
        return false;
    return drvRunTool("archiving", toolAr, b.args, driver.outputName);
}

// ---- response file ---------------------------------------------------------------

bool drvLdResponseFile(std::string &arguments) {
    // Hands the arguments to the linker through a file, which avoids the system's limit on command
    // line length. On success the caller's string is replaced by "@" and the file name; on failure
    // it is left as it was.
    std::string file = pathDirectory(driver.outputName) + "ldopt.tmp";
    // With intermediate files kept, the file stays beside the output as ldopt.tmp and is not
    // tracked. Otherwise it gets a claimed name and is tracked as temporary.
    if (!driver.keepIntermediate)
        file = drvClaimTempName(&driver.outputName, tfkResponse, file);
    // Comes before the tracking and the opening, since either could cost an input file of that
    // name its contents.
    if (!drvCheckNotInput(file))
        return false;
    if (!driver.keepIntermediate)
        drvTrackTempFile(file.c_str());
    int32_t number = hostFileOpen(file.c_str(), hfmOutput);
    if (number == 0) {
        // Nothing else would tell why the link stopped (a missing directory
        // in -x, say).
        diagErrorAt(26, file.c_str(), -1, dfTextAfterComma, nullptr);
        return false;
    }
    // The linker reads a backslash in a response file as an escape, so each
    // one is doubled to reach it as written.
    std::string content;
    for (char c : arguments) {
        // The path lib\win32 is written as lib\\win32. The verbose line below prints the arguments
        // without the doubling.
        if (c == '\\')
            content += '\\';
        content += c;
    }
    bool printed = hostFilePrint(number, content + "\n");
    // The close runs even if the print failed, so the handle is released. Its own result counts
    // too, because buffered text may not reach the disk until then.
    bool closed = hostFileClose(number);
    if (!printed || !closed) {
        coreReportFailedWrites();
        return false;
    }
    if (driver.verbose)
        hostConsoleLine(drvVerboseLabel("ld options in '" + file + "': ") + arguments);
    arguments = "@" + file;
    return true;
}

// ---- linker checks ---------------------------------------------------------------

bool drvLdIsGold() {
    // Solaris is answered without starting a process. Elsewhere each call runs ld with --version
    // and looks for the name in the line it prints.
    if (coreOptionGet(optTargetOs) == osSolaris)
        return false;
    std::string path;
    drvToolPath(toolLd, path);
    return drvCaptureToolLine(path, "--version").find("GNU gold") != std::string::npos;
}

// The object format is tested first, so ld is not started for a target without ELF objects.
bool drvElfLdIsGold() {
    return (core.activeTarget.flags & tfObjElf) != 0 && drvLdIsGold();
}

// ---- import library of a DLL -------------------------------------------------------

bool drvStripDefDataMarks(const std::string &defFile) {
    // Rewrites the exports file through a copy with the DATA marks cut off: "counter @3 DATA"
    // becomes "counter @3 ". With the mark, dlltool would make just the __imp_ symbol for that
    // export, and code that refers to counter by its plain name would not link against the import
    // library.
    int32_t in = hostFileOpen(defFile.c_str(), hfmInput);
    if (in == 0) {
        // The linker ended well but wrote no exports file.
        diagErrorAt(26, defFile.c_str(), -1, dfTextAfterComma, nullptr);
        return false;
    }
    // The copy lies in the same directory, app.clean.def beside app.def, so the rename at the end
    // stays within one file system.
    std::string cleanName = pathWithoutExt(defFile) + ".clean.def";
    int32_t out = hostFileOpen(cleanName.c_str(), hfmOutput);
    if (out == 0) {
        hostFileClose(in);
        diagErrorAt(26, cleanName.c_str(), -1, dfTextAfterComma, nullptr);
        return false;
    }
    std::string line;
    bool ok = true;
    while (hostFileLineInput(in, line)) {
        // The length is tested first because size() - 4 would wrap for a shorter line and compare
        // would throw.
        if (line.size() >= 4 && line.compare(line.size() - 4, 4, "DATA") == 0)
            line.resize(line.size() - 4);
        // The print stands left of && so that it runs for each line even after a failure, while ok
        // stays false once it is false.
        ok = hostFilePrint(out, line + "\n") && ok;
    }
    hostFileClose(in);
    hostFileClose(out);
    // An incomplete copy must not replace the linker's file, so the copy is dropped and the
    // original left in place.
    if (!ok) {
        hostFileDelete(cleanName.c_str());
        return false;
    }
    // The old file goes first because renaming onto an existing file fails on Windows.
    hostFileDelete(defFile.c_str());
    return hostFileRename(cleanName.c_str(), defFile.c_str());
}

// Gives a DLL without exports a definitions file that has its EXPORTS heading, in place of an
// empty one.
bool drvWriteEmptyExports(const std::string &defFile) {
    int32_t out = hostFileOpen(defFile.c_str(), hfmOutput);
    if (out == 0)
        return false;
    bool ok = hostFilePrint(out, "EXPORTS\n");
    hostFileClose(out);
    return ok;
}

// The import library dlltool makes beside a win32 or cygwin DLL.
static std::string importLibName(const std::string &dllBase) {
    // For mylib.dll the base is mylib and the result libmylib.dll.a, a name that ld finds for
    // -lmylib. drvLinkOutput also asks for it before the link, to check it against the inputs.
    return pathDirectory(driver.outputName) + "lib" + dllBase + ".dll.a";
}

// Has to run after a successful link, because the exports file it reads is written by the linker's
// --output-def.
bool drvBuildImportLib(const std::string &dllBase, const std::string &defFile) {
    if (!drvStripDefDataMarks(defFile))
        return false;
    if (hostFileLengthByName(defFile.c_str()) == 0 && !drvWriteEmptyExports(defFile))
        return false;
    std::string importLib = importLibName(dllBase);
    if (!drvCheckNotInput(importLib))
        return false;
    LinkBuild b{"--def ", false};
    b.quoted(defFile);
    b.text(" --dllname ");
    // The import library records this as the DLL to load at run time, so the directory is left
    // off.
    b.quoted(pathFileName(driver.outputName));
    b.text(" --output-lib ");
    b.quoted(importLib);
    if (b.failed)
        return false;
    if (!drvRunTool("creating import library", toolDlltool, b.args, importLib.c_str()))
        return false;
    if (!driver.keepIntermediate)
        drvTrackTempFile(defFile.c_str());
    return true;
}

// ---- link ----------------------------------------------------------------------------

// The dos executable's minimum-stack field of its extender stub.
constexpr int64_t dosStackFieldOffset = 532;

static bool writeDosStackSize() {
    // A missing program is not made up here: binary mode would create it.
    int32_t file = fileExists(driver.outputName) ? hostFileOpen(driver.outputName, hfmBinary) : 0;
    if (file == 0) {
        // The linker ended well but left no program to patch.
        diagErrorAt(26, driver.outputName, -1, dfTextAfterComma, nullptr);
        return false;
    }
    uint32_t size = static_cast<uint32_t>(coreOptionGet(optStackSize));
    // The bytes are laid out low byte first, whatever the host's own order: 1048576 is written as
    // 00 00 10 00.
    unsigned char bytes[4] = {static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
                              static_cast<unsigned char>(size >> 16),
                              static_cast<unsigned char>(size >> 24)};
    // The constant counts from 0 and the position passed is one higher, 533 for offset 532. The
    // write is skipped when the seek fails, so it cannot land on another part of the program.
    bool ok = hostFileSeek(file, dosStackFieldOffset + 1) && hostFileWrite(file, bytes, 4);
    hostFileClose(file);
    return ok;
}

// The xbox image made by cxbe from the linked program.
static bool buildXboxImage() {
    // For an output app.exe this is app, from which the image app.xbe and the dump file app.cxbe
    // get their names.
    std::string base = pathWithoutExt(driver.outputName);
    // Without -title the output path less its extension becomes the title, cut to the size of the
    // field.
    if (driver.xboxTitle[0] == 0) {
        size_t n = base.size() < sizeof driver.xboxTitle - 1 ? base.size() : sizeof driver.xboxTitle - 1;
        std::memcpy(driver.xboxTitle, base.data(), n);
        driver.xboxTitle[n] = 0;
    }
    LinkBuild b{"-TITLE:", false};
    b.quoted(driver.xboxTitle);
    b.text(" ");
    if (coreOptionGet(optDebugInfo)) {
        b.text("-DUMPINFO:");
        b.quoted(base + ".cxbe");
    }
    b.text(" -OUT:");
    b.quoted(base + ".xbe");
    b.blankQuoted(driver.outputName);
    if (b.failed)
        return false;
    if (driver.verbose)
        hostConsoleLine(drvVerboseLabel("cxbe: ") + b.args);
    // cxbe is started directly; without -v its output is discarded.
    std::string path;
    drvToolPath(toolCxbe, path);
    int32_t result = hostRunProcess(path.c_str(), b.args.c_str(), !driver.verbose);
    // A negative result means that cxbe could not be started; a positive one is its exit code.
    if (result < 0) {
        diagErrorAt(91, path.c_str(), -1, dfTextAfterComma, nullptr);
        return false;
    }
    if (result != 0) {
        if (driver.verbose)
            hostConsoleLine("cxbe failed: exit code " + std::to_string(result));
        return false;
    }
    // -x naming the image itself: the linked file is the image now.
    if (driver.outputName != base + ".xbe")
        hostFileDelete(driver.outputName);
    return true;
}

// A dos dynamic module through dxe3gen.
static bool linkDxe() {
    // dxe3gen writes two files: app.dxe comes with the import library app_il.a. The second name is
    // checked here because drvLinkOutput has checked just the output name.
    std::string importLib = pathWithoutExt(driver.outputName) + "_il.a";
    if (!drvCheckNotInput(importLib))
        return false;
    LinkBuild b{"-o ", false};
    b.quoted(driver.outputName);
    b.text(" -I ");
    b.quoted(importLib);
    // -U lets the module keep unresolved symbols, which the program that loads it has to supply.
    b.text(" -U");
    for (auto *s = static_cast<char **>(poolListFirst(&driver.objectInputs)); s != nullptr;
         s = static_cast<char **>(poolListNext(s)))
        b.blankQuoted(*s);
    if (poolListFirst(&driver.libraryInputs) != nullptr) {
        b.text(" -lc");
        for (auto *s = static_cast<char **>(poolListFirst(&driver.libraryInputs)); s != nullptr;
             s = static_cast<char **>(poolListNext(s)))
            b.blankQuoted(*s);
    }
    // The failed flag is read first, so no response file is written for a command that cannot run.
    if (b.failed || !drvLdResponseFile(b.args))
        return false;
    return drvRunTool("making DXE", toolDxe3gen, b.args, driver.outputName);
}

// Passed to emcc one by one, with a -s in front of each entry.
static const char *const jsSettings[] = {
    "CASE_INSENSITIVE_FS=1",
    "TOTAL_MEMORY=67108864",
    "ALLOW_MEMORY_GROWTH=1",
    "RETAIN_COMPILER_SETTINGS=1",
};

// Links a program or a shared library. The command line is put together in the order the linker
// reads it: start-up objects, the program's objects, libraries, end objects. Then the further
// output names are checked against the inputs, the arguments go into a response file, and the
// target's own steps follow a successful link.
bool drvLinkOutput() {
    drvOutputFileName();
    if (!drvCheckNotInput(driver.outputName))
        return false;
    int32_t target = coreOptionGet(optTargetOs);
    int32_t family = coreCpuFamily();
    int32_t kind = coreOptionGet(optOutputKind);
    bool dll = kind == 2;
    bool pic = coreOptionGet(optPic) != 0;
    // A shared object starts and ends with the start-up objects made for
    // shared objects; where its code is not position-independent (x86), the
    // text relocations that this needs are asked for, not warned about.
    bool sharedObject = dll && drvTargetHasElfSharedObjects();
    bool profile = coreOptionGet(optProfile) != 0;
    bool unixLike = isUnixLinkTarget(target);
    std::string output = driver.outputName;
    // Filled in for shared libraries: dllBase is compared with the library names and names the
    // import library, and defFile is the exports file handed to drvBuildImportLib.
    std::string dllBase, defFile;
    LinkBuild b{"", false};

    // Emulation.
    if (target == osWin32) {
        if (family == afX86) b.text("-m i386pe ");
        else if (family == afX86_64) b.text("-m i386pep ");
    } else if (target == osLinux) {
        if (family == afX86) b.text("-m elf_i386 ");
        else if (family == afX86_64) b.text("-m elf_x86_64 ");
        else if (family == afArm) b.text("-m armelf_linux_eabi ");
    } else if (target == osDarwin) {
        if (family == afX86) b.text("-arch i386 ");
        else if (family == afX86_64) b.text("-arch x86_64 ");
        else if (family == afArm) b.text("-arch armv6 ");
    }

    // dxe3gen takes its own set of arguments, so linkDxe starts a new command line and nothing in
    // b is used.
    if (target == osDos && dll)
        return linkDxe();

    b.text("-o ");
    b.quoted(output);

    if (target == osWin32 || target == osCygwin) {
        std::string subsystem = driver.subsystemName;
        // ld calls a windowed program "windows", not "gui". Other names pass through as given.
        if (subsystem.empty()) subsystem = "console";
        else if (subsystem == "gui") subsystem = "windows";
        b.text(" -subsystem " + subsystem);
        if (dll) {
            dllBase = pathWithoutExt(pathFileName(output));
            b.text(" --dll --enable-stdcall-fixup");
            // The entry point is a stdcall function, whose x86 name carries an underscore and the
            // size of its arguments: three of 4 bytes make @12. On x86_64 there is no such
            // decoration.
            b.text(family == afX86 ? " -e _DllMainCRTStartup@12" : " -e DllMainCRTStartup");
        }
    } else if (unixLike) {
        if (dll) {
            // For libfoo.so this ends up as foo, the name that -lfoo would use, once the prefix is
            // cut below. The -h option gets the file name without its directory, because that is
            // what the loader looks for later.
            dllBase = pathWithoutExt(pathFileName(output));
            b.text(" -shared -h" + pathFileName(output));
            if (sharedObject && !pic && family == afX86)
                b.text(" -z notext");
            if (dllBase.compare(0, 3, "lib") == 0)
                dllBase.erase(0, 3);
        } else {
            // Stays empty where no case matches, and then the linker's built-in loader path
            // applies.
            const char *loader = "";
            switch (target) {
            case osLinux:
                if (family == afX86) loader = " -dynamic-linker /lib/ld-linux.so.2";
                else if (family == afX86_64) loader = " -dynamic-linker /lib64/ld-linux-x86-64.so.2";
                else if (family == afArm) loader = " -dynamic-linker /lib/ld-linux-armhf.so.3";
                else if (family == afAarch64) loader = " -dynamic-linker /lib/ld-linux-aarch64.so.1";
                break;
            case osFreebsd: loader = " -dynamic-linker /libexec/ld-elf.so.1"; break;
            case osDragonfly: loader = " -dynamic-linker /libexec/ld-elf.so.2"; break;
            case osSolaris: loader = " --dynamic-linker /lib/64/ld.so.1"; break;
            case osOpenbsd: loader = " -dynamic-linker /usr/libexec/ld.so"; break;
            case osNetbsd: loader = " -dynamic-linker /usr/libexec/ld.elf_so"; break;
            default: break;
            }
            b.text(loader);
        }
        // With -export a program's own symbols go into its dynamic table as well, so that
        // libraries it loads at run time can refer to them.
        if ((dll || coreOptionGet(optExport)) && target != osSolaris)
            b.text(" --export-dynamic");
    } else if (target == osXbox) {
        b.text(" -nostdlib --file-alignment 0x20 --section-alignment 0x20 -shared");
    } else if (target == osJs) {
        b.text(" -O" + std::to_string(coreOptionGet(optOptimize)));
        b.text(" -Wno-warn-absolute-paths");
        for (const char *setting : jsSettings)
            b.text(std::string(" -s ") + setting);
        b.text(" --shell-file");
        b.libDirFile("zq_shell.html");
        b.text(" --post-js");
        b.libDirFile("zq_rtlib.js");
        // The terminal script belongs to the default page; a subsystem name given with -s leaves
        // it out.
        if (driver.subsystemName[0] == 0) {
            b.text(" --post-js");
            b.libDirFile("termlib_min.js");
        }
    }

    // Linker script.
    if (target == osDos) {
        b.text(" -T ");
        b.quoted(std::string(driver.libDir) + hostPathSep + "i386go32.x");
    } else if (coreOptionGet(optCtInfo) && target != osDarwin && target != osSolaris &&
               target != osJs && !drvElfLdIsGold()) {
        // Gold and the targets excluded above get no script from here. The gold test stands last
        // in the condition because it may start a process.
        b.text(" -T ");
        b.quoted(std::string(driver.libDir) + hostPathSep + "zqextra.x");
    }

    if (target == osWin32 || target == osCygwin) {
        // The two numbers are the reserved and the committed size, so the whole stack is committed
        // from the start.
        std::string stack = std::to_string(coreOptionGet(optStackSize));
        b.text(" --stack " + stack + "," + stack);
        if (dll) {
            // The linker writes app.def next to app.dll, and drvBuildImportLib reads it after the
            // link.
            defFile = pathWithoutExt(output) + ".def";
            b.text(" --output-def ");
            b.quoted(defFile);
        }
    } else if (target == osXbox) {
        b.text(" -e _WinMainCRTStartup");
    }

    // -Bstatic acts on the libraries that follow it, so it has to stand before the -l options.
    if (driver.preferStatic)
        b.text(" -Bstatic");
    if (driver.mapFile[0] != 0) {
        b.text(" -Map ");
        b.quoted(driver.mapFile);
    }
    // Debug information and profiling both depend on symbols that -s would remove, so either one
    // overrides the strip setting.
    if (driver.stripSymbols && !coreOptionGet(optDebugInfo) && !profile && target != osDarwin &&
        target != osJs)
        b.text(" -s");

    for (auto *e = static_cast<StringSetEntry *>(poolListFirst(&driver.linkLibPaths.entries));
         e != nullptr; e = static_cast<StringSetEntry *>(poolListNext(e))) {
        b.text(target == osJs ? " -L" : " -L ");
        b.quoted(e->text);
    }

    // Start-up objects.
    switch (target) {
    case osWin32:
        if (dll) {
            // dllcrt2.o holds the DLL entry point named with -e above, while crt2.o starts a
            // program.
            b.libDirFile("dllcrt2.o");
        } else {
            b.libDirFile("crt2.o");
            if (profile) b.libDirFile("gcrt2.o");
        }
        b.libDirFile("crtbegin.o");
        break;
    case osCygwin:
        b.libDirFile("crt0.o");
        if (!dll && kind == 0 && profile) b.libDirFile("gcrt0.o");
        break;
    case osDos:
        b.libDirFile(profile ? "gcrt0.o" : "crt0.o");
        break;
    case osXbox:
        b.libDirFile("crt0.o");
        break;
    default:
        if (unixLike) {
            // These two systems call the program start file crt0.o, where the other unix targets
            // have crt1.o.
            bool bsdCrt = target == osOpenbsd || target == osNetbsd;
            // A shared library has no main to call, so it gets no program start file.
            if (kind == 0) {
                if (profile) b.libDirFile(bsdCrt ? "gcrt0.o" : "gcrt1.o");
                else b.libDirFile(bsdCrt ? "crt0.o" : "crt1.o");
            }
            if (target != osDarwin) {
                // crti.o opens the .init and .fini functions and crtn.o closes them, so crti.o has
                // to come before the objects that add to them and crtn.o after. Openbsd is given
                // neither.
                if (target != osOpenbsd) b.libDirFile("crti.o");
                // The S variant is position-independent, as a shared object needs. The choice must
                // match the one made for crtend below.
                b.libDirFile(pic || sharedObject ? "crtbeginS.o" : "crtbegin.o");
            }
        }
        break;
    }

    if (!driver.noDefaultLibs && target != osJs)
        b.blankQuoted(std::string(driver.libDir) + hostPathSep + (pic ? "zqrt0pic.o" : "zqrt0.o"));

    // Objects come before the libraries, because ld takes from an archive just the members that
    // something already read still needs.
    for (auto *s = static_cast<char **>(poolListFirst(&driver.objectInputs)); s != nullptr;
         s = static_cast<char **>(poolListNext(s)))
        b.blankQuoted(*s);

    // Between -( and -) ld searches the archives again until no new symbols are resolved, so
    // libraries that need one another link in any order. The darwin linker and emcc are not given
    // the group.
    bool group = target != osDarwin && target != osJs;
    if (group)
        b.text(" \"-(\"");
    for (auto *s = static_cast<char **>(poolListFirst(&driver.libraryInputs)); s != nullptr;
         s = static_cast<char **>(poolListNext(s)))
        b.blankQuoted(*s);
    // Library names may come from sources and from objects: each "-l" option
    // is quoted like a file name, so no name can add options of its own.
    for (auto *e = static_cast<StringSetEntry *>(poolListFirst(&driver.linkLibs.entries));
         e != nullptr; e = static_cast<StringSetEntry *>(poolListNext(e))) {
        // A library is not linked against itself: while libfoo.so is being built, a request for
        // foo would make ld pick up an older copy of it or fail for want of one.
        if (dll && dllBase == e->text)
            continue;
        b.blankQuoted(std::string("-l") + e->text);
    }
    if (group)
        b.text(" \"-)\"");
    else if (target == osJs)
        b.text(" -lzq");

    // End objects.
    if (target == osWin32) {
        b.libDirFile("crtend.o");
    } else if (unixLike && target != osDarwin) {
        // End objects follow the libraries, since they close the sections that the start-up
        // objects opened.
        b.libDirFile(pic || sharedObject ? "crtendS.o" : "crtend.o");
        if (target != osOpenbsd) b.libDirFile("crtn.o");
    }

    if (target == osDarwin)
        b.text(" -macosx_version_min 10.4");
    // Asks for a sorted index of the unwind tables, by which the unwinder finds the entry for an
    // address at run time.
    if (unixLike && (kind == 0 || dll) &&
        (family == afX86_64 || family == afAarch64 || family == afPowerpc64 ||
         family == afPowerpc64le))
        b.text(" --eh-frame-hdr");

    b.text(" ");
    // The -Wl options go in last and unquoted, so that several options in the text stay separate.
    // The test is needed because a null pointer must not become a std::string.
    if (driver.toolOptions.ldOptions.data != nullptr)
        b.text(driver.toolOptions.ldOptions.data);

    // A missing start-up file or a bad name: the link cannot succeed.
    if (b.failed)
        return false;
    // The import library made after the link must not replace an input either.
    if ((target == osWin32 || target == osCygwin) && dll && !drvCheckNotInput(importLibName(dllBase)))
        return false;
    // So must the linker's map.
    if (driver.mapFile[0] != 0 && !drvCheckNotInput(driver.mapFile))
        return false;
    // The name checks stand above this line, so a refused name stops the step before the response
    // file or the output is written. From here on b.args holds the short "@" form.
    if (!drvLdResponseFile(b.args))
        return false;
    if (!drvRunTool("linking", target == osJs ? toolEmccLd : toolLd, b.args, driver.outputName))
        return false;

    // These steps work on the file that the linker has just written, so they cannot come earlier.
    // A failure in one of them fails the whole link step, even though the link itself went well.
    if ((target == osWin32 || target == osCygwin) && dll) {
        if (!drvBuildImportLib(dllBase, defFile))
            return false;
    } else if (target == osDos) {
        if (!writeDosStackSize())
            return false;
    } else if (target == osXbox) {
        if (!buildXboxImage())
            return false;
    }
    return true;
}
