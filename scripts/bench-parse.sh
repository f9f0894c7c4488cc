#!/usr/bin/env bash
# A figure, not a test: how long zqc takes to parse a generated module.
#
# Writes a module of LINES lines (default 100000) of labels, assignments,
# PRINT statements, ':' separated statements and comments, and times
# `zqc -r` on it; the same for half the lines, so the two times show whether
# the parse costs time linear in the size of the module. Then chains whose
# links each build more than one operation, through every backend: sums,
# differences, products, comparisons and "&" joins of a structure that
# converts itself through a CAST operator (each link retries the operation
# with the cast), and an ORELSE chain in a module that declared an object
# whose type needs initialisation (in a SUB that has ended); `zqc -r` on
# 4 000, 8 000 and 16 000 terms, with the ratio of the times at 16 000 and
# 4 000 (4.00 is linear). Usage:
#   scripts/bench-parse.sh [LINES]      ZQC=path/to/zqc  ZQC_OPTS="-target linux"
# (ZQC_OPTS: the options of the module figures.)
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

# One chain of terms links of a shape.
chain() { # SHAPE TERMS
    awk -v shape="$1" -v n="$2" 'BEGIN {
        print "type T\n  v as long\n  declare operator cast() as long\n  declare operator cast() as string\nend type"
        print "operator T.cast() as long\n  return v\nend operator"
        print "operator T.cast() as string\n  return str(v)\nend operator"
        print "type U\n  s as string\nend type\nsub made()\n  dim u as U\nend sub"
        print "dim t as T\ndim as long x = 0"
        if (shape == "orelse") {
            printf "print x"
            for (i = 2; i <= n; i++) printf " orelse x"
            print ""
        } else if (shape == "&") {
            printf "print len(\"a\""
            for (i = 2; i <= n; i++) printf " & t"
            print ")"
        } else {
            printf "print 1"
            for (i = 2; i <= n; i++) printf " %s t", shape
            print ""
        }
    }'
}
echo "zqc -r, chains of N terms (ratio of the times at 16000 and 4000, 4.00 is linear):"
for shape in "+|1 + t + t ... (t casts)" "-|1 - t - t ..." "*|1 * t * t ..." "=|1 = t = t ..." \
             "&|\"a\" & t & t ..." "orelse|x ORELSE x ..., after an object"; do
    for b in "gas|-gen gas -target linux" "gas64|-gen gas64 -target linux-x86_64" \
             "gcc|-gen gcc -target linux-x86_64" "llvm|-gen llvm -target linux-x86_64"; do
        printf "  %-36s %-6s" "${shape#*|}" "${b%%|*}"
        for terms in 4000 8000 16000; do
            chain "${shape%%|*}" "$terms" > "chain$terms.bas"
            start=$(now)
            if "$zqc" ${b#*|} -r "chain$terms.bas" > /dev/null 2>&1; then
                end=$(now)
                t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
            else
                t=n/a
            fi
            [ "$terms" = 4000 ] && first=$t
            printf " %s: %s s" "$terms" "$t"
        done
        awk -v a="$first" -v b="$t" 'BEGIN { if (a + 0 > 0 && b != "n/a") printf " (%.2f)", b / a }'
        echo
    done
done
