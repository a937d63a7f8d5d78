#!/bin/bash
# The Debian package as a packager and a desktop user meet it: cpack makes it,
# lintian finds no fault in it, it holds the program stripped under /usr with
# its copyright, changelog, manual page, desktop entry and AppStream metainfo,
# each of which its own checker accepts; unpacked into a root of its own, the
# program runs as an ordinary user and its window is tied to the entry.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/package_lib.sh"
trap cleanup_at_exit EXIT
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

work=$(mktemp -d)
root=$(mktemp -d)
home=$(user_home)
CLEANUP_DIRS+=("$work" "$root" "$home")
deb=$(make_package "$work")

# --- What the package says of itself.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package) $(field Version) $(field Architecture)" = "brontavi 1.0 amd64" ] ||
    fail "the package is '$(field Package) $(field Version) $(field Architecture)'"
# The package names of a relation field, one a line.
names() { field "$1" | tr ',' '\n' | awk '{print $1}'; }
for library in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 qt6-qpa-plugins; do
    names Depends | grep -qxF "$library" || fail "Depends lacks $library: $(field Depends)"
done
names Recommends | grep -qx qt6-wayland || fail "Recommends lacks qt6-wayland: $(field Recommends)"
[ "$(field Description | wc -l)" -ge 2 ] || fail "the description has no long part: $(field Description)"
echo "package $(basename "$deb"): Depends $(field Depends); Recommends $(field Recommends)"

# --- What it holds: everything under /usr, for all users.
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
outside=$(grep -v '^\./usr/' "$work/contents" | grep -vx '\./' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
for file in usr/bin/brontavi usr/lib/brontavi/brontavi usr/lib/brontavi/windows/Notepad.EXE \
    usr/lib/brontavi/windows/translations/notepad_{de,es,fr}.qm \
    usr/lib/brontavi/brontavi.txt usr/lib/brontavi/catalog.txt \
    usr/share/applications/org.example.Brontavi.desktop \
    usr/share/metainfo/org.example.Brontavi.metainfo.xml usr/share/man/man1/brontavi.1.gz \
    usr/share/doc/brontavi/copyright usr/share/doc/brontavi/changelog.gz \
    usr/share/icons/hicolor/48x48/apps/org.example.Brontavi.png \
    usr/share/icons/hicolor/128x128/apps/org.example.Brontavi.png \
    usr/share/icons/hicolor/scalable/apps/org.example.Brontavi.svg; do
    grep -qx "\./$file" "$work/contents" || fail "the package has no /$file"
done
unpack_package "$deb" "$root"
[ "$(readlink "$root/usr/bin/brontavi")" = ../lib/brontavi/brontavi ] ||
    fail "/usr/bin/brontavi links to '$(readlink "$root/usr/bin/brontavi")'"
for program in usr/lib/brontavi/brontavi usr/lib/brontavi/windows/Notepad.EXE; do
    sections=$(readelf -S -W "$root/$program") || fail "/$program is no ELF file"
    ! grep -Eq '\.(symtab|debug_[a-z]+) ' <<<"$sections" || fail "/$program is not stripped"
done
cmp -s "$root/usr/share/doc/brontavi/copyright" "$source_dir/LICENSE" || fail "the copyright file is not LICENSE"
zcat "$root/usr/share/doc/brontavi/changelog.gz" | head -1 | grep -q '^brontavi (1\.0) ' ||
    fail "changelog.gz starts with '$(zcat "$root/usr/share/doc/brontavi/changelog.gz" | head -1)'"
echo "contents: $(wc -l <"$work/contents") entries under /usr; both programs stripped; copyright is LICENSE"

# --- The package's checkers.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(grep -E '^[EW]:' "$work/lintian.log" || cat "$work/lintian.log")"
echo "lintian: no error, no warning ($(grep -c '^[IPX]:' "$work/lintian.log" || true) notes)"

entry="$root/usr/share/applications/org.example.Brontavi.desktop"
desktop-file-validate "$entry" >"$work/desktop.log" 2>&1 || true
[ ! -s "$work/desktop.log" ] || fail "desktop-file-validate: $(cat "$work/desktop.log")"
categories=$(sed -n 's/^Categories=//p' "$entry")
echo "desktop-file-validate: nothing to say; Categories=$categories"

metainfo="$root/usr/share/metainfo/org.example.Brontavi.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli: $(cat "$work/appstream.log")"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metainfo's licence is not MIT"
grep -q '<launchable type="desktop-id">org.example.Brontavi.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch org.example.Brontavi.desktop"
echo "appstreamcli validate --no-net: $(grep -o 'Validation was successful.*' "$work/appstream.log")"

MANWIDTH=200 man --warnings -l "$root/usr/share/man/man1/brontavi.1.gz" >"$work/man.txt" 2>"$work/man.log" ||
    fail "man -l failed: $(cat "$work/man.log")"
[ ! -s "$work/man.log" ] || fail "man -l warns: $(cat "$work/man.log")"
grep -q 'brontavi \[--minimized|--maximized\]' "$work/man.txt" || fail "the manual page's synopsis: $(grep -A2 SYNOPSIS "$work/man.txt")"
for file in fulgomet.ini '$XDG_CONFIG_HOME/brontavi/fulgomet.ini' '~/.config/brontavi/fulgomet.ini' \
    brontavi.txt catalog.txt; do
    sed -n '/^FILES/,/^[A-Z]/p' "$work/man.txt" | grep -qF "$file" || fail "the manual page's FILES do not name $file"
done
echo "man -l: $(grep -c . "$work/man.txt") lines, no warning; synopsis and files as shipped"

# --- Run from the unpacked root by an ordinary user: the window opens, tied to
# its desktop entry by its X11 class.
start_packaged "$root" "$home"
[ "$(readlink "/proc/$APP_PID/exe")" = "$root/usr/lib/brontavi/brontavi" ] ||
    fail "the running program is $(readlink "/proc/$APP_PID/exe")"
wm_class=$(xprop -id "$APP_WINDOW" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
startup_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$startup_class" ] && [ "$wm_class" = "$startup_class" ] ||
    fail "the window's class '$wm_class' is not the entry's StartupWMClass '$startup_class'"
screenshot packaged-window
echo "unpacked and run as nobody: window open, class '$wm_class' = StartupWMClass"
# Closing it, and the settings that writes, are test_package_settings.sh's part.
