#!/bin/bash
# Started while no monitor is on (Xvfb's one output switched off with xrandr),
# the screens give no area to keep the window within: the stored client size
# is applied as it is, and after the output comes on again a close stores that
# size, not one cut to the empty screens.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT

dir=$(install_copy)
CLEANUP_DIRS+=("$dir")
ini="$dir/fulgomet.ini"
stored=$'window_top_posn=150\r\nwindow_left_posn=250\r\nwindow_ClientWidth=500\r\nwindow_ClientHeight=400\r\n'
printf '%s' "$stored" >"$ini"

output=$(xrandr | awk '$2 == "connected" {print $1; exit}')
[ -n "$output" ] || fail "xrandr names no output"
output_on() { xrandr | grep -q "^$output connected [0-9]"; }
# Xvfb turns the output off but refuses the smaller screen that would go with
# it, and says so; the output is off all the same.
xrandr --output "$output" --off 2>/dev/null || true
! output_on || fail "the output $output stays on: $(xrandr | head -3)"
trap 'xrandr --output "$output" --auto >/dev/null 2>&1 || true; cleanup_at_exit' EXIT

start_app "$dir"
size_is() {
    local w h
    read -r _ _ w h < <(client_geometry) || return 1
    [ "$w" -eq "$1" ] && [ "$h" -ge "$2" ]
}
wait_until 10 size_is 500 400 || fail "with the output off the window is $(client_geometry)"
echo "output off: the window opened with its stored client width 500"

xrandr --output "$output" --auto
wait_until 10 output_on || fail "the output $output did not come on again"
close_window
grep -q $'^window_ClientWidth=500\r$' "$ini" && grep -q $'^window_ClientHeight=400\r$' "$ini" ||
    fail "after the close the settings file holds $(cat -A "$ini")"
echo "output on again, closed: the stored size 500 x 400 survives"
