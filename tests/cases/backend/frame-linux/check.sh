#!/bin/sh
# The frame lines of USER: what opens it, the prologue, the callee-saved
# registers stored and restored, the epilogue and what closes it.
tr -d '\r' < frame-linux.asm | grep -B3 '^USER:'
tr -d '\r' < frame-linux.asm | awk '
    /^USER:/ { on = 1; next }
    on && closing && !/^   \.(cfi|seh)_endproc$/ { exit }
    on && /^   (push rbp|mov  rbp,rsp|\.cfi_.*|\.seh_.*|mov QWORD PTR -(8|16|24|32|40|48|56)\[rbp\], (rbx|rdi|rsi|r1[2-5])|mov  (rbx|rdi|rsi|r1[2-5]), QWORD PTR -[0-9]+\[rbp\]|mov rsp,rbp|pop rbp|ret)$/ { print }
    on && /^   ret$/ { closing = 1 }' | sed 's/stackalloc [0-9]*/stackalloc N/'
