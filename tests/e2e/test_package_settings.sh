#!/bin/bash
# The package installed for all users keeps each user's settings in that
# user's configuration folder: run as nobody from a root no user may write,
# File, Exit reports nothing and writes ~/.config/brontavi/fulgomet.ini, and
# the next start opens the window where the last one was.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/package_lib.sh"
trap cleanup_at_exit EXIT

work=$(mktemp -d)
root=$(mktemp -d)
home=$(user_home)
CLEANUP_DIRS+=("$work" "$root" "$home")
unpack_package "$(make_package "$work")" "$root"
ini="$home/.config/brontavi/fulgomet.ini"
program_dir="$root/usr/lib/brontavi"
ls -A "$program_dir" >"$work/files-before"

# frame_at LEFT TOP: the frame's top-left corner is there.
frame_at() {
    local left top
    read -r left top _ < <(frame_geometry) || return 1
    [ "$left $top" = "$1 $2" ]
}

start_packaged "$root" "$home"
wait_until 10 frame_at 200 200 || fail "first start: frame at '$(frame_geometry || true)'"
read -r _ _ _ first_height < <(frame_geometry)
menu_height=$((first_height - 267))
xdotool windowmove --sync "$APP_WINDOW" 321 173 || true
xdotool windowsize --sync "$APP_WINDOW" 452 $((311 + menu_height)) || true
wait_until 10 frame_is 321 173 452 $((311 + menu_height)) || fail "moved and resized: frame '$(frame_geometry || true)'"

# A report would hold the program open in its message box, captioned like the window.
menu_pick f x
wait_until 20 ended "$APP_PID" ||
    fail "File, Exit did not end the program ($(xdotool search --onlyvisible --name '^Brontavi v1\.0$' | wc -l) windows titled 'Brontavi v1.0')"
wait_for_packaged_exit
[ -f "$ini" ] || fail "File, Exit wrote no $ini (the home holds: $(cd "$home" && find . | tr '\n' ' '))"
[ "$(stat -c %U "$ini")" = nobody ] || fail "$ini belongs to $(stat -c %U "$ini")"
printf 'window_top_posn=173\r\nwindow_left_posn=321\r\nwindow_ClientWidth=452\r\nwindow_ClientHeight=311\r\n' |
    cmp -s - "$ini" || fail "the settings file holds: $(cat -A "$ini")"
ls -A "$program_dir" | cmp -s - "$work/files-before" ||
    fail "the program's folder holds $(ls -A "$program_dir" | tr '\n' ' ')"
echo "File, Exit: no report, $ini written: $(tr -d '\r' <"$ini" | tr '\n' ' ')"

start_packaged "$root" "$home"
wait_until 10 frame_is 321 173 452 $((311 + menu_height)) || fail "next start: frame '$(frame_geometry || true)'"
menu_pick f x
wait_for_packaged_exit
echo "next start: the window opens at 321,173 with its client 452 x 311 again"
