' The C backend's GOSUB and ON ... GOSUB, in a procedure and at module
' level: C allows setjmp only as the whole operand of a comparison with a
' constant in a condition, so every call is written as
' "if( setjmp( ... ) != 0 )", never cast, stored or compared otherwise.
SUB work (n AS INTEGER)
  GOSUB inc
  ON n GOSUB inc, inc
  PRINT n
  EXIT SUB
inc:
  n = n + 1
  RETURN
END SUB
GOSUB top
ON 2 GOSUB top, top
work 1
END
top:
PRINT "top"
RETURN
