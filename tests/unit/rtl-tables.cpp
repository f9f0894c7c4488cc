// Unit tests of the declaration tables of errors, graphics, math, memory,
// type test, system, profiling, console, DATA, GOSUB and setjmp: their row
// counts and invariants, and what a module declares from them per dialect,
// target and CPU.
#include "symb-fixture.h"

#include <cstring>
#include <set>
#include <string>

#include "ast.h"
#include "rtl-decl.h"
#include "rtl-tables.h"
#include "symb-lookup.h"
#include "symb-proc.h"

namespace {

struct TableCase {
    const char *name;
    const DeclTableRow *table;
    int32_t rows;
};

const TableCase tables[] = {
    {"console", rtlConsoleDeclTable, 16},
    {"DATA", rtlDataDeclTable, 14},
    {"errors", rtlErrorDeclTable, 16},
    {"graphics", rtlGfxDeclTable, 70},
    {"GOSUB", rtlGosubDeclTable, 4},
    {"setjmp", rtlSetJmpDeclTable, 1},
    {"setjmp win32", rtlSetJmpWin32DeclTable, 1},
    {"setjmp win64", rtlSetJmpWin64DeclTable, 1},
    {"math", rtlMathDeclTable, 30},
    {"memory", rtlMemoryDeclTable, 11},
    {"type test", rtlTypeTestDeclTable, 1},
    {"profiling", rtlProfileDeclTable, 1},
    {"profiling win64", rtlProfileWin64DeclTable, 1},
    {"profiling start", rtlProfileStartDeclTable, 1},
    {"system", rtlSystemDeclTable, 53},
};

constexpr uint32_t knownFlags = DeclOverloaded | DeclErrorResult | DeclFeatureBit0 |
                                DeclSuffixName | DeclQbPrefixed | DeclQbOnly |
                                DeclNonDefaultDialect | DeclDefaultDialectOnly |
                                DeclSideEffectFree | DeclX86Only;

bool typeWordValid(TypeWord t)
{
    if (t == typeNone)
        return true;
    if (t & ~(typeLowMask | typeConstMask))
        return false;
    if (typeBase(t) >= typeTableRowCount)
        return false;
    // Const only on the level the callee reads.
    TypeWord c = t & typeConstMask;
    return c == 0 || c == (1u << (typeConstShift + typePtrDepth(t)));
}

TEST(RtlTables, CountsAndInvariants)
{
    for (const TableCase &tc : tables) {
        SCOPED_TRACE(tc.name);
        EXPECT_EQ(declRowCount(tc.table), tc.rows);
        for (const DeclTableRow *row = tc.table; row->name; row++) {
            SCOPED_TRACE(row->name);
            EXPECT_TRUE(row->callConv == ccDefault || row->callConv == ccCdecl);
            EXPECT_EQ(row->flags & ~knownFlags, 0u);
            EXPECT_TRUE(typeWordValid(row->resultType));
            ASSERT_GE(row->paramCount, 0);
            ASSERT_LE(row->paramCount, declMaxParams);
            // An error-code result is an integer.
            if (row->flags & DeclErrorResult) {
                EXPECT_TRUE(row->resultType == btLong || row->resultType == btInteger);
            }
            // Overload sets with braced names have only overloaded members.
            if (row->name[0] == '{') {
                EXPECT_TRUE(row->flags & DeclOverloaded);
                EXPECT_NE(row->alias, nullptr);
            }
            for (int32_t i = row->paramCount; i < declMaxParams; i++) {
                const DeclParamSlot &s = row->params[i];
                EXPECT_TRUE(s.type == 0 && s.mode == 0 && s.optional == 0 && s.defaultValue == 0);
            }
            for (int32_t i = 0; i < row->paramCount; i++) {
                const DeclParamSlot &s = row->params[i];
                SCOPED_TRACE(i);
                EXPECT_TRUE(typeWordValid(s.type));
                EXPECT_TRUE(s.mode >= pmByVal && s.mode <= pmVarArg);
                // "..." is the last parameter and has no type of its own.
                if (s.mode == pmVarArg) {
                    EXPECT_EQ(i, row->paramCount - 1);
                    EXPECT_EQ(s.type, typeNone);
                }
                if (s.optional && typeLow(s.type) == ptrTo(btFunction)) {
                    // The prototype's parameters and its result slot fit in the row.
                    int32_t n = s.defaultValue;
                    ASSERT_GE(n, 0);
                    ASSERT_LT(i + n + 1, row->paramCount);
                    for (int32_t k = i + 1; k <= i + n; k++)
                        EXPECT_TRUE(row->params[k].mode >= pmByVal &&
                                    row->params[k].mode <= pmVarArg);
                    EXPECT_TRUE(typeWordValid(row->params[i + n + 1].type));
                    i += n + 1;
                }
            }
        }
    }
}

// The name under which a row is declared in a dialect.
std::string declaredName(const DeclTableRow *row, int32_t dialect)
{
    if ((row->flags & DeclQbPrefixed) && dialect == dlQb)
        return std::string("__") + row->name;
    return row->name;
}

// Every table this module's areas load, with the dialects and targets that
// load it.
bool tableLoaded(const DeclTableRow *table, int32_t dialect, TargetChoice target)
{
    bool gosub = coreDialectFlagsAt(dialect) & 0x10000;
    bool win32 = target.os == osWin32;
    bool is64 = coreCpuTable[target.cpu].bits == 64;
    if (table == rtlGosubDeclTable)
        return gosub;
    if (table == rtlSetJmpDeclTable)
        return gosub && !win32;
    if (table == rtlSetJmpWin32DeclTable)
        return gosub && win32 && !is64;
    if (table == rtlSetJmpWin64DeclTable)
        return gosub && win32 && is64;
    if (table == rtlProfileDeclTable)
        return !(win32 && is64);
    if (table == rtlProfileWin64DeclTable)
        return win32 && is64;
    return true;
}

void loadAreas()
{
    rtlConsoleInit();
    rtlDataInit();
    rtlErrorsInit();
    rtlGraphicsInit();
    rtlMathInit();
    rtlMemoryInit();
    rtlProfileInit();
    rtlSystemInit();
    if (core.dialectMask & 0x10000)
        rtlGosubInit();
    rtlTypeTestInit();
}

// A module with its symbol table and syntax trees (the defaults of optional
// parameters are trees), into which the areas load their tables.
class RtlTablesLoaded : public SymbolTableTest {
protected:
    void start(int32_t dialect, TargetChoice target)
    {
        if (treesStarted)
            astShutdown();
        symtabProcsInstallHooks();
        startModule(dialect, target);
        astStartup();
        treesStarted = true;
        loadAreas();
    }

    void TearDown() override
    {
        if (treesStarted)
            astShutdown();
        treesStarted = false;
        SymbolTableTest::TearDown();
    }

    bool treesStarted = false;
};

struct LoadCase {
    int32_t dialect;
    TargetChoice target;
    int32_t procs; // runtime procedures declared from these tables
};

constexpr TargetChoice linux32 = {osLinux, cpu686, beGas};
constexpr TargetChoice win64 = {osWin32, cpuX86_64, beGas64};

const LoadCase loadCases[] = {
    {dlZq, dos32, 207},     {dlZq, win32, 207},          {dlZq, linux32, 207},
    {dlZq, linux64, 206},   {dlZq, win64, 206},          {dlDeprecated, dos32, 206},
    {dlZqlite, dos32, 211}, {dlZqlite, linux64, 210},    {dlQb, dos32, 203},
    {dlQb, linux64, 202},   {dlQb, win32, 203},
};

// The runtime procedures declared under a name in the global namespace.
std::set<SymbolRecord *> procsNamed(const std::string &name)
{
    std::set<SymbolRecord *> found;
    for (LookupResult *r = symtabLookupIn(&symtab.globalNs, name.c_str(), 0, 0); r; r = r->next)
        for (SymbolRecord *s = r->symbol; s; s = s->nextSame)
            if (s->symClass == scProc)
                for (SymbolRecord *o = s; o; o = o->proc.nextOverload)
                    found.insert(o);
    return found;
}

// Each module declares exactly the rows its dialect, target and CPU allow,
// each once and without a duplicate, under its qb name where it has one.
TEST_F(RtlTablesLoaded, EachDialectAndTargetDeclaresItsRows)
{
    for (const LoadCase &c : loadCases) {
        SCOPED_TRACE(std::string(coreDialectNameAt(c.dialect)) + " os " +
                     std::to_string(c.target.os) + " cpu " + std::to_string(c.target.cpu));
        start(c.dialect, c.target);
        EXPECT_EQ(diagErrorCount(), 0);

        std::set<SymbolRecord *> all;
        int32_t expected = 0;
        for (const TableCase &tc : tables) {
            if (!tableLoaded(tc.table, c.dialect, c.target))
                continue;
            for (const DeclTableRow *row = tc.table; row->name; row++) {
                std::set<SymbolRecord *> named = procsNamed(declaredName(row, c.dialect));
                bool aliasSeen = false;
                const char *alias = row->alias ? row->alias : row->name;
                for (SymbolRecord *s : named)
                    aliasSeen |= s->alias && std::strcmp(s->alias, alias) == 0;
                if (rtlRowIsActive(row)) {
                    expected++;
                    EXPECT_TRUE(aliasSeen) << row->name << " -> " << alias;
                }
                all.insert(named.begin(), named.end());
            }
        }
        EXPECT_EQ(expected, c.procs);
        EXPECT_EQ(int32_t(all.size()), c.procs);
        for (SymbolRecord *s : all)
            EXPECT_TRUE(s->status & ssRtlProc) << s->id;
    }
}

struct GateCase {
    int32_t dialect;
    TargetChoice target;
    const char *name;
    const char *alias; // null: no procedure of that name
};

const GateCase gateCases[] = {
    // qb names carry "__" and keep the plain runtime symbol.
    {dlQb, dos32, "__screenres", "zq_GfxScreenRes"},
    {dlQb, dos32, "screenres", nullptr},
    {dlZq, dos32, "screenres", "zq_GfxScreenRes"},
    {dlQb, dos32, "__erfn", "zq_ErrorGetFuncName"},
    {dlQb, dos32, "__allocate", "malloc"},
    {dlQb, dos32, "allocate", nullptr},
    // A qb-only twin: plain inkey is the qb form there.
    {dlQb, dos32, "inkey", "zq_InkeyQB"},
    {dlQb, dos32, "__inkey", "zq_Inkey"},
    {dlZq, dos32, "inkey", "zq_Inkey"},
    {dlQb, dos32, "stick", "zq_GfxStickQB"},
    {dlZqlite, dos32, "stick", nullptr},
    // Dialect-chosen twins.
    {dlZq, dos32, "zq_GfxGet", "zq_GfxGet"},
    {dlZq, dos32, "zq_GfxGetQB", nullptr},
    {dlDeprecated, dos32, "zq_GfxGetQB", "zq_GfxGetQB"},
    {dlDeprecated, dos32, "zq_GfxGet", nullptr},
    {dlQb, dos32, "zq_GfxGetQB", "zq_GfxGetQB"},
    {dlZq, dos32, "bload", "zq_GfxBload"},
    {dlQb, dos32, "bload", "zq_GfxBloadQB"},
    {dlZqlite, dos32, "zq_GfxImageCreate", nullptr},
    {dlQb, dos32, "__zq_GfxImageCreateQB", "zq_GfxImageCreateQB"},
    // Threads need feature bit 0: not in qb.
    {dlQb, dos32, "__threadcreate", nullptr},
    {dlQb, dos32, "threadcreate", nullptr},
    {dlQb, dos32, "__zq_ThreadCall", nullptr},
    {dlZq, dos32, "threadcreate", "zq_ThreadCreate"},
    {dlZqlite, dos32, "mutexlock", "zq_MutexLock"},
    // The CPU check only for x86.
    {dlZq, dos32, "zq_CpuDetect", "zq_CpuDetect"},
    {dlZq, linux64, "zq_CpuDetect", nullptr},
    // GOSUB and setjmp only with the GOSUB feature, setjmp by target.
    {dlZq, dos32, "zq_GosubPush", nullptr},
    {dlDeprecated, dos32, "zq_SetJmp", nullptr},
    {dlZqlite, dos32, "zq_GosubPush", "zq_GosubPush"},
    {dlZqlite, dos32, "zq_SetJmp", "setjmp"},
    {dlQb, win32, "zq_SetJmp", "_setjmp"},
    {dlZqlite, win64, "zq_SetJmp", "_setjmp"},
    // The profiler hook by target and CPU.
    {dlZq, dos32, "zq_mcount", "mcount"},
    {dlZq, win32, "zq_mcount", "mcount"},
    {dlZq, win64, "zq_mcount", "_mcount"},
    {dlZq, linux64, "zq__monstartup", "_monstartup"},
    // C-library routines keep their own names.
    {dlZq, dos32, "{abs}", "llabs"},
    {dlZq, dos32, "zq_Pow", "pow"},
};

TEST_F(RtlTablesLoaded, GatedRowsAppearWhereTheirFlagsAllow)
{
    for (const GateCase &c : gateCases) {
        SCOPED_TRACE(std::string(coreDialectNameAt(c.dialect)) + " " + c.name);
        start(c.dialect, c.target);
        std::set<SymbolRecord *> named = procsNamed(c.name);
        if (!c.alias) {
            EXPECT_TRUE(named.empty());
            continue;
        }
        bool seen = false;
        for (SymbolRecord *s : named)
            seen |= s->alias && std::strcmp(s->alias, c.alias) == 0;
        EXPECT_TRUE(seen);
    }
}

TEST_F(RtlTablesLoaded, RowAttributesReachTheSymbols)
{
    start(dlZq, win32);
    auto only = [](const char *name) {
        std::set<SymbolRecord *> s = procsNamed(name);
        return s.size() == 1 ? *s.begin() : nullptr;
    };
    SymbolRecord *put = only("zq_GfxPut");
    ASSERT_NE(put, nullptr);
    EXPECT_TRUE(put->status & ssErrorResult);
    EXPECT_EQ(put->proc.rtlCallback, rtlCbGraphicsUsed);
    EXPECT_EQ(put->proc.callConv, ccStdcall); // the win32 default
    SymbolRecord *chk = only("zq_NullPtrChk");
    ASSERT_NE(chk, nullptr);
    EXPECT_TRUE(chk->status & ssNoSideEffects);
    SymbolRecord *cmd = only("command");
    ASSERT_NE(cmd, nullptr);
    EXPECT_TRUE(cmd->attrs & saSuffixed);
    SymbolRecord *blend = only("zq_hPutAlpha");
    ASSERT_NE(blend, nullptr);
    EXPECT_EQ(blend->proc.callConv, ccCdecl);
    SymbolRecord *out = only("out");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->proc.rtlCallback, rtlCbPortIoLibs);
    SymbolRecord *mouse = only("setmouse");
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->proc.rtlCallback, nullptr);
    SymbolRecord *rnd = only("rnd");
    ASSERT_NE(rnd, nullptr);
    EXPECT_EQ(rnd->proc.rtlCallback, rtlCbRandomLibs);
    // THREADCREATE's first parameter is a procedure pointer with a prototype;
    // its other two are optional.
    SymbolRecord *tc = only("threadcreate");
    ASSERT_NE(tc, nullptr);
    EXPECT_EQ(tc->proc.paramCount, 3);
    EXPECT_EQ(tc->proc.optParamCount, 2);
    EXPECT_EQ(tc->proc.rtlCallback, rtlCbThreadsUsed);
    SymbolRecord *first = tc->proc.params.head;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(typeLow(first->type), ptrTo(btFunction));
    EXPECT_NE(first->subtype, nullptr);
    // The variadic part of zq_ThreadCall becomes a pointer to any.
    SymbolRecord *call = only("zq_ThreadCall");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->proc.rtlCallback, rtlCbThreadCallLibs);
    ASSERT_NE(call->proc.params.tail, nullptr);
    EXPECT_EQ(call->proc.params.tail->param.mode, pmVarArg);
    // The GET array is passed by descriptor with any number of dimensions.
    SymbolRecord *get = only("zq_GfxGet");
    ASSERT_NE(get, nullptr);
    ASSERT_NE(get->proc.params.tail, nullptr);
    EXPECT_EQ(get->proc.params.tail->param.mode, pmByDesc);
    EXPECT_EQ(get->proc.params.tail->param.dimCount, -1);
}

} // namespace
