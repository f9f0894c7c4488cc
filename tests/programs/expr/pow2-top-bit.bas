' Products, quotients and remainders by powers of two, which the optimiser
' turns into shifts and masks, up to the top bit of the unsigned word
' (2^63 and 2^31) and the largest power a signed word holds
dim as ulongint u = &hF123456789ABCDEFull, one = 1
print hex(u mod &h8000000000000000ull); " "; hex(u \ &h8000000000000000ull); " "; hex(one * &h8000000000000000ull)
print hex(u mod &h4000000000000000ull); " "; hex(u \ &h4000000000000000ull); " "; hex(u * 2)
dim as ulong v = &hF1234567ul
print hex(v mod &h80000000ul); " "; hex(v \ &h80000000ul); " "; hex(v mod 2); " "; hex(v \ 2)
dim as longint s = -9223372036854775807ll
print s \ 4611686018427387904ll; " "; s mod 4611686018427387904ll; " "; s \ 2; " "; s * 4
