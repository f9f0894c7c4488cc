/* Structures passed and returned by value between C and BASIC: each type
   is made, summed and doubled on the C side, and doubled by BASIC when C
   calls back. */
#include <stdint.h>

typedef struct { int32_t a; float f[3]; } S1;
typedef struct { int32_t a[3]; float f; } S2;
/* Packing drops the padding after b, so d sits unaligned at offset 1 and the structure takes 9
   bytes. */
typedef struct __attribute__((packed)) { int8_t b; double d; } S3;
typedef struct { double d; intptr_t i; } S4;
typedef struct { float x, y; } S5;
typedef struct { double x, y; } S6;
typedef struct { uint8_t r, g, b; } S7;
typedef struct { double v[3]; } S8;
typedef struct { int16_t s; double d; } S9;
typedef struct { union { double d; int64_t i; } u; float f; } S10;
typedef struct { float x; } S11;
typedef struct { int32_t a, b, c, d; } S12;

#define MAKE(T, ...) T c_make_##T(int k) { T s = {0}; __VA_ARGS__; return s; }
/* Where there are several fields, they are weighted by rising powers of ten, so a field that
   arrives in another's place shows in the sum. */
#define SUM(T, EXPR) double c_sum_##T(T s) { return EXPR; }
#define TWICE(T, ...) T c_twice_##T(T s) { __VA_ARGS__; return s; }
/* One value crosses in both directions: C builds it, BASIC takes it and returns it, and the C sum
   reads what came back. */
#define BACK(T) T bas_twice_##T(T s); \
    double c_back_##T(int k) { return c_sum_##T(bas_twice_##T(c_make_##T(k))); }
/* FILL and DOUBLE must come in their own parentheses, since their commas would otherwise split
   them into further macro arguments. */
#define ALL(T, FILL, EXPR, DOUBLE) MAKE(T, FILL) SUM(T, EXPR) TWICE(T, DOUBLE) BACK(T)

/* For k = 1 the fields are 1, 1.5, 2.5 and 3.5, so the sum is 1 + 15 + 250 + 3500 = 3766, and 7532
   after doubling. */
ALL(S1, (s.a = k, s.f[0] = k + 0.5f, s.f[1] = k + 1.5f, s.f[2] = k + 2.5f),
    s.a + s.f[0] * 10 + s.f[1] * 100 + s.f[2] * 1000,
    (s.a *= 2, s.f[0] *= 2, s.f[1] *= 2, s.f[2] *= 2))
ALL(S2, (s.a[0] = k, s.a[1] = k + 1, s.a[2] = k + 2, s.f = k + 0.25f),
    s.a[0] + s.a[1] * 10 + s.a[2] * 100 + s.f * 1000,
    (s.a[0] *= 2, s.a[1] *= 2, s.a[2] *= 2, s.f *= 2))
ALL(S3, (s.b = (int8_t)k, s.d = k + 0.125), s.b + s.d * 10, (s.b *= 2, s.d *= 2))
ALL(S4, (s.d = k + 0.75, s.i = k * 3), s.d + s.i * 10, (s.d *= 2, s.i *= 2))
ALL(S5, (s.x = k + 0.5f, s.y = k - 0.5f), s.x + s.y * 10, (s.x *= 2, s.y *= 2))
ALL(S6, (s.x = k + 0.5, s.y = k - 0.25), s.x + s.y * 10, (s.x *= 2, s.y *= 2))
ALL(S7, (s.r = (uint8_t)k, s.g = (uint8_t)(k + 1), s.b = (uint8_t)(k + 2)),
    s.r + s.g * 10 + s.b * 100, (s.r *= 2, s.g *= 2, s.b *= 2))
ALL(S8, (s.v[0] = k, s.v[1] = k + 0.5, s.v[2] = k + 0.25),
    s.v[0] + s.v[1] * 10 + s.v[2] * 100, (s.v[0] *= 2, s.v[1] *= 2, s.v[2] *= 2))
ALL(S9, (s.s = (int16_t)-k, s.d = k + 0.5), s.s + s.d * 10, (s.s *= 2, s.d *= 2))
ALL(S10, (s.u.i = k * 5, s.f = k + 0.5f), s.u.i + s.f * 10, (s.u.i *= 2, s.f *= 2))
ALL(S11, (s.x = k + 0.75f), s.x, (s.x *= 2))
ALL(S12, (s.a = k, s.b = k + 1, s.c = k + 2, s.d = k + 3),
    s.a + s.b * 10 + s.c * 100 + s.d * 1000, (s.a *= 2, s.b *= 2, s.c *= 2, s.d *= 2))

/* Too few registers left for the structure: it goes on the stack whole. */
double c_late_ints(int a, int b, int c, int d, int e, S12 s) {
    /* Under the x86-64 System V convention five integers leave one of six integer registers, and
       S12 needs two. */
    return a + b + c + d + e + c_sum_S12(s);
}
double c_late_sse(double a, double b, double c, double d, double e, double f, double g, S6 s) {
    /* Seven doubles leave one of eight vector registers, and S6 needs two. */
    return a + b + c + d + e + f + g + c_sum_S6(s);
}
double bas_late_ints(int a, int b, int c, int d, int e, S12 s);
double bas_late_sse(double a, double b, double c, double d, double e, double f, double g, S6 s);
double c_back_late(int k) {
    /* The factor keeps the two results apart in one number for small k. */
    return bas_late_ints(1, 2, 3, 4, 5, c_make_S12(k)) +
           1000000 * bas_late_sse(1, 2, 3, 4, 5, 6, 7, c_make_S6(k));
}
