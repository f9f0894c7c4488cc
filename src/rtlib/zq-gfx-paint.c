/* PAINT: a flood fill from a point up to the border colour, with a solid
   colour or a tile of 8 pixels across given as a string of pixel rows. */
#include <stdlib.h>
#include <string.h>

#include "zq-gfx.h"

typedef struct PaintSeed {
    int x, y;
} PaintSeed;

typedef struct PaintJob {
    GfxSurface *s;
    uint32_t border, fill;
    const uint8_t *tile;  /* the pattern's bytes, or null for the colour */
    size_t tileLen;
    uint8_t *done;        /* one byte per pixel of the clip rectangle */
    int cw;
    PaintSeed *stack;
    size_t top, cap;
} PaintJob;

static int push(PaintJob *j, int x, int y)
{
    if (j->top == j->cap) {
        size_t cap = j->cap ? j->cap * 2 : 256;
        PaintSeed *n = realloc(j->stack, cap * sizeof *n);
        if (!n)
            return 0;
        j->stack = n;
        j->cap = cap;
    }
    j->stack[j->top].x = x;
    j->stack[j->top].y = y;
    j->top++;
    return 1;
}

static int canFill(PaintJob *j, int x, int y)
{
    GfxSurface *s = j->s;
    if (x < s->clipX1 || x > s->clipX2 || y < s->clipY1 || y > s->clipY2)
        return 0;
    if (j->done[(size_t)(y - s->clipY1) * (size_t)j->cw + (size_t)(x - s->clipX1)])
        return 0;
    return gfxGetPixel(s, x, y) != j->border;
}

static uint32_t fillAt(const PaintJob *j, int x, int y)
{
    if (!j->tile)
        return j->fill;
    int bpp = j->s->bpp;
    size_t rowBytes = (size_t)8 * (size_t)bpp;
    size_t rows = (j->tileLen + rowBytes - 1) / rowBytes;
    size_t at = (size_t)(y % (int)rows) * rowBytes + (size_t)(x % 8) * (size_t)bpp;
    uint32_t c = 0;
    for (int b = 0; b < bpp; b++)
        if (at + (size_t)b < j->tileLen)
            c |= (uint32_t)j->tile[at + (size_t)b] << (8 * b);
    return c;
}

/* Each seed fills its run of the row, then seeds the open runs above and
   below it; filled pixels are marked so no pixel is visited twice. */
static void flood(PaintJob *j, int x0, int y0)
{
    GfxSurface *s = j->s;
    if (!canFill(j, x0, y0) || !push(j, x0, y0))
        return;
    while (j->top) {
        PaintSeed p = j->stack[--j->top];
        if (!canFill(j, p.x, p.y))
            continue;
        int l = p.x, r = p.x;
        while (canFill(j, l - 1, p.y))
            l--;
        while (canFill(j, r + 1, p.y))
            r++;
        for (int x = l; x <= r; x++) {
            j->done[(size_t)(p.y - s->clipY1) * (size_t)j->cw + (size_t)(x - s->clipX1)] = 1;
            gfxPutPixel(s, x, p.y, fillAt(j, x, p.y));
        }
        for (int dy = -1; dy <= 1; dy += 2) {
            int y = p.y + dy, inRun = 0;
            for (int x = l; x <= r; x++) {
                if (canFill(j, x, y)) {
                    if (!inRun && !push(j, x, y))
                        return;
                    inRun = 1;
                } else {
                    inRun = 0;
                }
            }
        }
    }
}

void zq_GfxPaint(void *target, float x, float y, uint32_t fill, uint32_t border,
                 const ZQSTRING *pattern, int32_t patternFlag, int32_t flags)
{
    ZqText pat = zq_textOfDesc(pattern);
    GfxSurface s;
    if (!gfxSurface(target, &s)) {
        zq_textDone(&pat);
        return;
    }
    if (flags & 1) {
        x += zq_gfx.lastX;
        y += zq_gfx.lastY;
    }
    zq_gfx.lastX = x;
    zq_gfx.lastY = y;
    int px, py;
    gfxMapPoint(&s, x, y, &px, &py);
    PaintJob j;
    memset(&j, 0, sizeof j);
    j.s = &s;
    if (((uint32_t)flags & ZQ_GFX_NOCOLOUR) && !patternFlag)
        fill = zq_gfx.fg;
    j.fill = gfxColour(&s, fill);
    if (patternFlag && pat.n) {
        j.tile = (const uint8_t *)pat.p;
        j.tileLen = pat.n;
    } else if (patternFlag) {
        j.fill = gfxColour(&s, zq_gfx.fg);
    }
    /* Without a border colour the fill stops at its own colour. */
    j.border = ((uint32_t)flags & ZQ_GFX_NOBORDER) ? (j.tile ? gfxColour(&s, zq_gfx.fg) : j.fill)
                                                    : gfxColour(&s, border);
    j.cw = s.clipX2 - s.clipX1 + 1;
    int ch = s.clipY2 - s.clipY1 + 1;
    if (j.cw > 0 && ch > 0) {
        j.done = calloc((size_t)j.cw, (size_t)ch);
        if (j.done)
            flood(&j, px, py);
    }
    free(j.done);
    free(j.stack);
    zq_textDone(&pat);
}
