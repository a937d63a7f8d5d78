#!/bin/bash
# Under a file size limit smaller than the settings file (ulimit -f, or fsize
# in limits.conf), the close cannot write it: the program says so as it says
# "Disk full.", keeps the old file whole, leaves nothing beside it, and ends
# with exit code 0 instead of being killed by SIGXFSZ.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT

dir=$(install_copy)
work=$(mktemp -d)
CLEANUP_DIRS+=("$dir" "$work")
ini="$dir/fulgomet.ini"

# About 3 KB, three times a limit of one 1024-byte block.
{
    for i in $(seq 1 30); do printf 'note%02d=%0100d\r\n' "$i" 0; done
    printf 'window_top_posn=150\r\nwindow_left_posn=250\r\nwindow_ClientWidth=400\r\nwindow_ClientHeight=300\r\n'
} >"$ini"
cp "$ini" "$work/stored"
ls -A "$dir" >"$work/entries"

(
    ulimit -f 1
    exec "$dir/brontavi" 2>"$work/stderr"
) &
APP_PID=$!
APP_WINDOW=$(timeout 20 xdotool search --sync --all --pid "$APP_PID" --name '^Brontavi v1\.0$' |
    head -1) || fail "no window titled 'Brontavi v1.0'"
settled "$APP_WINDOW" || fail "the window did not settle"

# A logout's SIGTERM saves the placement and ends the program.
kill -TERM "$APP_PID"
wait_for_exit
grep -qx 'Disk full\.' "$work/stderr" || fail "standard error holds '$(cat "$work/stderr")', not 'Disk full.'"
cmp -s "$ini" "$work/stored" || fail "the settings file changed"
ls -A "$dir" | cmp -s - "$work/entries" || fail "the program's folder holds $(ls -A "$dir" | tr '\n' ' ')"
echo "PASS: a save past the file size limit is reported and the program ends with 0"
