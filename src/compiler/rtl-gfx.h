// rtl-gfx: the calls of the graphics statements and functions that have a
// syntax of their own (PSET, LINE, CIRCLE, PUT, ...). The graphics keywords
// with ordinary call syntax are only declared (rtl-gfx.cpp). A null target
// image is the screen; a builder that adds its statement returns false when
// an argument was refused (the partial call is dropped).
#pragma once

#include "zq.h"

// The drawing mode of PUT and DRAW STRING.
enum PutMode : int32_t {
    pmodeTrans = 0,
    pmodePset = 1,
    pmodePreset = 2,
    pmodeAnd = 3,
    pmodeOr = 4,
    pmodeXor = 5,
    pmodeAlpha = 6,
    pmodeAdd = 7,
    pmodeCustom = 8,
    pmodeBlend = 9, // ALPHA with an alpha value
};

// Bits of the coordinate flags the drawing calls take.
enum GfxCoordFlags : uint32_t {
    gcfRelativeSecond = 0x1,   // LINE, GET: second point STEP; PUT: second corner STEP
    gcfRelativeFirst = 0x2,    // LINE, GET: first point STEP; PUT: position STEP
    gcfAbsolute = 0x4,         // PSET, PRESET, CIRCLE, PAINT, DRAW STRING
    gcfRelative = 0x5,
    gcfNoBorder = 0x40000000,  // PAINT, VIEW: no border colour given
    gcfNoColour = 0x80000000,  // no colour given (0 passed in its place)
};

// Statements, added as statements; false when refused.
zqbool rtlBuildGfxPset(SyntaxNode *target, SyntaxNode *x, SyntaxNode *y, SyntaxNode *colour,
                       int32_t coordFlags, zqbool isPreset);
zqbool rtlBuildGfxLine(SyntaxNode *target, SyntaxNode *x1, SyntaxNode *y1, SyntaxNode *x2,
                       SyntaxNode *y2, SyntaxNode *colour, int32_t boxMode, SyntaxNode *style,
                       int32_t flags);
zqbool rtlBuildGfxCircle(SyntaxNode *target, SyntaxNode *x, SyntaxNode *y, SyntaxNode *radius,
                         SyntaxNode *colour, SyntaxNode *aspect, SyntaxNode *start,
                         SyntaxNode *end, zqbool fill, int32_t flags);
zqbool rtlBuildGfxPaint(SyntaxNode *target, SyntaxNode *x, SyntaxNode *y, SyntaxNode *paint,
                        SyntaxNode *border, int32_t flags);
zqbool rtlBuildGfxDraw(SyntaxNode *target, SyntaxNode *commands);
// Error-checked.
zqbool rtlBuildGfxDrawString(SyntaxNode *target, SyntaxNode *x, SyntaxNode *y, SyntaxNode *text,
                             SyntaxNode *colour, SyntaxNode *font, int32_t flags, int32_t mode,
                             SyntaxNode *modeValue, SyntaxNode *customProc,
                             SyntaxNode *customParam);
// A null coordinate takes the call's default; flags: bit 0 the SCREEN option
// and the colour bits.
zqbool rtlBuildGfxView(SyntaxNode *x1, SyntaxNode *y1, SyntaxNode *x2, SyntaxNode *y2,
                       SyntaxNode *fill, SyntaxNode *border, int32_t flags);
zqbool rtlBuildGfxWindow(SyntaxNode *x1, SyntaxNode *y1, SyntaxNode *x2, SyntaxNode *y2,
                         int32_t flags);
zqbool rtlBuildGfxPalette(SyntaxNode *index, SyntaxNode *colour, SyntaxNode *green,
                          SyntaxNode *blue, zqbool isGet);
// Error-checked; array: the array the table lies in, or null.
zqbool rtlBuildGfxPaletteUsing(SyntaxNode *table, SyntaxNode *array, zqbool isGet, zqbool is64);
// Error-checked.
zqbool rtlBuildGfxPut(SyntaxNode *target, SyntaxNode *x, SyntaxNode *y, SyntaxNode *source,
                      SyntaxNode *x1, SyntaxNode *y1, SyntaxNode *x2, SyntaxNode *y2,
                      int32_t mode, SyntaxNode *alpha, SyntaxNode *customProc,
                      SyntaxNode *customParam, int32_t flags);
zqbool rtlBuildGfxGet(SyntaxNode *target, SyntaxNode *x1, SyntaxNode *y1, SyntaxNode *x2,
                      SyntaxNode *y2, SyntaxNode *destination, int32_t flags, SyntaxNode *array);
zqbool rtlBuildGfxScreen(SyntaxNode *mode, SyntaxNode *depth, SyntaxNode *pages,
                         SyntaxNode *flags, SyntaxNode *refresh);
zqbool rtlBuildGfxScreenQb(SyntaxNode *mode, SyntaxNode *activePage, SyntaxNode *visiblePage);

// Functions: the CALL.
SyntaxNode *rtlBuildGfxPoint(SyntaxNode *target, SyntaxNode *x, SyntaxNode *y);
SyntaxNode *rtlBuildGfxImageCreate(SyntaxNode *width, SyntaxNode *height, SyntaxNode *colour,
                                   SyntaxNode *depth, int32_t flags);

// The address of the blender procedure of a put mode; CUSTOM and unknown
// modes get the custom blender.
SyntaxNode *rtlPutModeProc(int32_t mode);
