' PRINT USING rounds the decimal digits PRINT shows for a value, half away
' from zero: 2.675 prints as 2.675 (though held as 2.67499...), so two
' decimals give 2.68, in DOUBLE and in SINGLE alike. The exponent form
' rounds its mantissa the same way, also in a field without integer
' digits, and a carry into the next power of ten raises the exponent.
print using "#"; 0.5; 1.5; 2.5; 3.5
print using "##.#"; 0.25; 0.35; -0.25
print using "###"; -0.5; -1.5
print using "#.##"; 2.675; 1.005; 0.125
print using "#.#^^^^"; 2.5; 0.25
print using "##.##^^^^"; 12.345
dim as double dv(3) = {2.675, 1.005, 1.45, -2.675}
dim as single sv(3) = {2.675, 1.005, 1.45, -2.675}
for i as integer = 0 to 3
    print using "##.## ##.# "; dv(i); dv(i); sv(i); sv(i)
next
print using "##.##^^^^"; 2.675e10; 2.675e10!; -2.675e-10
print using ".##^^^^ "; 995#; 99.5#; 995!
print using "##.#^^^^ "; 995#; 9995#; -99.95#
print using ".#^^^^ "; 9.5#; 0.95#
print using "###.##"; 99.995#; 0.005#; 0.0049#
' A format without any field is written once before each item, not twice,
' and so is one that ends in the escape character.
print using "no fields"; 1
print using "no fields"; 1; 2
print using "x_"; 3
print using "[#]"; 4; 5
