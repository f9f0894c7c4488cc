/* The graphics screen: the SCREEN modes and SCREENRES sizes, the pages
   (SCREENSET, FLIP, SCREENCOPY, PCOPY), the screen queries and the PPM
   dump of the visible page. */
#include <stdlib.h>
#include <string.h>

#include "zq-gfx.h"

/* The one screen of the program, shared by the drawing, text, input and window code. Its pages,
   sizes and colours mean something only while open is set; openScreen fills them and closeScreen
   frees the pages. The window's refresh thread reads it as well. */
GfxState zq_gfx;

/* The classic modes and the larger ones: size, colour bits (0: the depth
   the program asks for), the text font's height and the pages it has. */
typedef struct GfxMode {
    int mode, w, h, bits, fontH, pages;
} GfxMode;

/* The page count is a minimum: zq_GfxScreen raises a smaller request to it. Mode 7, for example,
   is 320 x 200 with 4 bits (16 colours), 8-line characters and at least 8 pages. */
static const GfxMode gfxModes[] = {
    {1, 320, 200, 2, 8, 1},     {2, 640, 200, 1, 8, 1},    {7, 320, 200, 4, 8, 8},
    {8, 640, 200, 4, 8, 4},     {9, 640, 350, 4, 14, 2},   {11, 640, 480, 1, 16, 1},
    {12, 640, 480, 4, 16, 1},   {13, 320, 200, 8, 8, 1},   {14, 320, 240, 0, 8, 1},
    {15, 400, 300, 0, 8, 1},    {16, 512, 384, 0, 16, 1},  {17, 640, 400, 0, 16, 1},
    {18, 640, 480, 0, 16, 1},   {19, 800, 600, 0, 16, 1},  {20, 1024, 768, 0, 16, 1},
    {21, 1280, 1024, 0, 16, 1},
};

/* The window has to go before the pages, because gfxWindowClose waits for the refresh thread,
   which reads the visible page. Without an open screen nothing happens, so a repeated call does no
   harm. */
static void closeScreen(void)
{
    if (!zq_gfx.open)
        return;
    gfxTextStop();
    gfxWindowClose();
    for (int i = 0; i < zq_gfx.pageCount; i++)
        free(zq_gfx.pages[i]);
    free(zq_gfx.pages);
    zq_gfx.pages = NULL;
    zq_gfx.pageCount = 0;
    zq_gfx.open = 0;
}

/* The program's end: the last picture goes to the dump file. */
static void atEnd(void)
{
    if (!zq_gfx.open)
        return;
    gfxDump();
    closeScreen();
}

/* Depths of 1, 2 and 4 bits also take a whole byte per pixel; pixels are never packed. */
static int bytesFor(int bits)
{
    if (bits <= 8)
        return 1;
    if (bits <= 16)
        return 2;
    return 4;
}

/* Opens a screen of w x h in the given colour bits; the old one closes. */
static int32_t openScreen(int mode, int w, int h, int bits, int pages, int fontH, int flags,
                          int refresh)
{
    /* A program may open many screens, but atEnd must be registered once. */
    static int atexitDone;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || pages < 0 || pages > 64)
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 15 && bits != 16 &&
        bits != 24 && bits != 32)
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    /* The arguments are checked before this point, so an illegal call keeps the old screen. If
       memory runs out below, the old one is already gone and no screen is open. */
    closeScreen();
    if (pages < 1)
        pages = 1;
    int bpp = bytesFor(bits);
    /* Rows are padded to a multiple of 16 bytes: 350 pixels of one byte give (350 + 15) & ~15 =
       352. */
    int pitch = (w * bpp + 15) & ~15;
    uint8_t **list = calloc((size_t)pages, sizeof *list);
    if (!list)
        return zq_errSet(ZQ_ERR_OUT_OF_MEMORY);
    /* If page 3 can't be had, i counts down through 2, 1 and 0 to free the earlier pages. zq_gfx
       is still untouched then and never points to a half-built list. */
    for (int i = 0; i < pages; i++) {
        list[i] = calloc((size_t)pitch, (size_t)h);
        if (!list[i]) {
            while (i-- > 0)
                free(list[i]);
            free(list);
            return zq_errSet(ZQ_ERR_OUT_OF_MEMORY);
        }
    }
    zq_gfx.open = 1;
    zq_gfx.mode = mode;
    zq_gfx.w = w;
    zq_gfx.h = h;
    /* 15 and 24 bits are stored as 16 and 32, which is what the screen queries then report. */
    zq_gfx.depth = bits == 15 ? 16 : bits == 24 ? 32 : bits;
    zq_gfx.bpp = bpp;
    zq_gfx.pitch = pitch;
    zq_gfx.pages = list;
    zq_gfx.pageCount = pages;
    zq_gfx.work = zq_gfx.visible = 0;
    /* The number of palette entries, 4 for 2 bits; 0 marks a screen whose pixels hold the colour
       itself. */
    zq_gfx.colours = bpp == 1 ? 1 << bits : 0;
    zq_gfx.flags = flags;
    zq_gfx.refresh = refresh;
    zq_gfx.locked = 0;
    gfxDefaultPalette();
    if (bpp == 1) {
        /* The text colour is the highest one up to 15: 1 with 2 colours, 3 with 4, and 15 with 16
           or 256. */
        zq_gfx.fg = (uint32_t)zq_gfx.colours - 1;
        if (zq_gfx.fg > 15)
            zq_gfx.fg = 15;
        zq_gfx.bg = 0;
    } else {
        zq_gfx.fg = bpp == 2 ? 0xFFFF : 0xFFFFFFFF;
        zq_gfx.bg = bpp == 2 ? 0 : 0xFF000000;
        /* With 4 bytes per pixel the background has its top byte set, so the zeros from calloc
           don't do. gfxSurface knows only the work page, so each page becomes the work page for
           its fill and the old number is put back. */
        for (int i = 0; i < pages; i++) {
            GfxSurface s;
            int work = zq_gfx.work;
            zq_gfx.work = i;
            gfxSurface(NULL, &s);
            gfxFillRect(&s, 0, 0, w - 1, h - 1, zq_gfx.bg);
            zq_gfx.work = work;
        }
    }
    zq_gfx.fontH = fontH;
    /* Character cells are 8 pixels wide: 640 x 480 with a 16-line font gives 80 columns and 30
       rows. */
    zq_gfx.textCols = w / 8;
    zq_gfx.textRows = h / fontH;
    gfxResetView();
    gfxInputReset();
    gfxTextStart();
    if (!atexitDone) {
        atexit(atEnd);
        atexitDone = 1;
    }
    /* A window when there is a display; headless otherwise. */
    gfxWindowOpen();
    gfxPresent();
    return 0;
}

/* Describes an image or, for a null target, the work page, so that drawing code can treat both
   alike. Returns 0 when there is nothing to draw on: no open screen, an unknown pixel size or an
   empty image. The caller must then leave the surface alone. */
int gfxSurface(void *target, GfxSurface *s)
{
    memset(s, 0, sizeof *s);
    if (target) {
        const uint8_t *b = target;
        uint32_t type;
        memcpy(&type, b, 4);
        if (type == ZQ_IMAGE_TYPE) {
            const ZqImage *img = target;
            if (img->bpp != 1 && img->bpp != 2 && img->bpp != 4)
                return 0;
            s->pixels = (uint8_t *)target + sizeof(ZqImage);
            s->w = (int)img->width;
            s->h = (int)img->height;
            s->bpp = (int)img->bpp;
            s->pitch = (int)img->pitch;
        } else {
            /* The short header: width * 8 + bytes per pixel, height. */
            uint16_t a, h;
            memcpy(&a, b, 2);
            memcpy(&h, b + 2, 2);
            /* For a width of 10 and 4 bytes per pixel the word is 84: 84 & 7 = 4 and 84 >> 3 = 10.
               Rows follow each other without padding in this format. */
            s->bpp = a & 7;
            if (s->bpp != 1 && s->bpp != 2 && s->bpp != 4)
                return 0;
            s->pixels = (uint8_t *)target + 4;
            s->w = a >> 3;
            s->h = h;
            s->pitch = s->w * s->bpp;
        }
        if (s->w <= 0 || s->h <= 0)
            return 0;
        s->clipX1 = s->clipY1 = 0;
        /* The clip edges are inclusive, hence the - 1. */
        s->clipX2 = s->w - 1;
        s->clipY2 = s->h - 1;
        return 1;
    }
    if (!zq_gfx.open)
        return 0;
    s->pixels = zq_gfx.pages[zq_gfx.work];
    s->w = zq_gfx.w;
    s->h = zq_gfx.h;
    s->bpp = zq_gfx.bpp;
    s->pitch = zq_gfx.pitch;
    s->isScreen = 1;
    gfxScreenClip(s);
    return 1;
}

/* Repeats the high bits of a 5 or 6 bit channel in the low ones, so that full strength stays full:
   31 becomes 31 << 3 | 31 >> 2 = 255. &hF800 thus gives &hFF0000. */
uint32_t gfxToRgb(uint32_t c, int bpp)
{
    if (bpp == 1)
        return zq_gfx.palette[c & 255];
    if (bpp == 2) {
        uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
        return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
    }
    return c & 0xFFFFFF;
}

uint32_t gfxColour(const GfxSurface *s, uint32_t c)
{
    if (s->bpp == 1) {
        /* The count is a power of two, so the mask wraps the colour: with 16 colours, 17 becomes
           1. Images keep 8 bits, whatever the screen has. */
        if (s->isScreen && zq_gfx.colours < 256)
            return c & (uint32_t)(zq_gfx.colours - 1);
        return c & 255;
    }
    if (s->bpp == 2) {
        /* A 16-bit colour stays; an &hRRGGBB one is reduced to 5-6-5. */
        if (c <= 0xFFFF)
            return c;
        /* For &hFF8040 the parts are &hF800, &h0400 and &h0008, together &hFC08. */
        return ((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F);
    }
    return c;
}

/* The visible page as &hRRGGBB pixels, row after row. */
void gfxVisibleRgb(uint32_t *out)
{
    /* Page rows are pitch bytes apart, but the output is packed, so out needs room for w * h
       values. A screen must be open. */
    const uint8_t *page = zq_gfx.pages[zq_gfx.visible];
    for (int y = 0; y < zq_gfx.h; y++) {
        const uint8_t *row = page + (size_t)y * (size_t)zq_gfx.pitch;
        uint32_t *to = out + (size_t)y * (size_t)zq_gfx.w;
        for (int x = 0; x < zq_gfx.w; x++) {
            uint32_t c;
            if (zq_gfx.bpp == 1)
                c = row[x];
            else if (zq_gfx.bpp == 2)
                c = (uint32_t)row[2 * x] | (uint32_t)row[2 * x + 1] << 8;
            else
                memcpy(&c, row + 4 * x, 4);
            to[x] = gfxToRgb(c, zq_gfx.bpp);
        }
    }
}

/* While the screen is locked this does nothing; the last zq_GfxUnlock presents instead. */
void gfxPresent(void)
{
    if (zq_gfx.open && !zq_gfx.locked)
        gfxWindowRefresh();
}

void gfxDump(void)
{
    /* The dump is made only when the variable names a file. Each call writes the file anew, so it
       holds the latest picture. */
    const char *path = getenv("ZQ_GFX_DUMP");
    if (!path || !*path || !zq_gfx.open)
        return;
    FILE *f = fopen(path, "wb");
    if (!f)
        return;
    fprintf(f, "P6\n%d %d\n255\n", zq_gfx.w, zq_gfx.h);
    const uint8_t *page = zq_gfx.pages[zq_gfx.visible];
    uint8_t *line = malloc((size_t)zq_gfx.w * 3);
    if (line) {
        for (int y = 0; y < zq_gfx.h; y++) {
            const uint8_t *row = page + (size_t)y * (size_t)zq_gfx.pitch;
            for (int x = 0; x < zq_gfx.w; x++) {
                uint32_t c;
                if (zq_gfx.bpp == 1)
                    c = row[x];
                else if (zq_gfx.bpp == 2)
                    c = (uint32_t)row[2 * x] | (uint32_t)row[2 * x + 1] << 8;
                else
                    memcpy(&c, row + 4 * x, 4);
                uint32_t rgb = gfxToRgb(c, zq_gfx.bpp);
                line[3 * x] = (uint8_t)(rgb >> 16);
                line[3 * x + 1] = (uint8_t)(rgb >> 8);
                line[3 * x + 2] = (uint8_t)rgb;
            }
            fwrite(line, 3, (size_t)zq_gfx.w, f);
        }
        free(line);
    }
    fclose(f);
}

/* ---- SCREEN and SCREENRES ---- */

static const GfxMode *findMode(int mode)
{
    for (size_t i = 0; i < sizeof gfxModes / sizeof gfxModes[0]; i++)
        if (gfxModes[i].mode == mode)
            return &gfxModes[i];
    return NULL;
}

/* A mode that isn't in the table is an illegal call and leaves the current screen open. */
int32_t zq_GfxScreen(int32_t mode, int32_t depth, int32_t pages, int32_t flags, int32_t refresh)
{
    if (mode == 0) {
        closeScreen();
        return 0;
    }
    const GfxMode *m = findMode(mode);
    if (!m)
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    /* Mode 12 stays at 4 bits whatever depth is passed; mode 18 takes the depth, or 8 bits without
       one. */
    int bits = m->bits ? m->bits : (depth > 0 ? depth : 8);
    if (pages < m->pages)
        pages = m->pages;
    return openScreen(mode, m->w, m->h, bits, pages, m->fontH, flags, refresh);
}

int32_t zq_GfxScreenQB(int32_t mode, int32_t active, int32_t visible)
{
    int32_t r = zq_GfxScreen(mode, 8, 0, 0, 0);
    if (r != 0 || mode == 0)
        return r;
    /* The new screen starts with both pages at 0, so a successful zq_GfxPageSet returns 0 here
       too. A page out of range gives -1, with the new screen left open. */
    if (active >= 0 || visible >= 0)
        return zq_GfxPageSet(active, visible);
    return 0;
}

int32_t zq_GfxScreenRes(int32_t w, int32_t h, int32_t depth, int32_t pages, int32_t flags,
                        int32_t refresh)
{
    if (depth <= 0)
        depth = 8;
    /* Mode -1 marks a screen that isn't from the table. From 400 lines up the text font is 16
       lines high, below that 8. */
    return openScreen(-1, w, h, depth, pages, h >= 400 ? 16 : 8, flags, refresh);
}

/* ---- pages ---- */

int32_t zq_GfxPageSet(int32_t work, int32_t visible)
{
    if (!zq_gfx.open)
        return -1;
    /* Work page 2 and visible page 1 give 2 | 1 << 8 = 258. With at most 64 pages, each number
       fits its byte. */
    int32_t prev = zq_gfx.work | (zq_gfx.visible << 8);
    /* Both numbers are checked before either is stored, so a failed call changes nothing. */
    if (work >= zq_gfx.pageCount || visible >= zq_gfx.pageCount) {
        zq_errSet(ZQ_ERR_ILLEGAL_CALL);
        return -1;
    }
    if (work >= 0)
        zq_gfx.work = work;
    if (visible >= 0 && visible != zq_gfx.visible) {
        zq_gfx.visible = visible;
        gfxPresent();
    }
    return prev;
}

/* Copies page from to page to (-1: the work page, and the visible one). */
int32_t zq_GfxFlip(int32_t from, int32_t to)
{
    if (!zq_gfx.open)
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    if (from < 0)
        from = zq_gfx.work;
    if (to < 0)
        to = zq_gfx.visible;
    if (from >= zq_gfx.pageCount || to >= zq_gfx.pageCount)
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    /* Pages of one screen have the same size, so a plain copy will do. Copying a page onto itself
       is left out, as memcpy doesn't allow overlap. */
    if (from != to)
        memcpy(zq_gfx.pages[to], zq_gfx.pages[from], (size_t)zq_gfx.pitch * (size_t)zq_gfx.h);
    /* Copying to a hidden page changes nothing on show, so it neither presents nor dumps. */
    if (to == zq_gfx.visible) {
        gfxPresent();
        gfxDump();
    }
    gfxPoll();
    return 0;
}

int32_t zq_GfxWaitVSync(void)
{
    gfxPresent();
    gfxPoll();
    return 0;
}

void zq_GfxLock(void)
{
    zq_gfx.locked++;
}

void zq_GfxUnlock(void)
{
    /* An unlock too many keeps the count at 0, and still presents and polls. */
    if (zq_gfx.locked > 0)
        zq_gfx.locked--;
    if (!zq_gfx.locked) {
        gfxPresent();
        gfxPoll();
    }
}

void *zq_GfxScreenPtr(void)
{
    return zq_gfx.open ? zq_gfx.pages[zq_gfx.work] : NULL;
}

/* ---- queries ---- */

static void storeInt(void *p, int wide, int64_t v)
{
    /* Null marks a value the caller doesn't want. */
    if (!p)
        return;
    if (wide)
        *(int64_t *)p = v;
    else
        *(int32_t *)p = (int32_t)v;
}

static void screenInfo(void *w, void *h, void *depth, void *bpp, void *pitch, void *rate,
                       ZQSTRING *driver, int wide)
{
    /* Without a screen: the desktop's size and depth. */
    int open = zq_gfx.open;
    storeInt(w, wide, open ? zq_gfx.w : 1024);
    storeInt(h, wide, open ? zq_gfx.h : 768);
    storeInt(depth, wide, open ? zq_gfx.depth : 32);
    storeInt(bpp, wide, open ? zq_gfx.bpp : 4);
    /* 1024 pixels of 4 bytes, to agree with the values above. */
    storeInt(pitch, wide, open ? zq_gfx.pitch : 4096);
    storeInt(rate, wide, open ? (zq_gfx.refresh > 0 ? zq_gfx.refresh : 60) : 60);
    const char *name = gfxWindowActive() ? "X11" : "headless";
    zq_strStoreOut(driver, name, strlen(name));
}

void zq_GfxScreenInfo32(int32_t *w, int32_t *h, int32_t *depth, int32_t *bpp, int32_t *pitch,
                        int32_t *rate, ZQSTRING *driver)
{
    screenInfo(w, h, depth, bpp, pitch, rate, driver, 0);
}

void zq_GfxScreenInfo64(int64_t *w, int64_t *h, int64_t *depth, int64_t *bpp, int64_t *pitch,
                        int64_t *rate, ZQSTRING *driver)
{
    screenInfo(w, h, depth, bpp, pitch, rate, driver, 1);
}

/* SCREENLIST depth: the first size of that depth as width << 16 | height,
   SCREENLIST (0): the next one, 0 after the last. */
int32_t zq_GfxScreenList(int32_t depth)
{
    static const int sizes[][2] = {{320, 200}, {320, 240}, {400, 300}, {512, 384}, {640, 400},
                                   {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
    /* Starts at -1, so asking for the next size before giving a depth returns 0. An unlisted depth
       sets it back to -1. */
    static int next = -1;
    if (depth != 0) {
        next = (depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32) ? 0 : -1;
    }
    if (next < 0 || next >= (int)(sizeof sizes / sizeof sizes[0]))
        return 0;
    /* The first entry gives 320 * 65536 + 200 = 20971720. */
    int32_t r = sizes[next][0] << 16 | sizes[next][1];
    next++;
    return r;
}
