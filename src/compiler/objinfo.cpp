// objinfo: compile-time info.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "objinfo.h"

// Temporary bodies: filled in step by step.
const char * ctInfoOptionName(int32_t index) { return nullptr; }
void ctInfoSetSink(const CtInfoSink *sink) {  }
void coreCtInfoPut(const char *text) {  }
void coreCtInfoEmit() {  }
bool drvBuildCtInfoObject() { return false; }
void ctInfoReaderInit() {  }
void ctInfoReaderEnd() {  }
void ctInfoReadObject(const char *fileName) {  }
void ctInfoReadLibrary(const char *fileName) {  }
void ctInfoFindLibrary(const char *name, const StringSet *paths) {  }
int32_t ctInfoNextEntry(std::string &text) { return 0; }
const char * ctInfoFileName() { return nullptr; }
void ctInfoRelease() {  }
void ctInfoBegin(const char *name) {  }
void ctInfoLoadFile(const char *name, uint8_t **data, int64_t *length) {  }
void ctInfoLocateSection() {  }
std::string ctInfoReadString() { return {}; }
void ctInfoScanCoff(uint32_t machine) {  }
void ctInfoScanElf32(uint32_t machine) {  }
void ctInfoScanElf64(uint32_t machine) {  }
void ctInfoScanMachO() {  }
void ctInfoScanArchive() {  }
void drvScanInputCtInfo() {  }
void drvApplyCtInfoRecords() {  }
const CtInfoOptionRow ctInfoOptionTable[ctInfoOptionCount] = {};
CtInfoReaderState ctInfoReader;
