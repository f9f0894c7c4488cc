/* DRAW's language: moves U D L R E F G H and M, the prefixes B (move
   only) and N (come back), the angle A and TA, the colour C, the scale S,
   P to paint and X to run the commands of another string (X then the
   address of its descriptor as a number). */
#include <ctype.h>
#include <math.h>
#include <string.h>

#include "zq-gfx.h"

/* Kept in a static, so colour, scale and angle carry over from one call to the next and into
   strings run by X. The last point is not here but in zq_gfx. */
typedef struct DrawPen {
    uint32_t colour;
    /* S4 gives one pixel per unit, S8 two and S1 a quarter. */
    double scale;   /* S: quarters of a pixel per unit */
    double angle;   /* degrees, counter-clockwise */
} DrawPen;

static DrawPen pen = {0xFFFFFFFFu, 4, 0};
/* While zero, the first zq_GfxDraw with a usable surface calls gfxDrawReset, which replaces the
   initial colour above. */
static int penSet;

/* The text is bounded by end, not by a terminator, so p must be checked against end before it is
   read. */
typedef struct DrawReader {
    const char *p, *end;
} DrawReader;

static void skipBlanks(DrawReader *r)
{
    while (r->p < r->end && (*r->p == ' ' || *r->p == '\t' || *r->p == ';'))
        r->p++;
}

/* A number, optionally signed; *has says whether one was there. */
static double readNumber(DrawReader *r, int *has)
{
    skipBlanks(r);
    /* Taken after the blanks but before the sign, so a failed read also gives the sign back. */
    const char *start = r->p;
    double sign = 1;
    if (r->p < r->end && (*r->p == '-' || *r->p == '+')) {
        if (*r->p == '-')
            sign = -1;
        r->p++;
    }
    double v = 0;
    int digits = 0;
    /* &H, &O and &B numbers, for colours of the true-colour screens. */
    if (r->end - r->p >= 2 && r->p[0] == '&') {
        int c = toupper((unsigned char)r->p[1]);
        int base = c == 'H' ? 16 : c == 'O' ? 8 : c == 'B' ? 2 : 0;
        if (base) {
            r->p += 2;
            while (r->p < r->end) {
                int d = toupper((unsigned char)*r->p);
                int value = isdigit(d) ? d - '0' : (d >= 'A' && d <= 'F') ? d - 'A' + 10 : 99;
                /* Stops at the first character that is no digit in this base. In hex the letters A
                   to F are digits, so a C or D command straight after such a number is read as
                   part of it unless a blank or semicolon comes between. */
                if (value >= base)
                    break;
                /* Past this size further digits are consumed but no longer counted, which keeps v
                   well within int64_t for the casts in run. */
                if (v < 1e15)
                    v = v * base + value;
                r->p++;
                digits++;
            }
            if (!digits) {
                r->p = start;
                *has = 0;
                return 0;
            }
            *has = 1;
            return sign * v;
        }
    }
    while (r->p < r->end && isdigit((unsigned char)*r->p)) {
        if (v < 1e15)
            v = v * 10 + (*r->p - '0');
        r->p++;
        digits++;
    }
    if (r->p < r->end && *r->p == '.') {
        double f = 0.1;
        r->p++;
        while (r->p < r->end && isdigit((unsigned char)*r->p)) {
            v += (*r->p - '0') * f;
            f /= 10;
            r->p++;
            digits++;
        }
    }
    if (!digits) {
        r->p = start;
        *has = 0;
        return 0;
    }
    *has = 1;
    return sign * v;
}

/* The prefixes are local to one level: a B or N waiting before X does not reach the inner string,
   nor one left at its end the outer. Pen and last point are shared, so the inner string's changes
   to them stay. */
static void run(GfxSurface *s, void *target, const char *p, size_t n, int depth)
{
    DrawReader r = {p, p + n};
    int noDraw = 0, comeBack = 0;
    while (r.p < r.end) {
        skipBlanks(&r);
        if (r.p >= r.end)
            break;
        char c = (char)toupper((unsigned char)*r.p++);
        int has;
        double dx = 0, dy = 0;
        int move = 0;
        switch (c) {
        case 'B':
            noDraw = 1;
            /* The flag waits until the next move, even across commands such as C or S, and both
               flags are cleared after it. */
            continue;
        case 'N':
            comeBack = 1;
            continue;
        case 'U': case 'D': case 'L': case 'R': case 'E': case 'F': case 'G': case 'H': {
            double d = readNumber(&r, &has);
            /* A bare letter moves one unit, while U0 stays put. */
            if (!has)
                d = 1;
            /* The three tables run in parallel, and the letters must match the case labels, or
               strchr returns NULL. E is index 4, giving (1, -1), so E10 goes 10 right and 10 up. */
            static const char dirs[] = "UDLREFGH";
            static const int vx[] = {0, 0, -1, 1, 1, 1, -1, -1};
            static const int vy[] = {-1, 1, 0, 0, -1, 1, 1, -1};
            int k = (int)(strchr(dirs, c) - dirs);
            dx = vx[k] * d;
            dy = vy[k] * d;
            move = 1;
            break;
        }
        case 'M': {
            skipBlanks(&r);
            /* Must be tested before readNumber consumes the sign. Only the sign of x decides:
               M+5,3 is relative, M5,-3 absolute. */
            int relative = r.p < r.end && (*r.p == '+' || *r.p == '-');
            double x = readNumber(&r, &has);
            skipBlanks(&r);
            if (r.p < r.end && *r.p == ',')
                r.p++;
            double y = readNumber(&r, &has);
            if (relative) {
                dx = x;
                dy = y;
                move = 1;
            } else {
                /* Absolute coordinates ignore scale and angle. Since move stays 0, this branch has
                   to honour and clear the prefixes itself. */
                float fromX = zq_gfx.lastX, fromY = zq_gfx.lastY;
                if (!noDraw)
                    gfxDrawSegment(s, fromX, fromY, (float)x, (float)y,
                                   gfxColour(s, pen.colour), 0xFFFF);
                if (!comeBack) {
                    zq_gfx.lastX = (float)x;
                    zq_gfx.lastY = (float)y;
                }
                noDraw = comeBack = 0;
            }
            break;
        }
        case 'A': {
            double a = readNumber(&r, &has);
            if (has && a >= 0 && a <= 3)
                pen.angle = 90 * (int)a;
            break;
        }
        case 'T': {
            skipBlanks(&r);
            if (r.p < r.end && toupper((unsigned char)*r.p) == 'A')
                r.p++;
            double a = readNumber(&r, &has);
            if (has && a >= -360 && a <= 360)
                pen.angle = a;
            break;
        }
        case 'C': {
            double v = readNumber(&r, &has);
            /* Going through int64_t lets a negative number wrap: -1 becomes 0xFFFFFFFF. */
            if (has)
                pen.colour = (uint32_t)(int64_t)v;
            break;
        }
        case 'S': {
            double v = readNumber(&r, &has);
            if (has && v > 0 && v <= 1020)
                pen.scale = v;
            break;
        }
        case 'P': {
            double fill = readNumber(&r, &has);
            int hasFill = has;
            skipBlanks(&r);
            if (r.p < r.end && *r.p == ',')
                r.p++;
            double border = readNumber(&r, &has);
            uint32_t f = hasFill ? (uint32_t)(int64_t)fill : pen.colour;
            /* Without a border number the fill colour is also the border. */
            uint32_t b = has ? (uint32_t)(int64_t)border : f;
            zq_GfxPaint(target, zq_gfx.lastX, zq_gfx.lastY, f, b, NULL, 0, 0);
            break;
        }
        case 'X': {
            double addr = readNumber(&r, &has);
            /* The depth limit ends strings that run themselves. */
            if (has && addr > 0 && depth < 16) {
                const ZQSTRING *sub = (const ZQSTRING *)(uintptr_t)addr;
                if (sub->data)
                    run(s, target, sub->data, (size_t)ZQ_STRLEN(sub), depth + 1);
            }
            break;
        }
        default:
            break; /* an unknown command is passed over */
        }
        if (!move)
            continue;
        /* The move turned by the angle and scaled, one rounding after each
           operation, the same on every FPU. */
        double k = pen.scale / 4, deg = pen.angle * 3.141592653589793;
        double rad = deg / 180, cs = cos(rad), sn = sin(rad);
        double xc = dx * cs, ys = dy * sn, yc = dy * cs, xs = dx * sn;
        double ux = xc + ys, uy = yc - xs;
        double mx = ux * k, my = uy * k;
        double ax = zq_gfx.lastX + mx, ay = zq_gfx.lastY + my;
        float toX = (float)ax, toY = (float)ay;
        if (!noDraw)
            gfxDrawSegment(s, zq_gfx.lastX, zq_gfx.lastY, toX, toY, gfxColour(s, pen.colour),
                           0xFFFF);
        if (!comeBack) {
            zq_gfx.lastX = toX;
            zq_gfx.lastY = toY;
        }
        noDraw = comeBack = 0;
    }
}

/* The pen starts in the screen's foreground colour. */
void gfxDrawReset(void)
{
    pen.colour = zq_gfx.fg;
    pen.scale = 4;
    pen.angle = 0;
    penSet = 1;
}

void zq_GfxDraw(void *target, const ZQSTRING *commands)
{
    ZqText t = zq_textOfDesc(commands);
    GfxSurface s;
    if (gfxSurface(target, &s)) {
        if (!penSet)
            gfxDrawReset();
        run(&s, target, t.p, t.n, 0);
    }
    /* Runs even when there was no surface, since the text was already obtained. */
    zq_textDone(&t);
}
