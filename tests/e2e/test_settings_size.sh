#!/bin/bash
# A settings file of 64 MB: the program starts with the placement at its end
# and closes saving it, under a memory limit of its virtual size with a
# four-line file plus 200 MB, with no report; every line of the file is kept
# and no temporary file stays behind.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT

dir=$(install_copy)
CLEANUP_DIRS+=("$dir")
ini="$dir/fulgomet.ini"

placement() {
    printf 'window_top_posn=%s\r\nwindow_left_posn=%s\r\nwindow_ClientWidth=%s\r\nwindow_ClientHeight=%s\r\n' "$@"
}

# start_limited KIB: starts the program under ulimit -v KIB ("unlimited" for
# none); sets APP_PID and APP_WINDOW, or fails when no window came.
start_limited() {
    (
        ulimit -v "$1"
        exec "$dir/brontavi"
    ) 2>"$dir/stderr.txt" &
    APP_PID=$!
    wait_until 60 bash -c "ended $APP_PID || [ -n \"\$(xdotool search --onlyvisible --pid $APP_PID --name '^Brontavi v1\.0\$')\" ]" ||
        fail "no window within 60 s"
    ended "$APP_PID" && fail "ended before its window came: $(cat "$dir/stderr.txt")"
    APP_WINDOW=$(xdotool search --onlyvisible --pid "$APP_PID" --name '^Brontavi v1\.0$' | head -1)
}

export -f ended

# Windows of the program besides its main window: an error report.
other_windows() { xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | grep -v -x "$APP_WINDOW" || true; }

# Closes with Alt+F4 once and waits as long as saving a large file may take.
close_and_wait() {
    activate
    xdotool key --clearmodifiers alt+F4
    local deadline=$((SECONDS + 120))
    while ! ended "$APP_PID"; do
        [ -z "$(other_windows)" ] || fail "a report at the close: $(xdotool getwindowname "$(other_windows | head -1)")"
        [ $SECONDS -lt $deadline ] || fail "the close did not end within 120 s"
        sleep 0.1
    done
    local rc=0
    wait "$APP_PID" || rc=$?
    [ "$rc" -eq 0 ] || fail "exit code $rc: $(cat "$dir/stderr.txt")"
}

# --- The virtual size with a four-line file.
placement 150 170 366 267 >"$ini"
start_limited unlimited
sleep 0.5
vm_kib=$(awk '/^VmSize:/ {print $2}' "/proc/$APP_PID/status")
close_and_wait
limit_kib=$((vm_kib + 200 * 1024))
echo "virtual size with four lines: $((vm_kib / 1024)) MB; limit $((limit_kib / 1024)) MB"

# --- 64 MB: other values first, then empty lines, then the placement.
{
    placement 10 20 300 200
    { yes $'\r' || true; } | head -c $((64 * 1024 * 1024 - 200))
    placement 150 170 400 300
} >"$ini"
lines_before=$(wc -l <"$ini")
start_limited "$limit_kib"
# The last line of each key wins: the window is 400 wide.
wait_until 10 bash -c "[ \"\$(xwininfo -id $APP_WINDOW | awk '/^  Width/{print \$NF}')\" = 400 ]" ||
    fail "client width $(xwininfo -id "$APP_WINDOW" | awk '/^  Width/{print $NF}'), expected 400 from the end of the file"
[ -z "$(other_windows)" ] || fail "a report at the start: $(xdotool getwindowname "$(other_windows | head -1)")"
peak_kib=$(awk '/^VmHWM:/ {print $2}' "/proc/$APP_PID/status")
close_and_wait

[ "$(wc -l <"$ini")" -eq "$lines_before" ] || fail "$lines_before lines before the close, $(wc -l <"$ini") after"
[ "$(grep -c -a -v $'\r$' "$ini" || true)" -eq 0 ] || fail "a line without CR LF"
for key in window_top_posn window_left_posn window_ClientWidth window_ClientHeight; do
    [ "$(grep -c -a "^$key=" "$ini")" -eq 2 ] || fail "$key: not both lines kept"
done
[ "$(tail -n 2 "$ini" | tr -d '\r')" = $'window_ClientWidth=400\nwindow_ClientHeight=300' ] ||
    fail "the placement at the end of the file: $(tail -n 4 "$ini" | cat -A)"
leftover=$(find "$dir" -maxdepth 1 -name '.fulgomet.ini.*')
[ -z "$leftover" ] || fail "temporary files left: $leftover"
echo "64 MB: started and closed under $((limit_kib / 1024)) MB, peak resident $((peak_kib / 1024)) MB, every line kept"
