' The integer readers take text with a point or an exponent at its exact
' value: VALLNG, VALULNG, VALINT and VALUINT drop the fraction, INPUT and
' READ round it (a half to the even neighbour). Beyond the range of the
' result the low bits are kept, as with a long run of digits. Wide text
' reads the same.
dim texts(13) as string = {"9.21e18", "-9.21E18", "1.8e19", "-9223372036854775808", _
    "9223372036854775807", "1.2345678901234567891e18", "12.9", "-12.9", "1d3", _
    "1e19", "1e20", "-1.5", "3e9", "1e400"}
dim as long i
for i = 0 to 13
    print texts(i); ":"; vallng(texts(i)); valulng(texts(i)); valint(texts(i)); valuint(texts(i))
next
print vallng(wstr("9.21e18")); valulng(wstr("1.8e19")); valint(wstr("-2.147483648e9"))
dim as longint l
dim as ulongint u
dim as long k
dim as ubyte b
for i = 1 to 3
    input "", l, u, k, b
    print l; u; k; b
next
data 1.8e19, 9.21e18, 2.5, 3.5
read u, l, k, b
print u; l; k; b
