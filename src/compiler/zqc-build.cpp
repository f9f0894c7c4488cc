// zqc-build: the build stages after compiling.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "zqc-build.h"

// Temporary bodies: filled in step by step.
bool drvRunCCompiler(InputEntry *entry) { return false; }
void drvRunCCompilerAll() {  }
bool drvRunAssembler(InputEntry *entry) { return false; }
void drvRunAssemblerAll() {  }
bool drvRunResourceCompiler(InputEntry *entry) { return false; }
void drvRunResourceCompilerAll() {  }
bool drvXpmToSource(const char *xpmFile, std::string &source) { return false; }
bool drvBuildXpmModule() { return false; }
void drvBuildXpmObject() {  }
