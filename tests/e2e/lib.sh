# Helpers for driving the built program in a real X session (x_session.sh).
# BUILD_DIR is the folder that holds the built program and its companions.

E2E_OUT="${BUILD_DIR:?}/e2e"
mkdir -p "$E2E_OUT"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Copies the program with its companion files into a fresh folder and prints it.
install_copy() {
    local dir
    dir=$(mktemp -d)
    cp "$BUILD_DIR/brontavi" "$dir/"
    for companion in brontavi.txt catalog.txt windows; do
        [ -e "$BUILD_DIR/$companion" ] && cp -r "$BUILD_DIR/$companion" "$dir/"
    done
    echo "$dir"
}

# wait_until SECONDS COMMAND...: polls until COMMAND succeeds. Its words are
# expanded once, before the first look: what is to be read afresh at every look
# goes in a function. A process substitution among them would be read to its
# end by the first look and give the others nothing, so it is refused.
wait_until() {
    local deadline=$((SECONDS + $1)) word
    shift
    for word in "$@"; do
        [[ "$word" != /dev/fd/* && "$word" != /proc/self/fd/* ]] ||
            fail "wait_until $*: a process substitution is read once; wrap the check in a function"
    done
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
}

# start_app DIR [ARGS...]: starts the program, sets APP_PID and APP_WINDOW.
start_app() {
    local dir=$1
    shift
    "$dir/brontavi" "$@" &
    APP_PID=$!
    # By title and process: a minimized window is found as well, and no
    # message box captioned with the same title is taken for it.
    APP_WINDOW=$(timeout 20 xdotool search --sync --all --pid "$APP_PID" --name '^Brontavi v1\.0$' |
        head -1) || fail "no window titled 'Brontavi v1.0'"
}

activate() { activate_window "$APP_WINDOW"; }

# The active window and its name, for messages.
active_window_name() {
    local window
    window=$(xdotool getactivewindow 2>/dev/null) || { echo none; return; }
    echo "$window '$(xdotool getwindowname "$window" 2>/dev/null)'"
}

# wait_for_exit: waits for the program to end and checks its exit code is 0.
wait_for_exit() {
    local rc=0
    timeout 20 tail --pid="$APP_PID" -f /dev/null || fail "the program did not end"
    wait "$APP_PID" || rc=$?
    [ "$rc" -eq 0 ] || fail "exit code $rc"
}

# Closes the program's window with Alt+F4, as the window manager's close, and
# checks that the program ends with exit code 0. A key stroke that a busy
# window manager dropped is given again.
close_window() {
    local attempt
    for attempt in 1 2 3; do
        xwininfo -id "$APP_WINDOW" >/dev/null 2>&1 || break
        activate
        xdotool key --clearmodifiers alt+F4
        wait_until 10 bash -c "! kill -0 $APP_PID" && break
    done
    wait_for_exit
}

clipboard() { xclip -o -selection clipboard 2>/dev/null; }

# Client geometry as "X Y W H" of the program's window.
client_geometry() {
    xwininfo -id "$APP_WINDOW" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /^  Width/{w=$NF} /^  Height/{h=$NF} END{print x, y, w, h}'
}

screenshot() { import -window root "$E2E_OUT/$1.png"; }

# --- Helpers for tests that clean up after themselves -------------------------

# Folders and processes that cleanup_at_exit removes and ends; a test that
# sets "trap cleanup_at_exit EXIT" adds to them.
CLEANUP_DIRS=()
CLEANUP_PIDS=()
cleanup_at_exit() {
    local pid dir
    for pid in ${APP_PID:-} "${CLEANUP_PIDS[@]}"; do
        kill -KILL "$pid" 2>/dev/null || true
    done
    for dir in "${CLEANUP_DIRS[@]}"; do
        chmod -R u+w "$dir" 2>/dev/null || true
        rm -rf "$dir"
    done
}

# Frame geometry as "LEFT TOP W H" of the program's window (or of WINDOW): the
# top-left corner of openbox's frame and the size of the X window inside it.
# Fails while openbox has not yet told the frame's margins.
frame_geometry() {
    local window=${1:-$APP_WINDOW} extents x y w h
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null) || return 1
    [[ "$extents" =~ =\ ([0-9]+),\ ([0-9]+),\ ([0-9]+),\ ([0-9]+)$ ]] || return 1
    read -r x y w h < <(APP_WINDOW=$window client_geometry)
    [ -n "$h" ] || return 1
    echo "$((x - BASH_REMATCH[1])) $((y - BASH_REMATCH[3])) $w $h"
}

# frame_is LEFT TOP W H: the window's frame is there with that size inside.
frame_is() { [ "$(frame_geometry)" = "$*" ]; }

# pointer_to X Y: moves the mouse pointer there. (xdotool's own --sync waits
# for a motion that never comes when the pointer is there already.)
pointer_at() { [ "$(xdotool getmouselocation 2>/dev/null | cut -d' ' -f1-2)" = "x:$1 y:$2" ]; }
pointer_to() {
    xdotool mousemove "$1" "$2"
    wait_until 5 pointer_at "$1" "$2" || fail "the pointer did not move to $1,$2"
}

# True while a popup of the program (a menu that dropped down, or a tool tip)
# is on the screen: an override-redirect window of its process.
popup_shown() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
        xwininfo -id "$window" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
    done
    return 1
}
no_popup() { ! popup_shown; }

# menu_pick LETTER KEY: opens a menu of the main window with Alt+LETTER, waits
# for it to drop down and picks the item with KEY. The pointer is moved off the
# windows first, so that no tool tip passes for the menu.
menu_pick() {
    pointer_to 1279 1023
    wait_until 10 no_popup || fail "a popup of the program stays on the screen"
    activate
    xdotool key --clearmodifiers "alt+$1"
    wait_until 5 popup_shown || fail "the menu of Alt+$1 did not drop down"
    xdotool key --clearmodifiers "$2"
}

# The first viewable window whose name matches the regular expression NAME,
# other than the main window, waited for up to SECONDS.
other_window() {
    local name=$1 seconds=${2:-10} window
    local deadline=$((SECONDS + seconds))
    while :; do
        for window in $(xdotool search --onlyvisible --name "$name" 2>/dev/null); do
            [ "$window" != "$APP_WINDOW" ] && { echo "$window"; return 0; }
        done
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
}

# True while WINDOW is mapped on the screen.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

clipboard_is() { [ "$(clipboard)" = "$1" ]; }

# set_clipboard TEXT: makes TEXT the clipboard's content (xclip keeps it until
# another program takes the clipboard).
set_clipboard() {
    printf '%s' "$1" | xclip -selection clipboard -i >/dev/null 2>&1
    wait_until 5 clipboard_is "$1" || fail "could not set the clipboard"
}

# copy_to_clipboard KEYS...: sends KEYS to the active window and prints the
# text they put on the clipboard.
copy_to_clipboard() {
    local marker="e2e-marker-$RANDOM$RANDOM"
    set_clipboard "$marker"
    xdotool key --clearmodifiers "$@"
    wait_until 5 bash -c "[ \"\$(xclip -o -selection clipboard 2>/dev/null)\" != '$marker' ]" ||
        return 1
    clipboard
}

# settled WINDOW: waits until openbox has framed WINDOW and it stays where it is.
same_place_twice() {
    local first
    first=$(frame_geometry "$1") || return 1
    sleep 0.1
    [ "$(frame_geometry "$1")" = "$first" ]
}
settled() { wait_until 10 same_place_twice "$1"; }

# painted GEOMETRY NAME: waits until the screen's region GEOMETRY (WxH+X+Y)
# shows the same pixels twice in a row, a tenth of a second apart, and keeps
# the last look as NAME.png.
same_pixels_twice() {
    import -window root -crop "$1" +repage "$E2E_OUT/$2-previous.png" || return 1
    sleep 0.1
    import -window root -crop "$1" +repage "$E2E_OUT/$2.png" || return 1
    [ "$(compare -metric AE "$E2E_OUT/$2-previous.png" "$E2E_OUT/$2.png" null: 2>&1)" = 0 ]
}
painted() { wait_until 5 same_pixels_twice "$1" "$2"; }

# The text of the message box WINDOW. Qt's message box on X11 has no Ctrl+C of
# its own, but its text can be selected with the mouse: a triple click selects
# it whole, Ctrl+C copies the selection. Should the program still take the
# clicks for a double click, which selects one word only, the copy has no blank
# (every message has some) and is read again.
message_text() {
    local window=$1 x y w h marker text attempt
    settled "$window" || return 1
    for attempt in 1 2 3 4 5; do
        read -r x y w h < <(APP_WINDOW=$window client_geometry)
        marker="e2e-marker-$RANDOM$RANDOM"
        set_clipboard "$marker"
        pointer_to 1279 1023
        pointer_to $((x + w * 3 / 5)) $((y + 20))
        # Pacing, not waiting for anything: more than a double-click interval
        # after any earlier click, so that these three are taken on their own.
        sleep 0.5
        xdotool click --repeat 3 --delay 80 1
        xdotool key --clearmodifiers ctrl+c
        if wait_until 3 bash -c "[ \"\$(xclip -o -selection clipboard 2>/dev/null)\" != '$marker' ]"; then
            text=$(clipboard)
            if [[ "$text" == *" "* ]]; then
                echo "$text"
                return 0
            fi
            echo "message_text: attempt $attempt copied only '$text', reading again" >&2
        fi
    done
    return 1
}

# The process that owns WINDOW.
window_pid() { xdotool getwindowpid "$1"; }

# is_active WINDOW: WINDOW has the focus now.
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# activate_window WINDOW: raises and focuses any window, not only the program's.
# The request is made again until it takes: openbox passes over one that comes
# before the window is mapped, and a window is found as soon as it exists.
activate_window() {
    local deadline=$((SECONDS + 10))
    xdotool windowactivate "$1" 2>/dev/null || true
    until is_active "$1"; do
        [ $SECONDS -lt $deadline ] ||
            fail "window $1 never became active (active: $(active_window_name);" \
                "$(xwininfo -id "$1" 2>&1 | grep -m1 -o 'Map State: .*\|error.*');" \
                "window manager: $(xprop -root _NET_SUPPORTING_WM_CHECK 2>&1))"
        sleep 0.1
        xdotool windowactivate "$1" 2>/dev/null || true
    done
}

# Text files compared with their line ends normalised to LF.
same_text() { cmp -s <(tr -d '\r' <"$1") <(tr -d '\r' <"$2"); }

# True once WINDOW is no longer mapped (closed, hidden or destroyed).
gone() { ! viewable "$1"; }

# True once process PID has ended.
ended() { ! kill -0 "$1" 2>/dev/null; }
