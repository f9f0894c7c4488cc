' Pointer constants in initialisers and stores: null, a constant address,
' and a computed address, as 64-bit pointers where pointers have 64 bits.
dim shared nothing as integer ptr = 0
dim shared fixed as any ptr = cptr(any ptr, &h1000)
dim shared table(2) as any ptr = {0, cptr(any ptr, &h20), cptr(any ptr, -1)}
dim value as integer = 5
dim shared here as integer ptr
here = @value
dim p as integer ptr = 0
print nothing = 0; p = 0; cuint(fixed); cuint(table(1)); table(2) = cptr(any ptr, -1)
p = cptr(integer ptr, &h40)
print cuint(p); here <> 0; *here
p = 0
if p = 0 then print "null"
