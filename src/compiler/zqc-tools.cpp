// zqc-tools: finding and starting the external tools, and the helpers that
// name files in the installation's library directory.
#include "zqc-tools.h"

#include <cctype>
#include <cstring>
#include <filesystem>

#include "diag.h"
#include "hash.h"
#include "hlp.h"
#include "host-process.h"
#include "host-signal.h"
#include "host.h"
#include "list.h"
#include "zqc.h"

// A fresh row has an empty path and lacks tflResolved, so the first lookup has to work the path
// out.
#define TOOL_ROW(name) {name, tflFromEnvironment, ""}

// The position of a row is the tool number that callers pass. "emcc" stands at 11, 13 and 14:
// these rows cache their paths separately but read the same environment variable.
const ToolEntry drvToolRows[toolCount] = {
    TOOL_ROW("as"),      TOOL_ROW("ar"),      TOOL_ROW("ld"),      TOOL_ROW("gcc"),
    TOOL_ROW("llc"),     TOOL_ROW("clang"),   TOOL_ROW("dlltool"), TOOL_ROW("GoRC"),
    TOOL_ROW("windres"), TOOL_ROW("cxbe"),    TOOL_ROW("dxe3gen"), TOOL_ROW("emcc"),
    TOOL_ROW("emar"),    TOOL_ROW("emcc"),    TOOL_ROW("emcc"),
};

#undef TOOL_ROW

ToolState drvTools = {
    {drvToolRows[0], drvToolRows[1], drvToolRows[2], drvToolRows[3], drvToolRows[4],
     drvToolRows[5], drvToolRows[6], drvToolRows[7], drvToolRows[8], drvToolRows[9],
     drvToolRows[10], drvToolRows[11], drvToolRows[12], drvToolRows[13], drvToolRows[14]},
};

// Copying the initial rows back drops the cached paths and tflResolved, so the next drvToolPath
// consults the environment and driver.binDir again.
void drvToolsReset() {
    for (int32_t i = 0; i < toolCount; i++)
        drvTools.tools[i] = drvToolRows[i];
}

static void copyCut(char *field, size_t size, const std::string &text) {
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(field, text.data(), n);
    field[n] = 0;
}

// Takes the path from the cached row, else from the environment, else from driver.binDir. A tool
// number out of range leaves out empty.
void drvToolPath(int32_t tool, std::string &out) {
    out.clear();
    if (tool < 0 || tool >= toolCount)
        return;
    ToolEntry &row = drvTools.tools[tool];
    // Once a row is resolved, later changes to the environment or to binDir have no effect on it
    // until drvToolsReset.
    if (row.flags & tflResolved) {
        out = row.path;
        return;
    }
    if (row.flags & tflFromEnvironment) {
        std::string variable = row.name;
        // The variable is the tool name in capitals, so "GoRC" is looked up as GORC. The cast to
        // unsigned char is needed because toupper is undefined for negative char values other than
        // EOF.
        for (char &c : variable)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const char *value = hostGetEnv(variable.c_str());
        if (value != nullptr)
            out = value;
    }
    // A variable that is set but empty ends up here too, just like one that is not set.
    // drvResolveDirs must have filled binDir by now.
    if (out.empty())
        out = std::string(driver.binDir) + row.name + hostExeSuffix;
    copyCut(row.path, sizeof row.path, out);
    // Read back from the row so that the first call returns exactly what later calls will, even
    // when the path was cut to fit the field.
    out = row.path;
    row.flags |= tflResolved;
}

// Pads to the next multiple of 14 and always adds at least one blank: 9 characters become 14, and
// 14 become 28. A long label thus never touches the text after it.
std::string drvVerboseLabel(const std::string &label) {
    size_t width = (label.size() / 14 + 1) * 14;
    return label + std::string(width - label.size(), ' ');
}

// True only for exit code 0. A negative code is reported as error 91 with the tool's path; a
// positive one is mentioned only in verbose mode, so callers must act on the result themselves.
bool drvRunTool(const char *message, int32_t tool, const std::string &arguments,
                const char *output) {
    std::string path;
    drvToolPath(tool, path);
    if (driver.verbose)
        hostConsoleLine(drvVerboseLabel(std::string(message) + ": ") + path + " " + arguments);
    hostSignalBeginOutput(output);
    int32_t code = hostRunProcess(path.c_str(), arguments.c_str());
    // Comes before the code is examined, so that the output registration is closed on every return
    // path.
    hostSignalEndOutputs();
    if (code == 0)
        return true;
    if (code < 0) {
        diagErrorAt(91, path.c_str(), -1, dfTextAfterComma, nullptr);
        return false;
    }
    if (driver.verbose)
        hostConsoleLine(std::string(message) + " failed: '" + path +
                        "' terminated with exit code " + std::to_string(code));
    return false;
}

// A failed capture and an empty first line both give "", so the caller cannot tell them apart.
std::string drvCaptureToolLine(const std::string &path, const std::string &arguments) {
    std::string line;
    if (!hostCaptureFirstLine(path.c_str(), arguments.c_str(), line))
        return "";
    return line;
}

// A null name gives the library directory with a separator at its end.
std::string drvLibDirFile(const char *name) {
    return std::string(driver.libDir) + hostPathSep + (name != nullptr ? name : "");
}

std::string drvLibDirFileIfExists(const char *name) {
    std::string path = drvLibDirFile(name);
    return fileExists(path.c_str()) ? path : std::string();
}

void drvAddLinkerLibPath(const char *directory) {
    strSetInsert(&driver.linkLibPaths, directory, -1);
}

// True when both names are existing files and the same file.
static bool sameExistingFile(const std::string &a, const char *b) {
    if (b == nullptr || *b == 0 || a.empty())
        return false;
    std::error_code ec;
    // Compares the files themselves, not the spelling, so "a.o" and "./a.o" match. A name that
    // does not exist yet yields false, and with the error code argument a failed lookup does not
    // throw.
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

static bool reportOverwrite(const std::string &name) {
    std::string text = "Output file would overwrite an input file, \"" + name + "\"";
    diagErrorAt(-1, text.c_str(), -1, 0, nullptr);
    return false;
}

// True when the node is the object name of a source, resource or icon input
// (the object is made by this run), false for an object given as input.
static bool isDerivedObject(char **node) {
    // Compares the address of the list node, not the name. An object given as input therefore
    // stays an input even if its text equals that of a derived one.
    for (PoolList *list : {&driver.sourceInputs, &driver.resourceInputs}) {
        for (auto *e = static_cast<InputEntry *>(poolListFirst(list)); e != nullptr;
             e = static_cast<InputEntry *>(poolListNext(e)))
            if (e->objectName == node)
                return true;
    }
    return driver.xpmInput.objectName == node;
}

// Tests the name against every kind of input and stops at the first match, which is reported; true
// means that none matched.
bool drvCheckNotInput(const std::string &name) {
    for (PoolList *list : {&driver.sourceInputs, &driver.resourceInputs}) {
        for (auto *e = static_cast<InputEntry *>(poolListFirst(list)); e != nullptr;
             e = static_cast<InputEntry *>(poolListNext(e)))
            if (sameExistingFile(name, e->fileName))
                return reportOverwrite(name);
    }
    if (sameExistingFile(name, driver.xpmInput.fileName))
        return reportOverwrite(name);
    for (auto *s = static_cast<char **>(poolListFirst(&driver.libraryInputs)); s != nullptr;
         s = static_cast<char **>(poolListNext(s)))
        if (sameExistingFile(name, *s))
            return reportOverwrite(name);
    // Derived objects are passed over because they may exist from an earlier run. Without that,
    // building again over an existing "a.o" made from a source would be refused.
    for (auto *s = static_cast<char **>(poolListFirst(&driver.objectInputs)); s != nullptr;
         s = static_cast<char **>(poolListNext(s)))
        if (!isDerivedObject(s) && sameExistingFile(name, *s))
            return reportOverwrite(name);
    // Files included into every module ("-include") are read after the
    // outputs are opened, so they are inputs too.
    for (auto *s = static_cast<char **>(poolListFirst(&core.preIncludeFiles)); s != nullptr;
         s = static_cast<char **>(poolListNext(s)))
        if (sameExistingFile(name, *s))
            return reportOverwrite(name);
    return true;
}
