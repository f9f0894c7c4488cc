// Unit tests of the driver's front: the option table, -target names, option
// effects, object names of inputs and -o, word splitting, stage file names,
// the main module, the exit routine and the compiled-in source revision.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "diag.h"
#include "dynstr.h"
#include "hash.h"
#include "host.h"
#include "list.h"
#include "zqc.h"

namespace {

// The names are freed before poolListEnd, while the entries that point to them can still be
// walked. Reading poolListNext(e) after the free is in order because the string goes, not the
// entry.
void freeEntries(PoolList *list) {
    for (auto *e = static_cast<InputEntry *>(poolListFirst(list)); e != nullptr;
         e = static_cast<InputEntry *>(poolListNext(e)))
        std::free(e->fileName);
    poolListEnd(list);
}

// A driver as the program starts with it: what an earlier test left behind is
// freed, then the driver and the option record start again.
void startDriver() {
    // False during the first call, when no test has filled the lists yet, so the clean-up is
    // skipped and drvStartup runs on the untouched driver.
    static bool started = false;
    if (started) {
        freeEntries(&driver.sourceInputs);
        freeEntries(&driver.resourceInputs);
        std::free(driver.xpmInput.fileName);
        poolListEndStrings(&driver.tempFiles);
        poolListEndStrings(&driver.objectInputs);
        poolListEndStrings(&driver.libraryInputs);
        strSetDestroy(&driver.cmdlineLibs);
        strSetDestroy(&driver.cmdlineLibPaths);
        strSetDestroy(&driver.linkLibs);
        strSetDestroy(&driver.linkLibPaths);
        dynZstrSetLength(&driver.toolOptions.asOptions, 0);
        dynZstrSetLength(&driver.toolOptions.ldOptions, 0);
        dynZstrSetLength(&driver.toolOptions.ccOptions, 0);
        poolListEndStrings(&core.cmdlineDefines);
        poolListEndStrings(&core.preIncludeFiles);
        poolListEndStrings(&core.includeDirs);
        // Overwrites the pointers in the record, so the releases above have to come first. The
        // three core lists lie outside this record and are ended separately.
        driver = DriverState{};
    }
    drvStartup();
    started = true;
}

// Feeds words as from the command line (second argument false). An option and its argument are
// separate words, so a call may end with an option still pending in driver.pendingOptionId, and
// the next word handled completes it.
void handleWords(const std::vector<const char *> &words) {
    for (const char *w : words) drvHandleArg(w, false);
}

// The elements of these lists are char pointers, so walking yields the address of a pointer. The
// texts are copied, and the result stays valid when the list is ended later.
std::vector<std::string> stringList(const PoolList &list) {
    std::vector<std::string> texts;
    for (auto *s = static_cast<char **>(poolListFirst(&list)); s != nullptr;
         s = static_cast<char **>(poolListNext(s)))
        texts.push_back(*s);
    return texts;
}

// Compares exactly, case included, and tells presence but not how often a text occurs.
bool setHas(const StringSet &set, const char *text) {
    for (auto *e = static_cast<StringSetEntry *>(poolListFirst(&set.entries)); e != nullptr;
         e = static_cast<StringSetEntry *>(poolListNext(e)))
        if (std::strcmp(e->text, text) == 0) return true;
    return false;
}

// Callers dereference the result without a check, so a source must have been added first.
InputEntry *lastSource() {
    return static_cast<InputEntry *>(poolListLast(&driver.sourceInputs));
}

// Runs the built compiler; stdout and stderr together.
std::string runZqc(const std::string &args, int *exitCode) {
    // The arguments reach the shell unquoted: "-version -v" becomes two words, and a name with a
    // space would need its own quotes.
    std::string command = std::string(ZQC_BINARY) + " " + args + " 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    std::string out;
    char buf[256];
    while (pipe != nullptr && std::fgets(buf, sizeof buf, pipe) != nullptr) out += buf;
    // A failed popen gives -1, which WIFEXITED does not take for a normal exit, so exitCode
    // becomes -1, as it does when the compiler is killed by a signal.
    int status = pipe != nullptr ? pclose(pipe) : -1;
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

bool isSha1(const std::string &text) {
    if (text.size() != 40) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

} // namespace

// The name and property tables run in parallel, indexed by option id. Looking each name up and
// getting its own index back also rules out duplicates: of two equal names, at least one would
// come back with the wrong id.
TEST(DriverOptionTable, NamesLookUpToTheirIdsAndOnlyExactly) {
    int32_t takesArg = 0, notFromSource = 0;
    for (int32_t id = 0; id < doptCount; id++) {
        EXPECT_EQ(drvOptionIdFromName(drvOptionNames[id]), id) << drvOptionNames[id];
        // Adds the column up, so the total is a number of options as long as the column holds 0 or
        // 1.
        takesArg += drvOptionProps[id].takesArg;
        if (drvOptionProps[id].allowedInCmdline == 0) notFromSource++;
        // A whole-run restart is the only thing that lives in the int32 column.
        EXPECT_TRUE(drvOptionProps[id].restartsAll == 0 || drvOptionProps[id].restartsAll == -1);
    }
    // These totals change with the table: a new option that takes an argument raises both
    // doptCount and takesArg, and the expected numbers here must follow.
    EXPECT_EQ(doptCount, 68);
    EXPECT_EQ(takesArg, 33);
    EXPECT_EQ(notFromSource, 2); // -help and -print
    EXPECT_EQ(drvOptionProps[doptHelp].allowedInCmdline, 0);
    EXPECT_EQ(drvOptionProps[doptPrint].allowedInCmdline, 0);

    // Names are looked up without the first dash of the word, so "-help" here is what --help or
    // the like leaves behind, and "--version" has one dash too many. Case counts: rr and RR are
    // different options.
    struct Case {
        const char *name;
        int32_t id;
    } cases[] = {
        {"-version", doptVersion}, {"-help", doptHelp}, {"Version", -1}, {"-v", -1},
        {"vv", -1}, {"", -1}, {"rr", doptRR}, {"RR", doptKeepFinalAsm}, {"R", doptKeepAsm},
        {"Wl", doptWl}, {"wl", -1}, {"--version", -1},
    };
    for (const Case &c : cases) EXPECT_EQ(drvOptionIdFromName(c.name), c.id) << c.name;
}

// Each half is resolved on its own and -1 marks an unknown one. "linux" alone brings a default
// CPU, 686, but "linux-" has an empty family and gives -1 for the CPU. Case does not matter, as
// WIN32 and Linux-ARM show.
TEST(DriverTargetNames, LegacyNamesAndOsFamilyPairs) {
    startDriver();
    struct Case {
        const char *text;
        int32_t os, cpu;
    } cases[] = {
        {"win64", osWin32, cpuX86_64},       {"WIN32", osWin32, cpu686},
        {"linux", osLinux, cpu686},          {"linux-x86_64", osLinux, cpuX86_64},
        {"Linux-ARM", osLinux, cpuArmv7a},   {"freebsd-aarch64", osFreebsd, cpuAarch64},
        {"dos-x86_64", osDos, cpuX86_64},    {"linux-foo", osLinux, -1},
        {"vax", -1, -1},                     {"foo-x86_64", -1, cpuX86_64},
        // Neither half known: the triplet word gives a CPU, but the OS stays unknown.
        {"foo-amd64", -1, cpuX86_64},        {"foo-ppc64le", -1, -1},
        {"foo-bar", -1, -1},                 {"linux-", osLinux, -1},
    };
    for (const Case &c : cases) {
        // 99 is no expected result, so an output that drvTargetFromName left unwritten would show
        // up as a mismatch.
        int32_t os = 99, cpu = 99;
        drvTargetFromName(c.text, &os, &cpu);
        EXPECT_EQ(os, c.os) << c.text;
        EXPECT_EQ(cpu, c.cpu) << c.text;
    }
}

TEST(DriverOptions, ValuesStoredInTheOptionRecord) {
    startDriver();
    // One driver serves all rows, and only the option under test is reset before a row, so order
    // matters. After "-target win64" the smallest stack is 65536 instead of 32768, until the next
    // row goes back to dos. Numbers are clamped: -O 9 gives 3, -O -2 gives 0, and -maxerr
    // 99999999999 stops at INT32_MAX. For -w the order of words counts too: bit 0x200 is set with
    // error last (0xFFFFFF17) and clear with pedantic last (0xFFFFFD17).
    struct Case {
        int32_t id, initial;
        std::vector<const char *> words;
        int32_t expected;
    } cases[] = {
        {optOptimize, 0, {"-O", "9"}, 3},
        {optOptimize, 2, {"-O", "-2"}, 0},
        {optOptimize, 0, {"-O", "max"}, 3},
        {optOptimize, 0, {"-O", "&H2"}, 2},
        {optOptimize, 1, {"-O", "fast"}, 0},
        {optMaxErrors, 10, {"-maxerr", "inf"}, INT32_MAX},
        {optMaxErrors, 10, {"-maxerr", " +5"}, 5},
        {optMaxErrors, 10, {"-maxerr", "99999999999"}, INT32_MAX},
        {optWarnFlags, 0, {"-w", "error", "-w", "pedantic"}, static_cast<int32_t>(0xFFFFFD17u)},
        {optWarnFlags, 0, {"-w", "pedantic", "-w", "error"}, static_cast<int32_t>(0xFFFFFF17u)},
        {optWarnFlags, 0, {"-w", "param", "-w", "suffix", "-w", "constness"}, 0x182},
        {optWarnLevel, 3, {"-w", "constness"}, 0},
        {optWarnLevel, 1, {"-w", "param"}, 1},
        {optWarnLevel, 1, {"-w", "none"}, 4},
        {optWarnLevel, 1, {"-w", "2"}, 2},
        {optVectorize, 2, {"-vec", "NoNe"}, 0},
        {optVectorize, 0, {"-vec", "2"}, 2},
        {optFpu, 0, {"-fpu", "sse"}, 1},
        {optFpu, 1, {"-fpu", "Fpu"}, 0},
        {optFpMode, 0, {"-fpmode", "Fast"}, 1},
        {optStackSize, 0, {"-t", "4"}, 32768},
        {optStackSize, 0, {"-t", "0"}, 32768},
        {optStackSize, 0, {"-t", "2048"}, 2097152},
        {optStackSize, 0, {"-target", "win64", "-t", "4"}, 65536},
        {optStackSize, 0, {"-target", "dos", "-t", "2097151"}, 2097151 * 1024},
        {optNullPtrCheck, 0, {"-exx"}, zqTrue},
        {optUnwindInfo, 0, {"-e"}, zqTrue},
        {optAssertions, 0, {"-g"}, zqTrue},
        {optDialect, 0, {"-lang", "QB"}, dlQb},
        {optDialectForced, 0, {"-forcelang", "deprecated"}, zqTrue},
        {optDialect, 3, {"-lang", "zq"}, dlZq},
        {optGuiSubsystem, 0, {"-s", "gui"}, 1},
        {optGuiSubsystem, 0, {"-s", "GUI"}, 0},
        {optShowErrorLine, zqTrue, {"-noerrline"}, zqFalse},
        {optCtInfo, zqTrue, {"-noobjinfo"}, zqFalse},
        {optOutputKind, 0, {"-rr"}, 3},
        {optOutputKind, 0, {"-dylib"}, 2},
        {optOutputKind, 0, {"-lib"}, 1},
        {optAltRuntime, 0, {"-z", "ZQRT"}, zqTrue},
        {optGosubSetjmp, 0, {"-z", "gosub-setjmp"}, zqTrue},
        {optValistAsPointer, 0, {"-z", "Valist-As-Ptr"}, zqTrue},
        {optNoThiscall, 0, {"-z", "no-thiscall"}, zqTrue},
        {optNoCmdline, 0, {"-z", "nocmdline"}, zqTrue},
        {optArrayBoundCheck, 0, {"-earray"}, zqTrue},
        {optAssertions, 0, {"-eassert"}, zqTrue},
        {optDebug, 0, {"-edebug"}, zqTrue},
        {optDebugInfo, 0, {"-edebuginfo"}, zqTrue},
        {optErrorLocation, 0, {"-elocation"}, zqTrue},
        {optNullPtrCheck, 0, {"-enullptr"}, zqTrue},
        {optUnwindInfo, 0, {"-eunwind"}, zqTrue},
        {optResumeError, 0, {"-ex"}, zqTrue},
        {optExtraErrorCheck, 0, {"-exx"}, zqTrue},
        {optExport, 0, {"-export"}, zqTrue},
        {optProfile, 0, {"-profile"}, zqTrue},
        {optShowIncludes, 0, {"-showincludes"}, zqTrue},
        {optPic, 0, {"-pic"}, zqTrue},
        {optPreprocessOnly, 0, {"-pp"}, zqTrue},
        {optMultithreaded, 0, {"-mt"}, zqTrue},
        {optOutputKind, 0, {"-c"}, 3},
        {optOutputKind, 0, {"-r"}, 3},
        {optOutputKind, 0, {"-dll"}, 2},
        {optAsmSyntax, 0, {"-asm", "att"}, 0}, // only settling applies it
        {optCpu, 0, {"-target", "linux-arm"}, cpuArmv7a},
        {optTargetOs, 0, {"-target", "dos"}, osDos},
    };
    for (const Case &c : cases) {
        // Has to precede the words, as it overwrites what earlier rows stored in the same option.
        // Where a word must change the option, the initial value differs from the expected one.
        coreOptionSet(c.id, c.initial);
        handleWords(c.words);
        EXPECT_EQ(coreOptionGet(c.id), c.expected) << c.words[0] << " " << (c.words.size() > 1 ? c.words[1] : "");
    }
    // Depends on the order of the rows: the last one that names a dialect is "-lang zq".
    EXPECT_EQ(driver.cmdlineDialect, dlZq);
    EXPECT_EQ(driver.pendingOptionId, -1);
}

TEST(DriverOptions, DriverFieldsAndDirectories) {
    startDriver();
    // A trailing separator is dropped, as in "libs/", unless the path would stop being a root, as
    // with "/" and "c:\".
    handleWords({"-p", "/", "-p", "libs/", "-p", "c:\\", "-l", "foo", "-l", "foo"});
    EXPECT_TRUE(setHas(driver.cmdlineLibPaths, "/")); // a root stays a root
    EXPECT_TRUE(setHas(driver.cmdlineLibPaths, "libs"));
    EXPECT_TRUE(setHas(driver.cmdlineLibPaths, "c:\\"));
    EXPECT_TRUE(setHas(driver.cmdlineLibs, "foo"));

    // The define keeps its text whole, later equals signs included. back() is read because the
    // newest entry goes to the end of the list.
    handleWords({"-i", "inc/", "-d", "A=B=C", "-include", "pre.bi"});
    EXPECT_EQ(stringList(core.includeDirs).back(), "inc");
    EXPECT_EQ(stringList(core.cmdlineDefines).back(), "A=B=C");
    EXPECT_EQ(stringList(core.preIncludeFiles).back(), "pre.bi");

    // Storing the option turns backslashes into slashes and drops the last one; drvResolvePrefix
    // then adds a single slash back, giving "opt/zq/".
    handleWords({"-prefix", "opt\\zq\\"});
    EXPECT_STREQ(driver.prefixDir, "opt/zq");
    drvResolvePrefix();
    drvResolvePrefix(); // a second pass changes nothing
    EXPECT_STREQ(driver.prefixDir, "opt/zq/");
    handleWords({"-target", "win64"});
    // Needs the resolved prefix and the target to be in place, since it joins both. binDir ends in
    // a slash, ready for a program name, while incDir and libDir do not.
    drvResolveDirs();
    EXPECT_STREQ(driver.binDir, "opt/zq/bin/win64/");
    EXPECT_STREQ(driver.incDir, "opt/zq/inc");
    EXPECT_STREQ(driver.libDir, "opt/zq/lib/win64");

    // Commas become spaces and each argument is added with a space on both sides. "--a,-b" gives "
    // --a -b ", then "c" adds " c ", hence the two spaces in the middle. An empty part, as in
    // "x,,y", leaves two spaces as well.
    handleWords({"-Wa", "--a,-b", "-Wa", "c", "-Wl", "x,,y"});
    EXPECT_STREQ(driver.toolOptions.asOptions.data, " --a -b  c ");
    EXPECT_STREQ(driver.toolOptions.ldOptions.data, " x  y ");
    EXPECT_EQ(driver.toolOptions.ccOptions.data, nullptr);

    handleWords({"-x", "first", "-x", "second", "-m", "main.bas", "-arch", "native"});
    EXPECT_STREQ(driver.outputName, "second");
    EXPECT_STREQ(driver.mainModuleName, "main.bas");
    EXPECT_EQ(driver.mainModuleGiven, zqTrue);
    EXPECT_EQ(driver.cpuIsNative, zqTrue);
    // What native resolves to depends on the machine running the test, so a range is checked
    // instead of one CPU.
    EXPECT_GE(driver.pendingCpu, cpu386);
    EXPECT_LE(driver.pendingCpu, cpu686);

    // Fixed fields keep at most their size less the terminator.
    std::string longName(300, 'n');
    handleWords({"-entry", longName.c_str(), "-x", longName.c_str()});
    EXPECT_EQ(std::strlen(driver.entryProcName), 128u);
    EXPECT_EQ(std::strlen(driver.outputName), 260u);

    // -asm and -gen are kept in pending fields here; drvSettleOptions applies them later, when the
    // target and CPU are known.
    handleWords({"-nostrip", "-static", "-mt", "-asm", "att", "-gen", "GAS64", "-print", "sha-1"});
    EXPECT_EQ(driver.stripSymbols, zqFalse);
    EXPECT_EQ(driver.preferStatic, zqTrue);
    EXPECT_EQ(driver.mtGiven, zqTrue);
    EXPECT_EQ(driver.pendingAsmSyntax, 1);
    EXPECT_EQ(driver.pendingBackend, beGas64);
    EXPECT_EQ(driver.printRequest, prSourceSha1);
}

// The options that only set driver flags: each sets exactly its own.
TEST(DriverOptions, DriverFlags) {
    using Flag = zqbool DriverState::*;
    // Pointers to members let one loop check the whole set. A flag added to DriverState is covered
    // once it is listed here.
    const Flag flags[] = {
        &DriverState::stopAfterCompile, &DriverState::keepIntermediate, &DriverState::stopAfterCCompile,
        &DriverState::keepFinalAsm,     &DriverState::keepObjects,      &DriverState::verbose,
        &DriverState::showVersion,      &DriverState::showHelp,         &DriverState::noDefaultLibs,
        &DriverState::preferStatic,     &DriverState::mtGiven,          &DriverState::mainModuleGiven,
    };
    struct Case {
        const char *word;
        std::vector<Flag> set;
    } cases[] = {
        {"-pp", {&DriverState::stopAfterCompile}},
        {"-r", {&DriverState::stopAfterCompile, &DriverState::keepIntermediate}},
        {"-R", {&DriverState::keepIntermediate}},
        {"-rr", {&DriverState::stopAfterCCompile, &DriverState::keepFinalAsm}},
        {"-RR", {&DriverState::keepFinalAsm}},
        {"-c", {&DriverState::keepObjects}},
        {"-C", {&DriverState::keepObjects}},
        {"-v", {&DriverState::verbose}},
        {"-version", {&DriverState::showVersion}},
        {"--help", {&DriverState::showHelp}},
        {"-nodeflibs", {&DriverState::noDefaultLibs}},
        {"-static", {&DriverState::preferStatic}},
        {"-mt", {&DriverState::mtGiven}},
    };
    for (const Case &c : cases) {
        // Flags stay set once given, so each word needs a fresh driver; otherwise -r would leave
        // stopAfterCompile set for the rows after it.
        startDriver();
        drvHandleArg(c.word, false);
        for (Flag f : flags) {
            // Flags outside the row's set must be false, so a word that sets one too many fails
            // just like one that sets too few.
            bool expected = std::find(c.set.begin(), c.set.end(), f) != c.set.end();
            EXPECT_EQ(driver.*f, expected ? zqTrue : zqFalse) << c.word;
        }
    }
    // stripSymbols starts out true, which is why it has no place in the table above, where an
    // unset flag is expected to be false.
    startDriver();
    EXPECT_EQ(driver.stripSymbols, zqTrue);
    // The later of two opposite options wins, so -strip undoes the -nostrip before it.
    handleWords({"-nostrip", "-strip", "-map", "out.map", "-s", "console", "-title", "Game"});
    EXPECT_EQ(driver.stripSymbols, zqTrue);
    EXPECT_STREQ(driver.mapFile, "out.map");
    EXPECT_STREQ(driver.subsystemName, "console");
    EXPECT_STREQ(driver.xboxTitle, "Game");
    EXPECT_EQ(coreOptionGet(optGuiSubsystem), 0);
}

TEST(DriverInputs, ObjectNamesFromInputsAndDashO) {
    startDriver();
    testing::internal::CaptureStdout();
    // No input exists yet when -o is read, so x.o waits in driver.pendingObjectName until a.bas
    // takes it.
    handleWords({"-o", "x.o", "a.bas"});
    EXPECT_STREQ(*lastSource()->objectName, "x.o");
    EXPECT_EQ(lastSource()->explicitObjectName, zqTrue);
    EXPECT_EQ(driver.currentInput, nullptr); // an input that took a -o name is not renamed later

    // In this order the input already has a name when -o arrives, and the option renames it. The
    // list checked below holds y.o in its place and no second entry for b.bas.
    handleWords({"dir.x/b.bas", "-o", "y.o"});
    EXPECT_STREQ(lastSource()->fileName, "dir.x/b.bas");
    EXPECT_STREQ(*lastSource()->objectName, "y.o");
    EXPECT_EQ(lastSource()->explicitObjectName, zqTrue);

    // Default names: a source has its extension replaced, .BAS in capitals too, giving "sub/c.o",
    // while resources and the icon get ".o" appended, giving "r.rc.o". -a takes the next word as
    // an object and -b takes it as a source, whatever the extension.
    handleWords({"sub/c.BAS", "r.rc", "icon.xpm", "lib.o", "arch.a", "-a", "other.lib", "-b", "d.txt"});
    auto *res = static_cast<InputEntry *>(poolListFirst(&driver.resourceInputs));
    EXPECT_STREQ(*res->objectName, "r.rc.o");
    EXPECT_STREQ(*driver.xpmInput.objectName, "icon.xpm.o");
    EXPECT_STREQ(*lastSource()->objectName, "d.o");
    // Objects made from sources, resources and the icon share one list with those given directly,
    // in command-line order. arch.a goes to the libraries instead.
    EXPECT_EQ(stringList(driver.objectInputs),
              (std::vector<std::string>{"x.o", "y.o", "sub/c.o", "r.rc.o", "icon.xpm.o", "lib.o",
                                        "other.lib", "d.o"}));
    EXPECT_EQ(stringList(driver.libraryInputs), (std::vector<std::string>{"arch.a"}));

    // Two -o names with no input between them: the first is reported.
    driver.currentInput = nullptr;
    // With currentInput cleared above, p.o finds no input to rename and waits; otherwise it would
    // become the object name of d.txt. The second -o then reports p.o and takes its place.
    handleWords({"-o", "p.o", "-o", "q.o"});
    EXPECT_EQ(driver.pendingObjectName, "q.o");
    // Meant for the end of the words, when no input can follow to take the name: it reports q.o
    // and empties the field.
    drvCheckUnusedOutName();
    EXPECT_EQ(driver.pendingObjectName, "");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "error 292: -o <file> option without corresponding input file, -o p.o\n"
              "error 292: -o <file> option without corresponding input file, -o q.o\n");
}

// Spaces separate words and a run of them makes no empty word. Either kind of quote can enclose a
// word, and the other kind is then plain text, as in "it's.bas".
TEST(DriverInputs, WordSplittingQuotesAndPendingOptions) {
    startDriver();
    drvSplitAndProcessArgs("\"my file.bas\"  -d X 'b c.bas' \"it's.bas\" -d", false);
    // Blank text yields no word at all, so the -d from the line before keeps waiting instead of
    // taking an empty definition.
    drvSplitAndProcessArgs("   ", false);
    // The -d left waiting takes the first word of the next text.
    drvSplitAndProcessArgs("'Y Z' -x \"a\"b\"", false);
    std::vector<std::string> sources;
    for (auto *e = static_cast<InputEntry *>(poolListFirst(&driver.sourceInputs)); e != nullptr;
         e = static_cast<InputEntry *>(poolListNext(e)))
        sources.push_back(e->fileName);
    EXPECT_EQ(sources, (std::vector<std::string>{"my file.bas", "b c.bas", "it's.bas"}));
    EXPECT_EQ(stringList(core.cmdlineDefines), (std::vector<std::string>{"X", "Y Z"}));
    // The quote between a and b does not end the word, because text follows it directly; the one
    // at the end of the text does.
    EXPECT_STREQ(driver.outputName, "a\"b");
}

TEST(DriverInputs, ArgumentFileLines) {
    startDriver();
    {
        // The enclosing block ends before the file is read, so the stream is closed and its text
        // is on disk by then.
        std::ofstream f("zqc-unit-args.txt");
        // Covers leading spaces, a space before a carriage return, an empty line, a tab, a quoted
        // name and an option whose argument is missing at the end of the file.
        f << "  -d ONE \r\n\n-l lib\tx \"two words.bas\"\n-o\n";
    }
    drvHandleArg("@zqc-unit-args.txt", false);
    // The end of the file does not cancel an option: -o still waits, and the next command-line
    // word serves as its argument.
    EXPECT_EQ(driver.pendingOptionId, doptO);
    // Taken as the argument of -o, not as an object file of its own, and so it renames the object
    // of "two words.bas".
    drvHandleArg("named.o", false);
    std::remove("zqc-unit-args.txt");
    EXPECT_EQ(stringList(core.cmdlineDefines), (std::vector<std::string>{"ONE"}));
    EXPECT_TRUE(setHas(driver.cmdlineLibs, "lib\tx")); // a tab is no separator
    EXPECT_STREQ(lastSource()->fileName, "two words.bas");
    EXPECT_STREQ(*lastSource()->objectName, "named.o");
}

// Words of a #cmdline directive: the restart each option asks for is
// requested when the option word is read, before its argument arrives.
TEST(DriverInputs, WordsFromASource) {
    // The masks are compared whole, so a row with 0 states that the option asks for no restart,
    // and rfModule alone that the run as a whole is not restarted.
    struct Case {
        const char *option;
        int32_t restart;
    } cases[] = {
        {"-lang", rfModule},         {"-asm", rfRun},     {"-target", rfModule | rfRun},
        {"-l", 0},                   {"-pp", rfRun},      {"-e", rfModule},
        {"-showincludes", rfRun},    {"-x", 0},           {"-dll", rfModule | rfRun},
    };
    for (const Case &c : cases) {
        // A new driver drops both the restart request and the option left waiting by the row
        // before; without it the next word would be taken as an argument.
        startDriver();
        drvHandleArg(c.option, true);
        EXPECT_EQ(core.restartPending, c.restart) << c.option;
    }

    startDriver();
    drvHandleArg("-lang", true);
    // A dialect set from a source is stored in cmdlineDialect as well as in the option record,
    // just as one from the command line is.
    drvHandleArg("qb", true);
    EXPECT_EQ(coreOptionGet(optDialect), dlQb);
    EXPECT_EQ(driver.cmdlineDialect, dlQb);
    EXPECT_EQ(driver.pendingOptionId, -1);

    // -version from a source prints the banner at once, and only once.
    testing::internal::CaptureStdout();
    drvHandleArg("-version", true);
    drvHandleArg("-version", true);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(driver.showVersion, zqTrue);
    EXPECT_EQ(out.rfind("Quorvalin Compiler - Version ", 0), 0u) << out;
    // One banner has three lines; a second printing would make it six.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3) << out;

    // -help and -print are refused from a source; -help is fine on the command line.
    for (const char *word : {"-help", "-print"}) {
        // The statement runs in a child process, so the exit leaves this one alone. EXPECT_EXIT
        // matches its pattern against stderr while the driver prints errors to stdout, hence the
        // dup2 before the word is handled. -print is refused without its argument, when the option
        // word itself is read.
        EXPECT_EXIT(
            {
                dup2(STDERR_FILENO, STDOUT_FILENO);
                diagInit();
                drvHandleArg(word, true);
            },
            testing::ExitedWithCode(1),
            std::string("error 81: Invalid command-line option, \"") + word + "\"");
    }
    drvHandleArg("-help", false);
    EXPECT_EQ(driver.showHelp, zqTrue);
}

// What settling makes of the command line: the CPU from -arch, the backend,
// the assembler syntax, position-independent code and the stack size.
TEST(DriverSettle, BackendSyntaxPicAndStackSize) {
    // Rows give the words, then the settled values. Without -gen the backend follows CPU and
    // target: gas for 686 on dos or linux, gcc for x86-64, ARM and darwin. The default stack is
    // 1048576 bytes on the 32-bit CPUs and 2097152 on the 64-bit ones. -dylib turns on
    // position-independent code for linux-arm, but not for 686 linux or darwin-aarch64. An error
    // does not stop settling: "-asm att" with gas prints error 84 and still stores syntax 1.
    struct Case {
        std::vector<const char *> words;
        int32_t cpu, backend, asmSyntax;
        zqbool pic;
        int32_t stackSize;
        const char *printed; // an error printed on the way, or ""
    } cases[] = {
        {{}, cpu686, beGas, 0, zqFalse, 1048576, ""},
        {{"-target", "win64"}, cpuX86_64, beGcc, 0, zqFalse, 2097152, ""},
        {{"-target", "linux", "-arch", "x86-64"}, cpuX86_64, beGcc, 0, zqFalse, 2097152, ""},
        // -t is applied at once, with the CPU of that moment; -arch only now.
        {{"-target", "linux", "-t", "4", "-arch", "x86-64"}, cpuX86_64, beGcc, 0, zqFalse, 32768, ""},
        {{"-t", "100"}, cpu686, beGas, 0, zqFalse, 102400, ""},
        {{"-target", "linux-x86_64", "-gen", "gas64"}, cpuX86_64, beGas64, 0, zqFalse, 2097152, ""},
        {{"-target", "darwin"}, cpu686, beGcc, 1, zqFalse, 1048576, ""},
        {{"-target", "darwin", "-gen", "gas"}, cpu686, beGas, 0, zqFalse, 1048576, ""},
        {{"-target", "darwin", "-asm", "intel"}, cpu686, beGcc, 0, zqFalse, 1048576, ""},
        {{"-target", "linux", "-gen", "llvm", "-asm", "att"}, cpu686, beLlvm, 1, zqFalse, 1048576, ""},
        {{"-asm", "att"}, cpu686, beGas, 1, zqFalse, 1048576, "error 84"},
        {{"-target", "linux-arm", "-asm", "intel"}, cpuArmv7a, beGcc, 0, zqFalse, 1048576, "error 319"},
        {{"-target", "linux-arm", "-dylib"}, cpuArmv7a, beGcc, 0, zqTrue, 1048576, ""},
        {{"-target", "freebsd-aarch64", "-lib", "-pic"}, cpuAarch64, beGcc, 0, zqTrue, 2097152, ""},
        {{"-target", "linux", "-dylib"}, cpu686, beGas, 0, zqFalse, 1048576, ""},
        {{"-target", "darwin-aarch64", "-dylib"}, cpuAarch64, beGcc, 1, zqFalse, 2097152, ""},
        {{"-pic", "-lib"}, cpu686, beGas, 0, zqTrue, 1048576, "error 86"},
        {{"-target", "linux-arm", "-pic"}, cpuArmv7a, beGcc, 0, zqTrue, 1048576, "error 85"},
    };
    for (const Case &c : cases) {
        startDriver();
        // Comes after startDriver, which sets the options up again, and puts the error limit out
        // of reach for the rows that print an error.
        coreOptionSet(optMaxErrors, INT32_MAX);
        handleWords(c.words);
        // Started after the words are handled, so the text holds what settling prints and nothing
        // from reading the options.
        testing::internal::CaptureStdout();
        drvSettleOptions();
        std::string out = testing::internal::GetCapturedStdout();
        std::string what;
        for (const char *w : c.words) what += std::string(w) + " ";
        EXPECT_EQ(coreOptionGet(optCpu), c.cpu) << what;
        EXPECT_EQ(coreOptionGet(optBackend), c.backend) << what;
        EXPECT_EQ(coreOptionGet(optAsmSyntax), c.asmSyntax) << what;
        EXPECT_EQ(coreOptionGet(optPic), c.pic) << what;
        EXPECT_EQ(coreOptionGet(optStackSize), c.stackSize) << what;
        // An empty text demands silence. Otherwise rfind with position 0 tests that the output
        // begins with the given error number, leaving the wording open.
        if (c.printed[0] == '\0') EXPECT_EQ(out, "") << what;
        else EXPECT_EQ(out.rfind(c.printed, 0), 0u) << what << out;
    }

    // Settling again (after a whole-run restart) keeps what the first pass made.
    startDriver();
    handleWords({"-target", "linux", "-arch", "x86-64", "-prefix", "/opt/zq/"});
    drvSettleOptions();
    drvResolvePrefix();
    drvResolveDirs();
    // Copied, because the second drvResolveDirs writes driver.libDir again and the two results are
    // to be compared.
    std::string libDir = driver.libDir;
    drvSettleOptions();
    drvResolvePrefix();
    drvResolveDirs();
    EXPECT_EQ(coreOptionGet(optStackSize), 2097152);
    EXPECT_STREQ(driver.prefixDir, "/opt/zq/");
    EXPECT_STREQ(driver.binDir, "/opt/zq/bin/linux-x86_64/");
    EXPECT_EQ(libDir, driver.libDir);
}

// Without -prefix the installation is the compiler's own directory, followed
// by exactly one separator.
TEST(DriverRunLoop, PrefixFromTheExecutable) {
    startDriver();
    // The driver code runs inside the test program here, so the directory is that of the test
    // executable, not of the built compiler.
    std::string exeDir = hostExeDirectory();
    ASSERT_FALSE(exeDir.empty());
    // In the root directory, adding a slash would give "//" and the expected paths below would be
    // wrong, so the test stops early.
    ASSERT_NE(exeDir, "/");
    drvResolvePrefix();
    // No target was given and nothing was settled, so the directory names come from the startup
    // target, dos.
    drvResolveDirs();
    EXPECT_EQ(std::string(driver.prefixDir), exeDir + "/");
    EXPECT_EQ(std::string(driver.libDir), exeDir + "/lib/dos");
    EXPECT_EQ(std::string(driver.binDir), exeDir + "/bin/dos/");
    EXPECT_EQ(std::string(driver.incDir), exeDir + "/inc");
}

TEST(DriverRunLoop, StageFileNamesAndMainModule) {
    startDriver();
    // With no source to take a name from, the pick falls back to a fixed name.
    drvPickMainModule();
    EXPECT_STREQ(driver.mainModuleName, "unnamed");
    // Drops the name made by the first pick, so that the next one chooses from the inputs.
    driver.mainModuleName[0] = '\0';

    handleWords({"lib.o", "src/first.bas", "second.bas"});
    // lib.o comes first but is no source and is passed over. The name keeps its directory and
    // loses its extension.
    drvPickMainModule();
    EXPECT_STREQ(driver.mainModuleName, "src/first");

    InputEntry *entry = static_cast<InputEntry *>(poolListFirst(&driver.sourceInputs));
    struct Case {
        int32_t backend, target, stage;
        const char *expected;
    } cases[] = {
        {beGas, osDos, 1, "src/first.asm"},   {beGas64, osLinux, 1, "src/first.asm"},
        {beGcc, osLinux, 1, "src/first.c"},   {beLlvm, osLinux, 1, "src/first.ll"},
        {beGcc, osLinux, 2, "src/first.asm"}, {beGcc, osJs, 2, "src/first.o"},
    };
    // The options are stored directly, without settling, so that backend and target can be
    // combined freely. After stage 1 the extension follows the backend; after stage 2 with gcc it
    // is .asm, except for the osJs target, where it is .o.
    for (const Case &c : cases) {
        coreOptionSet(optBackend, c.backend);
        coreOptionSet(optTargetOs, c.target);
        EXPECT_EQ(drvStageFileName(entry, c.stage), c.expected);
    }
}

TEST(DriverRunLoop, QuitDeletesTemporaryFiles) {
    startDriver();
    const char *names[] = {"zqc-unit-tmp1.txt", "zqc-unit-tmp2.txt"};
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // anything tries to delete it.
    for (const char *n : names) std::ofstream(n) << "x";
    drvTrackTempFile(names[0]);
    // A tracked file that does not exist stands between the two real ones, to check that failing
    // to delete it does not keep the last from being deleted.
    drvTrackTempFile("zqc-unit-never-made.txt");
    drvTrackTempFile(names[1]);
    // drvQuit runs in a child process that has a copy of the list. The deletions are visible here
    // through the file system, while this process keeps its own list until the next startDriver.
    EXPECT_EXIT(drvQuit(3), testing::ExitedWithCode(3), "");
    for (const char *n : names) EXPECT_FALSE(std::ifstream(n).good()) << n;
}

TEST(DriverBanner, SourceRevisionIsFortyHexDigits) {
    EXPECT_TRUE(isSha1(drvSourceSha1())) << drvSourceSha1();

    int code = 0;
    std::string out = runZqc("-print sha-1", &code);
    EXPECT_EQ(code, 0);
    // The test program and the built compiler each carry a revision, so equality also requires
    // that both were built with the same one.
    EXPECT_EQ(out, std::string(drvSourceSha1()) + "\n");

    // The long banner: the three lines of -version, the two target lines and
    // the source revision.
    std::string shortBanner = runZqc("-version", &code);
    EXPECT_EQ(code, 0);
    out = runZqc("-version -v", &code);
    EXPECT_EQ(code, 0);
    // The long banner must begin with exactly the text of -version. The target and backend shown
    // are the defaults, since no -target was given.
    EXPECT_EQ(out, shortBanner + "target:       dos, 686, 32bit\nbackend:      gas\nsource sha-1: " +
                       drvSourceSha1() + "\n");
    out = runZqc("-v -target linux-x86_64 --version", &code);
    // The leading line break in the searched text ties "target:" to the start of a line. Here -v
    // stands before the version option, which shows that their order does not matter.
    EXPECT_NE(out.find("\ntarget:       linux-x86_64, x86-64, 64bit\nbackend:      gcc\n"), std::string::npos)
        << out;
}
