#!/bin/bash
# Times a three-second storm with the keyboard and reads the results back
# through the clipboard, as a user pasting them elsewhere would.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

dir=$(install_copy)
start_app "$dir"
activate

start=$(date +%s.%N)
xdotool key --clearmodifiers space

# The displays go on changing while the About box is open: the date-time line
# and both elapsed-time edits (at 160,10; 248,40 and 248,72 of the client area,
# below the menu bar).
menu_pick h a
about=$(other_window '^About Brontavi v1\.0 \.\.\.$' 10) || fail "no About box"
settled "$about" || fail "the About box did not settle in its frame"
read -r x y w h < <(client_geometry)
read -r ax ay aw ah < <(APP_WINDOW=$about client_geometry)
top=$((y + h - 267))
displays=("201x24+$((x + 160))+$((top + 10))" "113x24+$((x + 248))+$((top + 40))"
    "113x24+$((x + 248))+$((top + 72))")
[ $((x + 160 + 201)) -le "$ax" ] || [ $((x + 160)) -ge $((ax + aw)) ] ||
    [ $((top + 96)) -le "$ay" ] || [ $((top + 10)) -ge $((ay + ah)) ] ||
    fail "the About box covers the displays"
for i in 0 1 2; do import -window root -crop "${displays[$i]}" +repage "$E2E_OUT/about-display-$i-1.png"; done
display_changed() {
    import -window root -crop "${displays[$1]}" +repage "$E2E_OUT/about-display-$1-2.png"
    [ "$(compare -metric AE "$E2E_OUT/about-display-$1-1.png" "$E2E_OUT/about-display-$1-2.png" null: 2>&1 || true)" != 0 ]
}
for i in 0 1 2; do
    wait_until 5 display_changed "$i" || fail "display $i stood still while the About box was open"
done
echo "the date-time line and the elapsed times changed behind the About box"
xdotool key --clearmodifiers Return
wait_until 10 gone "$about" || fail "Enter did not close the About box"
activate

# The stop comes three seconds after the start.
sleep "$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { w = 3 - (b - a); print (w > 0 ? w : 0) }')"
stop=$(date +%s.%N)
xdotool key --clearmodifiers space
menu_pick f c
wait_until 5 bash -c 'xclip -o -selection clipboard | grep -q "^ 00\.00:00:0"' || fail "clipboard: '$(clipboard)'"
elapsed=$(clipboard)
[[ "$elapsed" =~ ^\ 00\.00:00:0([0-9])\.([0-9][0-9])$ ]] || fail "elapsed text '$elapsed'"
measured="${BASH_REMATCH[1]}.${BASH_REMATCH[2]}"
awk -v m="$measured" -v a="$start" -v b="$stop" 'BEGIN { d = m - (b - a); exit !(d < 0.15 && d > -0.15) }' ||
    fail "copied $measured s for a $(awk -v a="$start" -v b="$stop" 'BEGIN{print b-a}') s interval"
echo "copied elapsed text '$elapsed' matches the interval between the key presses"

# Tab from the button over the elapsed edit to the distance edit.
xdotool key --clearmodifiers Tab Tab ctrl+a ctrl+c
wait_until 5 bash -c 'xclip -o -selection clipboard | grep -q "^ [0-9]\.[0-9][0-9]$"' || fail "distance: '$(clipboard)'"
distance=$(clipboard)
expected=$(awk -v m="$measured" 'BEGIN { printf " %.2f", m * 0.34029205 }')
awk -v d="$distance" -v e="$expected" 'BEGIN { exit !((d - e) < 0.0101 && (e - d) < 0.0101) }' ||
    fail "distance '$distance', expected about '$expected'"
echo "distance '$distance' for $measured s"
screenshot stopwatch

close_window
rm -rf "$dir"
