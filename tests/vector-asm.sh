#!/usr/bin/env bash
# Checks that the vectoriser reaches the assembler output: every program
# <name>.bas of DIR with a <name>.vec is compiled to assembler for 32-bit
# linux with SSE, once with -vec 2 and once without. Each line of <name>.vec
# names an instruction that must appear in the first output and not in the
# second.
#
# Usage: vector-asm.sh ZQC DIR
set -u
export LC_ALL=C
zqc=$(readlink -f "$1"); dir=$(readlink -f "$2")
. "$(dirname "${BASH_SOURCE[0]}")/runner-lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for list in "$dir"/*.vec; do
    name=$(basename "$list" .vec)
    cp "$dir/$name.bas" "$work/"
    problem=""
    for mode in vec plain; do
        opts=(-gen gas -target linux -fpu sse -r)
        [ $mode = vec ] && opts+=(-vec 2)
        if ! out=$(cd "$work" && "$zqc" "${opts[@]}" "$name.bas" -o "$name.$mode.asm" 2>&1); then
            problem+="zqc failed ($mode):"$'\n'"$out"$'\n'
        fi
    done
    if [ -z "$problem" ]; then
        while read -r insn; do
            [ -z "$insn" ] && continue
            grep -qE "^[[:space:]]*$insn[[:space:]]" "$work/$name.vec.asm" ||
                problem+="$insn missing with -vec 2"$'\n'
            grep -qE "^[[:space:]]*$insn[[:space:]]" "$work/$name.plain.asm" &&
                problem+="$insn present without -vec"$'\n'
        done < "$list"
    fi
    # Each part of the problem ends its own line.
    count_one "$dir/$name" "${problem%$'\n'}"
done
report
