' Floats converted to the unsigned narrow types keep values above the
' signed range, from variables and from function results alike
function fd() as double
    return 40000
end function
function fsg() as single
    return 65535
end function
dim d as double = 40000
dim sg as single = 65535
dim w as ushort
w = d : print w
w = sg : print w
w = cushort(fd()) : print w
w = cushort(fsg()) : print w
w = val("65535") : print w
print cushort(d), cushort(sg), cushort(fd()), cushort(fsg())
dim b as ubyte
b = cubyte(fd() / 200) : print b
b = val("250") : print b
dim s as short
s = d - 20000 : print s
s = -fd() / 2 : print s
