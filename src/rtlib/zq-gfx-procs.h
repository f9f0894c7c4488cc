/* The C prototypes of the graphics library's procedures, parameter for
   parameter as the compiler's graphics rows declare them (a unit test
   compares the two). The target image is null for the screen; the
   blender arguments are ZqBlender procedures (zq-gfx.h). The array
   descriptor beside an image or a palette table is null when the operand
   is no array: the library then trusts the pointer. */
#ifndef ZQ_GFX_PROCS_H
#define ZQ_GFX_PROCS_H

#include "zq-rt-procs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* These prototypes have C linkage, so the linker matches them by name alone and can't notice a
   changed parameter. A change of type, order or width has to be made in the definition and in the
   compiler's row as well. A new procedure also needs an entry in ZQ_GFX_DECLARED_PROCS, or the
   test doesn't look at it. */
void zq_GfxPset(void *target, float x, float y, uint32_t col, int32_t flags, int32_t preset);
uint32_t zq_GfxPoint(void *target, float x, float y);
void zq_GfxLine(void *target, float x1, float y1, float x2, float y2, uint32_t col, int32_t box,
                uint32_t style, int32_t flags);
void zq_GfxEllipse(void *target, float x, float y, float r, uint32_t col, float aspect,
                   float start, float end, int32_t fill, int32_t flags);
void zq_GfxPaint(void *target, float x, float y, uint32_t fill, uint32_t border,
                 const ZQSTRING *pattern, int32_t patternFlag, int32_t flags);
void zq_GfxDraw(void *target, const ZQSTRING *commands);
intptr_t zq_GfxDrawString(void *target, float x, float y, int32_t flags, const ZQSTRING *text,
                          uint32_t col, const void *font, int32_t mode, void *blender,
                          void *custom, void *param);
void zq_GfxView(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t fill, uint32_t border,
                int32_t flags);
void zq_GfxWindow(float x1, float y1, float x2, float y2, int32_t flags);
void zq_GfxPalette(int32_t index, int32_t colour, int32_t g, int32_t b);
int32_t zq_GfxPaletteUsing(const int32_t *a, const ZQARRAY *array);
/* The two forms differ in the element type behind the pointer. A caller has to pick the one that
   matches its integers, since stepping through 64-bit elements as 32-bit ones would read each
   element as two. */
int32_t zq_GfxPaletteUsing64(const int64_t *a, const ZQARRAY *array);
void zq_GfxPaletteGet(int32_t index, int32_t *colour, int32_t *g, int32_t *b);
/* The results come back through pointers, so the width counts here too: a 64-bit store into a
   32-bit variable would overwrite what lies next to it. */
void zq_GfxPaletteGet64(int32_t index, int64_t *colour, int64_t *g, int64_t *b);
int32_t zq_GfxPaletteGetUsing(int32_t *a, const ZQARRAY *array);
int32_t zq_GfxPaletteGetUsing64(int64_t *a, const ZQARRAY *array);
int32_t zq_GfxPut(void *target, float x, float y, const void *src, int32_t x1, int32_t y1,
                  int32_t x2, int32_t y2, int32_t flags, int32_t mode, void *blender,
                  int32_t alpha, void *custom, void *param);
int32_t zq_GfxGet(const void *src, float x1, float y1, float x2, float y2, void *dst,
                  int32_t flags, const ZQARRAY *array);
/* Here the array descriptor is writable, while zq_GfxGet takes it as const. */
int32_t zq_GfxGetQB(const void *src, float x1, float y1, float x2, float y2, void *dst,
                    int32_t flags, ZQARRAY *array);
/* Mode 0 closes the screen. The depth counts only for modes without a fixed one, and a page count
   below the mode's own is raised to it. The result is 0 when the screen is open. */
int32_t zq_GfxScreen(int32_t mode, int32_t depth, int32_t pages, int32_t flags, int32_t refresh);
int32_t zq_GfxScreenQB(int32_t mode, int32_t active, int32_t visible);
/* A depth of 0 or less means 8 bits and a page count of 0 means one page. Sides must lie in 1 to
   16384 and the page count may not pass 64; other values give an illegal call error and leave the
   current screen as it is. */
int32_t zq_GfxScreenRes(int32_t w, int32_t h, int32_t depth, int32_t pages, int32_t flags,
                        int32_t refresh);
int32_t zq_GfxBload(const ZQSTRING *file, void *dst, void *palette);
int32_t zq_GfxBloadQB(const ZQSTRING *file, void *dst, void *palette);
int32_t zq_GfxBsave(const ZQSTRING *file, void *src, uint32_t size, void *palette);
int32_t zq_GfxBsaveEx(const ZQSTRING *file, void *src, uint32_t size, void *palette,
                      int32_t bitsPerPixel);
/* A negative from means the work page, a negative to the visible one. */
int32_t zq_GfxFlip(int32_t from, int32_t to);
float zq_GfxCursor(int32_t what);
float zq_GfxPMap(float coord, int32_t what);
int32_t zq_GfxWaitVSync(void);
/* The result packs the former pages as work + visible * 256, or is -1 on failure. A negative
   argument keeps that page, so passing -1 twice just asks. */
int32_t zq_GfxPageSet(int32_t work, int32_t visible);
/* Locks count: after two calls of zq_GfxLock the picture is held back until the second
   zq_GfxUnlock. */
void zq_GfxLock(void);
void zq_GfxUnlock(void);
/* The pointer belongs to the library and ends with the screen: closing it or opening another frees
   the page. It follows the work page at the time of the call, so it has to be fetched again after
   a page change. */
void *zq_GfxScreenPtr(void);
void zq_GfxSetWindowTitle(const ZQSTRING *title);
int32_t zq_Multikey(int32_t scancode);
int32_t zq_GetMouse(int32_t *x, int32_t *y, int32_t *wheel, int32_t *buttons, int32_t *clip);
int32_t zq_GetMouse64(int64_t *x, int64_t *y, int64_t *wheel, int64_t *buttons, int64_t *clip);
int32_t zq_SetMouse(int32_t x, int32_t y, int32_t visible, int32_t clip);
int32_t zq_GfxGetJoystick(int32_t id, intptr_t *buttons, float *a1, float *a2, float *a3,
                          float *a4, float *a5, float *a6, float *a7, float *a8);
int32_t zq_GfxStickQB(int32_t axis);
int32_t zq_GfxStrigQB(int32_t button);
/* A null pointer skips that number, so a caller can ask for just the ones it wants. */
void zq_GfxScreenInfo32(int32_t *w, int32_t *h, int32_t *depth, int32_t *bpp, int32_t *pitch,
                        int32_t *rate, ZQSTRING *driver);
void zq_GfxScreenInfo64(int64_t *w, int64_t *h, int64_t *depth, int64_t *bpp, int64_t *pitch,
                        int64_t *rate, ZQSTRING *driver);
/* The position in the list is kept between calls: a call with a depth starts the list, and calls
   with 0 go on from there. */
int32_t zq_GfxScreenList(int32_t depth);
void *zq_GfxImageCreate(int32_t w, int32_t h, uint32_t col, int32_t depth, int32_t flags);
void *zq_GfxImageCreateQB(int32_t w, int32_t h, uint32_t col, int32_t depth, int32_t flags);
void zq_GfxImageDestroy(void *image);
int32_t zq_GfxImageInfo32(const void *image, int32_t *w, int32_t *h, int32_t *bpp, int32_t *pitch,
                          void **pixels, int32_t *size);
int32_t zq_GfxImageInfo64(const void *image, int64_t *w, int64_t *h, int64_t *bpp, int64_t *pitch,
                          void **pixels, int64_t *size);
void zq_GfxImageConvertRow(const void *src, int32_t srcBits, void *dst, int32_t dstBits,
                           int32_t width, int32_t isRgb);
int32_t zq_GfxEvent(void *event);
/* The suffix tells what the four pointers refer to: strings, 32-bit or 64-bit integers. The
   selector comes first in the three forms. */
void zq_GfxControl_s(int32_t what, ZQSTRING *a, ZQSTRING *b, ZQSTRING *c, ZQSTRING *d);
void zq_GfxControl_i32(int32_t what, int32_t *a, int32_t *b, int32_t *c, int32_t *d);
void zq_GfxControl_i64(int32_t what, int64_t *a, int64_t *b, int64_t *c, int64_t *d);
void *zq_GfxGetGLProcAddress(const ZQSTRING *name);

/* One macro gives the blenders one signature, so that a pointer to one can stand in for another as
   the blender argument. Changing a parameter here changes them together, and their definitions
   must follow. The semicolon is part of the macro, which is why the uses have none. */
#define ZQ_GFX_BLENDER_PROTO(name)                                                         \
    void name(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h, int32_t srcPitch,    \
              int32_t dstPitch, int32_t alpha, void *custom, void *param);
ZQ_GFX_BLENDER_PROTO(zq_hPutTrans)
ZQ_GFX_BLENDER_PROTO(zq_hPutPSet)
ZQ_GFX_BLENDER_PROTO(zq_hPutPReset)
ZQ_GFX_BLENDER_PROTO(zq_hPutAnd)
ZQ_GFX_BLENDER_PROTO(zq_hPutOr)
ZQ_GFX_BLENDER_PROTO(zq_hPutXor)
ZQ_GFX_BLENDER_PROTO(zq_hPutAlpha)
ZQ_GFX_BLENDER_PROTO(zq_hPutBlend)
ZQ_GFX_BLENDER_PROTO(zq_hPutAdd)
ZQ_GFX_BLENDER_PROTO(zq_hPutCustom)

/* Port I/O, whose rows stand beside the graphics rows; the runtime
   library (not the graphics library) has them. */
int32_t zq_Out(uint16_t port, uint8_t value);
/* The port procedures are in ZQ_GFX_DECLARED_PROCS too, though another library defines them,
   because the test goes by the rows. */
int32_t zq_In(uint16_t port);
int32_t zq_Wait(uint16_t port, int32_t andMask, int32_t xorMask);

/* Every procedure above, for the test that compares them with the rows. */
#define ZQ_GFX_DECLARED_PROCS(X) \
    X(zq_GfxPset) X(zq_GfxPoint) X(zq_GfxLine) X(zq_GfxEllipse) X(zq_GfxPaint) X(zq_GfxDraw) \
    X(zq_GfxDrawString) X(zq_GfxView) X(zq_GfxWindow) X(zq_GfxPalette) X(zq_GfxPaletteUsing) \
    X(zq_GfxPaletteUsing64) X(zq_GfxPaletteGet) X(zq_GfxPaletteGet64) \
    X(zq_GfxPaletteGetUsing) X(zq_GfxPaletteGetUsing64) X(zq_GfxPut) X(zq_GfxGet) \
    X(zq_GfxGetQB) X(zq_GfxScreen) X(zq_GfxScreenQB) X(zq_GfxScreenRes) X(zq_GfxBload) \
    X(zq_GfxBloadQB) X(zq_GfxBsave) X(zq_GfxBsaveEx) X(zq_GfxFlip) X(zq_GfxCursor) \
    X(zq_GfxPMap) X(zq_GfxWaitVSync) X(zq_GfxPageSet) X(zq_GfxLock) X(zq_GfxUnlock) \
    X(zq_GfxScreenPtr) X(zq_GfxSetWindowTitle) X(zq_Multikey) X(zq_GetMouse) \
    X(zq_GetMouse64) X(zq_SetMouse) X(zq_GfxGetJoystick) X(zq_GfxStickQB) X(zq_GfxStrigQB) \
    X(zq_GfxScreenInfo32) X(zq_GfxScreenInfo64) X(zq_GfxScreenList) X(zq_GfxImageCreate) \
    X(zq_GfxImageCreateQB) X(zq_GfxImageDestroy) X(zq_GfxImageInfo32) X(zq_GfxImageInfo64) \
    X(zq_GfxImageConvertRow) X(zq_GfxEvent) X(zq_GfxControl_s) X(zq_GfxControl_i32) \
    X(zq_GfxControl_i64) X(zq_GfxGetGLProcAddress) X(zq_hPutTrans) X(zq_hPutPSet) \
    X(zq_hPutPReset) X(zq_hPutAnd) X(zq_hPutOr) X(zq_hPutXor) X(zq_hPutAlpha) \
    X(zq_hPutBlend) X(zq_hPutAdd) X(zq_hPutCustom) X(zq_Out) X(zq_In) X(zq_Wait)

#ifdef __cplusplus
}
#endif

#endif
