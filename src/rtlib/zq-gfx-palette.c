/* The palette of an indexed screen: the default colours of each mode,
   PALETTE, PALETTE GET and their USING forms. In the classic modes (1 to
   13) a colour is &hBBGGRR with components up to 63; on the other indexed
   screens &hRRGGBB with components up to 255, as RGB gives them. Three
   components are always 0 to 255. */
#include <string.h>

#include "zq-gfx.h"

static const uint32_t cga16[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

void gfxDefaultPalette(void)
{
    memset(zq_gfx.palette, 0, sizeof zq_gfx.palette);
    int n = zq_gfx.colours;
    if (n == 2) {
        zq_gfx.palette[1] = 0xFFFFFF;
    } else if (n == 4) {
        static const uint32_t four[4] = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};
        memcpy(zq_gfx.palette, four, sizeof four);
    } else {
        memcpy(zq_gfx.palette, cga16, sizeof cga16);
        if (n > 16) {
            /* A grey ramp, then a 6 x 6 x 6 colour cube. */
            for (int i = 0; i < 16; i++) {
                uint32_t v = (uint32_t)(i * 255 / 15);
                zq_gfx.palette[16 + i] = v << 16 | v << 8 | v;
            }
            for (int i = 0; i < 216; i++) {
                uint32_t r = (uint32_t)(i / 36) * 51, g = (uint32_t)(i / 6 % 6) * 51,
                         b = (uint32_t)(i % 6) * 51;
                zq_gfx.palette[32 + i] = r << 16 | g << 8 | b;
            }
        }
    }
}

static int classicColours(void)
{
    return zq_gfx.mode > 0 && zq_gfx.mode <= 13;
}

static uint32_t fromProgram(uint32_t c)
{
    if (classicColours()) {
        uint32_t r = c & 63, g = c >> 8 & 63, b = c >> 16 & 63;
        return (r << 2 | r >> 4) << 16 | (g << 2 | g >> 4) << 8 | (b << 2 | b >> 4);
    }
    return c & 0xFFFFFF;
}

static uint32_t toProgram(uint32_t rgb)
{
    if (classicColours())
        return (rgb >> 18 & 63) | (rgb >> 10 & 63) << 8 | (rgb >> 2 & 63) << 16;
    return rgb & 0xFFFFFF;
}

static int indexOk(int32_t index)
{
    return zq_gfx.open && zq_gfx.bpp == 1 && index >= 0 && index < zq_gfx.colours;
}

static uint32_t clampByte(int32_t v)
{
    return v < 0 ? 0u : v > 255 ? 255u : (uint32_t)v;
}

/* PALETTE: no index resets the colours; an index with a colour or with
   red, green and blue sets one entry. */
void zq_GfxPalette(int32_t index, int32_t colour, int32_t g, int32_t b)
{
    if (!zq_gfx.open || zq_gfx.bpp != 1)
        return;
    if (index < 0) {
        gfxDefaultPalette();
    } else if (!indexOk(index)) {
        zq_errSet(ZQ_ERR_ILLEGAL_CALL);
        return;
    } else if (colour < 0 && g < 0 && b < 0) {
        /* PALETTE index alone: that entry's default colour again. */
        uint32_t saved[256];
        memcpy(saved, zq_gfx.palette, sizeof saved);
        gfxDefaultPalette();
        uint32_t def = zq_gfx.palette[index];
        memcpy(zq_gfx.palette, saved, sizeof saved);
        zq_gfx.palette[index] = def;
    } else if (g < 0 && b < 0) {
        zq_gfx.palette[index] = fromProgram((uint32_t)colour);
    } else {
        zq_gfx.palette[index] = clampByte(colour) << 16 | clampByte(g) << 8 | clampByte(b);
    }
    gfxPresent();
}

static void paletteGet(int32_t index, void *colour, void *g, void *b, int wide)
{
    int64_t v[3] = {0, 0, 0};
    int n = 1;
    if (indexOk(index)) {
        uint32_t rgb = zq_gfx.palette[index];
        if (g || b) {
            v[0] = rgb >> 16 & 255;
            v[1] = rgb >> 8 & 255;
            v[2] = rgb & 255;
            n = 3;
        } else {
            v[0] = toProgram(rgb);
        }
    } else {
        zq_errSet(ZQ_ERR_ILLEGAL_CALL);
        if (g || b)
            n = 3;
    }
    void *out[3] = {colour, g, b};
    for (int i = 0; i < n; i++) {
        if (!out[i])
            continue;
        if (wide)
            *(int64_t *)out[i] = v[i];
        else
            *(int32_t *)out[i] = (int32_t)v[i];
    }
}

void zq_GfxPaletteGet(int32_t index, int32_t *colour, int32_t *g, int32_t *b)
{
    paletteGet(index, colour, g, b, 0);
}

void zq_GfxPaletteGet64(int32_t index, int64_t *colour, int64_t *g, int64_t *b)
{
    paletteGet(index, colour, g, b, 1);
}

/* The entries of a PALETTE USING table a statement may use: every colour
   of the screen when the table has them, else none. With its array the
   table ends where the array's block ends (nothing when it is not in the
   block, or the array has none); a bare pointer is taken at its word. */
static int32_t tableFits(const void *a, const ZQARRAY *arr, size_t entry)
{
    size_t need = (size_t)zq_gfx.colours * entry;
    if (!arr)
        return a ? 0 : ZQ_ERR_ILLEGAL_CALL;
    uintptr_t p = (uintptr_t)a, base = (uintptr_t)arr->ptr;
    if (!p || !base || arr->size <= 0 || p < base || p - base >= (uintptr_t)arr->size ||
        (uintptr_t)arr->size - (p - base) < need)
        return ZQ_ERR_OUT_OF_BOUNDS;
    return 0;
}

/* PALETTE USING: one colour an entry, of 4 bytes or (wide) 8; -1 leaves
   the entry as it is. */
static int32_t paletteUsing(const void *a, const ZQARRAY *arr, int wide)
{
    if (!zq_gfx.open || zq_gfx.bpp != 1)
        return 0;
    int32_t err = tableFits(a, arr, wide ? sizeof(int64_t) : sizeof(int32_t));
    if (err)
        return zq_errSet(err);
    for (int i = 0; i < zq_gfx.colours; i++) {
        int64_t c = wide ? ((const int64_t *)a)[i] : ((const int32_t *)a)[i];
        if (c >= 0)
            zq_gfx.palette[i] = fromProgram((uint32_t)c);
    }
    gfxPresent();
    return 0;
}

/* PALETTE GET USING: the same table filled with the screen's colours. */
static int32_t paletteGetUsing(void *a, const ZQARRAY *arr, int wide)
{
    if (!zq_gfx.open || zq_gfx.bpp != 1)
        return 0;
    int32_t err = tableFits(a, arr, wide ? sizeof(int64_t) : sizeof(int32_t));
    if (err)
        return zq_errSet(err);
    for (int i = 0; i < zq_gfx.colours; i++) {
        if (wide)
            ((int64_t *)a)[i] = toProgram(zq_gfx.palette[i]);
        else
            ((int32_t *)a)[i] = (int32_t)toProgram(zq_gfx.palette[i]);
    }
    return 0;
}

int32_t zq_GfxPaletteUsing(const int32_t *a, const ZQARRAY *arr) { return paletteUsing(a, arr, 0); }

int32_t zq_GfxPaletteUsing64(const int64_t *a, const ZQARRAY *arr)
{
    return paletteUsing(a, arr, 1);
}

int32_t zq_GfxPaletteGetUsing(int32_t *a, const ZQARRAY *arr) { return paletteGetUsing(a, arr, 0); }

int32_t zq_GfxPaletteGetUsing64(int64_t *a, const ZQARRAY *arr)
{
    return paletteGetUsing(a, arr, 1);
}
