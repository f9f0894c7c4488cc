#!/usr/bin/env bash
# Runs the debugger tests of one folder: every <name>.gdb there is one test.
# The program is built with -g through each configuration that gives gdb
# debug information, gdb runs it with the commands of <name>.gdb, and every
# line of <name>.expected must appear in what gdb prints.
#
#   <name>.gdb       the gdb commands
#   <name>.expected  lines gdb must print (each found anywhere in its output)
#   <name>.bas       the program, built as "<name>.bas"; or
#   <name>.args      the zqc arguments on one line, split at blanks, when the
#                    program is built from other files (a <name>/ folder)
#
# A line of the commands or of the expected lines that starts with backend
# names in brackets ("[gcc] print K$1", "[gas llvm] print K") is taken only
# for those backends: gdb sees the C backend's variables under their C names
# (K$1, TOTAL$), and the backends describe some types differently.
#
# Every <name>.* file and a <name>/ folder of fixtures are copied beside the
# program. The stabs of the x86 backend name no language gdb knows, so gdb
# runs with "set language c" there, as the README tells a user to.
# Without gdb the run is skipped (exit 77).
#
# ZQC_CONFIGS (blank-separated names) picks some configurations.
#
# Usage: run-debug.sh ZQC DIR
set -u
export LC_ALL=C
command -v gdb > /dev/null || { echo "no gdb: skipped"; exit 77; }
zqc=$(readlink -f "$1"); dir=$(readlink -f "$2")

declare -A config_opts=(
    [gcc-linux]="-gen gcc -target linux"
    [gcc-linux-x86_64]="-gen gcc -target linux-x86_64"
    [gas-linux]="-gen gas -target linux"
    [llvm-linux]="-gen llvm -target linux"
    [llvm-linux-x86_64]="-gen llvm -target linux-x86_64"
)
configs=${ZQC_CONFIGS:-"gcc-linux gcc-linux-x86_64 gas-linux llvm-linux llvm-linux-x86_64"}
. "$(dirname "${BASH_SOURCE[0]}")/runner-lib.sh"

# The lines of FILE meant for BACKEND, without their brackets.
lines_for() { # FILE BACKEND
    local line
    while IFS= read -r line || [ -n "$line" ]; do
        if [[ $line =~ ^\[([a-z0-9 ]+)\]\ (.*)$ ]]; then
            [[ " ${BASH_REMATCH[1]} " == *" $2 "* ]] && printf '%s\n' "${BASH_REMATCH[2]}"
        else
            printf '%s\n' "$line"
        fi
    done < "$1"
}

run_one() { # NAME CONFIG
    local name=$1 config=$2 backend=${2%%-*} opts=() args=() gdb_opts=() out problem="" line
    work=$(mktemp -d)
    cp -r "$dir/$name".* "$work/"
    [ -d "$dir/$name" ] && cp -r "$dir/$name" "$work/"
    read -r -a opts <<< "${config_opts[$config]}"
    if [ -f "$dir/$name.args" ]; then
        read -r -a args < "$dir/$name.args"
    else
        args=("$name.bas")
    fi
    [ "$backend" = gas ] && gdb_opts=(-ex "set language c")
    lines_for "$dir/$name.gdb" "$backend" > "$work/commands.gdb"
    if ! out=$(cd "$work" && "$zqc" "${opts[@]}" -g "${args[@]}" -x prog 2>&1); then
        problem="zqc failed:"$'\n'"$out"
    else
        problem=$(tool_problem "$out")
    fi
    if [ -z "$problem" ]; then
        out=$(cd "$work" && timeout 60 gdb -nx -batch "${gdb_opts[@]}" -x commands.gdb ./prog \
              < /dev/null 2>&1)
        while IFS= read -r line; do
            if [[ "$out" != *"$line"* ]]; then
                problem="gdb did not print: $line"$'\n'"$out"
                break
            fi
        done < <(lines_for "$dir/$name.expected" "$backend")
    fi
    finish_one "$dir/$name [$config]" "$problem"
}

for f in "$dir"/*.gdb; do
    [ -e "$f" ] || continue
    name=$(basename "$f" .gdb)
    [[ $name == *.* ]] && continue
    for c in $configs; do
        if [ -z "${config_opts[$c]+set}" ]; then
            echo "FAIL: $dir/$name: unknown configuration $c"; fail=$((fail + 1)); continue
        fi
        run_one "$name" "$c"
    done
done
report
