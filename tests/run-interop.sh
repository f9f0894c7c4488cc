#!/usr/bin/env bash
# Runs the mixed-language program tests of one folder: every <name>.bas there
# is compiled with its <name>.c (built by gcc for the configuration's CPU),
# linked, run and what it prints compared exactly, through each backend
# configuration, so that BASIC and C agree on how values cross a call.
#
#   <name>.bas    the BASIC module (the main module); a first line
#                 "' configs: NAME ..." limits it to those configurations
#   <name>.c      the C module linked with it
#   <name>.out    what the program prints on standard output
#
# ZQC_CONFIGS (blank-separated names) picks some configurations.
#
# Usage: run-interop.sh ZQC DIR [NAME...]
set -u
export LC_ALL=C
zqc=$(readlink -f "$1"); dir=$(readlink -f "$2"); shift 2

. "$(dirname "${BASH_SOURCE[0]}")/configs.sh"
declare -A config_cc=(
    [gcc-linux]="-m32" [gas-linux]="-m32" [gas-linux-sse]="-m32" [llvm-linux]="-m32"
    [gcc-linux-x86_64]="-m64" [gas64-linux-x86_64]="-m64" [llvm-linux-x86_64]="-m64"
    [gcc-linux-O2]="-m32" [llvm-linux-O2]="-m32"
    [gcc-linux-x86_64-O2]="-m64" [llvm-linux-x86_64-O2]="-m64"
)
# Every configuration but the vectorising one, whose calls are those of gas-linux-sse.
all_configs="gcc-linux gcc-linux-x86_64 gas-linux gas-linux-sse gas64-linux-x86_64 llvm-linux llvm-linux-x86_64"
all_configs+=" gcc-linux-O2 gcc-linux-x86_64-O2 llvm-linux-O2 llvm-linux-x86_64-O2"
configs=${ZQC_CONFIGS:-$all_configs}
. "$(dirname "${BASH_SOURCE[0]}")/runner-lib.sh"

run_one() { # NAME CONFIG
    local name=$1 config=$2 opts=() out rc problem=""
    work=$(mktemp -d)
    cp "$dir/$name.bas" "$dir/$name.c" "$work/"
    read -r -a opts <<< "${config_opts[$config]}"
    if ! out=$(cd "$work" && gcc ${config_cc[$config]} -O1 -Wall -Wextra -c "$name.c" -o "$name-c.o" 2>&1); then
        problem="gcc failed:"$'\n'"$out"
    elif ! out=$(cd "$work" && "$zqc" "${opts[@]}" "$name.bas" "$name-c.o" -x prog 2>&1); then
        problem="zqc failed:"$'\n'"$out"
    else
        problem=$(tool_problem "$out")
    fi
    if [ -z "$problem" ]; then
        run_capped /dev/null ./prog
        rc=$?
        problem=$(run_problem "$dir/$name.out" "$rc")
    fi
    finish_one "$dir/$name [$config]" "$problem"
}

run_folder "$@"
