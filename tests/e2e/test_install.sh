#!/bin/bash
# Installs the build into a fresh prefix as a user would for himself, checks
# the layout, and runs the installed program through its command in bin/: it
# finds its catalog and its Notepad in lib/brontavi, and saves its settings there.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT
unset WINDIR

prefix=$(mktemp -d)
work=$(mktemp -d)
CLEANUP_DIRS+=("$prefix" "$work")
cmake --install "$BUILD_DIR" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -5 "$work/install.log")"

program="$prefix/lib/brontavi"
[ -L "$prefix/bin/brontavi" ] || fail "$prefix/bin/brontavi is not a symbolic link"
[ "$(readlink -f "$prefix/bin/brontavi")" = "$(readlink -f "$program/brontavi")" ] ||
    fail "bin/brontavi leads to $(readlink -f "$prefix/bin/brontavi")"
# Installed as a file, so that the install's manifest (install_manifest.txt)
# names it and a packager's uninstall removes it.
grep -qxF -- "$prefix/bin/brontavi" "$BUILD_DIR/install_manifest.txt" ||
    fail "bin/brontavi is not in install_manifest.txt: $(grep -F bin/ "$BUILD_DIR/install_manifest.txt")"
[ -f "$program/brontavi" ] && [ -x "$program/brontavi" ] && [ ! -L "$program/brontavi" ] ||
    fail "no program file $program/brontavi"
[ -f "$program/windows/Notepad.EXE" ] && [ -x "$program/windows/Notepad.EXE" ] ||
    fail "no Notepad at $program/windows/Notepad.EXE"
for companion in brontavi.txt catalog.txt; do
    cmp -s "$program/$companion" "$BUILD_DIR/$companion" || fail "$program/$companion is not the build's $companion"
done
[ ! -e "$program/fulgomet.ini" ] || fail "the install put a settings file there"
echo "bin/brontavi links to lib/brontavi/brontavi; readme, catalog and windows/Notepad.EXE beside it"

entry="$prefix/share/applications/com.example.brontavi.desktop"
[ -f "$entry" ] || fail "no desktop entry $entry"
[ "$(head -1 "$entry")" = "[Desktop Entry]" ] || fail "the desktop entry starts with '$(head -1 "$entry")'"
grep -qx 'Type=Application' "$entry" || fail "the desktop entry has no Type=Application"
grep -q '^Name=.' "$entry" || fail "the desktop entry has no Name"
# The installed command by its absolute path: ~/.local/bin is often not on the
# session's PATH.
command=$(sed -n 's/^Exec=//p' "$entry")
[ "$command" = "$prefix/bin/brontavi" ] || fail "the desktop entry runs '$command', not $prefix/bin/brontavi"
desktop-file-validate "$entry" >"$work/desktop.log" 2>&1 || true
[ ! -s "$work/desktop.log" ] || fail "desktop-file-validate: $(cat "$work/desktop.log")"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -n "$icon" ] || fail "the desktop entry names no icon"
# Desktops and AppStream find the icon by the application's id.
id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$prefix/share/metainfo/com.example.brontavi.metainfo.xml")
[ "$icon" = "$id" ] || fail "the icon is '$icon', not the application's id '$id'"
icons=$(cd "$prefix/share/icons/hicolor" && ls -d */apps/"$icon".* 2>/dev/null) ||
    fail "no icon '$icon' under share/icons/hicolor"
for file in $icons; do
    size=${file%%/*}
    case "$size" in
    scalable) grep -q '<svg' "$prefix/share/icons/hicolor/$file" || fail "$file is no SVG" ;;
    *)
        actual=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/$file") || fail "$file is no image"
        [ "$actual" = "$size" ] || fail "$file is $actual"
        ;;
    esac
done
echo "desktop entry runs '$command' with icon '$icon': $(echo $icons)"

# A prefix with a blank and characters a shell would read: the path quoted,
# escaped as the entry's rules say, and still valid.
odd="$work/my \$HOME's %apps"
cmake --install "$BUILD_DIR" --prefix "$odd" >"$work/install-odd.log" 2>&1 ||
    fail "cmake --install into '$odd' failed: $(tail -5 "$work/install-odd.log")"
odd_entry="$odd/share/applications/$(basename "$entry")"
expected=$(printf '"%s"' "$odd/bin/brontavi" | sed 's/[$]/\\\\$/; s/%/%%/')
[ "$(sed -n 's/^Exec=//p' "$odd_entry")" = "$expected" ] ||
    fail "into '$odd' the entry runs $(sed -n 's/^Exec=//p' "$odd_entry"), not $expected"
desktop-file-validate "$odd_entry" >"$work/desktop-odd.log" 2>&1 || true
[ ! -s "$work/desktop-odd.log" ] || fail "desktop-file-validate: $(cat "$work/desktop-odd.log")"
echo "into '$odd': Exec=$expected, valid"

# The installed catalog gets a line of its own: Notepad must show this one.
printf 'Installed copy %s.\r\n' "$RANDOM$RANDOM" >>"$program/catalog.txt"

start_app "$prefix/bin"
[ "$(readlink "/proc/$APP_PID/exe")" = "$(readlink -f "$program/brontavi")" ] ||
    fail "the running program is $(readlink "/proc/$APP_PID/exe")"
menu_pick h s
window=$(other_window '^Notepad - catalog\.txt$' 20) || fail "no window 'Notepad - catalog.txt'"
pid=$(window_pid "$window") || fail "no process for the Notepad window"
CLEANUP_PIDS+=("$pid")
[ "$(readlink "/proc/$pid/exe")" = "$(readlink -f "$program/windows/Notepad.EXE")" ] ||
    fail "the Notepad window is of $(readlink "/proc/$pid/exe")"
activate_window "$window"
copy_to_clipboard ctrl+a ctrl+c >"$work/shown.txt" || fail "Ctrl+A, Ctrl+C in Notepad copied nothing"
same_text "$work/shown.txt" "$program/catalog.txt" ||
    fail "Notepad shows other text than the installed catalog: $(diff <(tr -d '\r' <"$program/catalog.txt") "$work/shown.txt" | head -5)"
screenshot installed-catalog
xdotool key --clearmodifiers ctrl+q
wait_until 10 ended "$pid" || fail "Ctrl+Q did not end Notepad"
echo "Help, View Shareware Catalog: the installed catalog in the installed Notepad"

[ ! -e "$program/fulgomet.ini" ] || fail "a settings file was written while running"
menu_pick f x
wait_for_exit
[ -f "$program/fulgomet.ini" ] || fail "closing wrote no $program/fulgomet.ini"
# A first start opens at the first place and size, and the window was not moved.
printf 'window_top_posn=200\r\nwindow_left_posn=200\r\nwindow_ClientWidth=366\r\nwindow_ClientHeight=267\r\n' |
    cmp -s - "$program/fulgomet.ini" || fail "the settings file holds: $(cat -A "$program/fulgomet.ini")"
[ ! -e "$prefix/bin/fulgomet.ini" ] || fail "a settings file was written beside the link in bin/"
[ -L "$prefix/bin/brontavi" ] || fail "bin/brontavi is no longer a link"
echo "closing wrote $program/fulgomet.ini: $(tr -d '\r' <"$program/fulgomet.ini" | tr '\n' ' ')"
