' Text and function-like defines, stringizing, pasting, variadic parameters;
' #print expands its first word, so each line shows one expansion
#define A 1 + 2
#define F(x) x * x
#define S(x) #x
#define C(p, q) p##q
#define V(first, rest...) rest
#define E() 5
#define T y ' a comment after the text
#define W(x) [x]
#print A * 3
#print F(1 + 2)
#print F
#print S(b c)
#print S()
#print S(say "hi")
#print C(x, 1)
#print V(1, 2, 3)
#print V(1)
#print E
#print E()
#print E ( )
#print T.
#print W(  spaced   out  )
#define A 1 + 2
#define A 3
#define G(p, q) p
#print G(1)
#print G(1, 2, 3)
#define R R
#print R
#define P Q
#define Q P
#print P
#define NOTANAME. x
#define 5 x
#define D(x, x) x
