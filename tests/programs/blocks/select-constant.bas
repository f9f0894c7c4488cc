' SELECT CASE on a constant selector, a string literal or a CONST, takes the
' CASE that holds for it: single values, lists, ranges, IS, and a
' constant selector beside a variable CASE value
const K = "x"
dim s as string = "x"
sub pick(label as string, n as integer)
  print label; n
end sub
select case "x"
case "abc": pick "literal", 1
case "x": pick "literal", 2
case else: pick "literal", 3
end select
select case K
case "abc", "y": pick "const", 1
case "w", "x": pick "const", 2
end select
select case "b"
case "c" to "d": pick "range", 1
case "a" to "c": pick "range", 2
end select
select case "m"
case is < "a": pick "is", 1
case is > "z": pick "is", 2
case else: pick "is", 3
end select
select case "none"
case "a", "b": pick "nothing", 1
end select
select case K
case "q": pick "variable", 1
case s: pick "variable", 2
end select
select case 7
case 1 to 5: pick "number", 1
case 7: pick "number", 2
end select
print "end"
