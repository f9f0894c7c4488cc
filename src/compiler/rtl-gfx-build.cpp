// rtl-gfx-build: the calls of the graphics statements and functions with a
// syntax of their own. Operands the statement left out become the constants
// the library reads as "not given"; integer flags and modes are passed as
// integer constants. PUT, GET, DRAW STRING and SCREEN check the error code
// the library returns.
#include "rtl-gfx.h"

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "rtl-build.h"
#include "rtl-decl.h"
#include "rtl.h"
#include "symb-type.h"

// The end angle of a CIRCLE without one: a full turn.
constexpr double fullTurn = 6.283186;
// The y of POINT(x): the library then reads x as the query number.
constexpr double pointQuery = -8388607.0;
// The fill colour PAINT passes with a pattern string.
constexpr int64_t paintWithPattern = -65536;

// Turns the operands of a graphics statement or function into a call of the runtime library. The
// builders fill null operands with constants, bind the arguments in the order of the call's row in
// rtlGfxDeclTable, and hand the call to addPlain or addChecked, which add it as a statement and
// report success. POINT and IMAGECREATE return the call itself instead. PALETTE, PALETTE USING and
// GET bind some arguments one at a time, because a slot without an operand there needs a plain
// value in place of a reference or descriptor.
static SyntaxNode *screenTarget() { return astMakeIntConst(0, typeAddPtr(btAny), nullptr); }
static SyntaxNode *targetOrScreen(SyntaxNode *target) { return target ? target : screenTarget(); }
static SyntaxNode *singleConst(double value) { return astMakeFloatConst(value, btSingle); }
static SyntaxNode *orLong(SyntaxNode *expr, int64_t value) { return expr ? expr : rtlLongConst(value); }
static SyntaxNode *orSingle(SyntaxNode *expr, double value) { return expr ? expr : singleConst(value); }
// A 0 from here looks the same as a colour 0 the program wrote. Where the call takes them,
// gcfNoColour and gcfNoBorder in the flags argument tell the two apart.
static SyntaxNode *orZeroColour(SyntaxNode *expr) { return expr ? expr : rtlUintConst(0); }

static zqbool addPlain(SyntaxNode *call)
{
    return rtlAddStatement(call) ? zqTrue : zqFalse;
}

static zqbool addChecked(SyntaxNode *call)
{
    // The null test comes before the wrapping, since a refused argument leaves no call to wrap.
    if (!call)
        return zqFalse;
    return rtlAddStatement(rtlWrapErrorCheck(call)) ? zqTrue : zqFalse;
}

// Binds an argument passed by value whatever the parameter's mode (a null
// pointer for a by-reference parameter, no descriptor for BYDESC).
static bool addByValue(SyntaxNode **call, SyntaxNode *expr)
{
    // An earlier refusal has already nulled the call. The new argument then belongs to no tree, so
    // it is discarded here, and callers can chain bindings without a test in between.
    if (!*call) {
        astDiscardTree(expr);
        return false;
    }
    if (!astAddCallArg(*call, expr, typeNone, pmByVal)) {
        // Nulling the caller's pointer after the discard keeps a later binding away from the freed
        // tree.
        astDiscardTree(*call);
        *call = nullptr;
        return false;
    }
    return true;
}

zqbool rtlBuildGfxPset(SyntaxNode *target, SyntaxNode *x, SyntaxNode *y, SyntaxNode *colour,
                       int32_t coordFlags, zqbool isPreset)
{
    return addPlain(rtlCallWith(rpiGfxPset, "zq_GfxPset",
                                {{targetOrScreen(target)}, {x}, {y}, {orZeroColour(colour)},
                                 {rtlIntConst(coordFlags)}, {rtlIntConst(isPreset ? 1 : 0)}}));
}

SyntaxNode *rtlBuildGfxPoint(SyntaxNode *target, SyntaxNode *x, SyntaxNode *y)
{
    // The row gives y no default, so the value for a missing y has to come from here: POINT(2)
    // passes 0, 2 and -8388607.
    return rtlCallWith(rpiGfxPoint, "zq_GfxPoint",
                       {{targetOrScreen(target)}, {x}, {orSingle(y, pointQuery)}});
}

zqbool rtlBuildGfxLine(SyntaxNode *target, SyntaxNode *x1, SyntaxNode *y1, SyntaxNode *x2,
                       SyntaxNode *y2, SyntaxNode *colour, int32_t boxMode, SyntaxNode *style,
                       int32_t flags)
{
    // The style 65535 is &hFFFF, all 16 low bits set, and equals the default in the row.
    return addPlain(rtlCallWith(rpiGfxLine, "zq_GfxLine",
                                {{targetOrScreen(target)}, {x1}, {y1}, {x2}, {y2},
                                 {orZeroColour(colour)}, {rtlIntConst(boxMode)},
                                 {style ? style : rtlUintConst(65535)}, {rtlIntConst(flags)}}));
}

zqbool rtlBuildGfxCircle(SyntaxNode *target, SyntaxNode *x, SyntaxNode *y, SyntaxNode *radius,
                         SyntaxNode *colour, SyntaxNode *aspect, SyntaxNode *start,
                         SyntaxNode *end, zqbool fill, int32_t flags)
{
    // The row has no defaults for aspect and angles. A CIRCLE without them passes 0.0 for the
    // aspect and the angles 0.0 to 6.283186.
    return addPlain(rtlCallWith(rpiGfxEllipse, "zq_GfxEllipse",
                                {{targetOrScreen(target)}, {x}, {y}, {radius},
                                 {orZeroColour(colour)}, {orSingle(aspect, 0.0)},
                                 {orSingle(start, 0.0)}, {orSingle(end, fullTurn)},
                                 {rtlIntConst(fill ? 1 : 0)}, {rtlIntConst(flags)}}));
}

// A string operand is a tile pattern; anything else the fill colour.
zqbool rtlBuildGfxPaint(SyntaxNode *target, SyntaxNode *x, SyntaxNode *y, SyntaxNode *paint,
                        SyntaxNode *border, int32_t flags)
{
    SyntaxNode *fill, *pattern;
    int32_t patternFlag;
    // The null test must come first: a PAINT without this operand has no dtype to read and takes
    // the other branch, with colour 0.
    if (paint && symtabIsStringType(paint->dtype)) {
        fill = rtlLongConst(paintWithPattern);
        pattern = paint;
        patternFlag = 1;
    } else {
        fill = orZeroColour(paint);
        // The row takes the pattern by reference and without a default, so a string must be bound
        // here too; patternFlag tells the two cases apart.
        pattern = astMakeZstrLiteral("");
        patternFlag = 0;
    }
    return addPlain(rtlCallWith(rpiGfxPaint, "zq_GfxPaint",
                                {{targetOrScreen(target)}, {x}, {y}, {fill},
                                 {orZeroColour(border)}, {pattern}, {rtlIntConst(patternFlag)},
                                 {rtlIntConst(flags)}}));
}

zqbool rtlBuildGfxDraw(SyntaxNode *target, SyntaxNode *commands)
{
    return addPlain(rtlCallWith(rpiGfxDraw, "zq_GfxDraw", {{targetOrScreen(target)}, {commands}}));
}

// The blender goes with a font only: the built-in font ignores the mode.
zqbool rtlBuildGfxDrawString(SyntaxNode *target, SyntaxNode *x, SyntaxNode *y, SyntaxNode *text,
                             SyntaxNode *colour, SyntaxNode *font, int32_t flags, int32_t mode,
                             SyntaxNode *modeValue, SyntaxNode *customProc,
                             SyntaxNode *customParam)
{
    SyntaxNode *value = colour;
    if (modeValue) {
        // The call has one slot for colour and mode value. When a mode value is given it takes the
        // slot, and the colour tree, which no call will own, has to be discarded.
        astDiscardTree(colour);
        value = modeValue;
    }
    SyntaxNode *blender = font ? rtlPutModeProc(mode) : rtlIntConst(0);
    return addChecked(rtlCallWith(
        rpiGfxDrawString, "zq_GfxDrawString",
        {{targetOrScreen(target)}, {x}, {y}, {rtlIntConst(flags)}, {text}, {orZeroColour(value)},
         {font ? font : screenTarget()}, {rtlIntConst(mode)}, {blender},
         {customProc ? customProc : rtlIntConst(0)},
         {customParam ? customParam : rtlIntConst(0)}}));
}

zqbool rtlBuildGfxView(SyntaxNode *x1, SyntaxNode *y1, SyntaxNode *x2, SyntaxNode *y2,
                       SyntaxNode *fill, SyntaxNode *border, int32_t flags)
{
    // Each coordinate falls back on its own to -32768, the default in the row.
    return addPlain(rtlCallWith(rpiGfxView, "zq_GfxView",
                                {{orLong(x1, -32768)}, {orLong(y1, -32768)}, {orLong(x2, -32768)},
                                 {orLong(y2, -32768)}, {orZeroColour(fill)},
                                 {orZeroColour(border)}, {rtlIntConst(flags)}}));
}

zqbool rtlBuildGfxWindow(SyntaxNode *x1, SyntaxNode *y1, SyntaxNode *x2, SyntaxNode *y2,
                         int32_t flags)
{
    return addPlain(rtlCallWith(rpiGfxWindow, "zq_GfxWindow",
                                {{orSingle(x1, 0.0)}, {orSingle(y1, 0.0)}, {orSingle(x2, 0.0)},
                                 {orSingle(y2, 0.0)}, {rtlIntConst(flags)}}));
}

// PALETTE [index [, colour | , red, green, blue]]; PALETTE GET reads into
// the colour (and green and blue) variables, 64-bit ones through the 64-bit
// form. Without green and blue both are passed as plain values.
zqbool rtlBuildGfxPalette(SyntaxNode *index, SyntaxNode *colour, SyntaxNode *green,
                          SyntaxNode *blue, zqbool isGet)
{
    SyntaxNode *call;
    // Only the size of the colour variable picks the form; green and blue then meet parameters of
    // the same width. A longint colour, 8 bytes, gives zq_GfxPaletteGet64, a 4-byte long
    // zq_GfxPaletteGet. The null test guards the read of dtype.
    if (isGet && colour && rtlSizeOf(colour->dtype) == 8)
        call = rtlCallWith(rpiGfxPaletteGet64, "zq_GfxPaletteGet64", {});
    else if (isGet)
        call = rtlCallWith(rpiGfxPaletteGet, "zq_GfxPaletteGet", {});
    else
        call = rtlCallWith(rpiGfxPalette, "zq_GfxPalette", {});
    if (!rtlAddArg(&call, orLong(index, -1)) || !rtlAddArg(&call, orLong(colour, -1))) {
        rtlDiscardArgs({{green}, {blue}});
        return zqFalse;
    }
    if (green) {
        if (!rtlAddArg(&call, green)) {
            // blue has not been handed to the call yet, so nothing else would free it.
            astDiscardTree(blue);
            return zqFalse;
        }
        if (!rtlAddArg(&call, orLong(blue, isGet ? 0 : -1)))
            return zqFalse;
    } else {
        astDiscardTree(blue);
        // PALETTE 4, c passes 4, c, -1, -1, while PALETTE GET 4, c passes 4, c, 0, 0. The GET rows
        // take green and blue by reference, so a 0 bound by value there is a null pointer, where
        // -1 would be a bad address.
        int64_t none = isGet ? 0 : -1;
        if (!addByValue(&call, rtlIntConst(none)) || !addByValue(&call, rtlIntConst(none)))
            return zqFalse;
    }
    return addPlain(call);
}

// PALETTE [GET] USING table: the array the table lies in (when it is one)
// keeps the library from reading or writing past the array's end.
zqbool rtlBuildGfxPaletteUsing(SyntaxNode *table, SyntaxNode *array, zqbool isGet, zqbool is64)
{
    static const struct {
        const char *name;
        int32_t index;
    } procs[2][2] = {
        {{"zq_GfxPaletteUsing", rpiGfxPaletteUsing},
         {"zq_GfxPaletteUsing64", rpiGfxPaletteUsing64}},
        {{"zq_GfxPaletteGetUsing", rpiGfxPaletteGetUsing},
         {"zq_GfxPaletteGetUsing64", rpiGfxPaletteGetUsing64}},
    };
    // The first index is GET or not, the second the 64-bit table or not: PALETTE GET USING with a
    // 64-bit table reads procs[1][1], zq_GfxPaletteGetUsing64.
    const auto &proc = procs[isGet ? 1 : 0][is64 ? 1 : 0];
    SyntaxNode *call = rtlCallWith(proc.index, proc.name, {{table}});
    // The second parameter is BYDESC. Without an array there is no descriptor to pass, so a plain
    // 0 goes in through addByValue, which also copes with a call that is already null.
    bool bound = array ? rtlAddArg(&call, array) : addByValue(&call, rtlIntConst(0));
    if (!bound)
        return zqFalse;
    return addChecked(call);
}

zqbool rtlBuildGfxPut(SyntaxNode *target, SyntaxNode *x, SyntaxNode *y, SyntaxNode *source,
                      SyntaxNode *x1, SyntaxNode *y1, SyntaxNode *x2, SyntaxNode *y2,
                      int32_t mode, SyntaxNode *alpha, SyntaxNode *customProc,
                      SyntaxNode *customParam, int32_t flags)
{
    // The order follows the row, not this builder's parameter list: flags and mode come before the
    // blender, alpha and custom procedure. A missing source coordinate goes in as -65536 and a
    // missing alpha as -1. Unlike DRAW STRING, PUT passes a blender address whatever the other
    // operands are.
    return addChecked(rtlCallWith(
        rpiGfxPut, "zq_GfxPut",
        {{targetOrScreen(target)}, {x}, {y}, {source}, {orLong(x1, -65536)}, {orLong(y1, -65536)},
         {orLong(x2, -65536)}, {orLong(y2, -65536)}, {rtlIntConst(flags)}, {rtlIntConst(mode)},
         {rtlPutModeProc(mode)}, {orLong(alpha, -1)}, {customProc ? customProc : rtlIntConst(0)},
         {customParam ? customParam : rtlIntConst(0)}}));
}

// GET into an image; the array the image lives in (when it is one) lets
// the library check that it is large enough.
zqbool rtlBuildGfxGet(SyntaxNode *target, SyntaxNode *x1, SyntaxNode *y1, SyntaxNode *x2,
                      SyntaxNode *y2, SyntaxNode *destination, int32_t flags, SyntaxNode *array)
{
    // Any dialect other than dlZq takes the QB form, which matches the DeclNonDefaultDialect flag
    // on its row.
    bool qb = coreOptionGet(optDialect) != dlZq;
    SyntaxNode *call = qb ? rtlCallWith(rpiGfxGetQB, "zq_GfxGetQB",
                                        {{targetOrScreen(target)}, {x1}, {y1}, {x2}, {y2},
                                         {destination}, {rtlIntConst(flags)}})
                          : rtlCallWith(rpiGfxGet, "zq_GfxGet",
                                        {{targetOrScreen(target)}, {x1}, {y1}, {x2}, {y2},
                                         {destination}, {rtlIntConst(flags)}});
    bool bound = array ? rtlAddArg(&call, array) : addByValue(&call, rtlIntConst(0));
    if (!bound)
        return zqFalse;
    return addChecked(call);
}

zqbool rtlBuildGfxScreen(SyntaxNode *mode, SyntaxNode *depth, SyntaxNode *pages,
                         SyntaxNode *flags, SyntaxNode *refresh)
{
    return addChecked(rtlCallWith(rpiGfxScreen, "zq_GfxScreen",
                                  {{mode}, {orLong(depth, 8)}, {orLong(pages, 0)},
                                   {orLong(flags, 0)}, {orLong(refresh, 0)}}));
}

zqbool rtlBuildGfxScreenQb(SyntaxNode *mode, SyntaxNode *activePage, SyntaxNode *visiblePage)
{
    // A page left out goes in as -1, which keeps it distinct from an explicit page 0.
    return addChecked(rtlCallWith(rpiGfxScreenQB, "zq_GfxScreenQB",
                                  {{mode}, {orLong(activePage, -1)}, {orLong(visiblePage, -1)}}));
}

SyntaxNode *rtlBuildGfxImageCreate(SyntaxNode *width, SyntaxNode *height, SyntaxNode *colour,
                                   SyntaxNode *depth, int32_t flags)
{
    // The list is built once, before the dialect is tested, and only one of the two calls below
    // binds its trees. Its elements live as long as args does, so either call can read them.
    std::initializer_list<RtlArg> args = {{width}, {height}, {orZeroColour(colour)},
                                          {orLong(depth, 0)}, {rtlIntConst(flags)}};
    if (coreOptionGet(optDialect) != dlZq)
        return rtlCallWith(rpiGfxImageCreateQB, "zq_GfxImageCreateQB", args);
    return rtlCallWith(rpiGfxImageCreate, "zq_GfxImageCreate", args);
}

SyntaxNode *rtlPutModeProc(int32_t mode)
{
    // The rows must stay in the order of the PutMode values, since the mode itself is the index.
    // The blender rows in rtlGfxDeclTable stand in another order.
    static const struct {
        const char *name;
        int32_t index;
    } blenders[] = {
        {"zq_hPutTrans", rpiHPutTrans}, {"zq_hPutPSet", rpiHPutPSet},
        {"zq_hPutPReset", rpiHPutPReset}, {"zq_hPutAnd", rpiHPutAnd},
        {"zq_hPutOr", rpiHPutOr},       {"zq_hPutXor", rpiHPutXor},
        {"zq_hPutAlpha", rpiHPutAlpha}, {"zq_hPutAdd", rpiHPutAdd},
        {"zq_hPutCustom", rpiHPutCustom}, {"zq_hPutBlend", rpiHPutBlend},
    };
    // Mode 7 picks zq_hPutAdd; -1 or 12 lies outside 0 to 9 and picks row 8, zq_hPutCustom. A mode
    // added after pmodeBlend needs a row above and a new upper bound here.
    int32_t row = mode >= pmodeTrans && mode <= pmodeBlend ? mode : int32_t(pmodeCustom);
    return rtlProcAddrOrZero(rtlFindProc(blenders[row].name, blenders[row].index));
}
