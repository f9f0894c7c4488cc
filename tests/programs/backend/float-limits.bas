' Float conversions and operations at the limits: single and double to every
' integer width and back (unsigned values at and above 2^31 and 2^63),
' between the two precisions, infinities in compares, negated zero, ABS,
' SGN, FIX, FRAC, INT, the math functions and truth values; what the x87
' mode prints, the SSE mode prints too
DIM d AS DOUBLE, s AS SINGLE
DIM b AS BYTE, ub AS UBYTE, sh AS SHORT, ush AS USHORT
DIM i AS INTEGER, ui AS UINTEGER, li AS LONGINT, uli AS ULONGINT
DIM bo AS BOOLEAN

PRINT "double to integers"
d = 127.4: b = d: PRINT b;
d = -128.4: b = d: PRINT b;
d = 255.4: ub = d: PRINT ub;
d = 32767.4: sh = d: PRINT sh;
d = -32768.4: sh = d: PRINT sh;
d = 65535.4: ush = d: PRINT ush
d = 2147483647.4: i = d: PRINT i;
d = -2147483648.4: i = d: PRINT i;
d = 4294967295.0: ui = d: PRINT ui;
d = 3000000000.0: ui = d: PRINT ui
d = 2.5: i = d: PRINT i;
d = 3.5: i = d: PRINT i;
d = -2.5: i = d: PRINT i;
d = -3.5: i = d: PRINT i
d = 9.2e18: li = d: PRINT li;
d = -9.2e18: li = d: PRINT li
d = 9223372036854775808.0: uli = d: PRINT uli;
d = 1.8e19: uli = d: PRINT uli;
d = 12345.0: uli = d: PRINT uli
PRINT CBYTE(d - 12300); CSHORT(d * 2); CUSHORT(d * 4); CINT(d * 100000); CUINT(d * 300000)
PRINT CLNGINT(d * 1e14); CULNGINT(d * 1.4e15); CULNGINT(d * 1e15)

PRINT "single to integers"
s = 127.4: b = s: PRINT b;
s = 255.4: ub = s: PRINT ub;
s = -32768.4: sh = s: PRINT sh;
s = 65535.4: ush = s: PRINT ush;
s = 2147483520.0: i = s: PRINT i;
s = 4294967040.0: ui = s: PRINT ui
s = 9.2e18: li = s: PRINT li;
s = 1.8e19: uli = s: PRINT uli
s = 3000000000.0: PRINT CUINT(s * 1); CULNGINT(s * 4000000000.0)

PRINT "integers to double"
b = -128: d = b: PRINT d;
ub = 255: d = ub: PRINT d;
sh = -32768: d = sh: PRINT d;
ush = 65535: d = ush: PRINT d
i = -2147483648: d = i: PRINT d;
ui = 4294967295: d = ui: PRINT d;
ui = 2147483648: d = ui: PRINT d
li = -9223372036854775808: d = li: PRINT d
uli = 18446744073709551615: d = uli: PRINT d
uli = 9223372036854775808: d = uli: PRINT d
ui = 4000000000: PRINT ui * 1.0; ui + 0.5; CDBL(ui)

PRINT "integers to single"
b = -128: s = b: PRINT s;
ush = 65535: s = ush: PRINT s;
i = -2147483648: s = i: PRINT s;
ui = 4294967295: s = ui: PRINT s
uli = 18446744073709551615: s = uli: PRINT s
li = -9223372036854775807: s = li: PRINT s

PRINT "single and double"
s = 0.1: d = s: PRINT d
d = 0.1: s = d: PRINT s
d = 1e300: s = d: PRINT s
d = 3.4e38: s = d: PRINT s

PRINT "infinities and NaN"
d = 1e308: d = d * 10: PRINT d; -d
DIM one AS DOUBLE = 1
PRINT (d > one); (d < one); (-d < one); (d = d); (one <> d)
s = 3e38: s = s * 10: PRINT s; (s > 1); (-s < 1)

PRINT "zero, ABS, SGN"
DIM z AS DOUBLE = 0, m AS DOUBLE = -3.5
PRINT -z; ABS(-z); ABS(m); SGN(m); SGN(z); SGN(-m); -m
DIM sz AS SINGLE = 0, sm AS SINGLE = -3.5
PRINT -sz; ABS(sm); SGN(sm); SGN(sz); SGN(-sm); -sm

PRINT "FIX, FRAC, INT"
DIM v(7) AS DOUBLE = {-2.7, 2.7, -2.3, 2.3, -2.5, 2.5, 1e15 + 0.5, -1e15 - 0.5}
FOR k AS INTEGER = 0 TO 7
  PRINT FIX(v(k)); FRAC(v(k)); INT(v(k))
NEXT
DIM w(3) AS SINGLE = {-2.7, 2.7, -2.5, 3.5}
FOR k AS INTEGER = 0 TO 3
  PRINT FIX(w(k)); FRAC(w(k)); INT(w(k))
NEXT

PRINT "math"
d = 0.5
PRINT SIN(d); COS(d); TAN(d); ATN(d); ASIN(d); ACOS(d)
PRINT LOG(d); EXP(d); SQR(d); ATAN2(d, -2); d ^ 3
s = 0.5
PRINT SIN(s); COS(s); TAN(s); ATN(s); LOG(s); EXP(s); SQR(s); ATAN2(s, -2); s ^ 3

PRINT "booleans"
d = 0: bo = CBOOL(d * 2): PRINT bo;
d = 0.25: bo = CBOOL(d * 2): PRINT bo;
s = -1: bo = CBOOL(s + 1): PRINT bo;
bo = CBOOL(s * 2): PRINT bo; CDBL(bo); CSNG(bo)

PRINT "FIX, FRAC, INT of whole values beyond the 64-bit range"
DIM bigv(5) AS DOUBLE = {1e20, -1e20, 4503599627370497.0, -4503599627370497.0, 9007199254740993.0, 1e300}
FOR k AS INTEGER = 0 TO 5
  PRINT INT(bigv(k)); FIX(bigv(k)); FRAC(bigv(k))
NEXT
DIM bigw(3) AS SINGLE = {1e20, -3e9, 8388609, -16777217}
FOR k AS INTEGER = 0 TO 3
  PRINT INT(bigw(k)); FIX(bigw(k)); FRAC(bigw(k))
NEXT
DIM inf AS DOUBLE = 1e308
inf = inf * 10
PRINT INT(inf); FIX(-inf); INT(-2.5 + bigv(0) * 0); FIX(-2.7 + bigv(0) * 0)
