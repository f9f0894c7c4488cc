#!/bin/sh
# A stand-in for an external tool (as, ar, ld, gcc, llc, dlltool, cxbe,
# dxe3gen, windres): it appends how it was called to $FAKE_TOOL_LOG (default
# fake-tools.log in the current directory): a line "tool: NAME", one line
# "arg: WORD" per argument, and for an @file argument the file's contents
# between "response:" and "end response".
# It creates the file named after -o (also inside a response file), 1024
# zero bytes, and the .def file named after --output-def; "--version" prints
# $FAKE_LD_VERSION (default a GNU ld line). It exits with $FAKE_EXIT_<name>,
# else $FAKE_TOOL_EXIT, else 0.
name=$(basename "$0")
log=${FAKE_TOOL_LOG:-fake-tools.log}
if [ "$1" = "--version" ]; then
    echo "${FAKE_LD_VERSION:-GNU ld (fake) 2.40}"
    exit 0
fi
{
    echo "tool: $name"
    for a in "$@"; do
        echo "arg: $a"
        case $a in
        @*) echo "response:"; cat "${a#@}"; echo "end response" ;;
        esac
    done
} >> "$log"
out=""
def=""
prev=""
for a in "$@"; do
    [ "$prev" = "-o" ] && out=$a
    prev=$a
    case $a in
    @*)
        out=$(sed -n 's/^-o "\([^"]*\)".*/\1/p; s/.* -o "\([^"]*\)".*/\1/p' "${a#@}" | head -n 1)
        def=$(sed -n 's/.* --output-def "\([^"]*\)".*/\1/p' "${a#@}")
        ;;
    esac
done
[ -n "$out" ] && head -c 1024 /dev/zero > "$out"
[ -n "$def" ] && printf 'EXPORTS\nfoo @1 DATA\nbar @2\n' > "$def"
eval "code=\${FAKE_EXIT_$name:-\${FAKE_TOOL_EXIT:-0}}"
exit "$code"
