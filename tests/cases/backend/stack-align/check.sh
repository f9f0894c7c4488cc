#!/bin/sh
# The abort path of the stack check realigns rsp to 16 bytes (it is 8 below
# a multiple of 16 on entry) before its first call.
awk '/^   jl / { inpath = 1; next }
     inpath && /^   sub rsp, 8\r?$/ { aligned = 1 }
     inpath && /^   call / { print (aligned ? "aligned" : "misaligned"); exit }' stack-align.asm
grep -c 'Aborting : stack overflow stack-align.bas DIVE' stack-align.asm
