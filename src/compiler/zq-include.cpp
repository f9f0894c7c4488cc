// zq-include: #include and -include (still to come).
#include "zq-include.h"

void coreEnterInclude(const char *, zqbool) {}
void coreMarkPragmaOnce() {}
void coreSetCurrentFileName(const char *) {}
const char *coreFileSetHas(HashTable *, const char *) { return nullptr; }
const char *coreFileSetAdd(HashTable *, HashTable *, const char *) { return nullptr; }
void coreShowIncludeLine(int32_t, const char *) {}
void coreShowSkippedInclude(const char *) {}
bool coreAbsolutizePath(char *) { return false; }
int32_t corePathRootLen(const char *) { return 0; }
bool corePathCollapseDots(char *) { return true; }
