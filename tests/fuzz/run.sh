#!/bin/bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each one.
#   bash tests/fuzz/run.sh                  every target, 20 seconds each
#   FUZZ_SECONDS=600 bash tests/fuzz/run.sh every target, ten minutes each
#   bash tests/fuzz/run.sh settings_file    only the targets named
# The targets run side by side, at most as many at once as there are cores.
# A broken invariant, a sanitizer report or an input that takes longer than
# FUZZ_TIMEOUT seconds fails the run; the input that did it is kept in
# build-fuzz/artifacts/. New inputs the fuzzer finds go to
# build-fuzz/corpus/<target>/; the seeds in tests/fuzz/corpus/ stay as they are.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${FUZZ_SECONDS:-20}
timeout=${FUZZ_TIMEOUT:-5}
build=build-fuzz
clang=${FUZZ_CXX:-clang++-14}

cmake -S tests/fuzz -B "$build" -DCMAKE_CXX_COMPILER="$clang" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=(replace_all digits_to_int field_to_int str_to_int str_to_float settings_file elapsed_text)
fi
mkdir -p "$build/artifacts" "$build/logs"

# Longer inputs for the settings file: long lines are part of what it reads.
max_len() { [ "$1" = settings_file ] && echo 16384 || echo 4096; }

run_one() {
    local target=$1
    mkdir -p "$build/corpus/$target"
    rm -f "$build/logs/$target.failed"
    if "$build/fuzz_$target" -max_total_time="$seconds" -timeout="$timeout" \
        -max_len="$(max_len "$target")" -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$target-" \
        "$build/corpus/$target" "tests/fuzz/corpus/$target" >"$build/logs/$target.log" 2>&1; then
        echo "fuzz $target: passed, $(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' \
            "$build/logs/$target.log" | grep -o '[0-9]*$') runs in ${seconds}s"
    else
        echo "fuzz $target: FAILED (log: $build/logs/$target.log)"
        grep -E 'invariant broken|detail|what\(\)|ERROR:|runtime error|SUMMARY|Test unit written' \
            "$build/logs/$target.log" | head -20 | sed 's/^/    /'
        touch "$build/logs/$target.failed"
    fi
}
export -f run_one max_len
export build seconds timeout

printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one {}'
failed=0
for target in "${targets[@]}"; do
    [ -e "$build/logs/$target.failed" ] && failed=$((failed + 1))
done
[ "$failed" -eq 0 ] || echo "replay an input with: $build/fuzz_<target> <file>"
echo "fuzz: $((${#targets[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
