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
sleep 3
stop=$(date +%s.%N)
xdotool key --clearmodifiers space
sleep 0.3

xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key c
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
