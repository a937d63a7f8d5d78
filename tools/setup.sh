#!/bin/bash
# Installs what is missing, builds, and then either starts Brontavi or runs
# every test. Run from the source folder:
#   bash tools/setup.sh deps [run]   as root: install the Debian packages that
#                                    run and test need (with "run", those of
#                                    run alone), and build nothing
#   bash tools/setup.sh run          build the program and Notepad, start it
#   bash tools/setup.sh test         build everything, run every test
# Run as root (on a fresh Debian 12), run and test install the packages they
# miss first; run as anyone else, they need them installed already, and say
# which are missing. The build is then that user's own.
# The test mode turns every compiler warning into an error and runs every test
# in build/ but the soak test (the end-to-end ones make the Debian package and
# check it). It then builds the project three more times, without benchmarks
# and fuzz targets, and runs the unit, widget and Notepad tests of each: in
# build-asan/ with the address and undefined-behaviour sanitizers, and the soak
# test there alone; in build-release/ as a Release build (GCC at -O3), in
# build-clang/ with clang; the program of those two must start and stop. Last
# it runs each fuzz target of tests/fuzz/ for a while (FUZZ_SECONDS, 20 by
# default). It fails when anything fails in any of them, and when
# clang-format-14 would change a tracked source file. Where ccache is
# installed (the test mode installs it), every build goes through it.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-run}
build_packages="cmake ninja-build lld g++ make pkg-config qt6-base-dev qt6-tools-dev qt6-l10n-tools libgl-dev
    libxcb1-dev libxcb-xkb-dev libsm-dev"
run_packages="qt6-qpa-plugins qt6-translations-l10n fonts-liberation fonts-dejavu-core"
test_packages="xvfb openbox xdotool xclip x11-utils imagemagick clang-14 libclang-rt-14-dev locales-all
    x11-xserver-utils dpkg-dev file lintian desktop-file-utils appstream man-db weston qt6-wayland
    dbus-daemon at-spi2-core python3-pyatspi tzdata clang-format-14 ccache"

# The packages a mode needs; deps installs those of test unless told "run".
case "$mode ${2:-}" in
"run "* | "test "*) needs="$mode" ;;
"deps " | "deps test") needs="test" ;;
"deps run") needs="run" ;;
*)
    echo "usage: $0 deps [run] | run [ARGS...] | test" >&2
    exit 2
    ;;
esac
wanted="$build_packages $run_packages"
[ "$needs" = test ] && wanted="$wanted $test_packages"
missing=$(for p in $wanted; do dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || echo "$p"; done)
if [ -n "$missing" ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages: $(tr '\n' ' ' <<<"$missing")" >&2
        deps="deps"
        [ "$needs" = test ] || deps="deps run"
        echo "Install them as root first: sudo bash tools/setup.sh $deps, or su -c 'bash tools/setup.sh $deps'" >&2
        exit 1
    fi
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
fi
[ "$mode" = deps ] && exit 0

# build DIR [CMAKE OPTIONS...]: configures the project in DIR and builds it
# whole; the test mode makes every warning an error. The run mode builds the
# program and Notepad alone.
build() {
    local dir=$1 targets=()
    shift
    if [ "$mode" = test ]; then
        set -- -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@"
    else
        targets=(--target brontavi notepad)
    fi
    cmake -S . -B "$dir" "$@"
    cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
}
# New build folders use Ninja and link with lld: on few cores, with every
# object in the compiler cache, the builds are then mostly linking. A folder
# made earlier keeps its generator and flags.
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
export LDFLAGS="${LDFLAGS:+$LDFLAGS }-fuse-ld=lld"
# The other builds run what tells their compiler's or sanitizer's faults;
# nothing runs their benchmarks or fuzz targets.
fast_tests='^(unit|widget|notepad)$'
no_extras="-DBRONTAVI_BENCHMARKS=OFF -DBRONTAVI_FUZZ=OFF"
# One compiler cache for every folder and every clone of the project: paths
# below this folder count as relative, and the build folder is not part of an
# object's key (its debug information may then name the clone that filled the
# cache).
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}

build build -DCMAKE_BUILD_TYPE=RelWithDebInfo

case "$mode" in
run)
    exec ./build/brontavi "${@:2}"
    ;;
test)
    failed=""
    # Every tracked source file is kept as the repository's .clang-format lays it out.
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror || failed="$failed formatting"
    ctest --test-dir build --output-on-failure -j"$(nproc)" -LE '^stress$' || failed="$failed tests"

    # Any sanitizer report ends its test program with a failure; leaks are
    # reported at exit.
    sanitize="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"
    # shellcheck disable=SC2086
    build build-asan -DCMAKE_BUILD_TYPE=Debug $no_extras -DCMAKE_CXX_FLAGS="$sanitize" \
        -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS $sanitize" -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS $sanitize"
    # These run while the next two builds compile (the soak test, the longest
    # of them, needs one core); their report comes once those are done.
    ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1 \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -L '^(unit|widget|notepad|stress)$' \
        >build-asan/tests.log 2>&1 &
    sanitized_tests=$!
    # A build that fails below ends this script: the tests end with it.
    trap 'kill "$sanitized_tests" 2>/dev/null || true' EXIT

    # The optimiser's own warnings come at -O3 only; clang warns of other things.
    # shellcheck disable=SC2086
    build build-release -DCMAKE_BUILD_TYPE=Release $no_extras
    ctest --test-dir build-release --output-on-failure -j"$(nproc)" -L "$fast_tests" ||
        failed="$failed release-tests"
    # shellcheck disable=SC2086
    build build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 $no_extras
    ctest --test-dir build-clang --output-on-failure -j"$(nproc)" -L "$fast_tests" ||
        failed="$failed clang-tests"
    # Each compiler and link orders the start-up of constants its own way: the
    # program of every build must come up, and end with 0 when told to stop.
    for dir in build-release build-clang; do
        QT_QPA_PLATFORM=offscreen timeout --preserve-status -s TERM 3 "./$dir/brontavi" >"$dir/start.log" 2>&1 ||
            { cat "$dir/start.log" >&2; failed="$failed $dir-start"; }
    done

    wait "$sanitized_tests" || failed="$failed sanitized-tests"
    cat build-asan/tests.log

    bash tests/fuzz/run.sh || failed="$failed fuzzing"

    if [ -n "$failed" ]; then
        echo "FAILED:$failed" >&2
        exit 1
    fi
    ;;
esac
