#!/bin/bash
# Resizes the window to twice its size and checks that the controls' text
# grew with it: the region of the big button changes, the screenshot is kept.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

dir=$(install_copy)
start_app "$dir"
activate
settled "$APP_WINDOW" || fail "the window did not settle in its frame"
read -r x y _ _ < <(client_geometry)
# The button's caption at the design size: left 24, top 152 of the client area, below the menu bar.
crop="300x40+$((x + 24))+$((y + 152 + 20))"
painted "$crop" button-before || fail "the button region never stood still"
screenshot design-size

xdotool windowsize --sync "$APP_WINDOW" 732 555 || true
wait_until 10 bash -c "[ \$(xwininfo -id $APP_WINDOW | awk '/^  Width/{print \$NF}') -eq 732 ]" || fail "not resized"
painted "$crop" button-after || fail "the button region never stood still after the resize"
screenshot twice-size
difference=$(compare -metric AE "$E2E_OUT/button-before.png" "$E2E_OUT/button-after.png" null: 2>&1 || true)
[ "${difference%% *}" -gt 1000 ] || fail "the button region hardly changed ($difference pixels)"
echo "twice the size: $difference pixels of the button region changed"

close_window
rm -rf "$dir"
