// rtl-decl: turns the runtime declaration tables into procedure symbols of
// the module's global namespace, and finds them again by RuntimeProcIndex
// through a cache that lives for one module.
#include "rtl-decl.h"

#include <string>

#include "ast-areas.h"
#include "ast-expr.h"
#include "diag.h"
#include "list.h"
#include "rtl.h"
#include "symb-lookup.h"
#include "symb-overload.h"
#include "symb-proc.h"
#include "symb-type.h"
#include "symb.h"
#include "zq-module.h"

// A latch of a declaration callback: set when its work was done for the
// module being compiled. The libraries go into the module's own library
// set, so every module starts with its latches clear (and a restart of the
// run, which compiles the modules again, clears them too).
struct ModuleLatch {
    zqbool done;
    int32_t restartCount;
};

struct RtlDeclState {
    PoolList argPool;                 // ArgNodes of rtlBuildOverloadedCall
    zqbool started;
    SymbolRecord *procCache[rpiCount];
    ModuleLatch printerLibs, portIoLibs, randomLibs, threadCallLibs;
};

static RtlDeclState rtlDecl;

// The dialect feature bit that admits the rows marked DeclFeatureBit0.
constexpr uint32_t featDeclRows = 0x1;

// ---- loading ---------------------------------------------------------------

zqbool rtlRowIsActive(const DeclTableRow *row)
{
    bool active = true;
    if ((row->flags & DeclFeatureBit0) && !(core.dialectMask & featDeclRows))
        active = false;
    if ((row->flags & DeclX86Only) && coreCpuFamily() != afX86)
        active = false;
    if (!active)
        return zqFalse;
    int32_t dialect = core.optionValues.dialect;
    if (row->flags & DeclQbOnly)
        active = dialect == dlQb;
    if (row->flags & DeclDefaultDialectOnly)
        active = dialect == dlZq;
    if (row->flags & DeclNonDefaultDialect)
        active = dialect != dlZq;
    return active ? zqTrue : zqFalse;
}

static bool isProcPtrSlot(const DeclParamSlot &slot)
{
    return typeLow(slot.type) == btFunction + typePtrLevel;
}

// The default expression of an optional slot (null when not optional).
static SyntaxNode *slotDefault(const DeclParamSlot &slot)
{
    if (!slot.optional)
        return nullptr;
    switch (typeLow(slot.type)) {
    case btSingle:
    case btDouble:
        return astMakeFloatConst(double(slot.defaultValue), slot.type);
    case btString:
        return astMakeZstrLiteral(nullptr);
    default:
        return astMakeIntConst(int64_t(slot.defaultValue), slot.type, nullptr);
    }
}

static TypeWord slotParamType(const DeclParamSlot &slot)
{
    return slot.type == typeNone ? TypeWord(btAny + typePtrLevel) : slot.type;
}

static int32_t slotDimCount(const DeclParamSlot &slot)
{
    return slot.mode == pmByDesc ? -1 : 0;
}

// The prototype of an optional procedure-pointer slot at params[at]: its
// defaultValue slots that follow are the prototype's parameters, the slot
// after them its result. *next receives the index past all of them.
static SymbolRecord *slotPrototype(const DeclTableRow *row, int32_t at, int32_t *next)
{
    const DeclParamSlot &slot = row->params[at];
    int32_t count = slot.defaultValue;
    int32_t last = at + count + 1; // the result slot
    if (count < 0 || last >= row->paramCount || last >= declMaxParams) {
        diagErrorAt(21, row->name, 0, 1, nullptr);
        *next = row->paramCount;
        return nullptr;
    }
    SymbolRecord *shell = symtabNewProcShell(nullptr);
    for (int32_t k = at + 1; k < last; k++) {
        const DeclParamSlot &p = row->params[k];
        SymbolRecord *param = symtabAddParam(shell, nullptr, p.type, nullptr, slotDimCount(p),
                                             p.mode, 0);
        if (param)
            symtabSetParamDefault(shell, param, slotDefault(p));
    }
    *next = last + 1;
    return symtabGetProcPtrType(shell, row->params[last].type, nullptr, 0, 0,
                                core.activeTarget.defaultCallConv);
}

static void loadRow(const DeclTableRow *row)
{
    int32_t callConv = row->callConv == declDefaultCc ? core.activeTarget.defaultCallConv
                                                      : row->callConv;
    SymbolRecord *shell = symtabNewProcShell(nullptr);
    int32_t count = row->paramCount < declMaxParams ? row->paramCount : declMaxParams;
    for (int32_t i = 0; i < count;) {
        const DeclParamSlot &slot = row->params[i];
        SymbolRecord *proto = nullptr;
        SyntaxNode *def = nullptr;
        int32_t next = i + 1;
        if (slot.optional && isProcPtrSlot(slot))
            proto = slotPrototype(row, i, &next);
        else
            def = slotDefault(slot);
        SymbolRecord *param = symtabAddParam(shell, nullptr, slotParamType(slot), proto,
                                             slotDimCount(slot), slot.mode, 0);
        if (param)
            symtabSetParamDefault(shell, param, def);
        i = next;
    }

    uint32_t attrs = (row->flags & DeclSuffixName) ? uint32_t(saSuffixed) : 0u;
    uint32_t procFlags = (row->flags & DeclOverloaded) ? uint32_t(pfOverloaded) : 0u;
    const char *name = row->name;
    const char *alias = row->alias;
    std::string prefixed;
    if ((row->flags & DeclQbPrefixed) && core.optionValues.dialect == dlQb) {
        if (!alias)
            alias = row->name;
        prefixed = std::string("__") + row->name;
        name = prefixed.c_str();
    }
    if (!alias)
        alias = name;

    SymbolRecord *proc = symtabCreateProcHere(shell, name, alias, row->resultType, nullptr,
                                              attrs, procFlags, callConv,
                                              pcoDefined | pcoRuntime);
    if (!proc) {
        symtabFreeProcShell(shell);
        diagErrorAt(4, row->name, 0, dfTextAfterComma, nullptr);
        return;
    }
    proc->proc.rtlCallback = row->callback;
    if (row->flags & DeclErrorResult)
        proc->status |= ssErrorResult;
    if (row->flags & DeclSideEffectFree)
        proc->status |= ssNoSideEffects;
}

void rtlLoadDeclTable(const DeclTableRow *table)
{
    if (!table)
        return;
    for (const DeclTableRow *row = table; row->name; row++)
        if (rtlRowIsActive(row))
            loadRow(row);
}

// ---- start and end ---------------------------------------------------------

void rtlInitAll()
{
    if (rtlDecl.started)
        rtlEndAll();
    poolListInit(&rtlDecl.argPool, 32, int32_t(sizeof(ArgNode)), plfLinkFree | plfUsedList);
    rtlDecl.started = zqTrue;
    for (SymbolRecord *&slot : rtlDecl.procCache)
        slot = nullptr;
    rtlDecl.printerLibs = rtlDecl.portIoLibs = rtlDecl.randomLibs = rtlDecl.threadCallLibs =
        ModuleLatch{zqFalse, coreRestartCount()};

    rtlArraysInit();
    rtlConsoleInit();
    rtlDataInit();
    rtlErrorsInit();
    rtlFilesInit();
    rtlGraphicsInit();
    rtlMacrosInit();
    rtlMathInit();
    rtlMemoryInit();
    rtlPrintInit();
    rtlProfileInit();
    rtlStringsInit();
    rtlSystemInit();
    if (core.dialectMask & featGosub)
        rtlGosubInit();
    rtlTypeTestInit();
}

void rtlEndAll()
{
    if (rtlDecl.started) {
        poolListEnd(&rtlDecl.argPool);
        rtlDecl.started = zqFalse;
    }
    for (SymbolRecord *&slot : rtlDecl.procCache)
        slot = nullptr;
}

// ---- lookup ----------------------------------------------------------------

static SymbolRecord *lookupGlobal(const char *name)
{
    LookupResult *found = symtabLookupIn(&symtab.globalNs, name, zqFalse, zqFalse);
    return found ? found->symbol : nullptr;
}

SymbolRecord *rtlFindProc(const char *name, int32_t index)
{
    bool cached = index >= 0 && index < rpiCount;
    if (cached && rtlDecl.procCache[index])
        return rtlDecl.procCache[index];
    SymbolRecord *proc = lookupGlobal(name);
    if (!proc && core.optionValues.dialect == dlQb) {
        std::string prefixed = std::string("__") + name;
        proc = lookupGlobal(prefixed.c_str());
        if (!proc) {
            diagErrorAt(8, prefixed.c_str(), 0, dfTextAfterComma, nullptr);
            return nullptr;
        }
    } else if (!proc) {
        diagErrorAt(8, name, 0, dfTextAfterComma, nullptr);
        return nullptr;
    }
    if (cached)
        rtlDecl.procCache[index] = proc;
    return proc;
}

// ---- overloaded calls ------------------------------------------------------

SyntaxNode *rtlBuildOverloadedCall(SymbolRecord *set, SyntaxNode *a, SyntaxNode *b)
{
    ArgList args = {0, nullptr, nullptr};
    ArgNode *node = symtabArgListAppend(&rtlDecl.argPool, &args, zqFalse);
    node->expr = a;
    node->mode = amByVal;
    if (b) {
        node = symtabArgListAppend(&rtlDecl.argPool, &args, zqFalse);
        node->expr = b;
        node->mode = amByVal;
    }
    ErrorId errorId = 0;
    SymbolRecord *proc = symtabFindClosestOverload(set, args.count, args.head, &errorId, 0);
    if (!proc) {
        symtabArgListFree(&rtlDecl.argPool, &args);
        return nullptr;
    }
    SyntaxNode *call = astMakeCall(proc, nullptr);
    for (ArgNode *arg = args.head; arg;) {
        ArgNode *next = arg->next;
        if (!astAddCallArg(call, arg->expr, typeNone, arg->mode))
            return nullptr;
        poolListDeleteNode(&rtlDecl.argPool, arg);
        arg = next;
    }
    return call;
}

// ---- length and size arguments ---------------------------------------------

int64_t rtlCalcStrLenArg(SyntaxNode *expr, TypeWord type)
{
    if (typePtrDepth(type) != 0)
        return -1;
    const SymbolRecord *sym = expr ? expr->sym : nullptr;
    bool sameType = sym && typeLow(sym->type) == typeLow(type);
    switch (typeBase(type)) {
    case btByte:
    case btUbyte:
        return 0;
    case btZstring:
    case btFixString:
        return sameType ? sym->length : 0;
    case btWstring: {
        int64_t wcharSize = symtabTypeSize(btWstring, nullptr);
        return sameType && wcharSize > 0 ? sym->length / wcharSize : 0;
    }
    default:
        return -1;
    }
}

int64_t rtlCalcArgSize(SyntaxNode *expr)
{
    TypeWord type = expr->dtype;
    switch (typeLow(type)) {
    case btZstring:
    case btWstring:
    case btFixString:
        return rtlCalcStrLenArg(expr, type);
    default:
        return symtabTypeSize(type, expr->subtype);
    }
}

// ---- declaration callbacks -------------------------------------------------

// True the first time it is asked in this module.
static bool firstInModule(ModuleLatch *latch)
{
    int32_t count = coreRestartCount();
    if (latch->restartCount != count) {
        latch->restartCount = count;
        latch->done = zqFalse;
    }
    if (latch->done)
        return false;
    latch->done = zqTrue;
    return true;
}

static bool targetIsWindows()
{
    int32_t os = core.optionValues.targetOs;
    return os == osWin32 || os == osCygwin;
}

zqbool rtlCbPrinterLibs(SymbolRecord *)
{
    if (firstInModule(&rtlDecl.printerLibs) && targetIsWindows()) {
        coreLibListAdd("winspool");
        coreLibListAdd("gdi32");
    }
    return zqTrue;
}

zqbool rtlCbPortIoLibs(SymbolRecord *)
{
    if (firstInModule(&rtlDecl.portIoLibs) && targetIsWindows())
        coreLibListAdd("advapi32");
    return zqTrue;
}

zqbool rtlCbRandomLibs(SymbolRecord *)
{
    if (firstInModule(&rtlDecl.randomLibs) && targetIsWindows())
        coreLibListAdd("advapi32");
    return zqTrue;
}

zqbool rtlCbGraphicsUsed(SymbolRecord *)
{
    core.optionValues.gfx = zqTrue;
    return zqTrue;
}

zqbool rtlCbThreadsUsed(SymbolRecord *)
{
    core.optionValues.multithreaded = zqTrue;
    return zqTrue;
}

zqbool rtlCbThreadCallLibs(SymbolRecord *proc)
{
    if (firstInModule(&rtlDecl.threadCallLibs))
        coreLibListAdd("ffi");
    return rtlCbThreadsUsed(proc);
}
