' ENVIRON, SETENVIRON, DYLIBLOAD and DYLIBSYMBOL refuse a name holding
' CHR(0), as OPEN, NAME and DIR do: no variable, library or symbol has
' such a name, and the name cut there is another one. SETENVIRON fails
' and sets nothing, ENVIRON gives "", DYLIBLOAD and DYLIBSYMBOL give 0.
' Whole names still work.
dim r as long
r = setenviron("ZQTEST=kept" + chr(0) + "lost")
print "set, nul in the value: "; iif(r <> 0, "failed", "done"); " ["; environ("ZQTEST"); "]"
r = setenviron("ZQTEST" + chr(0) + "x=other")
print "set, nul in the name: "; iif(r <> 0, "failed", "done"); " ["; environ("ZQTEST"); "]"
r = setenviron("ZQTEST=whole")
print "set: "; iif(r <> 0, "failed", "done"); " ["; environ("ZQTEST"); "]"
print "get, nul in the name: ["; environ("ZQTEST" + chr(0) + "other"); "]"
dim h as any ptr = dylibload("libm.so.6" + chr(0) + "x")
print "load, nul in the name: "; iif(h = 0, "none", "loaded")
h = dylibload("libm.so.6")
print "load: "; iif(h = 0, "none", "loaded")
dim p as any ptr = dylibsymbol(h, "cos" + chr(0) + "x")
print "symbol, nul in the name: "; iif(p = 0, "none", "found")
dim cosine as function(byval x as double) as double = dylibsymbol(h, "cos")
print "symbol: "; iif(cosine = 0, "none", "found"); cosine(0)
dylibfree h
