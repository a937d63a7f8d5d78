#!/bin/bash
# Stored client sizes that would hide the window or make it larger than the
# screens: the window is mapped with a client width of at least 1, a client
# height of at least 0 and no more than the screen's available area, its
# memory stays small, and the next close saves the window as it really is.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT

dir=$(install_copy)
CLEANUP_DIRS+=("$dir")
ini="$dir/fulgomet.ini"

# The screen of x_session.sh, all of it available under openbox.
screen_width=1280
screen_height=1024
max_rss_kb=$((100 * 1024))

# The menu bar's height: the window's X height above a default client area.
start_app "$dir"
settled "$APP_WINDOW" || fail "the first start did not settle"
read -r _ _ first_width first_height < <(client_geometry)
[ "$first_width" -eq 366 ] || fail "the first start is $first_width wide, not 366"
menu_height=$((first_height - 267))
close_window

# size_is W H: the X window measures W x H.
size_is() {
    local w h
    read -r _ _ w h < <(client_geometry) || return 1
    [ "$w $h" = "$1 $2" ]
}

# The most resident memory the program has held since it started.
peak_rss_kb() { awk '/^VmHWM:/{print $2}' "/proc/$APP_PID/status"; }

# value_of KEY: the value the settings file holds for KEY.
value_of() { grep -a "^$1=" "$ini" | tr -d '\r' | cut -d= -f2; }

# name | stored client width | stored client height | client width | client height
while IFS='|' read -r name stored_width stored_height width height; do
    [ -n "$name" ] || continue
    printf 'window_top_posn=120\r\nwindow_left_posn=90\r\nwindow_ClientWidth=%s\r\nwindow_ClientHeight=%s\r\n' \
        "$stored_width" "$stored_height" >"$ini"
    start_app "$dir"
    wait_until 10 viewable "$APP_WINDOW" || fail "$name: the window is not mapped"
    wait_until 10 size_is "$width" $((height + menu_height)) ||
        fail "$name: the window measures '$(client_geometry)', expected a client area of $width x $height"
    settled "$APP_WINDOW" || fail "$name: the window does not settle"
    read -r left top _ < <(frame_geometry)
    [ "$left $top" = "90 120" ] || fail "$name: the frame is at $left,$top, stored 90,120"

    # Mapped, laid out and painted at its size: the peak holds all of it.
    peak=$(peak_rss_kb)
    [ "$peak" -le "$max_rss_kb" ] || fail "$name: resident memory peaked at $peak kB, more than $max_rss_kb kB"

    read -r left top _ < <(frame_geometry)
    read -r _ _ w h < <(client_geometry)
    close_window
    saved="$(value_of window_top_posn) $(value_of window_left_posn) $(value_of window_ClientWidth) $(value_of window_ClientHeight)"
    [ "$saved" = "$top $left $w $((h - menu_height))" ] ||
        fail "$name: saved '$saved', the window was $top $left $w $((h - menu_height))"
    echo "$name: mapped with a client area of $width x $height, peak resident memory (VmHWM) $peak kB, saved $saved"
done <<'ROWS'
width 0|0|267|1|267
width -5|-5|267|1|267
width 40000, which 16 bits make -25536|40000|267|1|267
65536 x 65536, which 16 bits make 0 x 0|65536|65536|1|0
height -5|366|-5|366|0
height -46, no outer height|366|-46|366|0
height -20000|366|-20000|366|0
1 x 0, the smallest|1|0|1|0
30000 x 20000|30000|20000|1280|1024
32767 x 32767|32767|32767|1280|1024
65736 still reads as 200|65736|267|200|267
ROWS

# A window made smaller than its menu bar has no client area, and is saved so.
printf 'window_top_posn=120\r\nwindow_left_posn=90\r\n' >"$ini"
start_app "$dir"
activate
xdotool windowsize --sync "$APP_WINDOW" 1 1 || true
wait_until 10 size_is 1 1 || fail "resized to 1 x 1: the window measures '$(client_geometry)'"
close_window
[ "$(value_of window_ClientWidth) $(value_of window_ClientHeight)" = "1 0" ] ||
    fail "resized to 1 x 1: saved $(cat -A "$ini")"
echo "resized to 1 x 1: saved a client area of 1 x 0"
