#!/usr/bin/env bash
# A graphics program built for x86_64 opens an X11 window when a display is
# there: run under a virtual X server, it sees the X11 driver, draws, reads
# a key state and the mouse, and ends without an error. A second run without
# DISPLAY stays headless and still writes its picture.
# Usage: gfx-window.sh ZQC WORKDIR
set -u
zqc=$(readlink -f "$1"); work=$2
if ! command -v xvfb-run > /dev/null; then
    echo "SKIP: xvfb-run is not installed (scripts/install-deps.sh installs it)"
    exit 77
fi
rm -rf "$work"; mkdir -p "$work"; cd "$work" || exit 1
cat > win.bas <<'BAS'
dim as long w, h, d, b, p, r
dim as string drv
screenres 64, 48, 32
windowtitle "zq window test"
screeninfo w, h, d, b, p, r, drv
line (0, 0)-(63, 47), rgb(255, 0, 0), bf
pset (5, 5), rgb(0, 255, 0)
flip
dim as long mx, my
getmouse mx, my
if multikey(1) then end 4
if drv <> ENVIRON("WANT_DRIVER") then end 3
if w <> 64 or h <> 48 then end 5
BAS
if ! "$zqc" -target linux-x86_64 win.bas -x win > zqc.log 2>&1; then
    echo "FAIL: zqc:"; cat zqc.log; exit 1
fi
fail=0
WANT_DRIVER=X11 ZQ_GFX_DUMP=win-x.ppm timeout 60 xvfb-run -a ./win > out.txt 2> err.txt
rc=$?
if [ $rc -ne 0 ] || [ -s err.txt ]; then
    echo "FAIL: under xvfb-run: exit $rc"; cat err.txt; fail=1
fi
env -u DISPLAY WANT_DRIVER=headless ZQ_GFX_DUMP=win-h.ppm timeout 20 ./win > out.txt 2> err.txt
rc=$?
if [ $rc -ne 0 ] || [ -s err.txt ]; then
    echo "FAIL: headless: exit $rc"; cat err.txt; fail=1
fi
# Both runs leave the same picture: red with one green pixel.
if ! cmp -s win-x.ppm win-h.ppm; then
    echo "FAIL: the pictures of the two runs differ"; fail=1
fi
if [ "$(head -c 13 win-h.ppm | tr '\n' ' ')" != "P6 64 48 255 " ]; then
    echo "FAIL: no PPM picture"; fail=1
fi
[ $fail -eq 0 ] && echo "gfx-window: passed"
exit $fail
