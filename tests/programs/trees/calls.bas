' Arguments by reference and by value: the callee's writes reach a variable
' (also one that only needs a retype), an expression goes through a
' temporary, a fixed-length string is written back after the call, and a
' function's string result used as a statement is released
SUB bump(BYREF x AS INTEGER)
  x = x + 1
END SUB
SUB setlong(BYREF x AS LONG)
  x = 42
END SUB
SUB addbang(BYREF s AS STRING)
  s = s + "!"
END SUB
FUNCTION twice(BYVAL n AS INTEGER) AS INTEGER
  RETURN n * 2
END FUNCTION
FUNCTION shout(BYVAL s AS STRING) AS STRING
  s = s + s
  RETURN s + "?"
END FUNCTION
FUNCTION noisy() AS STRING
  PRINT "noisy called"
  RETURN "n"
END FUNCTION
DIM a AS INTEGER = 5
bump a
PRINT a
bump a + 1
PRINT a
PRINT twice(21)
DIM l AS LONG
setlong l
PRINT l
DIM f AS STRING * 5 = "ab"
addbang f
PRINT "["; f; "]"
DIM v AS STRING = "cd"
addbang v
PRINT v
PRINT shout(v); v
noisy
PRINT shout("xy") + shout("z")
