#!/bin/sh
# Every line of the C that calls setjmp, with the generated names made plain:
# the 32-bit module, then the 64-bit one.
for c in gosub-jump-c.c gosub-jump-c/x64.c; do
    tr -d '\r' < $c | grep 'setjmp(' | grep -v '^int32 setjmp' |
        sed 's/vr\$[0-9]*/V/g; s/label\$[0-9]*/L/g'
done
