// zq-module: the compile of one source module. coreModuleBegin starts every
// subsystem for the module in a fixed order, coreCompileSourceFile reads the
// file through the parser into the backend's output, coreModuleFinish ends
// the subsystems again. Also here: the restart words with which a source asks
// for the module or the whole run to be compiled again, the module's names
// and directories, and its library sets.
#pragma once

#include <string>

#include "zq.h"

// ---- module begin and end ----

// Starts every subsystem for one module and sets the per-module fields of
// `core`. entryName is the -entry name (may be empty); moduleNumber is 1-based.
void coreModuleBegin(zqbool isMain, const char *entryName, int32_t moduleNumber);
// Ends what coreModuleBegin started.
void coreModuleFinish();
// Compiles one module file between coreModuleBegin and coreModuleFinish. No
// result: the caller reads diagErrorCount().
void coreCompileSourceFile(const char *sourceName, const char *outputName, const char *ppName,
                           zqbool isMain);

// Defines every "-d" text as a text macro (name=value; no value: "1").
void coreEmitCmdlineDefines();
// Every file the compiler wrote whose data did not all reach it (a write or
// its close failed) is error 26 naming it, and the broken file is deleted.
void coreReportFailedWrites();
// Includes every "-include" file, once each, while the compile keeps going.
void coreRunPreIncludes();

// ---- restarts (RestartFlags bits) ----

void coreRestartRequest(int32_t bits);
void coreRestartPromote(int32_t bits);
// True when the driver must compile again; promotes pending module and run
// restarts first (and suppresses diagnostics then).
zqbool coreRestartPending();
void coreRestartAccept(int32_t bits);
int32_t coreRestartCount();
// False once a restart is requested or the error limit is reached.
zqbool coreKeepGoing();

// ---- names and directories ----

// The -entry name, else "XBoxStartup" on xbox, else "main".
const char *coreEntryProcName();
// "zq_ctor__" + the output file's base name with every character outside
// A-Z a-z 0-9 _ replaced by "z".
std::string coreModuleCtorName();
// The absolute directory of the current input file, without a trailing separator.
std::string coreInputFileDir();

// ---- module library sets ----

void coreLibListAdd(const char *name);
void coreLibPathListAdd(const char *dir);
// Copies the entries of the given sets into the module's sets.
void coreLibListsLoad(const StringSet *libs, const StringSet *paths);
// Copies the module's sets into the given sets.
void coreLibListsStore(StringSet *libs, StringSet *paths);
