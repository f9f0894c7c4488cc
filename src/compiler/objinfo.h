// objinfo: the compile-time info that objects and static libraries carry:
// the libraries and library paths a module named, whether it needs the
// multithreaded runtime or the graphics library, and its dialect. The writer
// hands the strings to the module's output, the library member "__zq_ct.inf"
// carries them inside archives, and the reader finds the ".zqctinf" section
// in COFF, ELF32, ELF64 and Mach-O objects and in ar archives.
#pragma once

#include <string>

#include "zq.h"

// ---- the section's records ----

enum CtInfoOption : int32_t {
    cioLib = 0,     // "-l" name
    cioLibPath = 1, // "-p" directory
    cioMt = 2,      // "-mt"
    cioGfx = 3,     // "-gfx"
    cioLang = 4,    // "-lang" dialect (only when not the default)
};
constexpr int32_t ctInfoOptionCount = 5;

struct CtInfoOptionRow {
    const char *name;
    zqbool takesArg;
};
extern const CtInfoOptionRow ctInfoOptionTable[ctInfoOptionCount];

const char *ctInfoOptionName(int32_t index);

// ---- writer ----

// Where the writer's strings go: one string per putString call, each to be
// followed by one NUL in the section ".zqctinf" of the module's output.
// The active backend's compile-time-info operations take them when it has
// them; otherwise an installed sink, else a built-in rendering by the
// backend option into the module's output file.
struct CtInfoSink {
    void (*begin)();
    void (*putString)(const char *text);
    void (*end)();
};

// Installs a sink (null: the built-in rendering into the module's output file).
void ctInfoSetSink(const CtInfoSink *sink);

// The first call of a module opens the section (ctInfoStarted of core).
void coreCtInfoPut(const char *text);
// Writes the module's records and closes the section when anything was written.
void coreCtInfoEmit();

// Builds the library member "__zq_ct.inf" from an empty generated module.
// The info module of a static library as an object; object is its file.
bool drvBuildCtInfoObject(std::string &object);

// ---- reader ----

struct CtInfoImage {
    uint8_t *libData;        // the library file's bytes, or null
    int64_t libLength;
    const uint8_t *objData;  // the object's bytes (inside libData for a library)
    int64_t objLength;
    int64_t sectionStart;    // the located section, offsets into objData
    int64_t sectionLength;
};

struct CtInfoReaderState {
    int64_t readPos;         // offset into objData
    std::string fileName;    // the file being read
    zqbool tagged;           // the older tagged layout
    int32_t tag;             // current group of the tagged layout, -1 none
    CtInfoImage image;
};
extern CtInfoReaderState ctInfoReader;

void ctInfoReaderInit();
void ctInfoReaderEnd();

void ctInfoReadObject(const char *fileName);
void ctInfoReadLibrary(const char *fileName);
// Reads "lib<name>.a" from the first directory of paths that has it.
void ctInfoFindLibrary(const char *name, const StringSet *paths);
// The next record: its CtInfoOption with the argument (or the option string)
// in text; -1 at the end or at anything unknown.
int32_t ctInfoNextEntry(std::string &text);
const char *ctInfoFileName();
void ctInfoRelease();

// Steps of the reader.
void ctInfoBegin(const char *name);
// The whole file in one heap block; an empty or unreadable file gives null/0.
void ctInfoLoadFile(const char *name, uint8_t **data, int64_t *length);
void ctInfoLocateSection();
std::string ctInfoReadString();
void ctInfoScanCoff(uint32_t machine);
void ctInfoScanElf32(uint32_t machine);
void ctInfoScanElf64(uint32_t machine);
void ctInfoScanMachO();
void ctInfoScanArchive();

// ---- driver ----

// Reads the info of every input object and library before the link.
void drvScanInputCtInfo();
// Applies every record of the file just read.
void drvApplyCtInfoRecords();
