#!/usr/bin/env bash
# Checks that field accesses address their storage directly in the 32-bit
# assembler output: every program <name>.bas of DIR with a <name>.addr is
# compiled with -gen gas -target linux -r. Each line of <name>.addr must
# appear in <name>.asm in this order (blanks around lines ignored, other
# lines may lie between), and no address taken with lea may be moved by a
# constant add right after it.
#
# Usage: address-fold.sh ZQC DIR
set -u
export LC_ALL=C
zqc=$(readlink -f "$1"); dir=$(readlink -f "$2")
. "$(dirname "${BASH_SOURCE[0]}")/runner-lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for list in "$dir"/*.addr; do
    name=$(basename "$list" .addr)
    cp "$dir/$name.bas" "$work/"
    problem=""
    if ! out=$(cd "$work" && "$zqc" -gen gas -target linux -r "$name.bas" 2>&1); then
        problem="zqc failed:"$'\n'"$out"$'\n'
    else
        tr -d '\r' < "$work/$name.asm" | sed 's/^[[:space:]]*//;s/[[:space:]]*$//' > "$work/asm.txt"
        # The expected lines, in order.
        line=0
        while IFS= read -r want || [ -n "$want" ]; do
            want=$(echo "$want" | sed 's/^[[:space:]]*//;s/[[:space:]]*$//')
            [ -z "$want" ] && continue
            found=$(tail -n +$((line + 1)) "$work/asm.txt" | grep -nxF -m1 -- "$want" | cut -d: -f1)
            if [ -z "$found" ]; then
                problem+="not found in order: $want"$'\n'
                break
            fi
            line=$((line + found))
        done < "$list"
        # An address computed as lea then add of a constant.
        pairs=$(awk '/^lea [a-z]+, / { reg = $2; sub(",", "", reg); prev = $0; next }
                     reg != "" && $0 ~ ("^add " reg ", -?[0-9]+$") { print prev " / " $0 }
                     { reg = "" }' "$work/asm.txt")
        [ -n "$pairs" ] && problem+="address moved after lea:"$'\n'"$pairs"$'\n'
    fi
    # Each part of the problem ends its own line.
    count_one "$dir/$name" "${problem%$'\n'}"
done
report
