/* Structures of 3, 5, 6 and 7 bytes by value between C and BASIC: made,
   summed and doubled on the C side, doubled by BASIC when C calls back,
   and passed after five integers so that they share the last registers
   and the stack. */
#include <stdint.h>

typedef struct __attribute__((packed)) { uint8_t a; int16_t b; } B3;
typedef struct __attribute__((packed)) { int32_t a; int8_t b; } B5;
typedef struct { int16_t a, b, c; } B6;
typedef struct __attribute__((packed)) { int16_t a; uint8_t b; int32_t c; } B7;

B3 c_make3(int k) { B3 s = {(uint8_t)k, (int16_t)(-k * 100)}; return s; }
B5 c_make5(int k) { B5 s = {k * 100000, (int8_t)-k}; return s; }
B6 c_make6(int k) { B6 s = {(int16_t)k, (int16_t)(-k * 2), (int16_t)(k * 3)}; return s; }
B7 c_make7(int k) { B7 s = {(int16_t)-k, (uint8_t)(k + 200), k * 1000000}; return s; }

double c_sum3(B3 s) { return s.a + s.b * 1000.0; }
double c_sum5(B5 s) { return s.a + s.b * 1e10; }
double c_sum6(B6 s) { return s.a + s.b * 100.0 + s.c * 10000.0; }
double c_sum7(B7 s) { return s.a + s.b * 1e5 + s.c * 1e9; }

B7 c_twice7(B7 s) { s.a *= 2; s.b /= 2; s.c *= 2; return s; }

double c_late(int i1, int i2, int i3, int i4, int i5, B3 s3, B5 s5, B6 s6, B7 s7) {
    return i1 + i2 + i3 + i4 + i5 + c_sum3(s3) + c_sum5(s5) + c_sum6(s6) + c_sum7(s7);
}

B3 bas_twice3(B3 s);
B5 bas_twice5(B5 s);
B6 bas_twice6(B6 s);
B7 bas_twice7(B7 s);
double bas_late(int i1, int i2, int i3, int i4, int i5, B3 s3, B5 s5, B6 s6, B7 s7);

double c_back(int k) {
    return c_sum3(bas_twice3(c_make3(k))) + c_sum5(bas_twice5(c_make5(k))) +
           c_sum6(bas_twice6(c_make6(k))) + c_sum7(bas_twice7(c_make7(k)));
}
double c_back_late(int k) {
    return bas_late(1, 2, 3, 4, 5, c_make3(k), c_make5(k), c_make6(k), c_make7(k));
}
