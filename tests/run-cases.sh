#!/usr/bin/env bash
# Runs the outside tests of one folder: every <name>.bas there is one case.
#
#   <name>.bas       the source (copied, with every <name>.* file and a <name>/
#                    folder of fixtures, into a fresh temporary directory)
#   <name>.args      optional: the zqc arguments on one line, split at blanks
#                    (default: "<name>.bas"); each further line is one more
#                    run of zqc in the same directory (the same source through
#                    every backend, say)
#   <name>.expected  what zqc prints on stdout, then "-- exit N" (124 when zqc
#                    ran past its time limit of 60 seconds), for each run in
#                    turn; optionally
#                    followed by "-- run PROGRAM [ARGS]", the program's stdout
#                    and another "-- exit N"
#   <name>.pp.expected  optional: the preprocessed output <name>.pp.bas that
#                    -pp writes, its CR LF line ends read as LF
#
# Usage: run-cases.sh ZQC DIR [NAME...]
set -u
zqc=$(readlink -f "$1"); dir=$(readlink -f "$2"); shift 2
. "$(dirname "${BASH_SOURCE[0]}")/runner-lib.sh"

run_case() {
    local name=$1 work args out rc expect got section line runs
    work=$(mktemp -d)
    cp -r "$dir/$name".* "$work/"
    [ -d "$dir/$name" ] && cp -r "$dir/$name" "$work/"
    if [ -f "$dir/$name.args" ]; then
        mapfile -t runs < "$dir/$name.args"
    else
        runs=("$name.bas")
    fi
    # Names of files in the case's directory (included files are named by
    # their full path) are shown relative to it.
    # A compile that never ends fails the case instead of hanging the run.
    got=""
    for line in "${runs[@]}"; do
        read -r -a args <<< "$line"
        [ -n "$got" ] && got+=$'\n'
        got+=$(cd "$work" && timeout 60 "$zqc" "${args[@]}" < /dev/null 2>&1 | head -c 1048576 | sed "s|$work/||g"; echo "-- exit ${PIPESTATUS[0]}")
    done
    # A "-- run" line names the program to run once zqc has finished.
    section=$(sed -n '/^-- run /{s/^-- run //;p;q}' "$dir/$name.expected")
    if [ -n "$section" ]; then
        local prog=($section)
        got+=$'\n'"-- run $section"$'\n'
        got+=$(cd "$work" && timeout 20 "./${prog[0]}" "${prog[@]:1}" < /dev/null 2>&1 | head -c 1048576
               echo "-- exit ${PIPESTATUS[0]}")
    fi
    if [ -f "$dir/$name.pp.expected" ]; then
        got+=$'\n'"-- $name.pp.bas"$'\n'
        got+=$(tr -d '\r' < "$work/$name.pp.bas" 2>&1)
    fi
    expect=$(cat "$dir/$name.expected")
    if [ -f "$dir/$name.pp.expected" ]; then
        expect+=$'\n'"-- $name.pp.bas"$'\n'
        expect+=$(cat "$dir/$name.pp.expected")
    fi
    local problem=""
    [ "$got" == "$expect" ] || problem=$(diff <(echo "$expect") <(echo "$got") | head -40)
    finish_one "$dir/$name" "$problem"
}

collect_names "$@"
if [ ${#names[@]} -eq 0 ]; then
    echo "no cases in $dir"
    exit 1
fi
for n in "${names[@]}"; do run_case "$n"; done
report
