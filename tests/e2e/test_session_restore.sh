#!/bin/bash
# A saved session brings the program back. The session manager (our own,
# session_manager.cpp) is given a restart command that names the executable
# by its own path's bytes, with the session id: run as a manager restores a
# session, from another folder, it starts the program again, which registers
# with the id it had. So it does when the program was started by a relative
# path (./brontavi) and from a folder whose name is Latin-1 bytes. Notepad
# asks not to be restarted (restart hint "never"), and started as a manager
# would restart it (-session ID) it opens no file of that name.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT
: "${SESSION_MANAGER_PROGRAM:?the test session manager (session_manager.cpp, built with libsm-dev)}"
unset SESSION_MANAGER

work=$(mktemp -d)
CLEANUP_DIRS+=("$work")

# sm_start RECORD: starts a session manager that keeps what it is told in the
# folder RECORD and sets SESSION_MANAGER for what is started next.
sm_start() {
    mkdir -p "$1"
    coproc SM { SM_RECORD=$1 exec "$SESSION_MANAGER_PROGRAM"; }
    sm_out=${SM[0]} sm_in=${SM[1]} sm_pid=$SM_PID
    CLEANUP_PIDS+=("$sm_pid")
    read -r -t 10 -u "$sm_out" ids || fail "$row: the session manager did not start"
    export SESSION_MANAGER=$ids
}
sm_stop() {
    exec {sm_in}>&-
    wait "$sm_pid" || true
    unset SESSION_MANAGER
}
sm_say() { printf '%s\n' "$1" >&"$sm_in"; }
sm_hears() {
    local line
    read -r -t 10 -u "$sm_out" line || fail "$row: the session manager heard nothing, expected '$1'"
    [ "$line" = "$1" ] || fail "$row: the session manager heard '$line', expected '$1'"
}
# The values of the property NAME the client set, into the array values.
property() { mapfile -d '' -t values <"$record/$1" || fail "$row: no property $1"; }

find_window() {
    APP_WINDOW=$(timeout 20 xdotool search --sync --all --pid "$APP_PID" --name "$1" | head -1) ||
        fail "$row: no window titled '$1'"
}

die_and_end() {
    sm_say die
    wait_until 5 ended "$APP_PID" || fail "$row: still running 5 s after Die"
    local rc=0
    wait "$APP_PID" || rc=$?
    [ "$rc" -eq 0 ] || fail "$row: exit code $rc"
    sm_hears closed
}

latin1_folder="$work/"$'Gew\xe4sser und Sturmb\xf6en'
mkdir "$latin1_folder"
for row in "relative start" "folder named in Latin-1 bytes"; do
    if [ "$row" = "relative start" ]; then
        dir=$(install_copy)
        CLEANUP_DIRS+=("$dir")
        start=(./brontavi)
    else
        dir="$latin1_folder"
        cp -r "$(install_copy)"/. "$dir"
        start=("$dir/brontavi")
    fi
    record="$work/record-${row// /-}"
    sm_start "$record"
    (cd "$dir" && exec "${start[@]}") &
    APP_PID=$!
    find_window '^Brontavi v1\.0$'
    sm_hears registered
    sm_say checkpoint
    sm_hears "done 1"

    program=$(readlink "/proc/$APP_PID/exe")
    property RestartCommand
    restart=("${values[@]}")
    [ "${#restart[@]}" -eq 3 ] && [ "${restart[0]}" = "$program" ] && [ "${restart[1]}" = -session ] &&
        [ -n "${restart[2]}" ] ||
        fail "$row: the restart command is $(printf '%q ' "${restart[@]}"), expected $(printf '%q' "$program") -session ID"
    property Program
    [ "${values[*]}" = "$program" ] || fail "$row: the program is named $(printf '%q' "${values[*]}")"
    property RestartStyleHint
    [ "${values[*]}" = 0 ] || fail "$row: the restart hint is ${values[*]}, expected 0 (if running)"
    echo "$row: restart command $(printf '%q ' "${restart[@]}")"
    die_and_end

    # Restored as a session manager does it: the restart command, run from
    # another folder.
    (cd / && exec "${restart[@]}") &
    APP_PID=$!
    find_window '^Brontavi v1\.0$'
    sm_hears registered
    [ "$(cat "$record/previous-id")" = "${restart[2]}" ] ||
        fail "$row: the restored program registered as '$(cat "$record/previous-id")', not '${restart[2]}'"
    [ "$(readlink "/proc/$APP_PID/exe")" = "$program" ] || fail "$row: another program came back"
    die_and_end
    sm_stop
    echo "$row: restored from /, registered again as ${restart[2]}"
done

# Notepad: restart hint "never" (3), also with a file open from Help's kind of
# start; restarted with -session ID, it opens untitled and asks nothing.
row="Notepad"
dir=$(install_copy)
CLEANUP_DIRS+=("$dir")
record="$work/record-notepad"
sm_start "$record"
"$dir/windows/Notepad.EXE" "$dir/brontavi.txt" &
APP_PID=$!
find_window '^Notepad - brontavi\.txt$'
sm_hears registered
property RestartStyleHint
[ "${values[*]}" = 3 ] || fail "$row: the restart hint is ${values[*]}, expected 3 (never)"
sm_say checkpoint
sm_hears "done 1"
property RestartStyleHint
[ "${values[*]}" = 3 ] || fail "$row: after a checkpoint the restart hint is ${values[*]}, expected 3 (never)"
property RestartCommand
die_and_end
echo "Notepad: restart hint never"

(cd / && exec "$dir/windows/Notepad.EXE" -session "${values[2]:-an-id}") &
APP_PID=$!
find_window '^Notepad - Untitled$'
sm_hears registered
activate
# The editor has the keyboard: no question about a file "-session" is open.
typed=$(copy_to_clipboard R e s t o r e d ctrl+a ctrl+c) || fail "$row: typing reached no editor"
[ "$typed" = Restored ] || fail "$row: the editor holds '$typed'"
[ -z "$(xdotool search --all --onlyvisible --pid "$APP_PID" --name 'session' 2>/dev/null)" ] ||
    fail "$row: a window names the session option"
kill -KILL "$APP_PID"
sm_stop
echo "Notepad restarted with -session ID: untitled, no question about a file"
