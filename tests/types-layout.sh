#!/usr/bin/env bash
# Lays out the structures of layout/structs.txt with zqc and with gcc, on
# the 32-bit and the 64-bit linux target, and compares: each field's offset
# (a bitfield's bytes after it is set to all ones in a zeroed structure),
# the size and the alignment (the offset in a structure that puts a byte
# before it). The 32-bit programs are built by the x86 backend; the 64-bit
# ones by the C backend, whose structures with bitfields are byte arrays
# that C aligns to 1, so there their alignment is not compared.
#
# Usage: types-layout.sh ZQC
set -u
export LC_ALL=C
zqc=$(readlink -f "$1"); table=$(dirname "$(readlink -f "$0")")/layout/structs.txt
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
[ -n "${KEEP:-}" ] && trap - EXIT && echo "$work"
cd "$work" || exit 1

btype() { echo "${1^^}"; }
ctype() {
    case $1 in
    byte) echo "signed char";; ubyte) echo "unsigned char";; short) echo short;;
    ushort) echo "unsigned short";; long) echo int;; ulong) echo unsigned;;
    longint) echo "long long";; ulongint) echo "unsigned long long";;
    integer) echo intptr_t;; single) echo float;; double) echo double;;
    esac
}

gen() { # BAS C WRAP-BITFIELD-STRUCTS
local bas=$1 c=$2 wrapbits=$3
: > "$bas"
printf '#include <stdio.h>\n#include <stddef.h>\n#include <stdint.h>\n#include <string.h>\n' > "$c"
printf 'static void dump(const char *s, const char *f, const unsigned char *p, int n) {\n' >> "$c"
printf '    printf("%%s.%%s", s, f);\n    for (int i = 0; i < n; i++) printf(" %%02X", p[i]);\n    printf("\\n");\n}\nint main(void) {\n' >> "$c"
main_c=""; main_b=""
while read -r name fields; do
    [[ -z $name || $name == \#* ]] && continue
    echo "TYPE $name" >> "$bas"
    echo "struct $name {" >> "$c"
    for f in $fields; do
        IFS=: read -r fn ft fb <<< "$f"
        if [ -n "$fb" ]; then
            echo "    $fn : $fb AS $(btype "$ft")" >> "$bas"
            echo "    $(ctype "$ft") $fn : $fb;" >> "$c"
        else
            echo "    $fn AS $(btype "$ft")" >> "$bas"
            echo "    $(ctype "$ft") $fn;" >> "$c"
        fi
    done
    echo "END TYPE" >> "$bas"
    echo "};" >> "$c"
    main_b+="DIM v$name(1) AS $name"$'\n'"p0 = @v$name(0): p1 = @v$name(1)"$'\n'
    main_b+="PRINT \"$name size\"; p1 - p0"$'\n'
    main_c+="    { struct $name v[2]; memset(v, 0, sizeof v);"$'\n'
    main_c+="      printf(\"$name size %d\\n\", (int)sizeof(struct $name));"$'\n'
    if [[ $wrapbits == 1 || $fields != *:*:* ]]; then
        printf 'TYPE W%s\n    c AS BYTE\n    t AS %s\nEND TYPE\n' "$name" "$name" >> "$bas"
        printf 'struct W%s { char c; struct %s t; };\n' "$name" "$name" >> "$c"
        main_b+="DIM w$name AS W$name: pw = @w$name: pt = @w$name.t"$'\n'
        main_b+="PRINT \"$name align\"; pt - pw"$'\n'
        main_c+="      printf(\"$name align %d\\n\", (int)offsetof(struct W$name, t));"$'\n'
    fi
    for f in $fields; do
        IFS=: read -r fn ft fb <<< "$f"
        if [ -n "$fb" ]; then
            main_b+="CLEAR v$name(0), 0, 2 * (p1 - p0)"$'\n'
            main_b+="v$name(0).$fn = (1ULL SHL $fb) - 1"$'\n'
            main_b+="PRINT \"$name.$fn\";: FOR i AS INTEGER = 0 TO p1 - p0 - 1: PRINT \" \"; HEX(p0[i], 2);: NEXT: PRINT"$'\n'
            main_c+="      memset(v, 0, sizeof v); v[0].$fn = ~0ULL; dump(\"$name\", \"$fn\", (unsigned char *)v, sizeof(struct $name));"$'\n'
        else
            main_b+="pf = @v$name(0).$fn: PRINT \"$name.$fn at\"; pf - p0"$'\n'
            main_c+="      printf(\"$name.$fn at %d\\n\", (int)offsetof(struct $name, $fn));"$'\n'
        fi
    done
    main_c+="    }"$'\n'
done < "$table"
{ echo "DIM AS UBYTE PTR p0, p1, pw, pt, pf"; echo "$main_b"; } >> "$bas"
printf '%s    return 0;\n}\n' "$main_c" >> "$c"
}

fail=0
for cpu in 32 64; do
    target=linux gen=gas wrap=1
    [ $cpu = 64 ] && target=linux-x86_64 gen=gcc wrap=0
    bas=t$cpu.bas c=t$cpu.c
    gen "$bas" "$c" $wrap
    if ! gcc -m$cpu -w -o c$cpu "$c" 2> gcc.err; then
        echo "skipped -m$cpu: gcc cannot build 32-bit programs here"; continue
    fi
    ./c$cpu > want$cpu.txt
    if ! "$zqc" -gen $gen -target $target "$bas" -x b$cpu > zqc$cpu.txt 2>&1; then
        echo "FAIL zqc -target $target:"; cat zqc$cpu.txt; fail=1; continue
    fi
    ./b$cpu | tr -s ' ' > got$cpu.txt
    tr -s ' ' < want$cpu.txt > want$cpu.norm
    if diff want$cpu.norm got$cpu.txt > diff$cpu.txt; then
        echo "pass -m$cpu: $(wc -l < want$cpu.txt) lines"
    else
        echo "FAIL -m$cpu (< gcc, > zqc):"; cat diff$cpu.txt; fail=1
    fi
done
exit $fail
