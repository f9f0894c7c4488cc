' A define met again inside the text of an expansion it started, however
' deep, is error 89 at once (such lines took minutes: only the outermost
' define was checked and each expansion copied all the pending text); also
' a name with a leading '_', which the lexer reads past to tell it from a
' line continuation
#define A A xxxxxxxx
#define B A 
B
#define F(x) F(x) + 1
#define G F(2)
G
#define P Q
#define Q P
#print P
#define _G(x) _A _G
_G(1)
#define _H _H
#print _H
' No recursion: a define again after the text it came from, twice in one
' text, inside its own argument; a define of no text
#define ONE 1
#define TWO ONE + ONE
#define H(x) (x ONE)
#print TWO
#print H(ONE)
#print H(H(ONE))
#print H(TWO) TWO
#define NONE
#print NONE
