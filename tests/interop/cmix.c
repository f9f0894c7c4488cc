/* The C side of cmix.bas: each structure comes in by value, goes to a
   BASIC callback by value, comes back from it and is returned. */
#include <stdarg.h>

typedef struct { int a; float b[3]; } LS3;
typedef struct { int a[3]; float b; } L3S;
typedef struct { double d; long long i; } DI;
typedef struct { long long i; double d; } ID;
typedef struct { double x, y; } DD;
typedef struct { float a, b, c; } SSS;
typedef struct __attribute__((packed)) { signed char a; double d; } BD;
typedef struct __attribute__((packed)) { signed char a; float s; } BS;
typedef struct __attribute__((packed)) { short a; float s; } HS;
typedef struct __attribute__((packed)) { int a; double d; } LD;
typedef struct { long long v[5]; } Big;

#define ROUND(T, body) \
    T c_##T(T v, T (*cb)(T)) { T w = cb(v); body; return w; }

ROUND(LS3, w.a += 1; w.b[0] += 1; w.b[1] += 1; w.b[2] += 1)
ROUND(L3S, w.a[0] += 1; w.a[1] += 1; w.a[2] += 1; w.b += 1)
ROUND(DI, w.d += 1; w.i += 1)
ROUND(ID, w.i += 1; w.d += 1)
ROUND(DD, w.x += 1; w.y += 1)
ROUND(SSS, w.a += 1; w.b += 1; w.c += 1)
ROUND(BD, w.a += 1; w.d += 1)
ROUND(BS, w.a += 1; w.s += 1)
ROUND(HS, w.a += 1; w.s += 1)
ROUND(LD, w.a += 1; w.d += 1)
ROUND(Big, w.v[0] += 1; w.v[4] += 1)

/* Registers of both kinds run out: the rest goes on the stack. */
typedef double Many(int, double, long long, float, int, double, int, double, int, double, int,
                    double, int, float, double, LS3, DI, Big, BD);

double c_many(int a, double b, long long c, float d, int e, double f, int g, double h, int i,
              double j, int k, double l, int m, float n, double o, LS3 s, DI t, Big u, BD p) {
    return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j + 11 * k +
           12 * l + 13 * m + 14 * n + 15 * o + 16 * s.a + 17 * s.b[2] + 18 * t.d + 19 * t.i +
           20 * u.v[0] + 21 * u.v[4] + 22 * p.a + 23 * p.d;
}

double c_call_many(Many *fn) {
    LS3 s = {1, {0.5f, 1.5f, 2.5f}};
    DI t = {3.25, 4};
    Big u = {{5, 6, 7, 8, 9}};
    BD p = {-2, 0.125};
    return fn(1, 2.5, 3, 4.5f, 5, 6.5, 7, 8.5, 9, 10.5, 11, 12.5, 13, 14.5f, 15.5, s, t, u, p);
}

/* A va_list handed to BASIC, which reads it with CVA_ARG. */
long long b_sum_list(int n, va_list args);

long long c_sum(int n, ...) {
    va_list args;
    va_start(args, n);
    long long r = b_sum_list(n, args);
    va_end(args);
    return r;
}
