// zqc-link: archive and link.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "zqc-link.h"
#include "zqc.h"

// Temporary bodies: filled in step by step.
void drvOutputFileName() {  }
void drvAddDefaultLibPaths() {  }
void drvAddDefaultLib(const char *name) {  }
std::string drvRuntimeSuffix() { return {}; }
void drvAddDefaultLibs() {  }
bool drvBuildArchive() { return false; }
bool drvLinkOutput() { return false; }
bool drvLdResponseFile(std::string &arguments) { return false; }
std::string drvQuotedLibDirFile(const char *name) { return {}; }
bool drvLdIsGold() { return false; }
bool drvElfLdIsGold() { return false; }
bool drvStripDefDataMarks(const std::string &defFile) { return false; }
bool drvWriteEmptyExports(const std::string &defFile) { return false; }
bool drvBuildImportLib(const std::string &dllBase, const std::string &defFile) { return false; }
bool drvAppendQuoted(std::string &arguments, const std::string &name) { return false; }
