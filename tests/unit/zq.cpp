// The option record, the fixed tables and the queries on them.
#include "diag.h"
#include "list.h"
#include "zq.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <set>
#include <string>

namespace {

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        coreInitDefaults();
        parser.currentProc = nullptr;
        parser.currentScope = nullptr;
        core.mainProc = nullptr;
        diagInit();
    }
    void TearDown() override {
        diagResume();
        poolListEndStrings(&core.cmdlineDefines);
        poolListEndStrings(&core.preIncludeFiles);
        poolListEndStrings(&core.includeDirs);
    }
};

TEST(CoreTables, CountsAndInvariants) {
    std::set<std::string> names;
    for (const TargetInfo &t : coreTargetTable) {
        EXPECT_TRUE(names.insert(t.name).second) << t.name;
        EXPECT_TRUE(t.wcharType == 3 || t.wcharType == 6 || t.wcharType == 12) << t.name;
        int formats = ((t.flags & tfObjElf) != 0) + ((t.flags & tfObjCoff) != 0) +
                      ((t.flags & tfObjMachO) != 0);
        EXPECT_LE(formats, 1) << t.name;
    }
    EXPECT_EQ(names.size(), 12u);
    EXPECT_STREQ(coreTargetTable[osDos].name, "dos");
    EXPECT_EQ(coreTargetTable[osDos].wcharType, 3);
    EXPECT_STREQ(coreTargetTable[osJs].name, "js");

    names.clear();
    for (const CpuInfo &c : coreCpuTable) {
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
        ASSERT_GE(c.family, 0);
        ASSERT_LT(c.family, coreArchFamilyCount);
        bool wide = c.family == afX86_64 || c.family == afAarch64 || c.family == afPowerpc64 ||
                    c.family == afPowerpc64le;
        EXPECT_EQ(c.bits, wide ? 64 : 32) << c.name;
        EXPECT_EQ(c.bigEndian != 0, c.family == afPowerpc || c.family == afPowerpc64) << c.name;
    }
    EXPECT_EQ(names.size(), 21u);

    for (int32_t f = 0; f < coreArchFamilyCount; f++)
        EXPECT_EQ(coreCpuTable[coreArchFamilyTable[f].defaultCpu].family, f)
            << coreArchFamilyTable[f].name;

    // Only the full dialect shows error lines inline.
    for (int32_t d = 0; d < coreDialectCount; d++)
        EXPECT_EQ((coreDialectTable[d].featureMask & featInlineErrorLine) != 0, d == dlZq);

    for (const LegacyTargetRow &r : coreLegacyTargets) {
        EXPECT_GE(r.osId, 0);
        EXPECT_LT(r.osId, coreTargetCount);
        EXPECT_GE(r.cpuId, 0);
        EXPECT_LT(r.cpuId, coreCpuCount);
    }
    for (const TripletArchRow &r : coreTripletArchs) {
        EXPECT_GE(r.cpuId, 0);
        EXPECT_LT(r.cpuId, coreCpuCount);
    }
    for (const TripletOsRow &r : coreTripletOses) {
        EXPECT_GE(r.osId, 0);
        EXPECT_LT(r.osId, coreTargetCount);
    }
    EXPECT_STREQ(coreTripletArchs[13].name, "ppc64  ");
    EXPECT_STREQ(coreTripletArchs[15].name, "ppc64le  ");
}

TEST(CoreTables, OptionStorageOrder) {
    // The array bounds check is stored between the error location and the
    // null-pointer check.
    EXPECT_EQ(offsetof(CoreOptions, arrayBoundCheck), 19 * sizeof(int32_t));
    EXPECT_EQ(offsetof(CoreOptions, nullPtrCheck), 20 * sizeof(int32_t));
    EXPECT_EQ(offsetof(CoreOptions, unwindInfo), 21 * sizeof(int32_t));
    EXPECT_EQ(offsetof(CoreOptions, profile), 22 * sizeof(int32_t));
    EXPECT_EQ(sizeof(CoreOptions), 42 * sizeof(int32_t));
}

TEST_F(CoreTest, Defaults) {
    for (int32_t id = 0; id < coreOptionCount; id++) {
        int32_t expected = 0;
        switch (id) {
        case optTargetOs: expected = osDos; break;
        case optCpu: expected = cpu686; break;
        case optWarnLevel: expected = 1; break;
        case optShowErrorLine: expected = zqTrue; break;
        case optMaxErrors: expected = 10; break;
        case optCtInfo: expected = zqTrue; break;
        }
        EXPECT_EQ(coreOptionGet(id), expected) << "id " << id;
    }
    EXPECT_STREQ(core.activeTarget.name, "dos");
    EXPECT_EQ(core.dialectMask, 0x200009FFu);
    EXPECT_EQ(coreCrossCompiling(), zqFalse);
    EXPECT_EQ(coreTargetLabel(), "dos");
    EXPECT_EQ(coreHostLabel(), "dos");
}

TEST_F(CoreTest, EveryIdHasItsOwnSlotAndOutOfRangeIdsAreInert) {
    auto plain = [](int32_t id) {
        return id != optStackSize && id != optTargetOs && id != optCpu && id != optDialect;
    };
    for (int32_t id = 0; id < coreOptionCount; id++) {
        if (plain(id))
            coreOptionSet(id, 1000 + id);
    }
    for (int32_t id = 0; id < coreOptionCount; id++) {
        if (plain(id)) {
            EXPECT_EQ(coreOptionGet(id), 1000 + id) << "id " << id;
        }
    }

    CoreOptions before = core.optionValues;
    for (int32_t id : {-1, 42, 1000, INT32_MIN}) {
        coreOptionSet(id, 77);
        EXPECT_EQ(coreOptionGet(id), 0);
    }
    EXPECT_EQ(std::memcmp(&before, &core.optionValues, sizeof before), 0);
}

TEST_F(CoreTest, StackSize) {
    struct Case {
        int32_t cpu, before, request, expected;
    } cases[] = {
        {cpu686, 0, 4, 32768},         {cpu686, 0, 0, 32768},
        {cpu686, 0, 100000, 100000},   {cpuX86_64, 0, 4, 65536},
        {cpu686, 0, -1, 1048576},      {cpuX86_64, 0, -1, 2097152},
        {cpu686, 40000, -1, 40000},    {cpuX86_64, 100000, -1, 100000},
        {cpuAarch64, 0, 40000, 65536}, {cpu686, 40000, 50000, 50000},
    };
    for (const Case &c : cases) {
        coreOptionSet(optCpu, c.cpu);
        core.optionValues.stackSize = c.before;
        coreOptionSet(optStackSize, c.request);
        EXPECT_EQ(coreOptionGet(optStackSize), c.expected)
            << "cpu " << c.cpu << " before " << c.before << " request " << c.request;
    }
}

TEST_F(CoreTest, TargetAndDialectSideEffects) {
    coreOptionSet(optTargetOs, osDarwin);
    EXPECT_STREQ(core.activeTarget.name, "darwin");
    EXPECT_EQ(coreObjFormatMachO(), zqTrue);
    EXPECT_EQ(coreObjFormatElf(), zqFalse);
    EXPECT_EQ(coreCrossCompiling(), zqTrue);
    coreOptionSet(optTargetOs, osLinux);
    EXPECT_EQ(coreObjFormatElf(), zqTrue);
    coreOptionSet(optTargetOs, osWin32);
    EXPECT_EQ(coreObjFormatCoff(), zqTrue);

    coreOptionSet(optDialect, dlQb);
    EXPECT_EQ(core.dialectMask, 0x2BFF0000u);
    EXPECT_STREQ(coreDialectNameAt(dlQb), "qb");
    EXPECT_EQ(coreDialectFlagsAt(dlZqlite), 0x2BFF009Du);
    EXPECT_EQ(coreDialectFlagsAt(4), 0u);
    EXPECT_STREQ(coreDialectNameAt(-1), "");
}

TEST(CoreNames, TargetLabels) {
    struct Case {
        int32_t os, cpu;
        const char *label;
    } cases[] = {
        {osDos, cpu686, "dos"},          {osDos, cpu386, "dos"},
        {osDos, cpuX86_64, "dos-x86_64"}, {osWin32, cpu686, "win32"},
        {osWin32, cpuX86_64, "win64"},   {osWin32, cpuAarch64, "win32-aarch64"},
        {osXbox, cpuPentium4, "xbox"},   {osLinux, cpu686, "linux-x86"},
        {osLinux, cpuX86_64, "linux-x86_64"}, {osLinux, cpuArmv7a, "linux-arm"},
        {osDarwin, cpuAarch64, "darwin-aarch64"}, {osJs, cpuAsmjs, "js-asmjs"},
        {osCygwin, cpu686, "cygwin-x86"}, {osFreebsd, cpuPowerpc64le, "freebsd-powerpc64le"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(coreTargetNameFor(c.os, c.cpu), c.label) << c.label;
}

TEST(CoreNames, Lookups) {
    struct Case {
        const char *text;
        int32_t cpu;
    } cpus[] = {
        {"native", cpu686}, {"32", cpu686},         {"64", cpuX86_64},
        {"386", cpu386},    {"pentium4-sse3", cpuPentium4Sse3}, {"x86-64", cpuX86_64},
        {"x86_64", cpuX86_64}, {"amd64", cpuX86_64}, {"aarch64", cpuAarch64},
        {"Aarch64", -1},    {"i686", -1},           {"", -1},
    };
    for (const Case &c : cpus)
        EXPECT_EQ(coreCpuFromName(c.text), c.cpu) << c.text;
    EXPECT_EQ(coreCpuFromName(nullptr), -1);

    struct Name {
        const char *text;
        int32_t id;
    } dialects[] = {{"zq", dlZq},   {"ZQ", dlZq},   {"DePrecated", dlDeprecated},
                    {"zqLite", dlZqlite}, {"Qb", dlQb}, {"qb ", -1}, {"", -1}, {"nosuchdialect", -1}};
    for (const Name &d : dialects)
        EXPECT_EQ(coreDialectFromName(d.text), d.id) << "'" << d.text << "'";

    EXPECT_EQ(coreOsIdFromName("linux"), osLinux);
    EXPECT_EQ(coreOsIdFromName("Linux"), -1);
    EXPECT_EQ(coreOsIdFromName("js"), osJs);
    EXPECT_EQ(coreArchFamilyFromName("powerpc64le"), afPowerpc64le);
    EXPECT_EQ(coreArchFamilyFromName("x86-64"), -1);
    EXPECT_EQ(coreArchFamilyDefaultCpu("arm"), cpuArmv7a);
    EXPECT_EQ(coreArchFamilyDefaultCpu("x86"), cpu686);
    EXPECT_EQ(coreArchFamilyDefaultCpu("mips"), -1);
}

TEST_F(CoreTest, CpuQueries) {
    struct Case {
        int32_t cpu;
        const char *name, *toolchain;
        int32_t bits, family;
        zqbool bigEndian;
    } cases[] = {
        {cpu686, "686", "i686", 32, afX86, zqFalse},
        {cpuPentium4Sse3, "pentium4-sse3", "prescott", 32, afX86, zqFalse},
        {cpuAthlon, "athlon", "athlon", 32, afX86, zqFalse},
        {cpuAarch64, "aarch64", "armv8-a", 64, afAarch64, zqFalse},
        {cpuPowerpc64, "powerpc64", "powerpc64", 64, afPowerpc64, zqTrue},
    };
    for (const Case &c : cases) {
        coreOptionSet(optCpu, c.cpu);
        EXPECT_STREQ(coreCpuName(), c.name);
        EXPECT_STREQ(coreCpuToolchainName(), c.toolchain);
        EXPECT_EQ(coreCpuBits(), c.bits);
        EXPECT_EQ(coreCpuIs64(), c.bits == 64 ? zqTrue : zqFalse);
        EXPECT_EQ(coreCpuFamily(), c.family);
        EXPECT_EQ(coreCpuBigEndian(), c.bigEndian);
    }
    EXPECT_EQ(coreDefaultCpuBits(), 32);
}

TEST_F(CoreTest, BackendNameAndVaListKind) {
    struct Case {
        int32_t backend, os, cpu;
        zqbool valistAsPointer;
        int32_t kind;
    } cases[] = {
        {beGas, osDos, cpu686, zqFalse, 1},          {beLlvm, osLinux, cpuX86_64, zqFalse, 3},
        {beLlvm, osLinux, cpu686, zqFalse, 1},       {beLlvm, osWin32, cpuX86_64, zqFalse, 1},
        {beGcc, osLinux, cpu686, zqFalse, 2},        {beGcc, osLinux, cpu686, zqTrue, 1},
        {beGcc, osWin32, cpuX86_64, zqFalse, 2},     {beGcc, osLinux, cpuX86_64, zqFalse, 3},
        {beGcc, osLinux, cpuX86_64, zqTrue, 3},      {beGcc, osLinux, cpuArmv6, zqFalse, 5},
        {beGcc, osLinux, cpuAarch64, zqFalse, 4},    {beGcc, osLinux, cpuPowerpc64, zqFalse, 2},
        {beGas64, osWin32, cpuX86_64, zqFalse, 2},   {beGas64, osLinux, cpuX86_64, zqFalse, 3},
        {beGas64, osWin32, cpuX86_64, zqTrue, 1},
    };
    for (const Case &c : cases) {
        coreOptionSet(optBackend, c.backend);
        coreOptionSet(optTargetOs, c.os);
        coreOptionSet(optCpu, c.cpu);
        coreOptionSet(optValistAsPointer, c.valistAsPointer);
        EXPECT_EQ(coreVaListKind(), c.kind)
            << "backend " << c.backend << " os " << c.os << " cpu " << c.cpu;
    }
    coreOptionSet(optBackend, beGas64);
    EXPECT_STREQ(coreBackendName(), "gas64");
    coreOptionSet(optBackend, 7);
    EXPECT_STREQ(coreBackendName(), "");
}

TEST_F(CoreTest, PathLists) {
    coreAddIncludeDir("inc");
    coreAddCmdlineDefine("X=1");
    coreAddPreInclude("pre.bi");
    char buffer[] = "second";
    coreAddIncludeDir(buffer);
    buffer[0] = 'S'; // the list keeps its own copy

    std::string dirs;
    for (void *n = poolListFirst(&core.includeDirs); n != nullptr; n = poolListNext(n))
        dirs += std::string(*(char **)n) + ";";
    EXPECT_EQ(dirs, "inc;second;");
    EXPECT_STREQ(*(char **)poolListFirst(&core.cmdlineDefines), "X=1");
    EXPECT_STREQ(*(char **)poolListFirst(&core.preIncludeFiles), "pre.bi");
}

// #lang and the pragmas that change options from a source.
TEST_F(CoreTest, OptionsFromSource) {
    // The current dialect again: nothing, even after a dialect restart.
    core.restartDone = rfDialect;
    coreOptionSetFromSource(optDialect, dlZq);
    EXPECT_EQ(core.restartRequested, 0);
    EXPECT_EQ(diagErrorCount(), 0);
    core.restartDone = 0;

    // Inside a procedure that is not the implicit main one: error 61.
    int fakeProc = 0, fakeMain = 0, fakeScope = 0;
    parser.currentProc = reinterpret_cast<SymbolRecord *>(&fakeProc);
    core.mainProc = reinterpret_cast<SymbolRecord *>(&fakeMain);
    testing::internal::CaptureStdout();
    coreOptionSetFromSource(optDialect, dlQb);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("error 61"), std::string::npos) << out;
    EXPECT_EQ(coreOptionGet(optDialect), dlZq);

    // Inside a scope block of the implicit main procedure: error 96.
    parser.currentProc = core.mainProc;
    parser.currentScope = reinterpret_cast<SymbolRecord *>(&fakeScope);
    parser.stmtCounter++; // one error is shown per statement
    testing::internal::CaptureStdout();
    coreOptionSetFromSource(optDialect, dlQb);
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("error 96"), std::string::npos) << out;
    EXPECT_EQ(coreOptionGet(optDialect), dlZq);
    parser.currentScope = nullptr;

    // -forcelang wins: warning 30.
    core.optionValues.dialectForced = zqTrue;
    testing::internal::CaptureStdout();
    coreOptionSetFromSource(optDialect, dlQb);
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("warning 30"), std::string::npos) << out;
    EXPECT_EQ(coreOptionGet(optDialect), dlZq);
    core.optionValues.dialectForced = zqFalse;

    // After a dialect restart: warning 31.
    core.restartDone = rfDialect;
    testing::internal::CaptureStdout();
    coreOptionSetFromSource(optDialect, dlQb);
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("warning 31"), std::string::npos) << out;
    EXPECT_EQ(coreOptionGet(optDialect), dlZq);
    core.restartDone = 0;

    // Accepted: the dialect changes, a dialect restart is requested and
    // diagnostics stay quiet until the module is compiled again.
    coreOptionSetFromSource(optDialect, dlQb);
    EXPECT_EQ(coreOptionGet(optDialect), dlQb);
    EXPECT_EQ(core.dialectMask, 0x2BFF0000u);
    EXPECT_EQ(core.restartRequested & rfDialect, rfDialect);
    EXPECT_EQ(core.restartPending & rfDialect, 0);
    testing::internal::CaptureStdout();
    diagError(1, false, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    diagResume();

    coreOptionSetFromSource(optMsBitfields, zqTrue);
    coreOptionSetFromSource(optLookup108, zqTrue);
    EXPECT_EQ(coreOptionGet(optMsBitfields), zqTrue);
    EXPECT_EQ(coreOptionGet(optLookup108), zqTrue);

    // Any other option cannot be changed from a source.
    diagInit();
    parser.stmtCounter++;
    testing::internal::CaptureStdout();
    coreOptionSetFromSource(optCpu, cpuX86_64);
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("error 21"), std::string::npos) << out;
    EXPECT_EQ(coreOptionGet(optCpu), cpu686);
}

} // namespace
