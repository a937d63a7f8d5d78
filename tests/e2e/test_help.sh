#!/bin/bash
# The Help menu: the readme and the catalog in Notepad (their text read back
# through Notepad's clipboard), the boxes shown when the catalog or Notepad is
# missing, and the About box with its copy buttons, Escape and Enter.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT
unset WINDIR

dir=$(install_copy)
work=$(mktemp -d)
CLEANUP_DIRS+=("$dir" "$work")
# Lines only this copy's files have: Notepad must show these very files.
printf 'Copy %s of the readme.\r\n' "$RANDOM$RANDOM" >>"$dir/brontavi.txt"
printf 'Copy %s of the catalog.\r\n' "$RANDOM$RANDOM" >>"$dir/catalog.txt"

# checks_notepad FILE CLOSE_KEY: a Notepad window "Notepad - NAME" of this copy's
# Notepad shows the text of FILE; it is closed with CLOSE_KEY.
checks_notepad() {
    local file=$1 close_key=$2 name window pid text
    name=$(basename "$file")
    window=$(other_window "^Notepad - ${name//./\\.}\$" 20) || fail "no window 'Notepad - $name'"
    pid=$(window_pid "$window") || fail "no process for the Notepad window"
    CLEANUP_PIDS+=("$pid")
    [ "$(readlink "/proc/$pid/exe")" = "$dir/windows/Notepad.EXE" ] ||
        fail "the Notepad window is of $(readlink "/proc/$pid/exe"), not of $dir/windows/Notepad.EXE"
    activate_window "$window"
    copy_to_clipboard ctrl+a ctrl+c >"$work/shown.txt" || fail "Ctrl+A, Ctrl+C in Notepad copied nothing"
    same_text "$work/shown.txt" "$file" ||
        fail "Notepad shows other text than $name: $(diff <(tr -d '\r' <"$file") "$work/shown.txt" | head -5)"
    xdotool key --clearmodifiers "$close_key"
    wait_until 10 ended "$pid" || fail "$close_key did not end Notepad"
    echo "Notepad - $name: shows $(wc -l <"$file") lines of $file, $close_key closed it"
}

# checks_box TEXT_START: an information box titled like the program says a text
# starting with TEXT_START; Enter closes it, and no Notepad opened.
checks_box() {
    local box text
    box=$(other_window '^Brontavi v1\.0$' 10) || fail "no box titled 'Brontavi v1.0'"
    text=$(message_text "$box") || fail "could not read the box's text"
    [[ "$text" == "$1"* ]] || fail "the box says '$text', expected '$1...'"
    activate_window "$box"
    xdotool key --clearmodifiers Return
    wait_until 10 gone "$box" || fail "Enter did not close the box"
    [ -z "$(xdotool search --name '^Notepad - ' 2>/dev/null)" ] || fail "a Notepad opened as well"
    echo "box 'Brontavi v1.0': '$text'"
}

start_app "$dir"

menu_pick h v
checks_notepad "$dir/brontavi.txt" ctrl+q

menu_pick h s
checks_notepad "$dir/catalog.txt" alt+F4

mv "$dir/catalog.txt" "$work/"
menu_pick h s
checks_box "Tarvel's Shareware Catalog is not in the same directory as Brontavi v1.0."
mv "$work/catalog.txt" "$dir/"

mv "$dir/windows/Notepad.EXE" "$work/"
menu_pick h v
checks_box "Windows Notepad could not be found."
menu_pick h s
checks_box "Windows Notepad could not be found."
mv "$work/Notepad.EXE" "$dir/windows/"

# The About box.
menu_pick h a
about=$(other_window '^About Brontavi v1\.0 \.\.\.$' 10) || fail "no window 'About Brontavi v1.0 ...'"
activate_window "$about"
settled "$about" || fail "the About box did not settle in its frame"
screenshot about-box

# The main window's clock goes on while the box is open: its date-time edit
# (160,10 and 201 x 24 in the client area, under the menu bar) changes.
read -r x y w h < <(client_geometry)
read -r ax ay aw ah < <(APP_WINDOW=$about client_geometry)
clock_x=$((x + 160)) clock_y=$((y + h - 267 + 10))
# The box must not cover the clock for the comparison to mean anything.
[ $((clock_x + 201)) -le "$ax" ] || [ "$clock_x" -ge $((ax + aw)) ] ||
    [ $((clock_y + 24)) -le "$ay" ] || [ "$clock_y" -ge $((ay + ah)) ] ||
    fail "the About box covers the main window's clock"
import -window root -crop "201x24+$clock_x+$clock_y" +repage "$work/clock-1.png"
clock_changed() {
    import -window root -crop "201x24+$clock_x+$clock_y" +repage "$work/clock-2.png"
    [ "$(compare -metric AE "$work/clock-1.png" "$work/clock-2.png" null: 2>&1 || true)" != 0 ]
}
wait_until 5 clock_changed || fail "the main window's clock stood still while the About box was open"
cp "$work/clock-1.png" "$E2E_OUT/about-clock-1.png"
cp "$work/clock-2.png" "$E2E_OUT/about-clock-2.png"
echo "the main window's clock ran on behind the About box"

# From the OK button, which has the focus, Tab goes round to the e-mail button.
address=$(copy_to_clipboard Tab space) || fail "Tab, Space copied nothing"
[[ "$address" =~ ^[^@[:space:]]+@example\.com$ ]] || fail "the e-mail button copied '$address'"
echo "e-mail button: copied '$address'"

# Escape does not close the box: it still answers the keyboard afterwards.
xdotool key --clearmodifiers Escape
again=$(copy_to_clipboard space) || fail "after Escape the box no longer answers"
[ "$again" = "$address" ] || fail "after Escape, Space copied '$again'"
viewable "$about" || fail "Escape closed the About box"
echo "Escape left the About box open"

# Enter presses the button that has the focus: on the e-mail button it copies
# the address and the box stays open; keypad Enter on the web button likewise.
again=$(copy_to_clipboard Return) || fail "Enter on the e-mail button copied nothing"
[ "$again" = "$address" ] || fail "Enter on the e-mail button copied '$again'"
viewable "$about" || fail "Enter on the e-mail button closed the About box"
echo "Enter on the e-mail button: copied '$again', the box stays open"
web=$(copy_to_clipboard Tab KP_Enter) || fail "Tab, keypad Enter copied nothing"
[[ "$web" == https://www.example.com/* ]] || fail "keypad Enter on the web button copied '$web'"
viewable "$about" || fail "keypad Enter on the web button closed the About box"
echo "keypad Enter on the web button: copied '$web', the box stays open"

# On OK, the default button again, Enter closes the box and copies nothing.
set_clipboard "before-enter"
xdotool key --clearmodifiers Tab Return
wait_until 10 gone "$about" || fail "Enter on OK did not close the About box"
[ "$(clipboard)" = "before-enter" ] || fail "Enter on OK copied '$(clipboard)'"
echo "Enter on OK closed the About box"

activate
xdotool key --clearmodifiers alt+F4
wait_for_exit
