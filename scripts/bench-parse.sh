#!/usr/bin/env bash
# A figure, not a test: how long zqc takes to parse a generated module.
#
# Writes a module of LINES lines (default 100000) of labels, assignments,
# PRINT statements, ':' separated statements and comments, and times
# `zqc -r` on it; the same for half the lines, so the two times show whether
# the parse costs time linear in the size of the module. Usage:
#   scripts/bench-parse.sh [LINES]      ZQC=path/to/zqc  ZQC_OPTS="-target linux"
set -u
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
zqc=${ZQC:-$root/build/stage/zqc}
opts=${ZQC_OPTS:-"-target linux"}
lines=${1:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A module of $1 lines.
generate() {
    awk -v n="$1" 'BEGIN {
        print "dim as integer a, b, c"
        for (i = 1; i < n; i++) {
            k = i % 5
            if (k == 0) printf "L%d:\n", i
            else if (k == 1) printf "a = b + %d * (c - 1)\n", i
            else if (k == 2) printf "print a; \"line %d\", b\n", i
            else if (k == 3) print "b += 1 : c = a \\ 2 : a = b"
            else print "'\'' a comment line"
        }
    }' > "$2"
}

now() { date +%s%N; }
# Seconds of one zqc -r run; also what it printed, when it failed.
timed() {
    local start end rc
    start=$(now)
    "$zqc" $opts -maxerr inf -r "$1" > "$1.out" 2>&1
    rc=$?
    end=$(now)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f s", (b - a) / 1e9 }'
    [ "$rc" = 0 ] || printf " (exit %s, %s lines of errors, the first: %s)" "$rc" \
        "$(wc -l < "$1.out")" "$(head -1 "$1.out" | cut -c1-120)"
}

half=$((lines / 2))
generate "$half" half.bas
generate "$lines" full.bas
t_half=$(timed half.bas)
t_full=$(timed full.bas)
echo "zqc -r, $half lines:  $t_half"
echo "zqc -r, $lines lines: $t_full"
awk -v a="${t_half%% *}" -v b="${t_full%% *}" \
    'BEGIN { if (a > 0) printf "ratio full/half: %.2f (2.00 is linear)\n", b / a }'
