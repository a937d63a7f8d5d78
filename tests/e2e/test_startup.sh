#!/bin/bash
# Starts the program as a user would, measures a storm with the keyboard and
# quits from the File menu; then starts it minimized and maximized.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

dir=$(install_copy)
start_app "$dir"
activate
has_title() { [ -n "$(xdotool getwindowname "$1")" ]; }
wait_until 5 has_title "$APP_WINDOW" || fail "the window has no title"
settled "$APP_WINDOW" || fail "the window did not settle in its frame"
screenshot main-window

# The button has the focus: Space clicks it, three times round the cycle.
xdotool key --clearmodifiers space space space
menu_pick f x
wait_for_exit
echo "normal start: window found, cycled, File/Exit ended with 0"

start_app "$dir" --minimized
wait_until 10 bash -c "xprop -id $APP_WINDOW WM_STATE | grep -q Iconic" || fail "not minimized"
xprop -id "$APP_WINDOW" _NET_WM_ICON_NAME | grep -q '"Brontavi v1.0"' || fail "minimized label"
activate
wait_until 10 bash -c "xprop -id $APP_WINDOW WM_STATE | grep -q Normal" || fail "not restored"
read -r _ _ w h < <(client_geometry)
[ "$w" -eq 366 ] || fail "restored client width $w"
close_window
echo "minimized start: iconic with label 'Brontavi v1.0', restored at 366 wide"

start_app "$dir" --maximized
wait_until 10 bash -c "xprop -id $APP_WINDOW _NET_WM_STATE | grep -q MAXIMIZED_HORZ" || fail "not maximized"
wait_until 10 bash -c "[ \$(xwininfo -id $APP_WINDOW | awk '/^  Width/{print \$NF}') -gt 1000 ]" ||
    fail "maximized window does not fill the screen"
settled "$APP_WINDOW" || fail "the maximized window did not settle"
screenshot maximized
close_window
echo "maximized start: fills the screen, Alt+F4 ended with 0"
rm -rf "$dir"
