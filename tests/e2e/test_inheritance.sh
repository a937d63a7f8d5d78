#!/bin/bash
# What the program keeps of what its caller gave it. A signal the caller set to
# ignored (nohup's SIGHUP) stays ignored, while SIGTERM still ends the program;
# a Notepad started from Help gets the environment the program was started
# with, not the variables the program sets for itself (QT_QPA_PLATFORM,
# QT_XCB_NO_MITSHM), and the caller's ignored signals, not the program's own
# (SIGPIPE).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT
unset WINDIR QT_QPA_PLATFORM QT_XCB_NO_MITSHM

dir=$(install_copy)
work=$(mktemp -d)
CLEANUP_DIRS+=("$dir" "$work")
# The stand-in Notepad keeps the environment it was started with and the
# signals it ignores; the record appears once it is whole.
cat >"$dir/windows/Notepad.EXE" <<'EOF'
#!/bin/sh
cp "/proc/$$/environ" "$RECORD.environ" &&
    grep '^SigIgn:' "/proc/$$/status" >"$RECORD.new" && mv "$RECORD.new" "$RECORD"
EOF
chmod 755 "$dir/windows/Notepad.EXE"
export RECORD="$work/record"
# A value that is no UTF-8 comes through as its bytes.
export BRONTAVI_E2E_BYTES=$'caf\xe9'

# Signal N is in the hexadecimal mask MASK.
in_mask() { (((16#$2 >> ($1 - 1)) & 1)); }
mask_of() { awk -v field="$1:" '$1 == field {print $2}' "/proc/$APP_PID/status"; }

# As nohup starts it: SIGHUP ignored, every other signal at its default.
env --default-signal --ignore-signal=HUP "$dir/brontavi" &
APP_PID=$!
APP_WINDOW=$(timeout 20 xdotool search --sync --all --pid "$APP_PID" --name '^Brontavi v1\.0$' |
    head -1) || fail "no window titled 'Brontavi v1.0'"
in_mask 1 "$(mask_of SigIgn)" || fail "SIGHUP is no longer ignored: SigIgn $(mask_of SigIgn)"
! in_mask 1 "$(mask_of SigCgt)" || fail "SIGHUP is caught: SigCgt $(mask_of SigCgt)"
in_mask 15 "$(mask_of SigCgt)" || fail "SIGTERM is not caught: SigCgt $(mask_of SigCgt)"
kill -HUP "$APP_PID"
# The program still answers its menu after the SIGHUP.
menu_pick h v
wait_until 10 test -e "$RECORD" || fail "Help, View Readme file started no Notepad"
! ended "$APP_PID" || fail "SIGHUP ended the program"
echo "started with SIGHUP ignored: it stays ignored, and a SIGHUP leaves the program running"

# The stand-in's environment is the one the program was started with, as the
# kernel keeps it in /proc.
tr '\0' '\n' <"/proc/$APP_PID/environ" | sort >"$work/given"
tr '\0' '\n' <"$RECORD.environ" | sort >"$work/got"
cmp -s "$work/given" "$work/got" ||
    fail "the started Notepad's environment differs from the program's: $(diff "$work/given" "$work/got" | cat -A | head -5)"
grep -q '^QT_\(QPA_PLATFORM\|XCB_NO_MITSHM\)=' "$work/got" &&
    fail "the started Notepad has the program's own $(grep '^QT_' "$work/got" | tr '\n' ' ')"
grep -qx "BRONTAVI_E2E_BYTES=$BRONTAVI_E2E_BYTES" "$work/got" || fail "a variable's bytes changed on the way"
echo "the started Notepad has the program's start environment ($(wc -l <"$work/got") variables), without QT_QPA_PLATFORM or QT_XCB_NO_MITSHM"

read -r _ ignored <"$RECORD"
[ "$((16#$ignored))" -eq 1 ] || fail "the started Notepad ignores the signals of mask $ignored, expected SIGHUP alone"
echo "the started Notepad ignores SIGHUP alone, as the program's caller had set"

kill -TERM "$APP_PID"
wait_for_exit
echo "SIGTERM still ends the program with 0"
