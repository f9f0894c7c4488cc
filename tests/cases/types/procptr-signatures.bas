' The address of a procedure is a pointer of its own signature: storing or
' passing it where that signature is expected says nothing, a different one
' warns.
function twice(byval x as integer) as integer
  return x * 2
end function
function half(byval x as double) as double
  return x / 2
end function
function byr(byref x as integer) as integer
  return x
end function
sub two(byval a as integer, byval b as integer)
end sub
sub hello(byval x as integer)
  print "hello"; x
end sub
function overl overload(byval x as integer) as integer
  return 1
end function
function overl overload(byval x as double) as integer
  return 2
end function
sub takeF(byval f as function(byval x as integer) as integer)
  print f(3)
end sub
type T
  dummy as integer
  declare static function sm(byval x as integer) as integer
end type
static function T.sm(byval x as integer) as integer
  return x + 100
end function

' Matching signatures
dim f as function(byval x as integer) as integer = @twice
dim s as sub(byval x as integer) = @hello
print f(4);
f = procptr(twice)
print f(5);
f = @overl
print f(6);
f = @T.sm
print f(7)
takeF(@twice)
takeF(@T.sm)
s(8)
dim p as any ptr = @twice

' Different signatures (never called)
sub mismatches()
  dim g as function(byval x as integer) as integer = @half
  g = @byr
  g = @two
  takeF(@half)
  dim s2 as sub(byval x as integer) = @twice
end sub
