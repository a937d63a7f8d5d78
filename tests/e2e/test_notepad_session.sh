#!/bin/bash
# Notepad with unsaved text at a logout, told by a session manager of our own
# (session_manager.cpp). Where it may ask, it asks Save / Discard / Cancel:
# Save writes the file and the logout goes on, Discard leaves the file and the
# logout goes on, Cancel calls the logout off and Notepad runs on with its
# text. Where it may not ask, a file with a name is saved, and an untitled
# text is kept at the Die, which the next start offers back. At Die Notepad
# ends without asking.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT
: "${SESSION_MANAGER_PROGRAM:?the test session manager (session_manager.cpp, built with libsm-dev)}"
unset SESSION_MANAGER

dir=$(install_copy)
work=$(mktemp -d)
CLEANUP_DIRS+=("$dir" "$work")
export XDG_STATE_HOME="$work/state"
kept="$XDG_STATE_HOME/brontavi/notepad"
notepad="$dir/windows/Notepad.EXE"
original=$'first\r\n'
edited=$'first\r\nsecond'

sm_say() { printf '%s\n' "$1" >&"$sm_in"; }
sm_hears() {
    local line
    read -r -t 10 -u "$sm_out" line || fail "$row: the session manager heard nothing, expected '$1'"
    [ "$line" = "$1" ] || fail "$row: the session manager heard '$line', expected '$1'"
}
no_box() { [ -z "$(xdotool search --onlyvisible --name '^Notepad$' 2>/dev/null)" ]; }
kept_files() { ls -A "$kept" 2>/dev/null || true; }

# start_notepad [FILE]: Notepad in a session of its own, with "second" typed
# at the end of its text.
start_notepad() {
    coproc SM { exec "$SESSION_MANAGER_PROGRAM"; }
    sm_out=${SM[0]} sm_in=${SM[1]} sm_pid=$SM_PID
    CLEANUP_PIDS+=("$sm_pid")
    read -r -t 10 -u "$sm_out" ids || fail "$row: the session manager did not start"
    SESSION_MANAGER=$ids "$notepad" "$@" &
    APP_PID=$!
    APP_WINDOW=$(timeout 20 xdotool search --sync --all --pid "$APP_PID" --name '^Notepad - ' | head -1) ||
        fail "$row: no Notepad window"
    sm_hears registered
    activate
    xdotool key --clearmodifiers ctrl+End
    xdotool type --delay 20 second
}

die_ends_notepad() {
    sm_say die
    wait_until 5 ended "$APP_PID" || fail "$row: Notepad still runs 5 s after Die"
    local rc=0
    wait "$APP_PID" || rc=$?
    [ "$rc" -eq 0 ] || fail "$row: exit code $rc"
    no_box || fail "$row: a box is open after Die"
    exec {sm_in}>&-
    wait "$sm_pid" || true
}

file_holds() {
    cmp -s "$work/notes.txt" <(printf '%s' "$1") ||
        fail "$row: the file holds $(cat -A "$work/notes.txt"), expected $(printf '%s' "$1" | cat -A)"
}

# Asked: the answer's keys (the focus starts on Save), the file afterwards,
# and whether the logout goes on. A Die after the logout was called off finds
# the text unsaved and keeps it.
for answer in "Save|Return|edited|on" "Discard|Tab space|original|on" "Cancel|Escape|original|off"; do
    IFS='|' read -r name keys bytes logout <<<"$answer"
    row="asked, $name"
    printf '%s' "$original" >"$work/notes.txt"
    start_notepad "$work/notes.txt"
    sm_say logout
    sm_hears interact
    box=$(other_window '^Notepad$' 10) || fail "$row: no question"
    activate_window "$box"
    # shellcheck disable=SC2086
    xdotool key --clearmodifiers $keys
    if [ "$logout" = on ]; then
        sm_hears "done 1"
    else
        sm_hears cancelled
        sm_hears "done 0"
        sm_say cancel
        activate
        text=$(copy_to_clipboard ctrl+a ctrl+c) || fail "$row: the editor answers no more"
        [ "$text" = "${edited//$'\r'/}" ] || fail "$row: the editor holds '$text'"
    fi
    file_holds "${!bytes}"
    die_ends_notepad
    file_holds "${!bytes}"
    # A Die after the logout was called off finds the text unsaved: it is kept.
    if [ "$logout" = on ]; then
        [ -z "$(kept_files)" ] || fail "$row: a text was kept: $(kept_files)"
    else
        [ "$(cat "$kept"/*)" = $'first\nsecond' ] || fail "$row: kept: $(kept_files)"
        rm "$kept"/*
    fi
    echo "$row: logout $logout, file as expected, Notepad ended at Die without asking"
done

# Not asked, with a file: saved without a question.
row="not asked, a file"
printf '%s' "$original" >"$work/notes.txt"
start_notepad "$work/notes.txt"
sm_say shutdown
sm_hears "done 1"
no_box || fail "$row: Notepad asked"
file_holds "$edited"
die_ends_notepad
[ -z "$(kept_files)" ] || fail "$row: a text was kept: $(kept_files)"
echo "$row: saved without a question, Notepad ended at Die"

# Not asked, untitled: kept at the Die, offered at the next start, and gone
# once dropped there.
row="not asked, untitled"
start_notepad
sm_say shutdown
sm_hears "done 1"
no_box || fail "$row: Notepad asked"
die_ends_notepad
files=$(kept_files)
[ "$(wc -w <<<"$files")" -eq 1 ] || fail "$row: kept: '$files'"
[ "$(cat "$kept/$files")" = second ] || fail "$row: the kept text is '$(cat "$kept/$files")'"
echo "$row: the text is kept in $kept/$files"

"$notepad" &
APP_PID=$!
box=$(other_window '^Notepad$' 20) || fail "$row: the next start offers nothing"
activate_window "$box"
xdotool key --clearmodifiers Return
window=""
offered() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$APP_PID" --name '^Notepad - Untitled$' 2>/dev/null); do
        APP_WINDOW=$w
        activate
        [ "$(copy_to_clipboard ctrl+a ctrl+c)" = second ] && return 0
    done
    return 1
}
wait_until 20 offered || fail "$row: no window shows the kept text"
[ -n "$(kept_files)" ] || fail "$row: the kept text went before it was settled"
xdotool key --clearmodifiers alt+F4
box=$(other_window '^Notepad$' 10) || fail "$row: closing the kept text asked nothing"
activate_window "$box"
xdotool key --clearmodifiers Tab space
wait_until 10 test -z "$(kept_files)" || fail "$row: the dropped text is still kept: $(kept_files)"
echo "$row: offered at the next start, shown untitled, deleted once dropped"
kill -KILL "$APP_PID"
