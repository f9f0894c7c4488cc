#!/usr/bin/env bash
# The differential check: for each seed, zqc-progen writes a program whose
# output the language fixes; it is built and run through every configuration,
# and the seed fails when any configuration prints something else (or ends
# with another status) than the rest, or refuses a program the others build.
#
# A failing seed's folder is kept (its path is printed): the program as
# prog.bas, and per configuration NAME.out (what it printed, then its exit
# status) or NAME.zqc (what zqc said when it refused). The first lines where
# each configuration differs from the majority are printed too.
#
# Usage: run-diff.sh ZQC PROGEN [--seeds A-B|A,B,...] [--without FEATURE,...]
#        [--keep DIR]
#   --seeds    the seeds to run (default 1-10); ranges and lists mix: 1-5,9
#   --without  features the generator leaves out (names as in its header)
#   --keep     where failing seeds' folders go (default: a new temporary one)
# ZQC_CONFIGS (blank-separated names) picks configurations, as for the
# program tests.
set -u
export LC_ALL=C
zqc=$(readlink -f "$1"); progen=$(readlink -f "$2"); shift 2
seeds="1-10" without="" keep=""
while [ $# -gt 0 ]; do
    case $1 in
    --seeds) seeds=$2; shift 2 ;;
    --without) without=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    *) echo "run-diff.sh: unknown option $1"; exit 2 ;;
    esac
done
dir=""
. "$(dirname "${BASH_SOURCE[0]}")/configs.sh"
. "$(dirname "${BASH_SOURCE[0]}")/runner-lib.sh"

# The seeds of a list of numbers and ranges, one a line.
expand_seeds() { # SPEC
    local part
    for part in ${1//,/ }; do
        if [[ $part =~ ^([0-9]+)-([0-9]+)$ ]]; then
            seq "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
        else
            echo "$part"
        fi
    done
}

# Builds and runs prog.bas of the folder through the configuration; leaves
# CONFIG.out (stdout and the exit status) or CONFIG.zqc (zqc's refusal).
build_and_run() { # CONFIG EXTRA_OPTS...
    local config=$1 opts=() rc
    shift
    read -r -a opts <<< "${config_opts[$config]}"
    if ! (cd "$work" && "$zqc" "${opts[@]}" "$@" prog.bas -x "prog-$config" > "$config.zqc" 2>&1); then
        return
    fi
    rm -f "$work/$config.zqc"
    run_capped /dev/null "./prog-$config"
    rc=$?
    { cat "$work/stdout"; echo "exit status $rc"; } > "$work/$config.out"
    rm -f "$work/prog-$config" "$work/stdout" "$work/stderr"
}

# The problem of one seed's folder, or nothing when every configuration agrees.
compare_configs() {
    local c sum best="" count=0 refused="" built=""
    declare -A votes=()
    for c in $configs; do
        if [ -f "$work/$c.zqc" ]; then
            refused+=" $c"
            continue
        fi
        if [ ! -f "$work/$c.out" ]; then
            echo "$c left no output"
            continue
        fi
        built+=" $c"
        sum=$(md5sum < "$work/$c.out")
        votes[$sum]=$(( ${votes[$sum]:-0} + 1 ))
        if [ "${votes[$sum]}" -gt "$count" ]; then count=${votes[$sum]}; best=$c; fi
    done
    if [ -z "$built" ]; then
        echo "every configuration refuses the program:"
        head -5 "$work/${configs%% *}.zqc"
        return
    fi
    for c in $refused; do
        echo "$c refuses it:"
        head -5 "$work/$c.zqc"
    done
    for c in $built; do
        if ! cmp -s "$work/$best.out" "$work/$c.out"; then
            echo "$c differs from $best:"
            diff "$work/$best.out" "$work/$c.out" | head -6
        fi
    done
}

# The seed's program through every configuration.
run_seed() { # SEED
    local seed=$1 c opts_line extra=() problem
    work=$(mktemp -d)
    if ! "$progen" "$seed" ${without:+-without "$without"} > "$work/prog.bas"; then
        finish_one "seed $seed" "zqc-progen failed"
        return
    fi
    opts_line=$(grep -m1 "^' opts:" "$work/prog.bas")
    read -r -a extra <<< "${opts_line#\' opts:}"
    for c in $configs; do
        build_and_run "$c" "${extra[@]}"
    done
    problem=$(compare_configs)
    if [ -n "$problem" ]; then
        local kept
        if [ -n "$keep" ]; then
            mkdir -p "$keep"
            kept=$keep/seed-$seed
            rm -rf "$kept"
            mv "$work" "$kept"
            work=""
        else
            kept=$work
            work=""
        fi
        problem="kept in $kept"$'\n'"$problem"
    fi
    finish_one "seed $seed" "$problem"
}

for seed in $(expand_seeds "$seeds"); do
    run_seed "$seed"
done
report
