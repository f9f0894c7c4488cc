' Calls in expressions and as statements: argument counts, defaults,
' whole arrays, SUBs in expressions and result assignment outside
DECLARE FUNCTION f(a AS INTEGER, b AS INTEGER = 5) AS INTEGER
DECLARE FUNCTION g(a AS INTEGER = 5, b AS INTEGER) AS INTEGER
DECLARE FUNCTION r(a AS INTEGER) BYREF AS INTEGER
DECLARE SUB s(a AS INTEGER)
DECLARE SUB n()
DECLARE SUB t(arr() AS INTEGER)
DIM q(1 TO 3) AS INTEGER
DIM x AS INTEGER = f(1)
DIM y AS INTEGER = f(1, 2, 3)
DIM z AS INTEGER = s(1)
DIM w AS INTEGER = f()
DIM v AS INTEGER = f(, 2)
DIM u AS INTEGER = g(, 2)
DIM p AS INTEGER = r(x = 1)
DIM o AS INTEGER = r((x = 1))
s 1
s(1)
s (1), 2
n
n()
s
t q()
t BYVAL q()
f = 3
CALL s(2)
