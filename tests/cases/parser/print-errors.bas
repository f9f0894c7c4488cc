' PRINT, LPRINT and WRITE: each statement shows its own error.
dim as integer a, b
print : print a; : print a, b; "x" : ? a
print using "##"; a, b
print using "##"; a; : print using "#"; b : print using "#"; using "#"; a
print spc(3) a : print tab(2); a
print spc 3; a
print #1, a : print #1 a
print "a" 2
lprint "to the printer"
write : write a, b : write #1, a, : write #2 a
' A keyword statement where the block allows none is skipped.
select case a
print "between SELECT and its first CASE"
case 1
end select
