// Compile-time info: the writer's section round-trips through objects the
// system's tools make (ELF32, ELF64, COFF via objcopy, ar archives) and
// through hand-made Mach-O images; the tagged layout; the warnings.
#include "backend-fixture.h"

#include "hash.h"
#include "host.h"
#include "objinfo.h"

using namespace backend_test;

namespace {

using Records = std::vector<std::pair<int32_t, std::string>>;

Records readAll() {
    Records records;
    std::string text;
    for (int32_t e; (e = ctInfoNextEntry(text)) >= 0;)
        records.push_back({e, text});
    ctInfoRelease();
    return records;
}

class CtInfoTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        strSetCreate(&core.libSet, 16);
        strSetCreate(&core.libPathSet, 16);
        core.ctInfoStarted = zqFalse;
    }
    void TearDown() override {
        strSetDestroy(&core.libSet);
        strSetDestroy(&core.libPathSet);
        BackendTest::TearDown();
    }

    // The writer's output for a module with foo, a driver-added bar, a
    // directory with a backslash, -mt and the qb dialect, as assembler text.
    void writeModule(const char *asmFile) {
        strSetInsert(&core.libSet, "foo", 0);
        strSetInsert(&core.libSet, "bar", -1);
        strSetInsert(&core.libPathSet, "C:\\libs dir", 0);
        coreOptionSet(optMultithreaded, zqTrue);
        coreOptionSet(optDialect, dlQb);
        core.outFileNumber = hostFileOpen(asmFile, hfmOutput);
        ASSERT_NE(core.outFileNumber, 0);
        coreCtInfoEmit();
        hostFileClose(core.outFileNumber);
        core.outFileNumber = 0;
        coreOptionSet(optMultithreaded, zqFalse);
        coreOptionSet(optDialect, dlZq);
    }

    const Records moduleRecords = {
        {cioLib, "foo"}, {cioLibPath, "C:\\libs dir"}, {cioMt, "-mt"}, {cioLang, "qb"}};
};

// A Mach-O object with one segment command holding one section.
std::string machO(bool wide, uint32_t cpu, const std::string &sectionName, const std::string &data) {
    std::string image;
    auto put32 = [&](uint32_t v) { image.append(reinterpret_cast<const char *>(&v), 4); };
    auto put64 = [&](uint64_t v) { image.append(reinterpret_cast<const char *>(&v), 8); };
    auto name16 = [&](const std::string &n) { image += n + std::string(16 - n.size(), '\0'); };
    uint32_t headerSize = wide ? 32 : 28;
    uint32_t cmdSize = wide ? 72 + 80 : 56 + 68;
    uint32_t dataOffset = headerSize + cmdSize;
    put32(wide ? 0xFEEDFACF : 0xFEEDFACE);
    put32(cpu);
    put32(3);
    put32(1); // object file
    put32(1); // one command
    put32(cmdSize);
    put32(0);
    if (wide)
        put32(0);
    put32(wide ? 0x19 : 1);
    put32(cmdSize);
    name16("");
    if (wide) {
        put64(0); put64(data.size()); put64(dataOffset); put64(data.size());
        put32(7); put32(7); put32(1); put32(0);
        name16(sectionName); name16("__DATA");
        put64(0); put64(data.size()); put32(dataOffset);
        put32(0); put32(0); put32(0); put32(0); put32(0); put32(0); put32(0);
    } else {
        put32(0); put32(data.size()); put32(dataOffset); put32(data.size());
        put32(7); put32(7); put32(1); put32(0);
        name16(sectionName); name16("__DATA");
        put32(0); put32(data.size()); put32(dataOffset);
        put32(0); put32(0); put32(0); put32(0); put32(0); put32(0);
    }
    image += data;
    return image;
}

} // namespace

TEST(CtInfoTable, Rows) {
    ASSERT_EQ(ctInfoOptionCount, 5);
    const char *names[] = {"-l", "-p", "-mt", "-gfx", "-lang"};
    for (int32_t i = 0; i < ctInfoOptionCount; i++) {
        EXPECT_STREQ(ctInfoOptionName(i), names[i]);
        EXPECT_EQ(ctInfoOptionTable[i].takesArg != 0, i == cioLib || i == cioLibPath || i == cioLang);
    }
    EXPECT_STREQ(ctInfoOptionName(5), "");
}

TEST_F(CtInfoTest, WriterRoundTripsThroughElfAndCoff) {
    struct Case { const char *name; int32_t os, cpu, backend; const char *make; };
    const Case cases[] = {
        {"ELF32", osLinux, cpu686, beGas, "as --32 m.asm -o m.o"},
        {"ELF64", osLinux, cpuX86_64, beGas, "as --64 m.asm -o m.o"},
        {"COFF", osDos, cpu686, beGas, "as --32 m.asm -o m.elf && objcopy -O pe-i386 m.elf m.o"},
        {"C output", osLinux, cpuX86_64, beGcc, "gcc -c -x c m.asm -o m.o"},
        {"LLVM output", osLinux, cpu686, beLlvm, "llc -march=x86 -filetype=obj m.asm -o m.o"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        useTarget(c.os, c.cpu);
        coreOptionSet(optBackend, c.backend);
        writeModule("m.asm");
        ASSERT_EQ(run(std::string(c.make) + " 2>/dev/null"), 0) << readFile("m.asm");
        ctInfoReadObject("m.o");
        EXPECT_EQ(readAll(), moduleRecords);
        // The wrong machine or format finds nothing.
        useTarget(c.os == osDos ? osLinux : osDos, cpu686);
        ctInfoReadObject("m.o");
        EXPECT_EQ(readAll(), Records{});
    }
}

TEST_F(CtInfoTest, NothingWrittenWithoutRecords) {
    core.outFileNumber = hostFileOpen("m.asm", hfmOutput);
    coreCtInfoEmit();
    hostFileClose(core.outFileNumber);
    core.outFileNumber = 0;
    EXPECT_EQ(readFile("m.asm"), "");
    EXPECT_EQ(core.ctInfoStarted, zqFalse);
}

TEST_F(CtInfoTest, ArchiveMemberMustComeFirst) {
    useTarget(osLinux, cpu686);
    writeModule("m.asm");
    writeFile("other.c", "int other;\n");
    ASSERT_EQ(run("as --32 m.asm -o __zq_ct.inf && gcc -m32 -c other.c -o other.o"), 0);
    ASSERT_EQ(run("ar rcs libgood.a __zq_ct.inf other.o && ar rcs libbad.a other.o __zq_ct.inf"), 0);
    ctInfoReadLibrary("libgood.a");
    EXPECT_EQ(readAll(), moduleRecords);
    ctInfoReadLibrary("libbad.a");
    EXPECT_EQ(readAll(), Records{});
    ctInfoReadLibrary("missing.a");
    EXPECT_EQ(readAll(), Records{});
    // Found through the library paths.
    run("mkdir -p libs && cp libgood.a libs/libfound.a");
    strSetInsert(&driver.linkLibPaths, "nowhere", 0);
    strSetInsert(&driver.linkLibPaths, "libs", 0);
    ctInfoFindLibrary("found", &driver.linkLibPaths);
    EXPECT_EQ(ctInfoFileName(), std::string("libs/libfound.a"));
    EXPECT_EQ(readAll(), moduleRecords);
}

TEST_F(CtInfoTest, MachOSections) {
    std::string data("-l\0a\0-gfx\0", 10);
    struct Case { const char *name; int32_t cpu; bool wide; uint32_t cpuType; const char *section; Records records; };
    const Case cases[] = {
        {"32-bit", cpu686, false, 7, "zqctinf", {{cioLib, "a"}, {cioGfx, "-gfx"}}},
        {"64-bit", cpuX86_64, true, 0x1000007, "zqctinf", {{cioLib, "a"}, {cioGfx, "-gfx"}}},
        {"cpu type of another family", cpu686, false, 0x1000007, "zqctinf", {}},
        {"other section", cpuX86_64, true, 0x1000007, "__data", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        useTarget(osDarwin, c.cpu);
        writeFile("m.o", machO(c.wide, c.cpuType, c.section, data));
        ctInfoReadObject("m.o");
        EXPECT_EQ(readAll(), c.records);
    }
    // Truncated and malformed images are simply without info.
    std::string image = machO(false, 7, "zqctinf", data);
    for (size_t cut : {size_t(0), size_t(20), size_t(40), image.size() - 4}) {
        writeFile("m.o", image.substr(0, cut));
        ctInfoReadObject("m.o");
        EXPECT_EQ(readAll(), Records{}) << cut;
    }
    std::string zeroSize = image;
    std::memset(&zeroSize[28 + 4], 0, 4); // a command of size 0 must not loop
    writeFile("m.o", zeroSize);
    ctInfoReadObject("m.o");
    EXPECT_EQ(readAll(), Records{});
}

TEST_F(CtInfoTest, PlainAndTaggedLayouts) {
    useTarget(osLinux, cpu686);
    struct Case { const char *name; std::string bytes; Records records; };
    const Case cases[] = {
        {"unknown option ends the section", std::string("-l\0a\0-x\0-l\0b\0", 13), {{cioLib, "a"}}},
        {"string without its NUL", std::string("-l\0a\0-mt", 8), {{cioLib, "a"}}},
        {"tagged", std::string("\x10\x01\x01" "a\0\0\x03\x01-lang\0qb\0\0", 17),
         {{cioLib, "a"}, {cioLang, "qb"}}},
        {"tagged paths, -mt, unknown options, empty dialect",
         std::string("\x10\x02\x01/p\0\0\x03\x01-x\0\x01-mt\0\x01-lang\0\0\0\x07", 23),
         {{cioLibPath, "/p"}, {cioMt, "-mt"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string asmText = ".section .zqctinf\n.byte ";
        for (size_t i = 0; i < c.bytes.size(); i++)
            asmText += (i ? "," : "") + std::to_string(static_cast<unsigned char>(c.bytes[i]));
        writeFile("t.s", asmText + "\n");
        ASSERT_EQ(run("as --32 t.s -o t.o"), 0);
        ctInfoReadObject("t.o");
        EXPECT_EQ(readAll(), c.records);
    }
    // Foreign and broken files carry nothing.
    writeFile("t.o", "not an object at all, just text of some length....................");
    ctInfoReadObject("t.o");
    EXPECT_EQ(readAll(), Records{});
    writeFile("t.o", "");
    ctInfoReadObject("t.o");
    EXPECT_EQ(readAll(), Records{});
}

TEST_F(CtInfoTest, ElfWithBrokenHeadersCarriesNothing) {
    useTarget(osLinux, cpu686);
    writeModule("m.asm");
    ASSERT_EQ(run("as --32 m.asm -o m.o"), 0);
    std::string good = readFile("m.o");
    struct Patch { const char *name; size_t offset; std::string bytes; };
    const Patch patches[] = {
        {"section table far outside", 32, std::string("\xff\xff\xff\x7f", 4)},
        {"name table index too big", 50, std::string("\xff\x00", 2)},
        {"wrong header size", 40, std::string("\x10\x00", 2)},
        {"executable, not relocatable", 16, std::string("\x02\x00", 2)},
    };
    for (const Patch &p : patches) {
        std::string bad = good;
        bad.replace(p.offset, p.bytes.size(), p.bytes);
        writeFile("bad.o", bad);
        ctInfoReadObject("bad.o");
        EXPECT_EQ(readAll(), Records{}) << p.name;
    }
    writeFile("bad.o", good.substr(0, good.size() / 2));
    ctInfoReadObject("bad.o");
    EXPECT_EQ(readAll(), Records{});
}

TEST_F(CtInfoTest, ScanAppliesRecordsWithWarnings) {
    useTarget(osLinux, cpu686);
    // lib/libzz.a names yy; the object names zz, -mt and qb.
    strSetInsert(&core.libSet, "yy", 0);
    core.outFileNumber = hostFileOpen("z.asm", hfmOutput);
    coreCtInfoEmit();
    hostFileClose(core.outFileNumber);
    core.outFileNumber = 0;
    core.ctInfoStarted = zqFalse;
    strSetDestroy(&core.libSet);
    strSetCreate(&core.libSet, 16);
    ASSERT_EQ(run("as --32 z.asm -o __zq_ct.inf && ar rcs lib/libzz.a __zq_ct.inf"), 0);
    strSetInsert(&core.libSet, "zz", 0);
    coreOptionSet(optMultithreaded, zqTrue);
    coreOptionSet(optDialect, dlQb);
    core.outFileNumber = hostFileOpen("a.asm", hfmOutput);
    coreCtInfoEmit();
    hostFileClose(core.outFileNumber);
    core.outFileNumber = 0;
    coreOptionSet(optMultithreaded, zqFalse);
    coreOptionSet(optDialect, dlZq);
    ASSERT_EQ(run("as --32 a.asm -o a.o && cp a.o b.o"), 0);
    drvAddObjectInput("a.o");
    drvAddObjectInput("b.o");
    strSetInsert(&driver.linkLibPaths, libDir.c_str(), -1);

    testing::internal::CaptureStdout();
    drvScanInputCtInfo();
    std::string printed = testing::internal::GetCapturedStdout();
    std::string names;
    for (auto *e = static_cast<StringSetEntry *>(poolListFirst(&driver.linkLibs.entries)); e;
         e = static_cast<StringSetEntry *>(poolListNext(e)))
        names += std::string(e->text) + " ";
    EXPECT_EQ(names, "zz yy ");
    EXPECT_NE(coreOptionGet(optMultithreaded), 0);
    EXPECT_EQ(coreOptionGet(optDialect), dlQb);
    EXPECT_EQ(driver.cmdlineDialect, dlQb);
    // Each warning once, naming the first object.
    const std::string mt = "Object files or libraries with mixed multithreading (-mt) options";
    const std::string lang = "Object files or libraries with mixed language (-lang) options";
    EXPECT_NE(printed.find("a.o"), std::string::npos) << printed;
    EXPECT_NE(printed.find(mt), std::string::npos) << printed;
    EXPECT_EQ(printed.find(mt, printed.find(mt) + 1), std::string::npos) << printed;
    EXPECT_NE(printed.find(lang), std::string::npos) << printed;
    EXPECT_EQ(printed.find(lang, printed.find(lang) + 1), std::string::npos) << printed;
}
