#!/bin/bash
# Runs a command inside a private X server with a real window manager:
#   x_session.sh COMMAND [ARGS...]
# The server picks a free display itself; DISPLAY is exported to COMMAND.
set -euo pipefail

work=$(mktemp -d)
trap 'kill "${wm_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT

# Now and then a server that races another for a display never reports one;
# such a server is dropped and another started.
display=""
for _ in 1 2 3 4 5; do
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        display=$(head -1 "$work/display" 2>/dev/null || true)
        [ -n "$display" ] && break 2
        sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
done
[ -n "$display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
# Every test needs the window manager: without it nothing is framed or focused.
wm_ready=""
for _ in $(seq 400); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { wm_ready=1; break; }
    sleep 0.05
done
[ -n "$wm_ready" ] || { echo "openbox did not start" >&2; cat "$work/openbox.log" >&2; exit 1; }

"$@"
