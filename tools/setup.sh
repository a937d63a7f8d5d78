#!/bin/bash
# Installs what is missing, builds, and then either starts Brontavi or runs
# every test. Run from the source folder, as root on a fresh Debian 12:
#   bash tools/setup.sh run     install, build, start the program
#   bash tools/setup.sh test    install, build, run every test
# The test mode also builds the unit and widget tests a second time, in
# build-asan/, with the address and undefined-behaviour sanitizers and runs
# them there, and then runs each fuzz target of tests/fuzz/ for a while
# (FUZZ_SECONDS, 20 by default). It fails when anything fails in any of them.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-run}
build_packages="cmake g++ make qt6-base-dev libgl-dev"
run_packages="qt6-qpa-plugins fonts-liberation fonts-dejavu-core"
test_packages="xvfb openbox xdotool xclip x11-utils imagemagick clang-14 libclang-rt-14-dev tzdata"

wanted="$build_packages $run_packages"
[ "$mode" = test ] && wanted="$wanted $test_packages"
missing=$(for p in $wanted; do dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || echo "$p"; done)
if [ -n "$missing" ]; then
    [ "$(id -u)" -eq 0 ] || { echo "Missing packages: $missing (run as root to install them)" >&2; exit 1; }
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"

case "$mode" in
run)
    exec ./build/brontavi "${@:2}"
    ;;
test)
    failed=""
    ctest --test-dir build --output-on-failure -j"$(nproc)" || failed="$failed tests"

    # Any sanitizer report ends its test program with a failure; leaks are
    # reported at exit.
    sanitize="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$sanitize" \
        -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DCMAKE_SHARED_LINKER_FLAGS="$sanitize"
    cmake --build build-asan -j"$(nproc)"
    ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1 \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -L '^(unit-widget|notepad)$' ||
        failed="$failed sanitized-tests"

    bash tests/fuzz/run.sh || failed="$failed fuzzing"

    if [ -n "$failed" ]; then
        echo "FAILED:$failed" >&2
        exit 1
    fi
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
