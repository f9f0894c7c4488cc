' GOSUB and ON ... GOSUB as machine calls: the subroutines call the runtime
' with floating-point values (which needs the call alignment), nest, return
' to a label, and a selector out of range leaves the stack as it was.
DIM SHARED total AS DOUBLE

SUB report(BYVAL x AS DOUBLE)
    PRINT USING "##.###"; x
END SUB

total = 0.5
GOSUB addone
FOR i = 0 TO 4
    ON i GOSUB first, second, addone
    report total
NEXT
GOSUB outer
ON 7 GOSUB first
ON 0 GOSUB first
GOSUB jumpback
PRINT "after jumpback"
back:
PRINT "back"; total
report total / 3
END

first: PRINT "first"
total = total * 2
RETURN
second: PRINT "second"
report total + 0.25
RETURN
addone: total = total + 1
RETURN
outer: PRINT "outer"
GOSUB addone
GOSUB second
RETURN
jumpback: PRINT "jumpback"
RETURN back
