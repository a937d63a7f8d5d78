#!/bin/bash
# Starts and closes the built program with large settings files beside it, in
# a private X server (Xvfb + openbox), and writes the figures to
# bench/settings_size.md, keeping earlier runs below under "History":
#   bench/settings_size.sh
# BENCH_BUILD: the build folder holding the program (default: build/);
# BENCH_LABEL: a name for the run in the table (default: the commit);
# BENCH_ROUNDS (default 3): starts per file, the median is shown;
# BENCH_HUGE=1 adds a file of 1 GB of random bytes.
# Every start runs under ulimit -v of the four-line start's virtual size plus
# BENCH_SPARE_MIB (default 2048), so that a program that grows with the file
# fails as on a smaller machine instead of taking this machine's memory.
# Nothing here fails on a figure; a step that cannot be measured shows "–".
set -euo pipefail
source "$(dirname "$0")/results.sh"

root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${BENCH_IN_X:-}" ]; then
    BENCH_IN_X=1 exec "$root/tests/e2e/x_session.sh" bash "$0" "$@"
fi

build=$(cd "${BENCH_BUILD:-$root/build}" && pwd)
label=${BENCH_LABEL:-$(git -C "$root" log -1 --format='%h %s' 2>/dev/null || echo "–")}
rounds=${BENCH_ROUNDS:-3}
spare_mib=${BENCH_SPARE_MIB:-2048}
results="$root/bench/settings_size.md"

log() { echo "settings_size: $*" >&2; }

for tool in xdotool xwininfo; do
    command -v "$tool" >/dev/null || { log "$tool is missing (tools/setup.sh installs it)"; exit 1; }
done
[ -x "$build/brontavi" ] || { log "no program at $build/brontavi"; exit 1; }

work=$(mktemp -d)
app_pid=""
cleanup()
{
    if [ -n "$app_pid" ]; then kill -KILL "$app_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/app"
cp "$build/brontavi" "$work/app/"
for companion in brontavi.txt catalog.txt windows; do
    [ -e "$build/$companion" ] && cp -r "$build/$companion" "$work/app/"
done
settings="$work/app/fulgomet.ini"

four_lines=$'window_top_posn=120\r\nwindow_left_posn=140\r\nwindow_ClientWidth=366\r\nwindow_ClientHeight=267\r\n'

# make_file KIND: the settings file of that kind, in $work/KIND.ini.
make_file()
{
    local file="$work/$1.ini"
    [ -f "$file" ] && return
    case "$1" in
    four-lines) printf '%s' "$four_lines" >"$file" ;;
    empty-10MB) { yes '' || true; } | head -c $((10 << 20)) >"$file" ;;
    empty-256MB) { yes '' || true; } | head -c $((256 << 20)) >"$file" ;;
    random-1GB) head -c $((1 << 30)) /dev/urandom >"$file" ;;
    esac
}

now_ms() { echo $((${EPOCHREALTIME/[.,]/} / 1000)); }

status_kib() { awk -v key="$2:" '$1 == key {print $2}' "/proc/$1/status" 2>/dev/null || true; }

# The windows of the program other than its main window: an error report.
other_windows()
{
    local window
    for window in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
        [ "$window" = "$main_window" ] || xdotool getwindowname "$window" 2>/dev/null || true
    done
}

# run_once KIND LIMIT_KIB: one start and close with that settings file; sets
# OPEN_MS, CLOSE_MS, PEAK_MIB, VM_KIB, OUTCOME.
run_once()
{
    local kind=$1 limit=$2 t0 t1 rc=0
    cp "$work/$kind.ini" "$settings"
    rm -f "$work/app/.fulgomet.ini."*
    OPEN_MS="–" CLOSE_MS="–" PEAK_MIB="–" VM_KIB="" OUTCOME=""
    main_window=""
    t0=$(now_ms)
    (
        [ "$limit" = none ] || ulimit -v "$limit"
        exec "$work/app/brontavi"
    ) >"$work/app.log" 2>&1 &
    app_pid=$!
    # Polled every 5 ms: xdotool's own --sync looks only every half second.
    while kill -0 "$app_pid" 2>/dev/null && [ $(($(now_ms) - t0)) -lt 600000 ]; do
        main_window=$(xdotool search --onlyvisible --pid "$app_pid" --name '^Brontavi v1\.0$' \
            2>/dev/null | head -1) || true
        [ -n "$main_window" ] && break
        sleep 0.005
    done
    t1=$(now_ms)
    if [ -n "$main_window" ]; then
        OPEN_MS=$((t1 - t0))
        VM_KIB=$(status_kib "$app_pid" VmSize)
        # Ticks of the clock line settle before the close.
        sleep 0.5
        local shown
        shown=$(other_windows)
        [ -n "$shown" ] && OUTCOME="report \"$shown\"; "
        xdotool windowactivate --sync "$main_window" >/dev/null 2>&1 || true
        local peak
        peak=$(status_kib "$app_pid" VmHWM)
        t0=$(now_ms)
        xdotool key --clearmodifiers alt+F4
        while kill -0 "$app_pid" 2>/dev/null; do
            local hwm
            hwm=$(status_kib "$app_pid" VmHWM)
            [ -n "$hwm" ] && peak=$hwm
            # A report shown by the close is answered, and named.
            shown=$(other_windows)
            if [ -n "$shown" ]; then
                OUTCOME+="report at close \"$shown\"; "
                xdotool key --clearmodifiers Return
                sleep 0.2
            fi
            [ $(($(now_ms) - t0)) -lt 600000 ] || break
            sleep 0.005
        done
        t1=$(now_ms)
        CLOSE_MS=$((t1 - t0))
        [ -n "$peak" ] && PEAK_MIB=$(awk -v k="$peak" 'BEGIN {printf "%.0f", k / 1024}')
    fi
    kill -KILL "$app_pid" 2>/dev/null || true
    wait "$app_pid" || rc=$?
    app_pid=""
    local said
    said=$(grep -m1 -E 'terminate|what\(\)|bad_alloc|Aborted|Killed' "$work/app.log" || true)
    if [ -z "$main_window" ]; then
        OUTCOME+="no window, exit $rc${said:+ ($said)}"
        CLOSE_MS="–"
    elif [ "$rc" -eq 0 ]; then
        OUTCOME+="exit 0"
    else
        OUTCOME+="exit $rc${said:+ ($said)}"
    fi
}

median()
{
    tr ' ' '\n' | { grep -E '^[0-9.]+$' || true; } | sort -g |
        awk '{v[NR] = $1} END {if (NR == 0) print "–"; else if (NR % 2) print v[(NR + 1) / 2];
             else printf "%.0f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

kinds=(four-lines empty-10MB empty-256MB)
[ -n "${BENCH_HUGE:-}" ] && kinds+=(random-1GB)

log "making the files"
for kind in "${kinds[@]}"; do make_file "$kind"; done

# The limit comes from an ordinary start with the four-line file.
run_once four-lines none
[ -n "$VM_KIB" ] || { log "the program did not start with four lines: $OUTCOME"; exit 1; }
limit=$((VM_KIB + spare_mib * 1024))
log "virtual size with four lines: $((VM_KIB / 1024)) MiB; limit $((limit / 1024)) MiB"

table="| settings file | open, ms | close, ms | peak resident, MiB | outcome |
|---|---:|---:|---:|---|"
for kind in "${kinds[@]}"; do
    opens="" closes="" peaks="" outcomes=""
    n=$rounds
    # A file that takes minutes is not started again.
    [ "$kind" = four-lines ] || [ "$kind" = empty-10MB ] || n=1
    for round in $(seq "$n"); do
        log "$kind, start $round of $n"
        run_once "$kind" "$limit"
        opens+=" $OPEN_MS" closes+=" $CLOSE_MS" peaks+=" $PEAK_MIB"
        log "$kind: open $OPEN_MS ms, close $CLOSE_MS ms, peak $PEAK_MIB MiB, $OUTCOME"
        case "$outcomes" in *"$OUTCOME"*) ;; *) outcomes+="${outcomes:+; }$OUTCOME" ;; esac
    done
    size=$(stat -c %s "$work/$kind.ini")
    table+="
| $kind ($size bytes) | $(echo "$opens" | median) | $(echo "$closes" | median) | $(echo "$peaks" | median) | $outcomes |"
done

echo
echo "$table"

{
    echo "### $(date -u '+%Y-%m-%d %H:%M UTC') · $label · nproc $(nproc)"
    echo
    echo "$table"
    echo
    echo "Open: process start to the main window being mapped (polled every 5 ms)." \
        "Close: Alt+F4 to the end of the process (each close saves the placement twice, four" \
        "rewrites of the file each). Peak resident: VmHWM, last read before the process ended." \
        "Every start under ulimit -v $((limit / 1024)) MiB (four-line start's virtual size" \
        "plus $spare_mib MiB). Empty lines end in a bare LF (a rewrite makes them CR LF). Median of $rounds starts for the" \
        "four-line and 10 MB files, one start for larger ones."
} | save_newest_first "$results" "Settings file size benchmark"
log "saved $results"
