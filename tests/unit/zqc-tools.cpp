// Finding and starting the external tools, and the build stages' command lines.
#include "backend-fixture.h"

#include <functional>

#include "dynstr.h"
#include "host-process.h"
#include "zqc-build.h"
#include "zqc-tools.h"

using namespace backend_test;

namespace {

// Most tests here compare the log of a fake tool, which holds one argument per line and so shows
// exactly where the command was split.
class ToolsTest : public BackendTest {
protected:
    // The entry belongs to driver.sourceInputs, so after TearDown and SetUp a test has to add its
    // source again. Registration also derives the names of later stages: m.bas leads to m.c or
    // m.ll, m.asm and m.o.
    InputEntry *addSource(const char *name) {
        auto *entry = static_cast<InputEntry *>(poolListNewNode(&driver.sourceInputs));
        drvRegisterInput(entry, name, false);
        return entry;
    }

    // Names are copied in the order they were registered, so a comparison with the result checks
    // that order too.
    std::vector<std::string> tempFiles() {
        std::vector<std::string> names;
        for (auto *s = static_cast<char **>(poolListFirst(&driver.tempFiles)); s;
             s = static_cast<char **>(poolListNext(s)))
            names.push_back(*s);
        return names;
    }
};

} // namespace

// Blanks and tabs separate words, and quotes group text and are dropped, even when they open in
// the middle of a word, as in -TITLE:"My Game". A backslash is an ordinary character, also before
// a quote, so "d\e f\" ends at its last quote and keeps the backslash. Empty quotes give an empty
// word, and an unclosed quote runs to the end.
TEST(CommandTail, SplitLikeADosTail) {
    struct Case { const char *tail; std::vector<std::string> words; };
    const Case cases[] = {
        {"", {}},
        {"  a  b\tc ", {"a", "b", "c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"-TITLE:\"My Game\" x", {"-TITLE:My Game", "x"}},
        {"c:\\dir\\file.o \"d\\e f\\\"", {"c:\\dir\\file.o", "d\\e f\\"}},
        {"\"\" x", {"", "x"}},
        {"\"unclosed rest", {"unclosed rest"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hostSplitCommandTail(c.tail), c.words) << c.tail;
}

// A program that ran gives its own exit code, and one that could not be started gives a negative
// number, so callers can tell the two apart.
TEST(Process, ExitCodesAndCapture) {
    EXPECT_EQ(hostRunProcess("/bin/sh", "-c \"exit 3\""), 3);
    EXPECT_EQ(hostRunProcess("/bin/true", ""), 0);
    EXPECT_LT(hostRunProcess("/nonexistent/tool", "x"), 0);
    // No shell: a ";" is only an argument.
    EXPECT_EQ(hostRunProcess("/bin/echo", "a ; exit 7", true), 0);
    std::string line;
    EXPECT_TRUE(hostCaptureFirstLine("/bin/echo", "first line", line));
    EXPECT_EQ(line, "first line");
    // The string still holds "first line" from the call before. A failed capture must clear it, so
    // a caller never reads an old answer.
    EXPECT_FALSE(hostCaptureFirstLine("/nonexistent/tool", "", line));
    EXPECT_EQ(line, "");
}

// A tool's path comes from its environment variable if that is set, and otherwise from binDir. The
// first answer is stored, so changing LD later has no effect.
TEST_F(ToolsTest, PathFromEnvironmentOnceOrFromBinDir) {
    std::string path;
    setenv("LD", "/first/ld", 1);
    drvToolPath(toolLd, path);
    EXPECT_EQ(path, "/first/ld");
    setenv("LD", "/second/ld", 1);
    drvToolPath(toolLd, path);
    EXPECT_EQ(path, "/first/ld"); // the environment is read once per run
    // The variable is removed before this tool is first asked for. Afterwards it would be too
    // late, because the path would already be stored.
    unsetenv("DXE3GEN");
    drvToolPath(toolDxe3gen, path);
    EXPECT_EQ(path, dir + "/bin/dxe3gen");
    unsetenv("EMCC");
    drvToolPath(toolEmccLd, path);
    EXPECT_EQ(path, dir + "/bin/emcc");
    // Linking and compiling with emcc are separate entries in the tool table. Looking up one
    // leaves the other unresolved, so each keeps its own flag.
    EXPECT_NE(drvTools.tools[toolEmccLd].flags & tflResolved, 0);
    EXPECT_EQ(drvTools.tools[toolEmccCc].flags & tflResolved, 0);
}

// In verbose mode the command is printed behind a label padded to a multiple of 14 columns:
// "linking: " is filled up to 14, and the longer "compiling LLVM IR: " to 28.
TEST_F(ToolsTest, RunToolVerboseAndFailures) {
    std::string ld = std::string(ZQC_SOURCE_DIR) + "/tests/fake-tools/ld";
    driver.verbose = zqTrue;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(drvRunTool("linking", toolLd, "a b"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "linking:      " + ld + " a b\n");
    std::string llc = std::string(ZQC_SOURCE_DIR) + "/tests/fake-tools/llc";
    testing::internal::CaptureStdout();
    EXPECT_TRUE(drvRunTool("compiling LLVM IR", toolLlc, "x"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "compiling LLVM IR:          " + llc + " x\n");

    // A tool that fails with an exit code is reported only in verbose mode. Without it, drvRunTool
    // prints nothing and the false result is the only sign.
    setenv("FAKE_TOOL_EXIT", "1", 1);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(drvRunTool("linking", toolLd, "a"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "linking:      " + ld + " a\nlinking failed: '" + ld +
                  "' terminated with exit code 1\n");
    driver.verbose = zqFalse;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(drvRunTool("linking", toolLd, "a"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    unsetenv("FAKE_TOOL_EXIT");

    // A tool that cannot be started is reported even though verbose is off by now. AR is first
    // used here, so the new value is still picked up.
    setenv("AR", "/nonexistent/ar", 1);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(drvRunTool("archiving", toolAr, ""));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("error 91: Executable not found, /nonexistent/ar"),
              std::string::npos);

    EXPECT_EQ(drvVerboseLabel("cxbe: "), "cxbe:         ");
    // A label that already fills 14 columns gets 14 more, so at least one blank always separates
    // it from the command.
    EXPECT_EQ(drvVerboseLabel("fourteen chars"), "fourteen chars" + std::string(14, ' '));
}

// drvLibDirFile only joins the names and does not look at the disk, so it returns a path for
// gone.o as well. The IfExists variant returns an empty string for a missing file.
TEST_F(ToolsTest, LibraryDirectoryHelpers) {
    makeLibFiles({"here.o"});
    EXPECT_EQ(drvLibDirFile("gone.o"), libDir + "/gone.o");
    EXPECT_EQ(drvLibDirFileIfExists("gone.o"), "");
    EXPECT_EQ(drvLibDirFileIfExists("here.o"), libDir + "/here.o");
    strSetInsert(&driver.linkLibPaths, "/user", 0);
    // A directory already in the set keeps its value 0, and an empty one is ignored. Only
    // "/driver" is new and gets -1, so the list must end after two entries.
    drvAddLinkerLibPath("/user");
    drvAddLinkerLibPath("");
    drvAddLinkerLibPath("/driver");
    auto *e = static_cast<StringSetEntry *>(poolListFirst(&driver.linkLibPaths.entries));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->value, 0);
    e = static_cast<StringSetEntry *>(poolListNext(e));
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->text, "/driver");
    EXPECT_EQ(e->value, -1);
    EXPECT_EQ(poolListNext(e), nullptr);
}

// The backend decides the input, m.c for gcc and m.ll for llc, and both write m.asm. JavaScript is
// the exception: emcc goes straight to m.o.
TEST_F(ToolsTest, CompilerAndAssemblerCommandLines) {
    struct Case {
        const char *name;
        int32_t os, cpu, backend;
        std::function<void()> options;
        const char *expected; // the fake tool's log
    };
    const Case cases[] = {
        {"gcc for dos", osDos, cpu686, beGcc, [] {},
         "tool: gcc\narg: -m32\narg: -march=i686\narg: -S\narg: -nostdlib\narg: -nostdinc\narg: -Wall\n"
         "arg: -Wno-unused\narg: -Wno-misleading-indentation\narg: -Wno-builtin-declaration-mismatch\narg: -Wno-array-bounds\narg: -std=gnu89\narg: -Wno-main\narg: -Werror-implicit-function-declaration\narg: -O0\n"
         "arg: -fno-strict-aliasing\narg: -frounding-math\narg: -fexcess-precision=standard\narg: -fno-omit-frame-pointer\narg: -fno-math-errno\narg: -fwrapv\n"
         "arg: -fno-exceptions\narg: -fno-asynchronous-unwind-tables\narg: -fno-unwind-tables\n"
         "arg: -Wno-format\narg: -masm=intel\narg: m.c\narg: -o\narg: m.asm\n"},
        {"gcc att, debug, sse, pic, x86_64", osLinux, cpuX86_64, beGcc,
         [] {
             // Each setting changes one part of the command: AT&T syntax drops -masm=intel, debug
             // information adds -g, the FPU choice adds the two SSE options, and cpuIsNative turns
             // -march into native.
             coreOptionSet(optAsmSyntax, 1);
             coreOptionSet(optDebugInfo, zqTrue);
             coreOptionSet(optFpu, 1);
             coreOptionSet(optPic, zqTrue);
             driver.cpuIsNative = zqTrue;
         },
         "tool: gcc\narg: -m64\narg: -march=native\narg: -fPIC\narg: -S\narg: -nostdlib\narg: -nostdinc\n"
         "arg: -Wall\narg: -Wno-unused\narg: -Wno-misleading-indentation\narg: -Wno-builtin-declaration-mismatch\narg: -Wno-array-bounds\narg: -std=gnu89\narg: -Wno-main\narg: -Werror-implicit-function-declaration\n"
         "arg: -O0\narg: -fno-strict-aliasing\narg: -frounding-math\narg: -fexcess-precision=standard\narg: -fno-omit-frame-pointer\narg: -fno-math-errno\n"
         "arg: -fwrapv\narg: -fno-exceptions\narg: -fno-asynchronous-unwind-tables\n"
         "arg: -funwind-tables\narg: -Wno-format\narg: -g\narg: -mfpmath=sse\narg: -msse2\n"
         "arg: m.c\narg: -o\narg: m.asm\n"},
        {"llc x86_64 -O2", osLinux, cpuX86_64, beLlvm, [] { coreOptionSet(optOptimize, 2); },
         "tool: llc\narg: -march=x86-64\narg: -O2\narg: --x86-asm-syntax=intel\narg: m.ll\narg: -o\n"
         "arg: m.asm\n"},
        {"llc arm pic", osLinux, cpuArmv7a, beLlvm, [] { coreOptionSet(optPic, zqTrue); },
         "tool: llc\narg: -march=arm\narg: -relocation-model=pic\narg: -O0\narg: m.ll\narg: -o\n"
         "arg: m.asm\n"},
        {"llc x86 shared library: pic without -pic", osLinux, cpu686, beLlvm,
         [] { coreOptionSet(optOutputKind, 2); },
         "tool: llc\narg: -march=x86\narg: -relocation-model=pic\narg: -O0\narg: --x86-asm-syntax=intel\n"
         "arg: m.ll\narg: -o\narg: m.asm\n"},
        {"llc x86 win32 dll", osWin32, cpu686, beLlvm, [] { coreOptionSet(optOutputKind, 2); },
         "tool: llc\narg: -march=x86\narg: -O0\narg: --x86-asm-syntax=intel\narg: m.ll\narg: -o\n"
         "arg: m.asm\n"},
        {"gcc powerpc64", osLinux, cpuPowerpc64, beGcc, [] {},
         "tool: gcc\narg: -m64\narg: -mcpu=powerpc64\narg: -S\narg: -nostdlib\narg: -nostdinc\n"
         "arg: -Wall\narg: -Wno-unused\narg: -Wno-misleading-indentation\narg: -Wno-builtin-declaration-mismatch\narg: -Wno-array-bounds\narg: -std=gnu89\narg: -Wno-main\narg: -Werror-implicit-function-declaration\n"
         "arg: -O0\narg: -fno-strict-aliasing\narg: -frounding-math\narg: -fexcess-precision=standard\narg: -fno-omit-frame-pointer\narg: -fno-math-errno\n"
         "arg: -fwrapv\narg: -fno-exceptions\narg: -fno-asynchronous-unwind-tables\n"
         "arg: -funwind-tables\narg: -Wno-format\narg: m.c\narg: -o\narg: m.asm\n"},
        {"emcc for js: straight to the object", osJs, cpuAsmjs, beGcc,
         [] { coreOptionSet(optOptimize, 3); },
         "tool: emcc\narg: -c\narg: -nostdlib\narg: -nostdinc\narg: -Wall\narg: -Wno-unused-label\n"
         "arg: -Wno-unused-function\narg: -Wno-unused-variable\narg: -Wno-warn-absolute-paths\n"
         "arg: -s\narg: ASYNCIFY=1\narg: -s\narg: RETAIN_COMPILER_SETTINGS=1\narg: -Wno-main\n"
         "arg: -Werror-implicit-function-declaration\narg: -fno-strict-aliasing\n"
         "arg: -fno-math-errno\narg: -fwrapv\narg: -fno-exceptions\n"
         "arg: -fno-asynchronous-unwind-tables\narg: -fno-unwind-tables\narg: -Wno-format\n"
         "arg: m.c\narg: -o\narg: m.o\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        useTarget(c.os, c.cpu);
        coreOptionSet(optBackend, c.backend);
        // The options run last, after the target and backend are set, so a case can override
        // either.
        c.options();
        InputEntry *m = addSource("m.bas");
        EXPECT_TRUE(drvRunCCompiler(m));
        EXPECT_EQ(log(), c.expected);
        // The flag is cleared by hand so that -march=native stays with the one case that asks for
        // it.
        driver.cpuIsNative = zqFalse;
    }
    // The assembler: --32 and --strip-local-absolute, the object becomes temporary.
    TearDown();
    SetUp();
    InputEntry *m = addSource("m.bas");
    // The blanks around the option are dropped when the command is split, and the option follows
    // the object name. The log shows it as a single argument.
    dynZstrAssign(&driver.toolOptions.asOptions, " --gstabs ");
    EXPECT_TRUE(drvRunAssembler(m));
    EXPECT_EQ(log(), "tool: as\narg: --32\narg: --strip-local-absolute\narg: m.asm\narg: -o\narg: m.o\n"
                     "arg: --gstabs\n");
    // Only the object is listed, because the compiler step, which registers m.asm, did not run
    // here.
    EXPECT_EQ(tempFiles(), std::vector<std::string>{"m.o"});
    dynZstrEmpty(&driver.toolOptions.asOptions);
}

// With debug information the option --strip-local-absolute is left out, as the first row shows;
// the Linux ARM row without it has the option. Darwin names its CPU with -arch instead of --32 or
// --64.
TEST_F(ToolsTest, AssemblerArgumentsByTarget) {
    struct Case { const char *name; int32_t os, cpu; bool debug; const char *expected; };
    const Case cases[] = {
        {"linux x86_64 with debug info", osLinux, cpuX86_64, true,
         "tool: as\narg: --64\narg: m.asm\narg: -o\narg: m.o\n"},
        {"darwin x86", osDarwin, cpu686, false, "tool: as\narg: -arch\narg: i386\narg: m.asm\narg: -o\narg: m.o\n"},
        {"darwin x86_64", osDarwin, cpuX86_64, false,
         "tool: as\narg: -arch\narg: x86_64\narg: m.asm\narg: -o\narg: m.o\n"},
        {"linux arm", osLinux, cpuArmv7a, false,
         "tool: as\narg: --strip-local-absolute\narg: m.asm\narg: -o\narg: m.o\n"},
        {"js: nothing to assemble", osJs, cpuAsmjs, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        useTarget(c.os, c.cpu);
        coreOptionSet(optDebugInfo, c.debug ? zqTrue : zqFalse);
        InputEntry *m = addSource("m.bas");
        // For JavaScript the step still reports success although no tool runs, since emcc has
        // already produced the object.
        EXPECT_TRUE(drvRunAssembler(m));
        EXPECT_EQ(log(), c.expected);
    }
}

// The compiler step registers m.asm and the assembler step m.o, hence the order in the first row.
// Each keep option removes just its own file from the list.
TEST_F(ToolsTest, KeepOptionsDecideWhatIsTemporary) {
    struct Case { zqbool keepObjects, keepFinalAsm; int32_t backend; std::vector<std::string> temps; };
    const Case cases[] = {
        {zqFalse, zqFalse, beGcc, {"m.asm", "m.o"}},
        {zqTrue, zqFalse, beGcc, {"m.asm"}},   // -c, -C keep the object
        {zqFalse, zqTrue, beGcc, {"m.o"}},     // -RR keeps the final assembler text
        {zqTrue, zqTrue, beGas, {}},
    };
    for (const Case &c : cases) {
        TearDown();
        SetUp();
        driver.keepObjects = c.keepObjects;
        driver.keepFinalAsm = c.keepFinalAsm;
        coreOptionSet(optBackend, c.backend);
        InputEntry *m = addSource("m.bas");
        // With beGas there is no C file to compile, so the assembler is the only step to run.
        if (c.backend == beGcc) {
            EXPECT_TRUE(drvRunCCompiler(m));
        }
        EXPECT_TRUE(drvRunAssembler(m));
        EXPECT_EQ(tempFiles(), c.temps);
    }
}

TEST_F(ToolsTest, AssemblerNeverOverwritesASource) {
    writeFile("a.bas", "print 1\n");
    InputEntry *a = addSource("a.bas");
    *a->objectName = static_cast<char *>(std::realloc(*a->objectName, 6));
    // The name takes five characters and a terminator, the six bytes allocated above. It makes the
    // object's path equal to the source's, which the assembler step must refuse before as starts.
    std::strcpy(*a->objectName, "a.bas");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(drvRunAssembler(a));
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("would overwrite an input file, \"a.bas\""), std::string::npos) << printed;
    EXPECT_EQ(log(), "");
    EXPECT_EQ(readFile("a.bas"), "print 1\n");
}

TEST_F(ToolsTest, AssemblerNeverOverwritesAGivenObject) {
    // "zqc a.bas a.o": the object a.bas assembles to is the one given as input.
    writeFile("a.o", "given object");
    InputEntry *a = addSource("a.bas");
    drvAddObjectInput("a.o");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(drvRunAssembler(a));
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("would overwrite an input file, \"a.o\""), std::string::npos) << printed;
    EXPECT_EQ(log(), "");
    EXPECT_EQ(readFile("a.o"), "given object");
    // The source's own object alone is no input, yet a temporary object
    // never replaces a file the run did not write: an old a.o stays, and the
    // object is made under its name elsewhere, to be linked and deleted.
    TearDown();
    SetUp();
    writeFile("a.o", "old object");
    a = addSource("a.bas");
    EXPECT_TRUE(drvRunAssembler(a));
    EXPECT_EQ(readFile("a.o"), "old object");
    // The list is indexed on the next line, so its size is asserted first.
    ASSERT_EQ(tempFiles().size(), 1u);
    std::string made = tempFiles()[0];
    EXPECT_NE(made, "a.o");
    EXPECT_EQ(made.substr(made.size() - 4), "/a.o");
    // The entry's object name must follow the file to its new place, because the link step takes
    // the object from there.
    EXPECT_EQ(std::string(*a->objectName), made);
    EXPECT_EQ(readFile(made).size(), 1024u); // the fake assembler's output
    // The search starts just before the last slash, so the cut falls at the slash ahead of it:
    // "/t/u/v/a.o" gives "/t/u". The directory above the object's own is removed with everything
    // in it.
    run("rm -rf '" + made.substr(0, made.rfind('/', made.size() - 5)) + "'");
    // Kept objects (-c, -C) take their own name.
    TearDown();
    SetUp();
    writeFile("a.o", "old object");
    a = addSource("a.bas");
    driver.keepObjects = zqTrue;
    EXPECT_TRUE(drvRunAssembler(a));
    // A size of 1024 bytes means the fake assembler wrote over the old text in place.
    EXPECT_EQ(readFile("a.o").size(), 1024u);
    driver.keepObjects = zqFalse;
}

TEST_F(ToolsTest, ResourceCompiler) {
    auto *entry = static_cast<InputEntry *>(poolListNewNode(&driver.resourceInputs));
    drvRegisterInput(entry, "app.rc", true);
    // The tool is made to fail, yet the log still shows its full command. The object is listed as
    // temporary all the same, so a half-written file would be cleaned up too.
    setenv("FAKE_TOOL_EXIT", "1", 1);
    EXPECT_FALSE(drvRunResourceCompiler(entry));
    unsetenv("FAKE_TOOL_EXIT");
    EXPECT_EQ(log(), "tool: windres\narg: --output-format=coff\narg: --include-dir=.\narg: app.rc\n"
                     "arg: app.rc.o\n");
    EXPECT_EQ(tempFiles(), std::vector<std::string>{"app.rc.o"}); // registered even after a failure
}

// Quoted strings become array elements, one per line. Lines without quotes are skipped, text after
// the closing quote is dropped, and a string that is never closed is left out. The last element
// has no comma, so "..." ends the list.
TEST_F(ToolsTest, XpmIconModule) {
    writeFile("icon.xpm", "/* xpm */\nstatic char *icon[] = {\n\"16 16 2 1\",\n  \". c #000\",\n"
                          "\"...\" trailing\n\"unclosed\n};\n");
    std::string text;
    ASSERT_TRUE(drvXpmToSource("icon.xpm", text));
    EXPECT_EQ(text, "\r\ndim shared as zstring ptr zq_program_icon_data(0 to ...) = _\r\n{ _\r\n"
                    "\t@\"16 16 2 1\", _\r\n\t@\". c #000\", _\r\n\t@\"...\" _ \r\n}\r\n\r\n"
                    "extern as zstring ptr ptr zq_program_icon alias \"zq_program_icon\"\r\n"
                    "dim shared as zstring ptr ptr zq_program_icon = @zq_program_icon_data(0)\r\n");
    writeFile("bad.xpm", "/* not xpm */\n\"a\"\n");
    // Three inputs are refused: a wrong header, a file with no quoted string, and a missing file.
    // The header's case does not matter, since "xpm" is accepted above.
    text.clear();
    EXPECT_FALSE(drvXpmToSource("bad.xpm", text));
    writeFile("empty.xpm", "/* XPM */\nnothing quoted\n");
    EXPECT_FALSE(drvXpmToSource("empty.xpm", text));
    EXPECT_FALSE(drvXpmToSource("missing.xpm", text));
}
