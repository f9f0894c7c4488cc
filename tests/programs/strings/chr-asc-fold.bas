' CHR, WCHR and ASC of constant arguments fold to what the runtime gives for
' the same values passed in variables, floats and out-of-range codes included.
dim as double d1 = 65.0, d2 = 66.6, d3 = 66.5, d4 = 2.0, d5 = 2.6
dim as integer n1 = -5, n2 = 300
dim as longint big = &h100000041

print asc(chr(65.0)); asc(chr(66.6)); asc(chr(66.5)); asc(chr(-3)); asc(chr(300)); asc(chr(200))
print asc(chr(d1)); asc(chr(d2)); asc(chr(d3)); asc(chr(n1 + 2)); asc(chr(n2)); asc(chr(n2 - 100))
print asc("abc", 2.0); asc("abc", 2.6); asc("abc", -1.0); asc("abc", 4)
print asc("abc", d4); asc("abc", d5); asc("abc", -d1); asc("abc", n2)
print chr(65.0, 66.4, 67); "|"; wchr(65.0); wchr(67.4, 68)
print chr(big) = chr(&h100000041); wchr(big) = wchr(&h100000041)

' Each character of a WCHR result, folded and at run time.
sub showWide(w as wstring)
  for i as integer = 1 to len(w)
    print asc(w, i);
  next
  print "|"; len(w)
end sub
showWide(wchr(-5, 66, 200, &h7FF, &hFFFF, &h1F600, &h110000, -1.0, 72.5))
showWide(wchr(n1, 66, 200, &h7FF, &hFFFF, n2 + &h1F600 - 300, n2 + &h10FFFF - 299, -d1 / d1, d3 + 6))
print wchr(-5, 66) = wchr(n1, 66); len(wchr(-5, 66))
