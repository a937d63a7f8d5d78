#!/bin/bash
# The desktop session ends (SIGTERM, SIGHUP, or an X session manager's Die) or
# Ctrl+C is pressed in the terminal (SIGINT) in every state of the program: the
# placement is saved once and the program ends with exit code 0 within 2
# seconds. A save that fails then is tried once, with its message on standard
# error; a signal that comes before the stored placement has been applied ends
# the program unsaved. A session manager's checkpoint, and its save before a
# logout, save the placement once and leave the program running as it was.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT
: "${STALL_LIBRARY:?the preload library that holds the program in its settings read}"
: "${SESSION_MANAGER_PROGRAM:?the test session manager (session_manager.cpp, built with libsm-dev)}"
unset SESSION_MANAGER

work=$(mktemp -d)
CLEANUP_DIRS+=("$work")

# Stored in forms that read as top 150, left 250 and a client area of 400 x 300
# but are written otherwise, so that the file shows whether a save took place.
stored=$'window_top_posn=$96\r\nwindow_left_posn=65786\r\nwindow_ClientWidth= 400\r\nwindow_ClientHeight=$12C\r\n'
saved=$'window_top_posn=150\r\nwindow_left_posn=250\r\nwindow_ClientWidth=400\r\nwindow_ClientHeight=300\r\n'
# A bad left edge stops the show sequence with the window at its design place
# (212, 108 with a client area of 366 x 267) and only the top applied.
bad_left=$'window_top_posn=$96\r\nwindow_left_posn=abc\r\nwindow_ClientWidth= 400\r\nwindow_ClientHeight=$12C\r\n'
saved_after_bad_left=$'window_top_posn=150\r\nwindow_left_posn=212\r\nwindow_ClientWidth=366\r\nwindow_ClientHeight=267\r\n'

# launch DIR [ENV...]: starts the program with its standard error in
# $work/stderr, or, while $reader holds the FIFO $work/closed open, in that
# FIFO. SIGINT at its default, as from a terminal: the shell would start a
# program in the background with it ignored, and the program keeps it so.
launch() {
    local dir=$1
    shift
    if [ -n "${reader:-}" ]; then
        env --default-signal=INT "$@" "$dir/brontavi" 2>"$work/closed" {reader}>&- &
    else
        env --default-signal=INT "$@" "$dir/brontavi" 2>"$work/stderr" &
    fi
    APP_PID=$!
}

find_main_window() {
    APP_WINDOW=$(timeout 20 xdotool search --sync --all --pid "$APP_PID" --name '^Brontavi v1\.0$' |
        head -1) || fail "$row: no window titled 'Brontavi v1.0'"
    wait_until 10 frame_at 250 150 || fail "$row: the window is at '$(frame_geometry || true)'"
}

frame_at() {
    local left top _
    read -r left top _ < <(frame_geometry) || return 1
    [ "$left $top" = "$1 $2" ]
}

# Microseconds since the epoch.
now_us() { echo "${EPOCHREALTIME//[!0-9]/}"; }

wait_for_box() {
    box=$(other_window "$1" 10) || fail "$row: no window titled '$1'"
}

# Each state: starts the program in $dir and brings it into the state.
enter_running() {
    launch "$dir"
    find_main_window
}
enter_about_box() {
    enter_running
    menu_pick h a
    wait_for_box '^About Brontavi v1\.0 \.\.\.$'
}
enter_information_box() {
    rm "$dir/catalog.txt"
    enter_running
    menu_pick h s
    wait_for_box '^Brontavi v1\.0$'
}
enter_open_menu() {
    enter_running
    pointer_to 1279 1023
    activate
    xdotool key --clearmodifiers alt+f
    wait_until 5 popup_shown || fail "$row: the File menu did not drop down"
}
enter_startup_error() {
    printf '%s' "$bad_left" >"$ini"
    launch "$dir"
    # Before the show sequence ends the title is still the program's own name.
    wait_for_box '^Brontavi$'
}
enter_failed_save() {
    enter_running
    chmod 444 "$ini"
    menu_pick f x
    wait_for_box '^Brontavi v1\.0$'
}
enter_show_sequence() {
    mkdir "$work/stall"
    launch "$dir" LD_PRELOAD="$STALL_LIBRARY" STALL_DIR="$work/stall"
    wait_until 20 test -e "$work/stall/reading" || fail "$row: the program never read its settings"
}

# What the settings file holds afterwards, by state.
expected_file() {
    case $1 in
    startup_error) printf '%s' "$saved_after_bad_left" ;;
    failed_save | show_sequence) printf '%s' "$stored" ;;
    *) printf '%s' "$saved" ;;
    esac
}

for state in running about_box information_box open_menu startup_error failed_save show_sequence; do
    for signal in TERM HUP INT; do
        row="$state, SIG$signal"
        dir=$(install_copy)
        CLEANUP_DIRS+=("$dir")
        ini="$dir/fulgomet.ini"
        APP_WINDOW=""
        printf '%s' "$stored" >"$ini"
        "enter_$state"
        ls -A "$dir" >"$work/files-before"

        signalled=$(now_us)
        kill -"$signal" "$APP_PID"
        [ "$state" = show_sequence ] && touch "$work/stall/go"
        until ended "$APP_PID"; do
            [ $(($(now_us) - signalled)) -lt 2000000 ] || fail "$row: still running 2 s after the signal"
            sleep 0.02
        done
        took_ms=$((($(now_us) - signalled) / 1000))
        rc=0
        wait "$APP_PID" || rc=$?
        [ "$rc" -eq 0 ] || fail "$row: exit code $rc"

        cmp -s "$ini" <(expected_file "$state") ||
            fail "$row: the settings file holds $(cat -A "$ini"), expected $(expected_file "$state" | cat -A)"
        ls -A "$dir" | cmp -s - "$work/files-before" ||
            fail "$row: the folder now holds $(ls -A "$dir" | tr '\n' ' ')"
        denied=$(grep -c -x 'File access denied\.' "$work/stderr" || true)
        if [ "$state" = failed_save ]; then
            [ "$denied" -eq 1 ] || fail "$row: standard error holds: $(cat "$work/stderr")"
        else
            [ "$denied" -eq 0 ] || fail "$row: standard error holds: $(cat "$work/stderr")"
        fi
        rm -rf "$work/stall"
        echo "$row: ended with 0 after $took_ms ms, settings file as expected"
    done
done

# Standard error closed, as when the terminal the program was started from
# goes at logout: the failed save's message is lost, and the program still
# ends with 0 instead of being killed by SIGPIPE.
row="failed_save, standard error closed, SIGHUP"
dir=$(install_copy)
CLEANUP_DIRS+=("$dir")
ini="$dir/fulgomet.ini"
printf '%s' "$stored" >"$ini"
mkfifo "$work/closed"
exec {reader}<>"$work/closed"
enter_failed_save
exec {reader}>&-
reader=""
kill -HUP "$APP_PID"
wait_until 2 ended "$APP_PID" || fail "$row: still running 2 s after the signal"
rc=0
wait "$APP_PID" || rc=$?
[ "$rc" -eq 0 ] || fail "$row: exit code $rc"
cmp -s "$ini" <(expected_file failed_save) || fail "$row: the settings file holds $(cat -A "$ini")"
echo "$row: ended with 0, settings file as expected"

# A session manager of our own (session_manager.cpp) speaks XSMP to the
# program. sm_say COMMAND sends it a command; sm_hears LINE waits for what it
# reports.
sm_say() { printf '%s\n' "$1" >&"$sm_in"; }
sm_hears() {
    local line
    read -r -t 10 -u "$sm_out" line || fail "$row: the session manager heard nothing, expected '$1'"
    [ "$line" = "$1" ] || fail "$row: the session manager heard '$line', expected '$1'"
}

# The box or menu of the state is still open.
still_in_state() {
    case $state in
    about_box | information_box | failed_save) viewable "$box" ;;
    open_menu) popup_shown ;;
    *) true ;;
    esac
}

# denied_count: how often a save's failure has been told on standard error.
denied_count() { grep -c -x 'File access denied\.' "$work/stderr" || true; }

# sm_save COMMAND SAVES: the session manager's save leaves the program running
# in its state, with the settings file saved (or, where the save fails, its
# failure told once more, SAVES times in all).
sm_save() {
    [ "$state" = failed_save ] || printf '%s' "$stored" >"$ini"
    sm_say "$1"
    sm_hears "done 1"
    ! ended "$APP_PID" || fail "$row: the program ended at the $1"
    wait_until 5 still_in_state || fail "$row: the $1 closed what was open"
    cmp -s "$ini" <(expected_file "$state") || fail "$row: after the $1 the settings file holds $(cat -A "$ini")"
    [ "$(denied_count)" -eq "$2" ] || fail "$row: after the $1 standard error holds: $(cat "$work/stderr")"
}

# Each state meets a checkpoint, a save before a logout and Die, and, as a
# logout without any save ("shut down immediately"), Die alone. Die after a
# save that succeeded writes nothing more, unless the window moved meanwhile.
for state in running about_box information_box open_menu failed_save; do
    variants=("checkpoint shutdown" "")
    [ "$state" = running ] && variants+=("checkpoint move")
    for saves in "${variants[@]}"; do
        row="$state, session manager: ${saves:+$saves, }Die"
        dir=$(install_copy)
        CLEANUP_DIRS+=("$dir")
        ini="$dir/fulgomet.ini"
        APP_WINDOW=""
        printf '%s' "$stored" >"$ini"
        coproc SM { exec "$SESSION_MANAGER_PROGRAM"; }
        sm_out=${SM[0]} sm_in=${SM[1]} sm_pid=$SM_PID
        read -r -t 10 -u "$sm_out" ids || fail "$row: the session manager did not start"
        export SESSION_MANAGER=$ids
        "enter_$state"
        unset SESSION_MANAGER
        sm_hears registered
        ls -A "$dir" >"$work/files-before"

        told=0
        for save in $saves; do
            if [ "$save" = move ]; then
                xdotool windowmove --sync "$APP_WINDOW" 321 173 || true
                settled "$APP_WINDOW" || fail "$row: the window did not settle after the move"
                continue
            fi
            [ "$state" = failed_save ] && told=$((told + 1))
            sm_save "$save" "$told"
        done
        [ "$state" = failed_save ] && told=$((told + 1))
        [ "$state" = failed_save ] || printf '%s' "$stored" >"$ini"
        said=$(now_us)
        sm_say die
        wait_until 2 ended "$APP_PID" || fail "$row: still running 2 s after Die"
        took_ms=$((($(now_us) - said) / 1000))
        rc=0
        wait "$APP_PID" || rc=$?
        [ "$rc" -eq 0 ] || fail "$row: exit code $rc"
        sm_hears closed
        if [ "$saves" = "checkpoint shutdown" ] && [ "$state" != failed_save ]; then
            cmp -s "$ini" <(printf '%s' "$stored") || fail "$row: Die wrote the settings file once more: $(cat -A "$ini")"
        elif [ "$saves" = "checkpoint move" ]; then
            grep -q -x $'window_left_posn=321\r' "$ini" || fail "$row: after Die the settings file holds $(cat -A "$ini")"
        else
            cmp -s "$ini" <(expected_file "$state") || fail "$row: after Die the settings file holds $(cat -A "$ini")"
        fi
        ls -A "$dir" | cmp -s - "$work/files-before" || fail "$row: the folder now holds $(ls -A "$dir" | tr '\n' ' ')"
        [ "$(denied_count)" -eq "$told" ] || fail "$row: after Die standard error holds: $(cat "$work/stderr")"
        exec {sm_in}>&-
        wait "$sm_pid" || true
        echo "$row: saved at each step, running on until Die, then ended with 0 after $took_ms ms"
    done
done
