#!/bin/bash
# The display the program opens its window on: the X display whenever there is
# one, on a Wayland desktop too (XWayland); under Wayland alone (a headless
# weston) the window says which desktop entry it belongs to, and closing keeps
# the stored position and saves only the client size; with no display at all,
# or none that answers (no X server, a Wayland compositor gone), one line on
# standard error and exit status 1.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT
unset QT_QPA_PLATFORM

dir=$(install_copy)
work=$(mktemp -d)
runtime=$(mktemp -d)
chmod 700 "$runtime"
CLEANUP_DIRS+=("$dir" "$work" "$runtime")
ini="$dir/fulgomet.ini"

# --- No display: unset or empty, both are missing; or an X display where no
# server runs, and no Wayland or a Wayland compositor that is gone; or such a
# compositor alone.
free=1000
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done
# A compositor that is gone leaves its socket behind, with nobody listening.
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$runtime/gone-compositor"
for row in "both unset|-u DISPLAY -u WAYLAND_DISPLAY" "both empty|DISPLAY= WAYLAND_DISPLAY=" \
    "no X server at DISPLAY|-u WAYLAND_DISPLAY DISPLAY=:$free" \
    "no X server, Wayland compositor gone|DISPLAY=:$free XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=gone-compositor" \
    "no X server, no Wayland socket|DISPLAY=:$free XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=never-there" \
    "Wayland alone, compositor gone|-u DISPLAY XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=gone-compositor"; do
    name=${row%%|*}
    read -ra settings <<<"${row#*|}"
    rc=0
    timeout 20 env "${settings[@]}" "$dir/brontavi" >"$work/stdout" 2>"$work/stderr" || rc=$?
    [ "$rc" -eq 1 ] || fail "$name: exit status $rc, stderr: $(cat "$work/stderr")"
    [ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "$name: standard error holds: $(cat "$work/stderr")"
    grep -qw DISPLAY "$work/stderr" && grep -qw WAYLAND_DISPLAY "$work/stderr" ||
        fail "$name: the line does not name DISPLAY and WAYLAND_DISPLAY: $(cat "$work/stderr")"
    [ ! -s "$work/stdout" ] || fail "$name: standard output holds: $(cat "$work/stdout")"
    [ ! -e "$ini" ] || fail "$name: a settings file was written"
    echo "no display ($name): status 1, one line: $(cat "$work/stderr")"
done

# --- A Wayland compositor of our own, beside the X server.
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=brontavi-e2e \
    --width=1280 --height=1024 --idle-time=0 >"$work/weston.log" 2>&1 &
CLEANUP_PIDS+=($!)
wait_until 20 test -S "$runtime/brontavi-e2e" || fail "weston did not start: $(tail -5 "$work/weston.log")"

# --- X and Wayland, as on a Wayland desktop with XWayland: the window opens on
# the X display (start_app finds it there) and closing saves its place.
export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=brontavi-e2e XDG_SESSION_TYPE=wayland
start_app "$dir"
unset XDG_RUNTIME_DIR WAYLAND_DISPLAY XDG_SESSION_TYPE
menu_pick f x
wait_for_exit
printf 'window_top_posn=200\r\nwindow_left_posn=200\r\nwindow_ClientWidth=366\r\nwindow_ClientHeight=267\r\n' |
    cmp -s - "$ini" || fail "X and Wayland: the settings file holds: $(cat -A "$ini")"
echo "X and Wayland: the window opened on the X display; File, Exit saved its place"

# --- Wayland alone: the stored position stays, the client size is saved (the
# file held none). The session's end (SIGTERM) closes the window.
printf 'window_top_posn=123\r\nwindow_left_posn=77\r\n' >"$ini"
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=brontavi-e2e WAYLAND_DEBUG=1 \
    "$dir/brontavi" 2>"$work/wayland.log" &
APP_PID=$!
wait_until 20 grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' "$work/wayland.log" ||
    fail "Wayland alone: the window was never drawn: $(grep -v '^\[' "$work/wayland.log" | tail -5)"
grep -q 'xdg_toplevel@[0-9]*\.set_app_id("com.example.brontavi")' "$work/wayland.log" ||
    fail "Wayland alone: the app id is $(grep -o 'set_app_id([^)]*)' "$work/wayland.log" || echo unset)"
kill -TERM "$APP_PID"
wait_for_exit
printf 'window_top_posn=123\r\nwindow_left_posn=77\r\nwindow_ClientWidth=366\r\nwindow_ClientHeight=267\r\n' |
    cmp -s - "$ini" || fail "Wayland alone: the settings file holds: $(cat -A "$ini")"
echo "Wayland alone: app id com.example.brontavi; position 123/77 kept, client size 366 x 267 saved"
