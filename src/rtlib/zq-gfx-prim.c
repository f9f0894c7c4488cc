/* The drawing primitives: pixels, lines, boxes, circles and ellipses with
   arcs, clipped to the surface; VIEW and WINDOW with the coordinate
   mapping they make, POINT, PMAP and POINTCOORD. */
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "zq-gfx.h"

#define TWO_PI 6.283185307179586

/* POINT's y when the program gives only one argument. */
#define POINT_NO_Y -8388607.0f

/* ---- coordinates ---- */

void gfxResetView(void)
{
    zq_gfx.viewX1 = zq_gfx.viewY1 = 0;
    zq_gfx.viewX2 = zq_gfx.w - 1;
    zq_gfx.viewY2 = zq_gfx.h - 1;
    zq_gfx.viewScreen = 0;
    zq_gfx.winOn = 0;
    zq_gfx.lastX = zq_gfx.lastY = 0;
}

void gfxScreenClip(GfxSurface *s)
{
    s->clipX1 = zq_gfx.viewX1;
    s->clipY1 = zq_gfx.viewY1;
    s->clipX2 = zq_gfx.viewX2;
    s->clipY2 = zq_gfx.viewY2;
}

static int roundCoord(double v)
{
    if (v > 1e9)
        return 1000000000;
    if (!(v >= -1e9)) /* NaN too: far off, never a pixel */
        return -1000000000;
    double half = v + 0.5; /* rounded to double before floor, on x87 too */
    return (int)floor(half);
}

/* Window to view coordinates (pixels from the view's corner). The mapping
   is worked in double, which both x87 and SSE give alike; in SINGLE one
   keeps the difference exact and the other rounds it, and a point near a
   pixel's edge would land on different rows. */
static void windowToView(float x, float y, double *vx, double *vy)
{
    if (!zq_gfx.winOn) {
        *vx = x;
        *vy = y;
        return;
    }
    double vw = zq_gfx.viewX2 - zq_gfx.viewX1, vh = zq_gfx.viewY2 - zq_gfx.viewY1;
    double ww = (double)zq_gfx.winX2 - zq_gfx.winX1, wh = (double)zq_gfx.winY2 - zq_gfx.winY1;
    double dx = (double)x - zq_gfx.winX1;
    double dy = zq_gfx.winFlipY ? (double)zq_gfx.winY2 - y : (double)y - zq_gfx.winY1;
    /* One rounding after each operation, the same on every FPU. */
    double sx = dx * vw, sy = dy * vh;
    *vx = sx / ww;
    *vy = sy / wh;
}

static void viewToWindow(double vx, double vy, float *x, float *y)
{
    if (!zq_gfx.winOn) {
        *x = (float)vx;
        *y = (float)vy;
        return;
    }
    double vw = zq_gfx.viewX2 - zq_gfx.viewX1, vh = zq_gfx.viewY2 - zq_gfx.viewY1;
    double ww = (double)zq_gfx.winX2 - zq_gfx.winX1, wh = (double)zq_gfx.winY2 - zq_gfx.winY1;
    double sx = vx * ww, sy = vy * wh;
    double dx = vw ? sx / vw : 0, dy = vh ? sy / vh : 0;
    double wx = zq_gfx.winX1 + dx;
    double wy = zq_gfx.winFlipY ? zq_gfx.winY2 - dy : zq_gfx.winY1 + dy;
    *x = (float)wx;
    *y = (float)wy;
}

/* A point in the program's coordinates to pixels of the surface, before
   rounding. */
static void mapPointExact(const GfxSurface *s, float x, float y, double *px, double *py)
{
    if (!s->isScreen) {
        *px = x;
        *py = y;
        return;
    }
    windowToView(x, y, px, py);
    if (!zq_gfx.viewScreen) {
        *px += zq_gfx.viewX1;
        *py += zq_gfx.viewY1;
    }
}

void gfxMapPoint(const GfxSurface *s, float x, float y, int *px, int *py)
{
    if (!s->isScreen) {
        *px = roundCoord(x);
        *py = roundCoord(y);
        return;
    }
    double vx, vy;
    windowToView(x, y, &vx, &vy);
    *px = roundCoord(vx);
    *py = roundCoord(vy);
    if (!zq_gfx.viewScreen) {
        *px += zq_gfx.viewX1;
        *py += zq_gfx.viewY1;
    }
}

double gfxMapLenX(const GfxSurface *s, float d)
{
    if (!s->isScreen || !zq_gfx.winOn)
        return d;
    double ww = (double)zq_gfx.winX2 - zq_gfx.winX1;
    double scaled = (double)d * (zq_gfx.viewX2 - zq_gfx.viewX1);
    double len = scaled / ww;
    return fabs(len);
}

/* The point of a statement: STEP makes it relative to the last point,
   and it becomes the last point. */
static void takePoint(float *x, float *y, int relative)
{
    if (relative) {
        *x += zq_gfx.lastX;
        *y += zq_gfx.lastY;
    }
    zq_gfx.lastX = *x;
    zq_gfx.lastY = *y;
}

/* ---- pixels ---- */

void gfxPutPixel(GfxSurface *s, int x, int y, uint32_t c)
{
    if (x < s->clipX1 || x > s->clipX2 || y < s->clipY1 || y > s->clipY2)
        return;
    uint8_t *p = s->pixels + (size_t)y * (size_t)s->pitch + (size_t)x * (size_t)s->bpp;
    if (s->bpp == 1) {
        *p = (uint8_t)c;
    } else if (s->bpp == 2) {
        uint16_t v = (uint16_t)c;
        memcpy(p, &v, 2);
    } else {
        memcpy(p, &c, 4);
    }
}

uint32_t gfxGetPixel(const GfxSurface *s, int x, int y)
{
    if (x < 0 || x >= s->w || y < 0 || y >= s->h)
        return 0xFFFFFFFFu;
    const uint8_t *p = s->pixels + (size_t)y * (size_t)s->pitch + (size_t)x * (size_t)s->bpp;
    if (s->bpp == 1)
        return *p;
    if (s->bpp == 2) {
        uint16_t v;
        memcpy(&v, p, 2);
        return v;
    }
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

void gfxHLine(GfxSurface *s, int x1, int x2, int y, uint32_t c)
{
    gfxOrder(&x1, &x2);
    if (y < s->clipY1 || y > s->clipY2 || x2 < s->clipX1 || x1 > s->clipX2)
        return;
    if (x1 < s->clipX1)
        x1 = s->clipX1;
    if (x2 > s->clipX2)
        x2 = s->clipX2;
    for (int x = x1; x <= x2; x++)
        gfxPutPixel(s, x, y, c);
}

void gfxFillRect(GfxSurface *s, int x1, int y1, int x2, int y2, uint32_t c)
{
    gfxOrder(&y1, &y2);
    if (y1 < s->clipY1)
        y1 = s->clipY1;
    if (y2 > s->clipY2)
        y2 = s->clipY2;
    for (int y = y1; y <= y2; y++)
        gfxHLine(s, x1, x2, y, c);
}

/* The part of a segment inside the rectangle xlo..xhi, ylo..yhi
   (Liang-Barsky): the fractions t0..t1 of it; 0 when nothing is left. */
static int clipToRect(double xlo, double ylo, double xhi, double yhi, double x1, double y1,
                      double x2, double y2, double *t0, double *t1)
{
    double dx = x2 - x1, dy = y2 - y1;
    double p[4] = {-dx, dx, -dy, dy};
    double q[4] = {x1 - xlo, xhi - x1, y1 - ylo, yhi - y1};
    *t0 = 0;
    *t1 = 1;
    for (int i = 0; i < 4; i++) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return 0;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > *t1)
                return 0;
            if (t > *t0)
                *t0 = t;
        } else {
            if (t < *t0)
                return 0;
            if (t < *t1)
                *t1 = t;
        }
    }
    return 1;
}

/* q and r with a * b = q * m + r, r < m, for a, b <= m < 2^34: b is taken
   16 bits at a time, so no product needs more than 50 bits. */
static void mulDivMod(uint64_t a, uint64_t b, uint64_t m, uint64_t *q, uint64_t *r)
{
    uint64_t quot = 0, rem = 0;
    for (int shift = 48; shift >= 0; shift -= 16) {
        rem <<= 16;
        quot <<= 16;
        rem += a * (b >> shift & 0xFFFF);
        quot += rem / m;
        rem %= m;
    }
    *q = quot;
    *r = rem;
}

/* A line with Bresenham's steps; the style's bits, highest first, say
   which of each 16 pixels are drawn. Step i of the line goes i pixels
   along its major axis and round(i * minor / major) along the other (a
   half rounds towards the start), which lets the steps outside the clip
   rectangle be passed over at once, however far off the ends are: the
   pixels and the style's phase are those of the whole line. */
void gfxDrawLine(GfxSurface *s, int x1, int y1, int x2, int y2, uint32_t c, uint32_t style)
{
    int64_t dx = (int64_t)x2 - x1, dy = (int64_t)y2 - y1;
    uint64_t adx = (uint64_t)(dx < 0 ? -dx : dx), ady = (uint64_t)(dy < 0 ? -dy : dy);
    int xMajor = adx >= ady;
    uint64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    int64_t m0 = xMajor ? x1 : y1, n0 = xMajor ? y1 : x1;
    int64_t ms = (xMajor ? dx : dy) < 0 ? -1 : 1, ns = (xMajor ? dy : dx) < 0 ? -1 : 1;
    int64_t mLo = xMajor ? s->clipX1 : s->clipY1, mHi = xMajor ? s->clipX2 : s->clipY2;
    int64_t nLo = xMajor ? s->clipY1 : s->clipX1, nHi = xMajor ? s->clipY2 : s->clipX2;
    /* The steps whose major coordinate lies inside the clip rectangle. */
    int64_t first = ms > 0 ? mLo - m0 : m0 - mHi, last = ms > 0 ? mHi - m0 : m0 - mLo;
    if (first < 0)
        first = 0;
    if (last > (int64_t)major)
        last = (int64_t)major;
    if (first > last)
        return;
    /* i * minor = q * major + r, kept from step to step. */
    uint64_t q = 0, r = 0;
    if (major)
        mulDivMod((uint64_t)first, minor, major, &q, &r);
    style &= 0xFFFF;
    for (int64_t i = first; i <= last; i++) {
        int64_t n = n0 + ns * (int64_t)(q + (2 * r > major ? 1 : 0));
        if ((ns > 0 && n > nHi) || (ns < 0 && n < nLo))
            break; /* past the clip rectangle for good */
        if (n >= nLo && n <= nHi && (style == 0xFFFF || (style >> (15 - (i & 15)) & 1))) {
            int64_t m = m0 + ms * i;
            gfxPutPixel(s, (int)(xMajor ? m : n), (int)(xMajor ? n : m), c);
        }
        r += minor;
        if (major && r >= major) {
            r -= major;
            q++;
        }
    }
}

/* How far from the origin a segment's ends may lie in pixels; a segment
   reaching further is cut there along its own direction, so it keeps its
   slope (its ends are whole pixels, and every pixel it can light is far
   nearer). */
#define FAR_PIXELS 1e9

static double tame(double v)
{
    return v > 1e300 ? 1e300 : v < -1e300 ? -1e300 : v;
}

void gfxDrawSegment(GfxSurface *s, float x1, float y1, float x2, float y2, uint32_t c,
                    uint32_t style)
{
    double e[4];
    mapPointExact(s, x1, y1, &e[0], &e[1]);
    mapPointExact(s, x2, y2, &e[2], &e[3]);
    int distant = 0;
    for (int i = 0; i < 4; i++) {
        if (isnan(e[i]))
            return;
        e[i] = tame(e[i]);
        if (fabs(e[i]) > FAR_PIXELS)
            distant = 1;
    }
    if (distant) {
        double t0, t1, dx = e[2] - e[0], dy = e[3] - e[1];
        if (!clipToRect(-FAR_PIXELS, -FAR_PIXELS, FAR_PIXELS, FAR_PIXELS, e[0], e[1], e[2], e[3],
                        &t0, &t1))
            return;
        /* One rounding after each operation, the same on every FPU. */
        double d[4] = {t0 * dx, t0 * dy, t1 * dx, t1 * dy};
        double a[4] = {e[0] + d[0], e[1] + d[1], e[0] + d[2], e[1] + d[3]};
        memcpy(e, a, sizeof e);
    }
    int p[4];
    for (int i = 0; i < 4; i++) {
        double half = e[i] + 0.5;
        double v = floor(half);
        p[i] = (int)(v > FAR_PIXELS ? FAR_PIXELS : v < -FAR_PIXELS ? -FAR_PIXELS : v);
    }
    gfxDrawLine(s, p[0], p[1], p[2], p[3], c, style);
}

/* The angle of a pixel seen from the centre, y up, in [0, 2 pi). */
static double pixelAngle(int dx, int dy)
{
    double a = atan2(-(double)dy, (double)dx);
    return a < 0 ? a + TWO_PI : a;
}

static int inArc(double a, double start, double end)
{
    if (start <= end)
        return a >= start - 1e-9 && a <= end + 1e-9;
    return a >= start - 1e-9 || a <= end + 1e-9;
}

/* The radius of an arc from the centre to its end at angle a. */
static void drawSpoke(GfxSurface *s, int cx, int cy, double rx, double ry, double a, uint32_t c)
{
    /* One rounding after each operation, the same on every FPU. */
    double dx = rx * cos(a), dy = ry * sin(a);
    double hx = dx + 0.5, hy = dy + 0.5;
    gfxDrawLine(s, cx, cy, cx + (int)floor(hx), cy - (int)floor(hy), c, 0xFFFF);
}

/* An ellipse of radii rx and ry (at most a million) around (cx, cy) in
   pixels; start and end (radians) cut an arc, a negative one also draws
   the radius to that end; fill paints it. */
void gfxDrawEllipse(GfxSurface *s, int cx, int cy, double rx, double ry, uint32_t c, float start,
                    float end, int fill)
{
    int irx = (int)floor(rx + 0.5), iry = (int)floor(ry + 0.5);
    int spokeStart = start < 0, spokeEnd = end < 0;
    double a0 = fabs(start), a1 = fabs(end);
    int full = a0 < 1e-6 && (a1 < 1e-6 || a1 > TWO_PI - 1e-5);
    if (a0 > TWO_PI)
        a0 = fmod(a0, TWO_PI);
    if (a1 > TWO_PI)
        a1 = fmod(a1, TWO_PI);
    if (!(a0 <= TWO_PI && a1 <= TWO_PI)) /* an angle that is no number or infinite */
        return;
    /* The outline by the midpoint method, one quadrant mirrored four ways;
       a fill takes the outline's widest point of each row as its span, so
       the two cover the same pixels. */
    int *spans = NULL;
    if (fill) {
        spans = calloc((size_t)iry + 1, sizeof *spans);
        if (!spans)
            return;
    }
    int64_t a2 = (int64_t)irx * irx, b2 = (int64_t)iry * iry;
    int x = 0, y = iry;
    int64_t px = 0, py = 2 * a2 * y;
#define PLOT4(X, Y)                                                                   \
    do {                                                                              \
        if (spans) {                                                                  \
            if ((X) > spans[Y])                                                       \
                spans[Y] = (X);                                                       \
            break;                                                                    \
        }                                                                             \
        int qx[4] = {X, -(X), X, -(X)}, qy[4] = {Y, Y, -(Y), -(Y)};                   \
        for (int q = 0; q < 4; q++)                                                   \
            if (full || inArc(pixelAngle(qx[q], qy[q]), a0, a1))                      \
                gfxPutPixel(s, cx + qx[q], cy + qy[q], c);                            \
    } while (0)
    if (irx == 0 || iry == 0) {
        for (int i = 0; i <= irx; i++)
            PLOT4(i, 0);
        for (int i = 0; i <= iry; i++)
            PLOT4(0, i);
    } else {
        double p = (double)b2 - (double)a2 * iry + 0.25 * (double)a2;
        while (px < py) {
            PLOT4(x, y);
            x++;
            px += 2 * b2;
            if (p < 0) {
                p += (double)(b2 + px);
            } else {
                y--;
                py -= 2 * a2;
                p += (double)(b2 + px - py);
            }
        }
        p = (double)b2 * (x + 0.5) * (x + 0.5) + (double)a2 * (y - 1) * (y - 1) -
            (double)a2 * b2;
        while (y >= 0) {
            PLOT4(x, y);
            y--;
            py -= 2 * a2;
            if (p > 0) {
                p += (double)(a2 - py);
            } else {
                x++;
                px += 2 * b2;
                p += (double)(a2 - py + px);
            }
        }
    }
    if (spans) {
        for (int dy = -iry; dy <= iry; dy++) {
            int span = spans[dy < 0 ? -dy : dy];
            if (cy + dy < s->clipY1 || cy + dy > s->clipY2)
                continue;
            if (full) {
                gfxHLine(s, cx - span, cx + span, cy + dy, c);
                continue;
            }
            int from = -span, to = span;
            if ((int64_t)cx + from < s->clipX1)
                from = s->clipX1 - cx;
            if ((int64_t)cx + to > s->clipX2)
                to = s->clipX2 - cx;
            for (int dx = from; dx <= to; dx++)
                if ((dx == 0 && dy == 0) || inArc(pixelAngle(dx, dy), a0, a1))
                    gfxPutPixel(s, cx + dx, cy + dy, c);
        }
        free(spans);
        return;
    }
#undef PLOT4
    if (spokeStart)
        drawSpoke(s, cx, cy, rx, ry, a0, c);
    if (spokeEnd)
        drawSpoke(s, cx, cy, rx, ry, a1, c);
}

/* ---- the statements ---- */

void zq_GfxPset(void *target, float x, float y, uint32_t col, int32_t flags, int32_t preset)
{
    GfxSurface s;
    if (!gfxSurface(target, &s))
        return;
    if ((uint32_t)flags & ZQ_GFX_NOCOLOUR)
        col = preset ? zq_gfx.bg : zq_gfx.fg;
    takePoint(&x, &y, flags & 1);
    int px, py;
    gfxMapPoint(&s, x, y, &px, &py);
    gfxPutPixel(&s, px, py, gfxColour(&s, col));
}

uint32_t zq_GfxPoint(void *target, float x, float y)
{
    if (y == POINT_NO_Y && !target) {
        /* POINT(n): where the last point is, in pixels or in the window. */
        int what = (int)x;
        GfxSurface s;
        if (!gfxSurface(NULL, &s))
            return 0;
        if (what == 2 || what == 3)
            return (uint32_t)(int32_t)(what == 2 ? zq_gfx.lastX : zq_gfx.lastY);
        double vx, vy;
        windowToView(zq_gfx.lastX, zq_gfx.lastY, &vx, &vy);
        if (what == 0)
            return (uint32_t)roundCoord(vx);
        if (what == 1)
            return (uint32_t)roundCoord(vy);
        return 0;
    }
    GfxSurface s;
    if (!gfxSurface(target, &s))
        return 0xFFFFFFFFu;
    int px, py;
    gfxMapPoint(&s, x, y, &px, &py);
    if (px < s.clipX1 || px > s.clipX2 || py < s.clipY1 || py > s.clipY2)
        return 0xFFFFFFFFu;
    return gfxGetPixel(&s, px, py);
}

float zq_GfxCursor(int32_t what)
{
    double vx, vy;
    switch (what) {
    case 0:
    case 1:
        windowToView(zq_gfx.lastX, zq_gfx.lastY, &vx, &vy);
        return (float)roundCoord(what == 0 ? vx : vy);
    case 2:
        return zq_gfx.lastX;
    case 3:
        return zq_gfx.lastY;
    default:
        zq_errSet(ZQ_ERR_ILLEGAL_CALL);
        return 0;
    }
}

void zq_GfxLine(void *target, float x1, float y1, float x2, float y2, uint32_t col, int32_t box,
                uint32_t style, int32_t flags)
{
    GfxSurface s;
    if (!gfxSurface(target, &s))
        return;
    if ((uint32_t)flags & ZQ_GFX_NOCOLOUR)
        col = zq_gfx.fg;
    col = gfxColour(&s, col);
    if (flags & 2) {
        x1 += zq_gfx.lastX;
        y1 += zq_gfx.lastY;
    }
    if (flags & 1) {
        x2 += x1;
        y2 += y1;
    }
    zq_gfx.lastX = x2;
    zq_gfx.lastY = y2;
    if (box != 1 && box != 2) {
        gfxDrawSegment(&s, x1, y1, x2, y2, col, style);
        return;
    }
    /* A box's sides stay upright: its far-off corners are brought in one
       coordinate at a time; a corner that is no number has no box. */
    if (isnan(x1) || isnan(y1) || isnan(x2) || isnan(y2))
        return;
    int ax, ay, bx, by;
    gfxMapPoint(&s, x1, y1, &ax, &ay);
    gfxMapPoint(&s, x2, y2, &bx, &by);
    if (box == 2) {
        int l = ax < bx ? ax : bx, r = ax < bx ? bx : ax;
        gfxFillRect(&s, l, ay, r, by, col);
    } else {
        gfxDrawLine(&s, ax, ay, bx, ay, col, style);
        gfxDrawLine(&s, bx, ay, bx, by, col, style);
        gfxDrawLine(&s, bx, by, ax, by, col, style);
        gfxDrawLine(&s, ax, by, ax, ay, col, style);
    }
}

void zq_GfxEllipse(void *target, float x, float y, float r, uint32_t col, float aspect,
                   float start, float end, int32_t fill, int32_t flags)
{
    GfxSurface s;
    if (!gfxSurface(target, &s))
        return;
    if ((uint32_t)flags & ZQ_GFX_NOCOLOUR)
        col = zq_gfx.fg;
    takePoint(&x, &y, flags & 1);
    int px, py;
    gfxMapPoint(&s, x, y, &px, &py);
    double len = gfxMapLenX(&s, r);
    if (!(len >= 0) || len > 1e6)
        return;
    /* The aspect as num / den: below 1 it flattens the ellipse, above 1
       makes it tall. The default one makes circles round on the 4:3 screen
       (4 h / 3 w). The radii are worked in double, one rounding after each
       operation, the same on every FPU: a SINGLE product kept wide by x87
       and rounded by SSE would fall on different rows. */
    double num = aspect, den = 1;
    if (aspect == 0) {
        num = 1;
        if (s.isScreen && zq_gfx.mode > 0 && zq_gfx.mode <= 13) {
            num = 4.0 * zq_gfx.h;
            den = 3.0 * zq_gfx.w;
        }
    }
    if (!(num > 0))
        num = den = 1;
    double rx = len, ry = len;
    if (num > den) {
        double scaled = len * den;
        rx = scaled / num;
    } else {
        double scaled = len * num;
        ry = scaled / den;
    }
    gfxDrawEllipse(&s, px, py, rx, ry, gfxColour(&s, col), start, end, fill);
}

/* VIEW [SCREEN] (x1, y1)-(x2, y2)[, fill[, border]]; without corners the
   whole screen again. */
void zq_GfxView(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t fill, uint32_t border,
                int32_t flags)
{
    if (!zq_gfx.open)
        return;
    if (x1 == -32768 && y1 == -32768 && x2 == -32768 && y2 == -32768) {
        int winOn = zq_gfx.winOn;
        gfxResetView();
        zq_gfx.winOn = winOn;
        return;
    }
    gfxOrder(&x1, &x2);
    gfxOrder(&y1, &y2);
    if (x1 < 0)
        x1 = 0;
    if (y1 < 0)
        y1 = 0;
    if (x2 >= zq_gfx.w)
        x2 = zq_gfx.w - 1;
    if (y2 >= zq_gfx.h)
        y2 = zq_gfx.h - 1;
    if (x1 > x2 || y1 > y2) {
        zq_errSet(ZQ_ERR_ILLEGAL_CALL);
        return;
    }
    GfxSurface s;
    gfxSurface(NULL, &s);
    s.clipX1 = s.clipY1 = 0;
    s.clipX2 = s.w - 1;
    s.clipY2 = s.h - 1;
    if (!((uint32_t)flags & ZQ_GFX_NOBORDER)) {
        uint32_t c = gfxColour(&s, border);
        gfxDrawLine(&s, x1 - 1, y1 - 1, x2 + 1, y1 - 1, c, 0xFFFF);
        gfxDrawLine(&s, x1 - 1, y2 + 1, x2 + 1, y2 + 1, c, 0xFFFF);
        gfxDrawLine(&s, x1 - 1, y1 - 1, x1 - 1, y2 + 1, c, 0xFFFF);
        gfxDrawLine(&s, x2 + 1, y1 - 1, x2 + 1, y2 + 1, c, 0xFFFF);
    }
    if (!((uint32_t)flags & ZQ_GFX_NOCOLOUR))
        gfxFillRect(&s, x1, y1, x2, y2, gfxColour(&s, fill));
    zq_gfx.viewX1 = x1;
    zq_gfx.viewY1 = y1;
    zq_gfx.viewX2 = x2;
    zq_gfx.viewY2 = y2;
    zq_gfx.viewScreen = flags & 1;
}

/* WINDOW [SCREEN] (x1, y1)-(x2, y2): the program's coordinates across the
   view, y growing upwards unless SCREEN; without corners pixels again. */
void zq_GfxWindow(float x1, float y1, float x2, float y2, int32_t flags)
{
    if (x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0) {
        zq_gfx.winOn = 0;
        return;
    }
    if (x1 == x2 || y1 == y2 || !isfinite(x1) || !isfinite(x2) || !isfinite(y1) ||
        !isfinite(y2)) {
        zq_errSet(ZQ_ERR_ILLEGAL_CALL);
        return;
    }
    zq_gfx.winOn = 1;
    zq_gfx.winX1 = x1 < x2 ? x1 : x2;
    zq_gfx.winX2 = x1 < x2 ? x2 : x1;
    zq_gfx.winY1 = y1 < y2 ? y1 : y2;
    zq_gfx.winY2 = y1 < y2 ? y2 : y1;
    zq_gfx.winFlipY = !(flags & 1);
}

/* PMAP (coordinate, n): 0 and 1 window to view x and y, 2 and 3 back. */
float zq_GfxPMap(float coord, int32_t what)
{
    double vx, vy;
    float x, y;
    switch (what) {
    case 0:
        windowToView(coord, 0, &vx, &vy);
        return (float)roundCoord(vx);
    case 1:
        windowToView(0, coord, &vx, &vy);
        return (float)roundCoord(vy);
    case 2:
        viewToWindow(coord, 0, &x, &y);
        return x;
    case 3:
        viewToWindow(0, coord, &x, &y);
        return y;
    default:
        zq_errSet(ZQ_ERR_ILLEGAL_CALL);
        return 0;
    }
}
