// zqc-link: the last stage of a run: the output name, the default library
// directories and libraries, the archiver for static libraries, and the
// linker (through the response file "ldopt.tmp") with the per-target steps
// after linking: the import library of a win32 or cygwin DLL, the stack size
// of a dos executable, the xbox image.
#pragma once

#include <string>

#include "zq.h"

// Fills outputName when it is empty, from the main module and the output kind.
void drvOutputFileName();
// libDir and "." as driver-added library directories.
void drvAddDefaultLibPaths();
// Adds a library to linkLibs with value -1 (a name already there keeps its place).
void drvAddDefaultLib(const char *name);
// "", "mt", "pic" or "mtpic".
std::string drvRuntimeSuffix();
// The runtime, graphics and system libraries of the target.
void drvAddDefaultLibs();

// Builds the static library; false when a step fails.
bool drvBuildArchive();
// Builds and runs the linker's command line and the step after linking.
bool drvLinkOutput();

// Writes the arguments into the response file beside the output and replaces
// them by "@" and the file's name; false when the file cannot be written.
bool drvLdResponseFile(std::string &arguments);
// A blank and the double-quoted library-directory path of the file when it
// exists; otherwise error 23 naming the file, and the empty string.
std::string drvQuotedLibDirFile(const char *name);

// Whether the linker is GNU gold (never on solaris).
bool drvLdIsGold();
// drvLdIsGold for targets with ELF objects, else false.
bool drvElfLdIsGold();

// The import library of a win32 or cygwin DLL from the .def file the linker wrote.
bool drvStripDefDataMarks(const std::string &defFile);
bool drvWriteEmptyExports(const std::string &defFile);
bool drvBuildImportLib(const std::string &dllBase, const std::string &defFile);

// A double-quoted name for a command line or response file: false (and an
// error naming the text) when the name itself holds a double quote, which
// would end the quoting early and let the rest reach the tool as options.
bool drvAppendQuoted(std::string &arguments, const std::string &name);
