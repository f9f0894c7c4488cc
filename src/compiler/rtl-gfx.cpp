// rtl-gfx: the declarations of the graphics library and of port I/O. Every
// graphics row names the callback that makes the program link the graphics
// library; the port I/O rows the one that adds the Windows system library.
#include "rtl-tables.h"

namespace {

constexpr DeclRowCallback gfx = rtlCbGraphicsUsed;
constexpr DeclRowCallback portIo = rtlCbPortIoLibs;

// Parameters shared by the drawing rows: the target image (0 = the screen)
// and the coordinates.
constexpr DeclParamSlot target = byValOpt(ptrTo(btAny), 0);
constexpr DeclParamSlot coord = byVal(cst(btSingle));
constexpr DeclParamSlot constLong = byVal(cst(btLong));
constexpr DeclParamSlot constUlong = byVal(cst(btUlong));
constexpr DeclParamSlot anyPtr = byVal(ptrTo(btAny));

// The blender procedures of PUT and DRAW STRING: source row, destination row,
// five longs (width, source and destination pitch, alpha, ...), the custom
// procedure and its parameter.
constexpr DeclTableRow blender(const char *name)
{
    return declRow(name, nullptr, btAny, ccCdecl, gfx, 0,
                   {byVal(cst(ptrTo(btUbyte))), byVal(ptrTo(btUbyte)), constLong, constLong,
                    constLong, constLong, constLong, anyPtr, anyPtr});
}

// GET, whose zq form takes a const array descriptor.
constexpr DeclTableRow gfxGet(const char *name, uint32_t dialectFlag, TypeWord arrayType)
{
    return declRow(name, nullptr, btLong, ccDefault, gfx, DeclErrorResult | dialectFlag,
                   {byValOpt(cst(ptrTo(btAny)), 0), coord, coord, coord, coord, anyPtr,
                    constLong, byDesc(arrayType)});
}

// PALETTE [GET] USING: the table, and the descriptor of the array it lies
// in, which keeps the library inside the array.
constexpr DeclTableRow paletteUsing(const char *name, TypeWord table)
{
    return declRow(name, nullptr, btLong, ccDefault, gfx, DeclErrorResult,
                   {byVal(table), byDesc(cst(btAny))});
}

// IMAGECREATE: width, height, colour, depth, flags.
constexpr DeclTableRow imageCreate(const char *name, uint32_t flags)
{
    return declRow(name, nullptr, ptrTo(btAny), ccDefault, gfx, flags,
                   {constLong, constLong, byValOpt(cst(btUlong), 0), byValOpt(cst(btLong), 0),
                    byValOpt(cst(btLong), 0)});
}

// GETMOUSE x, y [, wheel, buttons, clip] in longs or longints.
constexpr DeclTableRow getMouse(const char *alias, TypeWord t)
{
    return declRow("getmouse", alias, btLong, ccDefault, nullptr, DeclOverloaded | DeclQbPrefixed,
                   {byRef(t), byRef(t), byRefOpt(t, 0), byRefOpt(t, 0), byRefOpt(t, 0)});
}

// SCREENINFO width, height, depth, bytes per pixel, pitch, rate, driver name.
constexpr DeclTableRow screenInfo(const char *alias, TypeWord t)
{
    return declRow("screeninfo", alias, btAny, ccDefault, gfx, DeclOverloaded | DeclQbPrefixed,
                   {byRefOpt(t, 0), byRefOpt(t, 0), byRefOpt(t, 0), byRefOpt(t, 0),
                    byRefOpt(t, 0), byRefOpt(t, 0), byRefOpt(btString, 0)});
}

// IMAGEINFO image, width, height, bytes per pixel, pitch, pixel data, size.
constexpr DeclTableRow imageInfo(const char *alias, TypeWord t)
{
    return declRow("imageinfo", alias, btLong, ccDefault, gfx, DeclOverloaded | DeclQbPrefixed,
                   {byVal(cst(ptrTo(btAny))), byRefOpt(t, 0), byRefOpt(t, 0), byRefOpt(t, 0),
                    byRefOpt(t, 0), byRefOpt(ptrTo(btAny), 0), byRefOpt(t, 0)});
}

// SCREENCONTROL what, and up to four values in or out.
constexpr int32_t controlUnset = INT32_MIN;
constexpr DeclTableRow screenControl(const char *alias, TypeWord t)
{
    return declRow("screencontrol", alias, btAny, ccDefault, gfx, DeclOverloaded | DeclQbPrefixed,
                   {constLong, byRefOpt(t, controlUnset), byRefOpt(t, controlUnset),
                    byRefOpt(t, controlUnset), byRefOpt(t, controlUnset)});
}

} // namespace

extern constexpr DeclTableRow rtlGfxDeclTable[] = {
    // target, x, y, colour, coordinate flags, preset flag
    declRow("zq_GfxPset", nullptr, btAny, ccDefault, gfx, 0,
            {target, coord, coord, constUlong, constLong, constLong}),
    declRow("zq_GfxPoint", nullptr, btUlong, ccDefault, gfx, 0, {target, coord, coord}),
    // target, x1, y1, x2, y2, colour, box mode, style, flags
    declRow("zq_GfxLine", nullptr, btAny, ccDefault, gfx, 0,
            {target, coord, coord, coord, coord, constUlong, constLong,
             byValOpt(cst(btUlong), 65535), constLong}),
    // target, x, y, radius, colour, aspect, start, end, fill, flags
    declRow("zq_GfxEllipse", nullptr, btAny, ccDefault, gfx, 0,
            {target, coord, coord, coord, constUlong, coord, coord, coord, constLong,
             constLong}),
    // target, x, y, fill colour, border colour, pattern, pattern flag, flags
    declRow("zq_GfxPaint", nullptr, btAny, ccDefault, gfx, 0,
            {target, coord, coord, constUlong, constUlong, byRef(cst(btString)), constLong,
             constLong}),
    declRow("zq_GfxDraw", nullptr, btAny, ccDefault, gfx, 0, {target, byRef(cst(btString))}),
    // target, x, y, flags, text, colour, font, mode, blender, custom procedure
    // and its parameter
    declRow("zq_GfxDrawString", nullptr, btInteger, ccDefault, gfx, DeclErrorResult,
            {target, coord, coord, constLong, byRef(cst(btString)), constUlong,
             byValOpt(cst(ptrTo(btAny)), 0), constLong, anyPtr, byValOpt(ptrTo(btAny), 0),
             anyPtr}),
    // x1, y1, x2, y2, fill, border, screen flag
    declRow("zq_GfxView", nullptr, btAny, ccDefault, gfx, 0,
            {byValOpt(cst(btLong), -32768), byValOpt(cst(btLong), -32768),
             byValOpt(cst(btLong), -32768), byValOpt(cst(btLong), -32768),
             byValOpt(cst(btUlong), 0), byValOpt(cst(btUlong), 0), constLong}),
    declRow("zq_GfxWindow", nullptr, btAny, ccDefault, gfx, 0,
            {byValOpt(cst(btSingle), 0), byValOpt(cst(btSingle), 0), byValOpt(cst(btSingle), 0),
             byValOpt(cst(btSingle), 0), byValOpt(cst(btLong), 0)}),
    declRow("zq_GfxPalette", nullptr, btAny, ccDefault, gfx, 0,
            {byValOpt(cst(btLong), -1), byValOpt(cst(btLong), -1), byValOpt(cst(btLong), -1),
             byValOpt(cst(btLong), -1)}),
    // the table and the array it lies in
    paletteUsing("zq_GfxPaletteUsing", cst(ptrTo(btLong))),
    paletteUsing("zq_GfxPaletteUsing64", cst(ptrTo(btLongint))),
    declRow("zq_GfxPaletteGet", nullptr, btAny, ccDefault, gfx, 0,
            {byValOpt(cst(btLong), -1), byRef(btLong), byRef(btLong), byRef(btLong)}),
    declRow("zq_GfxPaletteGet64", nullptr, btAny, ccDefault, gfx, 0,
            {byValOpt(cst(btLong), -1), byRef(btLongint), byRef(btLongint), byRef(btLongint)}),
    paletteUsing("zq_GfxPaletteGetUsing", ptrTo(btLong)),
    paletteUsing("zq_GfxPaletteGetUsing64", ptrTo(btLongint)),
    // target, x, y, source, x1, y1, x2, y2, flags, mode, blender, alpha,
    // custom procedure and its parameter
    declRow("zq_GfxPut", nullptr, btLong, ccDefault, gfx, DeclErrorResult,
            {target, coord, coord, byVal(cst(ptrTo(btAny))), byValOpt(cst(btLong), -65536),
             byValOpt(cst(btLong), -65536), byValOpt(cst(btLong), -65536),
             byValOpt(cst(btLong), -65536), constLong, constLong, anyPtr,
             byValOpt(cst(btLong), -1), byValOpt(ptrTo(btAny), 0), byValOpt(ptrTo(btAny), 0)}),
    // target, x1, y1, x2, y2, destination, flags, array
    gfxGet("zq_GfxGet", DeclDefaultDialectOnly, cst(btAny)),
    gfxGet("zq_GfxGetQB", DeclNonDefaultDialect, btAny),
    // mode, depth, pages, flags, refresh rate
    declRow("zq_GfxScreen", nullptr, btLong, ccDefault, gfx, 0,
            {constLong, byValOpt(cst(btLong), 8), byValOpt(cst(btLong), 0),
             byValOpt(cst(btLong), 0), byValOpt(cst(btLong), 0)}),
    // mode, active page, visible page
    declRow("zq_GfxScreenQB", nullptr, btLong, ccDefault, gfx, 0,
            {constLong, byValOpt(cst(btLong), -1), byValOpt(cst(btLong), -1)}),
    // width, height, depth, pages, flags, refresh rate
    declRow("screenres", "zq_GfxScreenRes", btLong, ccDefault, gfx,
            DeclErrorResult | DeclQbPrefixed,
            {constLong, constLong, byValOpt(cst(btLong), 8), byValOpt(cst(btLong), 1),
             byValOpt(cst(btLong), 0), byValOpt(cst(btLong), 0)}),
    // file name, destination, palette
    declRow("bload", "zq_GfxBload", btLong, ccDefault, gfx,
            DeclErrorResult | DeclDefaultDialectOnly,
            {byRef(cst(btString)), byValOpt(ptrTo(btAny), 0), byValOpt(ptrTo(btAny), 0)}),
    declRow("bload", "zq_GfxBloadQB", btLong, ccDefault, gfx,
            DeclErrorResult | DeclNonDefaultDialect,
            {byRef(cst(btString)), byValOpt(ptrTo(btAny), 0), byValOpt(ptrTo(btAny), 0)}),
    // file name, source, size, palette; the extended form adds the bits per pixel
    declRow("bsave", "zq_GfxBsave", btLong, ccDefault, gfx, DeclOverloaded | DeclErrorResult,
            {byRef(cst(btString)), anyPtr, byValOpt(cst(btUlong), 0),
             byValOpt(ptrTo(btAny), 0)}),
    declRow("bsave", "zq_GfxBsaveEx", btLong, ccDefault, gfx, DeclOverloaded | DeclErrorResult,
            {byRef(cst(btString)), anyPtr, constUlong, anyPtr, constLong}),
    declRow("flip", "zq_GfxFlip", btLong, ccDefault, gfx, DeclQbPrefixed,
            {byValOpt(cst(btLong), -1), byValOpt(cst(btLong), -1)}),
    declRow("screencopy", "zq_GfxFlip", btLong, ccDefault, gfx, DeclQbPrefixed,
            {byValOpt(cst(btLong), -1), byValOpt(cst(btLong), -1)}),
    declRow("pointcoord", "zq_GfxCursor", btSingle, ccDefault, gfx, DeclQbPrefixed, {constLong}),
    declRow("pmap", "zq_GfxPMap", btSingle, ccDefault, gfx, 0, {coord, constLong}),
    // port, value
    declRow("out", "zq_Out", btLong, ccDefault, portIo, DeclErrorResult,
            {byVal(cst(btUshort)), byVal(cst(btUbyte))}),
    declRow("inp", "zq_In", btLong, ccDefault, portIo, 0, {byVal(cst(btUshort))}),
    // port, and mask, xor mask
    declRow("wait", "zq_Wait", btLong, ccDefault, portIo, DeclErrorResult,
            {byVal(cst(btUshort)), constLong, byValOpt(cst(btLong), 0)}),
    declRow("screensync", "zq_GfxWaitVSync", btLong, ccDefault, gfx, DeclQbPrefixed),
    // work page, visible page
    declRow("screenset", "zq_GfxPageSet", btLong, ccCdecl, gfx, DeclQbPrefixed,
            {byValOpt(cst(btLong), -1), byValOpt(cst(btLong), -1)}),
    declRow("screenlock", "zq_GfxLock", btAny, ccDefault, gfx, DeclQbPrefixed),
    declRow("screenunlock", "zq_GfxUnlock", btAny, ccDefault, gfx, DeclQbPrefixed),
    declRow("screenptr", "zq_GfxScreenPtr", ptrTo(btAny), ccDefault, gfx, DeclQbPrefixed),
    declRow("windowtitle", "zq_GfxSetWindowTitle", btAny, ccDefault, gfx, DeclQbPrefixed,
            {byRef(cst(btString))}),
    declRow("multikey", "zq_Multikey", btLong, ccDefault, nullptr, DeclQbPrefixed, {constLong}),
    getMouse("zq_GetMouse", btLong),
    getMouse("zq_GetMouse64", btLongint),
    // x, y, visibility, clipping
    declRow("setmouse", "zq_SetMouse", btLong, ccDefault, nullptr, DeclQbPrefixed,
            {byValOpt(cst(btLong), INT32_MIN), byValOpt(cst(btLong), INT32_MIN),
             byValOpt(cst(btLong), -1), byValOpt(cst(btLong), -1)}),
    // id, buttons, eight axes
    declRow("getjoystick", "zq_GfxGetJoystick", btLong, ccDefault, gfx, DeclQbPrefixed,
            {constLong, byRefOpt(btInteger, 0), byRefOpt(btSingle, 0), byRefOpt(btSingle, 0),
             byRefOpt(btSingle, 0), byRefOpt(btSingle, 0), byRefOpt(btSingle, 0),
             byRefOpt(btSingle, 0), byRefOpt(btSingle, 0), byRefOpt(btSingle, 0)}),
    declRow("stick", "zq_GfxStickQB", btLong, ccDefault, gfx, DeclQbOnly, {constLong}),
    declRow("strig", "zq_GfxStrigQB", btLong, ccDefault, gfx, DeclQbOnly, {constLong}),
    screenInfo("zq_GfxScreenInfo32", btLong),
    screenInfo("zq_GfxScreenInfo64", btLongint),
    // colour depth (0: the depths available), then 0 for the next mode
    declRow("screenlist", "zq_GfxScreenList", btLong, ccDefault, gfx, DeclQbPrefixed,
            {byValOpt(cst(btLong), 0)}),
    imageCreate("zq_GfxImageCreate", DeclDefaultDialectOnly),
    imageCreate("zq_GfxImageCreateQB", DeclQbPrefixed),
    declRow("imagedestroy", "zq_GfxImageDestroy", btAny, ccDefault, gfx, DeclQbPrefixed,
            {anyPtr}),
    imageInfo("zq_GfxImageInfo32", btLong),
    imageInfo("zq_GfxImageInfo64", btLongint),
    // source, source bits per pixel, destination, destination bits per pixel,
    // width, RGB order
    declRow("imageconvertrow", "zq_GfxImageConvertRow", btAny, ccDefault, gfx, DeclQbPrefixed,
            {byVal(cst(ptrTo(btAny))), constLong, anyPtr, constLong, constLong,
             byValOpt(cst(btLong), -1)}),
    declRow("screenevent", "zq_GfxEvent", btLong, ccDefault, gfx, DeclQbPrefixed,
            {byValOpt(ptrTo(btAny), 0)}),
    screenControl("zq_GfxControl_s", btString),
    screenControl("zq_GfxControl_i32", btLong),
    screenControl("zq_GfxControl_i64", btLongint),
    declRow("screenglproc", "zq_GfxGetGLProcAddress", ptrTo(btAny), ccDefault, gfx,
            DeclOverloaded | DeclQbPrefixed, {byRef(cst(btString))}),
    blender("zq_hPutTrans"),
    blender("zq_hPutPSet"),
    blender("zq_hPutPReset"),
    blender("zq_hPutAnd"),
    blender("zq_hPutOr"),
    blender("zq_hPutXor"),
    blender("zq_hPutAlpha"),
    blender("zq_hPutBlend"),
    blender("zq_hPutAdd"),
    blender("zq_hPutCustom"),
    declEnd(),
};

void rtlGraphicsInit()
{
    rtlLoadDeclTable(rtlGfxDeclTable);
}
