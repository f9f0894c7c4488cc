' Nesting deeper than the compiler's stack holds is refused at its
' statement with error 27, and the compile goes on with the next one.
#define P10 ((((((((((
#define Q10 ))))))))))
#define P100 P10 P10 P10 P10 P10 P10 P10 P10 P10 P10
#define Q100 Q10 Q10 Q10 Q10 Q10 Q10 Q10 Q10 Q10 Q10
#define P1000 P100 P100 P100 P100 P100 P100 P100 P100 P100 P100
#define Q1000 Q100 Q100 Q100 Q100 Q100 Q100 Q100 Q100 Q100 Q100
#define P10000 P1000 P1000 P1000 P1000 P1000 P1000 P1000 P1000 P1000 P1000
#define Q10000 Q1000 Q1000 Q1000 Q1000 Q1000 Q1000 Q1000 Q1000 Q1000 Q1000
#define F10 f(f(f(f(f(f(f(f(f(f(
#define F100 F10 F10 F10 F10 F10 F10 F10 F10 F10 F10
#define F1000 F100 F100 F100 F100 F100 F100 F100 F100 F100 F100
#define F10000 F1000 F1000 F1000 F1000 F1000 F1000 F1000 F1000 F1000 F1000
#define D10 - - - - - - - - - -
#define D100 D10 D10 D10 D10 D10 D10 D10 D10 D10 D10
#define D1000 D100 D100 D100 D100 D100 D100 D100 D100 D100 D100
#define Y10 typeof(typeof(typeof(typeof(typeof(typeof(typeof(typeof(typeof(typeof(
#define Y100 Y10 Y10 Y10 Y10 Y10 Y10 Y10 Y10 Y10 Y10
#define Y1000 Y100 Y100 Y100 Y100 Y100 Y100 Y100 Y100 Y100 Y100
#define UT10 union : type : union : type : union : type : union : type : union : type :
#define ET10 end type : end union : end type : end union : end type : end union : end type : end union : end type : end union :
#define UT100 UT10 UT10 UT10 UT10 UT10 UT10 UT10 UT10 UT10 UT10
#define ET100 ET10 ET10 ET10 ET10 ET10 ET10 ET10 ET10 ET10 ET10

function f(byval v as integer) as integer
  return v + 1
end function
dim x as integer = P10000 P10000 1 Q10000 Q10000
x = F10000 F10000 0 Q10000 Q10000
x = D1000 D1000 D1000 1
dim y as Y1000 Y1000 x Q1000 Q1000
type W : UT100 UT10 UT10 UT10 a as integer : ET100 ET10 ET10 ET10 end type
print x
print undeclared
