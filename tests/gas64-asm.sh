#!/usr/bin/env bash
# Outside tests of the 64-bit backend's text: every <name>.bas in the folder
# is compiled with the zqc arguments of <name>.args (one line).
#
#   <name>.expected  lines that must appear in <name>.asm in this order
#                    (blanks around each line ignored; other lines may lie
#                    between them)
#   <name>.records   for a program built with -g: its debug records, decoded
#                    from the .dbgdat and .dbgstr sections of the linked
#                    program as "type description text value", one a line;
#                    each line of the file is a pattern (* and ? as in the
#                    shell) that must match a record, in this order
#   <name>.out       optional: what the built program prints
#   <name>.then      optional: a second zqc command line (one line), run in
#                    the same folder after the first, that builds the
#                    program (the first one building a library, say);
#                    fixtures for it go in a <name>/ folder, copied beside
#                    the test; the program runs with the folder as its
#                    shared library path
#
# Usage: gas64-asm.sh ZQC DIR [NAME...]
set -u
export LC_ALL=C
zqc=$(readlink -f "$1"); dir=$(readlink -f "$2"); shift 2
. "$(dirname "${BASH_SOURCE[0]}")/runner-lib.sh"

# Checks that the lines of EXPECTED match lines of GOT in order; MODE "exact"
# compares trimmed lines, "glob" takes each expected line as a pattern.
in_order() { # MODE EXPECTED GOT
    local mode=$1 want got_line found
    local -a got
    if [ ! -f "$3" ]; then
        echo "not written: ${3##*/}"
        return 1
    fi
    mapfile -t got < "$3"
    local i=0
    while IFS= read -r want || [ -n "$want" ]; do
        want=$(echo "$want" | sed 's/^[[:space:]]*//;s/[[:space:]]*$//')
        [ -z "$want" ] && continue
        found=0
        while [ $i -lt ${#got[@]} ]; do
            got_line=$(echo "${got[$i]}" | sed 's/^[[:space:]]*//;s/[[:space:]]*$//')
            i=$((i + 1))
            if [ "$mode" = exact ] && [ "$got_line" == "$want" ]; then found=1; break; fi
            # shellcheck disable=SC2053
            if [ "$mode" = glob ] && [[ $got_line == $want ]]; then found=1; break; fi
        done
        if [ $found -eq 0 ]; then
            echo "not found in order: $want"
            return 1
        fi
    done < "$2"
    return 0
}

# The debug records of a linked program, one "type desc text value" a line.
decode_records() { # PROGRAM
    objcopy -O binary --only-section=.dbgdat "$1" dat.bin || return 1
    objcopy -O binary --only-section=.dbgstr "$1" str.bin || return 1
    local w v off type desc text
    od -An -v -t d8 -w16 dat.bin | while read -r w v; do
        off=$((w & 0xffffffff)); type=$(((w >> 32) & 0xffff)); desc=$(((w >> 48) & 0xffff))
        [ $desc -gt 32767 ] && desc=$((desc - 65536))
        text=""
        [ $off -gt 0 ] && text=$(tail -c +$((off + 1)) str.bin | tr '\0' '\n' | head -n 1)
        echo "$type $desc $text $v"
    done
}

run_one() { # NAME
    local name=$1 args problem=""
    work=$(mktemp -d)
    cp -r "$dir/$name".* "$work/"
    [ -d "$dir/$name" ] && cp -r "$dir/$name"/. "$work/"
    read -r -a args < "$dir/$name.args"
    if ! out=$(cd "$work" && "$zqc" "${args[@]}" 2>&1); then
        problem="zqc failed:"$'\n'"$out"
    elif [ -f "$dir/$name.then" ]; then
        read -r -a args < "$dir/$name.then"
        if ! out=$(cd "$work" && "$zqc" "${args[@]}" 2>&1); then
            problem="zqc failed on the second line:"$'\n'"$out"
        fi
    fi
    if [ -z "$problem" ] && [ -f "$dir/$name.expected" ]; then
        problem=$(in_order exact "$dir/$name.expected" "$work/$name.asm")
    fi
    if [ -z "$problem" ] && [ -f "$dir/$name.records" ]; then
        (cd "$work" && decode_records prog > records.txt)
        problem=$(in_order glob "$dir/$name.records" "$work/records.txt")
        [ -n "$problem" ] && problem+=$'\n'"records:"$'\n'"$(head -80 "$work/records.txt")"
    fi
    if [ -z "$problem" ] && [ -f "$dir/$name.out" ]; then
        (cd "$work" && LD_LIBRARY_PATH=. timeout 20 ./prog < /dev/null 2>&1 | head -c 65536 > stdout)
        diff -u "$dir/$name.out" "$work/stdout" > "$work/diff" || problem="output differs:"$'\n'"$(head -20 "$work/diff")"
    fi
    finish_one "$dir/$name" "$problem"
}

collect_names "$@"
for n in "${names[@]}"; do run_one "$n"; done
report
