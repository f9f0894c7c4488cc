// objinfo: the compile-time info of objects and static libraries: the
// writer, the library member "__zq_ct.inf", the reader of COFF, ELF, Mach-O
// and ar files, and the driver steps that apply what was read to the link.
#include "objinfo.h"

#include <cstdlib>
#include <cstring>

#include "diag.h"
#include "hash.h"
#include "hlp-str.h"
#include "hlp.h"
#include "host.h"
#include "list.h"
#include "zqc-build.h"
#include "zqc-tools.h"
#include "zqc.h"

// Carries link and language settings as NUL-terminated strings in a ".zqctinf" section, and takes
// them back out of objects and archives at link time. The writer opens its output on the first
// string and closes it after the last. The reader keeps one file at a time in the shared
// ctInfoReader: load the bytes, locate the section for the target's object format, then pull
// entries until -1 and release the image. drvScanInputCtInfo runs that cycle for each input, and
// the entries change driver and core options. Entry numbers index the table below, so its rows
// must stay in CtInfoOption order.
const CtInfoOptionRow ctInfoOptionTable[ctInfoOptionCount] = {
    {"-l", zqTrue},
    {"-p", zqTrue},
    {"-mt", zqFalse},
    {"-gfx", zqFalse},
    {"-lang", zqTrue},
};

const char *ctInfoOptionName(int32_t index) {
    if (index < 0 || index >= ctInfoOptionCount)
        return "";
    return ctInfoOptionTable[index].name;
}

// ---- writer ------------------------------------------------------------------------

// The built-in rendering gathers the strings (already escaped for assembler
// or C text) and writes the section into the module's output at the end.
struct CtInfoWriterState {
    const CtInfoSink *sink; // null: the built-in rendering
    std::vector<std::string> strings;
};

static CtInfoWriterState ctInfoWriter;

// Just the pointer is stored, so the sink must stay alive for as long as strings may still be
// written.
void ctInfoSetSink(const CtInfoSink *sink) { ctInfoWriter.sink = sink; }

static void writeOutput(const std::string &text) {
    if (core.outFileNumber != 0)
        hostFilePrint(core.outFileNumber, text);
}

// Joins the gathered strings, each with its NUL, into one byte block and prints it in the syntax
// of the chosen backend. The strings "-l" and "m" give five bytes: 45,108,0,109,0 in the C array
// and \2D\6C\00\6D\00 in the LLVM constant.
static void renderSection() {
    std::string bytes;
    // The length printed in the array types must count real bytes, so escapes are decoded before
    // anything is measured.
    for (const std::string &s : ctInfoWriter.strings)
        bytes += litOctalEscapesToBytes(s.c_str()) + '\0';
    bool darwin = coreOptionGet(optTargetOs) == osDarwin;
    std::string out;
    switch (coreOptionGet(optBackend)) {
    case beGcc: {
        // Nothing in the C code refers to the static array; without the used attribute the
        // compiler could drop it and the section with it.
        out += "\r\n__attribute__((used, section(\"";
        out += darwin ? "__DATA,zqctinf" : ".zqctinf";
        out += "\"))) static const unsigned char __zqctinf[" + std::to_string(bytes.size()) +
               "] = {";
        for (size_t i = 0; i < bytes.size(); i++)
            out += (i ? "," : " ") + std::to_string(static_cast<unsigned char>(bytes[i]));
        out += " };\r\n";
        break;
    }
    case beLlvm: {
        static const char hex[] = "0123456789ABCDEF";
        out += "\r\n@__zqctinf = internal constant [" + std::to_string(bytes.size()) + " x i8] c\"";
        for (unsigned char c : bytes) {
            // Every byte is written as a two-digit hex escape, so quotes, backslashes and NULs
            // need no special case.
            out += '\\';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        out += "\", section \"";
        out += darwin ? "__DATA,zqctinf" : ".zqctinf";
        // Kept through the compiler-used list: a global on the plain used list
        // gets the ELF "retain" flag, which marks the whole object as GNU ABI
        // and hides the section from the reader. Typed pointers: the form
        // the installed llc reads.
        std::string array = "[" + std::to_string(bytes.size()) + " x i8]";
        out += "\"\r\n@llvm.compiler.used = appending global [1 x i8*] [i8* getelementptr inbounds (" +
               array + ", " + array + "* @__zqctinf, i32 0, i32 0)], section \"llvm.metadata\"\r\n";
        break;
    }
    default:
        out += darwin ? "\r\n.section __DATA,zqctinf\r\n" : "\r\n.section .zqctinf\r\n";
        // Rows hold up to 16 bytes: 20 bytes give one .byte line of 16 values and one of 4.
        for (size_t i = 0; i < bytes.size(); i += 16) {
            out += ".byte ";
            for (size_t k = i; k < bytes.size() && k < i + 16; k++)
                out += (k > i ? "," : "") + std::to_string(static_cast<unsigned char>(bytes[k]));
            out += "\r\n";
        }
        out += "\r\n";
        break;
    }
    writeOutput(out);
}

// The active backend writes the section itself once it has the operations;
// until then an installed sink, else the built-in rendering.
static bool backendWrites() { return irActiveTable.slotCtInfoString != nullptr; }

// sinkBegin, sinkString and sinkEnd must pick the same destination, so the backend table and the
// sink must not change between the first string of a module and its end.
static void sinkBegin() {
    if (backendWrites()) {
        if (irActiveTable.slotCtInfoBegin != nullptr)
            irActiveTable.slotCtInfoBegin();
    } else if (ctInfoWriter.sink != nullptr)
        ctInfoWriter.sink->begin();
    else
        ctInfoWriter.strings.clear();
}

static void sinkString(const char *text) {
    if (backendWrites())
        irActiveTable.slotCtInfoString(text);
    else if (ctInfoWriter.sink != nullptr)
        ctInfoWriter.sink->putString(text);
    else
        ctInfoWriter.strings.push_back(text);
}

static void sinkEnd() {
    if (backendWrites()) {
        if (irActiveTable.slotCtInfoEnd != nullptr)
            irActiveTable.slotCtInfoEnd();
    } else if (ctInfoWriter.sink != nullptr) {
        ctInfoWriter.sink->end();
    } else {
        renderSection();
        // The strings are static state; left in place, they would still be held after their
        // section was written.
        ctInfoWriter.strings.clear();
    }
}

// Opens the output lazily, so a module that puts no string gets no section at all. The flag is set
// before sinkBegin and is what coreCtInfoEmit tests to decide whether there is anything to close.
void coreCtInfoPut(const char *text) {
    if (!core.ctInfoStarted) {
        core.ctInfoStarted = zqTrue;
        sinkBegin();
    }
    sinkString(text);
}

void coreCtInfoEmit() {
    for (auto *e = static_cast<StringSetEntry *>(poolListFirst(&core.libSet.entries)); e != nullptr;
         e = static_cast<StringSetEntry *>(poolListNext(e))) {
        // Entries with a nonzero value are left out of the records, as drvScanInputCtInfo also
        // leaves them out of its library walk.
        if (e->value != 0)
            continue;
        coreCtInfoPut("-l");
        coreCtInfoPut(e->text);
    }
    for (auto *e = static_cast<StringSetEntry *>(poolListFirst(&core.libPathSet.entries));
         e != nullptr; e = static_cast<StringSetEntry *>(poolListNext(e))) {
        if (e->value != 0)
            continue;
        coreCtInfoPut("-p");
        // A path can hold characters that are special in assembler or C text, so it is handed on
        // escaped; the built-in rendering turns the escapes back into bytes.
        coreCtInfoPut(litToOctalEscapes(e->text));
    }
    if (coreOptionGet(optMultithreaded))
        coreCtInfoPut("-mt");
    if (coreOptionGet(optGfx))
        coreCtInfoPut("-gfx");
    int32_t dialect = coreOptionGet(optDialect);
    // The default dialect is left unsaid, so a file without a "-lang" record leaves the link's
    // dialect as it is.
    if (dialect != dlZq) {
        coreCtInfoPut("-lang");
        coreCtInfoPut(coreDialectNameAt(dialect));
    }
    if (core.ctInfoStarted)
        sinkEnd();
}

// ---- library member -------------------------------------------------------------------

bool drvBuildCtInfoObject(std::string &object) {
    // The member keeps its file name in the archive wherever it is made.
    static std::string objectName, sourceName;
    static char *objectNode;
    static InputEntry entry;
    objectName = "__zq_ct.inf";
    sourceName = "__zq_ct.bas";
    // Nothing is the run's own until it is claimed: a refusal names no file.
    object.clear();
    if (!drvCheckNotInput(sourceName) || !drvCheckNotInput(objectName))
        return false;
    objectName = drvClaimTempName(&entry, tfkObject, objectName);
    if (!driver.keepIntermediate) {
        sourceName = drvClaimTempName(&entry, tfkSource, sourceName);
        drvTrackTempFile(sourceName.c_str());
    }
    // The pointers are taken after both names are final: assigning to a string may move its
    // characters and leave an earlier pointer dangling.
    objectNode = objectName.data();
    entry = {sourceName.data(), &objectNode, zqFalse};
    object = objectName;
    if (driver.verbose)
        hostConsoleLine(drvVerboseLabel("creating: ") + sourceName);
    // Opening for output and closing at once is enough to create the empty source.
    int32_t file = hostFileOpen(sourceName.c_str(), hfmOutput);
    if (file == 0)
        return false;
    hostFileClose(file);
    drvCompileModule(&entry, false, true, -1);
    // The beGas backend already writes assembler text, so it goes straight to the assembler; the
    // others need this step first.
    if (coreOptionGet(optBackend) != beGas)
        drvRunCCompiler(&entry);
    return drvRunAssembler(&entry);
}

// ---- reader ----------------------------------------------------------------------------

CtInfoReaderState ctInfoReader;

// Clears the image without freeing it, so it must not be called while a file is loaded;
// ctInfoRelease is the call that frees.
void ctInfoReaderInit() {
    ctInfoReader.readPos = 0;
    ctInfoReader.fileName.clear();
    ctInfoReader.tagged = zqFalse;
    ctInfoReader.tag = -1;
    ctInfoReader.image = {};
}

void ctInfoReaderEnd() {
    ctInfoRelease();
    ctInfoReader.fileName.clear();
    ctInfoReader.fileName.shrink_to_fit();
}

// The pointer belongs to the reader and holds until the next ctInfoBegin or ctInfoReaderEnd.
const char *ctInfoFileName() { return ctInfoReader.fileName.c_str(); }

// For a library, objData points into the middle of libData, so just the library block may be
// freed. For a plain object, objData is itself the heap block. Clearing the image afterwards makes
// a second call harmless, since free accepts null.
void ctInfoRelease() {
    CtInfoImage &img = ctInfoReader.image;
    if (img.libData != nullptr)
        std::free(img.libData);
    else
        std::free(const_cast<uint8_t *>(img.objData));
    img = {};
}

void ctInfoBegin(const char *name) {
    ctInfoRelease();
    ctInfoReader.readPos = 0;
    ctInfoReader.tagged = zqFalse;
    ctInfoReader.tag = -1;
    ctInfoReader.fileName = name != nullptr ? name : "";
}

// The caller owns the block and frees it with std::free. A file counts as loaded when all its
// bytes arrive; a short read is thrown away and reported like a missing file, as null and 0.
void ctInfoLoadFile(const char *name, uint8_t **data, int64_t *length) {
    *data = nullptr;
    *length = 0;
    int32_t file = hostFileOpen(name, hfmBinaryRead);
    if (file == 0)
        return;
    int64_t size = hostFileLength(file);
    // hostFileRead takes a 32-bit length, so larger files are refused before the cast could cut
    // their size.
    if (size > 0 && size < INT32_MAX) {
        uint8_t *block = static_cast<uint8_t *>(checkedMalloc(static_cast<size_t>(size)));
        int32_t got = hostFileRead(file, block, static_cast<int32_t>(size));
        if (got == size) {
            *data = block;
            *length = size;
        } else {
            std::free(block);
        }
    }
    hostFileClose(file);
}

// A file that can't be loaded leaves the section length at 0, and ctInfoNextEntry then returns -1
// at once.
void ctInfoReadObject(const char *fileName) {
    ctInfoBegin(fileName);
    uint8_t *data;
    ctInfoLoadFile(fileName, &data, &ctInfoReader.image.objLength);
    ctInfoReader.image.objData = data;
    if (ctInfoReader.image.objLength > 0)
        ctInfoLocateSection();
}

// The whole archive stays loaded; the scan just points objData and objLength at the info member
// inside it. If there is none, objLength stays 0 and no section is looked for.
void ctInfoReadLibrary(const char *fileName) {
    ctInfoBegin(fileName);
    ctInfoLoadFile(fileName, &ctInfoReader.image.libData, &ctInfoReader.image.libLength);
    ctInfoScanArchive();
    if (ctInfoReader.image.objLength > 0)
        ctInfoLocateSection();
}

// With name "foo" and path "/x" on a host whose separator is "/", it tries "/x/libfoo.a". The
// first existing file ends the search, even when it carries no info.
void ctInfoFindLibrary(const char *name, const StringSet *paths) {
    for (auto *e = static_cast<StringSetEntry *>(poolListFirst(&paths->entries)); e != nullptr;
         e = static_cast<StringSetEntry *>(poolListNext(e))) {
        std::string file = std::string(e->text) + hostPathSep + "lib" + name + ".a";
        if (fileExists(file.c_str())) {
            ctInfoReadLibrary(file.c_str());
            return;
        }
    }
}

// Bounds-checked reads of the object image in the host's byte order.
static const uint8_t *objData() { return ctInfoReader.image.objData; }
static int64_t objLength() { return ctInfoReader.image.objLength; }

// The size is compared with what remains after offset, rather than adding the two, so huge values
// from a damaged file can't overflow the sum.
static bool inside(int64_t offset, int64_t size) {
    return offset >= 0 && size >= 0 && offset <= objLength() && size <= objLength() - offset;
}

// A read outside the image gives 0, so callers that need to tell a missing field from a zero one
// must check with inside first.
static uint64_t readUnsigned(int64_t offset, int32_t size) {
    if (!inside(offset, size))
        return 0;
    uint64_t value = 0;
    std::memcpy(&value, objData() + offset, static_cast<size_t>(size));
    return value;
}

static uint32_t u16(int64_t offset) { return static_cast<uint32_t>(readUnsigned(offset, 2)); }
static uint32_t u32(int64_t offset) { return static_cast<uint32_t>(readUnsigned(offset, 4)); }
static uint64_t u64(int64_t offset) { return readUnsigned(offset, 8); }

// Offsets count from the start of objData, not from the start of a library file.
static void setSection(int64_t start, int64_t length) {
    ctInfoReader.image.sectionStart = start;
    ctInfoReader.image.sectionLength = length;
}

void ctInfoScanCoff(uint32_t machine) {
    // Relocatable COFF objects have no optional header, so a nonzero size at offset 16 rejects
    // linked images.
    if (objLength() < 20 || u16(0) != machine || u16(16) != 0)
        return;
    int64_t count = u16(2);
    if (!inside(20, count * 40))
        return;
    for (int64_t i = 0; i < count; i++) {
        int64_t header = 20 + i * 40;
        // The section name fills all 8 bytes of the COFF name field and has no terminating NUL, so
        // a fixed-length compare is used in place of a string compare.
        if (std::memcmp(objData() + header, ".zqctinf", 8) != 0)
            continue;
        int64_t size = u32(header + 16), offset = u32(header + 20);
        if (inside(offset, size))
            setSection(offset, size);
        return;
    }
}

// The layout of one ELF class.
struct ElfLayout {
    int32_t headerSize;   // e_ehsize
    int32_t sectionSize;  // e_shentsize
    uint8_t elfClass;
    int32_t shoff, ehsize, shentsize, shnum, shstrndx; // header field offsets
    int32_t shOffset, shSize;                          // section header field offsets
    int32_t wordSize;                                  // 4 or 8
};

static const ElfLayout elf32Layout = {52, 40, 1, 32, 40, 46, 48, 50, 16, 20, 4};
static const ElfLayout elf64Layout = {64, 64, 2, 40, 52, 58, 60, 62, 24, 32, 8};

static uint64_t word(int64_t offset, int32_t size) { return size == 8 ? u64(offset) : u32(offset); }

// The file offset and size of a section whose header lies inside the file and
// whose bytes do too; false otherwise.
static bool elfSection(const ElfLayout &l, int64_t header, int64_t &offset, int64_t &size) {
    if (!inside(header, l.sectionSize))
        return false;
    uint64_t o = word(header + l.shOffset, l.wordSize), s = word(header + l.shSize, l.wordSize);
    // Checked while still unsigned: a 64-bit value with its top bit set would turn negative in the
    // casts below.
    if (o > static_cast<uint64_t>(objLength()) || s > static_cast<uint64_t>(objLength()))
        return false;
    offset = static_cast<int64_t>(o);
    size = static_cast<int64_t>(s);
    return inside(offset, size);
}

static void scanElf(const ElfLayout &l, uint32_t machine) {
    if (objLength() < l.headerSize)
        return;
    const uint8_t ident[16] = {0x7F, 'E', 'L', 'F', l.elfClass,
                               static_cast<uint8_t>(coreCpuBigEndian() ? 2 : 1), 1,
                               static_cast<uint8_t>(coreOptionGet(optTargetOs) == osFreebsd ? 9 : 0)};
    // All 16 identification bytes must match, including the OS ABI byte and the zero padding, so
    // an object marked for another ABI is skipped.
    if (std::memcmp(objData(), ident, 16) != 0)
        return;
    // Type 1 is a relocatable object. The header and entry sizes must equal the layout's, because
    // the table is walked with those fixed steps.
    if (u16(l.ehsize) != static_cast<uint32_t>(l.headerSize) || u16(16) != 1 || u16(18) != machine ||
        u16(l.shentsize) != static_cast<uint32_t>(l.sectionSize))
        return;
    int64_t shnum = u16(l.shnum), shstrndx = u16(l.shstrndx);
    uint64_t shoff = word(l.shoff, l.wordSize);
    // An shstrndx at or beyond shnum also rejects a file with no sections, where both are 0.
    if (objLength() < shnum * l.sectionSize || shstrndx >= shnum ||
        shoff > static_cast<uint64_t>(objLength()) ||
        !inside(static_cast<int64_t>(shoff), shnum * l.sectionSize))
        return;
    int64_t names, namesSize;
    if (!elfSection(l, static_cast<int64_t>(shoff) + shstrndx * l.sectionSize, names, namesSize))
        return;
    // Section 0 is the reserved null entry of every ELF section table.
    for (int64_t i = 1; i < shnum; i++) {
        int64_t header = static_cast<int64_t>(shoff) + i * l.sectionSize;
        int64_t nameAt = names + u32(header);
        std::string name;
        // Names are cut at 32 characters, which is enough to compare with ".zqctinf" and bounds
        // the work when a NUL is missing.
        for (int64_t k = nameAt; k < objLength() && k - nameAt < 32 && objData()[k] != 0; k++)
            name += static_cast<char>(objData()[k]);
        int64_t offset, size;
        if (name == ".zqctinf" && elfSection(l, header, offset, size)) {
            setSection(offset, size);
            return;
        }
    }
}

void ctInfoScanElf32(uint32_t machine) { scanElf(elf32Layout, machine); }
void ctInfoScanElf64(uint32_t machine) { scanElf(elf64Layout, machine); }

void ctInfoScanMachO() {
    if (objLength() < 28)
        return;
    uint32_t magic = u32(0);
    // The second magic is the 64-bit form, whose header is 32 bytes long instead of 28. Both are
    // compared in host byte order, so swapped files don't match.
    if (magic != 0xFEEDFACEu && magic != 0xFEEDFACFu)
        return;
    // File type 1 is a relocatable object.
    if (u32(12) != 1)
        return;
    uint32_t cpu = u32(4);
    switch (coreCpuFamily()) {
    case afX86: if (cpu != 7) return; break;
    case afX86_64: if (cpu != 0x1000007) return; break;
    case afArm: if (cpu != 12) return; break;
    case afAarch64: if (cpu != 0x100000C) return; break;
    default: break;
    }
    int64_t command = magic == 0xFEEDFACFu ? 32 : 28;
    uint32_t count = u32(16);
    for (uint32_t c = 0; c < count; c++) {
        if (!inside(command, 8))
            return;
        uint32_t kind = u32(command), cmdSize = u32(command + 4);
        // A command shorter than its own header would never move the walk on.
        if (cmdSize < 8 || !inside(command, cmdSize))
            return;
        // Command 1 is a 32-bit segment and 0x19 a 64-bit one. Their section headers follow the
        // segment header directly, at 56 or 72 bytes into the command, and are 68 or 80 bytes
        // each.
        if (kind == 1 || kind == 0x19) {
            bool wide = kind == 0x19;
            int64_t first = command + (wide ? 72 : 56);
            uint32_t sections = u32(command + (wide ? 64 : 48));
            int32_t step = wide ? 80 : 68;
            for (uint32_t s = 0; s < sections; s++) {
                int64_t header = first + static_cast<int64_t>(s) * step;
                if (!inside(header, step))
                    return;
                // A 16-character section name has no NUL in the file; the extra zero byte ends it
                // for strcmp.
                char name[17] = {};
                std::memcpy(name, objData() + header, 16);
                if (std::strcmp(name, "zqctinf") != 0)
                    continue;
                int64_t size = wide ? static_cast<int64_t>(u64(header + 40) & 0x7FFFFFFFFFFFFFFF)
                                    : u32(header + 36);
                int64_t offset = u32(header + (wide ? 48 : 40));
                if (!inside(offset, size))
                    return;
                setSection(offset, size);
            }
        }
        command += cmdSize;
    }
}

// Walks the 60-byte member headers from behind the 8-byte archive magic. Symbol and long-name
// tables are stepped over, and the first ordinary member ends the walk, so the info member has to
// come before all other objects to be found.
void ctInfoScanArchive() {
    CtInfoImage &img = ctInfoReader.image;
    const uint8_t *lib = img.libData;
    int64_t length = img.libLength;
    if (length < 8 || std::memcmp(lib, "!<arch>\n", 8) != 0)
        return;
    int64_t at = 8;
    while (length - at >= 60) {
        std::string name(reinterpret_cast<const char *>(lib + at), 16);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        std::string sizeText(reinterpret_cast<const char *>(lib + at + 48), 10);
        while (!sizeText.empty() && sizeText.back() == ' ')
            sizeText.pop_back();
        int64_t size = std::strtoll(sizeText.c_str(), nullptr, 10);
        if (size < 0)
            size = 0;
        int64_t data = at + 60;
        // A size that runs past the file is clipped, so the member's bytes stay inside the loaded
        // block.
        if (size > length - data)
            size = length - data;
        if (name == "__zq_ct.inf" || name == "__zq_ct.inf/") {
            if (size > 0) {
                img.objData = lib + data;
                img.objLength = size;
            }
            return;
        }
        if (name != "/" && name != "//" && name != "__.SYMDEF")
            return;
        at = data + size;
        // Archive members start at even offsets: a member with 7 data bytes at 68 ends at 75, and
        // the next header is at 76.
        at += at & 1;
    }
}

// Picks the scanner from the target's object format and CPU, not from the file, so a file built
// for another target yields no section. The numbers passed are the machine codes expected in the
// file header.
void ctInfoLocateSection() {
    setSection(0, 0);
    int32_t family = coreCpuFamily();
    if (coreObjFormatCoff()) {
        if (family == afX86)
            ctInfoScanCoff(0x14c);
        else if (family == afX86_64)
            ctInfoScanCoff(0x8664);
    } else if (coreObjFormatElf()) {
        switch (family) {
        case afX86: ctInfoScanElf32(3); break;
        case afX86_64: ctInfoScanElf64(62); break;
        case afArm: ctInfoScanElf32(40); break;
        case afAarch64: ctInfoScanElf64(183); break;
        case afPowerpc: ctInfoScanElf32(20); break;
        case afPowerpc64: case afPowerpc64le: ctInfoScanElf64(21); break;
        default: break;
        }
    } else if (coreObjFormatMachO()) {
        ctInfoScanMachO();
    }
    CtInfoImage &img = ctInfoReader.image;
    ctInfoReader.readPos = img.sectionStart;
    // A first byte of 16 marks the tagged layout. The plain layout begins with an option name,
    // whose first character is '-', so the two can't be confused.
    if (img.sectionLength > 0 && objData()[img.sectionStart] == 16) {
        ctInfoReader.tagged = zqTrue;
        ctInfoReader.readPos++;
    }
}

static int64_t sectionEnd() {
    return ctInfoReader.image.sectionStart + ctInfoReader.image.sectionLength;
}

// Returns the text up to the next NUL and moves behind it. A tail without a NUL is dropped: the
// position goes to the section's end and the result is empty, the same as at the end.
std::string ctInfoReadString() {
    int64_t end = sectionEnd();
    int64_t from = ctInfoReader.readPos;
    for (int64_t k = from; k < end; k++) {
        if (objData()[k] == 0) {
            ctInfoReader.readPos = k + 1;
            return std::string(reinterpret_cast<const char *>(objData() + from),
                               static_cast<size_t>(k - from));
        }
    }
    ctInfoReader.readPos = end;
    return "";
}

// One byte of the tagged layout; -1 at the section's end.
static int32_t readByte() {
    if (ctInfoReader.readPos >= sectionEnd())
        return -1;
    return objData()[ctInfoReader.readPos++];
}

static int32_t nextTaggedEntry(std::string &text) {
    for (;;) {
        if (ctInfoReader.tag < 0) {
            int32_t tag = readByte();
            if (tag < 1 || tag > 3)
                return -1;
            ctInfoReader.tag = tag;
        }
        int32_t marker = readByte();
        if (marker < 0)
            return -1;
        if (marker == 0) {
            ctInfoReader.tag = -1;
            continue;
        }
        std::string s = ctInfoReadString();
        switch (ctInfoReader.tag) {
        case 1:
            text = s;
            return cioLib;
        case 2:
            text = s;
            return cioLibPath;
        default:
            // Group 3 holds option strings. The dialect follows "-lang" as a second string with no
            // marker of its own, and strings not known here are skipped rather than ending the
            // read.
            if (s == "-mt") {
                text = s;
                return cioMt;
            }
            if (s == "-lang") {
                std::string dialect = ctInfoReadString();
                if (!dialect.empty()) {
                    text = dialect;
                    return cioLang;
                }
            }
            break;
        }
    }
}

int32_t ctInfoNextEntry(std::string &text) {
    if (ctInfoReader.image.sectionLength == 0)
        return -1;
    if (ctInfoReader.tagged)
        return nextTaggedEntry(text);
    // At the section's end the string is empty and matches no option name, so the end and an
    // unknown option both return -1.
    text = ctInfoReadString();
    for (int32_t i = 0; i < ctInfoOptionCount; i++) {
        if (text != ctInfoOptionTable[i].name)
            continue;
        if (ctInfoOptionTable[i].takesArg)
            text = ctInfoReadString();
        return i;
    }
    return -1;
}

// ---- driver -----------------------------------------------------------------------------

void drvApplyCtInfoRecords() {
    std::string text;
    for (;;) {
        int32_t entry = ctInfoNextEntry(text);
        if (entry < 0 || entry >= ctInfoOptionCount)
            break;
        switch (entry) {
        case cioLib:
            // The value 0 marks the library as one that drvScanInputCtInfo should visit.
            strSetInsert(&driver.linkLibs, text.c_str(), 0);
            break;
        case cioLibPath:
            strSetInsert(&driver.linkLibPaths, text.c_str(), 0);
            break;
        case cioMt:
            // Setting mtGiven after the warning means that further multithreaded files, or a
            // command line that already set it, cause no more warnings.
            if (!driver.mtGiven) {
                diagWarningAt(20, ctInfoFileName(), -1, 0, nullptr);
                driver.mtGiven = zqTrue;
                coreOptionSet(optMultithreaded, zqTrue);
            }
            break;
        case cioGfx:
            coreOptionSet(optGfx, zqTrue);
            break;
        case cioLang: {
            int32_t dialect = coreDialectFromName(text.c_str());
            if (dialect < 0)
                dialect = 0;
            // The new dialect becomes the one to compare with, so later files that agree with it
            // pass silently and a differing one warns again.
            if (dialect != driver.cmdlineDialect) {
                diagWarningAt(21, ctInfoFileName(), -1, 0, nullptr);
                driver.cmdlineDialect = dialect;
                coreOptionSet(optDialect, dialect);
            }
            break;
        }
        }
    }
    ctInfoRelease();
}

// Plain objects go first, so the libraries and paths they name are in the sets before the library
// walk starts.
void drvScanInputCtInfo() {
    for (auto *s = static_cast<char **>(poolListFirst(&driver.objectInputs)); s != nullptr;
         s = static_cast<char **>(poolListNext(s))) {
        ctInfoReadObject(*s);
        drvApplyCtInfoRecords();
    }
    // Libraries found here may name more libraries: they are appended to the
    // set and visited later in the same walk.
    for (auto *e = static_cast<StringSetEntry *>(poolListFirst(&driver.linkLibs.entries));
         e != nullptr; e = static_cast<StringSetEntry *>(poolListNext(e))) {
        if (e->value != 0)
            continue;
        // Names the reader after the library even when no directory has it; the entry loop then
        // finds an empty section and does nothing.
        ctInfoBegin(e->text);
        ctInfoFindLibrary(e->text, &driver.linkLibPaths);
        drvApplyCtInfoRecords();
    }
    for (auto *s = static_cast<char **>(poolListFirst(&driver.libraryInputs)); s != nullptr;
         s = static_cast<char **>(poolListNext(s))) {
        ctInfoReadLibrary(*s);
        drvApplyCtInfoRecords();
    }
}
