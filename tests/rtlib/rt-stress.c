/* A string-heavy run: a million appends, and temporaries made and consumed
   in loops (MID, LEFT, STR, INSTR, concatenation, comparison) while the
   memory in use stays flat. Leaks are AddressSanitizer's to find. */
#include <malloc.h>

#include "rt-test.h"

/* Bytes the C library has handed out (not meaningful under the sanitizer,
   which has its own allocator). */
static size_t inUse(void)
{
#if defined(__SANITIZE_ADDRESS__)
    return 0;
#else
    return mallinfo2().uordblks;
#endif
}

int main(void)
{
    ZQSTRING s = {0, 0, 0};
    /* s = s + "x" a million times. */
    for (int i = 0; i < 1000000; i++)
        zq_StrConcatAssign(&s, -1, "x", 2, 0);
    CHECK_INT(zq_StrLen(&s, -1), 1000000);
    zq_StrAssignMid(&s, 500000, 1, zq_StrAllocTempDescZEx("y", 1));

    ZQSTRING t = {0, 0, 0};
    size_t half = 0;
    intptr_t found = 0;
    for (int i = 1; i <= 400000; i++) {
        /* t = LEFT(s, 3) + MID(s, i, 2) + STR(i) */
        ZQSTRING c1 = {0, 0, 0}, c2 = {0, 0, 0};
        zq_StrConcat(&c1, zq_LEFT(&s, 3), -1, zq_StrMid(&s, i, 2), -1);
        zq_StrConcat(&c2, &c1, -1, zq_IntToStr(i), -1);
        zq_StrAssign(&t, -1, &c2, -1, 0);
        if (zq_StrCompare(zq_RIGHT(&t, 1), -1, "0", 2) == 0)
            found += zq_StrInstr(1, &t, zq_StrAllocTempDescZ("0"));
        zq_StrDelete(&c1);
        zq_StrDelete(&c2);
        if (i == 200000)
            half = inUse();
        CHECK(zq_tempInUse() == 0);
    }
    CHECK(found > 0);
    CHECK_INT(zq_StrInstr(1, &s, zq_StrAllocTempDescZ("y")), 500000);
    /* Nothing grows in the second half of the loop. */
    size_t end = inUse();
    CHECK(end <= half + 4096);
    zq_StrDelete(&t);
    zq_StrDelete(&s);
    CHECK_INT(zq_tempInUse(), 0);
    return rtReport("rt-stress");
}
