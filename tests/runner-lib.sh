# Shared by the outside test runners (sourced, never run): the count of
# passes and failures, the temporary folder a test runs in, the names of a
# folder's tests, the configurations a program asks for, a program run with
# its output capped, and the closing report.
#
# A runner sets zqc and dir first; a runner of configurations also sets
# config_opts (NAME -> zqc options) and configs (the names ZQC_CONFIGS
# leaves), and defines run_one NAME CONFIG.

pass=0; fail=0
work=""
trap '[ -n "$work" ] && rm -rf "$work"' EXIT

# The names given, or every <name>.bas of the folder, into the array names.
collect_names() { # [NAME...]
    if [ $# -gt 0 ]; then
        names=("$@")
    else
        names=()
        local f
        for f in "$dir"/*.bas; do [ -e "$f" ] && names+=("$(basename "$f" .bas)"); done
    fi
}

# The configurations a program asks for on its first line, or all of them.
wanted_configs() { # FILE
    local first
    first=$(head -n 1 "$1")
    if [[ $first =~ ^\'[[:space:]]*configs:(.*)$ ]]; then
        echo "${BASH_REMATCH[1]}"
    else
        echo "$configs"
    fi
}

# Every program of names through each configuration it asks for; one left
# out through ZQC_CONFIGS is skipped.
run_configs() {
    local n c
    for n in "${names[@]}"; do
        for c in $(wanted_configs "$dir/$n.bas"); do
            if [ -z "${config_opts[$c]+set}" ]; then
                echo "FAIL: $dir/$n: unknown configuration $c"; fail=$((fail + 1)); continue
            fi
            [[ " $configs " == *" $c "* ]] && run_one "$n" "$c"
        done
    done
}

# The programs of the folder (or the names given) through each configuration
# they ask for, then the closing report.
run_folder() { # [NAME...]
    collect_names "$@"
    if [ ${#names[@]} -eq 0 ]; then
        echo "no programs in $dir"
        exit 1
    fi
    run_configs
    report
}

# Runs PROGRAM in the test's folder with INPUT as its standard input; what it
# prints is cut at 1 MiB in $work/stdout, so a loop that never ends cannot
# fill the disk before its timeout; its standard error goes to $work/stderr.
# The program's exit status is returned.
run_capped() { # INPUT PROGRAM [ARGS...]
    local input=$1
    shift
    (cd "$work" && timeout 20 "$@" < "$input" 2> stderr | head -c 1048576 > stdout
     exit "${PIPESTATUS[0]}")
}

# What is wrong with a run that should have printed EXPECTED and ended with
# status 0: nothing, or the difference or the status with its standard error.
run_problem() { # EXPECTED STATUS
    if ! diff -u "$1" "$work/stdout" > "$work/diff"; then
        echo "stdout differs:"
        head -40 "$work/diff"
    elif [ "$2" != 0 ]; then
        echo "exit status $2; stderr:"
        head -20 "$work/stderr"
    fi
}

# The lines of zqc's OUTPUT that are none of its own diagnostics: an error
# line ("a.bas(12) error 41: ...", "error 292: ..." from option settling,
# "error: ..." from #ERROR) or a warning line ("a.bas(12) warning 18(2): ...",
# "error warning" under -w error). Anything else was printed by a tool zqc
# ran (gcc, llc, as, ld) about the code we wrote, which a build must not
# leave unseen.
tool_output() { # OUTPUT
    [ -n "$1" ] || return 0
    printf '%s\n' "$1" |
        grep -Ev '^(.*\([0-9]*\) )?error( [0-9]+)?: |^.*\([0-9]*\)( error)? warning [0-9]+\([0-9]+\): '
    return 0
}

# What is wrong with a build that passed and printed OUTPUT: nothing, or
# what the tools said.
tool_problem() { # OUTPUT
    local said
    said=$(tool_output "$1")
    [ -z "$said" ] || printf 'zqc passed, but a tool said:\n%s\n' "$(printf '%s\n' "$said" | head -20)"
}

# Counts the test as passed when PROBLEM is empty, else as failed with the
# label and the problem printed.
count_one() { # LABEL PROBLEM
    if [ -z "$2" ]; then
        pass=$((pass + 1))
    else
        fail=$((fail + 1))
        echo "FAIL: $1"
        echo "$2"
    fi
}

# The test counted, then its folder removed.
finish_one() { # LABEL PROBLEM
    count_one "$1" "$2"
    rm -rf "$work"
    work=""
}

# The closing line; the status is the runner's.
report() {
    echo "$pass passed, $fail failed"
    [ $fail -eq 0 ]
}
