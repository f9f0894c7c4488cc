// A driver set up for the back-end stages, in a fresh temporary directory,
// with the fake tools (tests/fake-tools) named through the environment.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "hash.h"
#include "list.h"
#include "objinfo.h"
#include "zqc-tools.h"
#include "zqc.h"

namespace backend_test {

// Each name is both a script in the fake tools directory and, in upper case, the environment
// variable set to it: "dlltool" is found through DLLTOOL.
inline const char *const fakeToolNames[] = {"as",  "ar",      "ld",      "gcc",  "llc",
                                            "dlltool", "cxbe", "dxe3gen", "windres", "emcc"};

// A missing or unreadable file gives an empty string, so a test that must tell the two apart needs
// exists as well.
inline std::string readFile(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string &name, const std::string &text) {
    std::ofstream out(name, std::ios::binary);
    out << text;
}

inline bool exists(const std::string &name) { return access(name.c_str(), F_OK) == 0; }

// Returns the raw status of std::system. On Linux an exit code of 1 comes back as 256, so compare
// the result with 0 rather than with a tool's exit code.
inline int run(const std::string &command) { return std::system(command.c_str()); }

// A text too long for the field is cut, and the field is still terminated.
inline void copyField(char *field, size_t size, const std::string &text) {
    std::snprintf(field, size, "%s", text.c_str());
}

// Replaces every occurrence of a placeholder.
inline std::string expand(std::string text, const std::string &key, const std::string &value) {
    // The search goes on behind the inserted value, so a value that contains the key is not
    // expanded again. The key must not be empty, since it would match at every position and the
    // loop would not end.
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

class BackendTest : public ::testing::Test {
protected:
    std::string dir, savedCwd, libDir;

    // The file names are freed one by one while the entries can still be walked; ending a list
    // gives up the entries that point to them.
    static void endLists() {
        for (PoolList *list : {&driver.sourceInputs, &driver.resourceInputs}) {
            for (auto *e = static_cast<InputEntry *>(poolListFirst(list)); e != nullptr;
                 e = static_cast<InputEntry *>(poolListNext(e)))
                std::free(e->fileName);
            poolListEnd(list);
        }
        poolListEndStrings(&driver.tempFiles);
        poolListEndStrings(&driver.objectInputs);
        poolListEndStrings(&driver.libraryInputs);
        for (StringSet *set : {&driver.cmdlineLibs, &driver.cmdlineLibPaths, &driver.linkLibs,
                               &driver.linkLibPaths})
            strSetDestroy(set);
    }

    void SetUp() override {
        // The driver is started once per process and its default options are saved then. Later
        // tests empty the lists and restore that copy, so no option or input leaks from one test
        // into the next.
        static bool started = false;
        static CoreOptions defaults;
        if (!started) {
            drvStartup();
            defaults = core.optionValues;
            started = true;
        } else {
            endLists();
            drvInitInputLists();
            core.optionValues = defaults;
        }
        coreApplyTarget();
        coreOptionSet(optStackSize, -1);
        for (char *field : {driver.outputName, driver.mainModuleName, driver.mapFile,
                            driver.subsystemName, driver.xboxTitle, driver.prefixDir,
                            driver.binDir, driver.incDir, driver.libDir})
            field[0] = 0;
        driver.verbose = driver.keepIntermediate = driver.keepObjects = driver.keepFinalAsm = zqFalse;
        driver.noDefaultLibs = driver.preferStatic = driver.mtGiven = zqFalse;
        driver.stripSymbols = zqTrue;
        driver.xpmInput = {};
        driver.cmdlineDialect = 0;
        drvToolsReset();

        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array and not a literal.
        char pattern[] = "/tmp/zqc-backend-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        savedCwd = cwd;
        // The test runs inside the new directory, so files named by a relative path land there and
        // go away with it.
        ASSERT_EQ(chdir(dir.c_str()), 0);
        for (const char *tool : fakeToolNames) {
            std::string var = tool;
            for (char &c : var)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            setenv(var.c_str(), (std::string(ZQC_SOURCE_DIR) + "/tests/fake-tools/" + tool).c_str(), 1);
        }
        setenv("FAKE_TOOL_LOG", (dir + "/fake-tools.log").c_str(), 1);
        // These variables outlive a test, so values set by an earlier one are removed here.
        unsetenv("FAKE_TOOL_EXIT");
        unsetenv("FAKE_LD_VERSION");
        libDir = dir + "/lib";
        copyField(driver.libDir, sizeof driver.libDir, libDir);
        // binDir ends in a slash and libDir does not.
        copyField(driver.binDir, sizeof driver.binDir, dir + "/bin/");
        run("mkdir -p '" + libDir + "'");
    }

    void TearDown() override {
        ctInfoRelease();
        // The process leaves the directory before it is deleted. If that fails, the assertion
        // returns early and the directory stays.
        ASSERT_EQ(chdir(savedCwd.c_str()), 0);
        run("rm -rf '" + dir + "'");
    }

    // Empty stand-ins for the installation's files.
    void makeLibFiles(std::initializer_list<const char *> names) {
        for (const char *name : names)
            writeFile(libDir + "/" + name, "");
    }

    // Both options are set before coreApplyTarget, so that the target is applied once for the
    // complete pair.
    void useTarget(int32_t os, int32_t cpu) {
        coreOptionSet(optTargetOs, os);
        coreOptionSet(optCpu, cpu);
        coreApplyTarget();
        coreOptionSet(optStackSize, -1);
    }

    // Reads the file named by FAKE_TOOL_LOG; while no log exists, the result is empty.
    std::string log() { return readFile(dir + "/fake-tools.log"); }
};

} // namespace backend_test
