' FIX, INT and FRAC of values that round to zero keep the sign the x87
' gives them: FIX(-0.5) and INT(-0) are -0, FRAC(-0) is 0, from variables,
' function results and array elements alike
function fd(byval x as double) as double
    return x
end function
function fsg(byval x as single) as single
    return x
end function
dim d as double = -0.5, s as single = -0.25, p as double = 0.5, z as double = 0, nz as double
nz = z * -1
print fix(d), int(nz), fix(s), int(s), fix(p), int(p), fix(nz)
print fix(fd(-0.75)), int(fd(-0.0 * 1)), fix(fsg(-0.5)), int(fsg(0.25)), frac(fd(-0.5)), frac(nz)
print fix(-2.7 + d), int(-2.5 + p), fix(2.7 + z), int(2.5 + z), frac(-2.7 + z), frac(2.75 + z)
print fix(d * 1e20), int(-1e300 * p), fix(1e16 + p)
dim arr(0 to 3) as double = {-0.5, 0.5, -1.5, 1.5}
for i as integer = 0 to 3 : print fix(arr(i)); int(arr(i)); : next : print
