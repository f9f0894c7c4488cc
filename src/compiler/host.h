// host: the machine zqc runs on. The compiler presents itself as a "dos" host
// (banner, -print host, default target); underneath it runs on Linux, and this
// layer holds what differs physically: the path separator, executable names
// without ".exe", the executable's and the current directory, numbered files
// with line input that drops CR, console lines, and the size of the host's
// wide character. Starting processes lives in host-process.h.
#pragma once

#include "zq.h"

#include <string>
#include <vector>

// The separator inserted into paths the compiler builds; user paths written
// with "\" still work, since every path helper accepts both.
constexpr char hostPathSep = '/';
// Appended to tool names; executables have no suffix on this host.
constexpr const char *hostExeSuffix = "";
// The host's wide character is one byte, so wide texts are narrow texts.
using HostWChar = char;
constexpr int32_t hostWcharSize = 1;

// The processor family (3 = 386 .. 6 = 686 and anything newer).
int32_t hostCpuFamily();

// Runs main (argc, argv) on a stack of hostWorkStackBytes and returns its
// result; the calling thread waits for it, so the compile still runs one
// step after another. Syntax trees nest as deep as the statements they hold
// (a sum of a hundred thousand terms is that deep), and every pass over
// them recurses through them: the default stack of a process holds too
// little of that. When no such stack can be had, main runs where it is.
constexpr size_t hostWorkStackBytes = size_t(1) << 30;
int hostRunOnWorkStack(int (*main)(int, char **), int argc, char **argv);

// The directory of the running executable and the current directory, both
// without trailing separator; empty when the system cannot tell.
std::string hostExeDirectory();
std::string hostCurrentDirectory();

// An environment variable, or null when it is not set.
const char *hostGetEnv(const char *name);

// ---- numbered files --------------------------------------------------------
// Files are addressed by a number from 1 up (0 is never a file). Positions are
// 1-based: position 1 is the first byte.
enum HostFileMode : int32_t {
    hfmInput = 0,  // read, text
    hfmOutput = 1, // write, created or truncated
    hfmAppend = 2, // write at the end, created when missing
    hfmBinary = 3, // read and write an existing file; created when missing
    hfmBinaryRead = 4, // read only, binary
};

// Opens a file; the file number, or 0 when it cannot be opened.
int32_t hostFileOpen(const char *name, int32_t mode);
// Closes a file; 0 closes every open file. False when a write to the file
// failed or the close itself did (the data did not all reach the file); the
// file's name is then kept for hostFileTakeFailedWrites.
bool hostFileClose(int32_t fileNumber);
// The names of the files whose writes failed since the last call, taken.
std::vector<std::string> hostFileTakeFailedWrites();
// Reads one line without its end (LF, CR LF or a lone CR); false at the end
// of the file with nothing read.
bool hostFileLineInput(int32_t fileNumber, std::string &line);
// Reads up to size bytes at the current position; the count read.
int32_t hostFileRead(int32_t fileNumber, void *buffer, int32_t size);
// Writes size bytes; false when the write failed.
bool hostFileWrite(int32_t fileNumber, const void *data, int32_t size);
// Writes a text as it is (generated files add their own CR LF).
bool hostFilePrint(int32_t fileNumber, const std::string &text);
// The 1-based position of the next byte, 0 for a number that is not open.
int64_t hostFilePosition(int32_t fileNumber);
// Moves to a 1-based position; false when the file is not open or the seek failed.
bool hostFileSeek(int32_t fileNumber, int64_t position);
// The length in bytes, -1 for a number that is not open.
int64_t hostFileLength(int32_t fileNumber);
// True when the next read would find nothing.
bool hostFileEof(int32_t fileNumber);

// Files by name.
bool hostFileDelete(const char *name);
bool hostFileRename(const char *from, const char *to);
// Makes an empty file under a name no file has yet, for this run alone.
enum HostCreateResult : int32_t {
    hcrMade = 0,     // made
    hcrTaken = 1,    // a file (or a link, a folder) has the name
    hcrNoFolder = 2, // the folder it would be in does not exist
    hcrRefused = 3,  // the folder does not take it (no permission, read-only)
};
HostCreateResult hostFileCreateNew(const char *name);
// The length of a file, -1 when it does not exist.
int64_t hostFileLengthByName(const char *name);

// ---- console -----------------------------------------------------------------
// Writes one line to standard output, ended by "\n", and flushes it so it
// stays in order with the output of child processes.
void hostConsoleLine(const std::string &text);
// Writes text without a line end.
void hostConsoleText(const std::string &text);
