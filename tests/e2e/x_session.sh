#!/bin/bash
# Runs a command inside a private X server with a real window manager:
#   x_session.sh COMMAND [ARGS...]
# The server picks a free display itself; DISPLAY is exported to COMMAND.
set -euo pipefail

work=$(mktemp -d)
trap 'kill "${wm_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT

stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

# start_server: a new Xvfb on a display it picks itself; sets xvfb_pid and
# display. Now and then a server that races another for a display never
# reports one; such a server is dropped and another started.
start_server() {
    local _
    for _ in 1 2 3 4 5; do
        rm -f "$work/display"
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 50); do
            display=$(head -1 "$work/display" 2>/dev/null || true)
            [ -n "$display" ] && return 0
            sleep 0.1
        done
        stop "$xvfb_pid"
    done
    return 1
}

# start_window_manager: openbox on DISPLAY; sets wm_pid, and succeeds once
# openbox has taken the root window.
start_window_manager() {
    local _
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$wm_pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

# Every test needs the window manager: without it nothing is framed or
# focused. With many sessions starting at once on a busy machine, openbox now
# and then never takes its fresh server (it says it cannot open the display,
# or nothing at all); the session is then started again on a new server.
for attempt in 1 2 3; do
    start_server || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    export DISPLAY=":$display"
    start_window_manager && break
    echo "x_session: openbox did not start on $DISPLAY (attempt $attempt of 3): $(cat "$work/openbox.log")" >&2
    stop "$wm_pid"
    stop "$xvfb_pid"
    [ "$attempt" -lt 3 ] || exit 1
done

"$@"
