' NEW at a given address, NEW STRING, NEW[] without clearing.
dim buf(0 to 15) as ubyte
dim p as long ptr = new (@buf(0)) long(77)
print buf(0); *p
dim s as string ptr = new string
*s = "hello"
print *s; len(*s)
delete s
dim z as integer ptr = new integer[4]{any}
z[3] = 9
print z[3]
delete[] z
