#!/usr/bin/env bash
# Every object of the staged runtime libraries and start objects marks its
# stack non-executable, so linking a program never warns about it.
#   gnu-stack.sh STAGE_LIB_DIR...
set -u
fail=0
for dir in "$@"; do
    for file in "$dir"/libzq*.a "$dir"/zqrt0*.o; do
        [ -e "$file" ] || { echo "missing: $file"; fail=1; continue; }
        objects=$(readelf -S -W "$file" | grep -c '^File: ')
        [ "$objects" -eq 0 ] && objects=1
        notes=$(readelf -S -W "$file" | grep -c '\.note\.GNU-stack')
        if [ "$notes" -ne "$objects" ]; then
            echo "$file: $notes of $objects objects have a .note.GNU-stack section"
            fail=1
        fi
    done
done
[ $fail -eq 0 ] && echo "every runtime object has a .note.GNU-stack section"
exit $fail
