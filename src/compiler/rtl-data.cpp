// rtl-data: the declarations of the text console (view window, width,
// cursor, colours, pages, keys, reading a character cell), of READ and
// RESTORE over the DATA tables, and of the GOSUB context the runtime keeps
// per procedure with the setjmp that backends lower GOSUB through.
#include "rtl-tables.h"

namespace {

constexpr DeclParamSlot constLong = byVal(cst(btLong));
constexpr DeclParamSlot gosubContext = byVal(ptrTo(ptrTo(btAny)));

constexpr DeclParamSlot longOpt(int32_t def) { return byValOpt(cst(btLong), def); }

// READ into one variable of a type.
constexpr DeclTableRow dataRead(const char *name, TypeWord t, uint32_t flags = 0)
{
    return declRow(name, nullptr, btAny, ccDefault, nullptr, flags, {byRef(t)});
}

} // namespace

extern constexpr DeclTableRow rtlConsoleDeclTable[] = {
    // first row, last row
    declRow("zq_ConsoleView", nullptr, btLong, ccDefault, nullptr, 0, {longOpt(0), longOpt(0)}),
    // column, row, colour flag
    declRow("zq_ReadXY", nullptr, btUlong, ccDefault, nullptr, 0,
            {constLong, constLong, longOpt(0)}),
    // columns, rows
    declRow("zq_Width", nullptr, btLong, ccDefault, nullptr, 0, {longOpt(-1), longOpt(-1)}),
    // device, width
    declRow("zq_WidthDev", nullptr, btLong, ccDefault, nullptr, 0,
            {byRef(cst(btString)), longOpt(-1)}),
    // file number, width
    declRow("zq_WidthFile", nullptr, btLong, ccDefault, nullptr, 0, {constLong, longOpt(-1)}),
    // row, column, cursor visibility, cursor start and stop lines
    declRow("locate", "zq_Locate", btLong, ccDefault, nullptr, 0,
            {longOpt(0), longOpt(0), longOpt(-1), longOpt(0), longOpt(0)}),
    declRow("pos", "zq_GetX", btLong, ccDefault, nullptr, DeclOverloaded),
    declRow("pos", "zq_Pos", btLong, ccDefault, nullptr, DeclOverloaded, {constLong}),
    declRow("csrlin", "zq_GetY", btLong, ccDefault, nullptr, 0),
    declRow("cls", "zq_Cls", btAny, ccDefault, nullptr, 0, {longOpt(-65536)}),
    // foreground, background, mask of the omitted ones
    declRow("zq_Color", nullptr, btLong, ccDefault, nullptr, 0, {constLong, constLong, constLong}),
    declRow("inkey", "zq_Inkey", btString, ccDefault, nullptr, DeclSuffixName | DeclQbPrefixed),
    declRow("inkey", "zq_InkeyQB", btString, ccDefault, nullptr, DeclSuffixName | DeclQbOnly),
    declRow("getkey", "zq_Getkey", btLong, ccDefault, nullptr, DeclQbPrefixed),
    // source page, destination page
    declRow("pcopy", "zq_PageCopy", btLong, ccDefault, nullptr, 0, {longOpt(-1), longOpt(-1)}),
    // active page, visible page
    declRow("zq_PageSet", nullptr, btLong, ccDefault, nullptr, 0, {longOpt(-1), longOpt(-1)}),
    declEnd(),
};

extern constexpr DeclTableRow rtlDataDeclTable[] = {
    // the DATA block to read next
    declRow("zq_DataRestore", nullptr, btAny, ccDefault, nullptr, 0, {byVal(ptrTo(btAny))}),
    // target, its length, whether it has a fixed length
    declRow("zq_DataReadStr", nullptr, btAny, ccDefault, nullptr, 0,
            {byRef(btAny), byVal(cst(btInteger)), longOpt(1)}),
    // target, its length in characters
    declRow("zq_DataReadWstr", nullptr, btAny, ccDefault, nullptr, 0,
            {byVal(ptrTo(btWstring)), byVal(cst(btInteger))}),
    dataRead("zq_DataReadBool", btBoolean, DeclQbPrefixed),
    dataRead("zq_DataReadByte", btByte),
    dataRead("zq_DataReadShort", btShort),
    dataRead("zq_DataReadInt", btLong),
    dataRead("zq_DataReadLongint", btLongint),
    dataRead("zq_DataReadUByte", btUbyte),
    dataRead("zq_DataReadUShort", btUshort),
    dataRead("zq_DataReadUInt", btUlong),
    dataRead("zq_DataReadULongint", btUlongint),
    dataRead("zq_DataReadSingle", btSingle),
    dataRead("zq_DataReadDouble", btDouble),
    declEnd(),
};

extern constexpr DeclTableRow rtlGosubDeclTable[] = {
    declRow("zq_GosubPush", nullptr, ptrTo(btAny), ccDefault, nullptr, 0, {gosubContext}),
    declRow("zq_GosubPop", nullptr, btLong, ccDefault, nullptr, 0, {gosubContext}),
    declRow("zq_GosubReturn", nullptr, btLong, ccDefault, nullptr, 0, {gosubContext}),
    declRow("zq_GosubExit", nullptr, btAny, ccDefault, nullptr, 0, {gosubContext}),
    declEnd(),
};

// setjmp by target: the C library's own on most, _setjmp on Windows, where
// the 64-bit form takes the frame as a second argument.
extern constexpr DeclTableRow rtlSetJmpDeclTable[] = {
    declRow("zq_SetJmp", "setjmp", btLong, ccCdecl, nullptr, 0, {byVal(ptrTo(btAny))}),
    declEnd(),
};

extern constexpr DeclTableRow rtlSetJmpWin32DeclTable[] = {
    declRow("zq_SetJmp", "_setjmp", btLong, ccCdecl, nullptr, 0, {byVal(ptrTo(btAny))}),
    declEnd(),
};

extern constexpr DeclTableRow rtlSetJmpWin64DeclTable[] = {
    declRow("zq_SetJmp", "_setjmp", btLong, ccCdecl, nullptr, 0,
            {byVal(ptrTo(btAny)), byVal(ptrTo(btAny))}),
    declEnd(),
};

void rtlConsoleInit()
{
    rtlLoadDeclTable(rtlConsoleDeclTable);
}

void rtlDataInit()
{
    rtlLoadDeclTable(rtlDataDeclTable);
}

// Only for dialects with GOSUB: the context procedures and one setjmp.
void rtlGosubInit()
{
    rtlLoadDeclTable(rtlGosubDeclTable);
    if (coreOptionGet(optTargetOs) != osWin32)
        rtlLoadDeclTable(rtlSetJmpDeclTable);
    else if (coreCpuIs64())
        rtlLoadDeclTable(rtlSetJmpWin64DeclTable);
    else
        rtlLoadDeclTable(rtlSetJmpWin32DeclTable);
}
