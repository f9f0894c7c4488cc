' PRINT USING of LONGINT and ULONGINT values beyond 2^53 keeps every digit
' in each form of a numeric field: plain, with thousands separators,
' decimals, a leading or trailing sign, '*' filling with '$', the exponent
' form (rounded in the integer's own digits) and a field too narrow ('%').
' A function's result, a ULONG and an INTEGER reach the same rows.
dim as longint big = &h7FFFFFFFFFFFFFFF, least = -9223372036854775807 - 1
dim as longint odd = 9007199254740993, negOdd = -9007199254740993
dim as ulongint top = &hFFFFFFFFFFFFFFFF, other = 12345678901234567891
dim as ulong u32 = 4294967295
dim as integer n = -2147483647 - 1
dim fmts(9) as string = {"######################", "#,##########################", _
    "######################.##", "+######################", "######################-", _
    "**$#######################", "##.##^^^^", "#.###############^^^^^", "#####", "$$#########################,"}
dim as long i
function twice(byval v as longint) as longint
    return v * 2 + 1
end function
for i = 0 to 9
    print fmts(i)
    print using fmts(i); big; least
    print using fmts(i); odd; negOdd
    print using fmts(i); top; other
next
print using "####################"; twice(4503599627370496); u32; n
print using "Total: #,###,###,###,###,###,### units"; 1234567890123456789
print using "##.#^^^^"; 999999999999999999; 99999999999999999
print using ".##^^^^"; 995; -9223372036854775807
