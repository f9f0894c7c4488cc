#!/usr/bin/env bash
# Runs the program tests of one folder: every <name>.bas there is compiled,
# linked and run through each backend configuration, and what it prints is
# compared exactly.
#
#   <name>.bas    the program (copied, with every <name>.* file and a <name>/
#                 folder of fixtures, into a fresh temporary directory). A first
#                 line "' configs: NAME ..." limits it to those configurations.
#   <name>.out    what the program prints on standard output
#   <name>.in     optional: its standard input (else /dev/null)
#   <name>.opts   optional: more zqc options on one line, split at blanks
#   <name>.args   optional: the program's own arguments on one line
#   <name>.err    optional: what it prints on standard error (else not checked)
#   <name>.exit   optional: its exit status (else 0)
#   <name>.ppm    optional: the image a graphics program leaves on its visible
#                 page (binary PPM), written where ZQ_GFX_DUMP points when the
#                 program ends and compared byte for byte; programs run
#                 without DISPLAY, so a graphics screen stays headless
#
# A build that passes must print nothing but zqc's own diagnostics: a word
# from a tool zqc ran (a gcc or llc warning about the code we wrote) fails
# the program.
#
# The configurations are the backends that build programs today; ZQC_CONFIGS
# (blank-separated names) picks some of them.
#
# Usage: run-programs.sh ZQC DIR [NAME...]
set -u
export LC_ALL=C
zqc=$(readlink -f "$1"); dir=$(readlink -f "$2"); shift 2

. "$(dirname "${BASH_SOURCE[0]}")/configs.sh"
. "$(dirname "${BASH_SOURCE[0]}")/runner-lib.sh"

run_one() { # NAME CONFIG
    local name=$1 config=$2 opts=() args=() out rc expect_rc=0 input=/dev/null
    work=$(mktemp -d)
    cp -r "$dir/$name".* "$work/"
    [ -d "$dir/$name" ] && cp -r "$dir/$name" "$work/"
    read -r -a opts <<< "${config_opts[$config]}"
    if [ -f "$dir/$name.opts" ]; then
        local more; read -r -a more < "$dir/$name.opts"; opts+=("${more[@]}")
    fi
    [ -f "$dir/$name.args" ] && read -r -a args < "$dir/$name.args"
    [ -f "$dir/$name.in" ] && input=$dir/$name.in
    [ -f "$dir/$name.exit" ] && expect_rc=$(cat "$dir/$name.exit")
    local problem=""
    if ! out=$(cd "$work" && "$zqc" "${opts[@]}" "$name.bas" -x prog 2>&1); then
        problem="zqc failed:"$'\n'"$out"
    else
        problem=$(tool_problem "$out")
    fi
    if [ -z "$problem" ]; then
        local dump=""
        [ -f "$dir/$name.ppm" ] && dump=$work/dump.ppm
        (unset ZQ_GFX_DUMP DISPLAY && { [ -z "$dump" ] || export ZQ_GFX_DUMP=$dump; } &&
         run_capped "$input" ./prog "${args[@]}")
        rc=$?
        if ! diff -u "$dir/$name.out" "$work/stdout" > "$work/diff"; then
            problem="stdout differs:"$'\n'"$(head -40 "$work/diff")"
        elif [ -f "$dir/$name.err" ] && ! diff -u "$dir/$name.err" "$work/stderr" > "$work/diff"; then
            problem="stderr differs:"$'\n'"$(head -40 "$work/diff")"
        elif [ "$rc" != "$expect_rc" ]; then
            problem="exit status $rc, expected $expect_rc; stderr:"$'\n'"$(head -20 "$work/stderr")"
        elif [ -n "$dump" ] && ! cmp -s "$dir/$name.ppm" "$dump"; then
            if [ -f "$dump" ]; then
                problem="the image differs from $name.ppm: $(cmp "$dir/$name.ppm" "$dump" 2>&1 | head -1)"
            else
                problem="the program wrote no image to ZQ_GFX_DUMP"
            fi
        fi
    fi
    finish_one "$dir/$name [$config]" "$problem"
}

run_folder "$@"
