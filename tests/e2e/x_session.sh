#!/bin/bash
# Runs a command inside a private X server with a real window manager:
#   x_session.sh COMMAND [ARGS...]
# The server picks a free display itself; DISPLAY is exported to COMMAND.
set -euo pipefail

fifo_dir=$(mktemp -d)
trap 'kill "${wm_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$fifo_dir"' EXIT

exec 3<> >(:)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$fifo_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
for _ in $(seq 100); do
    if read -r -t 0.1 display <&3 && [ -n "$display" ]; then break; fi
done
[ -n "$display" ] || { echo "Xvfb did not start" >&2; cat "$fifo_dir/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"

openbox --sm-disable >"$fifo_dir/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done

"$@"
