// zqc-build: the build stages after the modules are compiled: the C or LLVM
// output to assembler text (gcc, llc, or emcc to objects for js), assembler
// text to objects (as), resource scripts to objects (windres), and the XPM
// icon turned into a generated module.
#pragma once

#include <string>

#include "zqc.h"

// One module's .c or .ll file through gcc or llc (emcc on js); false with any
// other backend or when the tool fails.
bool drvRunCCompiler(InputEntry *entry);
// Every source input; the first failure ends the run with exit code 1.
void drvRunCCompilerAll();

// One module's assembler text through as into its object file.
bool drvRunAssembler(InputEntry *entry);
void drvRunAssemblerAll();

// One .rc or .res input through windres into its object file.
bool drvRunResourceCompiler(InputEntry *entry);
void drvRunResourceCompilerAll();

// Appends the generated module text for an XPM icon; false when the file
// cannot be read, is no XPM file or holds no quoted line.
bool drvXpmToSource(const char *xpmFile, std::string &source);
// Writes and compiles the icon module; true without doing anything when there
// is no xpm input.
bool drvBuildXpmModule();
// The C/LLVM and assembler stages for the icon module.
void drvBuildXpmObject();
