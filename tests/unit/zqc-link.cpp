// The link and archive steps: response files of every target, the steps
// after linking, the failures that must stop a link, and real links through
// the staged installation.
#include "backend-fixture.h"

#include <functional>

#include "dynstr.h"
#include "hash.h"
#include "zqc-link.h"
#include "zqc-tools.h"

using namespace backend_test;

namespace {

// Links here run against the fake tools, so the tests check the command text and the driver's own
// decisions rather than real object code. They all work on the one global driver, so a test that
// plays several scenarios calls TearDown and SetUp between them.
class LinkTest : public BackendTest {
protected:
    // The startup objects have to exist before a link, because a missing one stops it, as
    // MissingStartupObjectFailsTheLink shows with crt0.o. libtinfo and libgcc_eh are not in the
    // list, so the Linux lines name ncurses and leave out gcc_eh unless a test creates those
    // files.
    void SetUp() override {
        BackendTest::SetUp();
        makeLibFiles({"crt0.o", "crt1.o", "crt2.o", "crti.o", "crtn.o", "crtbegin.o", "crtend.o",
                      "crtbeginS.o", "crtendS.o", "dllcrt2.o", "gcrt0.o", "gcrt1.o", "gcrt2.o",
                      "zq_shell.html", "zq_rtlib.js", "termlib_min.js"});
    }

    // The response file as the fake linker saw it.
    std::string response() {
        // The first "response:\n" in the log opens the text, and its ten characters are the 10 in
        // the arithmetic below. The closing marker cannot be taken for the opening one, since it
        // has no colon.
        std::string text = log();
        size_t from = text.find("response:\n");
        size_t to = text.find("end response\n");
        // A log without both markers gives a fixed phrase instead of an out-of-range substr, so a
        // comparison fails with a readable message when the linker never ran.
        if (from == std::string::npos || to == std::string::npos)
            return "(no response file)";
        return text.substr(from + 10, to - from - 10);
    }

    // Target and output kind come first because the default libraries depend on them: a Linux
    // target adds dl and pthread where DOS adds only gcc, c and m after zq. Options that change
    // library names have to be set before this call.
    void prepare(int32_t os, int32_t cpu, int32_t kind, const char *mainModule) {
        useTarget(os, cpu);
        coreOptionSet(optOutputKind, kind);
        copyField(driver.mainModuleName, sizeof driver.mainModuleName, mainModule);
        drvAddObjectInput((std::string(mainModule) + ".o").c_str());
        drvAddDefaultLibPaths();
        drvAddDefaultLibs();
    }
};

// The kind values seen here are 0 for an executable and 2 for a shared library, DLL or DOS dynamic
// module. The output name is checked against the driver's own field, apart from its appearance in
// the expected text.
struct ResponseCase {
    const char *name;
    int32_t os, cpu, kind;
    const char *mainModule;
    const char *output;
    const char *expected; // $LIB stands for the library directory
};

// The text is compared exactly, including the blank before the newline. For example, kind 2 with
// main module "bar" on Linux gives libbar.so, drops crt1.o, and swaps crtbegin.o and crtend.o for
// crtbeginS.o and crtendS.o. Order counts too: crti.o precedes crtbegin.o and crtend.o precedes
// crtn.o. The "-(" and "-)" pair makes GNU ld search the libraries repeatedly, so they may refer
// to one another in any order; the Darwin and JavaScript rows have no such group.
const ResponseCase responseCases[] = {
    {"dos executable", osDos, cpu686, 0, "hello", "hello.exe",
     "-o \"hello.exe\" -T \"$LIB/i386go32.x\" -s -L \"$LIB\" -L \".\" \"$LIB/crt0.o\" "
     "\"$LIB/zqrt0.o\" \"hello.o\" \"-(\" \"-lzq\" \"-lgcc\" \"-lc\" \"-lm\" \"-)\" \n"},
    {"linux x86 executable", osLinux, cpu686, 0, "x", "x",
     "-m elf_i386 -o \"x\" -dynamic-linker /lib/ld-linux.so.2 -T \"$LIB/zqextra.x\" -s "
     "-L \"$LIB\" -L \".\" \"$LIB/crt1.o\" \"$LIB/crti.o\" \"$LIB/crtbegin.o\" \"$LIB/zqrt0.o\" "
     "\"x.o\" \"-(\" \"-lzq\" \"-lncurses\" \"-lm\" \"-ldl\" \"-lpthread\" \"-lgcc\" \"-lc\" \"-)\" "
     "\"$LIB/crtend.o\" \"$LIB/crtn.o\" \n"},
    {"linux x86_64 executable", osLinux, cpuX86_64, 0, "x", "x",
     "-m elf_x86_64 -o \"x\" -dynamic-linker /lib64/ld-linux-x86-64.so.2 -T \"$LIB/zqextra.x\" -s "
     "-L \"$LIB\" -L \".\" \"$LIB/crt1.o\" \"$LIB/crti.o\" \"$LIB/crtbegin.o\" \"$LIB/zqrt0.o\" "
     "\"x.o\" \"-(\" \"-lzq\" \"-lncurses\" \"-lm\" \"-ldl\" \"-lpthread\" \"-lgcc\" \"-lc\" \"-)\" "
     "\"$LIB/crtend.o\" \"$LIB/crtn.o\" --eh-frame-hdr \n"},
    {"linux shared library", osLinux, cpu686, 2, "bar", "libbar.so",
     "-m elf_i386 -o \"libbar.so\" -shared -hlibbar.so -z notext --export-dynamic -T \"$LIB/zqextra.x\" -s "
     "-L \"$LIB\" -L \".\" \"$LIB/crti.o\" \"$LIB/crtbeginS.o\" \"$LIB/zqrt0.o\" \"bar.o\" \"-(\" "
     "\"-lzq\" \"-lncurses\" \"-lm\" \"-ldl\" \"-lpthread\" \"-lgcc\" \"-lc\" \"-)\" "
     "\"$LIB/crtendS.o\" \"$LIB/crtn.o\" \n"},
    {"win32 executable", osWin32, cpu686, 0, "hello", "hello.exe",
     "-m i386pe -o \"hello.exe\" -subsystem console -T \"$LIB/zqextra.x\" --stack 1048576,1048576 -s "
     "-L \"$LIB\" -L \".\" \"$LIB/crt2.o\" \"$LIB/crtbegin.o\" \"$LIB/zqrt0.o\" \"hello.o\" \"-(\" "
     "\"-lzq\" \"-lgcc\" \"-lmsvcrt\" \"-lkernel32\" \"-luser32\" \"-lmingw32\" \"-lmingwex\" "
     "\"-lmoldname\" \"-)\" \"$LIB/crtend.o\" \n"},
    {"win32 dll", osWin32, cpu686, 2, "foo", "foo.dll",
     "-m i386pe -o \"foo.dll\" -subsystem console --dll --enable-stdcall-fixup "
     "-e _DllMainCRTStartup@12 -T \"$LIB/zqextra.x\" --stack 1048576,1048576 --output-def \"foo.def\" "
     "-s -L \"$LIB\" -L \".\" \"$LIB/dllcrt2.o\" \"$LIB/crtbegin.o\" \"$LIB/zqrt0.o\" \"foo.o\" \"-(\" "
     "\"-lzq\" \"-lgcc\" \"-lmsvcrt\" \"-lkernel32\" \"-luser32\" \"-lmingw32\" \"-lmingwex\" "
     "\"-lmoldname\" \"-)\" \"$LIB/crtend.o\" \n"},
    {"xbox executable", osXbox, cpu686, 0, "game", "game.exe",
     "-o \"game.exe\" -nostdlib --file-alignment 0x20 --section-alignment 0x20 -shared "
     "-T \"$LIB/zqextra.x\" -e _WinMainCRTStartup -s -L \"$LIB\" -L \".\" \"$LIB/crt0.o\" "
     "\"$LIB/zqrt0.o\" \"game.o\" \"-(\" \"-lzq\" \"-lgcc\" \"-lzqgfx\" \"-lopenxdk\" \"-lhal\" "
     "\"-lc\" \"-lusb\" \"-lxboxkrnl\" \"-lm\" \"-)\" \n"},
    {"dos dynamic module", osDos, cpu686, 2, "mod", "mod.dxe",
     "-o \"mod.dxe\" -I \"mod_il.a\" -U \"mod.o\"\n"},
    {"openbsd executable", osOpenbsd, cpuX86_64, 0, "x", "x",
     "-o \"x\" -dynamic-linker /usr/libexec/ld.so -T \"$LIB/zqextra.x\" -s -L \"$LIB\" -L \".\" "
     "\"$LIB/crt0.o\" \"$LIB/crtbegin.o\" \"$LIB/zqrt0.o\" \"x.o\" \"-(\" \"-lzq\" \"-lgcc\" "
     "\"-lpthread\" \"-lc\" \"-lm\" \"-lncurses\" \"-)\" \"$LIB/crtend.o\" --eh-frame-hdr \n"},
    {"darwin executable", osDarwin, cpuX86_64, 0, "x", "x",
     "-arch x86_64 -o \"x\" -L \"$LIB\" -L \".\" \"$LIB/crt1.o\" \"$LIB/zqrt0.o\" \"x.o\" "
     "\"-lzq\" \"-lgcc\" \"-lSystem\" \"-lpthread\" \"-lncurses\" -macosx_version_min 10.4 "
     "--eh-frame-hdr \n"},
    {"js executable", osJs, cpuAsmjs, 0, "x", "x.html",
     "-o \"x.html\" -O0 -Wno-warn-absolute-paths -s CASE_INSENSITIVE_FS=1 -s TOTAL_MEMORY=67108864 "
     "-s ALLOW_MEMORY_GROWTH=1 -s RETAIN_COMPILER_SETTINGS=1 --shell-file \"$LIB/zq_shell.html\" "
     "--post-js \"$LIB/zq_rtlib.js\" --post-js \"$LIB/termlib_min.js\" -L\"$LIB\" -L\".\" "
     "\"x.o\" \"-lzq\" -lzq \n"},
    {"solaris shared library", osSolaris, cpuX86_64, 2, "bar", "libbar.so",
     "-o \"libbar.so\" -shared -hlibbar.so -s -L \"$LIB\" -L \".\" \"$LIB/crti.o\" "
     "\"$LIB/crtbeginS.o\" \"$LIB/zqrt0.o\" \"bar.o\" \"-(\" \"-lzq\" \"-lgcc\" \"-lpthread\" "
     "\"-lc\" \"-lm\" \"-lncurses\" \"-)\" \"$LIB/crtendS.o\" \"$LIB/crtn.o\" --eh-frame-hdr \n"},
    {"cygwin dll", osCygwin, cpu686, 2, "foo", "foo.dll",
     "-o \"foo.dll\" -subsystem console --dll --enable-stdcall-fixup -e _DllMainCRTStartup@12 "
     "-T \"$LIB/zqextra.x\" --stack 1048576,1048576 --output-def \"foo.def\" -s -L \"$LIB\" "
     "-L \".\" \"$LIB/crt0.o\" \"$LIB/zqrt0.o\" \"foo.o\" \"-(\" \"-lzq\" \"-lgcc\" "
     "\"-lcygwin\" \"-lkernel32\" \"-luser32\" \"-)\" \n"},
};

} // namespace

TEST_F(LinkTest, ResponseFilesOfEveryTarget) {
    for (const ResponseCase &c : responseCases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp for this test and will run TearDown after it.
        // Calling TearDown first keeps the two paired and gives the row a fresh driver and log.
        TearDown();
        SetUp();
        prepare(c.os, c.cpu, c.kind, c.mainModule);
        // A successful link must print nothing, so the output is captured and compared with the
        // empty string. When the link fails, the same text explains why.
        testing::internal::CaptureStdout();
        bool ok = drvLinkOutput();
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(ok) << printed;
        EXPECT_EQ(printed, "");
        EXPECT_EQ(std::string(driver.outputName), c.output);
        EXPECT_EQ(response(), expand(c.expected, "$LIB", libDir));
        // The response file is a temporary file of the run.
        auto *first = static_cast<char **>(poolListFirst(&driver.tempFiles));
        // The pointer is dereferenced on the next line, so an empty list has to end the test here.
        ASSERT_NE(first, nullptr);
        EXPECT_STREQ(*first, "ldopt.tmp");
    }
}

// These cases cannot use prepare(), because their options must be in place before the default
// libraries are chosen. The loop repeats its steps and calls options() in the middle.
TEST_F(LinkTest, OptionsOnTheLinkerCommandLine) {
    struct Case {
        const char *name;
        int32_t os, cpu, kind;
        const char *mainModule;
        std::function<void()> options; // set before the default libraries
        const char *expected;
    };
    const Case cases[] = {
        {"linux pic, profile, export, static, map, ld options", osLinux, cpu686, 0, "x",
         [] {
             // Position-independent code selects zqrt0pic.o, zqpic and the S variants of crtbegin
             // and crtend, although the output is an executable. Profiling puts gcrt1.o in the
             // place of crt1.o, and the expected line carries no -s.
             coreOptionSet(optPic, zqTrue);
             coreOptionSet(optProfile, zqTrue);
             coreOptionSet(optExport, zqTrue);
             driver.preferStatic = zqTrue;
             copyField(driver.mapFile, sizeof driver.mapFile, "x.map");
             // The user's linker options go at the very end, after crtn.o, where the other Linux
             // x86 rows have only a blank.
             dynZstrAssign(&driver.toolOptions.ldOptions, "-z now");
         },
         "-m elf_i386 -o \"x\" -dynamic-linker /lib/ld-linux.so.2 --export-dynamic "
         "-T \"$LIB/zqextra.x\" -Bstatic -Map \"x.map\" -L \"$LIB\" -L \".\" \"$LIB/gcrt1.o\" "
         "\"$LIB/crti.o\" \"$LIB/crtbeginS.o\" \"$LIB/zqrt0pic.o\" \"x.o\" \"-(\" \"-lzqpic\" "
         "\"-lncurses\" \"-lm\" \"-ldl\" \"-lpthread\" \"-lgcc\" \"-lc\" \"-)\" "
         "\"$LIB/crtendS.o\" \"$LIB/crtn.o\" -z now\n"},
        {"win32 x86_64 gui with profile and libgcc_eh", osWin32, cpuX86_64, 0, "w",
         [] {
             // The name "gui" is translated to "windows", while the next case shows "native"
             // passed through unchanged. The stack size of 2097152 appears twice, once for each of
             // the two values --stack takes.
             copyField(driver.subsystemName, sizeof driver.subsystemName, "gui");
             coreOptionSet(optStackSize, 2097152);
             // On Windows the profiling object gcrt2.o is added after crt2.o instead of replacing
             // it, and gmon joins the end of the library group.
             coreOptionSet(optProfile, zqTrue);
             // The import library must exist before drvAddDefaultLibs runs, because its presence
             // is what brings "-lgcc_eh" into the list. An empty file is enough.
             writeFile(std::string(driver.libDir) + "/libgcc_eh.dll.a", "");
         },
         "-m i386pep -o \"w.exe\" -subsystem windows -T \"$LIB/zqextra.x\" --stack 2097152,2097152 "
         "-L \"$LIB\" -L \".\" \"$LIB/crt2.o\" \"$LIB/gcrt2.o\" \"$LIB/crtbegin.o\" \"$LIB/zqrt0.o\" "
         "\"w.o\" \"-(\" \"-lzq\" \"-lgcc\" \"-lmsvcrt\" \"-lkernel32\" \"-luser32\" "
         "\"-lmingw32\" \"-lmingwex\" \"-lmoldname\" \"-lgcc_eh\" \"-lgmon\" \"-)\" "
         "\"$LIB/crtend.o\" \n"},
        {"win32 dll on x86_64, other subsystem, no strip", osWin32, cpuX86_64, 2, "d",
         [] {
             // The x86_64 entry point is plain DllMainCRTStartup. The leading underscore and the
             // @12 in the 32-bit rows are stdcall name decoration, which x86_64 does not use.
             copyField(driver.subsystemName, sizeof driver.subsystemName, "native");
             driver.stripSymbols = zqFalse;
         },
         "-m i386pep -o \"d.dll\" -subsystem native --dll --enable-stdcall-fixup -e DllMainCRTStartup "
         "-T \"$LIB/zqextra.x\" --stack 1048576,1048576 --output-def \"d.def\" -L \"$LIB\" -L \".\" "
         "\"$LIB/dllcrt2.o\" \"$LIB/crtbegin.o\" \"$LIB/zqrt0.o\" \"d.o\" \"-(\" \"-lzq\" "
         "\"-lgcc\" \"-lmsvcrt\" \"-lkernel32\" \"-luser32\" \"-lmingw32\" \"-lmingwex\" "
         "\"-lmoldname\" \"-)\" \"$LIB/crtend.o\" \n"},
        {"linux with GNU gold: no linker script", osLinux, cpuX86_64, 0, "x",
         [] {
             // With a linker that reports itself as gold, the -T option and zqextra.x disappear
             // from the line. The rest of the x86_64 command stays as in the plain executable row,
             // apart from -s, which is missing because debug information is on.
             setenv("FAKE_LD_VERSION", "GNU gold (fake 2.40) 1.16", 1);
             coreOptionSet(optDebugInfo, zqTrue);
         },
         "-m elf_x86_64 -o \"x\" -dynamic-linker /lib64/ld-linux-x86-64.so.2 -L \"$LIB\" -L \".\" "
         "\"$LIB/crt1.o\" \"$LIB/crti.o\" \"$LIB/crtbegin.o\" \"$LIB/zqrt0.o\" \"x.o\" \"-(\" "
         "\"-lzq\" \"-lncurses\" \"-lm\" \"-ldl\" \"-lpthread\" \"-lgcc\" \"-lc\" \"-)\" "
         "\"$LIB/crtend.o\" \"$LIB/crtn.o\" --eh-frame-hdr \n"},
        {"dos with -noobjinfo, -nodeflibs", osDos, cpu686, 0, "hello",
         [] {
             // Turning off the object information removes zqrt0.o, and noDefaultLibs makes the
             // loop skip drvAddDefaultLibs. The group is still written, only empty, and crt0.o is
             // still linked.
             coreOptionSet(optCtInfo, zqFalse);
             driver.noDefaultLibs = zqTrue;
         },
         "-o \"hello.exe\" -T \"$LIB/i386go32.x\" -s -L \"$LIB\" -L \".\" \"$LIB/crt0.o\" "
         "\"hello.o\" \"-(\" \"-)\" \n"},
        {"dos dynamic module with libraries", osDos, cpu686, 2, "mod",
         [] { poolListAddString(&driver.libraryInputs, "libx.a"); },
         "-o \"mod.dxe\" -I \"mod_il.a\" -U \"mod.o\" -lc \"libx.a\"\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        useTarget(c.os, c.cpu);
        coreOptionSet(optOutputKind, c.kind);
        copyField(driver.mainModuleName, sizeof driver.mainModuleName, c.mainModule);
        drvAddObjectInput((std::string(c.mainModule) + ".o").c_str());
        // The options run after the target and main module are set, so they can override what
        // useTarget chose, and before the library directories and libraries are collected.
        c.options();
        drvAddDefaultLibPaths();
        if (!driver.noDefaultLibs)
            drvAddDefaultLibs();
        testing::internal::CaptureStdout();
        bool ok = drvLinkOutput();
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(ok) << printed;
        EXPECT_EQ(response(), expand(c.expected, "$LIB", libDir));
        // The extra options and the version variable are reset by hand, so "-z now" and the gold
        // version end with the case that set them. The checks above are EXPECTs, which do not
        // return, so a mismatch still reaches these lines.
        dynZstrEmpty(&driver.toolOptions.ldOptions);
        unsetenv("FAKE_LD_VERSION");
    }
}

// The stack size is patched into the finished executable as a four-byte little-endian number:
// 0x123456 becomes 56 34 12 00.
TEST_F(LinkTest, DosStackSizeLandsAtOffset532) {
    prepare(osDos, cpu686, 0, "hello");
    coreOptionSet(optStackSize, 0x123456);
    ASSERT_TRUE(drvLinkOutput());
    std::string exe = readFile("hello.exe");
    // The size is asserted first because substr throws when its start lies beyond the end of the
    // string.
    ASSERT_EQ(exe.size(), 1024u);
    // The explicit length of 4 is needed, since a string built from the literal alone would stop
    // at the zero byte. The zero bytes on both sides, at 528 and 536, show that the patch touched
    // exactly its own field.
    EXPECT_EQ(exe.substr(532, 4), std::string("\x56\x34\x12\x00", 4));
    EXPECT_EQ(exe.substr(528, 4), std::string(4, '\0'));
    EXPECT_EQ(exe.substr(536, 4), std::string(4, '\0'));
}

// After linking a DLL the driver cleans the .def file and then has dlltool turn it into
// libfoo.dll.a. The cleaning works through a second file, foo.clean.def, which must be gone
// afterwards.
TEST_F(LinkTest, Win32DllImportLibraryAndDefCleaning) {
    prepare(osWin32, cpu686, 2, "foo");
    strSetInsert(&driver.linkLibs, "foo", 0); // the DLL's own import library is not linked
    ASSERT_TRUE(drvLinkOutput());
    std::string text = log();
    EXPECT_EQ(response().find("\"-lfoo\""), std::string::npos);
    EXPECT_NE(text.find("tool: dlltool\narg: --def\narg: foo.def\narg: --dllname\narg: foo.dll\n"
                        "arg: --output-lib\narg: libfoo.dll.a\n"),
              std::string::npos)
        << text;
    // The blank after @1 belongs to the expected text, so a cleaning step that also trimmed line
    // ends would fail here.
    EXPECT_EQ(readFile("foo.def"), "EXPORTS\nfoo @1 \nbar @2\n");
    EXPECT_FALSE(exists("foo.clean.def"));
    // An empty .def gets a bare EXPORTS line.
    writeFile("empty.def", "");
    // Both steps are called directly here, without a link. Cleaning an empty file counts as
    // success, and the EXPORTS line is found once the import library has been built.
    EXPECT_TRUE(drvStripDefDataMarks("empty.def"));
    // The link above left foo.dll as the output name, so it is replaced before the import library
    // step is run for another DLL.
    copyField(driver.outputName, sizeof driver.outputName, "empty.dll");
    EXPECT_TRUE(drvBuildImportLib("empty", "empty.def"));
    EXPECT_EQ(readFile("empty.def"), "EXPORTS\n");
}

// An Xbox link has two stages: the linker writes game.exe, then cxbe makes game.xbe from it. With
// no title set, the title is the main module's name.
TEST_F(LinkTest, XboxImageStepRunsCxbeDirectly) {
    prepare(osXbox, cpu686, 0, "game");
    ASSERT_TRUE(drvLinkOutput());
    std::string text = log();
    EXPECT_NE(text.find("tool: cxbe\narg: -TITLE:game\narg: -OUT:game.xbe\narg: game.exe\n"),
              std::string::npos)
        << text;
    // The arguments go to the tool without a shell, so a redirection would reach cxbe as an
    // ordinary argument and show up in this log.
    EXPECT_EQ(text.find(">nul"), std::string::npos);
    EXPECT_FALSE(exists("game.exe")); // only the image stays

    // A failing image step keeps the linked file.
    TearDown();
    SetUp();
    prepare(osXbox, cpu686, 0, "game");
    copyField(driver.xboxTitle, sizeof driver.xboxTitle, "My Game");
    // This variable makes only cxbe fail. The linker before it still succeeds, which is why
    // game.exe exists at the end and can be looked for.
    setenv("FAKE_EXIT_cxbe", "3", 1);
    EXPECT_FALSE(drvLinkOutput());
    unsetenv("FAKE_EXIT_cxbe");
    EXPECT_TRUE(exists("game.exe"));
}

// The object is deleted after prepare(), so the link itself has to notice that it is gone. The
// message names the bare file, crt0.o, without its directory.
TEST_F(LinkTest, MissingStartupObjectFailsTheLink) {
    prepare(osDos, cpu686, 0, "hello");
    run("rm '" + libDir + "/crt0.o'");
    testing::internal::CaptureStdout();
    bool ok = drvLinkOutput();
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(ok);
    EXPECT_NE(printed.find("error 23: File not found, crt0.o"), std::string::npos) << printed;
    EXPECT_EQ(log(), ""); // the linker never ran
}

TEST_F(LinkTest, NamesCannotInjectLinkerOptions) {
    prepare(osLinux, cpu686, 0, "x");
    // The blanks stay inside one quoted word, so the linker gets a single, odd library name and no
    // separate -o option.
    strSetInsert(&driver.linkLibs, "m -o /tmp/evil", 0);
    ASSERT_TRUE(drvLinkOutput());
    EXPECT_NE(response().find(" \"-lm -o /tmp/evil\" "), std::string::npos) << response();
    // A double quote in a name is refused with an error, nothing is run.
    TearDown();
    SetUp();
    prepare(osLinux, cpu686, 0, "x");
    // Between the quotes the driver adds, this name would read as "-lc" "-o" "/tmp/evil", three
    // words instead of one. Quoting cannot hold such a name together, so the link is refused.
    strSetInsert(&driver.linkLibs, "c\" \"-o\" \"/tmp/evil", 0);
    testing::internal::CaptureStdout();
    bool ok = drvLinkOutput();
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(ok);
    EXPECT_NE(printed.find("error: Double quote in a file or library name"), std::string::npos)
        << printed;
    EXPECT_EQ(log(), "");
}

// The "lib" prefix goes on the file name and not on the directory: "d/a" as a static library
// becomes "d/liba.a". Combinations without a suffix of their own, such as Xbox with kind 2, keep
// the main module's name.
TEST_F(LinkTest, OutputNames) {
    struct Case { int32_t os, kind; const char *main, *expected; };
    const Case cases[] = {
        {osDos, 0, "d/hello", "d/hello.exe"},   {osLinux, 0, "d/hello", "d/hello"},
        {osJs, 0, "hello", "hello.html"},       {osLinux, 1, "d/a", "d/liba.a"},
        {osWin32, 2, "foo", "foo.dll"},         {osDos, 2, "mod", "mod.dxe"},
        {osDarwin, 2, "d/bar", "d/libbar.so"},  {osXbox, 2, "x", "x"},
        {osLinux, 3, "m", "m"},
    };
    for (const Case &c : cases) {
        // A name is derived only while this field is empty, so it is cleared for each row.
        // Otherwise the first result, d/hello.exe, would stay for the rest.
        driver.outputName[0] = 0;
        useTarget(c.os, cpu686);
        coreOptionSet(optOutputKind, c.kind);
        copyField(driver.mainModuleName, sizeof driver.mainModuleName, c.main);
        drvOutputFileName();
        EXPECT_STREQ(driver.outputName, c.expected) << c.main << " kind " << c.kind;
    }
    // A name that is already set, as by the user, is left alone even though a main module name is
    // present.
    copyField(driver.outputName, sizeof driver.outputName, "given");
    drvOutputFileName();
    EXPECT_STREQ(driver.outputName, "given");
}

TEST_F(LinkTest, DefaultLibraryVariants) {
    useTarget(osLinux, cpu686);
    // The three options show in the names: threading adds "mt" and position independence adds
    // "pic", in that order, giving zqmtpic and zqgfxmtpic. Graphics also brings in the X11
    // libraries.
    coreOptionSet(optMultithreaded, zqTrue);
    coreOptionSet(optPic, zqTrue);
    coreOptionSet(optGfx, zqTrue);
    // With libtinfo present, tinfo takes the place of ncurses. libgcc_eh.a adds gcc_eh just before
    // c.
    makeLibFiles({"libtinfo.so", "libgcc_eh.a"});
    strSetInsert(&driver.linkLibs, "gcc", 0); // a name already there keeps its place and value
    drvAddDefaultLibs();
    std::string names;
    // The walk follows the order of insertion, so the string checks both order and values. Value 0
    // marks the name inserted by the test, and -1 the ones added by the driver.
    for (auto *e = static_cast<StringSetEntry *>(poolListFirst(&driver.linkLibs.entries)); e;
         e = static_cast<StringSetEntry *>(poolListNext(e)))
        names += std::string(e->text) + ":" + std::to_string(e->value) + " ";
    EXPECT_EQ(names, "gcc:0 zqmtpic:-1 zqgfxmtpic:-1 X11:-1 Xext:-1 Xpm:-1 Xrandr:-1 Xrender:-1 "
                     "tinfo:-1 m:-1 dl:-1 pthread:-1 gcc_eh:-1 c:-1 ");
    EXPECT_EQ(drvRuntimeSuffix(), "mtpic");
}

// Objects go to ar directly on the command line, with no response file, and "b c.o" must arrive as
// one argument despite its blank.
TEST_F(LinkTest, ArchiveCommandLine) {
    useTarget(osLinux, cpu686); // not the host: no compile-time-info member
    coreOptionSet(optOutputKind, 1);
    copyField(driver.mainModuleName, sizeof driver.mainModuleName, "a");
    drvAddObjectInput("a.o");
    drvAddObjectInput("b c.o");
    // The r operation of ar replaces or adds members but keeps the others, so a library from an
    // earlier run has to be deleted or its old members would remain.
    writeFile("liba.a", "old");
    ASSERT_TRUE(drvBuildArchive());
    EXPECT_EQ(log(), "tool: ar\narg: -rsc\narg: liba.a\narg: a.o\narg: b c.o\n");
    EXPECT_FALSE(exists("liba.a")); // the old library was removed first

    // dos with -noobjinfo leaves the member out as well.
    TearDown();
    SetUp();
    useTarget(osDos, cpu686);
    coreOptionSet(optOutputKind, 1);
    coreOptionSet(optCtInfo, zqFalse);
    copyField(driver.mainModuleName, sizeof driver.mainModuleName, "hello");
    drvAddObjectInput("hello.o");
    ASSERT_TRUE(drvBuildArchive());
    EXPECT_EQ(log(), "tool: ar\narg: -rsc\narg: libhello.a\narg: hello.o\n");
}

// A Linux executable has no suffix, so main module "prog" would be written to the file "prog",
// which is also the registered source. The link must fail before a tool starts and leave the text
// as it was.
TEST_F(LinkTest, OutputNeverOverwritesAnInput) {
    useTarget(osLinux, cpu686);
    writeFile("prog", "source text");
    auto *entry = static_cast<InputEntry *>(poolListNewNode(&driver.sourceInputs));
    drvRegisterInput(entry, "prog", false);
    drvAddDefaultLibPaths();
    copyField(driver.mainModuleName, sizeof driver.mainModuleName, "prog");
    testing::internal::CaptureStdout();
    bool ok = drvLinkOutput();
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(ok);
    EXPECT_NE(printed.find("would overwrite an input file, \"prog\""), std::string::npos) << printed;
    EXPECT_EQ(readFile("prog"), "source text");
    EXPECT_EQ(log(), "");
}

// Here the output itself, foo.dll or mod.dxe, clashes with nothing. The clash is with the import
// library made beside it, whose name follows from the main module: "foo" gives libfoo.dll.a and
// "mod" gives mod_il.a.
TEST_F(LinkTest, ImportLibrariesNeverOverwriteAnInput) {
    struct Case { int32_t os; const char *mainModule, *library; };
    const Case cases[] = {{osWin32, "foo", "libfoo.dll.a"}, {osDos, "mod", "mod_il.a"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.library);
        TearDown();
        SetUp();
        writeFile(c.library, "given library");
        poolListAddString(&driver.libraryInputs, c.library);
        prepare(c.os, cpu686, 2, c.mainModule);
        testing::internal::CaptureStdout();
        bool ok = drvLinkOutput();
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(ok);
        EXPECT_NE(printed.find(std::string("would overwrite an input file, \"") + c.library + "\""),
                  std::string::npos)
            << printed;
        EXPECT_EQ(readFile(c.library), "given library");
        EXPECT_EQ(log(), ""); // refused before the linker runs
    }
}

// ---- real tools through the staged installation ----------------------------------

namespace {

// These tests run the real tools of the staged installation, found beside the zqc binary, instead
// of the fake ones.
class RealLinkTest : public BackendTest {
protected:
    std::string stage;

    void SetUp() override {
        BackendTest::SetUp();
        // The base fixture points variables such as LD and AR at the fake tools, so they are
        // removed after its SetUp. With them unset, the driver looks in binDir, which useStage
        // sets.
        for (const char *tool : fakeToolNames) {
            std::string var = tool;
            for (char &c : var)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            unsetenv(var.c_str());
        }
        std::string zqc = ZQC_BINARY;
        // The stage is the directory part of the binary's path: "/b/stage/zqc" gives "/b/stage".
        stage = zqc.substr(0, zqc.rfind('/'));
    }

    // libDir has no closing slash because drvLibDirFile adds one itself, while binDir carries its
    // own. Call this before drvAddDefaultLibPaths, so that the staged library directory is the one
    // put on the command line.
    void useStage(const char *label) {
        copyField(driver.libDir, sizeof driver.libDir, stage + "/lib/" + label);
        copyField(driver.binDir, sizeof driver.binDir, stage + "/bin/" + label + "/");
    }
};

// zq_End is expected to end the process with status 0. If it returned, main would return 1 and the
// run check would fail, so a passing test also shows that the runtime's shutdown works.
const char *const helloSource =
    "#include <stdio.h>\n"
    "void zq_Init(int, char **, int);\n"
    "void zq_End(int);\n"
    "int main(int argc, char **argv) {\n"
    "    zq_Init(argc, argv, 0);\n"
    "    printf(\"hello from the staged runtime\\n\");\n"
    "    zq_End(0);\n"
    "    return 1;\n"
    "}\n";

} // namespace

TEST_F(RealLinkTest, LinuxProgramsLinkAndRun) {
    // The gcc flag has to match the target CPU, since the linker rejects an object made for the
    // other word size.
    struct Case { const char *label; int32_t cpu; const char *gccFlag; };
    const Case cases[] = {{"linux-x86", cpu686, "-m32"}, {"linux-x86_64", cpuX86_64, "-m64"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        writeFile("x.c", helloSource);
        ASSERT_EQ(run(std::string("gcc ") + c.gccFlag + " -c x.c -o x.o"), 0);
        useTarget(osLinux, c.cpu);
        useStage(c.label);
        copyField(driver.mainModuleName, sizeof driver.mainModuleName, "x");
        drvAddObjectInput("x.o");
        drvAddDefaultLibPaths();
        drvAddDefaultLibs();
        testing::internal::CaptureStdout();
        bool ok = drvLinkOutput();
        std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ok) << printed;
        // The exit status is asserted before the text is read, so a program that crashes is
        // reported as such and not as a wrong line.
        ASSERT_EQ(run("./x > out.txt"), 0);
        EXPECT_EQ(readFile("out.txt"), "hello from the staged runtime\n");
    }
}

// The member list must be exactly a.o, so an additional compile-time-info member would fail the
// test as well as a missing object.
TEST_F(RealLinkTest, StaticLibraryWithTheArchiver) {
    writeFile("a.c", "int a(void) { return 1; }\n");
    ASSERT_EQ(run("gcc -m32 -c a.c -o a.o"), 0);
    useTarget(osLinux, cpu686);
    useStage("linux-x86");
    coreOptionSet(optOutputKind, 1);
    copyField(driver.mainModuleName, sizeof driver.mainModuleName, "a");
    drvAddObjectInput("a.o");
    ASSERT_TRUE(drvBuildArchive());
    ASSERT_EQ(run("ar t liba.a > members.txt"), 0);
    EXPECT_EQ(readFile("members.txt"), "a.o\n");
}
