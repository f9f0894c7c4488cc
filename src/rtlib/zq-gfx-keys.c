/* The keyboard and mouse procedures a program can call without any
   graphics statement (their rows do not make it link the graphics
   library): without a graphics screen no key is down and there is no
   mouse. The graphics library's own definitions replace these. */
#include "zq-gfx-procs.h"
#include "zq-rt.h"

__attribute__((weak)) int32_t zq_Multikey(int32_t scancode)
{
    (void)scancode;
    return 0;
}

static int32_t noMouse(int32_t *v[5])
{
    for (int i = 0; i < 5; i++)
        if (v[i])
            *v[i] = -1;
    return 1;
}

__attribute__((weak)) int32_t zq_GetMouse(int32_t *x, int32_t *y, int32_t *wheel,
                                          int32_t *buttons, int32_t *clip)
{
    int32_t *v[5] = {x, y, wheel, buttons, clip};
    return noMouse(v);
}

__attribute__((weak)) int32_t zq_GetMouse64(int64_t *x, int64_t *y, int64_t *wheel,
                                            int64_t *buttons, int64_t *clip)
{
    int64_t *v[5] = {x, y, wheel, buttons, clip};
    for (int i = 0; i < 5; i++)
        if (v[i])
            *v[i] = -1;
    return 1;
}

__attribute__((weak)) int32_t zq_SetMouse(int32_t x, int32_t y, int32_t visible, int32_t clip)
{
    (void)x;
    (void)y;
    (void)visible;
    (void)clip;
    return 1;
}
