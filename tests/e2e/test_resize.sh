#!/bin/bash
# Resizes the window to twice its size and checks that the controls' text
# grew with it: the region of the big button changes, the screenshot is kept.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

dir=$(install_copy)
start_app "$dir"
activate
sleep 0.3
read -r x y _ _ < <(client_geometry)
screenshot design-size
# The button's caption at the design size: left 24, top 152 of the client area, below the menu bar.
crop="300x40+$((x + 24))+$((y + 152 + 20))"
convert "$E2E_OUT/design-size.png" -crop "$crop" "$E2E_OUT/button-before.png"

xdotool windowsize --sync "$APP_WINDOW" 732 555 || true
wait_until 10 bash -c "[ \$(xwininfo -id $APP_WINDOW | awk '/^  Width/{print \$NF}') -eq 732 ]" || fail "not resized"
sleep 0.5
screenshot twice-size
convert "$E2E_OUT/twice-size.png" -crop "$crop" "$E2E_OUT/button-after.png"
difference=$(compare -metric AE "$E2E_OUT/button-before.png" "$E2E_OUT/button-after.png" null: 2>&1 || true)
[ "${difference%% *}" -gt 1000 ] || fail "the button region hardly changed ($difference pixels)"
echo "twice the size: $difference pixels of the button region changed"

close_window
rm -rf "$dir"
