#!/usr/bin/env bash
# Runs the library tests of one folder: the module of a library is built
# three ways, as an object linked with the program, as a static library
# (-lib) and as a shared library (-dylib) that the program loads when it
# starts, through each backend configuration; every build must pass without
# a word from zqc or the tools, and the program must print what it should.
#
#   <name>.bas    the program (the main module); a first line
#                 "' configs: NAME ..." limits it to those configurations, a
#                 line "' shared configs: NAME ..." among its first lines the
#                 shared-library way (each limit names its reason beside it)
#   <name>.out    what the program prints on standard output, every way
#   <name>/       the library: one <lib>.bas module and the files it includes
#
# ZQC_CONFIGS (blank-separated names) picks some configurations.
#
# Usage: run-libraries.sh ZQC DIR [NAME...]
set -u
export LC_ALL=C
zqc=$(readlink -f "$1"); dir=$(readlink -f "$2"); shift 2

. "$(dirname "${BASH_SOURCE[0]}")/configs.sh"
. "$(dirname "${BASH_SOURCE[0]}")/runner-lib.sh"

# Runs the commands of one way of building in $work; a problem is left in
# the variable problem.
build_way() { # WAY COMMAND...
    local way=$1 out
    shift
    if ! out=$(cd "$work" && "$@" 2>&1); then
        problem="$way: $* failed:"$'\n'"$out"
    elif [ -n "$out" ]; then
        problem="$way: $* said:"$'\n'"$out"
    fi
}

run_one() { # NAME CONFIG
    local name=$1 config=$2 opts=() problem="" lib way shared
    read -r -a opts <<< "${config_opts[$config]}"
    lib=$(cd "$dir/$name" && ls *.bas | head -n 1)
    lib=${lib%.bas}
    shared=$(head -n 5 "$dir/$name.bas" | sed -n "s/^' *shared configs:\(.*\)/\1/p")
    for way in objects static shared; do
        if [ "$way" == shared ] && [ -n "$shared" ] && [[ " $shared " != *" $config "* ]]; then
            continue
        fi
        work=$(mktemp -d)
        cp "$dir/$name.bas" "$work/"
        cp -r "$dir/$name"/. "$work/"
        case $way in
        objects)
            build_way "$way" "$zqc" "${opts[@]}" -c "$lib.bas"
            [ -z "$problem" ] && build_way "$way" "$zqc" "${opts[@]}" -c "$name.bas" -m "$name"
            [ -z "$problem" ] && build_way "$way" "$zqc" "${opts[@]}" "$name.o" "$lib.o" -x prog ;;
        static)
            build_way "$way" "$zqc" "${opts[@]}" -lib "$lib.bas"
            [ -z "$problem" ] && build_way "$way" "$zqc" "${opts[@]}" "$name.bas" -l "$lib" -p . -x prog ;;
        shared)
            build_way "$way" "$zqc" "${opts[@]}" -dylib "$lib.bas"
            [ -z "$problem" ] && build_way "$way" "$zqc" "${opts[@]}" "$name.bas" -l "$lib" -p . -x prog ;;
        esac
        if [ -z "$problem" ]; then
            LD_LIBRARY_PATH=$work run_capped /dev/null ./prog
            problem=$(run_problem "$dir/$name.out" "$?")
            [ -n "$problem" ] && problem="$way: $problem"
        fi
        [ -n "$problem" ] && break
        rm -rf "$work"
    done
    finish_one "$dir/$name [$config]" "$problem"
}

run_folder "$@"
