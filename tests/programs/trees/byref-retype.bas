' configs: gcc-linux gas-linux gas-linux-sse gas-linux-vec llvm-linux gcc-linux-O2 llvm-linux-O2
' (on x86_64 INTEGER is 8 bytes, and the call is a type mismatch)
' A LONG variable passed to a BYREF INTEGER parameter on a 32-bit target
' (both 4 bytes) is passed itself, so the callee's write reaches it
SUB setint(BYREF x AS INTEGER)
  x = 1234
END SUB
DIM l AS LONG = 1
setint l
PRINT l
