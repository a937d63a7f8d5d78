#!/bin/bash
# What the window manager is told: an empty caption stays empty in the title
# bar while the minimized label is the application title; the About box opens
# centred, frame and title bar included; the About box and the message boxes
# are dialogs without window buttons that come back when minimized.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT

# prop WINDOW NAME: the property's value as xprop prints it after "= ".
prop() { xprop -id "$1" -notype "$2" 2>/dev/null | sed -n -E "s/^$2( =|:) //p"; }
# The Motif hints' flags, functions and decorations as numbers. They are what
# a window manager that honours them (KWin, Mutter, xfwm) shows of the title
# bar's buttons; openbox draws its buttons whatever they say, so here they are
# read, while what openbox does with a close is tried with Alt+F4.
motif() {
    local flags functions decorations
    IFS=', ' read -r flags functions decorations _ < <(prop "$1" _MOTIF_WM_HINTS)
    echo "$((flags)) $((functions)) $((decorations))"
}
# xprop prints an empty text as nothing or as "" (the empty text ended by its NUL).
empty_text() { [ -z "$1" ] || [ "$1" = '""' ]; }
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
shown_normally() { [ "$(wm_state "$1")" = Normal ] && viewable "$1"; }
wm_state_is() { [ "$(wm_state "$1")" = "$2" ]; }

# minimize WINDOW: asks the window manager to minimize WINDOW and waits until it
# has been minimized, however briefly; a request a busy window manager dropped
# is made again.
minimize() {
    local spy attempt
    spy=$(mktemp)
    xprop -id "$1" -spy WM_STATE >"$spy" 2>/dev/null &
    CLEANUP_PIDS+=($!)
    wait_until 5 test -s "$spy" || fail "could not watch the state of window $1"
    for attempt in 1 2 3; do
        xdotool windowminimize "$1"
        wait_until 3 grep -q Iconic "$spy" && break
    done
    kill "${CLEANUP_PIDS[-1]}"
    grep -q Iconic "$spy" || { rm -f "$spy"; fail "window $1 was never minimized"; }
    rm -f "$spy"
}

# checks_modal_box WINDOW NAME CLOSABLE: the window manager is told that the
# box is a dialog for the main window that can be moved (and closed when it
# has a close box), with neither minimize nor maximize; minimized all the
# same, the box comes back at once, and with it its main window.
checks_modal_box() {
    local box=$1 name=$2 closable=$3 flags functions decorations
    read -r flags functions decorations < <(motif "$box")
    [ $((flags & 3)) -eq 3 ] || fail "$name: Motif hints without functions and decorations"
    [ "$functions" -eq $((4 | (closable ? 32 : 0))) ] ||
        fail "$name: Motif functions $functions, expected move$( ((closable)) && echo ' and close') only"
    [ "$decorations" -eq $((2 | 8 | (closable ? 16 : 0))) ] ||
        fail "$name: Motif decorations $decorations, expected border and title$( ((closable)) && echo ' and menu') only"
    [ "$(prop "$box" _NET_WM_WINDOW_TYPE)" = _NET_WM_WINDOW_TYPE_DIALOG ] ||
        fail "$name: window type '$(prop "$box" _NET_WM_WINDOW_TYPE)'"
    [ "$(prop "$box" WM_TRANSIENT_FOR)" = "window id # $(printf '0x%x' "$APP_WINDOW")" ] ||
        fail "$name: transient for '$(prop "$box" WM_TRANSIENT_FOR)', not for the main window"
    minimize "$box"
    wait_until 10 shown_normally "$box" || fail "$name: minimized, it stays $(wm_state "$box")"
    echo "$name: a dialog for the main window, move$( ((closable)) && echo ' and close') only; minimized, it came back"
}

dir=$(install_copy)
CLEANUP_DIRS+=("$dir")

# A refused stored value: the error box, then a main window with an empty caption.
printf 'window_top_posn=abc\r\n' >"$dir/fulgomet.ini"
"$dir/brontavi" &
APP_PID=$!
APP_WINDOW=""
box=$(other_window '^Brontavi$' 20) || fail "no error box titled 'Brontavi'"
# The main window, not shown yet: the window of the program labelled with its title.
for window in $(xdotool search --all --pid "$APP_PID" 2>/dev/null); do
    [ "$(prop "$window" _NET_WM_ICON_NAME)" = '"Brontavi"' ] && APP_WINDOW=$window
done
[ -n "$APP_WINDOW" ] || fail "no window labelled 'Brontavi'"
settled "$box" || fail "the error box did not settle in its frame"
checks_modal_box "$box" "error box" 1
activate_window "$box"
xdotool key --clearmodifiers Return
wait_until 10 gone "$box" || fail "Enter did not close the error box"

wait_until 10 shown_normally "$APP_WINDOW" || fail "the main window was not shown"
settled "$APP_WINDOW" || fail "the main window did not settle in its frame"
screenshot empty-caption
empty_text "$(prop "$APP_WINDOW" WM_NAME)" || fail "WM_NAME is $(prop "$APP_WINDOW" WM_NAME)"
empty_text "$(prop "$APP_WINDOW" _NET_WM_NAME)" || fail "_NET_WM_NAME is $(prop "$APP_WINDOW" _NET_WM_NAME)"
# What openbox shows in the title bar.
empty_text "$(prop "$APP_WINDOW" _NET_WM_VISIBLE_NAME)" ||
    fail "the title bar shows $(prop "$APP_WINDOW" _NET_WM_VISIBLE_NAME)"
[ "$(prop "$APP_WINDOW" _NET_WM_ICON_NAME)" = '"Brontavi"' ] ||
    fail "the minimized label is $(prop "$APP_WINDOW" _NET_WM_ICON_NAME)"
minimize "$APP_WINDOW"
wait_until 10 wm_state_is "$APP_WINDOW" Iconic || fail "the main window did not stay minimized"
[ "$(prop "$APP_WINDOW" _NET_WM_VISIBLE_ICON_NAME)" = '"Brontavi"' ] ||
    fail "minimized, the label shows $(prop "$APP_WINDOW" _NET_WM_VISIBLE_ICON_NAME)"
echo "empty caption: both names empty, the title bar shows nothing, minimized the label reads 'Brontavi'"
activate
wait_until 10 shown_normally "$APP_WINDOW" || fail "the main window was not restored"
close_window

# The About box.
rm -f "$dir/fulgomet.ini"
start_app "$dir"
menu_pick h a
about=$(other_window '^About Brontavi v1\.0 \.\.\.$' 10) || fail "no window 'About Brontavi v1.0 ...'"
settled "$about" || fail "the About box did not settle in its frame"
read -r left top width height < <(frame_geometry "$about")
IFS=', ' read -r el er et eb < <(prop "$about" _NET_FRAME_EXTENTS)
read -r sw sh < <(xdpyinfo | awk '/dimensions:/{split($2, d, "x"); print d[1], d[2]}')
outer_w=$((el + width + er)) outer_h=$((et + height + eb))
# Twice the distance between the frame's centre and the screen's, per axis.
dx=$((2 * left + outer_w - sw)) dy=$((2 * top + outer_h - sh))
[ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] ||
    fail "the About box's frame ${outer_w}x$outer_h at $left,$top is not centred on the ${sw}x$sh screen"
echo "About box: frame ${outer_w}x$outer_h at $left,$top, centred on the ${sw}x$sh screen"
checks_modal_box "$about" "About box" 0
# Alt+F4, the window manager's close, leaves the box open: only OK closes it.
activate_window "$about"
xdotool key --clearmodifiers alt+F4
! wait_until 2 gone "$about" || fail "Alt+F4 closed the About box"
echo "About box: Alt+F4 leaves it open"
wait_until 10 shown_normally "$APP_WINDOW" || fail "the main window stays $(wm_state "$APP_WINDOW")"

# Minimizing the main window behind the box brings both back.
minimize "$APP_WINDOW"
wait_until 10 shown_normally "$about" || fail "the About box stays $(wm_state "$about")"
wait_until 10 shown_normally "$APP_WINDOW" || fail "the main window stays $(wm_state "$APP_WINDOW")"
echo "the main window minimized behind the About box: both came back"

activate_window "$about"
xdotool key --clearmodifiers Return
wait_until 10 gone "$about" || fail "Enter did not close the About box"
close_window
