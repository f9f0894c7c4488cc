// Include handling: path normalisation, the file sets, the search order,
// the once rules, the nesting limit and the -showincludes tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "diag.h"
#include "list.h"
#include "module-fixture.h"
#include "zq-include.h"
#include "zq-module.h"

namespace fs = std::filesystem;

TEST(IncludePaths, CollapseDots) {
    const struct {
        const char *in, *out;
    } cases[] = {
        {"C:\\a\\b\\..\\.\\c.bi", "C:\\a\\c.bi"},
        {"C:\\..\\x.bi", "C:\\x.bi"},
        {"/a/b/../../../x.bi", "/x.bi"},
        {"/a//b/./c", "/a/b/c"},
        {"/a/b/..", "/a/b/.."}, // a last component stays as it is
        {"//server/share/../x", "//server/x"},
        {"/a/.hidden/x", "/a/.hidden/x"},
        {"/a/.../x", "/a/.../x"},
    };
    for (const auto &c : cases) {
        char path[corePathSize];
        strcpy(path, c.in);
        EXPECT_TRUE(corePathCollapseDots(path));
        EXPECT_STREQ(path, c.out) << c.in;
    }
}

TEST(IncludePaths, RootLengthAndAbsolute) {
    const struct {
        const char *path;
        int32_t root;
        bool absolute;
    } cases[] = {{"", 0, false},      {"//net/x", 2, true}, {"c:\\x", 3, true},
                 {"/x/y", 1, true},   {"x/y", 1, false},    {"\\x", 1, true}};
    for (const auto &c : cases) {
        EXPECT_EQ(corePathRootLen(c.path), c.root) << c.path;
        char path[corePathSize];
        strcpy(path, c.path);
        EXPECT_EQ(coreAbsolutizePath(path), c.absolute) << c.path;
    }
    EXPECT_FALSE(coreAbsolutizePath(nullptr));
}

class IncludeTest : public testing::Test {
protected:
    void SetUp() override {
        saved = fs::current_path();
        dir = fs::temp_directory_path() / ("zqc-include-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "src" / "sub");
        fs::create_directories(dir / "inc");
        fs::current_path(dir);
        resetCore();
        core.optionValues.targetOs = osLinux;
        core.optionValues.maxErrors = 1000;
        coreApplyDialect();
        coreApplyTarget();
        coreModuleBegin(zqTrue, "", 1);
        strcpy(core.inputFile.name, "src/main.bas");
        core.inputFile.includedItem =
            coreFileSetAdd(nullptr, &core.includedFiles, core.inputFile.name);
    }
    void TearDown() override {
        coreModuleFinish();
        fs::current_path(saved);
        fs::remove_all(dir);
    }
    static void write(const fs::path &name) {
        std::ofstream(name) << "";
    }
    // The -showincludes lines printed by one include.
    std::string include(const char *name, zqbool once) {
        testing::internal::CaptureStdout();
        coreEnterInclude(name, once);
        return testing::internal::GetCapturedStdout();
    }
    fs::path saved, dir;
};

TEST_F(IncludeTest, FileSetsIgnoreCaseAndSeparators) {
    const char *key = coreFileSetAdd(&core.includeOnceFiles, &core.includedFiles, "/a/B\\c.bi");
    EXPECT_EQ(coreFileSetAdd(nullptr, &core.includedFiles, "/A\\b/C.BI"), key);
    EXPECT_EQ(coreFileSetHas(&core.includeOnceFiles, "/a/b/c.bi"), key);
    EXPECT_EQ(coreFileSetHas(&core.pragmaOnceFiles, "/a/b/c.bi"), nullptr);
}

// Every key names its file as it was first read: the module's file as
// given, a #line name as written, an include by the path it was found at;
// the debug information of every backend writes that name.
TEST_F(IncludeTest, KeysNameTheFileAsFirstRead) {
    EXPECT_STREQ(coreFileKeyName(core.inputFile.includedItem), "src/main.bas");
    const char *key = coreFileSetAdd(nullptr, &core.includedFiles, "/a/B\\c.bi");
    EXPECT_EQ(coreFileSetAdd(&core.includeOnceFiles, &core.includedFiles, "/A/b/C.BI"), key);
    EXPECT_STREQ(coreFileKeyName(key), "/a/B\\c.bi");
    coreSetCurrentFileName("Odd\\Dir\"q.bas");
    EXPECT_STREQ(coreFileKeyName(core.inputFile.includedItem), "Odd\\Dir\"q.bas");
    strcpy(core.inputFile.name, "src/main.bas");
    write("src/sub/low.bi");
    include("sub/../sub/low.bi", zqFalse);
    std::string found = (fs::current_path() / "src" / "sub" / "low.bi").string();
    EXPECT_STREQ(coreFileKeyName(coreFileSetHas(&core.includedFiles, found.c_str())), found.c_str());
    EXPECT_STREQ(coreFileKeyName("NOT A KEY"), "NOT A KEY");
    EXPECT_EQ(coreFileKeyName(nullptr), nullptr);
}

TEST_F(IncludeTest, SearchOrder) {
    core.optionValues.showIncludes = zqTrue;
    coreAddIncludeDir((dir / "inc").c_str());
    write("src/both.bi");
    write("inc/both.bi");
    write("inc/only.bi");
    write("here.bi");
    // Next to the including file first, then as given, then the -i directories.
    EXPECT_EQ(include("both.bi", zqFalse), " |  src/both.bi\n");
    EXPECT_EQ(include("here.bi", zqFalse), " |  here.bi\n");
    EXPECT_EQ(include("only.bi", zqFalse), " |  inc/only.bi\n");
    EXPECT_EQ(include("sub/../both.bi", zqFalse), " |  src/both.bi\n");
    EXPECT_EQ(diagErrorCount(), 0);
    EXPECT_EQ(core.includeDepth, 0);
    EXPECT_STREQ(core.inputFile.name, "src/main.bas");
}

TEST_F(IncludeTest, AbsoluteNameIsTakenAsGiven) {
    core.optionValues.showIncludes = zqTrue;
    write("abs.bi");
    // An absolute name is never looked for beside the including file.
    fs::create_directories(dir / "src" / dir.relative_path());
    write(dir / "src" / dir.relative_path() / "abs.bi");
    std::string name = (dir / "abs.bi").string();
    EXPECT_EQ(include(name.c_str(), zqFalse), " |  abs.bi\n");
}

TEST_F(IncludeTest, OnceRules) {
    core.optionValues.showIncludes = zqTrue;
    write("src/a.bi");
    EXPECT_EQ(include("a.bi", zqFalse), " |  src/a.bi\n");
    // A plain include reads the file again; one marked once skips it.
    EXPECT_EQ(include("a.bi", zqFalse), " |  src/a.bi\n");
    EXPECT_EQ(include("a.bi", zqTrue), " |  (src/a.bi)\n");
    // A file that used the once pragma is skipped whatever the directive says.
    write("src/p.bi");
    char saved[corePathSize];
    strcpy(saved, core.inputFile.name);
    strcpy(core.inputFile.name, (dir / "src" / "p.bi").c_str());
    coreMarkPragmaOnce();
    strcpy(core.inputFile.name, saved);
    EXPECT_EQ(include("p.bi", zqFalse), " |  (src/p.bi)\n");
    // The module's own file was never entered through an include.
    EXPECT_EQ(coreFileSetHas(&core.includeOnceFiles, (dir / "src/main.bas").c_str()), nullptr);
}

TEST_F(IncludeTest, NotFoundAndTooDeep) {
    core.optionValues.showIncludes = zqTrue;
    std::string out = include("nowhere.bi", zqFalse);
    EXPECT_EQ(out, " |  nowhere.bi (not found in include dirs)\n"
                   "src/main.bas(1) error 23: File not found, \"nowhere.bi\"\n");
    EXPECT_EQ(diagErrorCount(), 1);

    diagResume();
    parser.stmtCounter++; // a new statement: its first error is shown
    write("src/a.bi");
    core.includeDepth = coreIncludeStackSize;
    out = include("a.bi", zqFalse);
    EXPECT_NE(out.find("error 27: Recursion level too deep"), std::string::npos) << out;
    EXPECT_EQ(core.includeDepth, coreIncludeStackSize);
    core.includeDepth = 0;
}

TEST_F(IncludeTest, ShowIncludeLineIndents) {
    testing::internal::CaptureStdout();
    coreShowIncludeLine(0, "m.bas");
    coreShowIncludeLine(2, "b.bi");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "m.bas\n |   |  b.bi\n");
}

TEST_F(IncludeTest, SixteenthLevelIsReadSeventeenthIsTooDeep) {
    core.optionValues.showIncludes = zqTrue;
    write("src/deep.bi");
    // Fifteen files are open: the sixteenth is still read, at level 16, and
    // the saved input file comes back.
    core.includeDepth = coreIncludeStackSize - 1;
    std::string line;
    for (int32_t i = 0; i < coreIncludeStackSize; i++) line += " |  ";
    EXPECT_EQ(include("deep.bi", zqFalse), line + "src/deep.bi\n");
    EXPECT_EQ(diagErrorCount(), 0);
    EXPECT_EQ(core.includeDepth, coreIncludeStackSize - 1);
    EXPECT_STREQ(core.inputFile.name, "src/main.bas");
    // Sixteen open: nothing is searched, shown or pushed.
    core.includeDepth = coreIncludeStackSize;
    std::string out = include("deep.bi", zqFalse);
    EXPECT_EQ(out.find(" |  "), std::string::npos) << out;
    EXPECT_NE(out.find("error 27: Recursion level too deep"), std::string::npos) << out;
    EXPECT_EQ(diagErrorCount(), 1);
    EXPECT_EQ(core.includeDepth, coreIncludeStackSize);
    EXPECT_STREQ(core.inputFile.name, "src/main.bas");
    core.includeDepth = 0;
}

TEST_F(IncludeTest, NotFoundNamesTheFileAsWritten) {
    std::string out = include("sub\\missing.bi", zqFalse);
    EXPECT_NE(out.find("error 23: File not found, \"sub\\missing.bi\""), std::string::npos) << out;
    EXPECT_EQ(core.includeDepth, 0);
}
