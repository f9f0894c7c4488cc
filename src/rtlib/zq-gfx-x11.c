/* The screen as an X11 window, when DISPLAY is set and libX11 can be
   loaded at run time (no X development files are needed to build or to
   link a program). The visible page is put with XPutImage, by a thread
   about 30 times a second and at once when the program flips or shows a
   page; key, mouse and close events feed the input state when the
   program asks for keys, the mouse or events. Without X the screen is
   headless. */
#include <dlfcn.h>
#include <pthread.h>
#include <time.h>
#include <stdlib.h>
#include <string.h>

#include "zq-gfx.h"

/* The few X11 records read here, as the X protocol library lays them out. */
typedef unsigned long XID;
/* Only the start of Xlib's XImage, enough to reach data. It is used to look into an image that
   Xlib made, never to create one. */
typedef struct XImagePrefix {
    int width, height, xoffset, format;
    char *data;
} XImagePrefix;
/* Serves key, button, motion, enter and leave events. Their records agree up to yRoot, so gfxPoll
   reads just x and y of the motion and crossing ones, and state and detail only for keys and
   buttons. */
typedef struct XInputEvent {
    int type;
    unsigned long serial;
    int sendEvent;
    void *display;
    XID window, root, subwindow;
    unsigned long time;
    int x, y, xRoot, yRoot;
    unsigned int state;
    unsigned int detail; /* keycode or button */
    int sameScreen;
} XInputEvent;
typedef struct XClientEvent {
    int type;
    unsigned long serial;
    int sendEvent;
    void *display;
    XID window;
    XID messageType;
    int format;
    long data[5];
} XClientEvent;
/* XNextEvent writes a whole XEvent whatever its type. The pad of 24 longs is the size of Xlib's
   own union; a smaller one would let it write past the variable. */
typedef union XEventAny {
    int type;
    XInputEvent input;
    XClientEvent client;
    long pad[24];
} XEventAny;

enum {
    xKeyPress = 2, xKeyRelease = 3, xButtonPress = 4, xButtonRelease = 5, xMotionNotify = 6,
    xEnterNotify = 7, xLeaveNotify = 8, xFocusIn = 9, xFocusOut = 10, xExpose = 12,
    xClientMessage = 33
};

/* Filled by loadApi and not to be called before that has returned 1. The types must agree with
   Xlib's functions, as the compiler can't compare them. */
typedef struct X11Api {
    int (*InitThreads)(void);
    void *(*OpenDisplay)(const char *);
    int (*CloseDisplay)(void *);
    int (*DefaultScreen)(void *);
    XID (*RootWindow)(void *, int);
    void *(*DefaultVisual)(void *, int);
    int (*DefaultDepth)(void *, int);
    unsigned long (*BlackPixel)(void *, int);
    XID (*CreateSimpleWindow)(void *, XID, int, int, unsigned, unsigned, unsigned, unsigned long,
                              unsigned long);
    int (*DestroyWindow)(void *, XID);
    int (*StoreName)(void *, XID, const char *);
    int (*SelectInput)(void *, XID, long);
    int (*MapWindow)(void *, XID);
    int (*Flush)(void *);
    int (*Pending)(void *);
    int (*NextEvent)(void *, XEventAny *);
    void *(*CreateGC)(void *, XID, unsigned long, void *);
    int (*FreeGC)(void *, void *);
    void *(*CreateImage)(void *, void *, unsigned, int, int, char *, unsigned, unsigned, int, int);
    int (*PutImage)(void *, XID, void *, void *, int, int, int, int, unsigned, unsigned);
    int (*Free)(void *);
    XID (*InternAtom)(void *, const char *, int);
    int (*SetWMProtocols)(void *, XID, XID *, int);
    int (*LookupString)(XInputEvent *, char *, int, XID *, void *);
    int (*WarpPointer)(void *, XID, XID, int, int, unsigned, unsigned, int, int);
} X11Api;

typedef struct X11State {
    void *lib;
    X11Api x;
    /* Stays open when a window closes, so the next screen uses the same connection. */
    void *display;
    XID window;
    void *gc;
    void *image;
    uint32_t *pixels;
    /* The window's size when it was made, which is also the size of the pixel buffer. */
    int w, h;
    XID closeAtom;
    /* The last known buttons (1 left, 2 right, 4 middle) and the running count of wheel steps,
       kept because motion events are reported with them. */
    int buttons, wheel;
    pthread_mutex_t lock; /* the pixels and the image while they are put */
    pthread_t refresher;
    /* Set while the refresh thread is to go on; 0 also after a failed start, so that
       gfxWindowClose doesn't join a thread that never ran. */
    volatile int running;
} X11State;

static X11State xs = {.lock = PTHREAD_MUTEX_INITIALIZER};

static int loadApi(void)
{
    /* A second screen finds the library loaded, and XInitThreads isn't called again. */
    if (xs.lib)
        return 1;
    xs.lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!xs.lib)
        return 0;
    struct {
        void **slot;
        const char *name;
    } syms[] = {
        {(void **)&xs.x.InitThreads, "XInitThreads"},
        {(void **)&xs.x.OpenDisplay, "XOpenDisplay"},
        {(void **)&xs.x.CloseDisplay, "XCloseDisplay"},
        {(void **)&xs.x.DefaultScreen, "XDefaultScreen"},
        {(void **)&xs.x.RootWindow, "XRootWindow"},
        {(void **)&xs.x.DefaultVisual, "XDefaultVisual"},
        {(void **)&xs.x.DefaultDepth, "XDefaultDepth"},
        {(void **)&xs.x.BlackPixel, "XBlackPixel"},
        {(void **)&xs.x.CreateSimpleWindow, "XCreateSimpleWindow"},
        {(void **)&xs.x.DestroyWindow, "XDestroyWindow"},
        {(void **)&xs.x.StoreName, "XStoreName"},
        {(void **)&xs.x.SelectInput, "XSelectInput"},
        {(void **)&xs.x.MapWindow, "XMapWindow"},
        {(void **)&xs.x.Flush, "XFlush"},
        {(void **)&xs.x.Pending, "XPending"},
        {(void **)&xs.x.NextEvent, "XNextEvent"},
        {(void **)&xs.x.CreateGC, "XCreateGC"},
        {(void **)&xs.x.FreeGC, "XFreeGC"},
        {(void **)&xs.x.CreateImage, "XCreateImage"},
        {(void **)&xs.x.PutImage, "XPutImage"},
        {(void **)&xs.x.Free, "XFree"},
        {(void **)&xs.x.InternAtom, "XInternAtom"},
        {(void **)&xs.x.SetWMProtocols, "XSetWMProtocols"},
        {(void **)&xs.x.LookupString, "XLookupString"},
        {(void **)&xs.x.WarpPointer, "XWarpPointer"},
    };
    /* It is all or nothing: one missing function unloads the library and the screen stays
       headless, so later code needn't test single pointers. Clearing lib lets the next call try
       again. */
    for (size_t i = 0; i < sizeof syms / sizeof syms[0]; i++) {
        *syms[i].slot = dlsym(xs.lib, syms[i].name);
        if (!*syms[i].slot) {
            dlclose(xs.lib);
            xs.lib = NULL;
            return 0;
        }
    }
    /* The refresh thread shares the display with the program's thread. */
    xs.x.InitThreads();
    return 1;
}

/* Sleeps 33 ms per round, about 30 pictures a second. This also shows what a program writes
   straight into the page without telling the library. */
static void *refreshLoop(void *unused)
{
    (void)unused;
    while (xs.running) {
        struct timespec ts = {0, 33 * 1000 * 1000};
        nanosleep(&ts, NULL);
        /* Tested again after the sleep, since the window may have begun to close meanwhile. */
        if (xs.running && !zq_gfx.locked)
            gfxWindowRefresh();
    }
    return NULL;
}

int gfxWindowActive(void)
{
    return xs.window != 0;
}

/* Needs the size in zq_gfx, so openScreen fills that first. Returns 1 with a window, 0 when the
   screen stays headless; openScreen carries on in either case. */
int gfxWindowOpen(void)
{
#if !defined(__x86_64__)
    (void)loadApi; /* no 32-bit X libraries: always headless */
    (void)refreshLoop;
    return 0;
#else
    const char *display = getenv("DISPLAY");
    if (!display || !*display || !loadApi())
        return 0;
    if (!xs.display) {
        xs.display = xs.x.OpenDisplay(NULL);
        if (!xs.display)
            return 0;
    }
    int scr = xs.x.DefaultScreen(xs.display);
    int depth = xs.x.DefaultDepth(xs.display, scr);
    /* The buffer holds 32-bit &hRRGGBB pixels, which suit only displays of these depths. */
    if (depth != 24 && depth != 32)
        return 0;
    xs.pixels = calloc((size_t)zq_gfx.w * (size_t)zq_gfx.h, 4);
    if (!xs.pixels)
        return 0;
    xs.w = zq_gfx.w;
    xs.h = zq_gfx.h;
    XID root = xs.x.RootWindow(xs.display, scr);
    unsigned long black = xs.x.BlackPixel(xs.display, scr);
    xs.window = xs.x.CreateSimpleWindow(xs.display, root, 0, 0, (unsigned)xs.w, (unsigned)xs.h, 0,
                                        black, black);
    if (!xs.window) {
        free(xs.pixels);
        xs.pixels = NULL;
        return 0;
    }
    /* keys, buttons, motion, enter and leave, exposure, focus */
    xs.x.SelectInput(xs.display, xs.window, 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x8000 |
                                                0x200000);
    /* With this protocol registered, the window manager's close button sends a message that
       gfxPoll can pass on, instead of cutting the connection. */
    xs.closeAtom = xs.x.InternAtom(xs.display, "WM_DELETE_WINDOW", 0);
    xs.x.SetWMProtocols(xs.display, xs.window, &xs.closeAtom, 1);
    xs.x.StoreName(xs.display, xs.window, zq_gfx.title[0] ? zq_gfx.title : "zq program");
    xs.gc = xs.x.CreateGC(xs.display, xs.window, 0, NULL);
    /* The image refers to xs.pixels and doesn't copy it, so refilling the buffer is enough before
       the next put. The row length of w * 4 matches the packed rows of gfxVisibleRgb. */
    xs.image = xs.x.CreateImage(xs.display, xs.x.DefaultVisual(xs.display, scr), (unsigned)depth,
                                2 /* ZPixmap */, 0, (char *)xs.pixels, (unsigned)xs.w,
                                (unsigned)xs.h, 32, xs.w * 4);
    xs.x.MapWindow(xs.display, xs.window);
    xs.x.Flush(xs.display);
    xs.buttons = xs.wheel = 0;
    /* Set before the thread starts, or its loop could see 0 and end at once. If the thread can't
       be started, the window remains and is refreshed by gfxPresent and by expose events. */
    xs.running = 1;
    if (pthread_create(&xs.refresher, NULL, refreshLoop, NULL) != 0)
        xs.running = 0;
    return 1;
#endif
}

void gfxWindowClose(void)
{
    if (!xs.window)
        return;
    /* The thread goes first, because it uses the image, the context and the pixels released below.
       Joining may take the rest of its 33 ms sleep. */
    if (xs.running) {
        xs.running = 0;
        pthread_join(xs.refresher, NULL);
    }
    /* The pixels came from calloc and are freed at the end, so the image gives up its pointer and
       only its record is freed here. */
    if (xs.image) {
        ((XImagePrefix *)xs.image)->data = NULL;
        xs.x.Free(xs.image);
        xs.image = NULL;
    }
    if (xs.gc)
        xs.x.FreeGC(xs.display, xs.gc);
    xs.gc = NULL;
    xs.x.DestroyWindow(xs.display, xs.window);
    xs.x.Flush(xs.display);
    xs.window = 0;
    free(xs.pixels);
    xs.pixels = NULL;
}

/* The caller holds xs.lock. The flush sends the request now; otherwise it could wait in Xlib's
   buffer. */
static void putImage(void)
{
    if (xs.window && xs.image && xs.gc) {
        xs.x.PutImage(xs.display, xs.window, xs.gc, xs.image, 0, 0, 0, 0, (unsigned)xs.w,
                      (unsigned)xs.h);
        xs.x.Flush(xs.display);
    }
}

void gfxWindowRefresh(void)
{
    /* The sizes must agree, as gfxVisibleRgb writes zq_gfx.w * zq_gfx.h pixels into a buffer made
       for the window's size. */
    if (!xs.window || !zq_gfx.open || zq_gfx.w != xs.w || zq_gfx.h != xs.h)
        return;
    /* The refresh thread and the program's thread both come here; the lock keeps one from
       refilling the pixels while the other puts them. */
    pthread_mutex_lock(&xs.lock);
    gfxVisibleRgb(xs.pixels);
    putImage();
    pthread_mutex_unlock(&xs.lock);
}

void gfxWindowTitle(const char *title)
{
    if (xs.window) {
        xs.x.StoreName(xs.display, xs.window, title);
        xs.x.Flush(xs.display);
    }
}

int gfxWindowWarp(int x, int y)
{
    if (!xs.window)
        return 0;
    /* No source window is given, so the pointer moves from wherever it is; x and y count from this
       window's corner. */
    xs.x.WarpPointer(xs.display, 0, xs.window, 0, 0, 0, 0, x, y);
    xs.x.Flush(xs.display);
    return 1;
}

/* X key symbols to the scan codes of MULTIKEY. */
static int scanCode(XID sym)
{
    /* Each string lists neighbouring keys, so the place in it plus the code of the row's first key
       gives the scan code: e is at 2 in rowQ, 16 + 2 = 18. */
    static const char row1[] = "1234567890-=", rowQ[] = "qwertyuiop[]", rowA[] = "asdfghjkl;'`",
                      rowZ[] = "zxcvbnm,./";
    /* With Shift or Caps Lock the symbol is a capital, but the key is the same. */
    if (sym >= 'A' && sym <= 'Z')
        sym += 'a' - 'A';
    /* The lower bound also keeps out 0, which strchr would find at the end of a string and turn
       into a wrong code. */
    if (sym > 0x20 && sym < 0x7F) {
        const char *p;
        if ((p = strchr(row1, (int)sym)))
            return 2 + (int)(p - row1);
        if ((p = strchr(rowQ, (int)sym)))
            return 16 + (int)(p - rowQ);
        if ((p = strchr(rowA, (int)sym)))
            return 30 + (int)(p - rowA);
        if (sym == '\\')
            return 43;
        if ((p = strchr(rowZ, (int)sym)))
            return 44 + (int)(p - rowZ);
        return 0;
    }
    /* These codes run in step with the symbols: 0xFFC2 gives 59 + 4 = 63. */
    if (sym >= 0xFFBE && sym <= 0xFFC7)
        return 59 + (int)(sym - 0xFFBE); /* F1..F10 */
    static const struct {
        XID sym;
        int code;
    } keys[] = {
        {0x20, 57},   {0xFF1B, 1},  {0xFF08, 14}, {0xFF09, 15}, {0xFF0D, 28}, {0xFFE3, 29},
        {0xFFE4, 29}, {0xFFE1, 42}, {0xFFE2, 54}, {0xFFAA, 55}, {0xFFE9, 56}, {0xFFEA, 56},
        {0xFFE5, 58}, {0xFF7F, 69}, {0xFF14, 70}, {0xFF50, 71}, {0xFF52, 72}, {0xFF55, 73},
        {0xFF51, 75}, {0xFF53, 77}, {0xFF57, 79}, {0xFF54, 80}, {0xFF56, 81}, {0xFF63, 82},
        {0xFFFF, 83}, {0xFFC8, 87}, {0xFFC9, 88}, {0xFF8D, 28},
    };
    /* Several symbols may share a code, as 0xFFE3 and 0xFFE4 do with 29. A key that isn't listed
       gives 0. */
    for (size_t i = 0; i < sizeof keys / sizeof keys[0]; i++)
        if (keys[i].sym == sym)
            return keys[i].code;
    return 0;
}

/* X numbers the middle button 2 and the right one 3, while the result has right as 2 and middle as
   4. A state of 0x500, left and right, gives 3. */
static int buttonBits(unsigned state)
{
    /* Button1Mask 0x100, Button2Mask 0x200 (middle), Button3Mask 0x400 */
    return (state & 0x100 ? 1 : 0) | (state & 0x400 ? 2 : 0) | (state & 0x200 ? 4 : 0);
}

void gfxPoll(void)
{
    if (!xs.window)
        return;
    /* XNextEvent would wait on an empty queue, so it is called only when something is pending. */
    while (xs.window && xs.x.Pending(xs.display) > 0) {
        XEventAny ev;
        memset(&ev, 0, sizeof ev);
        xs.x.NextEvent(xs.display, &ev);
        switch (ev.type) {
        case xKeyPress:
        case xKeyRelease: {
            char text[8];
            XID sym = 0;
            /* The text has no closing zero, and at most its first byte is passed on. A key without
               a symbol leaves sym at 0, which scanCode answers with 0. */
            int n = xs.x.LookupString(&ev.input, text, (int)sizeof text, &sym, NULL);
            gfxKeyEvent(scanCode(sym), ev.type == xKeyPress, text, n > 0 ? 1 : 0);
            break;
        }
        case xButtonPress:
        case xButtonRelease: {
            unsigned b = ev.input.detail;
            int bits = buttonBits(ev.input.state);
            /* Pressing right while left is held: the state gives 1, the mask is 2, the result 3.
               Releasing left after that clears bit 1 and leaves 2. */
            int mask = b == 1 ? 1 : b == 3 ? 2 : b == 2 ? 4 : 0;
            /* The state holds the buttons before this event. */
            bits = ev.type == xButtonPress ? (bits | mask) : (bits & ~mask);
            /* X reports the wheel as buttons 4 (up) and 5 (down). A step sends a press and a
               release, so only the press is counted. */
            if (ev.type == xButtonPress && (b == 4 || b == 5))
                xs.wheel += b == 4 ? 1 : -1;
            xs.buttons = bits;
            gfxMouseEvent(ev.input.x, ev.input.y, bits, xs.wheel, 1);
            break;
        }
        case xMotionNotify:
        case xEnterNotify:
            gfxMouseEvent(ev.input.x, ev.input.y, xs.buttons, xs.wheel, 1);
            break;
        /* The last argument is 0 here and 1 for the other mouse events: the pointer is no longer
           in the window. */
        case xLeaveNotify:
            gfxMouseEvent(ev.input.x, ev.input.y, xs.buttons, xs.wheel, 0);
            break;
        case xExpose:
            /* The uncovered part has lost its picture, so the page is put again without waiting
               for the thread. */
            gfxWindowRefresh();
            break;
        case xClientMessage:
            /* Other client messages may arrive, so only the registered atom counts as a wish to
               close. */
            if ((XID)ev.client.data[0] == xs.closeAtom)
                gfxCloseEvent();
            break;
        default:
            break;
        }
    }
}
