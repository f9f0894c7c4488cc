// rtl-decl: the runtime-procedure declarations of one module: the loader of
// the declaration tables, the per-module start and end that run the area
// starts in their fixed order, the cached lookup by RuntimeProcIndex, the
// overloaded runtime call, the string-length and size arguments, and the
// declaration callbacks that record libraries and options.
#pragma once

#include "zq.h"

// Helpers for writing declaration rows. A const value or reference carries
// declConst; the const data behind a pointer declConstData.
constexpr TypeWord declConst = 0x200;
constexpr TypeWord declConstData = 0x400;
constexpr TypeWord declPtr(TypeWord t) { return t + typePtrLevel; }
constexpr DeclParamSlot declByVal(TypeWord t) { return {t, pmByVal, 0, 0}; }
constexpr DeclParamSlot declByRef(TypeWord t) { return {t, pmByRef, 0, 0}; }
constexpr DeclParamSlot declByDesc(TypeWord t) { return {t, pmByDesc, 0, 0}; }
constexpr DeclParamSlot declVarArg(TypeWord t) { return {t, pmVarArg, 0, 0}; }
// The slot made optional with the given default word.
constexpr DeclParamSlot declOpt(DeclParamSlot slot, int32_t value)
{
    return {slot.type, slot.mode, 1, value};
}
// The row value of callConv for the target's default calling convention.
constexpr int32_t declDefaultCc = -1;

// Declares every row of one table that the dialect, target and CPU allow.
void rtlLoadDeclTable(const DeclTableRow *table);

// Whether a row is declared for the current dialect, target and CPU.
zqbool rtlRowIsActive(const DeclTableRow *row);

// The runtime procedure declared as name, cached under index; null after
// error 8 when the module has no such procedure.
SymbolRecord *rtlFindProc(const char *name, int32_t index);

// A call of the closest overload of set for one or two operands (b may be
// null); null when none fits or an argument is refused.
SyntaxNode *rtlBuildOverloadedCall(SymbolRecord *set, SyntaxNode *a, SyntaxNode *b);

// Length argument of a string operand: 0 no length (NUL-terminated), -1 a
// string descriptor, otherwise the declared length.
int64_t rtlCalcStrLenArg(SyntaxNode *expr, TypeWord type);
// Size argument of a block-I/O or memory operand.
int64_t rtlCalcArgSize(SyntaxNode *expr);

// The runtime procedure that assigns one string to another, by the kinds of
// the two sides. The destination decides first: a wide destination takes
// wide text (converted from narrow when the source is narrow), whatever the
// source is, so narrow text never lands in a wide buffer.
struct StrAssignRoute {
    zqbool wideTarget, wideSource;
    int32_t assignIndex; // RuntimeProcIndex
    const char *assignName;
    int32_t initIndex;   // RuntimeProcIndex of the initialising form
    const char *initName;
};
extern const StrAssignRoute rtlStrAssignRoutes[4];
const StrAssignRoute *rtlStrAssignRoute(zqbool wideTarget, zqbool wideSource);

// Area starts, in the order rtlInitAll runs them. Each loads its tables
// through rtlLoadDeclTable (the macros area defines its macros instead).
void rtlArraysInit();
void rtlConsoleInit();
void rtlDataInit();
void rtlErrorsInit();
void rtlFilesInit();
void rtlGraphicsInit();
void rtlMacrosInit();
void rtlMathInit();
void rtlMemoryInit();
void rtlPrintInit();
void rtlProfileInit();
void rtlStringsInit();
void rtlSystemInit();
void rtlGosubInit(); // called only when the dialect has GOSUB
void rtlTypeTestInit();

// The declaration tables (rows counted without the closing null row).
extern const DeclTableRow rtlArrayDeclTable[];   // 16
extern const DeclTableRow rtlConsoleDeclTable[]; // 16
extern const DeclTableRow rtlDataDeclTable[];    // 14
extern const DeclTableRow rtlErrorDeclTable[];   // 16
extern const DeclTableRow rtlFileDeclTable[];    // 71
extern const DeclTableRow rtlGfxDeclTable[];     // 70
extern const DeclTableRow rtlGosubDeclTable[];   // 4
extern const DeclTableRow rtlSetJmpDeclTable[];       // 1: targets other than win32
extern const DeclTableRow rtlSetJmpWin32DeclTable[];  // 1: win32, 32-bit CPU
extern const DeclTableRow rtlSetJmpWin64DeclTable[];  // 1: win32, 64-bit CPU
extern const DeclTableRow rtlMathDeclTable[];     // 30
extern const DeclTableRow rtlMemoryDeclTable[];   // 11
extern const DeclTableRow rtlTypeTestDeclTable[]; // 1
extern const DeclTableRow rtlPrintDeclTable[];    // 54
extern const DeclTableRow rtlProfileDeclTable[];      // 1: mcount
extern const DeclTableRow rtlProfileWin64DeclTable[]; // 1: _mcount
extern const DeclTableRow rtlProfileStartDeclTable[]; // 1: _monstartup
extern const DeclTableRow rtlStringDeclTable[];   // 189
extern const DeclTableRow rtlSystemDeclTable[];   // 53

// Declaration callbacks.
zqbool rtlCbPortIoLibs(SymbolRecord *proc);
zqbool rtlCbGraphicsUsed(SymbolRecord *proc);
zqbool rtlCbRandomLibs(SymbolRecord *proc);
zqbool rtlCbPrinterLibs(SymbolRecord *proc);
zqbool rtlCbThreadsUsed(SymbolRecord *proc);
zqbool rtlCbThreadCallLibs(SymbolRecord *proc);
