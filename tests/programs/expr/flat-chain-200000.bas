' configs: gcc-linux gcc-linux-x86_64 gcc-linux-O2 gcc-linux-x86_64-O2 gas-linux gas-linux-sse gas-linux-vec gas64-linux-x86_64 llvm-linux llvm-linux-x86_64
' (not through llvm at -O 2: llc's optimiser takes minutes over a block of 200 000 additions)
' A sum of 200 000 terms, flat in the source, compiles on every backend:
' every pass over its tree holds one that deep, and the C written for it
' nests a few dozen levels deep, not 200 000.
#define X10 x + x + x + x + x + x + x + x + x + x
#define X100 X10 + X10 + X10 + X10 + X10 + X10 + X10 + X10 + X10 + X10
#define X1000 X100 + X100 + X100 + X100 + X100 + X100 + X100 + X100 + X100 + X100
#define X10000 X1000 + X1000 + X1000 + X1000 + X1000 + X1000 + X1000 + X1000 + X1000 + X1000
#define X100000 X10000 + X10000 + X10000 + X10000 + X10000 + X10000 + X10000 + X10000 + X10000 + X10000
dim shared as long x = 1
print X100000 + X100000
