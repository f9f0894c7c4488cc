' VAL reads a number of any length: leading zeros, long runs of digits
' before and after the point and a long exponent all count; the integer
' readers share the scanner when the text has a point or an exponent.
print val(string(130, "0") + "5")
print val("1" + string(200, "0"))
print val("0." + string(150, "0") + "1")
print val(string(300, "9"))
print val("-" + string(140, "0") + "2.5e3")
print val("1" + string(130, "0") + "d-130")
print val(string(125, "1") + "x")
print val("  +." + string(200, "0") + "25e201")
print val("3e" + string(140, "0") + "2")
print valint(string(130, "0") + "5e1")
print vallng(string(130, "0") + "12.7")
print valuint("  " + string(200, "0") + "7")
print val(wstr("1" + string(150, "0") + "e-149"))
