' Procedures named like registers, defined in another module and called
' here directly and through a pointer
declare function fs() as single
declare function gs(byval k as long) as long
declare sub eax(byval v as long)
dim pf as function() as single = procptr(fs)
eax(3)
print fs(), pf(), gs(4)
