' PRINT USING rounds a value exactly halfway between two results away from
' zero; any other value to the nearer one, as its stored digits say (2.675
' is held as 2.67499..., 1.005 as 1.00499...). The exponent form rounds its
' mantissa the same way, also in a field without integer digits.
print using "#"; 0.5; 1.5; 2.5; 3.5
print using "##.#"; 0.25; 0.35; -0.25
print using "###"; -0.5; -1.5
print using "#.##"; 2.675; 1.005; 0.125
print using "#.#^^^^"; 2.5; 0.25
print using "##.##^^^^"; 12.345
' A format without any field is written once before each item, not twice,
' and so is one that ends in the escape character.
print using "no fields"; 1
print using "no fields"; 1; 2
print using "x_"; 3
print using "[#]"; 4; 5
