#!/bin/bash
# Times the test command, `bash tools/setup.sh test`, as a new developer meets
# it: each run in a fresh clone, with the packages already installed. Runs of
# the commits given (the first one the old, the last one the new) are
# interleaved, once on every core and once held to two cores with
# `taskset -c 0,1`, as a two-core machine. Appends one table to
# bench/test_command.md.
#   bench/test_command.sh OLD NEW        one round
#   ROUNDS=3 bench/test_command.sh OLD NEW
#   CORES="all" bench/test_command.sh HEAD
# Run as root: the test command installs and removes the Debian package. Each
# run's log is kept in the clone's folder, named in the table; the clones stay
# under BENCH_WORK (default /tmp/brontavi-test-command) until the next run.
# The ccache column says whether the compiler cache was cold (emptied before
# the run) or warm (kept from the runs before); CACHE=warm keeps it.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
results="$root/bench/test_command.md"
rounds=${ROUNDS:-1}
read -r -a core_sets <<<"${CORES:-all 0,1}"
cache=${CACHE:-cold}
work=${BENCH_WORK:-/tmp/brontavi-test-command}
[ $# -gt 0 ] || { echo "usage: $0 COMMIT..." >&2; exit 2; }

rm -rf "$work"
mkdir -p "$work"
rows=()
for round in $(seq "$rounds"); do
    for cores in "${core_sets[@]}"; do
        for rev in "$@"; do
            commit=$(git -C "$root" rev-parse --short "$rev")
            dir="$work/$round-$commit-${cores/,/-}"
            git clone -q --no-hardlinks "$root" "$dir" && git -C "$dir" checkout -q "$commit" || exit 1
            if [ "$cache" = cold ] && command -v ccache >/dev/null; then
                ccache -C >/dev/null
            fi
            runner=()
            [ "$cores" = all ] || runner=(taskset -c "$cores")
            start=$(date +%s.%N)
            (cd "$dir" && "${runner[@]}" bash tools/setup.sh test >"$dir/test-command.log" 2>&1)
            status=$?
            seconds=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { print e - s }')
            load=$(cut -d' ' -f1 /proc/loadavg)
            row="| $round | $commit | $cores | $cache | $(printf '%.0f' "$seconds") | $status | $load | $dir/test-command.log |"
            echo "$row"
            rows+=("$row")
        done
    done
done

{
    echo
    echo "### $(date -u '+%Y-%m-%d %H:%M UTC') · nproc $(nproc) · $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1)"
    echo
    echo "| round | commit | cores | ccache | wall s | exit | load after | log |"
    echo "|---|---|---|---|---:|---:|---:|---|"
    printf '%s\n' "${rows[@]}"
} >>"$results"
