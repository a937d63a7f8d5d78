#!/bin/bash
# Installs what is missing, builds, and then either starts Brontavi or runs
# every test. Run from the source folder, as root on a fresh Debian 12:
#   bash tools/setup.sh run     install, build, start the program
#   bash tools/setup.sh test    install, build, run every test
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-run}
build_packages="cmake g++ make qt6-base-dev libgl-dev"
run_packages="qt6-qpa-plugins fonts-liberation fonts-dejavu-core"
test_packages="xvfb openbox xdotool xclip x11-utils imagemagick"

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
    ctest --test-dir build --output-on-failure -j"$(nproc)"
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
