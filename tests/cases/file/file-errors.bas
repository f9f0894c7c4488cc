' File statements refusing their operands; OPEN with an unknown mode is taken whole.
dim s as string, n as integer, sh as short, a(1 to 2) as integer, sa(1 to 2) as string
open "f" for update as #1 len = 3
open "f" for input #1
open "f" for binary as #1 len 5
close #1, , #2
put #1, , s, 10
put #1, , a(), 2
put #1, , 5
put #1, , sa()
get #1, , a(), 2
get #1, , n, 1, sh
get #1, , 5
name "a" "b"
seek #1
n = open("f" for update as #1) + 1
