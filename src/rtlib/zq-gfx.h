/* The graphics library (libzqgfx): an in-memory screen with pages, the
   drawing statements, images and their blenders, palettes, DRAW, text on
   a graphics screen, keyboard and mouse, and on x86_64 an X11 window when
   a display is there (libX11 is loaded at run time).

   The procedures generated code calls are declared in zq-gfx-procs.h.

   The blenders PUT and DRAW STRING name by their mode (zq_hPutTrans,
   zq_hPutPSet, ... zq_hPutCustom) are ZqBlender procedures that blend one
   rectangle: (source pixels, destination pixels, width, height, source
   pitch, destination pitch, alpha, custom procedure, its parameter). The
   bytes per pixel are those of the screen or image being drawn on.

   An image is a header followed by its pixels. The header of IMAGECREATE
   is ZqImage, 32 bytes; the qb dialect's IMAGECREATE and GET into an
   array of the qb dialect write the short header (width * 8 + bytes per
   pixel in a ushort, then the height in a ushort) with rows packed.
   Pixels: one byte of palette index, 16-bit 5-6-5 RGB, or 32-bit
   &hAARRGGBB. The transparent colour, which TRANS, BLEND and ADD
   pass over, is 0, &hF81F and &hFF00FF (whatever the alpha); the CUSTOM
   procedure is called for every pixel as (source, destination, param). */
#ifndef ZQ_GFX_H
#define ZQ_GFX_H

#include "zq-gfx-procs.h"
#include "zq-rt.h"

#define ZQ_IMAGE_TYPE 7u

typedef struct ZqImage {
    uint32_t type;   /* ZQ_IMAGE_TYPE */
    uint32_t bpp;    /* bytes per pixel: 1, 2 or 4 */
    uint32_t width, height;
    uint32_t pitch;  /* bytes from one row to the next, a multiple of 16 */
    uint32_t reserved[3];
} ZqImage;

typedef void ZqBlender(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h, int32_t srcPitch,
                       int32_t dstPitch, int32_t alpha, void *custom, void *param);
typedef uint32_t ZqCustomBlend(uint32_t src, uint32_t dst, void *param);

/* Flags of the drawing calls. */
#define ZQ_GFX_NOCOLOUR 0x80000000u /* the colour was left out */
#define ZQ_GFX_NOBORDER 0x40000000u /* the border colour was left out */

/* A surface to draw on: the screen's work page or an image. */
typedef struct GfxSurface {
    uint8_t *pixels;
    int w, h, bpp, pitch;
    int isScreen;
    int clipX1, clipY1, clipX2, clipY2; /* inclusive */
} GfxSurface;

/* The library's state: the screen, its pages and palette, the view and
   window, the last point, the text cursor and the input state. */
typedef struct GfxState {
    int open;
    int mode;             /* SCREEN mode, -1 for SCREENRES */
    int w, h, depth, bpp, pitch;
    int pageCount, work, visible;
    uint8_t **pages;
    int colours;          /* colours of an indexed screen */
    uint32_t palette[256]; /* &hRRGGBB */
    uint32_t fg, bg;
    int fontH, textCols, textRows;
    /* VIEW: the clip rectangle, and the origin of the coordinates */
    int viewX1, viewY1, viewX2, viewY2, viewScreen;
    /* WINDOW */
    int winOn, winFlipY;
    float winX1, winY1, winX2, winY2;
    float lastX, lastY;   /* the last point, in the program's coordinates */
    int locked;
    char title[128];
    int flags;
    int refresh;
} GfxState;

extern GfxState zq_gfx;

/* ---- screen (zq-gfx-screen.c) ---- */
/* The surface of a target: the image, or the screen's work page; 0 when
   there is nothing to draw on. */
int gfxSurface(void *target, GfxSurface *s);
/* A screen change the program waits for (FLIP, a new visible page,
   SCREENUNLOCK...): the visible page goes to the window at once. Other
   drawing reaches the window with its next refresh. */
void gfxPresent(void);
/* The visible page as &hRRGGBB pixels, row after row. */
void gfxVisibleRgb(uint32_t *out);
/* Writes the visible page as a binary PPM file to ZQ_GFX_DUMP. */
void gfxDump(void);
/* A colour as &hRRGGBB. */
uint32_t gfxToRgb(uint32_t c, int bpp);
/* The colour a program gave, as the surface stores it. */
uint32_t gfxColour(const GfxSurface *s, uint32_t c);

/* ---- drawing (zq-gfx-prim.c) ---- */
/* A point in the program's coordinates to pixels of the surface. */
void gfxMapPoint(const GfxSurface *s, float x, float y, int *px, int *py);
/* Puts the smaller of two coordinates first. */
static inline void gfxOrder(int *lo, int *hi)
{
    if (*lo > *hi) {
        int t = *lo;
        *lo = *hi;
        *hi = t;
    }
}
/* A length along x (or y) in the program's coordinates to pixels. */
double gfxMapLenX(const GfxSurface *s, float d);
void gfxPutPixel(GfxSurface *s, int x, int y, uint32_t c);
uint32_t gfxGetPixel(const GfxSurface *s, int x, int y);
void gfxHLine(GfxSurface *s, int x1, int x2, int y, uint32_t c);
void gfxFillRect(GfxSurface *s, int x1, int y1, int x2, int y2, uint32_t c);
void gfxDrawLine(GfxSurface *s, int x1, int y1, int x2, int y2, uint32_t c, uint32_t style);
/* A line between two points in the program's coordinates, ends however far
   off (they are cut along the line, which keeps its direction). */
void gfxDrawSegment(GfxSurface *s, float x1, float y1, float x2, float y2, uint32_t c,
                    uint32_t style);
void gfxDrawEllipse(GfxSurface *s, int cx, int cy, double rx, double ry, uint32_t c, float start,
                    float end, int fill);
/* Resets VIEW and WINDOW (a new screen mode). */
void gfxResetView(void);
/* The clip rectangle of the screen. */
void gfxScreenClip(GfxSurface *s);

/* ---- DRAW (zq-gfx-draw.c) ---- */
/* The pen back to the foreground colour, no turn and the usual scale. */
void gfxDrawReset(void);

/* ---- images (zq-gfx-image.c) ---- */
/* Blends the rectangle w x h of src at (sx, sy) onto dst at (dx, dy)
   through the blender, clipped to both (nothing outside src is read);
   0 or the error number. */
int gfxBlit(GfxSurface *dst, int64_t dx, int64_t dy, const GfxSurface *src, int64_t sx,
            int64_t sy, int64_t w, int64_t h, ZqBlender *blender, int32_t alpha, void *custom,
            void *param);

/* ---- palette (zq-gfx-palette.c) ---- */
void gfxDefaultPalette(void);

/* ---- text (zq-gfx-text.c) ---- */
/* The glyph rows of character c in a font of height h (8, 14 or 16). */
const uint8_t *gfxGlyph(unsigned char c, int h);
void gfxTextStart(void);
void gfxTextStop(void);

/* ---- input and the window (zq-gfx-input.c, zq-gfx-x11.c) ---- */
void gfxInputReset(void);
/* A key pressed in the window: its scan code, and its text (0..2 bytes). */
void gfxKeyEvent(int scancode, int down, const char *text, int n);
void gfxMouseEvent(int x, int y, int buttons, int wheel, int inside);
void gfxCloseEvent(void);
/* Reads the window's events (nothing when there is no window). */
void gfxPoll(void);
int gfxWindowOpen(void);
void gfxWindowClose(void);
/* Puts the visible page into the window now. */
void gfxWindowRefresh(void);
void gfxWindowTitle(const char *title);
int gfxWindowActive(void);

#endif
