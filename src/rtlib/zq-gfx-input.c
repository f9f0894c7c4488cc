/* The keyboard, the mouse and the window's events: MULTIKEY, INKEY and
   GETKEY while a window is open, GETMOUSE, SETMOUSE, SCREENEVENT, the
   joystick (there is none), WINDOWTITLE and SCREENCONTROL. Without a
   window the keys are the terminal's and the mouse is absent. */
#include <string.h>
#include <time.h>

#include "zq-gfx.h"

/* A SCREENEVENT record: the kind, then for keys the scan code, the
   character and the repeat flag; for the mouse x, y, and the button or
   the wheel's position. */
typedef struct ZqEvent {
    int32_t type;
    int32_t a, b, c, d;
} ZqEvent;

enum {
    EV_KEY_PRESS = 1, EV_KEY_RELEASE, EV_KEY_REPEAT, EV_MOUSE_MOVE, EV_MOUSE_PRESS,
    EV_MOUSE_RELEASE, EV_MOUSE_DOUBLE, EV_MOUSE_WHEEL, EV_MOUSE_ENTER, EV_MOUSE_EXIT,
    EV_WINDOW_GOT_FOCUS, EV_WINDOW_LOST_FOCUS, EV_WINDOW_CLOSE
};

#define KEY_QUEUE 64
#define EVENT_QUEUE 128

typedef struct InputState {
    uint8_t down[128];            /* MULTIKEY, by scan code */
    char keys[KEY_QUEUE][2];      /* INKEY's queue: one or two bytes a key */
    uint8_t keyLen[KEY_QUEUE];
    int keyHead, keyCount;
    ZqEvent events[EVENT_QUEUE];
    int evHead, evCount;
    int mouseX, mouseY, buttons, wheel, inside;
} InputState;

static InputState in;

static void pushEvent(int32_t type, int32_t a, int32_t b, int32_t c, int32_t d)
{
    if (in.evCount == EVENT_QUEUE) {
        in.evHead = (in.evHead + 1) % EVENT_QUEUE;
        in.evCount--;
    }
    ZqEvent *e = &in.events[(in.evHead + in.evCount) % EVENT_QUEUE];
    e->type = type;
    e->a = a;
    e->b = b;
    e->c = c;
    e->d = d;
    in.evCount++;
}

static void pushKey(const char *text, int n)
{
    if (n <= 0 || n > 2 || in.keyCount == KEY_QUEUE)
        return;
    int at = (in.keyHead + in.keyCount) % KEY_QUEUE;
    memcpy(in.keys[at], text, (size_t)n);
    in.keyLen[at] = (uint8_t)n;
    in.keyCount++;
}

void gfxInputReset(void)
{
    memset(&in, 0, sizeof in);
    in.mouseX = in.mouseY = -1;
}

/* The keys that have no text reach INKEY as 255 and their scan code. */
static int extendedKey(int scancode)
{
    return (scancode >= 59 && scancode <= 68) || (scancode >= 71 && scancode <= 83 &&
                                                  scancode != 74 && scancode != 78) ||
           scancode == 87 || scancode == 88;
}

void gfxKeyEvent(int scancode, int down, const char *text, int n)
{
    int repeat = 0;
    if (scancode > 0 && scancode < 128) {
        repeat = down && in.down[scancode];
        in.down[scancode] = (uint8_t)(down ? 1 : 0);
    }
    pushEvent(down ? (repeat ? EV_KEY_REPEAT : EV_KEY_PRESS) : EV_KEY_RELEASE, scancode,
              n > 0 ? (unsigned char)text[0] : 0, repeat, 0);
    if (!down)
        return;
    if (extendedKey(scancode)) {
        char k[2] = {(char)255, (char)scancode};
        pushKey(k, 2);
    } else if (n > 0) {
        pushKey(text, 1);
    }
}

void gfxMouseEvent(int x, int y, int buttons, int wheel, int inside)
{
    if (inside != in.inside)
        pushEvent(inside ? EV_MOUSE_ENTER : EV_MOUSE_EXIT, 0, 0, 0, 0);
    if (x != in.mouseX || y != in.mouseY)
        pushEvent(EV_MOUSE_MOVE, x, y, x - in.mouseX, y - in.mouseY);
    for (int b = 0; b < 3; b++) {
        int was = in.buttons >> b & 1, is = buttons >> b & 1;
        if (was != is)
            pushEvent(is ? EV_MOUSE_PRESS : EV_MOUSE_RELEASE, x, y, 1 << b, 0);
    }
    if (wheel != in.wheel)
        pushEvent(EV_MOUSE_WHEEL, x, y, wheel, 0);
    in.mouseX = x;
    in.mouseY = y;
    in.buttons = buttons;
    in.wheel = wheel;
    in.inside = inside;
}

/* The window's close button: INKEY gives 255 and "k". */
void gfxCloseEvent(void)
{
    pushEvent(EV_WINDOW_CLOSE, 0, 0, 0, 0);
    char k[2] = {(char)255, 'k'};
    pushKey(k, 2);
}

ZQSTRING *gfxInkey(void)
{
    if (!gfxWindowActive())
        return NULL;
    gfxPoll();
    if (!in.keyCount)
        return zq_tempEmpty();
    int at = in.keyHead;
    in.keyHead = (in.keyHead + 1) % KEY_QUEUE;
    in.keyCount--;
    return zq_tempNew(in.keys[at], in.keyLen[at]);
}

int32_t gfxGetkey(void)
{
    if (!gfxWindowActive())
        return -1;
    gfxPresent();
    for (;;) {
        gfxPoll();
        if (in.keyCount) {
            int at = in.keyHead;
            in.keyHead = (in.keyHead + 1) % KEY_QUEUE;
            in.keyCount--;
            const unsigned char *k = (const unsigned char *)in.keys[at];
            return in.keyLen[at] == 2 ? (int32_t)(k[1] << 8 | k[0]) : k[0];
        }
        if (!gfxWindowActive())
            return -1;
        struct timespec ts = {0, 10 * 1000 * 1000};
        nanosleep(&ts, NULL);
    }
}

/* ---- the procedures ---- */

int32_t zq_Multikey(int32_t scancode)
{
    gfxPoll();
    if (scancode < 0 || scancode > 127)
        return 0;
    return in.down[scancode] ? -1 : 0;
}

static int32_t getMouse(void *x, void *y, void *wheel, void *buttons, void *clip, int wide)
{
    gfxPoll();
    int ok = gfxWindowActive() && in.inside;
    int64_t v[5] = {-1, -1, -1, -1, -1};
    if (ok) {
        v[0] = in.mouseX;
        v[1] = in.mouseY;
        v[2] = in.wheel;
        v[3] = in.buttons;
        v[4] = 0;
    }
    void *out[5] = {x, y, wheel, buttons, clip};
    for (int i = 0; i < 5; i++) {
        if (!out[i])
            continue;
        if (wide)
            *(int64_t *)out[i] = v[i];
        else
            *(int32_t *)out[i] = (int32_t)v[i];
    }
    return ok ? 0 : 1;
}

int32_t zq_GetMouse(int32_t *x, int32_t *y, int32_t *wheel, int32_t *buttons, int32_t *clip)
{
    return getMouse(x, y, wheel, buttons, clip, 0);
}

int32_t zq_GetMouse64(int64_t *x, int64_t *y, int64_t *wheel, int64_t *buttons, int64_t *clip)
{
    return getMouse(x, y, wheel, buttons, clip, 1);
}

int gfxWindowWarp(int x, int y);

int32_t zq_SetMouse(int32_t x, int32_t y, int32_t visible, int32_t clip)
{
    (void)visible;
    (void)clip;
    if (!gfxWindowActive())
        return 1;
    if (x != INT32_MIN || y != INT32_MIN) {
        int nx = x != INT32_MIN ? x : in.mouseX, ny = y != INT32_MIN ? y : in.mouseY;
        if (nx < 0 || ny < 0 || nx >= zq_gfx.w || ny >= zq_gfx.h)
            return 1;
        return gfxWindowWarp(nx, ny) ? 0 : 1;
    }
    return 0;
}

int32_t zq_GfxEvent(void *event)
{
    gfxPoll();
    if (!in.evCount)
        return 0;
    if (event) {
        memcpy(event, &in.events[in.evHead], sizeof(ZqEvent));
        in.evHead = (in.evHead + 1) % EVENT_QUEUE;
        in.evCount--;
    }
    return -1;
}

/* There is no joystick: the axes read -1000 and no button is down. */
int32_t zq_GfxGetJoystick(int32_t id, intptr_t *buttons, float *a1, float *a2, float *a3,
                          float *a4, float *a5, float *a6, float *a7, float *a8)
{
    (void)id;
    float *axes[8] = {a1, a2, a3, a4, a5, a6, a7, a8};
    for (int i = 0; i < 8; i++)
        if (axes[i])
            *axes[i] = -1000;
    if (buttons)
        *buttons = 0;
    return 1;
}

int32_t zq_GfxStickQB(int32_t axis)
{
    (void)axis;
    return 0;
}

int32_t zq_GfxStrigQB(int32_t button)
{
    (void)button;
    return 0;
}

void zq_GfxSetWindowTitle(const ZQSTRING *title)
{
    ZqText t = zq_textOfDesc(title);
    size_t n = t.n < sizeof zq_gfx.title - 1 ? t.n : sizeof zq_gfx.title - 1;
    memcpy(zq_gfx.title, t.p ? t.p : "", n);
    zq_gfx.title[n] = '\0';
    zq_textDone(&t);
    gfxWindowTitle(zq_gfx.title);
}

void *zq_GfxGetGLProcAddress(const ZQSTRING *name)
{
    zq_strReleaseTemp(name);
    return NULL;
}

/* SCREENCONTROL what, values: 1 the window's title (the string form),
   2 the screen's width and height, 3 its depth, 4 whether a window is
   open; setting: 100 the title. Other requests leave the values alone. */
static void control(int32_t what, int64_t *v, ZQSTRING *text)
{
    switch (what) {
    case 1:
        if (text)
            zq_strStore(text, -1, 0, zq_gfx.title, strlen(zq_gfx.title));
        break;
    case 2:
        v[0] = zq_gfx.open ? zq_gfx.w : 0;
        v[1] = zq_gfx.open ? zq_gfx.h : 0;
        break;
    case 3:
        v[0] = zq_gfx.open ? zq_gfx.depth : 0;
        break;
    case 4:
        v[0] = gfxWindowActive() ? 1 : 0;
        break;
    case 100:
        if (text) {
            size_t n = (size_t)ZQ_STRLEN(text);
            if (n > sizeof zq_gfx.title - 1)
                n = sizeof zq_gfx.title - 1;
            memcpy(zq_gfx.title, text->data ? text->data : "", n);
            zq_gfx.title[n] = '\0';
            gfxWindowTitle(zq_gfx.title);
        }
        break;
    default:
        break;
    }
}

void zq_GfxControl_i32(int32_t what, int32_t *a, int32_t *b, int32_t *c, int32_t *d)
{
    int32_t *p[4] = {a, b, c, d};
    int64_t v[4];
    for (int i = 0; i < 4; i++)
        v[i] = p[i] ? *p[i] : INT32_MIN;
    control(what, v, NULL);
    for (int i = 0; i < 4; i++)
        if (p[i])
            *p[i] = (int32_t)v[i];
}

void zq_GfxControl_i64(int32_t what, int64_t *a, int64_t *b, int64_t *c, int64_t *d)
{
    int64_t *p[4] = {a, b, c, d};
    int64_t v[4];
    for (int i = 0; i < 4; i++)
        v[i] = p[i] ? *p[i] : INT32_MIN;
    control(what, v, NULL);
    for (int i = 0; i < 4; i++)
        if (p[i])
            *p[i] = v[i];
}

void zq_GfxControl_s(int32_t what, ZQSTRING *a, ZQSTRING *b, ZQSTRING *c, ZQSTRING *d)
{
    (void)b;
    (void)c;
    (void)d;
    int64_t v[4] = {0, 0, 0, 0};
    control(what, v, a);
}
