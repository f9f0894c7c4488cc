#!/usr/bin/env bash
# Builds zqc twice (plain, and with AddressSanitizer + UBSan) and runs every test
# in both builds.
set -eu
cd "$(dirname "$0")/.."
jobs=$(nproc)
for variant in build:OFF build-asan:ON; do
    dir=${variant%%:*}; san=${variant##*:}
    # A build folder configured before keeps its generator; a new one gets Ninja.
    generator=(-G Ninja)
    [ -f "$dir/CMakeCache.txt" ] && generator=()
    cmake -S . -B "$dir" "${generator[@]}" -DZQC_SANITIZE="$san" > /dev/null
    cmake --build "$dir" -j "$jobs"
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "$dir" -j "$jobs" --output-on-failure
done
