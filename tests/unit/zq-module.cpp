// The per-module compile: the backend output of a whole compile, the
// missing-input error, restart words, names, directories and library sets.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "diag.h"
#include "hash.h"
#include "list.h"
#include "module-fixture.h"
#include "zq-module.h"

namespace fs = std::filesystem;

// A fresh directory as the current directory for one test.
class InTempDir : public testing::Test {
protected:
    void SetUp() override {
        saved = fs::current_path();
        dir = fs::temp_directory_path() / ("zqc-module-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        resetCore();
        core.optionValues.targetOs = osLinux;
        core.optionValues.cpu = cpu686;
        core.optionValues.maxErrors = 1000;
        coreApplyDialect();
        coreApplyTarget();
    }
    void TearDown() override {
        fs::current_path(saved);
        fs::remove_all(dir);
    }
    static void write(const char *name, const char *text) {
        std::ofstream(name) << text;
    }
    fs::path saved, dir;
};

class ModuleCompile : public InTempDir {};

TEST_F(ModuleCompile, EachBackendOpensAndClosesItsOutput) {
    write("m.bas", "");
    const struct {
        int32_t backend;
        const char *out;
    } cases[] = {{beGas, "m.asm"}, {beGcc, "m.c"}, {beLlvm, "m.ll"}, {beGas64, "m64.asm"}};
    for (const auto &c : cases) {
        core.optionValues.backend = c.backend;
        coreModuleBegin(zqTrue, "", 1);
        EXPECT_EQ(core.moduleActive, zqTrue);
        coreCompileSourceFile("m.bas", c.out, "m.pp.bas", zqTrue);
        EXPECT_EQ(diagErrorCount(), 0);
        EXPECT_EQ(core.outFileNumber, 0);
        coreModuleFinish();
        EXPECT_EQ(core.moduleActive, zqFalse);
        EXPECT_EQ(irBackendCaps, 0u);
        EXPECT_TRUE(fs::exists(c.out)) << c.out;
    }
    EXPECT_FALSE(fs::exists("m.pp.bas"));
}

TEST_F(ModuleCompile, MissingInputIsErrorTwentyThreeWithoutOutput) {
    testing::internal::CaptureStdout();
    coreModuleBegin(zqTrue, "", 1);
    coreCompileSourceFile("gone.bas", "gone.asm", "gone.pp.bas", zqTrue);
    EXPECT_EQ(diagErrorCount(), 1);
    coreModuleFinish();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "gone.bas() error 23: File not found, gone.bas\n");
    EXPECT_FALSE(fs::exists("gone.asm"));
}

TEST_F(ModuleCompile, PreprocessOnlyOpensThePpFile) {
    write("p.bas", "");
    core.optionValues.preprocessOnly = zqTrue;
    coreModuleBegin(zqTrue, "", 1);
    coreCompileSourceFile("p.bas", "p.asm", "p.pp.bas", zqTrue);
    coreModuleFinish();
    EXPECT_TRUE(fs::exists("p.pp.bas"));
}

TEST_F(ModuleCompile, PreprocessOnlyWritesALastLineWithoutLineEnd) {
    write("q.bas", "print 1\nprint 2");
    core.optionValues.preprocessOnly = zqTrue;
    coreModuleBegin(zqTrue, "", 1);
    coreCompileSourceFile("q.bas", "q.asm", "q.pp.bas", zqTrue);
    coreModuleFinish();
    std::ifstream pp("q.pp.bas", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(pp)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("print 2"), std::string::npos) << text;
}

TEST_F(ModuleCompile, PreprocessOnlyLeavesCommentsOut) {
    write("c.bas", "' only a comment\r\nprint 1 ' trailing\r\n\r\nprint 2\r\n");
    core.optionValues.preprocessOnly = zqTrue;
    coreModuleBegin(zqTrue, "", 1);
    coreCompileSourceFile("c.bas", "c.asm", "c.pp.bas", zqTrue);
    coreModuleFinish();
    std::ifstream pp("c.pp.bas", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(pp)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "print 1\r\n\r\nprint 2\r\n");
}

TEST_F(ModuleCompile, CommandLineDefines) {
    write("d.bas", "");
    for (const char *text : {"FOO", "BAR=", "A=B=C", "V=7"}) coreAddCmdlineDefine(text);
    coreModuleBegin(zqTrue, "", 1);
    coreEmitCmdlineDefines();
    const struct {
        const char *name, *value;
    } expected[] = {{"FOO", "1"}, {"BAR", "1"}, {"A", "B=C"}, {"V", "7"}};
    for (const auto &e : expected) {
        SymbolRecord *found = nullptr;
        for (SymbolRecord *s = symtab.globalNs.table.members.head; s != nullptr; s = s->next)
            if (s->symClass == scDefine && s->id != nullptr && strcmp(s->id, e.name) == 0) found = s;
        ASSERT_NE(found, nullptr) << e.name;
        EXPECT_STREQ(found->def.text, e.value) << e.name;
    }
    coreModuleFinish();
}

TEST(ModuleRestart, WordsAcrossRequestsAndAccepts) {
    resetCore();
    core.optionValues.maxErrors = 1000;
    coreModuleBegin(zqTrue, "", 1);
    EXPECT_TRUE(coreKeepGoing());
    coreRestartRequest(rfModule);
    EXPECT_EQ(core.restartPending, int32_t(rfModule));
    EXPECT_TRUE(coreKeepGoing());
    // The end of the module promotes the pending module restart.
    EXPECT_TRUE(coreRestartPending());
    EXPECT_EQ(core.restartRequested, int32_t(rfModule));
    EXPECT_EQ(core.restartPending, 0);
    EXPECT_FALSE(coreKeepGoing());
    coreRestartAccept(rfModule | rfDialect);
    EXPECT_EQ(core.restartDone, int32_t(rfModule));
    EXPECT_EQ(coreRestartCount(), 1);
    coreModuleFinish();

    // A second module: a module restart accepted once is not promoted again.
    coreModuleBegin(zqTrue, "", 1);
    EXPECT_EQ(core.restartRequested, 0);
    coreRestartRequest(rfModule);
    EXPECT_FALSE(coreRestartPending());
    coreRestartPromote(rfModule);
    EXPECT_EQ(core.restartRequested, 0);
    EXPECT_EQ(core.restartPending, 0);
    // The dialect bit is still promoted the first time.
    coreRestartRequest(rfDialect);
    coreRestartPromote(rfDialect);
    EXPECT_EQ(core.restartRequested, int32_t(rfDialect));
    EXPECT_TRUE(coreRestartPending());
    coreModuleFinish();
}

TEST(ModuleNames, ConstructorNameIsSanitised) {
    const struct {
        const char *out, *ctor;
    } cases[] = {{"out/my-mod.asm", "zq_ctor__myzmod"},
                 {"a.b.c", "zq_ctor__azb"},
                 {"dir\\x y.o", "zq_ctor__xzy"},
                 {"plain_1", "zq_ctor__plain_1"}};
    for (const auto &c : cases) {
        strcpy(core.outFileName, c.out);
        EXPECT_EQ(coreModuleCtorName(), c.ctor) << c.out;
    }
}

TEST_F(InTempDir, InputFileDirectory) {
    std::string cwd = fs::current_path().string();
    const struct {
        const char *name;
        std::string dir;
    } cases[] = {{"/abs/dir/f.bas", "/abs/dir"},
                 {"sub/f.bas", cwd + "/sub"},
                 {"f.bas", cwd},
                 {"sub\\deep\\f.bas", cwd + "/sub/deep"}};
    for (const auto &c : cases) {
        strcpy(core.inputFile.name, c.name);
        EXPECT_EQ(coreInputFileDir(), c.dir) << c.name;
    }
}

TEST(ModuleLibraries, SetsAddLoadAndStore) {
    resetCore();
    coreModuleBegin(zqTrue, "", 1);
    coreLibListAdd("m");
    coreLibListAdd("m");
    coreLibListAdd("");
    coreLibPathListAdd("/opt/lib/");
    StringSet libs, paths;
    strSetCreate(&libs, 5);
    strSetCreate(&paths, 5);
    strSetInsert(&libs, "gfx", 0);
    coreLibListsLoad(&libs, &paths);
    StringSet outLibs, outPaths;
    strSetCreate(&outLibs, 5);
    strSetCreate(&outPaths, 5);
    coreLibListsStore(&outLibs, &outPaths);
    std::vector<std::string> names, dirs;
    for (auto *e = static_cast<StringSetEntry *>(poolListFirst(&outLibs.entries)); e != nullptr;
         e = static_cast<StringSetEntry *>(poolListNext(e)))
        names.push_back(e->text);
    for (auto *e = static_cast<StringSetEntry *>(poolListFirst(&outPaths.entries)); e != nullptr;
         e = static_cast<StringSetEntry *>(poolListNext(e)))
        dirs.push_back(e->text);
    EXPECT_EQ(names, (std::vector<std::string>{"m", "gfx"}));
    EXPECT_EQ(dirs, (std::vector<std::string>{"/opt/lib"}));
    for (StringSet *set : {&libs, &paths, &outLibs, &outPaths}) strSetDestroy(set);
    coreModuleFinish();
}

// What the compile has done when the backend is called: one line per call
// of interest, the state it found.
static std::vector<std::string> moduleStates;

static void recordModuleState(const std::string &line) {
    auto yes = [](bool b) { return std::string(b ? "1" : "0"); };
    if (line == "slotModuleBegin") {
        moduleStates.push_back(line + " source=" + yes(core.inputFile.fileNumber != 0) +
                               " pp=" + yes(core.ppFileNumber != 0) +
                               " main=" + yes(core.mainProc != nullptr));
    } else if (line.rfind("slotProcBeginLine ", 0) == 0) {
        moduleStates.push_back("slotProcBeginLine pp=" + yes(core.ppFileNumber != 0));
    } else if (line == "slotModuleEnd") {
        moduleStates.push_back(line + " source=" + yes(core.inputFile.fileNumber != 0) +
                               " pp=" + yes(core.ppFileNumber != 0) +
                               " waiting=" + yes(astState.procHead != nullptr));
    } else if (line == "slotEnd") {
        // Ended before the backend: the module flag, the lexer's and parser's
        // block stack and the three file sets; after it: the trees, the
        // symbol table and the library sets.
        moduleStates.push_back(
            line + " active=" + yes(core.moduleActive != zqFalse) +
            " blocks=" + yes(parser.compoundStack.firstChunk != nullptr) +
            " files=" + yes(core.includedFiles.buckets != nullptr) +
            " once=" + yes(core.includeOnceFiles.buckets != nullptr) +
            " pragma=" + yes(core.pragmaOnceFiles.buckets != nullptr) +
            " nodes=" + yes(astState.nodePool.firstChunk != nullptr) +
            " libs=" + yes(core.libSet.entries.firstChunk != nullptr));
    }
}

TEST_F(ModuleCompile, StepsRunInOrderAroundTheBackend) {
    write("o.bas", "");
    core.optionValues.preprocessOnly = zqTrue;
    coreModuleBegin(zqTrue, "", 1);
    // Everything the module start makes exists before the file is read.
    EXPECT_EQ(core.moduleActive, zqTrue);
    EXPECT_NE(parser.compoundStack.firstChunk, nullptr);
    EXPECT_NE(core.includedFiles.buckets, nullptr);
    EXPECT_NE(astState.nodePool.firstChunk, nullptr);
    EXPECT_EQ(core.includeDepth, 0);
    irActiveTable = trace_backend::table;
    trace_backend::clear();
    moduleStates.clear();
    trace_backend::probe = recordModuleState;
    coreCompileSourceFile("o.bas", "o.asm", "o.pp.bas", zqTrue);
    coreModuleFinish();
    trace_backend::probe = nullptr;
    EXPECT_EQ(diagErrorCount(), 0);
    EXPECT_EQ(moduleStates,
              (std::vector<std::string>{
                  "slotModuleBegin source=1 pp=0 main=0",
                  "slotProcBeginLine pp=1",
                  "slotModuleEnd source=1 pp=1 waiting=0",
                  "slotEnd active=0 blocks=0 files=0 once=0 pragma=0 nodes=1 libs=1",
              }));
    // The main procedure is emitted once, between the output's open and close.
    const std::vector<std::string> &calls = trace_backend::calls;
    auto isMainBegin = [](const std::string &l) { return l.rfind("slotProcBegin main ", 0) == 0; };
    auto begin = std::find(calls.begin(), calls.end(), "slotModuleBegin");
    auto proc = std::find_if(calls.begin(), calls.end(), isMainBegin);
    auto end = std::find(calls.begin(), calls.end(), "slotModuleEnd");
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), isMainBegin), 1);
    EXPECT_LT(begin, proc);
    EXPECT_LT(proc, end);
    EXPECT_TRUE(fs::exists("o.pp.bas"));
}

TEST_F(ModuleCompile, UnopenablePpFileIsErrorTwentySixAndClosesTheOutput) {
    write("u.bas", "");
    core.optionValues.preprocessOnly = zqTrue;
    testing::internal::CaptureStdout();
    coreModuleBegin(zqTrue, "", 1);
    coreCompileSourceFile("u.bas", "u.asm", "nodir/u.pp.bas", zqTrue);
    EXPECT_EQ(diagErrorCount(), 1);
    // Neither the backend's output nor the source stays open.
    EXPECT_EQ(core.outFileNumber, 0);
    EXPECT_EQ(core.inputFile.fileNumber, 0);
    EXPECT_EQ(core.mainProc, nullptr);
    coreModuleFinish();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "u.bas() error 26: File access error, nodir/u.pp.bas\n");
}
