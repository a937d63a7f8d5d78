#!/bin/bash
# A copy installed for all users: root's folder, readable by everyone and
# writable by root alone. An ordinary user (nobody, with a home of its own)
# runs it: the close reports nothing and saves into that user's configuration
# folder, which it makes; the next start takes the placement from there,
# whatever lies beside the program; $XDG_CONFIG_HOME names another folder.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT
unset WINDIR
[ "$(id -u)" -eq 0 ] || { echo "SKIP: this test runs the program as nobody, which takes root"; exit 77; }

shared=$(mktemp -d)
home=$(mktemp -d)
work=$(mktemp -d)
CLEANUP_DIRS+=("$shared" "$home" "$work")
dir="$shared/brontavi"
copy=$(install_copy)
cp -r "$copy" "$dir"
rm -rf "$copy"
chmod -R u=rwX,go=rX "$shared"
chown -R root:root "$shared"
mkdir -m 700 "$home/runtime"
chown -R nobody:nogroup "$home"
ls -A "$dir" >"$work/files-before"

# start_as_user [VARIABLE=VALUE...]: starts the program as nobody with a
# plain environment of its own; sets APP_PID and APP_WINDOW.
start_as_user() {
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i DISPLAY="$DISPLAY" HOME="$home" PATH="$PATH" LC_ALL=C.UTF-8 \
        XDG_RUNTIME_DIR="$home/runtime" "$@" "$dir/brontavi" &
    APP_PID=$!
    APP_WINDOW=$(timeout 20 xdotool search --sync --all --pid "$APP_PID" --name '^Brontavi v1\.0$' |
        head -1) || fail "no window titled 'Brontavi v1.0'"
    [ "$(stat -c %U "/proc/$APP_PID")" = nobody ] || fail "the program runs as $(stat -c %U "/proc/$APP_PID")"
}

# exits_quietly WHEN: File, Exit ends the program with 0 and shows no report.
exits_quietly() {
    menu_pick f x
    wait_until 10 ended "$APP_PID" ||
        fail "$1: File, Exit did not end the program (a report is open?)"
    wait_for_exit
}

frame_at() {
    local left top width height
    read -r left top width height < <(frame_geometry) || return 1
    [ "$left $top" = "$1 $2" ]
}

# saved FILE TOP LEFT: FILE holds these with the first client size, and is the user's.
saved() {
    printf 'window_top_posn=%s\r\nwindow_left_posn=%s\r\nwindow_ClientWidth=366\r\nwindow_ClientHeight=267\r\n' "$2" "$3" |
        cmp -s - "$1" || fail "$1 holds: $(cat -A "$1" 2>&1)"
    [ "$(stat -c %U "$1")" = nobody ] || fail "$1 belongs to $(stat -c %U "$1")"
}

settings="$home/.config/brontavi/fulgomet.ini"

# --- First start: nothing stored yet.
start_as_user
wait_until 10 frame_at 200 200 || fail "first start: frame at '$(frame_geometry || true)'"
exits_quietly "first close"
saved "$settings" 200 200
for folder in "$home/.config" "$home/.config/brontavi"; do
    [ "$(stat -c '%a %U' "$folder")" = "700 nobody" ] || fail "$folder is $(stat -c '%a %U' "$folder")"
done
ls -A "$dir" | cmp -s - "$work/files-before" || fail "the program's folder holds $(ls -A "$dir" | tr '\n' ' ')"
echo "first close: no report, saved in $settings"

# --- A settings file beside the program, which root put there, is not used.
printf 'window_top_posn=10\r\nwindow_left_posn=10\r\n' >"$dir/fulgomet.ini"
chmod 644 "$dir/fulgomet.ini"
cp -p "$dir/fulgomet.ini" "$work/beside"
printf 'window_top_posn=150\r\nwindow_left_posn=120\r\nwindow_ClientWidth=366\r\nwindow_ClientHeight=267\r\n' >"$settings"
start_as_user
wait_until 10 frame_at 120 150 || fail "second start: frame at '$(frame_geometry || true)', expected 120 150"
activate
xdotool windowmove --sync "$APP_WINDOW" 130 160 || true
wait_until 10 frame_at 130 160 || fail "second start: moved to '$(frame_geometry || true)'"
exits_quietly "second close"
saved "$settings" 160 130
cmp -s "$dir/fulgomet.ini" "$work/beside" || fail "the file beside the program changed"
echo "second start: at 120,150 from $settings, the file beside the program left alone"

# --- $XDG_CONFIG_HOME names the configuration folder.
config="$home/xdg config/Загрузки"
start_as_user XDG_CONFIG_HOME="$config"
wait_until 10 frame_at 200 200 || fail "third start: frame at '$(frame_geometry || true)'"
exits_quietly "third close"
saved "$config/brontavi/fulgomet.ini" 200 200
saved "$settings" 160 130
echo "third start: saved in $config/brontavi/fulgomet.ini"
