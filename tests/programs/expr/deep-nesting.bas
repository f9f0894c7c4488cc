' Nesting just within the parser's limit compiles and runs on every backend:
' 990 parentheses, calls, indexes, member links, negations and IIFs.
#define P10 ((((((((((
#define Q10 ))))))))))
#define P90 P10 P10 P10 P10 P10 P10 P10 P10 P10
#define Q90 Q10 Q10 Q10 Q10 Q10 Q10 Q10 Q10 Q10
#define P900 P90 P90 P90 P90 P90 P90 P90 P90 P90 P90
#define Q900 Q90 Q90 Q90 Q90 Q90 Q90 Q90 Q90 Q90 Q90
#define F10 f(f(f(f(f(f(f(f(f(f(
#define F90 F10 F10 F10 F10 F10 F10 F10 F10 F10
#define F900 F90 F90 F90 F90 F90 F90 F90 F90 F90 F90
#define A10 a(a(a(a(a(a(a(a(a(a(
#define A90 A10 A10 A10 A10 A10 A10 A10 A10 A10
#define A900 A90 A90 A90 A90 A90 A90 A90 A90 A90 A90
#define N10 -(-(-(-(-(-(-(-(-(-(
#define N90 N10 N10 N10 N10 N10 N10 N10 N10 N10
#define N450 N90 N90 N90 N90 N90
#define Q450 Q90 Q90 Q90 Q90 Q90
#define M10 ->me()->me()->me()->me()->me()->me()->me()->me()->me()->me()
#define M90 M10 M10 M10 M10 M10 M10 M10 M10 M10
#define M900 M90 M90 M90 M90 M90 M90 M90 M90 M90 M90
#define I10 iif(1, iif(1, iif(1, iif(1, iif(1, iif(1, iif(1, iif(1, iif(1, iif(1,
#define J10 , 2), 2), 2), 2), 2), 2), 2), 2), 2), 2)
#define I90 I10 I10 I10 I10 I10 I10 I10 I10 I10
#define J90 J10 J10 J10 J10 J10 J10 J10 J10 J10
#define I450 I90 I90 I90 I90 I90
#define J450 J90 J90 J90 J90 J90

function f(byval v as integer) as integer
  return v + 1
end function
type T
  n as integer
  declare function me() as T ptr
end type
function T.me() as T ptr
  n += 1
  return @this
end function
dim shared a(3) as integer
dim t as T

print P900 P90 7 Q900 Q90
print F900 F90 0 Q900 Q90
print A900 A90 0 Q900 Q90
print N450 N10 N10 N10 N10 3 Q450 Q10 Q10 Q10 Q10
print t.me() M900 M90 ->n
print I450 I10 I10 I10 I10 5 J450 J10 J10 J10 J10
