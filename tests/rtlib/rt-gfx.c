/* The graphics library, called the way generated code calls it: screens
   and pages, the primitives with clipping, VIEW and WINDOW, PAINT, DRAW,
   images with GET, PUT and every blender, palettes, text, and the PPM
   dump; bad arguments are refused without a crash. */
#include <math.h>
#include <unistd.h>

#include "../../src/rtlib/zq-gfx.h"
#include "rt-test.h"

#define NOCOL 0x80000000
#define NOBORDER 0x40000000
#define ABS 4
#define STEP 5

static ZQSTRING *lit(const char *z)
{
    return zq_StrAllocTempDescZEx(z, (intptr_t)strlen(z));
}

static uint32_t px(int x, int y)
{
    return zq_GfxPoint(NULL, (float)x, (float)y);
}

/* The pixels of colour c in the rectangle. */
static int countIn(int x1, int y1, int x2, int y2, uint32_t c)
{
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            n += px(x, y) == c;
    return n;
}

static void testModes(void)
{
    static const struct {
        int mode, w, h, depth;
    } modes[] = {
        {1, 320, 200, 2},  {2, 640, 200, 1},  {7, 320, 200, 4},  {8, 640, 200, 4},
        {9, 640, 350, 4},  {11, 640, 480, 1}, {12, 640, 480, 4}, {13, 320, 200, 8},
        {14, 320, 240, 8}, {18, 640, 480, 8}, {21, 1280, 1024, 8},
    };
    for (size_t i = 0; i < sizeof modes / sizeof modes[0]; i++) {
        CHECK_INT(zq_GfxScreen(modes[i].mode, 8, 0, 0, 0), 0);
        int32_t w = 0, h = 0, d = 0, bpp = 0, pitch = 0, rate = 0;
        zq_GfxScreenInfo32(&w, &h, &d, &bpp, &pitch, &rate, NULL);
        CHECK_INT(w, modes[i].w);
        CHECK_INT(h, modes[i].h);
        CHECK_INT(d, modes[i].depth);
        CHECK_INT(bpp, 1);
    }
    /* The colours of a mode wrap: mode 1 has four. */
    CHECK_INT(zq_GfxScreen(1, 8, 0, 0, 0), 0);
    zq_GfxPset(NULL, 3, 3, 6, ABS, 0);
    CHECK_INT(px(3, 3), 2);
    /* Mode 7 has 8 pages, mode 13 one. */
    CHECK_INT(zq_GfxScreen(7, 8, 0, 0, 0), 0);
    CHECK_INT(zq_GfxPageSet(7, 0) >= 0, 1);
    CHECK_INT(zq_GfxScreen(13, 8, 0, 0, 0), 0);
    CHECK_INT(zq_GfxPageSet(1, 0), -1);
    /* Unknown modes and sizes are refused. */
    CHECK_INT(zq_GfxScreen(3, 8, 0, 0, 0), ZQ_ERR_ILLEGAL_CALL);
    CHECK_INT(zq_GfxScreenRes(0, 10, 8, 1, 0, 0), ZQ_ERR_ILLEGAL_CALL);
    CHECK_INT(zq_GfxScreenRes(-5, -5, 8, 1, 0, 0), ZQ_ERR_ILLEGAL_CALL);
    CHECK_INT(zq_GfxScreenRes(10, 10, 12, 1, 0, 0), ZQ_ERR_ILLEGAL_CALL);
    static const int depths[][2] = {{8, 1}, {16, 2}, {32, 4}};
    for (int i = 0; i < 3; i++) {
        CHECK_INT(zq_GfxScreenRes(160, 120, depths[i][0], 1, 0, 0), 0);
        int32_t bpp = 0, pitch = 0;
        zq_GfxScreenInfo32(NULL, NULL, NULL, &bpp, &pitch, NULL, NULL);
        CHECK_INT(bpp, depths[i][1]);
        CHECK_INT(pitch >= 160 * depths[i][1], 1);
    }
    CHECK_INT(zq_GfxScreen(0, 0, 0, 0, 0), 0);
    CHECK(zq_GfxScreenPtr() == NULL);
}

/* Nothing to draw on: calls are ignored or fail with an error. */
static void testBeforeScreen(void)
{
    zq_GfxPset(NULL, 1, 1, 1, ABS, 0);
    zq_GfxLine(NULL, 0, 0, 10, 10, 1, 0, 0xFFFF, 0);
    zq_GfxEllipse(NULL, 5, 5, 3, 1, 0, 0, 6.283186f, 1, 0);
    zq_GfxPaint(NULL, 1, 1, 1, 1, lit(""), 0, ABS);
    zq_GfxDraw(NULL, lit("R10"));
    zq_GfxView(0, 0, 10, 10, 0, 0, 0);
    CHECK_INT(zq_GfxPoint(NULL, 1, 1), 0xFFFFFFFFu);
    CHECK_INT(zq_GfxFlip(-1, -1), ZQ_ERR_ILLEGAL_CALL);
    CHECK_INT(zq_GfxDrawString(NULL, 0, 0, ABS, lit("x"), 1, NULL, 1, NULL, NULL, NULL),
              ZQ_ERR_ILLEGAL_CALL);
    CHECK(zq_GfxImageCreate(4, 4, 0, 0, 0) == NULL); /* no screen depth to take */
    void *img = zq_GfxImageCreate(4, 4, 0, 32, 0);
    CHECK(img != NULL);
    CHECK_INT(zq_GfxPut(NULL, 0, 0, img, -65536, -65536, -65536, -65536, 0, 1, NULL, -1, NULL,
                        NULL),
              ZQ_ERR_ILLEGAL_CALL);
    zq_GfxImageDestroy(img);
    CHECK_INT(zq_Multikey(1), 0);
    int32_t mx = 0, my = 0;
    CHECK_INT(zq_GetMouse(&mx, &my, NULL, NULL, NULL), 1);
    CHECK_INT(mx, -1);
}

static void testPrimitives(void)
{
    CHECK_INT(zq_GfxScreenRes(160, 120, 8, 1, 0, 0), 0);
    /* PSET and PRESET, with and without a colour, and STEP. */
    zq_GfxPset(NULL, 10, 10, 4, ABS, 0);
    CHECK_INT(px(10, 10), 4);
    zq_GfxPset(NULL, 11, 10, 0, ABS | NOCOL, 0);
    CHECK_INT(px(11, 10), 15);
    zq_GfxPset(NULL, 1, 1, 0, STEP | NOCOL, 0);
    CHECK_INT(px(12, 11), 15);
    zq_GfxPset(NULL, 10, 10, 0, ABS | NOCOL, 1);
    CHECK_INT(px(10, 10), 0);
    /* Off the screen: nothing drawn, POINT says -1. */
    zq_GfxPset(NULL, -1, 5, 3, ABS, 0);
    zq_GfxPset(NULL, 1e9f, -1e9f, 3, ABS, 0);
    CHECK_INT(px(-1, 5), 0xFFFFFFFFu);
    CHECK_INT(px(160, 0), 0xFFFFFFFFu);
    /* POINT(n): the last point. */
    CHECK_INT(zq_GfxPoint(NULL, 0, -8388607.0f), 1000000000u);
    /* A coordinate that is no number (0/0 reaching PSET, LINE or CIRCLE) draws
       nothing and converts nothing out of range. */
    zq_GfxPset(NULL, NAN, 5, 3, ABS, 0);
    zq_GfxPset(NULL, 5, -NAN, 3, ABS, 0);
    zq_GfxLine(NULL, NAN, 0, 10, 10, 3, 0, 0xFFFF, 0);
    zq_GfxLine(NULL, 0, 0, 10, NAN, 3, 1, 0xFFFF, 0);
    zq_GfxLine(NULL, 0, 0, NAN, NAN, 3, 2, 0xFFFF, 0);
    zq_GfxEllipse(NULL, 20, 20, 5, 3, 1, NAN, -INFINITY, 0, ABS);
    CHECK_INT(countIn(0, 0, 159, 119, 3), 0);

    /* Lines, boxes and filled boxes; a far-off end is clipped. */
    zq_GfxLine(NULL, 0, 20, 159, 20, 2, 0, 0xFFFF, 0);
    CHECK_INT(countIn(0, 20, 159, 20, 2), 160);
    zq_GfxLine(NULL, 0, 22, 15, 22, 3, 0, 0xAAAA, 0);
    CHECK_INT(countIn(0, 22, 15, 22, 3), 8);
    CHECK_INT(px(0, 22), 3);
    CHECK_INT(px(1, 22), 0);
    zq_GfxLine(NULL, 20, 30, 29, 39, 5, 1, 0xFFFF, 0);
    CHECK_INT(countIn(20, 30, 29, 39, 5), 36);
    zq_GfxLine(NULL, 40, 30, 49, 39, 6, 2, 0xFFFF, 0);
    CHECK_INT(countIn(40, 30, 49, 39, 6), 100);
    zq_GfxLine(NULL, 0, 0, 5, 5, 7, 2, 0xFFFF, 1); /* STEP for the second corner */
    zq_GfxLine(NULL, -1e9f, 50, 1e9f, 50, 8, 0, 0xFFFF, 0);
    CHECK_INT(countIn(0, 50, 159, 50, 8), 160);
    zq_GfxLine(NULL, 1e9f, -1e9f, -1e9f, 1e9f, 8, 0, 0xFFFF, 0); /* through (0, 0) */
    CHECK_INT(px(0, 0), 8);
    CHECK_INT(px(1, 1), 7);
    zq_GfxLine(NULL, -1e9f, -1e9f, -1e9f + 1, 1e9f, 8, 0, 0xFFFF, 0); /* never near */
    CHECK_INT(countIn(0, 0, 159, 119, 8), 161);

    /* Circles: the outline's extremes, a filled one, an arc. */
    zq_GfxEllipse(NULL, 80, 80, 10, 9, 1, 0, 6.283186f, 0, ABS);
    CHECK_INT(px(90, 80), 9);
    CHECK_INT(px(70, 80), 9);
    CHECK_INT(px(80, 70), 9);
    CHECK_INT(px(80, 90), 9);
    CHECK_INT(px(80, 80), 0);
    zq_GfxEllipse(NULL, 80, 80, 5, 10, 1, 0, 6.283186f, 1, ABS);
    CHECK_INT(px(80, 80), 10);
    CHECK_INT(countIn(75, 75, 85, 85, 10) > 60, 1);
    /* A quarter arc (0 to pi/2): right and top, not left or bottom. */
    zq_GfxLine(NULL, 0, 0, 159, 119, 0, 2, 0xFFFF, 0);
    zq_GfxEllipse(NULL, 80, 60, 20, 11, 1, 0, 1.5707964f, 0, ABS);
    CHECK_INT(px(100, 60), 11);
    CHECK_INT(px(80, 40), 11);
    CHECK_INT(px(60, 60), 0);
    CHECK_INT(px(80, 80), 0);
    /* A negative start draws the radius too. */
    zq_GfxEllipse(NULL, 80, 60, 20, 12, 1, -0.0001f, -1.5707964f, 0, ABS);
    CHECK_INT(px(90, 60), 12);
    /* A flattened ellipse: aspect 0.5 halves the height. */
    zq_GfxLine(NULL, 0, 0, 159, 119, 0, 2, 0xFFFF, 0);
    zq_GfxEllipse(NULL, 80, 60, 20, 13, 0.5f, 0, 6.283186f, 0, ABS);
    CHECK_INT(px(100, 60), 13);
    CHECK_INT(px(80, 50), 13);
    CHECK_INT(px(80, 40), 0);
    /* A filled ellipse covers exactly its outline and what is inside. */
    zq_GfxLine(NULL, 0, 0, 159, 119, 0, 2, 0xFFFF, 0);
    zq_GfxEllipse(NULL, 80, 60, 17, 2, 0.7f, 0, 6.283186f, 1, ABS);
    zq_GfxEllipse(NULL, 80, 60, 17, 3, 0.7f, 0, 6.283186f, 0, ABS);
    CHECK_INT(countIn(0, 0, 159, 119, 3) > 60, 1);
    zq_GfxEllipse(NULL, 80, 60, 17, 0, 0.7f, 0, 6.283186f, 1, ABS);
    CHECK_INT(countIn(0, 0, 159, 119, 2) + countIn(0, 0, 159, 119, 3), 0);
    /* A filled pie: the quarter from 0 to pi/2 only. */
    zq_GfxEllipse(NULL, 80, 60, 10, 4, 1, 0, 1.5707964f, 1, ABS);
    CHECK_INT(px(85, 55), 4);
    CHECK_INT(px(75, 55), 0);
    CHECK_INT(px(85, 65), 0);
    /* Huge or bad radii are no trouble. */
    zq_GfxEllipse(NULL, 80, 60, 900000, 5, 1, 0.1f, 1.0f, 1, ABS);
    zq_GfxEllipse(NULL, 80, 60, -5, 13, 1, 0, 6.283186f, 1, ABS);
    zq_GfxEllipse(NULL, 80, 60, NAN, 13, 1, 0, 6.283186f, 1, ABS);
    zq_GfxEllipse(NULL, 80, 60, 300, 14, 1, 0, 6.283186f, 0, ABS);
}

/* The pixels of the line (x1, y1)-(x2, y2) in style, one step after the
   other from the first end: what the library's line must light. */
static void referenceLine(GfxSurface *s, int x1, int y1, int x2, int y2, uint32_t c,
                          uint32_t style)
{
    int64_t dx = (int64_t)x2 - x1, dy = (int64_t)y2 - y1;
    int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    int64_t err = adx - ady, x = x1, y = y1;
    int bit = 15;
    for (int64_t i = 0, steps = adx > ady ? adx : ady; i <= steps; i++) {
        if ((style >> bit & 1) && x >= s->clipX1 && x <= s->clipX2 && y >= s->clipY1 &&
            y <= s->clipY2)
            s->pixels[y * s->pitch + x] = (uint8_t)c;
        bit = (bit + 15) & 15;
        int64_t e2 = 2 * err;
        if (e2 > -ady) {
            err -= ady;
            x += dx < 0 ? -1 : 1;
        }
        if (e2 < adx) {
            err += adx;
            y += dy < 0 ? -1 : 1;
        }
    }
}

/* Lines that start or end outside the clip rectangle, or both, light the
   pixels of the whole line inside it, with the style in the phase the
   whole line gives it; ends at the limits of the integer range too. */
static void testLineSteps(void)
{
    enum { W = 48, H = 40 };
    static uint8_t got[W * H], want[W * H];
    GfxSurface a = {got, W, H, 1, W, 0, 0, 0, 0, 0};
    GfxSurface b = {want, W, H, 1, W, 0, 0, 0, 0, 0};
    uint32_t seed = 7;
#define NEXT(n) ((seed = seed * 1103515245u + 12345u) >> 8) % (uint32_t)(n)
    int mismatches = 0;
    for (int k = 0; k < 20000; k++) {
        memset(got, 0, sizeof got);
        memset(want, 0, sizeof want);
        a.clipX1 = b.clipX1 = (int)NEXT(W / 2);
        a.clipY1 = b.clipY1 = (int)NEXT(H / 2);
        a.clipX2 = b.clipX2 = a.clipX1 + (int)NEXT(W - a.clipX1);
        a.clipY2 = b.clipY2 = a.clipY1 + (int)NEXT(H - a.clipY1);
        int span = k % 3 == 0 ? 60 : 400;
        int x1 = (int)NEXT(span) - span / 2 + W / 2, y1 = (int)NEXT(span) - span / 2 + H / 2;
        int x2 = (int)NEXT(span) - span / 2 + W / 2, y2 = (int)NEXT(span) - span / 2 + H / 2;
        uint32_t style = k % 2 ? 0xFFFF : NEXT(0x10000);
        gfxDrawLine(&a, x1, y1, x2, y2, 1, style);
        referenceLine(&b, x1, y1, x2, y2, 1, style);
        if (memcmp(got, want, sizeof got) != 0 && mismatches++ < 5)
            fprintf(stderr, "line (%d, %d)-(%d, %d) style %04X differs\n", x1, y1, x2, y2,
                    (unsigned)style);
    }
#undef NEXT
    CHECK_INT(mismatches, 0);

    /* Ends at the limits: the diagonal, and a line of slope 1/2 through
       the corner, whose halves round towards its start. */
    a.clipX1 = a.clipY1 = 0;
    a.clipX2 = W - 1;
    a.clipY2 = H - 1;
    memset(got, 0, sizeof got);
    gfxDrawLine(&a, INT32_MAX, INT32_MAX, INT32_MIN + 1, INT32_MIN + 1, 1, 0xFFFF);
    int diagonal = 0;
    for (int i = 0; i < H; i++)
        diagonal += got[i * W + i];
    CHECK_INT(diagonal, H);
    memset(got, 0, sizeof got);
    gfxDrawLine(&a, 0, 0, 2000000000, 1000000000, 1, 0xFFFF);
    CHECK_INT(got[0], 1);
    CHECK_INT(got[0 * W + 1], 1);
    CHECK_INT(got[1 * W + 2], 1);
    CHECK_INT(got[1 * W + 3], 1);
    CHECK_INT(got[2 * W + 4], 1);
    int lit = 0;
    for (int i = 0; i < W * H; i++)
        lit += got[i];
    CHECK_INT(lit, W);
}

static void testPaint(void)
{
    CHECK_INT(zq_GfxScreenRes(160, 120, 8, 1, 0, 0), 0);
    /* A box with a gap-less border, painted inside up to the border. */
    zq_GfxLine(NULL, 10, 10, 30, 30, 4, 1, 0xFFFF, 0);
    zq_GfxPaint(NULL, 20, 20, 2, 4, lit(""), 0, ABS);
    CHECK_INT(countIn(11, 11, 29, 29, 2), 19 * 19);
    CHECK_INT(px(9, 9), 0);
    CHECK_INT(px(10, 10), 4);
    /* Without a border the fill stops at its own colour. */
    zq_GfxEllipse(NULL, 80, 60, 15, 5, 1, 0, 6.283186f, 0, ABS);
    zq_GfxPaint(NULL, 80, 60, 5, 0, lit(""), 0, ABS | NOBORDER);
    CHECK_INT(px(80, 60), 5);
    CHECK_INT(px(80, 30), 0);
    /* The whole screen from outside any shape, and STEP. */
    zq_GfxPaint(NULL, 150, 110, 1, 4, lit(""), 0, ABS);
    CHECK_INT(px(0, 0), 1);
    CHECK_INT(px(20, 20), 2);
    /* A pattern: a tile two rows high, 8 bytes a row at 8 bits. */
    zq_GfxLine(NULL, 40, 10, 60, 30, 4, 1, 0xFFFF, 0);
    zq_GfxLine(NULL, 41, 11, 59, 29, 0, 2, 0xFFFF, 0);
    zq_GfxPaint(NULL, 50, 20, (uint32_t)-65536, 4,
                lit("\x07\x08\x07\x08\x07\x08\x07\x08\x09\x09\x09\x09\x09\x09\x09\x09"), 1, ABS);
    CHECK_INT(px(48, 16), 7);
    CHECK_INT(px(49, 16), 8);
    CHECK_INT(px(49, 17), 9);
    /* Starting on the border paints nothing; outside the screen neither. */
    zq_GfxPaint(NULL, 40, 10, 3, 4, lit(""), 0, ABS);
    zq_GfxPaint(NULL, -5, 500, 3, 4, lit(""), 0, ABS);
    CHECK_INT(countIn(0, 0, 159, 119, 3), 0);
    CHECK_INT(zq_tempInUse(), 0);
}

static void testViewWindow(void)
{
    CHECK_INT(zq_GfxScreenRes(160, 120, 8, 1, 0, 0), 0);
    /* VIEW: coordinates from its corner, drawing clipped to it, a border. */
    zq_GfxView(10, 10, 49, 49, 1, 2, 0);
    CHECK_INT(px(0, 0), 1); /* (10, 10) on the screen */
    CHECK_INT(zq_GfxPoint(NULL, -1, -1), 0xFFFFFFFFu);
    zq_GfxLine(NULL, -20, 5, 100, 5, 3, 0, 0xFFFF, 0);
    zq_GfxView(-32768, -32768, -32768, -32768, 0, 0, 0);
    CHECK_INT(px(9, 15), 2);  /* the border */
    CHECK_INT(px(10, 15), 3);
    CHECK_INT(px(49, 15), 3);
    CHECK_INT(px(50, 15), 2);
    CHECK_INT(px(51, 15), 0);
    /* VIEW SCREEN: screen coordinates, still clipped. */
    zq_GfxView(60, 60, 69, 69, 0, 0, 1 | NOCOL | NOBORDER);
    zq_GfxLine(NULL, 0, 65, 159, 65, 4, 0, 0xFFFF, 0);
    zq_GfxView(-32768, -32768, -32768, -32768, 0, 0, 0);
    CHECK_INT(countIn(0, 65, 159, 65, 4), 10);
    /* WINDOW: y grows upwards; WINDOW SCREEN keeps it down. */
    zq_GfxWindow(0, 0, 159, 119, 0);
    zq_GfxPset(NULL, 0, 0, 5, ABS, 0);
    zq_GfxWindow(0, 0, 0, 0, 0);
    CHECK_INT(px(0, 119), 5);
    zq_GfxWindow(-1, -1, 1, 1, 0);
    CHECK(fabsf(zq_GfxPMap(0, 0) - 80) < 1);
    CHECK(fabsf(zq_GfxPMap(1, 1) - 0) < 0.01f);
    CHECK(fabsf(zq_GfxPMap(159, 2) - 1) < 0.01f);
    CHECK(fabsf(zq_GfxPMap(0, 3) - 1) < 0.01f);
    zq_GfxWindow(0, 0, 1, 0, 0); /* no height: refused, the last one stays */
    CHECK(fabsf(zq_GfxPMap(0, 0) - 80) < 1);
    zq_GfxWindow(0, 0, 0, 0, 0);
    CHECK(fabsf(zq_GfxPMap(7, 0) - 7) < 0.01f);
}

static void testPalette(void)
{
    CHECK_INT(zq_GfxScreen(13, 8, 0, 0, 0), 0);
    int32_t c = 0, r = 0, g = 0, b = 0;
    zq_GfxPaletteGet(1, &c, NULL, NULL);
    CHECK_INT(c, 0x2A0000); /* blue 42 of 63 */
    zq_GfxPalette(1, 63, -1, -1);
    zq_GfxPaletteGet(1, &r, &g, &b);
    CHECK_INT(r, 255);
    CHECK_INT(g, 0);
    CHECK_INT(b, 0);
    zq_GfxPalette(2, 10, 20, 30);
    int64_t r64 = 0, g64 = 0, b64 = 0;
    zq_GfxPaletteGet64(2, &r64, &g64, &b64);
    CHECK_INT(r64, 10);
    CHECK_INT(g64, 20);
    CHECK_INT(b64, 30);
    /* PALETTE index with no colour: that entry's default again. */
    zq_GfxPalette(1, -1, -1, -1);
    zq_GfxPaletteGet(1, &c, NULL, NULL);
    CHECK_INT(c, 0x2A0000);
    zq_GfxPaletteGet(2, &r, &g, &b);
    CHECK_INT(g, 20);
    /* PALETTE alone resets; USING sets all (-1 keeps one). */
    zq_GfxPalette(-1, -1, -1, -1);
    zq_GfxPaletteGet(1, &c, NULL, NULL);
    CHECK_INT(c, 0x2A0000);
    int32_t all[256];
    zq_GfxPaletteGetUsing(all, NULL);
    CHECK_INT(all[15], 0x3F3F3F);
    for (int i = 0; i < 256; i++)
        all[i] = -1;
    all[3] = 0x3F0000; /* blue 63 */
    zq_GfxPaletteUsing(all, NULL);
    zq_GfxPaletteGet(3, &r, &g, &b);
    CHECK_INT(r, 0);
    CHECK_INT(b, 255);
    zq_GfxPaletteGet(4, &r, &g, &b);
    CHECK_INT(r, 0xAA);
    /* An index beyond the colours: refused. */
    zq_GfxPalette(300, 1, -1, -1);
    zq_GfxScreen(12, 8, 0, 0, 0);
    zq_GfxPalette(16, 1, -1, -1);
    zq_GfxPaletteGet(15, &r, &g, &b);
    CHECK_INT(r, 255);
    /* SCREENRES 8-bit: &hRRGGBB colours. */
    zq_GfxScreenRes(160, 120, 8, 1, 0, 0);
    zq_GfxPalette(5, 0x123456, -1, -1);
    zq_GfxPaletteGet(5, &r, &g, &b);
    CHECK_INT(r, 0x12);
    CHECK_INT(g, 0x34);
    CHECK_INT(b, 0x56);
}

static void testImages(void)
{
    CHECK_INT(zq_GfxScreenRes(160, 120, 32, 1, 0, 0), 0);
    /* Bad sizes give no image. */
    CHECK(zq_GfxImageCreate(0, 10, 0, 32, 0) == NULL);
    CHECK(zq_GfxImageCreate(10, -1, 0, 32, 0) == NULL);
    CHECK(zq_GfxImageCreate(10, 10, 0, 7, 0) == NULL);
    CHECK(zq_GfxImageCreate(1 << 30, 1 << 30, 0, 32, 0) == NULL);
    /* A new image without a colour is transparent; with one it is filled. */
    uint8_t *img = zq_GfxImageCreate(8, 4, 0, 0, NOCOL);
    CHECK(img != NULL);
    int32_t w = 0, h = 0, bpp = 0, pitch = 0, size = 0;
    void *pixels = NULL;
    CHECK_INT(zq_GfxImageInfo32(img, &w, &h, &bpp, &pitch, &pixels, &size), 0);
    CHECK_INT(w, 8);
    CHECK_INT(h, 4);
    CHECK_INT(bpp, 4);
    CHECK_INT(pitch % 16, 0);
    CHECK_INT(size, pitch * 4);
    CHECK(pixels == img + 32);
    CHECK_INT(zq_GfxPoint(img, 0, 0), 0xFFFF00FFu);
    zq_GfxPset(img, 1, 1, 0xFF112233u, ABS, 0);
    CHECK_INT(zq_GfxPoint(img, 1, 1), 0xFF112233u);
    CHECK_INT(zq_GfxPoint(img, 8, 0), 0xFFFFFFFFu);
    /* TRANS leaves the screen where the image is transparent. */
    zq_GfxLine(NULL, 0, 0, 159, 119, 0xFF0000FFu, 2, 0xFFFF, 0);
    CHECK_INT(zq_GfxPut(NULL, 10, 10, img, -65536, -65536, -65536, -65536, 0, 0,
                        (void *)zq_hPutTrans, -1, NULL, NULL),
              0);
    CHECK_INT(px(11, 11), 0xFF112233u);
    CHECK_INT(px(10, 10), 0xFF0000FFu);
    /* PSET partly off every edge: clipped, the visible part lands right. */
    static const float at[][2] = {{-4, -2}, {156, 118}, {-7, 60}, {80, -3}, {500, 500},
                                  {-500, -500}};
    for (size_t i = 0; i < sizeof at / sizeof at[0]; i++)
        CHECK_INT(zq_GfxPut(NULL, at[i][0], at[i][1], img, -65536, -65536, -65536, -65536, 0, 1,
                            (void *)zq_hPutPSet, -1, NULL, NULL),
                  0);
    CHECK_INT(px(0, 0), 0xFFFF00FFu);
    CHECK_INT(px(3, 1), 0xFFFF00FFu);
    CHECK_INT(px(4, 0), 0xFF0000FFu);
    CHECK_INT(px(157, 119), 0xFF112233u);
    /* A source rectangle, partly beyond the image. */
    CHECK_INT(zq_GfxPut(NULL, 100, 100, img, 1, 1, 20, 20, 0, 1, (void *)zq_hPutPSet, -1, NULL,
                        NULL),
              0);
    CHECK_INT(px(100, 100), 0xFF112233u);
    CHECK_INT(px(107, 100), 0xFF0000FFu);
    /* Null, destroyed or mismatched images are errors. */
    CHECK_INT(zq_GfxPut(NULL, 0, 0, NULL, -65536, -65536, -65536, -65536, 0, 1, NULL, -1, NULL,
                        NULL),
              ZQ_ERR_ILLEGAL_CALL);
    uint8_t *img8 = zq_GfxImageCreate(4, 4, 1, 8, 0);
    CHECK_INT(zq_GfxPut(NULL, 0, 0, img8, -65536, -65536, -65536, -65536, 0, 1, NULL, -1, NULL,
                        NULL),
              ZQ_ERR_ILLEGAL_CALL);
    zq_GfxImageDestroy(img8);
    CHECK_INT(zq_GfxPut(NULL, 0, 0, img8, -65536, -65536, -65536, -65536, 0, 1, NULL, -1, NULL,
                        NULL),
              ZQ_ERR_ILLEGAL_CALL);
    CHECK_INT(zq_GfxImageInfo32(img8, &w, NULL, NULL, NULL, NULL, NULL), ZQ_ERR_ILLEGAL_CALL);
    zq_GfxPset(img8, 0, 0, 1, ABS, 0);
    zq_GfxImageDestroy(img8); /* twice */
    zq_GfxImageDestroy(NULL);

    /* GET: clipped to the screen; into an image too small, refused. */
    uint8_t *got = zq_GfxImageCreate(16, 16, 0, 32, 0);
    CHECK_INT(zq_GfxGet(NULL, 150, 110, 170, 130, got, 0, NULL), 0);
    CHECK_INT(zq_GfxImageInfo32(got, &w, &h, NULL, NULL, NULL, NULL), 0);
    CHECK_INT(w, 10);
    CHECK_INT(h, 10);
    CHECK_INT(zq_GfxPoint(got, 7, 9), 0xFF112233u);
    CHECK_INT(zq_GfxGet(NULL, 0, 0, 100, 100, got, 0, NULL), ZQ_ERR_ILLEGAL_CALL);
    CHECK_INT(zq_GfxGet(NULL, 200, 200, 300, 300, got, 0, NULL), ZQ_ERR_ILLEGAL_CALL);
    CHECK_INT(zq_GfxGet(NULL, 0, 0, 1, 1, NULL, 0, NULL), ZQ_ERR_ILLEGAL_CALL);
    /* GET into an array: its allocation bounds what may be written. */
    uint8_t block[32 + 16 * 2];
    ZQARRAY arr;
    memset(&arr, 0, sizeof arr);
    arr.data = arr.ptr = block;
    arr.size = sizeof block;
    arr.element_len = 1;
    CHECK_INT(zq_GfxGet(NULL, 0, 0, 3, 1, block, 0, &arr), 0);
    CHECK_INT(zq_GfxGet(NULL, 0, 0, 3, 2, block, 0, &arr), ZQ_ERR_ILLEGAL_CALL);
    CHECK_INT(zq_GfxGet(NULL, 0, 0, 0, 0, block + 40, 0, &arr), ZQ_ERR_ILLEGAL_CALL);
    zq_GfxImageDestroy(got);
    zq_GfxImageDestroy(img);

    /* The short header of the qb dialect. */
    zq_runtime.dialect = 3;
    uint8_t *qb = zq_GfxImageCreateQB(5, 3, 0xFF445566u, 32, 0);
    uint16_t head[2];
    memcpy(head, qb, 4);
    CHECK_INT(head[0], 5 * 8 + 4);
    CHECK_INT(head[1], 3);
    CHECK_INT(zq_GfxPoint(qb, 4, 2), 0xFF445566u);
    CHECK_INT(zq_GfxGetQB(NULL, 0, 0, 1, 1, qb, 0, NULL), 0);
    memcpy(head, qb, 4);
    CHECK_INT(head[0], 2 * 8 + 4);
    zq_runtime.dialect = 0;
    zq_GfxImageDestroy(qb);
}

static uint32_t swapBlend(uint32_t src, uint32_t dst, void *param)
{
    return (src & 0xFF00FF00u) | (dst & 0x00FF00FFu) | (uint32_t)(uintptr_t)param;
}

/* Every blender on one 32-bit pixel. */
static void testBlenders(void)
{
    CHECK_INT(zq_GfxScreenRes(16, 16, 32, 1, 0, 0), 0);
    static const struct {
        int mode;
        void (*blender)(const uint8_t *, uint8_t *, int32_t, int32_t, int32_t, int32_t, int32_t,
                        void *, void *);
        uint32_t src, dst;
        int32_t alpha;
        uint32_t want;
    } cases[] = {
        {1, zq_hPutPSet, 0xFF102030u, 0xFF405060u, -1, 0xFF102030u},
        {2, zq_hPutPReset, 0xFF102030u, 0xFF405060u, -1, 0xFFEFDFCFu},
        {3, zq_hPutAnd, 0xFF0F0F0Fu, 0xFF3C3C3Cu, -1, 0xFF0C0C0Cu},
        {4, zq_hPutOr, 0xFF0F0F0Fu, 0xFF303030u, -1, 0xFF3F3F3Fu},
        {5, zq_hPutXor, 0xFF0F0F0Fu, 0xFF3C3C3Cu, -1, 0x00333333u},
        {0, zq_hPutTrans, 0xFF102030u, 0xFF405060u, -1, 0xFF102030u},
        {0, zq_hPutTrans, 0x00FF00FFu, 0xFF405060u, -1, 0xFF405060u},
        {6, zq_hPutAlpha, 0x80FF0000u, 0xFF0000FFu, -1, 0xFF80007Fu},
        {6, zq_hPutAlpha, 0x00FFFFFFu, 0xFF0000FFu, -1, 0xFF0000FFu},
        {9, zq_hPutBlend, 0xFFFF0000u, 0xFF0000FFu, 128, 0xFF80007Fu},
        {9, zq_hPutBlend, 0xFFFF00FFu, 0xFF000000u, 128, 0xFF000000u},
        {7, zq_hPutAdd, 0xFF808080u, 0xFF90A0B0u, 255, 0xFFFFFFFFu},
        {7, zq_hPutAdd, 0xFF202020u, 0xFF101010u, 128, 0xFF202020u},
        {8, zq_hPutCustom, 0xFF112233u, 0xFF445566u, -1, 0xFF442267u},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        uint8_t *img = zq_GfxImageCreate(1, 1, cases[i].src, 32, 0);
        zq_GfxPset(NULL, 3, 3, cases[i].dst, ABS, 0);
        CHECK_INT(zq_GfxPut(NULL, 3, 3, img, -65536, -65536, -65536, -65536, 0, cases[i].mode,
                            (void *)cases[i].blender, cases[i].alpha,
                            cases[i].mode == 8 ? (void *)swapBlend : NULL, (void *)(uintptr_t)1),
                  0);
        uint32_t got = px(3, 3);
        if (got != cases[i].want) {
            fprintf(stderr, "blender case %zu: %08x, expected %08x\n", i, got, cases[i].want);
            rtFailures++;
        }
        zq_GfxImageDestroy(img);
    }
    /* The blender is found from the mode when none is passed. */
    uint8_t *img = zq_GfxImageCreate(1, 1, 0xFF0F0F0Fu, 32, 0);
    zq_GfxPset(NULL, 3, 3, 0xFF3C3C3Cu, ABS, 0);
    zq_GfxPut(NULL, 3, 3, img, -65536, -65536, -65536, -65536, 0, 5, NULL, -1, NULL, NULL);
    CHECK_INT(px(3, 3), 0x00333333u);
    zq_GfxImageDestroy(img);
    /* 8-bit: TRANS passes over colour 0. */
    zq_GfxScreenRes(16, 16, 8, 1, 0, 0);
    uint8_t *img8 = zq_GfxImageCreate(2, 1, 0, 8, 0);
    zq_GfxPset(img8, 1, 0, 9, ABS, 0);
    zq_GfxLine(NULL, 0, 0, 15, 15, 4, 2, 0xFFFF, 0);
    zq_GfxPut(NULL, 0, 0, img8, -65536, -65536, -65536, -65536, 0, 0, (void *)zq_hPutTrans, -1,
              NULL, NULL);
    CHECK_INT(px(0, 0), 4);
    CHECK_INT(px(1, 0), 9);
    zq_GfxImageDestroy(img8);
}

static void testDraw(void)
{
    CHECK_INT(zq_GfxScreenRes(160, 120, 8, 1, 0, 0), 0);
    zq_GfxDraw(NULL, lit("BM10,10 C4 R5 D5 NL5 BM+10,0 C6 E3"));
    CHECK_INT(countIn(10, 10, 15, 10, 4), 6);
    CHECK_INT(countIn(15, 10, 15, 15, 4), 6);
    CHECK_INT(countIn(10, 15, 15, 15, 4), 6);
    CHECK_INT(px(25, 15), 6);
    CHECK_INT(px(28, 12), 6);
    /* Scale, angle and a paint. */
    zq_GfxDraw(NULL, lit("BM50,50 C2 S8 R5 A1 R5 TA0 S4"));
    CHECK_INT(px(60, 50), 2);
    CHECK_INT(px(60, 40), 2);
    zq_GfxDraw(NULL, lit("BM80,80 C3 R10 D10 L10 U10 BM+2,2 P5,3"));
    CHECK_INT(px(85, 85), 5);
    CHECK_INT(px(95, 95), 0);
    /* X runs another string of commands. */
    ZQSTRING sub = {(char *)"C7 R3", 5, 6};
    char cmd[64];
    snprintf(cmd, sizeof cmd, "BM100,100 X%lu;", (unsigned long)(uintptr_t)&sub);
    zq_GfxDraw(NULL, lit(cmd));
    CHECK_INT(px(103, 100), 7);
    /* Nonsense is passed over; DRAW into an image. */
    zq_GfxDraw(NULL, lit("Q!! M U-99999999999 S0 TA999 Z"));
    uint8_t *img = zq_GfxImageCreate(8, 8, 0, 8, 0);
    zq_GfxDraw(img, lit("BM0,0 C9 F7"));
    CHECK_INT(zq_GfxPoint(img, 7, 7), 9);
    zq_GfxImageDestroy(img);
    CHECK_INT(zq_tempInUse(), 0);
}

static void testText(void)
{
    CHECK_INT(zq_GfxScreenRes(160, 120, 8, 1, 0, 0), 0);
    /* PRINT draws on the screen in the foreground colour, and wraps and
       scrolls at the screen's 20 x 15 cells. */
    zq_Color(14, 1, 0);
    zq_PrintString(0, lit("I"), 1);
    CHECK_INT(countIn(0, 0, 7, 7, 14) > 5, 1);
    CHECK_INT(countIn(0, 0, 7, 7, 1) > 20, 1);
    CHECK_INT(zq_GetY(), 2);
    CHECK_INT(zq_Locate(15, 20, -1, 0, 0), 0);
    CHECK_INT(zq_Locate(16, 1, -1, 0, 0), ZQ_ERR_ILLEGAL_CALL);
    zq_PrintString(0, lit("XY"), 0); /* Y wraps and scrolls everything up */
    CHECK_INT(zq_GetY(), 15);
    CHECK_INT(countIn(152, 104, 159, 111, 14) > 5, 1); /* X, one row up */
    CHECK_INT(countIn(0, 112, 7, 119, 14) > 5, 1);      /* Y */
    zq_Cls(-65536);
    CHECK_INT(countIn(0, 0, 159, 119, 1), 160 * 120);
    /* DRAW STRING: transparent background, clipped. */
    zq_GfxDrawString(NULL, 10, 10, ABS, lit("H"), 3, NULL, 1, NULL, NULL, NULL);
    CHECK_INT(px(10, 10), 3);
    CHECK_INT(px(12, 10), 1);
    CHECK_INT(zq_GfxDrawString(NULL, 155, -4, ABS, lit("HHHH"), 3, NULL, 1, NULL, NULL, NULL), 0);
    /* With a font image: header row (0, first, last, widths), glyphs below. */
    uint8_t *font = zq_GfxImageCreate(6, 3, 0, 8, 0);
    uint8_t *row0 = font + 32;
    row0[0] = 0;
    row0[1] = 'a';
    row0[2] = 'b';
    row0[3] = 2;
    row0[4] = 3;
    zq_GfxPset(font, 0, 1, 5, ABS, 0); /* 'a' at x 0..1 */
    zq_GfxPset(font, 2, 1, 6, ABS, 0); /* 'b' at x 2..4 */
    zq_GfxDrawString(NULL, 50, 50, ABS, lit("ba"), 0, font, 1, (void *)zq_hPutPSet, NULL, NULL);
    CHECK_INT(px(50, 50), 6);
    CHECK_INT(px(53, 50), 5);
    CHECK_INT(zq_GfxDrawString(NULL, 50, 50, ABS, lit("a"), 0, zq_GfxScreenPtr(), 1,
                               (void *)zq_hPutPSet, NULL, NULL) != 0,
              1);
    zq_GfxImageDestroy(font);
    zq_Color(15, 0, 0);
    CHECK_INT(zq_tempInUse(), 0);
}

static void testPagesAndDump(void)
{
    /* Both CPUs' runs share the folder: each dumps to a file of its own. */
    char path[64];
    snprintf(path, sizeof path, "rt-gfx-dump-%ld.ppm", (long)getpid());
    setenv("ZQ_GFX_DUMP", path, 1);
    CHECK_INT(zq_GfxScreenRes(4, 2, 8, 2, 0, 0), 0);
    /* Drawing on page 1 while 0 is shown; FLIP copies it and dumps. */
    zq_GfxPageSet(1, 0);
    zq_GfxPset(NULL, 1, 0, 4, ABS, 0);
    zq_GfxPageSet(0, 0);
    CHECK_INT(px(1, 0), 0);
    CHECK_INT(zq_GfxFlip(1, 0), 0);
    CHECK_INT(px(1, 0), 4);
    CHECK_INT(zq_GfxFlip(5, 0), ZQ_ERR_ILLEGAL_CALL);
    FILE *f = fopen(path, "rb");
    CHECK(f != NULL);
    if (f) {
        unsigned char buf[64];
        size_t n = fread(buf, 1, sizeof buf, f);
        fclose(f);
        const char *head = "P6\n4 2\n255\n";
        size_t hl = strlen(head);
        CHECK_INT(n, hl + 4 * 2 * 3);
        CHECK(memcmp(buf, head, hl) == 0);
        CHECK_INT(buf[hl + 3], 0xAA); /* colour 4: &hAA0000 */
        CHECK_INT(buf[hl + 4], 0);
        CHECK_INT(buf[hl + 0], 0);
    }
    /* PCOPY and SCREEN , active, visible go through the console rows. */
    CHECK_INT(zq_PageSet(1, -1), 0);
    zq_GfxPset(NULL, 0, 0, 2, ABS, 0);
    CHECK_INT(zq_PageCopy(1, 0), 0);
    zq_PageSet(0, -1);
    CHECK_INT(px(0, 0), 2);
    /* 32-bit: the dump holds the colours themselves. */
    CHECK_INT(zq_GfxScreenRes(2, 1, 32, 1, 0, 0), 0);
    zq_GfxPset(NULL, 1, 0, 0xFF123456u, ABS, 0);
    zq_GfxFlip(-1, -1);
    f = fopen(path, "rb");
    if (f) {
        unsigned char buf[64];
        size_t n = fread(buf, 1, sizeof buf, f);
        fclose(f);
        CHECK_INT(n, 11 + 6);
        CHECK_INT(buf[11 + 3], 0x12);
        CHECK_INT(buf[11 + 5], 0x56);
    }
    zq_GfxScreen(0, 0, 0, 0, 0);
    unsetenv("ZQ_GFX_DUMP");
    remove(path);
}

int main(void)
{
    unsetenv("DISPLAY"); /* headless */
    zq_Init(0, NULL, 0);
    testBeforeScreen();
    testModes();
    testPrimitives();
    testLineSteps();
    testPaint();
    testViewWindow();
    testPalette();
    testImages();
    testBlenders();
    testDraw();
    testText();
    testPagesAndDump();
    zq_GfxScreen(0, 0, 0, 0, 0);
    return rtReport("rt-gfx");
}
