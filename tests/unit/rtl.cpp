// Unit tests of the runtime-procedure declarations: the tables' counts and
// invariants, which rows a module declares per dialect and target, the
// parameters made from the slots, the cached lookup by index, overloaded
// runtime calls, the length and size arguments, the callbacks, and the
// string-assignment routes.
#include "module-fixture.h"

#include <string>
#include <vector>

#include "ast-areas.h"
#include "ast-expr.h"
#include "hash.h"
#include "rtl-decl.h"
#include "rtl-tables.h"
#include "symb-lookup.h"
#include "symb-overload.h"
#include "symb-type.h"

namespace {

struct TargetCase {
    const char *name;
    int32_t os, cpu, backend;
};

constexpr TargetCase dosX86 = {"dos", osDos, cpu686, beGas};
constexpr TargetCase win32X86 = {"win32", osWin32, cpu686, beGas};
constexpr TargetCase linuxX86 = {"linux-x86", osLinux, cpu686, beGas};
constexpr TargetCase linuxX64 = {"linux-x86_64", osLinux, cpuX86_64, beGas64};
constexpr TargetCase allTargets[] = {dosX86, win32X86, linuxX86, linuxX64};
constexpr int32_t allDialects[] = {dlZq, dlDeprecated, dlZqlite, dlQb};

bool isWin32(const TargetCase &t) { return t.os == osWin32; }
bool is64(const TargetCase &t) { return t.cpu == cpuX86_64; }
bool hasGosub(int32_t dialect) { return dialect == dlZqlite || dialect == dlQb; }

// Every declaration table with its row count and when the loader takes it.
struct TableCase {
    const char *name;
    const DeclTableRow *rows;
    int32_t count;
    bool (*loaded)(int32_t dialect, const TargetCase &target);
};

bool always(int32_t, const TargetCase &) { return true; }
bool gosubOnly(int32_t d, const TargetCase &) { return hasGosub(d); }
bool setjmpPlain(int32_t d, const TargetCase &t) { return hasGosub(d) && !isWin32(t); }
bool setjmpWin32(int32_t d, const TargetCase &t) { return hasGosub(d) && isWin32(t) && !is64(t); }
bool setjmpWin64(int32_t d, const TargetCase &t) { return hasGosub(d) && isWin32(t) && is64(t); }
bool mcountPlain(int32_t, const TargetCase &t) { return !(isWin32(t) && is64(t)); }
bool mcountWin64(int32_t, const TargetCase &t) { return isWin32(t) && is64(t); }

const TableCase allTables[] = {
    {"arrays", rtlArrayDeclTable, 16, always},
    {"console", rtlConsoleDeclTable, 16, always},
    {"data", rtlDataDeclTable, 14, always},
    {"errors", rtlErrorDeclTable, 16, always},
    {"files", rtlFileDeclTable, 71, always},
    {"graphics", rtlGfxDeclTable, 70, always},
    {"gosub", rtlGosubDeclTable, 4, gosubOnly},
    {"setjmp", rtlSetJmpDeclTable, 1, setjmpPlain},
    {"setjmp win32", rtlSetJmpWin32DeclTable, 1, setjmpWin32},
    {"setjmp win64", rtlSetJmpWin64DeclTable, 1, setjmpWin64},
    {"math", rtlMathDeclTable, 30, always},
    {"memory", rtlMemoryDeclTable, 11, always},
    {"type test", rtlTypeTestDeclTable, 1, always},
    {"print", rtlPrintDeclTable, 54, always},
    {"profile", rtlProfileDeclTable, 1, mcountPlain},
    {"profile win64", rtlProfileWin64DeclTable, 1, mcountWin64},
    {"profile start", rtlProfileStartDeclTable, 1, always},
    {"strings", rtlStringDeclTable, 189, always},
    {"system", rtlSystemDeclTable, 53, always},
};

constexpr uint32_t knownFlags = DeclOverloaded | DeclErrorResult | DeclFeatureBit0 |
                                DeclSuffixName | DeclQbPrefixed | DeclQbOnly |
                                DeclNonDefaultDialect | DeclDefaultDialectOnly |
                                DeclSideEffectFree | DeclX86Only;

TEST(RtlTables, CountsAndInvariants)
{
    int32_t total = 0;
    for (const TableCase &table : allTables) {
        SCOPED_TRACE(table.name);
        EXPECT_EQ(declRowCount(table.rows), table.count);
        total += declRowCount(table.rows);
        for (const DeclTableRow *row = table.rows; row->name; row++) {
            SCOPED_TRACE(row->name);
            EXPECT_TRUE(row->callConv == declDefaultCc || row->callConv == ccCdecl);
            EXPECT_EQ(row->flags & ~knownFlags, 0u);
            ASSERT_GE(row->paramCount, 0);
            ASSERT_LE(row->paramCount, declMaxParams);
            for (int32_t i = 0; i < row->paramCount; i++) {
                const DeclParamSlot &slot = row->params[i];
                bool procPtr = slot.optional && typeLow(slot.type) == btFunction + typePtrLevel;
                if (procPtr) {
                    // The prototype's parameters and its result fit in the row.
                    EXPECT_GE(slot.defaultValue, 0);
                    EXPECT_LT(i + slot.defaultValue + 1, row->paramCount);
                    i += slot.defaultValue + 1;
                    continue;
                }
                EXPECT_GE(slot.mode, pmByVal);
                EXPECT_LE(slot.mode, pmVarArg);
                if (slot.mode == pmVarArg) {
                    EXPECT_EQ(i, row->paramCount - 1) << "variadic slot not last";
                }
            }
            for (int32_t i = row->paramCount; i < declMaxParams; i++)
                EXPECT_EQ(row->params[i].mode, pmNone) << "slot past the count is used";
        }
    }
    EXPECT_EQ(total, 551);
}

// How many parameters a row declares: a prototype's slots are not its own.
int32_t declaredParamCount(const DeclTableRow *row)
{
    int32_t n = 0;
    for (int32_t i = 0; i < row->paramCount; i++, n++) {
        const DeclParamSlot &slot = row->params[i];
        if (slot.optional && typeLow(slot.type) == btFunction + typePtrLevel)
            i += slot.defaultValue + 1;
    }
    return n;
}

// The procedure a row becomes in the current module, or null.
SymbolRecord *declaredFor(const DeclTableRow *row)
{
    std::string name = row->name;
    if ((row->flags & DeclQbPrefixed) && core.optionValues.dialect == dlQb)
        name = "__" + name;
    std::string alias = row->alias ? row->alias : row->name;
    for (LookupResult *r = symtabLookupIn(&symtab.globalNs, name.c_str(), zqFalse, zqFalse); r;
         r = r->next)
        for (SymbolRecord *s = r->symbol; s; s = s->nextSame)
            for (SymbolRecord *p = s; p; p = (p->procFlags & pfOverloaded) ? p->proc.nextOverload
                                                                           : nullptr) {
                if (p->symClass == scProc && p->alias && alias == p->alias &&
                    p->proc.paramCount == declaredParamCount(row))
                    return p;
                if (p == p->proc.nextOverload)
                    break;
            }
    return nullptr;
}

// When a row is to be declared: its table is loaded and its flags allow it.
bool rowExpected(const DeclTableRow *row, int32_t dialect, const TargetCase &target)
{
    if ((row->flags & DeclFeatureBit0) && dialect == dlQb)
        return false;
    if ((row->flags & DeclX86Only) && is64(target))
        return false;
    bool active = true;
    if (row->flags & DeclQbOnly)
        active = dialect == dlQb;
    if (row->flags & DeclDefaultDialectOnly)
        active = dialect == dlZq;
    if (row->flags & DeclNonDefaultDialect)
        active = dialect != dlZq;
    return active;
}

int32_t countRuntimeProcs()
{
    int32_t n = 0;
    for (SymbolRecord *s = symtab.globalNs.table.members.head; s; s = s->next)
        if (s->symClass == scProc && (s->status & ssRtlProc) && !(s->status & ssProcPtrProto))
            n++;
    return n;
}

class RtlModule : public ModuleTest {
protected:
    void startFor(int32_t dialect, const TargetCase &target)
    {
        if (started) {
            coreModuleFinish();
            started = false;
        }
        resetCore();
        core.optionValues.targetOs = target.os;
        core.optionValues.cpu = target.cpu;
        core.optionValues.backend = target.backend;
        core.optionValues.dialect = dialect;
        core.optionValues.maxErrors = 1000;
        core.optionValues.warnLevel = 0;
        coreApplyDialect();
        coreApplyTarget();
        startModule();
    }
};

// How many runtime procedures a module declares, per dialect and target.
TEST_F(RtlModule, DeclaredCountPerDialectAndTarget)
{
    struct Case {
        int32_t dialect;
        TargetCase target;
        int32_t expected;
    };
    const Case cases[] = {
        {dlZq, dosX86, 531},         {dlZq, win32X86, 531},         {dlZq, linuxX86, 531},
        {dlZq, linuxX64, 530},       {dlDeprecated, dosX86, 530},   {dlDeprecated, win32X86, 530},
        {dlDeprecated, linuxX86, 530}, {dlDeprecated, linuxX64, 529}, {dlZqlite, dosX86, 535},
        {dlZqlite, win32X86, 535},   {dlZqlite, linuxX86, 535},     {dlZqlite, linuxX64, 534},
        {dlQb, dosX86, 533},         {dlQb, win32X86, 533},         {dlQb, linuxX86, 533},
        {dlQb, linuxX64, 532},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(coreDialectNameAt(c.dialect)) + " " + c.target.name);
        startFor(c.dialect, c.target);
        EXPECT_EQ(diagErrorCount(), 0);
        EXPECT_EQ(countRuntimeProcs(), c.expected);
    }
}

// Every row is declared exactly where its table is loaded and its flags
// allow it, under its "__" name for prefixed rows in qb.
TEST_F(RtlModule, EveryRowAppearsExactlyWhereItsFlagsAllow)
{
    for (int32_t dialect : allDialects)
        for (const TargetCase &target : allTargets) {
            startFor(dialect, target);
            for (const TableCase &table : allTables)
                for (const DeclTableRow *row = table.rows; row->name; row++) {
                    bool expected = table.loaded(dialect, target) &&
                                    rowExpected(row, dialect, target);
                    EXPECT_EQ(declaredFor(row) != nullptr, expected)
                        << coreDialectNameAt(dialect) << " " << target.name << " "
                        << table.name << " " << row->name << " -> "
                        << (row->alias ? row->alias : row->name);
                }
        }
}

// The qb twins of a prefixed row: "__inkey" calls zq_Inkey, plain inkey the
// qb procedure; other dialects have inkey -> zq_Inkey only.
TEST_F(RtlModule, QbPrefixedNamesKeepThePlainSymbol)
{
    startFor(dlQb, dosX86);
    SymbolRecord *prefixed = symtabLookupClassIn(&symtab.globalNs, "__zq_BoolToStr", scProc,
                                                 zqFalse, zqFalse);
    ASSERT_NE(prefixed, nullptr);
    EXPECT_STREQ(prefixed->alias, "zq_BoolToStr");
    EXPECT_EQ(symtabLookupClassIn(&symtab.globalNs, "zq_BoolToStr", scProc, zqFalse, zqFalse),
              nullptr);
    // A builder asking for the plain name finds it through the "__" retry.
    EXPECT_EQ(rtlFindProc("zq_BoolToStr", rpiBoolToStr), prefixed);
    EXPECT_EQ(diagErrorCount(), 0);
    SymbolRecord *qbOnly = symtabLookupClassIn(&symtab.globalNs, "zq_IntToStrQB", scProc,
                                               zqFalse, zqFalse);
    ASSERT_NE(qbOnly, nullptr);

    startFor(dlZq, dosX86);
    EXPECT_EQ(symtabLookupClassIn(&symtab.globalNs, "__zq_BoolToStr", scProc, zqFalse, zqFalse),
              nullptr);
    SymbolRecord *plain = symtabLookupClassIn(&symtab.globalNs, "zq_BoolToStr", scProc,
                                              zqFalse, zqFalse);
    ASSERT_NE(plain, nullptr);
    EXPECT_STREQ(plain->alias, "zq_BoolToStr");
}

// The parameters the slots make: defaults by type, by-descriptor dimension
// counts, no-type slots, procedure-pointer prototypes, status and attributes.
TEST_F(RtlModule, ParametersFromTheSlots)
{
    startFor(dlZq, linuxX86);
    auto param = [](SymbolRecord *proc, int32_t n) {
        SymbolRecord *p = proc->proc.params.head;
        for (int32_t i = 1; p && i < n; i++)
            p = p->next;
        return p;
    };

    SymbolRecord *strInit = rtlFindProc("zq_StrInit", rpiStrInit);
    ASSERT_NE(strInit, nullptr);
    EXPECT_EQ(strInit->proc.paramCount, 5);
    EXPECT_EQ(strInit->type, TypeWord(btString));
    SyntaxNode *fixedDefault = param(strInit, 5)->param.defaultValue;
    ASSERT_NE(fixedDefault, nullptr);
    EXPECT_EQ(fixedDefault->kind, nkConst);
    EXPECT_EQ(fixedDefault->payload[0], 1);
    EXPECT_EQ(param(strInit, 1)->param.defaultValue, nullptr);
    EXPECT_EQ(param(strInit, 1)->param.mode, pmByRef);

    // A whole-number float default becomes a floating constant.
    SymbolRecord *randomize = symtabLookupClassIn(&symtab.globalNs, "randomize", scProc, zqFalse,
                                                  zqFalse);
    ASSERT_NE(randomize, nullptr);
    SyntaxNode *seed = param(randomize, 1)->param.defaultValue;
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(typeLow(seed->dtype), TypeWord(btDouble));
    double seedValue = 0;
    std::memcpy(&seedValue, &seed->payload[0], sizeof seedValue);
    EXPECT_EQ(seedValue, -1.0);

    // An optional string parameter defaults to the empty literal.
    SymbolRecord *shell = symtabLookupClassIn(&symtab.globalNs, "shell", scProc, zqFalse, zqFalse);
    ASSERT_NE(shell, nullptr);
    EXPECT_NE(param(shell, 1)->param.defaultValue, nullptr);

    // By descriptor: any number of dimensions.
    SymbolRecord *erase = rtlFindProc("zq_ArrayErase", rpiArrayErase);
    ASSERT_NE(erase, nullptr);
    EXPECT_EQ(param(erase, 1)->param.mode, pmByDesc);
    EXPECT_EQ(param(erase, 1)->param.dimCount, -1);

    // A variadic slot of no type stands for a pointer to any; with the const
    // bit it stays as written.
    SymbolRecord *redimObj = rtlFindProc("zq_ArrayRedimObj", rpiArrayRedimObj);
    ASSERT_NE(redimObj, nullptr);
    EXPECT_EQ(param(redimObj, 6)->type, TypeWord(btAny + typePtrLevel));
    EXPECT_EQ(param(redimObj, 6)->param.mode, pmVarArg);
    SymbolRecord *redimEx = rtlFindProc("zq_ArrayRedimEx", rpiArrayRedimEx);
    ASSERT_NE(redimEx, nullptr);
    EXPECT_EQ(param(redimEx, 6)->type, typeNone | declConst);

    // A procedure-pointer slot takes the following slots as its prototype,
    // with the target's default calling convention.
    SymbolRecord *thread = symtabLookupClassIn(&symtab.globalNs, "threadcreate", scProc, zqFalse,
                                               zqFalse);
    ASSERT_NE(thread, nullptr);
    SymbolRecord *procParam = param(thread, 1);
    EXPECT_EQ(typeLow(procParam->type), TypeWord(btFunction + typePtrLevel));
    ASSERT_NE(procParam->subtype, nullptr);
    EXPECT_NE(procParam->subtype->status & ssProcPtrProto, 0u);
    EXPECT_EQ(procParam->subtype->proc.paramCount, 1);
    EXPECT_EQ(procParam->subtype->proc.callConv, core.activeTarget.defaultCallConv);
    EXPECT_EQ(procParam->param.defaultValue, nullptr);
    EXPECT_EQ(thread->proc.rtlCallback, &rtlCbThreadsUsed);

    // Calling conventions, status bits and attributes from the row.
    SymbolRecord *chr = rtlFindProc("zq_CHR", rpiCHR);
    ASSERT_NE(chr, nullptr);
    EXPECT_EQ(chr->proc.callConv, int32_t(ccCdecl));
    EXPECT_EQ(strInit->proc.callConv, core.activeTarget.defaultCallConv);
    SymbolRecord *boundChk = rtlFindProc("zq_ArrayBoundChk", rpiArrayBoundChk);
    ASSERT_NE(boundChk, nullptr);
    EXPECT_NE(boundChk->status & ssNoSideEffects, 0u);
    EXPECT_NE(strInit->status & ssRtlProc, 0u);
    SymbolRecord *space = symtabLookupClassIn(&symtab.globalNs, "space", scProc, zqFalse, zqFalse);
    ASSERT_NE(space, nullptr);
    EXPECT_NE(space->attrs & saSuffixed, 0u);
    EXPECT_STREQ(space->alias, "zq_SPACE");
    SymbolRecord *lprint = rtlFindProc("zq_LPrintInt", rpiLPrintInt);
    ASSERT_NE(lprint, nullptr);
    EXPECT_EQ(lprint->proc.rtlCallback, &rtlCbPrinterLibs);
}

// rtlFindProc: one lookup per index and module; a gated-out name reports
// error 8 at every request; a new module starts with an empty cache.
TEST_F(RtlModule, FindProcCachesByIndexUntilTheModuleEnds)
{
    startFor(dlZq, dosX86);
    SymbolRecord *assign = rtlFindProc("zq_StrAssign", rpiStrAssign);
    ASSERT_NE(assign, nullptr);
    EXPECT_STREQ(assign->alias, "zq_StrAssign");
    // The slot answers without a lookup, whatever name is passed.
    EXPECT_EQ(rtlFindProc("no_such_proc", rpiStrAssign), assign);
    EXPECT_EQ(diagErrorCount(), 0);

    // zq has no qb-only rows: every request looks up and reports again.
    parser.stmtCounter++;
    EXPECT_EQ(rtlFindProc("zq_IntToStrQB", rpiIntToStrQB), nullptr);
    EXPECT_EQ(diagErrorCount(), 1);
    parser.stmtCounter++;
    EXPECT_EQ(rtlFindProc("zq_IntToStrQB", rpiIntToStrQB), nullptr);
    EXPECT_EQ(diagErrorCount(), 2);

    // After the module ends the slot is empty again.
    startFor(dlZq, dosX86);
    EXPECT_EQ(rtlFindProc("no_such_proc", rpiStrAssign), nullptr);
    EXPECT_EQ(diagErrorCount(), 1);
    SymbolRecord *fresh = rtlFindProc("zq_StrAssign", rpiStrAssign);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(rtlFindProc("zq_StrAssign", rpiStrAssign), fresh);
}

// The numbers the call builders request, at the edges of every group and
// around the unused gaps, with the declared name each passes: the number is
// the enumerator's, and the name is declared where a builder asks for it.
TEST_F(RtlModule, RequestedIndicesMatchTheirDeclaredNames)
{
    struct Case {
        int32_t number;
        RuntimeProcIndex index;
        const char *name;
    };
    const Case cases[] = {
        {0, rpiStrInit, "zq_StrInit"},
        {19, rpiWstrToStr, "zq_WstrToStr"},
        {26, rpiVALBOOL, "zq_VALBOOL"},
        {27, rpiValint, "valint"},
        {31, rpiVal, "val"},
        {46, rpiCVLONGINTFROMD, "zq_CVLONGINTFROMD"},
        {47, rpiStrMid, "zq_StrMid"},
        {71, rpiStrSwap, "zq_StrSwap"},
        {72, rpiWstrAlloc, "zq_WstrAlloc"},
        {77, rpiWstrAssignToA_Init, "zq_WstrAssignToA_Init"},
        {115, rpiWstrSwap, "zq_WstrSwap"},
        {116, rpiDivdi3, "zq___divdi3"},
        {120, rpiFixunsdfdi, "zq___fixunsdfdi"},
        {121, rpiArrayDestructObj, "zq_ArrayDestructObj"},
        {136, rpiArrayBoundChk, "zq_ArrayBoundChk"},
        {137, rpiNullPtrChk, "zq_NullPtrChk"},
        {138, rpiIsTypeOf, "zq_IsTypeOf"},
        {139, rpiCpuDetect, "zq_CpuDetect"},
        {142, rpiMain, "zq___main"},
        {144, rpiAtexit, "zq_atexit"},
        {145, rpiDataRestore, "zq_DataRestore"},
        {152, rpiDataReadLongint, "zq_DataReadLongint"},
        {153, rpiDataReadUByte, "zq_DataReadUByte"},
        {158, rpiDataReadDouble, "zq_DataReadDouble"},
        {159, rpiPow, "zq_Pow"},
        {160, rpiPrintVoid, "zq_PrintVoid"},
        {174, rpiLPrintVoid, "zq_LPrintVoid"},
        {188, rpiPrintSPC, "zq_PrintSPC"},
        {190, rpiWriteVoid, "zq_WriteVoid"},
        {203, rpiWriteWstr, "zq_WriteWstr"},
        {204, rpiPrintUsingInit, "zq_PrintUsingInit"},
        {213, rpiLPrintUsingInit, "zq_LPrintUsingInit"},
        {214, rpiConsoleView, "zq_ConsoleView"},
        {217, rpiPageSet, "zq_PageSet"},
        {219, rpiMemSwap, "zq_MemSwap"},
        {220, rpiMemCopyClear, "zq_MemCopyClear"},
        {222, rpiAllocate, "allocate"},
        {223, rpiDeallocate, "deallocate"},
        {224, rpiFileOpen, "zq_FileOpen"},
        {233, rpiFileOpenQB, "zq_FileOpenQB"},
        {239, rpiFilePutStrLarge, "zq_FilePutStrLarge"},
        {242, rpiFilePutArray, "zq_FilePutArray"},
        {247, rpiFileGetStrLarge, "zq_FileGetStrLarge"},
        {255, rpiFileGetStrLargeIOB, "zq_FileGetStrLargeIOB"},
        {264, rpiFileWstrInput, "zq_FileWstrInput"},
        {288, rpiRename, "zq_rename"},
        {291, rpiWidthFile, "zq_WidthFile"},
        {292, rpiErrorThrowAt, "zq_ErrorThrowAt"},
        {300, rpiErrorSetFuncName, "zq_ErrorSetFuncName"},
        {301, rpiGfxPset, "zq_GfxPset"},
        {317, rpiGfxPut, "zq_GfxPut"},
        {318, rpiHPutTrans, "zq_hPutTrans"},
        {327, rpiHPutCustom, "zq_hPutCustom"},
        {329, rpiGfxGetQB, "zq_GfxGetQB"},
        {333, rpiGfxImageCreateQB, "zq_GfxImageCreateQB"},
        {334, rpiMcount, "zq_mcount"},
        {335, rpiMonstartup, "zq__monstartup"},
        {336, rpiGosubPush, "zq_GosubPush"},
        {340, rpiSetJmp, "zq_SetJmp"},
        {341, rpiSgn, "{sgn}"},
        {346, rpiAbs, "{abs}"},
        {349, rpiAtan2, "{atan2}"},
        {366, rpiThreadCall, "zq_ThreadCall"},
    };
    EXPECT_EQ(int32_t(rpiCount), 367);
    // zqlite on 32-bit x86 declares every one of them: GOSUB, threads, the
    // CPU check and the non-zq GET and IMAGECREATE forms.
    startFor(dlZqlite, linuxX86);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(int32_t(c.index), c.number);
        SymbolRecord *proc = rtlFindProc(c.name, c.index);
        ASSERT_NE(proc, nullptr);
        EXPECT_EQ(proc->symClass, scProc);
    }
    EXPECT_EQ(diagErrorCount(), 0);
}

TEST_F(RtlModule, FindProcInQbReportsThePrefixedName)
{
    startFor(dlQb, dosX86);
    EXPECT_EQ(rtlFindProc("zq_GfxGet", rpiGfxGet), nullptr); // zq dialect only
    EXPECT_EQ(diagErrorCount(), 1);
    EXPECT_NE(rtlFindProc("zq_GfxGetQB", rpiGfxGetQB), nullptr);
}

// A row whose name and parameters repeat one already declared: error 4,
// the other rows still load.
TEST_F(RtlModule, DuplicateRowReportsAndLoadingGoesOn)
{
    static constexpr DeclTableRow extra[] = {
        declRow("zq_StrLen", nullptr, btInteger, ccDefault, nullptr, 0,
                {byRef(cst(btAny)), byVal(cst(btInteger))}),
        declRow("zq_TestOnlyProc", nullptr, btLong, ccDefault, nullptr, DeclErrorResult,
                {byValOpt(cst(btLong), -7)}),
        declEnd(),
    };
    startFor(dlZq, dosX86);
    rtlLoadDeclTable(extra);
    EXPECT_EQ(diagErrorCount(), 1);
    SymbolRecord *added = symtabLookupClassIn(&symtab.globalNs, "zq_TestOnlyProc", scProc,
                                              zqFalse, zqFalse);
    ASSERT_NE(added, nullptr);
    EXPECT_NE(added->status & ssErrorResult, 0u);
    SyntaxNode *def = added->proc.params.head->param.defaultValue;
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->payload[0], -7); // sign-extended
}

// Overloaded runtime calls pick the closest member for one or two operands.
TEST_F(RtlModule, OverloadedCallPicksTheClosestMember)
{
    startFor(dlZq, dosX86);
    SymbolRecord *abs = rtlFindProc("{abs}", rpiAbs);
    ASSERT_NE(abs, nullptr);
    struct Case {
        SyntaxNode *operand;
        const char *alias;
    };
    const Case cases[] = {
        {astMakeIntConst(-3, btLong, nullptr), "abs"},
        {astMakeIntConst(-3, btLongint, nullptr), "llabs"},
        {astMakeFloatConst(-1.5, btSingle), "fabsf"},
        {astMakeFloatConst(-1.5, btDouble), "fabs"},
    };
    for (const Case &c : cases) {
        SyntaxNode *call = rtlBuildOverloadedCall(abs, c.operand, nullptr);
        ASSERT_NE(call, nullptr) << c.alias;
        ASSERT_NE(call->sym, nullptr);
        EXPECT_STREQ(call->sym->alias, c.alias);
    }
    SymbolRecord *atan2 = rtlFindProc("{atan2}", rpiAtan2);
    ASSERT_NE(atan2, nullptr);
    SyntaxNode *call = rtlBuildOverloadedCall(atan2, astMakeFloatConst(1.0, btDouble),
                                              astMakeFloatConst(2.0, btDouble));
    ASSERT_NE(call, nullptr);
    EXPECT_STREQ(call->sym->alias, "atan2");
    EXPECT_EQ(diagErrorCount(), 0);
}

// Length arguments of string operands, and size arguments.
TEST(RtlArgs, StringLengthAndSize)
{
    struct Case {
        TypeWord argType;  // the type passed in
        TypeWord symType;  // the operand's symbol's type (btAny: no symbol)
        int64_t symLength;
        int64_t expected;
    };
    const int64_t wchar = 4; // see below: linux target
    const Case cases[] = {
        {btByte, btAny, 0, 0},
        {btUbyte, btUbyte, 1, 0},
        {btZstring, btZstring, 20, 20},
        {btZstring, btAny, 0, 0},                  // no symbol: NUL-terminated
        {btZstring, btZstring + typePtrLevel, 8, 0}, // symbol of another type
        {btFixString, btFixString, 10, 10},
        {btWstring, btWstring, 40, 40 / wchar},
        {btString, btString, 12, -1},
        {btZstring + typePtrLevel, btZstring + typePtrLevel, 8, -1},
        {btLong, btLong, 4, -1},
    };
    resetCore();
    core.optionValues.targetOs = osLinux;
    core.optionValues.cpu = cpu686;
    coreApplyTarget();
    diagInit();
    symtabInit(zqTrue);
    ASSERT_EQ(symtabTypeSize(btWstring, nullptr), wchar);
    for (const Case &c : cases) {
        SymbolRecord sym{};
        sym.type = c.symType;
        sym.length = c.symLength;
        SyntaxNode node{};
        node.dtype = c.argType;
        node.sym = c.symType == btAny ? nullptr : &sym;
        EXPECT_EQ(rtlCalcStrLenArg(&node, c.argType), c.expected)
            << "type " << c.argType << " symbol type " << c.symType;
    }
    SymbolRecord text{};
    text.type = btZstring;
    text.length = 20;
    SyntaxNode node{};
    node.dtype = btZstring;
    node.sym = &text;
    EXPECT_EQ(rtlCalcArgSize(&node), 20);
    node.dtype = btLong;
    EXPECT_EQ(rtlCalcArgSize(&node), 4);
    node.dtype = btDouble;
    EXPECT_EQ(rtlCalcArgSize(&node), 8);
    symtabEnd();
}

std::vector<std::string> libraries()
{
    std::vector<std::string> names;
    for (void *p = poolListFirst(&core.libSet.entries); p; p = poolListNext(p))
        names.push_back(static_cast<StringSetEntry *>(p)->text);
    return names;
}

void clearLibraries()
{
    strSetDestroy(&core.libSet);
    strSetCreate(&core.libSet, 16);
}

using Libs = std::vector<std::string>;

// The library callbacks add their libraries once per compile pass, on the
// targets that need them; the option callbacks set optGfx/optMultithreaded.
TEST_F(RtlModule, CallbacksAddLibrariesOncePerPass)
{
    struct Case {
        const char *name;
        DeclRowCallback callback;
        TargetCase target;
        Libs expected;
    };
    const Case cases[] = {
        {"printer win32", rtlCbPrinterLibs, win32X86, {"winspool", "gdi32"}},
        {"printer dos", rtlCbPrinterLibs, dosX86, {}},
        {"port io win32", rtlCbPortIoLibs, win32X86, {"advapi32"}},
        {"port io linux", rtlCbPortIoLibs, linuxX86, {}},
        {"random win32", rtlCbRandomLibs, win32X86, {"advapi32"}},
        {"random linux64", rtlCbRandomLibs, linuxX64, {}},
        {"threadcall dos", rtlCbThreadCallLibs, dosX86, {"ffi"}},
        {"threadcall linux64", rtlCbThreadCallLibs, linuxX64, {"ffi"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startFor(dlZq, c.target);
        core.restartsAccepted++; // a new pass: every latch is open again
        clearLibraries();
        EXPECT_EQ(c.callback(nullptr), zqTrue);
        EXPECT_EQ(libraries(), c.expected);
        // The same pass: nothing is added again.
        clearLibraries();
        c.callback(nullptr);
        EXPECT_EQ(libraries(), Libs{});
        // The next pass adds them once more.
        core.restartsAccepted++;
        c.callback(nullptr);
        EXPECT_EQ(libraries(), c.expected);
    }

    startFor(dlZq, dosX86);
    core.optionValues.gfx = zqFalse;
    core.optionValues.multithreaded = zqFalse;
    EXPECT_EQ(rtlCbGraphicsUsed(nullptr), zqTrue);
    EXPECT_EQ(core.optionValues.gfx, zqTrue);
    EXPECT_EQ(core.optionValues.multithreaded, zqFalse);
    EXPECT_EQ(rtlCbThreadsUsed(nullptr), zqTrue);
    EXPECT_EQ(core.optionValues.multithreaded, zqTrue);
    core.optionValues.multithreaded = zqFalse;
    rtlCbThreadCallLibs(nullptr);
    EXPECT_EQ(core.optionValues.multithreaded, zqTrue);
}

// A CALL of a procedure runs its callback: LPRINT adds the printer libraries.
TEST_F(RtlModule, BuildingACallRunsTheRowCallback)
{
    startFor(dlZq, win32X86);
    core.restartsAccepted++;
    clearLibraries();
    SymbolRecord *lprint = rtlFindProc("zq_LPrintVoid", rpiLPrintVoid);
    ASSERT_NE(lprint, nullptr);
    SyntaxNode *call = astMakeCall(lprint, nullptr);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(libraries(), (Libs{"winspool", "gdi32"}));
}

// A string assignment is routed by the destination first: a wide buffer
// only ever receives wide text, a narrow one narrow text.
TEST(RtlStrings, AssignmentRoutes)
{
    struct Case {
        zqbool wideTarget, wideSource;
        const char *assign, *init;
    };
    const Case cases[] = {
        {zqFalse, zqFalse, "zq_StrAssign", "zq_StrInit"},
        {zqTrue, zqFalse, "zq_WstrAssignFromA", "zq_WstrAssignFromA"},
        {zqFalse, zqTrue, "zq_WstrAssignToA", "zq_WstrAssignToA_Init"},
        {zqTrue, zqTrue, "zq_WstrAssign", "zq_WstrAssign"},
    };
    for (const Case &c : cases) {
        const StrAssignRoute *route = rtlStrAssignRoute(c.wideTarget, c.wideSource);
        ASSERT_NE(route, nullptr);
        EXPECT_STREQ(route->assignName, c.assign);
        EXPECT_STREQ(route->initName, c.init);
    }
    // Each route's index names the row of its name in the strings table,
    // and a wide destination is always given a procedure writing wide text.
    for (const StrAssignRoute &route : rtlStrAssignRoutes) {
        for (const char *name : {route.assignName, route.initName}) {
            const DeclTableRow *row = rtlStringDeclTable;
            while (row->name && std::string(row->name) != name)
                row++;
            ASSERT_NE(row->name, nullptr) << name;
            TypeWord firstParam = typeLow(row->params[0].type);
            if (route.wideTarget)
                EXPECT_EQ(firstParam, TypeWord(btWstring + typePtrLevel)) << name;
            else
                EXPECT_EQ(firstParam, TypeWord(btAny)) << name;
        }
    }
    EXPECT_EQ(rtlStrAssignRoute(zqTrue, zqTrue)->assignIndex, int32_t(rpiWstrAssign));
    EXPECT_EQ(rtlStrAssignRoute(zqFalse, zqTrue)->initIndex, int32_t(rpiWstrAssignToA_Init));
    EXPECT_EQ(rtlStrAssignRoute(zqFalse, zqFalse)->initIndex, int32_t(rpiStrInit));
}

} // namespace
