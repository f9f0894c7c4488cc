// emit-x86-sse: the SSE mode of the default backend. Single and double
// values live in xmm0 to xmm6 (xmm7 is the handlers' scratch register) and
// the float entries of the handler table write SSE2 instructions; the x87
// unit stays the calculator for 64-bit and unsigned conversions and for the
// transcendental functions.
#pragma once

#include "emit.h"
#include "zq.h"

// Overwrites the float entries of the table with the SSE handlers; the x87
// handler of the boolean-to-float load is kept for the SSE one to call.
zqbool sseInstallHandlers(X86OpHandler *table);

// A float register whose value lives in its xmm register (SSE flag 1) is
// moved onto the x87 stack through the machine stack; a value already on
// the x87 stack (flag 0) or in memory is left alone.
void sseToX87IfXmm(const VirtualReg *v);

// ---- x87 pieces that the SSE handlers share (emit-x86-ops.cpp) ----
// The boolean source's value (-1.0 or 0.0) onto the x87 stack.
void x86LoadFB(VirtualReg *d, VirtualReg *s);
// Adds 2^64 to the 64-bit value just loaded by fild when its top bit was set.
void x86Unsigned64Fixup(VirtualReg *s);
// The x87 top stored into the 64-bit destination and popped (unsigned
// values at and above 2^63 included).
void x86LoadLFBody(VirtualReg *d);
// After a float compare whose flags are those of ucomi/fcomi (an unordered
// pair, a NaN, sets ZF, PF and CF): the jump to target, or the value -1/0
// in r, of the condition code, false whenever a NaN took part except for
// "ne", which is then true.
void x86FloatCondJump(const char *code, const std::string &target);
void x86FloatCondValue(VirtualReg *r, const char *code);
