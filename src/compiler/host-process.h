// host-process: starting external programs without a command shell. A tool
// is run from its full path; its command tail is split into the argument
// vector the way a DOS command tail reads: blanks (and tabs) separate words,
// double quotes group (and are removed), backslashes are plain characters.
#pragma once

#include <string>
#include <vector>

#include "zq.h"

// The words of a command tail.
std::vector<std::string> hostSplitCommandTail(const char *tail);

// Runs the program at path with the words of the tail and waits for it.
// Its exit code (128 + the signal number when a signal ended it), or -1 when
// it could not be started. With discardOutput its standard output goes to
// the null device.
int32_t hostRunProcess(const char *path, const char *tail, bool discardOutput = false);

// Runs the program with the tail, its standard output read through a pipe;
// line = its first line without the line end. False when it could not be
// started (line empty then).
bool hostCaptureFirstLine(const char *path, const char *tail, std::string &line);
