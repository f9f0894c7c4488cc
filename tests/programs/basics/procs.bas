' A recursive FUNCTION, a SUB taking a string, string concatenation, and
' PRINT zones after commas
function fact(byval n as integer) as integer
  if n <= 1 then return 1
  return n * fact(n - 1)
end function
sub greet(s as string)
  print "Hi "; s
end sub
dim as string a = "abc"
a = a & "def"
print fact(10), a
greet "Bob"
