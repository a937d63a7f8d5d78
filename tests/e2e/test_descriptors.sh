#!/bin/bash
# What a Notepad started from Help holds: standard input, output and error,
# nothing else, also when the program itself was started holding more (a file
# on descriptor 7). And every descriptor the program opens itself is
# close-on-exec, so that no program started in any way inherits it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT
unset WINDIR
: "${LIST_DESCRIPTORS:?the stand-in Notepad that lists its descriptors}"

dir=$(install_copy)
work=$(mktemp -d)
CLEANUP_DIRS+=("$dir" "$work")
cp "$LIST_DESCRIPTORS" "$dir/windows/Notepad.EXE"
export DESCRIPTOR_RECORD="$work/descriptors"

# What this shell hands on to the program besides 7: those the program did
# not open itself.
inherited=" 7 $(ls /proc/$BASHPID/fd | tr '\n' ' ') "
start_app "$dir" 7<"$dir/brontavi.txt"
[ "$(readlink "/proc/$APP_PID/fd/7")" = "$dir/brontavi.txt" ] || fail "the program was not started holding 7"

menu_pick h v
wait_until 10 test -e "$DESCRIPTOR_RECORD" || fail "Help, View Readme file started no Notepad"
held=$(cut -d' ' -f1 "$DESCRIPTOR_RECORD" | tr '\n' ' ')
[ "$held" = "0 1 2 " ] || fail "the started Notepad holds $(tr '\n' ',' <"$DESCRIPTOR_RECORD")"
echo "the started Notepad holds 0, 1 and 2 only"

own=0
for info in /proc/"$APP_PID"/fdinfo/*; do
    fd=${info##*/}
    [[ "$inherited" == *" $fd "* ]] && continue
    flags=$(awk '/^flags:/ {print $2}' "$info")
    (((8#$flags & 8#2000000) != 0)) ||
        fail "descriptor $fd ($(readlink "/proc/$APP_PID/fd/$fd")) of the program is not close-on-exec"
    own=$((own + 1))
done
echo "all $own descriptors the program opened itself are close-on-exec"
close_window
