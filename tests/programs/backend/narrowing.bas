' A value narrowed and then widened again takes the sign of the narrow
' type, whether it sits in a register, in memory or comes from a call.
function fu() as ulong
    return 4294967292
end function
function fw() as ushort
    return 65534
end function
dim as long i = -1
dim as longint m
m = cbyte(cubyte(i)): print m;
m = cshort(cushort(i)): print m;
m = clng(fu()): print m;
m = cshort(fw()): print m;
m = cubyte(cbyte(i)): print m;
m = cushort(cshort(i)): print m;
m = culng(clng(i)): print m
dim as integer k = 200
dim as ubyte ub = 200
m = cbyte(k) + 1: print m;
m = cbyte(ub) * 2: print m;
m = cbyte(ub + 0) + cshort(k * 400): print m;
m = clng(culng(fu()) + 1): print m;
m = clngint(cint(cbyte(ub))): print m
dim as long lv = -5
dim as ulong uv
uv = lv: m = uv: print m;
m = culngint(lv): print m;
m = clngint(culng(lv)) shr 1: print m
