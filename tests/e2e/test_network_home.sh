#!/bin/bash
# The settings file on a network home folder (NFS, SMB), where no lock can be
# taken and often no unnamed file made: the close reports nothing, the file is
# written, its mode and hand-written lines kept, and nothing is left beside it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT
: "${NETWORK_FS_LIBRARY:?the preload library that refuses what a network file system refuses}"

work=$(mktemp -d)
CLEANUP_DIRS+=("$work")

first=$'window_top_posn=200\r\nwindow_left_posn=200\r\nwindow_ClientWidth=366\r\nwindow_ClientHeight=267\r\n'
# Read as top 150 and left 120, written otherwise: the file shows the save.
stored=$'; my own note\r\nwindow_top_posn=$96\r\nwindow_left_posn=$78\r\nwindow_ClientWidth=366\r\nwindow_ClientHeight=267\r\n'
saved=$'; my own note\r\nwindow_top_posn=150\r\nwindow_left_posn=120\r\nwindow_ClientWidth=366\r\nwindow_ClientHeight=267\r\n'

frame_at() {
    local left top _
    read -r left top _ < <(frame_geometry) || return 1
    [ "$left $top" = "$1 $2" ]
}

# start_and_exit WHEN LEFT TOP: starts the program under the refusals, waits
# for the stored place, and ends it with File, Exit, which saves.
start_and_exit() {
    env LD_PRELOAD="$NETWORK_FS_LIBRARY" NETWORK_FS_REFUSES="$refuses" "$dir/brontavi" \
        2>"$work/stderr" &
    APP_PID=$!
    APP_WINDOW=$(timeout 20 xdotool search --sync --all --pid "$APP_PID" --name '^Brontavi v1\.0$' |
        head -1) || fail "$1: no window titled 'Brontavi v1.0'"
    wait_until 10 frame_at "$2" "$3" || fail "$1: frame at '$(frame_geometry || true)'"
    menu_pick f x
    if ! wait_until 10 ended "$APP_PID"; then
        box=$(other_window '^Brontavi v1\.0$' 2) &&
            fail "$1: the close reported '$(message_text "$box" || echo '(unreadable)')'"
        fail "$1: File, Exit did not end the program; stderr: $(cat "$work/stderr")"
    fi
    wait_for_exit
}

# nothing_beside WHEN: the program's folder holds no temporary file.
nothing_beside() {
    local strays
    strays=$(cd "$dir" && ls -A | grep '^\.fulgomet\.ini\.' || true)
    [ -z "$strays" ] || fail "$1: left beside the settings file: $strays"
}

for refuses in flock tmpfile flock,tmpfile; do
    dir=$(install_copy)
    CLEANUP_DIRS+=("$dir")
    ini="$dir/fulgomet.ini"

    start_and_exit "$refuses, first close" 200 200
    printf '%s' "$first" | cmp -s - "$ini" || fail "$refuses, first close: the file holds $(cat -A "$ini" 2>&1)"
    nothing_beside "$refuses, first close"

    printf '%s' "$stored" >"$ini"
    chmod 640 "$ini"
    start_and_exit "$refuses, rewrite" 120 150
    printf '%s' "$saved" | cmp -s - "$ini" || fail "$refuses, rewrite: the file holds $(cat -A "$ini" 2>&1)"
    [ "$(stat -c %a "$ini")" = 640 ] || fail "$refuses, rewrite: mode $(stat -c %a "$ini")"
    nothing_beside "$refuses, rewrite"
    echo "refusing $refuses: both closes saved, nothing left beside the file"
done
