/* Images: IMAGECREATE, IMAGEDESTROY, IMAGEINFO, IMAGECONVERTROW, GET and
   PUT with the blenders of every PUT mode, BLOAD and BSAVE. */
#include <stdlib.h>
#include <string.h>

#include "zq-gfx.h"

/* The bytes per pixel of the blit in progress (the blenders' rows carry
   none). */
static int blendBpp = 1;

/* Destroyed images are kept a while with a cleared header, so a program
   that still draws with one meets an invalid image and not freed memory. */
#define GRAVE_SIZE 16
static void *grave[GRAVE_SIZE];
static int graveNext;

static int isDefaultDialect(void)
{
    return zq_runtime.dialect == 0;
}

static int bytesForDepth(int depth)
{
    if (depth == 1 || depth == 2 || depth == 4 || depth == 8)
        return 1;
    if (depth == 15 || depth == 16)
        return 2;
    if (depth == 24 || depth == 32)
        return 4;
    return 0;
}

static uint32_t maskColour(int bpp)
{
    return bpp == 1 ? 0 : bpp == 2 ? 0xF81F : 0xFFFF00FF;
}

static int isMask(uint32_t c, int bpp)
{
    return bpp == 4 ? (c & 0xFFFFFF) == 0xFF00FF : c == maskColour(bpp);
}

/* ---- pixels in a row ---- */

static uint32_t rd(const uint8_t *p, int bpp)
{
    if (bpp == 1)
        return *p;
    if (bpp == 2) {
        uint16_t v;
        memcpy(&v, p, 2);
        return v;
    }
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

static void wr(uint8_t *p, int bpp, uint32_t c)
{
    if (bpp == 1) {
        *p = (uint8_t)c;
    } else if (bpp == 2) {
        uint16_t v = (uint16_t)c;
        memcpy(p, &v, 2);
    } else {
        memcpy(p, &c, 4);
    }
}

/* ---- creating and describing images ---- */

static void *newImage(int w, int h, int bpp, int shortHeader)
{
    if (w <= 0 || h <= 0 || w > 32767 || h > 32767 || (shortHeader && w > 8191))
        return NULL;
    size_t pitch = shortHeader ? (size_t)w * (size_t)bpp : ((size_t)w * (size_t)bpp + 15) & ~(size_t)15;
    size_t head = shortHeader ? 4 : sizeof(ZqImage);
    uint8_t *b = calloc(1, head + pitch * (size_t)h);
    if (!b)
        return NULL;
    if (shortHeader) {
        uint16_t a = (uint16_t)(w << 3 | bpp), hh = (uint16_t)h;
        memcpy(b, &a, 2);
        memcpy(b + 2, &hh, 2);
    } else {
        ZqImage *img = (ZqImage *)b;
        img->type = ZQ_IMAGE_TYPE;
        img->bpp = (uint32_t)bpp;
        img->width = (uint32_t)w;
        img->height = (uint32_t)h;
        img->pitch = (uint32_t)pitch;
    }
    return b;
}

static void *imageCreate(int32_t w, int32_t h, uint32_t col, int32_t depth, int32_t flags,
                         int shortHeader)
{
    int bpp = depth ? bytesForDepth(depth) : (zq_gfx.open ? zq_gfx.bpp : 0);
    if (!bpp)
        return NULL;
    void *img = newImage(w, h, bpp, shortHeader);
    if (!img)
        return NULL;
    GfxSurface s;
    gfxSurface(img, &s);
    /* Without a colour a new image is transparent. */
    uint32_t c = ((uint32_t)flags & ZQ_GFX_NOCOLOUR) ? maskColour(bpp) : gfxColour(&s, col);
    if (c)
        gfxFillRect(&s, 0, 0, w - 1, h - 1, c);
    return img;
}

void *zq_GfxImageCreate(int32_t w, int32_t h, uint32_t col, int32_t depth, int32_t flags)
{
    return imageCreate(w, h, col, depth, flags, 0);
}

void *zq_GfxImageCreateQB(int32_t w, int32_t h, uint32_t col, int32_t depth, int32_t flags)
{
    return imageCreate(w, h, col, depth, flags, !isDefaultDialect());
}

void zq_GfxImageDestroy(void *image)
{
    if (!image)
        return;
    for (int i = 0; i < GRAVE_SIZE; i++)
        if (grave[i] == image)
            return; /* destroyed twice */
    memset(image, 0, 4);
    if (grave[graveNext])
        free(grave[graveNext]);
    grave[graveNext] = image;
    graveNext = (graveNext + 1) % GRAVE_SIZE;
}

static int32_t imageInfo(const void *image, void *w, void *h, void *bpp, void *pitch,
                         void **pixels, void *size, int wide)
{
    GfxSurface s;
    int ok = image && gfxSurface((void *)image, &s);
    int64_t v[5] = {0, 0, 0, 0, 0};
    if (ok) {
        v[0] = s.w;
        v[1] = s.h;
        v[2] = s.bpp;
        v[3] = s.pitch;
        v[4] = (int64_t)s.pitch * s.h;
    }
    void *out[5] = {w, h, bpp, pitch, size};
    for (int i = 0; i < 5; i++) {
        if (!out[i])
            continue;
        if (wide)
            *(int64_t *)out[i] = v[i];
        else
            *(int32_t *)out[i] = (int32_t)v[i];
    }
    if (pixels)
        *pixels = ok ? s.pixels : NULL;
    return ok ? 0 : zq_errSet(ZQ_ERR_ILLEGAL_CALL);
}

int32_t zq_GfxImageInfo32(const void *image, int32_t *w, int32_t *h, int32_t *bpp, int32_t *pitch,
                          void **pixels, int32_t *size)
{
    return imageInfo(image, w, h, bpp, pitch, pixels, size, 0);
}

int32_t zq_GfxImageInfo64(const void *image, int64_t *w, int64_t *h, int64_t *bpp, int64_t *pitch,
                          void **pixels, int64_t *size)
{
    return imageInfo(image, w, h, bpp, pitch, pixels, size, 1);
}

/* A row of pixels from one depth to another: 8 (through the palette),
   16, 24 or 32 bits; isRgb 0 swaps red and blue of the source. */
void zq_GfxImageConvertRow(const void *src, int32_t srcBits, void *dst, int32_t dstBits,
                           int32_t width, int32_t isRgb)
{
    if (!src || !dst || width <= 0)
        return;
    const uint8_t *sp = src;
    uint8_t *dp = dst;
    int sb = (srcBits + 7) / 8, db = (dstBits + 7) / 8;
    if (sb < 1 || sb > 4 || db < 1 || db > 4)
        return;
    for (int i = 0; i < width; i++) {
        uint32_t rgb;
        if (sb == 1) {
            rgb = zq_gfx.palette[sp[i]];
        } else if (sb == 2) {
            rgb = gfxToRgb(rd(sp + 2 * i, 2), 2);
        } else if (sb == 3) {
            rgb = (uint32_t)sp[3 * i] | (uint32_t)sp[3 * i + 1] << 8 | (uint32_t)sp[3 * i + 2] << 16;
        } else {
            rgb = rd(sp + 4 * i, 4) & 0xFFFFFF;
        }
        if (isRgb == 0)
            rgb = (rgb & 0xFF00) | (rgb >> 16 & 0xFF) | (rgb & 0xFF) << 16;
        if (db == 1) {
            /* The nearest palette entry. */
            int best = 0;
            long bestD = 1L << 30;
            for (int k = 0; k < 256; k++) {
                uint32_t p = zq_gfx.palette[k];
                long dr = (long)(p >> 16 & 255) - (long)(rgb >> 16 & 255);
                long dg = (long)(p >> 8 & 255) - (long)(rgb >> 8 & 255);
                long dbl = (long)(p & 255) - (long)(rgb & 255);
                long d = dr * dr + dg * dg + dbl * dbl;
                if (d < bestD) {
                    bestD = d;
                    best = k;
                }
            }
            dp[i] = (uint8_t)best;
        } else if (db == 2) {
            GfxSurface s16 = {0};
            s16.bpp = 2;
            wr(dp + 2 * i, 2, gfxColour(&s16, rgb | 0xFF000000));
        } else if (db == 3) {
            dp[3 * i] = (uint8_t)rgb;
            dp[3 * i + 1] = (uint8_t)(rgb >> 8);
            dp[3 * i + 2] = (uint8_t)(rgb >> 16);
        } else {
            wr(dp + 4 * i, 4, rgb | 0xFF000000);
        }
    }
}

/* ---- the blenders ---- */

#define FOR_PIXELS(body)                                                                   \
    do {                                                                                   \
        int bpp_ = blendBpp;                                                               \
        for (int y_ = 0; y_ < h; y_++) {                                                   \
            const uint8_t *s_ = src + (size_t)y_ * (size_t)srcPitch;                       \
            uint8_t *d_ = dst + (size_t)y_ * (size_t)dstPitch;                             \
            for (int x_ = 0; x_ < w; x_++, s_ += bpp_, d_ += bpp_) {                       \
                uint32_t sc = rd(s_, bpp_), dc = rd(d_, bpp_);                             \
                (void)dc;                                                                  \
                body                                                                       \
            }                                                                              \
        }                                                                                  \
    } while (0)

#define UNUSED_BLEND_ARGS                                                                  \
    (void)alpha;                                                                           \
    (void)custom;                                                                          \
    (void)param

void zq_hPutPSet(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h, int32_t srcPitch,
                 int32_t dstPitch, int32_t alpha, void *custom, void *param)
{
    UNUSED_BLEND_ARGS;
    for (int y = 0; y < h; y++)
        memmove(dst + (size_t)y * (size_t)dstPitch, src + (size_t)y * (size_t)srcPitch,
                (size_t)w * (size_t)blendBpp);
}

void zq_hPutPReset(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h, int32_t srcPitch,
                   int32_t dstPitch, int32_t alpha, void *custom, void *param)
{
    UNUSED_BLEND_ARGS;
    FOR_PIXELS(wr(d_, bpp_, bpp_ == 4 ? sc ^ 0xFFFFFF : ~sc);); 
}

void zq_hPutAnd(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h, int32_t srcPitch,
                int32_t dstPitch, int32_t alpha, void *custom, void *param)
{
    UNUSED_BLEND_ARGS;
    FOR_PIXELS(wr(d_, bpp_, sc & dc););
}

void zq_hPutOr(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h, int32_t srcPitch,
               int32_t dstPitch, int32_t alpha, void *custom, void *param)
{
    UNUSED_BLEND_ARGS;
    FOR_PIXELS(wr(d_, bpp_, sc | dc););
}

void zq_hPutXor(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h, int32_t srcPitch,
                int32_t dstPitch, int32_t alpha, void *custom, void *param)
{
    UNUSED_BLEND_ARGS;
    FOR_PIXELS(wr(d_, bpp_, sc ^ dc););
}

void zq_hPutTrans(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h, int32_t srcPitch,
                  int32_t dstPitch, int32_t alpha, void *custom, void *param)
{
    UNUSED_BLEND_ARGS;
    FOR_PIXELS(if (!isMask(sc, bpp_)) wr(d_, bpp_, sc););
}

/* One channel of each colour mixed: a of src over 255 - a of dst. */
static uint32_t mix(uint32_t s, uint32_t d, uint32_t a, int bpp)
{
    if (bpp == 2) {
        uint32_t rs = s >> 11 & 31, gs = s >> 5 & 63, bs = s & 31;
        uint32_t rd_ = d >> 11 & 31, gd = d >> 5 & 63, bd = d & 31;
        uint32_t r = (rs * a + rd_ * (255 - a)) / 255, g = (gs * a + gd * (255 - a)) / 255,
                 b = (bs * a + bd * (255 - a)) / 255;
        return r << 11 | g << 5 | b;
    }
    uint32_t out = d & 0xFF000000;
    for (int sh = 0; sh < 24; sh += 8) {
        uint32_t cs = s >> sh & 255, cd = d >> sh & 255;
        out |= ((cs * a + cd * (255 - a)) / 255) << sh;
    }
    return out;
}

void zq_hPutAlpha(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h, int32_t srcPitch,
                  int32_t dstPitch, int32_t alpha, void *custom, void *param)
{
    UNUSED_BLEND_ARGS;
    /* The source's own alpha; without an alpha channel like TRANS. */
    FOR_PIXELS(if (bpp_ == 4) wr(d_, 4, mix(sc, dc, sc >> 24, 4));
               else if (!isMask(sc, bpp_)) wr(d_, bpp_, sc););
}

void zq_hPutBlend(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h, int32_t srcPitch,
                  int32_t dstPitch, int32_t alpha, void *custom, void *param)
{
    UNUSED_BLEND_ARGS;
    uint32_t a = alpha < 0 ? 255u : alpha > 255 ? 255u : (uint32_t)alpha;
    FOR_PIXELS(if (!isMask(sc, bpp_)) wr(d_, bpp_, bpp_ == 1 ? sc : mix(sc, dc, a, bpp_)););
}

static uint32_t addSat(uint32_t s, uint32_t d, uint32_t a, int bpp)
{
    if (bpp == 1) {
        uint32_t v = (s * a) / 255 + d;
        return v > 255 ? 255 : v;
    }
    if (bpp == 2) {
        uint32_t r = (s >> 11 & 31) * a / 255 + (d >> 11 & 31),
                 g = (s >> 5 & 63) * a / 255 + (d >> 5 & 63), b = (s & 31) * a / 255 + (d & 31);
        return (r > 31 ? 31 : r) << 11 | (g > 63 ? 63 : g) << 5 | (b > 31 ? 31 : b);
    }
    uint32_t out = d & 0xFF000000;
    for (int sh = 0; sh < 24; sh += 8) {
        uint32_t v = (s >> sh & 255) * a / 255 + (d >> sh & 255);
        out |= (v > 255 ? 255 : v) << sh;
    }
    return out;
}

void zq_hPutAdd(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h, int32_t srcPitch,
                int32_t dstPitch, int32_t alpha, void *custom, void *param)
{
    UNUSED_BLEND_ARGS;
    uint32_t a = alpha < 0 ? 255u : alpha > 255 ? 255u : (uint32_t)alpha;
    FOR_PIXELS(if (!isMask(sc, bpp_)) wr(d_, bpp_, addSat(sc, dc, a, bpp_)););
}

void zq_hPutCustom(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h, int32_t srcPitch,
                   int32_t dstPitch, int32_t alpha, void *custom, void *param)
{
    (void)alpha;
    ZqCustomBlend *fn = (ZqCustomBlend *)custom;
    if (!fn)
        return;
    FOR_PIXELS(wr(d_, bpp_, fn(sc, dc, param)););
}

int gfxBlit(GfxSurface *dst, int64_t dx, int64_t dy, const GfxSurface *src, int64_t sx,
            int64_t sy, int64_t w, int64_t h, ZqBlender *blender, int32_t alpha, void *custom,
            void *param)
{
    if (src->bpp != dst->bpp)
        return ZQ_ERR_ILLEGAL_CALL;
    if (w <= 0 || h <= 0)
        return 0;
    /* The part of the source rectangle inside the source. Corners and
       sizes come from 32-bit values (a size or a STEP corner at most a few
       times 2^32), so none of the sums below overflows. */
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    if (sx + w > src->w)
        w = src->w - sx;
    if (sy + h > src->h)
        h = src->h - sy;
    /* and inside the destination's clip rectangle. */
    if (dx < dst->clipX1) {
        int64_t d = dst->clipX1 - dx;
        w -= d;
        sx += d;
        dx = dst->clipX1;
    }
    if (dy < dst->clipY1) {
        int64_t d = dst->clipY1 - dy;
        h -= d;
        sy += d;
        dy = dst->clipY1;
    }
    if (dx + w - 1 > dst->clipX2)
        w = dst->clipX2 - dx + 1;
    if (dy + h - 1 > dst->clipY2)
        h = dst->clipY2 - dy + 1;
    if (w <= 0 || h <= 0)
        return 0;
    blendBpp = dst->bpp;
    if (!blender)
        blender = zq_hPutPSet;
    blender(src->pixels + (size_t)sy * (size_t)src->pitch + (size_t)sx * (size_t)src->bpp,
            dst->pixels + (size_t)dy * (size_t)dst->pitch + (size_t)dx * (size_t)dst->bpp,
            (int32_t)w, (int32_t)h, src->pitch, dst->pitch, alpha, custom, param);
    return 0;
}

/* ---- PUT and GET ---- */

static ZqBlender *blenderForMode(int32_t mode)
{
    switch (mode) {
    case 0: return zq_hPutTrans;
    case 1: return zq_hPutPSet;
    case 2: return zq_hPutPReset;
    case 3: return zq_hPutAnd;
    case 4: return zq_hPutOr;
    case 5: return zq_hPutXor;
    case 6: return zq_hPutAlpha;
    case 7: return zq_hPutAdd;
    case 9: return zq_hPutBlend;
    default: return zq_hPutCustom;
    }
}

int32_t zq_GfxPut(void *target, float x, float y, const void *src, int32_t x1, int32_t y1,
                  int32_t x2, int32_t y2, int32_t flags, int32_t mode, void *blenderProc,
                  int32_t alpha, void *custom, void *param)
{
    GfxSurface d, s;
    if (!src || !gfxSurface((void *)src, &s) || !gfxSurface(target, &d))
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    ZqBlender *blender = blenderProc ? (ZqBlender *)blenderProc : blenderForMode(mode);
    if (flags & 2) {
        x += zq_gfx.lastX;
        y += zq_gfx.lastY;
    }
    int px, py;
    gfxMapPoint(&d, x, y, &px, &py);
    /* The source rectangle in 64 bits: its corners may be anywhere in the
       32-bit range, and a STEP corner may lie beyond it. */
    int64_t sx = 0, sy = 0, w = s.w, h = s.h;
    if (x1 != -65536) {
        int64_t ax = x1, ay = y1, bx = x2, by = y2;
        if (flags & 1) {
            bx += ax;
            by += ay;
        }
        sx = ax < bx ? ax : bx;
        sy = ay < by ? ay : by;
        w = (ax < bx ? bx - ax : ax - bx) + 1;
        h = (ay < by ? by - ay : ay - by) + 1;
    }
    int32_t err = gfxBlit(&d, px, py, &s, sx, sy, w, h, blender, alpha, custom, param);
    if (err)
        return zq_errSet(err);
    return 0;
}

/* The bytes a GET destination may take: from the array's allocation when
   one is given, from an image's own header when it is one. */
static int64_t roomOf(const void *dst, const ZQARRAY *arr)
{
    if (arr && arr->ptr) {
        const uint8_t *p = dst, *base = arr->ptr;
        if (p < base || p >= base + arr->size)
            return 0;
        return (int64_t)(base + arr->size - p);
    }
    GfxSurface s;
    uint32_t type;
    memcpy(&type, dst, 4);
    if (type == ZQ_IMAGE_TYPE && gfxSurface((void *)dst, &s))
        return (int64_t)sizeof(ZqImage) + (int64_t)s.pitch * s.h;
    return -1; /* unknown */
}

static int32_t get(const void *source, float x1, float y1, float x2, float y2, void *dst,
                   int32_t flags, const ZQARRAY *arr, int shortHeader)
{
    GfxSurface s;
    if (!dst || !gfxSurface((void *)source, &s))
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    if (flags & 2) {
        x1 += zq_gfx.lastX;
        y1 += zq_gfx.lastY;
    }
    if (flags & 1) {
        x2 += x1;
        y2 += y1;
    }
    int ax, ay, bx, by;
    gfxMapPoint(&s, x1, y1, &ax, &ay);
    gfxMapPoint(&s, x2, y2, &bx, &by);
    gfxOrder(&ax, &bx);
    gfxOrder(&ay, &by);
    /* Only the part inside the source is taken. */
    if (ax < s.clipX1)
        ax = s.clipX1;
    if (ay < s.clipY1)
        ay = s.clipY1;
    if (bx > s.clipX2)
        bx = s.clipX2;
    if (by > s.clipY2)
        by = s.clipY2;
    if (ax > bx || ay > by)
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    int w = bx - ax + 1, h = by - ay + 1;
    if (shortHeader && w > 8191)
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    int64_t pitch = shortHeader ? (int64_t)w * s.bpp : ((int64_t)w * s.bpp + 15) & ~(int64_t)15;
    int64_t need = (shortHeader ? 4 : (int64_t)sizeof(ZqImage)) + pitch * h;
    int64_t room = roomOf(dst, arr);
    if (room >= 0 && room < need)
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    uint8_t *b = dst;
    if (shortHeader) {
        uint16_t a = (uint16_t)(w << 3 | s.bpp), hh = (uint16_t)h;
        memcpy(b, &a, 2);
        memcpy(b + 2, &hh, 2);
    } else {
        ZqImage img;
        memset(&img, 0, sizeof img);
        img.type = ZQ_IMAGE_TYPE;
        img.bpp = (uint32_t)s.bpp;
        img.width = (uint32_t)w;
        img.height = (uint32_t)h;
        img.pitch = (uint32_t)pitch;
        memcpy(b, &img, sizeof img);
    }
    GfxSurface d;
    gfxSurface(dst, &d);
    blendBpp = s.bpp;
    zq_hPutPSet(s.pixels + (size_t)ay * (size_t)s.pitch + (size_t)ax * (size_t)s.bpp, d.pixels, w,
                h, s.pitch, d.pitch, 0, NULL, NULL);
    return 0;
}

int32_t zq_GfxGet(const void *source, float x1, float y1, float x2, float y2, void *dst,
                  int32_t flags, const ZQARRAY *arr)
{
    return get(source, x1, y1, x2, y2, dst, flags, arr, 0);
}

int32_t zq_GfxGetQB(const void *source, float x1, float y1, float x2, float y2, void *dst,
                    int32_t flags, ZQARRAY *arr)
{
    return get(source, x1, y1, x2, y2, dst, flags, arr, !isDefaultDialect());
}

/* ---- BSAVE and BLOAD: a 7-byte header (&hFD, segment, offset, length)
   and the bytes; then the palette as 3 bytes an entry when one is asked.
   A length of 64 KB or more is written as 0: the bytes run to the palette
   or the end of the file. */

static int32_t bsave(const ZQSTRING *file, void *src, uint32_t size, void *palette)
{
    ZqText name = zq_textOfDesc(file);
    char path[4096];
    size_t n = name.n < sizeof path - 1 ? name.n : sizeof path - 1;
    memcpy(path, name.p ? name.p : "", n);
    path[n] = '\0';
    zq_textDone(&name);
    const uint8_t *data = src;
    if (!data) {
        if (!zq_gfx.open)
            return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
        data = zq_gfx.pages[zq_gfx.work];
        size_t page = (size_t)zq_gfx.pitch * (size_t)zq_gfx.h;
        if (size == 0 || size > page)
            size = (uint32_t)page;
    }
    if (size == 0)
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    FILE *f = fopen(path, "wb");
    if (!f)
        return zq_errSet(ZQ_ERR_FILE_IO);
    uint32_t len16 = size < 65536 ? size : 0;
    uint8_t head[7] = {0xFD, 0, 0xA0, 0, 0, (uint8_t)len16, (uint8_t)(len16 >> 8)};
    int ok = fwrite(head, 1, 7, f) == 7 && fwrite(data, 1, size, f) == size;
    if (ok && palette) {
        for (int i = 0; i < 256 && ok; i++) {
            uint32_t c = zq_gfx.palette[i];
            uint8_t rgb[3] = {(uint8_t)(c >> 16), (uint8_t)(c >> 8), (uint8_t)c};
            ok = fwrite(rgb, 1, 3, f) == 3;
        }
    }
    if (fclose(f) != 0)
        ok = 0;
    return ok ? 0 : zq_errSet(ZQ_ERR_FILE_IO);
}

int32_t zq_GfxBsave(const ZQSTRING *file, void *src, uint32_t size, void *palette)
{
    return bsave(file, src, size, palette);
}

int32_t zq_GfxBsaveEx(const ZQSTRING *file, void *src, uint32_t size, void *palette,
                      int32_t bitsPerPixel)
{
    (void)bitsPerPixel;
    return bsave(file, src, size, palette);
}

static int32_t bload(const ZQSTRING *file, void *dst, void *palette)
{
    ZqText name = zq_textOfDesc(file);
    char path[4096];
    size_t n = name.n < sizeof path - 1 ? name.n : sizeof path - 1;
    memcpy(path, name.p ? name.p : "", n);
    path[n] = '\0';
    zq_textDone(&name);
    FILE *f = fopen(path, "rb");
    if (!f)
        return zq_errSet(ZQ_ERR_FILE_NOT_FOUND);
    uint8_t head[7];
    if (fread(head, 1, 7, f) != 7 || head[0] != 0xFD) {
        fclose(f);
        return zq_errSet(ZQ_ERR_FILE_IO);
    }
    size_t size = (size_t)head[5] | (size_t)head[6] << 8;
    if (size == 0) {
        long here = ftell(f);
        fseek(f, 0, SEEK_END);
        long end = ftell(f);
        fseek(f, here, SEEK_SET);
        long rest = end - here - (palette ? 768 : 0);
        size = rest > 0 ? (size_t)rest : 0;
    }
    uint8_t *to = dst;
    if (to) {
        int64_t room = roomOf(to, NULL);
        if (room >= 0 && (int64_t)size > room)
            size = (size_t)room;
    }
    if (!to) {
        /* Into the screen: no more than its work page holds. */
        if (!zq_gfx.open) {
            fclose(f);
            return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
        }
        to = zq_gfx.pages[zq_gfx.work];
        size_t page = (size_t)zq_gfx.pitch * (size_t)zq_gfx.h;
        if (size > page)
            size = page;
    }
    size_t got = fread(to, 1, size, f);
    if (palette) {
        for (int i = 0; i < 256; i++) {
            uint8_t rgb[3];
            if (fread(rgb, 1, 3, f) != 3)
                break;
            zq_gfx.palette[i] = (uint32_t)rgb[0] << 16 | (uint32_t)rgb[1] << 8 | rgb[2];
        }
    }
    fclose(f);
    if (!dst)
        gfxPresent();
    return got == size ? 0 : zq_errSet(ZQ_ERR_FILE_IO);
}

int32_t zq_GfxBload(const ZQSTRING *file, void *dst, void *palette)
{
    return bload(file, dst, palette);
}

int32_t zq_GfxBloadQB(const ZQSTRING *file, void *dst, void *palette)
{
    return bload(file, dst, palette);
}
