// zqc-tools: finding and starting the external tools.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "zqc-tools.h"
#include "zqc.h"

// Temporary bodies: filled in step by step.
void drvToolsReset() {  }
void drvToolPath(int32_t tool, std::string &out) {  }
bool drvRunTool(const char *message, int32_t tool, const std::string &arguments) { return false; }
std::string drvCaptureToolLine(const std::string &path, const std::string &arguments) { return {}; }
std::string drvVerboseLabel(const std::string &label) { return {}; }
std::string drvLibDirFile(const char *name) { return {}; }
std::string drvLibDirFileIfExists(const char *name) { return {}; }
void drvAddLinkerLibPath(const char *directory) {  }
bool drvCheckNotInput(const std::string &name) { return false; }
const ToolEntry drvToolRows[toolCount] = {};
ToolState drvTools;
