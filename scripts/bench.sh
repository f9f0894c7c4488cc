#!/usr/bin/env bash
# Figures, not a test: how fast zqc compiles and how fast its programs run.
#
#   1. A generated program of LINES lines (default 100000): zqc's time to
#      write C (-r) and to build an executable, per 100 000 lines, beside
#      gcc -O0 and -O2 on an equivalent C program (compile only); and zqc's
#      time with -r for one long sum "dim y as long = x+x+...+x" of 10 000,
#      20 000 and 40 000 terms, and for one concatenation "s + s + ... + s"
#      of as many strings; and IF x ANDALSO x ... THEN, PRINT z ORELSE z ...
#      and PRINT IIF(..) ^ IIF(..) ^ ... of 2 500, 5 000 and 10 000 terms
#      through each backend, zqc alone (-r) and the whole build.
#   2. A loop-, a call- and a string-heavy program, each in BASIC and in C:
#      the run time of the builds of the C backend (-gen gcc -O 2), the
#      64-bit backend (-gen gas64) and the 32-bit one (-gen gas), each beside
#      the gcc -O2 build of the C program, as a ratio (each the shortest of
#      three runs).
#   3. REDIM PRESERVE growing an array one element at a time, 10 000, 20 000
#      and 40 000 times: the time of the steps, as the program measures it.
#
# What zqc cannot compile yet prints "n/a". Usage:
#   scripts/bench.sh [LINES]      ZQC=path/to/zqc  ZQC_OPTS="-gen gcc -target linux-x86_64"
# (ZQC_OPTS: the options of sections 1 and 3.)
set -u
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
zqc=${ZQC:-$root/build/stage/zqc}
opts=${ZQC_OPTS:-"-gen gcc -target linux-x86_64"}
lines=${1:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

now() { date +%s%N; }
# Seconds a command takes (it runs quietly), or "n/a" when it fails.
timed() {
    local start end
    local rc
    start=$(now)
    "$@" > /dev/null 2> /dev/null
    rc=$?
    end=$(now)
    [ "$rc" = 0 ] || { echo n/a; return; }
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'
}
# The shortest of three runs, which a busy machine disturbs least.
best() {
    local t b=n/a
    for _ in 1 2 3; do
        t=$(timed "$@")
        [ "$t" = n/a ] && { echo n/a; return; }
        b=$(awk -v a="$b" -v t="$t" 'BEGIN { print (a == "n/a" || t < a) ? t : a }')
    done
    echo "$b"
}
per100k() { # SECONDS
    [ "$1" = n/a ] && { echo n/a; return; }
    awk -v s="$1" -v n="$lines" 'BEGIN { printf "%.3f s", s * 100000 / n }'
}
ratio() { # A B
    { [ "$1" = n/a ] || [ "$2" = n/a ]; } && { echo n/a; return; }
    awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) print "n/a"; else printf "%.2f", a / b }'
}

# ---- 1. compile time ----

# Procedures of nine lines each, called from the module level.
awk -v n="$lines" 'BEGIN {
    procs = int((n - 2) / 10); if (procs < 1) procs = 1
    print "dim shared total as long" > "big.bas"
    print "typedef int int32;\nint32 total;" > "ref-big.c"
    for (i = 1; i <= procs; i++) {
        printf "sub proc%d(byval n as long)\n  dim a as long, b as long\n  a = n * %d + 3\n  b = a - n\n  if a > b then\n    total = total + a\n  end if\n  total = total + b\nend sub\n", i, i % 97 >> "big.bas"
        printf "void proc%d(int32 n)\n{\n  int32 a, b;\n  a = n * %d + 3;\n  b = a - n;\n  if (a > b)\n    total = total + a;\n  total = total + b;\n}\n", i, i % 97 >> "ref-big.c"
    }
    print "int main(void)\n{" >> "ref-big.c"
    for (i = 1; i <= procs; i++) {
        printf "proc%d(%d)\n", i, i >> "big.bas"
        printf "  proc%d(%d);\n", i, i >> "ref-big.c"
    }
    print "  return total & 1;\n}" >> "ref-big.c"
}'
actual=$(wc -l < big.bas)
lines=$actual
echo "compile time per 100 000 lines (generated program of $actual lines):"
t_r=$(timed "$zqc" $opts -r big.bas)
t_whole=$(timed "$zqc" $opts big.bas -x big)
t_o0=$(timed gcc -O0 -c ref-big.c -o big0.o)
t_o2=$(timed gcc -O2 -c ref-big.c -o big2.o)
printf "  %-28s %s\n" "zqc -r (C text only)" "$(per100k "$t_r")" \
    "zqc to an executable" "$(per100k "$t_whole")" \
    "gcc -O0 on equivalent C" "$(per100k "$t_o0")" \
    "gcc -O2 on equivalent C" "$(per100k "$t_o2")"
printf "  ratios: zqc -r / gcc -O0 %s, whole / gcc -O0 %s, whole / gcc -O2 %s\n" \
    "$(ratio "$t_r" "$t_o0")" "$(ratio "$t_whole" "$t_o0")" "$(ratio "$t_whole" "$t_o2")"

# One long sum of a variable: how the time grows with the terms.
printf "  %-28s" "zqc -r, sum of N terms"
for terms in 10000 20000 40000; do
    awk -v n="$terms" 'BEGIN {
        printf "dim x as long = 1\ndim y as long = x"
        for (i = 2; i <= n; i++) printf "+x"
        printf "\nprint y\n"
    }' > "sum$terms.bas"
    printf " %s: %s s" "$terms" "$(timed "$zqc" $opts -r "sum$terms.bas")"
done
echo

# One long concatenation of strings, each piece a temporary joined to the next.
printf "  %-28s" "zqc -r, N strings joined"
for terms in 10000 20000 40000; do
    awk -v n="$terms" 'BEGIN {
        printf "dim s as string = \"a\"\nprint len(s"
        for (i = 2; i <= n; i++) printf " + s"
        printf ")\n"
    }' > "concat$terms.bas"
    printf " %s: %s s" "$terms" "$(timed "$zqc" $opts -r "concat$terms.bas")"
done
echo

# Long chains through every backend: zqc's own time (-r) and the whole build
# to an executable, for N, 2N and 4N terms, with the ratios of the times at
# 4N and N (4.0 is linear).
chain_backends=("gas|-gen gas -target linux" "gas64|-gen gas64 -target linux-x86_64"
                "gcc|-gen gcc -target linux-x86_64" "llvm|-gen llvm -target linux-x86_64")
# chain SHAPE TERMS: the program of one chain of that shape
chain() {
    awk -v shape="$1" -v n="$2" 'BEGIN {
        print "dim as long x = 1, z = 0"
        if (shape == "andalso") {
            printf "if x"
            for (i = 2; i <= n; i++) printf " andalso x"
            print " then print \"yes\""
        } else if (shape == "orelse") {
            printf "print z"
            for (i = 2; i <= n; i++) printf " orelse z"
            print ""
        } else {
            printf "print iif(x, 1, 3)"
            for (i = 2; i <= n; i++) printf " ^ iif(x, 1, 3)"
            print ""
        }
    }'
}
echo "long chains, seconds for N terms: zqc -r / the whole build (ratios 4N/N, 4.00 is linear):"
for shape in "andalso|IF x ANDALSO x ... THEN" "orelse|PRINT z ORELSE z ..." "pow|PRINT IIF(..) ^ IIF(..) ^ ..."; do
    for b in "${chain_backends[@]}"; do
        printf "  %-32s %-6s" "${shape#*|}" "${b%%|*}"
        for terms in 2500 5000 10000; do
            chain "${shape%%|*}" "$terms" > "chain$terms.bas"
            t_r=$(timed "$zqc" ${b#*|} -r "chain$terms.bas")
            t_whole=$(timed "$zqc" ${b#*|} "chain$terms.bas" -x "chain$terms")
            [ "$terms" = 2500 ] && { first_r=$t_r; first_whole=$t_whole; }
            printf " %s: %s/%s" "$terms" "$t_r" "$t_whole"
        done
        printf " (4N/N: %s/%s)\n" "$(ratio "$t_r" "$first_r")" "$(ratio "$t_whole" "$first_whole")"
    done
done

# ---- 2. run time ----

cat > loop.bas <<'EOF'
dim i as long, j as long, s as long
for i = 1 to 20000
  for j = 1 to 10000
    s = s + (i xor j) and 7
  next
next
print s
EOF
cat > ref-loop.c <<'EOF'
#include <stdio.h>
int main(void) {
    volatile int dummy = 0; int s = 0;
    for (int i = 1; i <= 20000; i++)
        for (int j = 1; j <= 10000; j++) s = (s + (i ^ j)) & 7;
    printf("%d\n", s + dummy);
    return 0;
}
EOF
cat > call.bas <<'EOF'
function fib(byval n as long) as long
  if n < 2 then return n
  return fib(n - 1) + fib(n - 2)
end function
print fib(34)
EOF
cat > ref-call.c <<'EOF'
#include <stdio.h>
static int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }
int main(void) { printf("%d\n", fib(34)); return 0; }
EOF
cat > string.bas <<'EOF'
dim s as string, i as long, n as long
for i = 1 to 2000000
  s = "abc" + str(i mod 10)
  n = n + len(s + s)
next
print n
EOF
cat > ref-string.c <<'EOF'
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
int main(void) {
    long n = 0;
    for (int i = 1; i <= 2000000; i++) {
        char a[32], b[64];
        snprintf(a, sizeof a, "abc%d", i % 10);
        char *s = strdup(a);
        snprintf(b, sizeof b, "%s%s", s, s);
        n += (long)strlen(b);
        free(s);
    }
    printf("%ld\n", n);
    return 0;
}
EOF
# The backends whose programs are timed: a name and zqc's options.
backends=("gcc -O 2|-gen gcc -O 2 -target linux-x86_64"
          "gas64|-gen gas64 -target linux-x86_64"
          "gas|-gen gas -target linux")
echo "run time in seconds, the best of three (ratio to gcc -O2 on the same program in C):"
printf "  %-8s %-8s" "" "C -O2"
for b in "${backends[@]}"; do printf " %-16s" "${b%%|*}"; done
echo
for prog in loop call string; do
    t_c=n/a
    gcc -O2 "ref-$prog.c" -o "$prog-c" > /dev/null 2> /dev/null && t_c=$(best "./$prog-c")
    printf "  %-8s %-8s" "$prog" "$t_c"
    for b in "${backends[@]}"; do
        t_bas=n/a
        # The options split at blanks.
        if "$zqc" ${b#*|} "$prog.bas" -x "$prog-bas" > /dev/null 2> /dev/null; then
            t_bas=$(best "./$prog-bas")
        fi
        printf " %-16s" "$t_bas ($(ratio "$t_bas" "$t_c"))"
    done
    echo
done

# ---- 3. REDIM PRESERVE ----

cat > redim.bas <<'EOF'
dim a() as long, i as long, n as long, t as double
n = val(command(1))
t = timer
for i = 1 to n
  redim preserve a(1 to i)
  a(i) = i
next
t = timer - t
if ubound(a) = n and a(n) = n then print using "#.####"; t
EOF
printf "REDIM PRESERVE by one element, seconds for N steps:"
if "$zqc" $opts redim.bas -x redim > /dev/null 2> /dev/null; then
    for steps in 10000 20000 40000; do
        t=$(./redim "$steps" 2> /dev/null)
        printf " %s: %s" "$steps" "${t:-n/a}"
    done
    echo
else
    echo " n/a"
fi
