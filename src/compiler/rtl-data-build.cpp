// rtl-data-build: the calls of the text console statements and functions
// (VIEW PRINT, WIDTH, COLOR, page selection, SCREEN()), of READ and RESTORE
// over the DATA tables, and of the GOSUB context.
#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "rtl-build.h"
#include "rtl-decl.h"
#include "rtl.h"

// ---- console ---------------------------------------------------------------

SyntaxNode *rtlBuildViewPrint(SyntaxNode *firstRow, SyntaxNode *lastRow)
{
    return rtlCallWith(rpiConsoleView, "zq_ConsoleView",
                       {{firstRow ? firstRow : rtlLongConst(0)},
                        {lastRow ? lastRow : rtlLongConst(0)}});
}

// WIDTH [columns][, rows]: with neither a query, never error-checked.
SyntaxNode *rtlBuildScreenWidth(SyntaxNode *columns, SyntaxNode *rows, zqbool isFunction)
{
    bool widthGiven = rtlWidthGiven(columns) || rtlWidthGiven(rows);
    SyntaxNode *call = rtlCallWith(rpiWidth, "zq_Width",
                                   {{columns ? columns : rtlLongConst(-1)},
                                    {rows ? rows : rtlLongConst(-1)}});
    if (call && !isFunction)
        rtlAddStatement(rtlWidthStatement(call, widthGiven));
    return call;
}

// COLOR [fg][, bg]: the mask tells the runtime which were left out.
SyntaxNode *rtlBuildColor(SyntaxNode *foreground, SyntaxNode *background, zqbool isFunction)
{
    int32_t omitted = (foreground ? 0 : 1) | (background ? 0 : 2);
    SyntaxNode *call = rtlCallWith(rpiColor, "zq_Color",
                                   {{foreground ? foreground : rtlLongConst(0)},
                                    {background ? background : rtlLongConst(0)},
                                    {rtlLongConst(omitted)}});
    if (call && !isFunction)
        rtlAddStatement(call);
    return call;
}

SyntaxNode *rtlBuildPageSet(SyntaxNode *active, SyntaxNode *visible, zqbool isFunction)
{
    SyntaxNode *call = rtlCallWith(rpiPageSet, "zq_PageSet",
                                   {{active ? active : rtlLongConst(-1)},
                                    {visible ? visible : rtlLongConst(-1)}});
    if (call && !isFunction)
        rtlAddStatement(call);
    return call;
}

// SCREEN(row, column[, colour flag]): the runtime takes the column first.
SyntaxNode *rtlBuildScreenRead(SyntaxNode *row, SyntaxNode *column, SyntaxNode *colourFlag)
{
    return rtlCallWith(rpiReadXY, "zq_ReadXY",
                       {{column}, {row}, {colourFlag ? colourFlag : rtlLongConst(0)}});
}

// ---- READ and RESTORE ------------------------------------------------------

struct DataProc {
    const char *name;
    int32_t index;
};

zqbool rtlBuildDataRead(SyntaxNode *target)
{
    if (!target)
        return zqFalse;
    TypeWord type = target->dtype;
    SyntaxNode *call = nullptr;
    if (typeLow(type) == btBoolean) {
        call = rtlCallWith(rpiDataReadBool, "zq_DataReadBool", {{target}});
    } else if (typeLow(type) == btSingle) {
        call = rtlCallWith(rpiDataReadSingle, "zq_DataReadSingle", {{target}});
    } else if (typeLow(type) == btDouble) {
        call = rtlCallWith(rpiDataReadDouble, "zq_DataReadDouble", {{target}});
    } else if (rtlIsNarrowString(type)) {
        SyntaxNode *len = rtlStrLenArg(target);
        call = rtlCallWith(rpiDataReadStr, "zq_DataReadStr",
                           {{target, type}, {len}, {rtlFixedFlagArg(type)}});
    } else if (rtlIsWstring(type)) {
        SyntaxNode *len = rtlWstrSizeArg(target);
        call = rtlCallWith(rpiDataReadWstr, "zq_DataReadWstr", {{target}, {len}});
    } else {
        static const DataProc readers[] = {
            {"zq_DataReadByte", rpiDataReadByte},       {"zq_DataReadUByte", rpiDataReadUByte},
            {"zq_DataReadShort", rpiDataReadShort},     {"zq_DataReadUShort", rpiDataReadUShort},
            {"zq_DataReadInt", rpiDataReadInt},         {"zq_DataReadUInt", rpiDataReadUInt},
            {"zq_DataReadLongint", rpiDataReadLongint}, {"zq_DataReadULongint", rpiDataReadULongint},
        };
        int32_t index = rtlTypeClass(type) == typeClassInteger ? rtlSizedIndex(type) : -1;
        if (index < 1 || index > 8) {
            astDiscardTree(target);
            return zqFalse;
        }
        call = rtlCallWith(readers[index - 1].index, readers[index - 1].name, {{target}});
    }
    if (!call)
        return zqFalse;
    rtlAddStatement(call);
    return zqTrue;
}

// RESTORE [label]: the DATA block of the label, else the module's first;
// a module without DATA restores to an empty block made here.
zqbool rtlBuildDataRestore(SymbolRecord *label, SyntaxNode *after)
{
    SymbolRecord *block = label ? astDataDescArrayFor(label, 0) : astState.astFirstDataArray;
    if (!block && !label) {
        SyntaxNode *empty = astMakeDataStmt();
        if (empty) {
            astDataFlushStmt(empty);
            astReleaseNode(empty);
        }
        block = astState.astFirstDataArray;
    }
    if (!block)
        return zqFalse;
    SyntaxNode *call = rtlCallWith(rpiDataRestore, "zq_DataRestore",
                                   {{astMakeAddrOf(astMakeVar(block, 0, typeNone, nullptr))}});
    if (!call)
        return zqFalse;
    if (after)
        astInsertStatementAfter(call, after);
    else
        rtlAddStatement(call);
    return zqTrue;
}

// ---- GOSUB -----------------------------------------------------------------

SyntaxNode *rtlBuildGosubPush(SyntaxNode *context)
{
    return rtlCallWith(rpiGosubPush, "zq_GosubPush", {{context}});
}

SyntaxNode *rtlBuildGosubPop(SyntaxNode *context)
{
    return rtlCallWith(rpiGosubPop, "zq_GosubPop", {{context}});
}

zqbool rtlBuildGosubReturn(SyntaxNode *context)
{
    SyntaxNode *call = rtlCallWith(rpiGosubReturn, "zq_GosubReturn", {{context}});
    if (!call)
        return zqFalse;
    rtlAddStatement(rtlWrapErrorCheck(call));
    return zqTrue;
}

SyntaxNode *rtlBuildGosubExit(SyntaxNode *context)
{
    return rtlCallWith(rpiGosubExit, "zq_GosubExit", {{context}});
}

SyntaxNode *rtlBuildSetJmp(SyntaxNode *jumpBuffer)
{
    if (coreOptionGet(optTargetOs) == osWin32 && coreCpuIs64())
        return rtlCallWith(rpiSetJmp, "zq_SetJmp", {{jumpBuffer}, {rtlIntConst(0)}});
    return rtlCallWith(rpiSetJmp, "zq_SetJmp", {{jumpBuffer}});
}
