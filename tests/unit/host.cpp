// The host layer: directories, numbered files, line input and the console.
#include "host.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Each test works in a fresh directory, which TearDown removes. The helpers write and read through
// stdio and not through the host layer, so they check its results independently.
class HostFiles : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        char pattern[] = "/tmp/zqc-host-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // 0 is what a failed open returns, so it is the number of no single file. The call comes
        // before the directory is removed.
        hostFileClose(0);
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string path(const char *name) { return dir + "/" + name; }
    std::string write(const char *name, const std::string &bytes) {
        std::string p = path(name);
        FILE *f = std::fopen(p.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return p;
    }
    // A missing file yields a marker text, which keeps it apart from an empty one.
    std::string read(const std::string &p) {
        std::string bytes;
        FILE *f = std::fopen(p.c_str(), "rb");
        if (f == nullptr)
            return "<missing>";
        // c is an int so that a byte of 0xFF is not mistaken for EOF.
        for (int c; (c = std::fgetc(f)) != EOF;)
            bytes.push_back((char)c);
        std::fclose(f);
        return bytes;
    }
};

TEST(HostFacts, TheDosHostOnLinux) {
    EXPECT_EQ(hostPathSep, '/');
    EXPECT_STREQ(hostExeSuffix, "");
    EXPECT_EQ(hostWcharSize, 1);
    EXPECT_EQ(sizeof(HostWChar), 1u);
    EXPECT_GE(hostCpuFamily(), 4); // the 486 check passes
}

TEST(HostFacts, Directories) {
    std::string exeDir = hostExeDirectory();
    ASSERT_FALSE(exeDir.empty());
    EXPECT_EQ(exeDir[0], '/');
    // The directory comes without a final separator; whoever appends a file name must add one.
    EXPECT_NE(exeDir.back(), '/');
    struct stat info;
    ASSERT_EQ(stat(exeDir.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));

    // The current directory belongs to the whole process, so it is saved here and restored at the
    // end for the tests that follow.
    char saved[PATH_MAX];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    char pattern[] = "/tmp/zqc-cwd-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    char real[PATH_MAX];
    // The system reports the current directory with symbolic links resolved, so the expected name
    // must be resolved as well, in case /tmp is a link.
    ASSERT_NE(realpath(pattern, real), nullptr);
    ASSERT_EQ(chdir(real), 0);
    EXPECT_EQ(hostCurrentDirectory(), real);
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(hostCurrentDirectory(), "/"); // the root keeps its separator
    ASSERT_EQ(chdir(saved), 0);
    rmdir(real);
}

TEST(HostFacts, Environment) {
    setenv("ZQC_HOST_TEST_VAR", "/opt/as", 1);
    ASSERT_NE(hostGetEnv("ZQC_HOST_TEST_VAR"), nullptr);
    EXPECT_STREQ(hostGetEnv("ZQC_HOST_TEST_VAR"), "/opt/as");
    unsetenv("ZQC_HOST_TEST_VAR");
    // An unset variable gives null, not an empty text.
    EXPECT_EQ(hostGetEnv("ZQC_HOST_TEST_VAR"), nullptr);
    EXPECT_EQ(hostGetEnv(nullptr), nullptr);
}

// Lines may end in LF, CR LF or a lone CR; none of them reaches the caller.
TEST_F(HostFiles, LineInputDropsLineEnds) {
    std::string p = write("lines.txt", "one\r\ntwo\rthree\n\nlast");
    int32_t f = hostFileOpen(p.c_str(), hfmInput);
    ASSERT_NE(f, 0);
    std::vector<std::string> lines;
    for (std::string line; hostFileLineInput(f, line);)
        lines.push_back(line);
    // CR LF counts as one line end, or an empty line would follow "one". The two LFs after "three"
    // do enclose an empty line, and the last line counts although nothing ends it.
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "", "last"}));
    EXPECT_TRUE(hostFileEof(f));
    std::string line = "stale";
    EXPECT_FALSE(hostFileLineInput(f, line));
    // A failed read clears the caller's string, so no old text is taken for a line.
    EXPECT_EQ(line, "");

    std::string q = write("trailing.txt", "a\r\n\r\n");
    int32_t g = hostFileOpen(q.c_str(), hfmInput);
    lines.clear();
    for (std::string l; hostFileLineInput(g, l);)
        lines.push_back(l);
    // The final line end closes the second line and does not open a third.
    EXPECT_EQ(lines, (std::vector<std::string>{"a", ""}));
}

TEST_F(HostFiles, NumbersPositionsAndLengths) {
    // 0 reports each failure to open: a missing input file, an empty name and an unknown mode.
    EXPECT_EQ(hostFileOpen(path("missing").c_str(), hfmInput), 0);
    EXPECT_EQ(hostFileOpen("", hfmOutput), 0);
    EXPECT_EQ(hostFileOpen(path("x").c_str(), 99), 0);

    int32_t a = hostFileOpen(path("a.asm").c_str(), hfmOutput);
    int32_t b = hostFileOpen(path("b.asm").c_str(), hfmOutput);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(hostFilePrint(a, "mov eax, 1\r\n"));
    // Positions count from 1 and name the next byte: after 12 bytes written it is 13. The length
    // already includes these bytes while the file is still open.
    EXPECT_EQ(hostFilePosition(a), 13);
    EXPECT_EQ(hostFileLength(a), 12);
    hostFileClose(a);
    // A closed number is free again and refuses work.
    EXPECT_FALSE(hostFilePrint(a, "x"));
    // For a closed number the length is -1, which sets it apart from an empty file, whereas the
    // position is 0, a value no open file has.
    EXPECT_EQ(hostFileLength(a), -1);
    EXPECT_EQ(hostFilePosition(a), 0);
    int32_t c = hostFileOpen(path("c.asm").c_str(), hfmOutput);
    // b is still open, so the new file gets the number that a gave back.
    EXPECT_EQ(c, a);
    hostFileClose(b);
    hostFileClose(c);
    EXPECT_EQ(read(path("a.asm")), "mov eax, 1\r\n");

    int32_t app = hostFileOpen(path("a.asm").c_str(), hfmAppend);
    EXPECT_TRUE(hostFilePrint(app, "ret\r\n"));
    hostFileClose(app);
    EXPECT_EQ(read(path("a.asm")), "mov eax, 1\r\nret\r\n");

    // Binary: read and write at 1-based positions of an existing file.
    int32_t bin = hostFileOpen(path("a.asm").c_str(), hfmBinary);
    ASSERT_NE(bin, 0);
    EXPECT_EQ(hostFileLength(bin), 17);
    // The first four bytes are "mov" and a blank, so position 5 is the 'e' of "eax".
    EXPECT_TRUE(hostFileSeek(bin, 5));
    char buf[3] = {};
    EXPECT_EQ(hostFileRead(bin, buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "eax");
    // The read left the position at 8; without this seek the write would land in the middle of the
    // line.
    EXPECT_TRUE(hostFileSeek(bin, 1));
    EXPECT_TRUE(hostFileWrite(bin, "MOV", 3));
    EXPECT_EQ(hostFilePosition(bin), 4);
    EXPECT_FALSE(hostFileSeek(bin, 0));
    // One past the 17 bytes is a valid position, the place where writing would extend the file. It
    // counts as end of file, and a read there returns 0 bytes.
    EXPECT_TRUE(hostFileSeek(bin, 18));
    EXPECT_TRUE(hostFileEof(bin));
    EXPECT_EQ(hostFileRead(bin, buf, 3), 0);
    hostFileClose(bin);
    EXPECT_EQ(read(path("a.asm")), "MOV eax, 1\r\nret\r\n");

    // A binary open creates a missing file.
    int32_t fresh = hostFileOpen(path("new.bin").c_str(), hfmBinary);
    ASSERT_NE(fresh, 0);
    EXPECT_EQ(hostFileLength(fresh), 0);
    EXPECT_TRUE(hostFileEof(fresh));
    hostFileClose(fresh);
    hostFileClose(12345); // closing what is not open is harmless
}

TEST_F(HostFiles, FilesByName) {
    std::string p = write("x.o", "12345");
    EXPECT_EQ(hostFileLengthByName(p.c_str()), 5);
    EXPECT_EQ(hostFileLengthByName(path("none").c_str()), -1);
    EXPECT_TRUE(hostFileRename(p.c_str(), path("y.o").c_str()));
    // A rename must leave nothing under the old name.
    EXPECT_EQ(hostFileLengthByName(p.c_str()), -1);
    EXPECT_TRUE(hostFileDelete(path("y.o").c_str()));
    EXPECT_FALSE(hostFileDelete(path("y.o").c_str()));
    EXPECT_FALSE(hostFileRename(path("y.o").c_str(), p.c_str()));
}

TEST(HostConsole, LinesEndInNewline) {
    testing::internal::CaptureStdout();
    hostConsoleLine("zqc error");
    hostConsoleText("no end");
    // An empty line writes just the newline, which here ends the text before it.
    hostConsoleLine("");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "zqc error\nno end\n");
}

} // namespace
