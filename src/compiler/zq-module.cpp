// zq-module: the compile of one source module (start-up still to come).
#include "zq-module.h"

void coreModuleBegin(zqbool, const char *, int32_t) {}
void coreModuleFinish() {}
void coreCompileSourceFile(const char *, const char *, const char *, zqbool) {}
void coreEmitCmdlineDefines() {}
void coreRunPreIncludes() {}
void coreRestartRequest(int32_t bits) { core.restartPending |= bits; }
void coreRestartPromote(int32_t) {}
zqbool coreRestartPending() { return zqFalse; }
void coreRestartAccept(int32_t) {}
int32_t coreRestartCount() { return core.restartsAccepted; }
zqbool coreKeepGoing() { return zqTrue; }
const char *coreEntryProcName() { return "main"; }
std::string coreModuleCtorName() { return "zq_ctor__"; }
std::string coreInputFileDir() { return std::string(); }
void coreLibListAdd(const char *) {}
void coreLibPathListAdd(const char *) {}
void coreLibListsLoad(const StringSet *, const StringSet *) {}
void coreLibListsStore(StringSet *, StringSet *) {}
