#!/bin/bash
# The measurement button from the keyboard: Enter and keypad Enter choose it
# while it has the focus and do nothing in an edit; last distances past the
# range of a double still compare; a held key is one press.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT

dir=$(install_copy)
CLEANUP_DIRS+=("$dir")
start_app "$dir"
activate

# read_edit TABS: the text of the control TABS steps after the button in the
# tab order, read through the clipboard; the focus goes back to the button.
read_edit() {
    local tabs=$1 text
    for _ in $(seq "$tabs"); do xdotool key --clearmodifiers Tab; done
    text=$(copy_to_clipboard ctrl+a ctrl+c) || fail "nothing copied from the control $tabs tabs on"
    for _ in $(seq "$tabs"); do xdotool key --clearmodifiers shift+Tab; done
    echo "$text"
}
# type_last TEXT: types TEXT into the last-distance edit, then presses Enter and
# keypad Enter there; the focus goes back to the button.
type_last() {
    xdotool key --clearmodifiers Tab Tab Tab ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key --clearmodifiers Return KP_Enter shift+Tab shift+Tab shift+Tab
}
elapsed_counts() {
    menu_pick f c
    wait_until 5 bash -c '[ -n "$(xclip -o -selection clipboard 2>/dev/null)" ]'
    [[ "$(clipboard)" =~ [1-9] ]]
}
no_message_box() {
    ! other_window '^Brontavi( v1\.0)?$' 0 >/dev/null ||
        fail "a message box opened: $(message_text "$(other_window '^Brontavi( v1\.0)?$' 0)")"
}

# Enter in the edit does nothing; on the button Enter starts and keypad Enter
# stops. Had Enter in the edit clicked, the button would now be counting again
# with no distance shown.
type_last 1e400
xdotool key --clearmodifiers Return
wait_until 10 elapsed_counts || fail "Enter on the button did not start the stopwatch"
xdotool key --clearmodifiers KP_Enter
distance=$(read_edit 2)
[[ "$distance" =~ ^\ [0-9]+\.[0-9][0-9]$ ]] || fail "after Enter, keypad Enter the distance reads '$distance'"
direction=$(read_edit 4)
[ "$direction" = " Closer" ] || fail "against 1e400 the storm is '$direction'"
no_message_box
echo "Enter started, keypad Enter stopped: distance '$distance', against 1e400 '$direction'"

# Enter on the button resets: the distance is filed as the last one.
xdotool key --clearmodifiers Return
last=$(read_edit 3)
[ "$last" = "$distance" ] || fail "after the reset by Enter the last distance reads '$last'"
[ "$(read_edit 2)" = " 0" ] || fail "after the reset by Enter the distance is not ' 0'"
echo "Enter reset: last distance '$last'"

# Below the smallest double: any distance above 0 is farther away.
type_last 1e-400
xdotool key --clearmodifiers KP_Enter
wait_until 10 elapsed_counts || fail "keypad Enter on the button did not start the stopwatch"
xdotool key --clearmodifiers Return
direction=$(read_edit 4)
[ "$direction" = " Away" ] || fail "against 1e-400 a distance of $(read_edit 2) is '$direction'"
no_message_box
echo "against 1e-400 a distance of$(read_edit 2) is '$direction'"

# A held key is one press, with the pointer resting on the button and its hint
# shown. Space resets once (twice would start the stopwatch); Enter starts once
# (its repeats would run through whole measurements, filing new distances).
hold() {
    xdotool keydown "$1"
    sleep 3
    xdotool keyup "$1"
}
last=$(read_edit 2)
xdotool mousemove --window "$APP_WINDOW" 184 190
wait_until 5 popup_shown || fail "the button's hint did not show"
hold space
distance_is() { [ "$(read_edit 2)" = "$1" ]; }
wait_until 5 distance_is " 0" || fail "after Space held the distance reads '$(read_edit 2)'"
! elapsed_counts || fail "after Space held the stopwatch counts"
[ "$(read_edit 3)" = "$last" ] || fail "after Space held the last distance reads '$(read_edit 3)'"
xdotool mousemove --window "$APP_WINDOW" 184 190
hold Return
wait_until 10 elapsed_counts || fail "after Enter held the stopwatch does not count"
[ "$(read_edit 3)" = "$last" ] || fail "after Enter held the last distance reads '$(read_edit 3)'"
no_message_box
echo "Space held reset once, Enter held started once: last distance '$last' kept"

# Space tapped twice in quick succession, the second time held a moment: two
# presses, two clicks. The first stops the count, the second resets, filing
# the distance as the last one. The program is held while the keys go in, so
# that the key is down again at the server when it sees the first release.
kill -STOP "$APP_PID"
xdotool keydown space sleep 0.02 keyup space sleep 0.02 keydown space
kill -CONT "$APP_PID"
sleep 0.3
xdotool keyup space
wait_until 5 distance_is " 0" || fail "after two quick taps of Space the distance reads '$(read_edit 2)'"
[ "$(read_edit 3)" != "$last" ] || fail "after two quick taps of Space the last distance is still '$last'"
! elapsed_counts || fail "after two quick taps of Space the stopwatch counts"
no_message_box
echo "two quick taps of Space stopped and reset: last distance '$(read_edit 3)'"

close_window
