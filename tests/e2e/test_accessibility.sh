#!/bin/bash
# The program as a screen reader finds it on the accessibility bus: a private
# session bus, with the accessibility bus turned on as a screen reader does.
set -euo pipefail
[ -n "${E2E_PRIVATE_BUS:-}" ] || exec env E2E_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@"
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT

dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true \
    >/dev/null || fail "could not turn the accessibility bus on"
# pyatspi belongs to the system's Python.
check() { /usr/bin/python3 "$(dirname "$0")/accessibility.py" "$@"; }

dir=$(install_copy)
CLEANUP_DIRS+=("$dir")
start_app "$dir"
check main

menu_pick h a
about=$(other_window '^About Brontavi v1\.0 \.\.\.$' 10) || fail "no window 'About Brontavi v1.0 ...'"
check about
activate_window "$about"
xdotool key --clearmodifiers Return
wait_until 10 gone "$about" || fail "Enter did not close the About box"
close_window
