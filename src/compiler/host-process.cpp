// host-process: starting programs.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "host-process.h"

// Temporary bodies: filled in step by step.
std::vector<std::string> hostSplitCommandTail(const char *tail) { return {}; }
int32_t hostRunProcess(const char *path, const char *tail) { return 0; }
bool hostCaptureFirstLine(const char *path, const char *tail, std::string &line) { return false; }
