// zqc-tools: the one place where the external tools (assembler, archiver,
// linker, gcc, llc, dlltool, windres, cxbe, dxe3gen, emcc) are found and
// started, plus the helpers that name files in the installation's library
// directory and add library directories to the link.
#pragma once

#include <string>

#include "zq.h"

enum ToolId : int32_t {
    toolAs = 0,
    toolAr = 1,
    toolLd = 2,
    toolGcc = 3,
    toolLlc = 4,
    toolClang = 5,
    toolDlltool = 6,
    toolGoRC = 7,
    toolWindres = 8,
    toolCxbe = 9,
    toolDxe3gen = 10,
    toolEmcc = 11,
    toolEmar = 12,
    toolEmccLd = 13,
    toolEmccCc = 14,
};
constexpr int32_t toolCount = 15;

// Bits of ToolEntry::flags.
enum ToolFlags : int32_t {
    tflFromEnvironment = 2, // an environment variable may name the program
    tflResolved = 4,        // path holds the full path found in this run
};

constexpr int32_t toolNameSize = 16;
constexpr int32_t toolPathSize = 261;

struct ToolEntry {
    char name[toolNameSize];  // the program's base name
    int32_t flags;            // ToolFlags
    char path[toolPathSize];  // the resolved full path, once tflResolved is set
};

// The tool rows as the program starts: every row may come from the environment.
extern const ToolEntry drvToolRows[toolCount];

// The tools of this run (paths are resolved at most once per run).
struct ToolState {
    ToolEntry tools[toolCount];
};
extern ToolState drvTools;

// Back to the start-up rows: nothing resolved yet.
void drvToolsReset();

// The tool's full path: the environment variable named like the tool in upper
// case (AS, LD, DLLTOOL, ...), else binDir followed by the tool's name.
void drvToolPath(int32_t tool, std::string &out);

// Runs the tool with the argument string (a command tail) and waits; true when
// it ran and ended with exit code 0. A tool that cannot be started is error 91
// naming its path. message labels the step in verbose output ("linking", ...).
// output names the file the tool writes, which goes when a signal ends the
// run while the tool writes it.
bool drvRunTool(const char *message, int32_t tool, const std::string &arguments,
                const char *output = nullptr);

// Runs the program at path with the arguments, its output read through a pipe,
// and returns the first line; empty when it cannot be run. (The program is
// started directly, never through a shell.)
std::string drvCaptureToolLine(const std::string &path, const std::string &arguments);

// The label of a verbose line: label and blanks up to the next multiple of 14
// columns (at least one blank).
std::string drvVerboseLabel(const std::string &label);

// libDir, a separator and the name.
std::string drvLibDirFile(const char *name);
// The same when that file exists, else the empty string.
std::string drvLibDirFileIfExists(const char *name);
// Adds a directory to linkLibPaths with value -1 (added by the driver).
void drvAddLinkerLibPath(const char *directory);

// False, with an error naming the file, when writing name would overwrite one
// of the run's inputs (a source, resource, icon, library or object given on
// the command line); the caller then does not write it.
bool drvCheckNotInput(const std::string &name);
