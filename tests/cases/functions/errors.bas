' The errors of the string, conversion and math functions
dim as string s = "x"
dim as integer i
const c = "abc"
print cvi<8>(s)
print cvi<16(s)
print cint<12>(1.5)
print chr(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33)
mid(c, 1) = "t"
print iif(i, "text", 5)
print mid s, 1)
print instr(s, "x"
