#!/bin/bash
# The window's place and client size kept in fulgomet.ini beside the program:
# the first place without the file, the file written on File/Exit and on the
# session's end (SIGTERM), read back at the next start, a hand-written line
# kept, and a read-only file reported and left alone.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT

dir=$(install_copy)
work=$(mktemp -d)
CLEANUP_DIRS+=("$dir" "$work")
ini="$dir/fulgomet.ini"
ls -A "$dir" >"$work/files-before"

# checks_no_new_file WHEN: the folder holds only what the copy put there.
checks_no_new_file() {
    ls -A "$dir" | cmp -s - "$work/files-before" ||
        fail "$1: the folder holds $(ls -A "$dir" | tr '\n' ' ')"
}

# frame_at LEFT TOP [WIDTH]: the frame's top-left corner (and the width).
frame_at() {
    local left top width height
    read -r left top width height < <(frame_geometry) || return 1
    [ "$left $top" = "$1 $2" ] && [ -z "${3:-}" -o "$width" = "${3:-}" ]
}

# True once the program has ended or shows a second window titled like its own.
box_or_end() {
    ended "$APP_PID" || [ "$(xdotool search --onlyvisible --name '^Brontavi v1\.0$' | wc -l)" -ge 2 ]
}

# line_of KEY: the lines of the settings file that start with KEY.
line_of() { grep -a "^$1=" "$ini" || true; }

# checks_saved TOP LEFT WIDTH HEIGHT: the file holds these values, one line each,
# every line of the file ending in CR LF.
checks_saved() {
    local key value
    local -a values=("$@")
    local i=0
    for key in window_top_posn window_left_posn window_ClientWidth window_ClientHeight; do
        value=${values[i]}
        i=$((i + 1))
        [ "$(line_of "$key")" = "$key=$value"$'\r' ] ||
            fail "expected '$key=$value' CR LF, the file has: $(cat -A "$ini")"
    done
    [ "$(grep -c -a -v $'\r$' "$ini" || true)" -eq 0 ] || fail "a line without CR LF: $(cat -A "$ini")"
    [ "$(tail -c 2 "$ini" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "the last line has no CR LF: $(cat -A "$ini")"
}

# --- First start, no settings file: the first place and size, no file written.
start_app "$dir"
wait_until 10 frame_at 200 200 366 || fail "first start: frame and size '$(frame_geometry || true)', expected 200 200 366 wide"
read -r _ _ _ first_height < <(frame_geometry)
# The X window holds the menu bar above the client area of 267.
menu_height=$((first_height - 267))
[ "$menu_height" -ge 15 ] && [ "$menu_height" -le 40 ] ||
    fail "first start: window $first_height high, which leaves $menu_height for the menu bar above a 267 client area"
checks_no_new_file "first start"
echo "first start: frame at 200,200, client 366 x 267 below a menu bar of $menu_height, no file written"

# Move and resize it: the place is the frame's, the size the client area's.
activate
xdotool windowmove --sync "$APP_WINDOW" 321 173 || true
wait_until 10 frame_at 321 173 || fail "windowmove: frame at '$(frame_geometry || true)'"
xdotool windowsize --sync "$APP_WINDOW" 452 $((311 + menu_height)) || true
wait_until 10 frame_is 321 173 452 $((311 + menu_height)) || fail "windowsize: frame '$(frame_geometry || true)'"
checks_no_new_file "after moving and resizing"
screenshot placement-moved

menu_pick f x
wait_for_exit
[ -f "$ini" ] || fail "File/Exit wrote no $ini"
[ "$(wc -l <"$ini")" -eq 4 ] || fail "expected four lines: $(cat -A "$ini")"
checks_saved 173 321 452 311
[ "$(sed -n 1p "$ini")" = $'window_top_posn=173\r' ] || fail "first line: $(cat -A "$ini")"
[ "$(sed -n 4p "$ini")" = $'window_ClientHeight=311\r' ] || fail "last line: $(cat -A "$ini")"
echo "File/Exit wrote: $(tr -d '\r' <"$ini" | tr '\n' ' ')"

# --- Second start: back at that place and size. A line written by hand is kept.
printf '; my note\r\n' | cat - "$ini" >"$work/with-note" && cp "$work/with-note" "$ini"
start_app "$dir"
wait_until 10 frame_is 321 173 452 $((311 + menu_height)) ||
    fail "second start: frame '$(frame_geometry || true)', expected 321 173 452 $((311 + menu_height))"
echo "second start: back at 321,173 with a client area of 452 x 311"

activate
xdotool windowmove --sync "$APP_WINDOW" 97 64 || true
xdotool windowsize --sync "$APP_WINDOW" 398 $((283 + menu_height)) || true
wait_until 10 frame_is 97 64 398 $((283 + menu_height)) || fail "second move: frame '$(frame_geometry || true)'"
# The desktop session ends: the program is asked to end with SIGTERM.
kill -TERM "$APP_PID"
wait_for_exit
checks_saved 64 97 398 283
[ "$(grep -c -a -x $'; my note\r' "$ini" || true)" -eq 1 ] || fail "the hand-written line is lost: $(cat -A "$ini")"
[ "$(wc -l <"$ini")" -eq 5 ] || fail "expected the four settings and the note: $(cat -A "$ini")"
echo "SIGTERM: exit code 0, saved $(tr -d '\r' <"$ini" | tr '\n' ' ')"

# --- Third start, where SIGTERM left it; now the file is read-only.
start_app "$dir"
wait_until 10 frame_is 97 64 398 $((283 + menu_height)) ||
    fail "third start: frame '$(frame_geometry || true)', expected 97 64 398 $((283 + menu_height))"
echo "third start: back at 97,64 with a client area of 398 x 283"
chmod 444 "$ini"
cp -p "$ini" "$work/read-only"
ls -A "$dir" >"$work/files-read-only"
activate
xdotool windowmove --sync "$APP_WINDOW" 250 230 || true
wait_until 10 frame_at 250 230 || fail "third move: frame '$(frame_geometry || true)'"

menu_pick f x
boxes=0
while :; do
    wait_until 10 box_or_end || fail "closing with a read-only file: neither an error box nor the end"
    box=$(other_window '^Brontavi v1\.0$' 0) || break
    boxes=$((boxes + 1))
    [ "$boxes" -le 4 ] || fail "more than four error boxes"
    [ "$boxes" -eq 1 ] && screenshot placement-read-only
    text=$(message_text "$box") || fail "could not read the text of error box $boxes"
    [ "$text" = "File access denied." ] || fail "error box $boxes says '$text'"
    activate_window "$box"
    xdotool key --clearmodifiers Return
    wait_until 10 gone "$box" || fail "Enter left error box $boxes open"
done
[ "$boxes" -ge 1 ] || fail "the read-only file was not reported"
wait_for_exit
cmp -s "$ini" "$work/read-only" || fail "the read-only file changed: $(cat -A "$ini")"
[ "$(stat -c %a "$ini")" = 444 ] || fail "the read-only file is now mode $(stat -c %a "$ini")"
ls -A "$dir" | cmp -s - "$work/files-read-only" || fail "files left beside it: $(ls -A "$dir" | tr '\n' ' ')"
echo "read-only file: $boxes box(es) 'Brontavi v1.0' saying 'File access denied.', the window closed, the file unchanged"
