#!/bin/bash
# The command line as a user and a desktop meet it: --help and --version print
# and end with 0 before any window or display; every other argument, Qt's own
# options among them, leaves the window as it is.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT

dir=$(install_copy)
work=$(mktemp -d)
CLEANUP_DIRS+=("$dir" "$work")

# printed NAME ARGS...: runs the program with ARGS, with and without a
# display, and checks it ends by itself with 0, its output in NAME.txt and
# nothing on standard error. With no display at all, a program that would open
# a window ends with 1 instead.
printed() {
    local name=$1 rc=0
    shift
    timeout 20 "$dir/brontavi" "$@" >"$work/$name.txt" 2>"$work/$name.err" || rc=$?
    [ "$rc" -eq 0 ] || fail "brontavi $* ended with $rc: $(cat "$work/$name.err")"
    timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY "$dir/brontavi" "$@" >"$work/$name-nodisplay.txt" \
        2>>"$work/$name.err" || rc=$?
    [ "$rc" -eq 0 ] || fail "brontavi $* without a display ended with $rc: $(cat "$work/$name.err")"
    [ ! -s "$work/$name.err" ] || fail "brontavi $* wrote to standard error: $(cat "$work/$name.err")"
    cmp -s "$work/$name.txt" "$work/$name-nodisplay.txt" ||
        fail "brontavi $* prints other text without a display"
}

printed version --version
[ "$(cat "$work/version.txt")" = "Brontavi 1.0" ] || fail "--version prints '$(cat "$work/version.txt")'"
printed version-short -v -reverse
cmp -s "$work/version.txt" "$work/version-short.txt" || fail "-v prints '$(cat "$work/version-short.txt")'"
echo "--version, -v: 'Brontavi 1.0', status 0, no display needed"

printed help --help
head -1 "$work/help.txt" | grep -qx 'Usage: brontavi \[--minimized | --maximized\]' ||
    fail "the help starts with '$(head -1 "$work/help.txt")'"
for option in --minimized --maximized '-h, --help' '-v, --version'; do
    grep -qE "^  $option  " "$work/help.txt" || fail "the help does not name $option: $(cat "$work/help.txt")"
done
printed help-short --unknown -h --version
cmp -s "$work/help.txt" "$work/help-short.txt" || fail "-h among others prints '$(cat "$work/help-short.txt")'"
echo "--help, -h: $(wc -l <"$work/help.txt") lines naming --minimized and --maximized, status 0"

rc=0
"$dir/brontavi" --version >/dev/full 2>/dev/null || rc=$?
[ "$rc" -eq 1 ] || fail "--version to a full disk ended with $rc"
echo "--version to a full disk: status 1"

# The menu bar of a window started with ARGS, painted, as NAME.png.
menu_bar() {
    local name=$1 x y w
    shift
    start_app "$dir" "$@"
    settled "$APP_WINDOW" || fail "the window did not settle"
    pointer_to 1279 1023
    read -r x y w _ < <(client_geometry)
    painted "${w}x18+$x+$y" "$name" || fail "the menu bar of brontavi $* never stood still"
    close_window
}
# Mirrored, another style or another X11 instance name each change the menu
# bar or the window's class as Qt would take them; the program ignores them.
menu_bar menu-bar-plain
menu_bar menu-bar-qt-options -reverse -style windows -name other
difference=$(compare -metric AE "$E2E_OUT/menu-bar-plain.png" "$E2E_OUT/menu-bar-qt-options.png" null: 2>&1) || true
[ "$difference" = 0 ] ||
    fail "with Qt's options the menu bar differs in $difference pixels (see $E2E_OUT/menu-bar-*.png)"
start_app "$dir" -name other -reverse
class=$(xprop -id "$APP_WINDOW" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "brontavi", "brontavi"' ] || fail "with -name other, $class"
close_window
echo "-reverse -style windows -name other: the same menu bar, pixel for pixel, and the class brontavi"
