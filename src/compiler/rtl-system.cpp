// rtl-system: the declarations of program start and end, the start-up CPU
// check, profiling, and the operating-system, thread and dynamic-library
// procedures that programs call by keyword.
#include "rtl-tables.h"

#include <string>

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "rtl-build.h"
#include "rtl.h"
#include "symb-const.h"

namespace {

constexpr DeclParamSlot constLong = byVal(cst(btLong));
constexpr DeclParamSlot constString = byRef(cst(btString));
constexpr DeclParamSlot handle = byVal(ptrTo(btAny));

constexpr uint32_t threadFlags = DeclFeatureBit0 | DeclQbPrefixed;
constexpr uint32_t dirFlags = DeclOverloaded | DeclQbPrefixed;

// A synchronisation keyword taking its handles.
constexpr DeclTableRow sync(const char *name, const char *alias,
                            std::initializer_list<DeclParamSlot> params)
{
    return declRow(name, alias, btLong, ccDefault, nullptr, threadFlags, params);
}

} // namespace

extern constexpr DeclTableRow rtlSystemDeclTable[] = {
    declRow("zq_CpuDetect", nullptr, btUlong, ccCdecl, nullptr, DeclX86Only),
    // argument count, argument vector, dialect
    declRow("zq_Init", nullptr, btAny, ccDefault, nullptr, 0,
            {byVal(btLong), byVal(ptrTo(ptrTo(btZstring))), byVal(btLong)}),
    declRow("zq_InitSignals", nullptr, btAny, ccDefault, nullptr, 0),
    declRow("zq___main", "__main", btAny, ccCdecl, nullptr, 0),
    // exit code
    declRow("zq_End", nullptr, btAny, ccDefault, nullptr, 0, {constLong}),
    declRow("zq_atexit", "atexit", btLong, ccCdecl, nullptr, 0, {handle}),
    declRow("command", "zq_Command", btString, ccDefault, nullptr, DeclSuffixName,
            {byValOpt(cst(btLong), -1)}),
    declRow("curdir", "zq_CurDir", btString, ccDefault, nullptr, DeclQbPrefixed),
    declRow("exepath", "zq_ExePath", btString, ccDefault, nullptr, DeclQbPrefixed),
    declRow("timer", "zq_Timer", btDouble, ccDefault, nullptr, 0),
    declRow("time", "zq_Time", btString, ccDefault, nullptr, DeclSuffixName),
    declRow("date", "zq_Date", btString, ccDefault, nullptr, DeclSuffixName),
    declRow("shell", "zq_Shell", btLong, ccDefault, nullptr, 0, {byRefOpt(cst(btString), 0)}),
    // SYSTEM and STOP end the program through the same procedure as END, so
    // they share its declaration: no result.
    declRow("system", "zq_End", btAny, ccDefault, nullptr, 0, {byValOpt(cst(btLong), 0)}),
    declRow("stop", "zq_End", btAny, ccDefault, nullptr, 0, {byValOpt(cst(btLong), 0)}),
    // program, arguments
    declRow("run", "zq_Run", btLong, ccDefault, nullptr, 0,
            {constString, byRefOpt(cst(btString), 0)}),
    declRow("chain", "zq_Chain", btLong, ccDefault, nullptr, 0, {constString}),
    declRow("exec", "zq_Exec", btLong, ccDefault, nullptr, DeclQbPrefixed,
            {constString, constString}),
    declRow("environ", "zq_GetEnviron", btString, ccDefault, nullptr, DeclSuffixName,
            {constString}),
    declRow("setenviron", "zq_SetEnviron", btLong, ccDefault, nullptr, 0, {constString}),
    // milliseconds (-1: until a key is pressed)
    declRow("sleep", "zq_Sleep", btLong, ccDefault, nullptr, DeclOverloaded | DeclQbPrefixed,
            {byValOpt(cst(btLong), -1)}),
    declRow("sleep", "zq_SleepQB", btLong, ccDefault, nullptr, DeclOverloaded | DeclQbOnly,
            {byValOpt(cst(btLong), -1)}),
    // milliseconds, whether a key may end the wait
    declRow("sleep", "zq_SleepEx", btLong, ccDefault, nullptr,
            DeclOverloaded | DeclErrorResult, {constLong, constLong}),
    // the next name: out attributes
    declRow("dir", "zq_DirNext", btString, ccDefault, nullptr, dirFlags,
            {byValOpt(ptrTo(btLong), 0)}),
    declRow("dir", "zq_DirNext64", btString, ccDefault, nullptr, dirFlags,
            {byVal(ptrTo(btLongint))}),
    declRow("dir", "zq_DirNext", btString, ccDefault, nullptr, dirFlags, {byRef(btLong)}),
    declRow("dir", "zq_DirNext64", btString, ccDefault, nullptr, dirFlags, {byRef(btLongint)}),
    // the first name: pattern, attributes to match, out attributes
    declRow("dir", "zq_Dir", btString, ccDefault, nullptr, dirFlags,
            {constString, byValOpt(cst(btLong), 33), byValOpt(ptrTo(btLong), 0)}),
    declRow("dir", "zq_Dir64", btString, ccDefault, nullptr, dirFlags,
            {constString, byValOpt(cst(btLong), 33), byVal(ptrTo(btLongint))}),
    declRow("dir", "zq_Dir", btString, ccDefault, nullptr, dirFlags,
            {constString, byValOpt(cst(btLong), 33), byRef(btLong)}),
    declRow("dir", "zq_Dir64", btString, ccDefault, nullptr, dirFlags,
            {constString, byValOpt(cst(btLong), 33), byRef(btLongint)}),
    declRow("settime", "zq_SetTime", btLong, ccDefault, nullptr, 0, {constString}),
    declRow("setdate", "zq_SetDate", btLong, ccDefault, nullptr, 0, {constString}),
    // procedure (taking its parameter), parameter, stack size
    declRow("threadcreate", "zq_ThreadCreate", ptrTo(btAny), ccDefault, rtlCbThreadsUsed,
            threadFlags,
            {byValProcPtr(1), byVal(ptrTo(btAny)), protoResult(btAny),
             byValOpt(ptrTo(btAny), 0), byValOpt(cst(btInteger), 0)}),
    declRow("threadwait", "zq_ThreadWait", btLong, ccDefault, rtlCbThreadsUsed, threadFlags,
            {handle}),
    // procedure, calling-convention code, 0, argument count, then per argument
    // its type codes and the address of its value
    declRow("zq_ThreadCall", nullptr, ptrTo(btAny), ccCdecl, rtlCbThreadCallLibs, threadFlags,
            {handle, constLong, byVal(cst(btInteger)), constLong, varArgs()}),
    declRow("mutexcreate", "zq_MutexCreate", ptrTo(btAny), ccDefault, nullptr, threadFlags),
    sync("mutexdestroy", "zq_MutexDestroy", {handle}),
    sync("mutexlock", "zq_MutexLock", {handle}),
    sync("mutexunlock", "zq_MutexUnlock", {handle}),
    declRow("condcreate", "zq_CondCreate", ptrTo(btAny), ccDefault, nullptr, threadFlags),
    sync("conddestroy", "zq_CondDestroy", {handle}),
    sync("condsignal", "zq_CondSignal", {handle}),
    sync("condbroadcast", "zq_CondBroadcast", {handle}),
    // condition, mutex
    sync("condwait", "zq_CondWait", {handle, handle}),
    declRow("dylibload", "zq_DylibLoad", ptrTo(btAny), ccDefault, nullptr, DeclQbPrefixed,
            {constString}),
    // A symbol's address is a pointer on every target.
    declRow("dylibsymbol", "zq_DylibSymbol", ptrTo(btAny), ccDefault, nullptr,
            DeclOverloaded | DeclQbPrefixed, {handle, constString}),
    declRow("dylibsymbol", "zq_DylibSymbolByOrd", ptrTo(btAny), ccDefault, nullptr,
            DeclOverloaded | DeclQbPrefixed, {handle, byVal(cst(btShort))}),
    declRow("dylibfree", "zq_DylibFree", btLong, ccDefault, nullptr, DeclQbPrefixed, {handle}),
    declRow("beep", "zq_Beep", btLong, ccDefault, nullptr, 0),
    declRow("mkdir", "zq_MkDir", btLong, ccDefault, nullptr, 0, {constString}),
    declRow("rmdir", "zq_RmDir", btLong, ccDefault, nullptr, 0, {constString}),
    declRow("chdir", "zq_ChDir", btLong, ccDefault, nullptr, 0, {constString}),
    declEnd(),
};

// The profiler's entry hook: mcount, or _mcount on 64-bit Windows.
extern constexpr DeclTableRow rtlProfileDeclTable[] = {
    declRow("zq_mcount", "mcount", btAny, ccCdecl, nullptr, 0),
    declEnd(),
};

extern constexpr DeclTableRow rtlProfileWin64DeclTable[] = {
    declRow("zq_mcount", "_mcount", btAny, ccCdecl, nullptr, 0),
    declEnd(),
};

extern constexpr DeclTableRow rtlProfileStartDeclTable[] = {
    declRow("zq__monstartup", "_monstartup", btAny, ccCdecl, nullptr, 0),
    declEnd(),
};

void rtlSystemInit()
{
    rtlLoadDeclTable(rtlSystemDeclTable);
}

void rtlProfileInit()
{
    if (coreOptionGet(optTargetOs) == osWin32 && coreCpuIs64())
        rtlLoadDeclTable(rtlProfileWin64DeclTable);
    else
        rtlLoadDeclTable(rtlProfileDeclTable);
    rtlLoadDeclTable(rtlProfileStartDeclTable);
}

// ---- program start and end -------------------------------------------------

// PRINT of a message on its own line, then END 1; false when END failed.
static bool printAndEnd(const std::string &text)
{
    SymbolRecord *lit = symtabStringLiteral(text.c_str(), -1);
    rtlBuildPrint(rtlIntConst(0), zqFalse, zqFalse, astMakeVar(lit, 0, typeNone, nullptr),
                  zqFalse);
    SyntaxNode *end = rtlCallWith(rpiEnd, "zq_End", {{rtlLongConst(1)}});
    if (!end)
        return false;
    rtlAddStatement(end);
    return true;
}

// The family the processor reports (the top four bits of zq_CpuDetect) must
// be at least the one the code was generated for; with SSE code the SSE and
// SSE2 bits must both be set. Otherwise the program says so and ends with 1.
zqbool rtlEmitCpuCheck()
{
    static const char *const names[] = {"386", "486", "586", "686"};
    int32_t level = coreOptionGet(optCpu);
    if (level > 3)
        level = 3;
    if (level < 0)
        level = 0;

    SymbolRecord *familyOk = rtlNewLabel();
    SyntaxNode *family = astMakeBinOp(opShr, rtlCallWith(rpiCpuDetect, "zq_CpuDetect", {}),
                                      rtlUintConst(28), nullptr, bopResultReg);
    rtlAddStatement(astMakeBinOp(opGe, family, rtlUintConst(uint64_t(level) + 3), familyOk, 0));
    if (!printAndEnd(std::string("This program requires at least a ") + names[level] +
                     " to run."))
        return zqFalse;
    rtlAddStatement(astMakeLabel(familyOk, zqTrue));

    if (coreOptionGet(optFpu) == 1) {
        constexpr uint64_t sseBits = 0x6000000;
        SymbolRecord *sseOk = rtlNewLabel();
        SyntaxNode *bits = astMakeBinOp(opAnd, rtlCallWith(rpiCpuDetect, "zq_CpuDetect", {}),
                                        rtlUintConst(sseBits), nullptr, bopResultReg);
        rtlAddStatement(astMakeBinOp(opEq, bits, rtlUintConst(sseBits), sseOk, 0));
        if (!printAndEnd("This program requires SSE and SSE2 instructions to run."))
            return zqFalse;
        rtlAddStatement(astMakeLabel(sseOk, zqTrue));
    }
    return zqTrue;
}

void rtlBuildProfileStart()
{
    rtlAddStatement(rtlCallWith(rpiMonstartup, "zq__monstartup", {}));
}

SyntaxNode *rtlBuildProfileCount()
{
    return rtlCallWith(rpiMcount, "zq_mcount", {});
}

// main's first statements: the C run-time set-up the default backend needs
// on win32, zq_Init with the arguments and the dialect, and with error
// checking the signal handlers and the processor check.
SyntaxNode *rtlBuildProgramInit(SyntaxNode *argc, SyntaxNode *argv)
{
    int32_t os = coreOptionGet(optTargetOs);
    if (coreOptionGet(optBackend) == beGas) {
        if ((os == osWin32 || os == osCygwin) && coreOptionGet(optProfile))
            rtlBuildProfileStart();
        if (os == osWin32)
            rtlAddStatement(rtlCallWith(rpiMain, "zq___main", {}));
    }

    if (!argc)
        argc = rtlLongConst(0);
    // The C output declares main's vector as char**: it reaches the runtime
    // as a plain pointer, which every backend passes on unchanged.
    if (argv) {
        SyntaxNode *plain = astMakeConversion(typeAddPtr(btAny), nullptr, argv, convExplicit, nullptr);
        if (plain)
            argv = plain;
    } else {
        argv = astMakeIntConst(0, typeAddPtr(btAny), nullptr);
    }
    SyntaxNode *init = rtlCallWith(rpiInit, "zq_Init",
                                   {{argc}, {argv}, {rtlLongConst(coreOptionGet(optDialect))}});
    SyntaxNode *kept = rtlAddStatement(init);

    if (coreOptionGet(optOutputKind) != 2 && coreOptionGet(optErrorCheck)) {
        rtlAddStatement(rtlCallWith(rpiInitSignals, "zq_InitSignals", {}));
        if (coreCpuFamily() == afX86)
            rtlEmitCpuCheck();
    }
    return kept;
}

zqbool rtlBuildProgramEnd(SyntaxNode *exitCode)
{
    SyntaxNode *end = rtlCallWith(rpiEnd, "zq_End", {{exitCode ? exitCode : rtlLongConst(0)}});
    if (!end)
        return zqFalse;
    rtlAddStatement(end);
    return zqTrue;
}

SyntaxNode *rtlBuildAtExit(SyntaxNode *procAddress)
{
    return rtlCallWith(rpiAtexit, "zq_atexit", {{procAddress}});
}
