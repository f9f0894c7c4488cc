' Built with debug information: procedures, a loop and a SELECT still run
' the same
function twice(byval n as long) as long
  return n * 2
end function
sub show(byref s as string)
  print "<"; s; ">"
end sub
dim i as long
for i = 1 to 3
  select case i
  case 2: show "two"
  case else: print twice(i)
  end select
next
