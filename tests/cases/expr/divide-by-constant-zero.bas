' A divisor the front end sees to be 0 (a literal, a constant, a folded
' expression) is error 100 on every backend, for \, MOD and their compound
' forms, 32 and 64 bits alike.
const zero = 0
dim as long x = 5, r
dim as longint q = 5
r = x \ 0
r = x mod zero
r = 5 \ (2 - 2)
x \= 0
q mod= zero
