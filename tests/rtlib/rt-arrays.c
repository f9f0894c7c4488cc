/* Dynamic arrays as generated code drives them (descriptor, element length,
   bounds as integer pairs), with objects whose constructors and
   destructors are counted; math, memory and the type test. */
#include <math.h>

#include "rt-test.h"

static ZQARRAY *newDesc(intptr_t flags)
{
    /* There is memory for eight further dimension entries whatever flags says, so a refusal for
       too many dimensions comes from flags and not from the size of the block. The caller frees
       the descriptor itself. */
    ZQARRAY *a = calloc(1, sizeof(ZQARRAY) + 8 * sizeof(ZQARRAYDIM));
    a->flags = flags;
    return a;
}

/* The bounds are variadic arguments, so nothing converts them: a plain int would be passed
   narrower than the intptr_t read on a 64-bit target. */
#define IP(x) ((intptr_t)(x))

/* The element at (i, j) of a two-dimensional array, as generated code finds it. */
static void *at2(ZQARRAY *a, intptr_t i, intptr_t j)
{
    /* Rows lie one after another, and data points where element (0, 0) would be, so the lower
       bounds are not subtracted. With bounds 1 to 3 and 1 to 2, s1 is 2 and (3, 2) lies 3 * 2 + 2
       = 8 elements past data. */
    intptr_t s1 = a->dimTB[1].ubound - a->dimTB[1].lbound + 1;
    return (char *)a->data + (i * s1 + j) * a->element_len;
}

static void testPlain(void)
{
    ZQARRAY *a = newDesc(1);
    CHECK_INT(zq_ArrayRedimEx(a, 4, 1, 0, 1, IP(-2), IP(3)), 0);
    int32_t *data = a->data;
    for (int i = -2; i <= 3; i++)
        data[i] = i * 10;
    /* ptr is the start of the block and data is shifted by the lower bound, so ptr[0] and data[-2]
       are the same element. */
    CHECK_INT(((int32_t *)a->ptr)[0], -20);
    /* Dimension 0 answers with the number of dimensions as its upper bound; a dimension that does
       not exist gives 0 and -1. */
    struct { intptr_t dim, lb, ub; } bounds[] = {{1, -2, 3}, {0, 1, 1}, {2, 0, -1}, {-1, 0, -1}};
    for (size_t i = 0; i < sizeof bounds / sizeof bounds[0]; i++) {
        CHECK_INT(zq_ArrayLBound(a, bounds[i].dim), bounds[i].lb);
        CHECK_INT(zq_ArrayUBound(a, bounds[i].dim), bounds[i].ub);
    }
    /* Elements are kept by index, not by position: -20 and -10 drop out, index 3 still holds 30,
       and the new index 5 is zero. */
    CHECK_INT(zq_ArrayRedimPresvEx(a, 4, 1, 0, 1, IP(0), IP(5)), 0);
    data = a->data;
    CHECK_INT(data[0], 0);
    CHECK_INT(data[3], 30);
    CHECK_INT(data[5], 0);
    /* Errors: reversed bounds, more dimensions than the descriptor holds. */
    CHECK_INT(zq_ArrayRedimEx(a, 4, 1, 0, 1, IP(5), IP(1)), ZQ_ERR_OUT_OF_BOUNDS);
    CHECK_INT(zq_ArrayRedimEx(a, 4, 1, 0, 2, IP(0), IP(1), IP(0), IP(1)), ZQ_ERR_ILLEGAL_CALL);
    /* A refused resize must leave the block in place with its contents, so the old data pointer
       still reads 30. */
    CHECK_INT(data[3], 30);
    CHECK_INT(zq_ArrayErase(a), 0);
    CHECK(a->ptr == NULL && a->dimensions == 0);
    CHECK_INT(zq_ArrayLBound(a, 0), 1);
    CHECK_INT(zq_ArrayUBound(a, 0), 0);
    CHECK_INT(zq_ArrayUBound(a, 1), -1);

    /* Two dimensions keep each element at its indexes. */
    ZQARRAY *m = newDesc(2);
    zq_ArrayRedimEx(m, 8, 1, 0, 2, IP(1), IP(3), IP(1), IP(2));
    for (int i = 1; i <= 3; i++)
        for (int j = 1; j <= 2; j++)
            *(int64_t *)at2(m, i, j) = i * 10 + j;
    /* The row grows from 2 to 4 elements, so kept values have to move: (2, 2) goes from 6 to 10
       elements past data. Row 3 is dropped, row 0 and columns 3 and 4 are new. */
    zq_ArrayRedimPresvEx(m, 8, 1, 0, 2, IP(0), IP(2), IP(1), IP(4));
    CHECK_INT(*(int64_t *)at2(m, 1, 1), 11);
    CHECK_INT(*(int64_t *)at2(m, 2, 2), 22);
    CHECK_INT(*(int64_t *)at2(m, 2, 3), 0);
    CHECK_INT(*(int64_t *)at2(m, 0, 1), 0);
    CHECK_INT(zq_ArrayUBound(m, 2), 4);
    zq_ArrayErase(m);

    /* Fixed storage cannot be resized; ERASE clears it. */
    int32_t store[3] = {1, 2, 3};
    ZQARRAY *f = newDesc(1 | ZQ_ARRAY_FIXEDDIMS | ZQ_ARRAY_FIXEDSTORAGE);
    /* ptr and data are equal here because the lower bound is 0. */
    f->ptr = f->data = store;
    f->size = sizeof store;
    f->element_len = 4;
    f->dimensions = 1;
    f->dimTB[0] = (ZQARRAYDIM){3, 0, 2};
    CHECK_INT(zq_ArrayRedimEx(f, 4, 1, 0, 1, IP(0), IP(9)), ZQ_ERR_ILLEGAL_CALL);
    zq_ArrayErase(f);
    /* ERASE zeroes the caller's storage but keeps the pointer and the bounds, so the array stays
       usable. */
    CHECK(f->ptr == store && store[1] == 0);
    CHECK_INT(zq_ArrayUBound(f, 1), 2);
    free(a);
    free(m);
    free(f);
}

static void testStrings(void)
{
    ZQARRAY *a = newDesc(2);
    zq_ArrayRedimEx(a, sizeof(ZQSTRING), 0, -1, 2, IP(1), IP(2), IP(1), IP(2));
    for (int i = 1; i <= 2; i++)
        for (int j = 1; j <= 2; j++) {
            ZQSTRING *s = at2(a, i, j);
            CHECK(s->data == NULL && s->len == 0);
            /* The number's text is a temporary string; the assignment has to release it, or the
               count checked at the end of main is not zero. */
            zq_StrAssign(s, -1, zq_IntToStr(i * 10 + j), -1, 0);
        }
    /* The strings that fall outside are freed (the sanitizer would see a leak). */
    zq_ArrayRedimPresvEx(a, sizeof(ZQSTRING), 0, -1, 2, IP(2), IP(3), IP(1), IP(3));
    CHECK_STR(((ZQSTRING *)at2(a, 2, 1))->data, "21");
    CHECK_STR(((ZQSTRING *)at2(a, 2, 2))->data, "22");
    CHECK(((ZQSTRING *)at2(a, 3, 3))->data == NULL);
    ZQARRAY *b = newDesc(8);
    /* b takes over the bounds of a, 2 to 3 and 1 to 3; its descriptor allows up to eight
       dimensions, so two fit. */
    zq_ArrayRedimTo(b, a, -1, NULL, NULL);
    CHECK_INT(zq_ArrayLBound(b, 1), 2);
    CHECK_INT(zq_ArrayUBound(b, 2), 3);
    zq_ArrayStrErase(a);
    zq_ArrayDestructStr(b);
    CHECK(a->ptr == NULL && b->ptr == NULL);
    free(a);
    free(b);
}

/* Objects that count their constructions and log their destructions. */
typedef struct Counted {
    int id;
    char *heap;
} Counted;

/* These counters run on through testObjects, whose checks expect them to start at zero, so it can
   run only once per process. */
static int constructed, destroyed, nextId, lastDestroyed[16];

static void countedCtor(void *p)
{
    Counted *c = p;
    CHECK(c->id == 0 && c->heap == NULL); /* starts zero-filled */
    c->id = ++nextId;
    c->heap = malloc(8);
    constructed++;
}

static void countedDtor(void *p)
{
    Counted *c = p;
    /* The mask keeps the index within the 16 places; a seventeenth destruction would overwrite the
       first entry. */
    lastDestroyed[destroyed++ & 15] = c->id;
    free(c->heap);
    c->heap = NULL;
}

static void testObjects(void)
{
    ZQARRAY *a = newDesc(1);
    CHECK_INT(zq_ArrayRedimObj(a, sizeof(Counted), countedCtor, countedDtor, 1, IP(1), IP(3)), 0);
    CHECK_INT(constructed, 3);
    /* Elements 1 to 3 stay as they are, without a constructor or destructor call; only 4 and 5 are
       built. */
    zq_ArrayRedimPresvObj(a, sizeof(Counted), countedCtor, countedDtor, 1, IP(1), IP(5));
    CHECK_INT(constructed, 5);
    CHECK_INT(destroyed, 0);
    CHECK_INT(((Counted *)a->data)[2].id, 2);
    zq_ArrayRedimPresvObj(a, sizeof(Counted), countedCtor, countedDtor, 1, IP(1), IP(2));
    CHECK_INT(destroyed, 3);
    /* Destructors run last element first. */
    CHECK_INT(lastDestroyed[0], 5);
    CHECK_INT(lastDestroyed[2], 3);
    /* Without PRESERVE the old elements 2 and 1 are destroyed first, which makes five
       destructions, and then one new object gets id 6. */
    zq_ArrayRedimObj(a, sizeof(Counted), countedCtor, countedDtor, 1, IP(0), IP(0));
    CHECK_INT(destroyed, 5);
    CHECK_INT(lastDestroyed[3], 2);
    CHECK_INT(constructed, 6);
    /* Clearing destroys object 6 and builds object 7 in its place, while the erase below only
       destroys. */
    zq_ArrayClearObj(a, countedCtor, countedDtor);
    CHECK_INT(destroyed, 6);
    CHECK_INT(constructed, 7);
    zq_ArrayEraseObj(a, countedCtor, countedDtor);
    CHECK_INT(destroyed, 7);
    CHECK(a->ptr == NULL);
    zq_ArrayRedimObj(a, sizeof(Counted), countedCtor, NULL, 1, IP(1), IP(1));
    /* With no destructor given, nobody else frees the constructor's allocation, so it has to go
       before the array block does. */
    free(((Counted *)a->ptr)->heap);
    zq_ArrayDestructObj(a, NULL);
    CHECK(a->ptr == NULL);
    free(a);
}

static void testMath(void)
{
    struct { int32_t got, want; } sgn[] = {
        {zq_SGNi(-5), -1}, {zq_SGNi(0), 0}, {zq_SGNl(INT64_MAX), 1}, {zq_SGNSingle(-0.5f), -1},
        {zq_SGNDouble(2.0), 1}, {zq_SGNDouble(NAN), 0},
    };
    for (size_t i = 0; i < sizeof sgn / sizeof sgn[0]; i++)
        CHECK_INT(sgn[i].got, sgn[i].want);
    CHECK(zq_FIXDouble(-2.7) == -2.0);
    CHECK(zq_FIXSingle(2.7f) == 2.0f);
    CHECK(fabs(zq_FRACd(-2.75) + 0.75) < 1e-12);
    CHECK(zq_FRACf(1.5f) == 0.5f);
    /* A negative argument seeds the sequence, 1 draws the next number and 0 repeats the last one,
       so the same seed must give the same pair again. */
    double first = zq_Rnd(-3), second = zq_Rnd(1);
    CHECK(zq_Rnd(0) == second);
    CHECK(zq_Rnd(-3) == first);
    CHECK(zq_Rnd(1) == second);
    zq_Randomize(42, 0);
    double sum = 0;
    for (int i = 0; i < 10000; i++) {
        double r = zq_Rnd(1);
        CHECK(r >= 0 && r < 1);
        sum += r;
    }
    /* 10000 even draws average a sum of 5000 with a standard deviation near 29, so the limits are
       about ten deviations away. */
    CHECK(sum > 4700 && sum < 5300);
#if defined(__i386__)
    /* 64-bit division on the 32-bit target comes from libgcc. */
    extern long long __divdi3(long long, long long);
    extern long long __moddi3(long long, long long);
    /* C division truncates toward zero, so the remainder takes the sign of the dividend:
       -3333333333 * 3 - 1 = -10000000000. */
    CHECK_INT(__divdi3(-10000000000LL, 3), -3333333333LL);
    CHECK_INT(__moddi3(-10000000000LL, 3), -1);
#endif
}

/* A class derived from OBJECT: its vtable holds the type information at
   slot 1, and the object's first field points at slot 2. */
extern zq_RTTI objectRtti __asm__("__zq_ZTS6Object");
/* The assembler names tie these C declarations to mangled symbols, which C could not otherwise
   name. */
extern void objectCtor(void *self) __asm__("_ZN10zq_Object$C1Ev");
extern void objectCopy(void *self, const void *rhs) __asm__("_ZN10zq_Object$C1ERKS_");

static void testMemoryAndTypes(void)
{
    char a[4] = "abc", b[4] = "xyz";
    /* Only the three letters are swapped; each array keeps its own terminator. */
    zq_MemSwap(a, b, 3);
    CHECK_STR(a, "xyz");
    CHECK_STR(b, "abc");
    char dst[6] = "zzzzz";
    zq_MemCopyClear(dst, 5, "ab", 2);
    CHECK(memcmp(dst, "ab\0\0\0", 5) == 0);
    CHECK(zq_GetMemAvail(0) > 0);

    zq_RTTI animal = {NULL, "6Animal", &objectRtti}, dog = {NULL, "3Dog", &animal};
    /* dogCopy has the name of dog at another address and must still match, so comparing addresses
       alone is not enough. */
    zq_RTTI other = {NULL, "5Other", &objectRtti}, dogCopy = {NULL, "3Dog", &animal};
    void *dogTable[3] = {NULL, &dog, NULL};
    struct { void *vptr; int x; } obj = {NULL, 0}, copy = {NULL, 0};
    objectCtor(&obj);
    CHECK_INT(zq_IsTypeOf(&obj, &objectRtti), -1);
    CHECK_INT(zq_IsTypeOf(&obj, &animal), 0);
    /* The type test finds dog one slot before the address stored here. */
    obj.vptr = &dogTable[2];
    struct { zq_RTTI *rtti; int want; } cases[] = {
        {&dog, -1}, {&animal, -1}, {&objectRtti, -1}, {&other, 0}, {&dogCopy, -1},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++)
        CHECK_INT(zq_IsTypeOf(&obj, cases[i].rtti), cases[i].want);
    /* The copy constructor leaves the target with OBJECT's own table, so the copy is no longer a
       dog. */
    objectCopy(&copy, &obj);
    CHECK_INT(zq_IsTypeOf(&copy, &dog), 0);
    CHECK_INT(zq_IsTypeOf(&copy, &objectRtti), -1);
}

/* Growing one element at a time: the block keeps spare room, so it moves
   only now and then, while the descriptor shows exactly the elements in
   use (C code and PUT read size). */
static void testGrowth(void)
{
    ZQARRAY *a = newDesc(1);
    CHECK_INT(zq_ArrayRedimEx(a, 8, 1, 0, 1, IP(1), IP(1)), 0);
    int moves = 0;
    for (intptr_t n = 1; n <= 2000; n++) {
        void *before = a->ptr;
        CHECK_INT(zq_ArrayRedimPresvEx(a, 8, 1, 0, 1, IP(1), n), 0);
        /* A changed start address counts as a move; fewer than 40 over 2000 steps rules out a move
           at each growth. */
        moves += a->ptr != before;
        ((int64_t *)a->data)[n] = n;
        if (a->size != n * 8 || a->dimTB[0].elements != n) {
            CHECK_INT(a->size, n * 8);
            /* Stopping at the first mismatch avoids thousands of equal reports. */
            break;
        }
    }
    CHECK(moves < 40);
    int64_t sum = 0;
    for (intptr_t i = 1; i <= 2000; i++)
        sum += ((int64_t *)a->data)[i];
    CHECK_INT(sum, 2000 * 2001 / 2);
    /* Shrinking and growing again: the places come back zero-filled. */
    CHECK_INT(zq_ArrayRedimPresvEx(a, 8, 1, 0, 1, IP(1), IP(3)), 0);
    CHECK_INT(a->size, 24);
    CHECK_INT(zq_ArrayRedimPresvEx(a, 8, 1, 0, 1, IP(1), IP(6)), 0);
    CHECK_INT(((int64_t *)a->data)[3], 3);
    /* Place 4 held the value 4 before the shrink, so zero shows that spare room is cleared when it
       comes back into use. */
    CHECK_INT(((int64_t *)a->data)[4], 0);
    CHECK_INT(((int64_t *)a->data)[6], 0);
    zq_ArrayErase(a);
    CHECK(a->ptr == NULL && a->size == 0);
    free(a);
}

int main(void)
{
    testPlain();
    testStrings();
    testObjects();
    testGrowth();
    testMath();
    testMemoryAndTypes();
    /* Runs last, so a temporary string left behind by one of the tests above shows up here. */
    CHECK_INT(zq_tempInUse(), 0);
    return rtReport("rt-arrays");
}
