#!/usr/bin/env bash
# Runs the debugger tests of one folder: every <name>.bas there is compiled
# with -g through each configuration that writes debug information, gdb runs
# the program with the commands of <name>.gdb, and every line of
# <name>.expected must appear in what gdb prints. Every <name>.* file is
# copied beside the program (included files). Without gdb the run is skipped
# (exit 77).
#
# ZQC_CONFIGS (blank-separated names) picks some configurations.
#
# Usage: run-debug.sh ZQC DIR
set -u
export LC_ALL=C
command -v gdb > /dev/null || { echo "no gdb: skipped"; exit 77; }
zqc=$(readlink -f "$1"); dir=$(readlink -f "$2")

declare -A config_opts=(
    [llvm-linux]="-gen llvm -target linux"
    [llvm-linux-x86_64]="-gen llvm -target linux-x86_64"
)
configs=${ZQC_CONFIGS:-"llvm-linux llvm-linux-x86_64"}
. "$(dirname "${BASH_SOURCE[0]}")/runner-lib.sh"

run_one() { # NAME CONFIG
    local name=$1 config=$2 opts=() out problem="" line
    work=$(mktemp -d)
    cp "$dir/$name".* "$work/"
    read -r -a opts <<< "${config_opts[$config]}"
    if ! out=$(cd "$work" && "$zqc" "${opts[@]}" -g "$name.bas" -x prog 2>&1); then
        problem="zqc failed:"$'\n'"$out"
    else
        out=$(cd "$work" && timeout 60 gdb -nx -batch -x "$name.gdb" ./prog < /dev/null 2>&1)
        while IFS= read -r line; do
            if [[ "$out" != *"$line"* ]]; then
                problem="gdb did not print: $line"$'\n'"$out"
                break
            fi
        done < "$dir/$name.expected"
    fi
    finish_one "$dir/$name [$config]" "$problem"
}

for f in "$dir"/*.bas; do
    [ -e "$f" ] || continue
    for c in $configs; do run_one "$(basename "$f" .bas)" "$c"; done
done
report
