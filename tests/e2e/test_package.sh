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
    usr/share/applications/com.example.brontavi.desktop \
    usr/share/metainfo/com.example.brontavi.metainfo.xml usr/share/man/man1/brontavi.1.gz \
    usr/share/doc/brontavi/copyright usr/share/doc/brontavi/changelog.gz \
    usr/share/icons/hicolor/48x48/apps/com.example.brontavi.png \
    usr/share/icons/hicolor/128x128/apps/com.example.brontavi.png \
    usr/share/icons/hicolor/scalable/apps/com.example.brontavi.svg; do
    grep -qx "\./$file" "$work/contents" || fail "the package has no /$file"
done
unpack_package "$deb" "$root"
[ "$(readlink "$root/usr/bin/brontavi")" = ../lib/brontavi/brontavi ] ||
    fail "/usr/bin/brontavi links to '$(readlink "$root/usr/bin/brontavi")'"
for program in usr/lib/brontavi/brontavi usr/lib/brontavi/windows/Notepad.EXE; do
    sections=$(readelf -S -W "$root/$program") || fail "/$program is no ELF file"
    ! grep -Eq '\.(symtab|debug_[a-z]+|comment) ' <<<"$sections" || fail "/$program is not stripped as Debian strips"
    # Built with Debian's hardening flags (lintian below checks the others):
    # the stack protector's check, and control-flow protection's mark at the
    # start of every function, where a program without it has only the C
    # library's start-up code's two.
    grep -q ' __stack_chk_fail@' <<<"$(readelf --dyn-syms -W "$root/$program")" ||
        fail "/$program has no stack protector"
    marks=$(objdump -d "$root/$program" | grep -c $'\tendbr64' || true)
    [ "$marks" -gt 50 ] || fail "/$program has $marks endbr64 marks: built without -fcf-protection"
done
cmp -s "$root/usr/share/doc/brontavi/copyright" "$source_dir/LICENSE" || fail "the copyright file is not LICENSE"
zcat "$root/usr/share/doc/brontavi/changelog.gz" | head -1 | grep -q '^brontavi (1\.0) ' ||
    fail "changelog.gz starts with '$(zcat "$root/usr/share/doc/brontavi/changelog.gz" | head -1)'"
echo "contents: $(wc -l <"$work/contents") entries under /usr; both programs stripped, .comment too, with stack protector and control-flow marks; copyright is LICENSE"

# --- The package's checkers.
# Every tag, pedantic and informational ones too, but those of the layout: the
# program lies in /usr/lib/brontavi with its readme and catalog beside it
# (docs/PACKAGING.md). The hardening tags among them, no-relro, no-bindnow,
# no-pie and no-fortify-functions, tell the build's flags.
lintian --pedantic --display-info --display-experimental --fail-on error,warning "$deb" \
    >"$work/lintian.log" 2>"$work/lintian.err" || fail "lintian: $(cat "$work/lintian.log" "$work/lintian.err")"
tags=$(grep -E '^[EWIPX]: ' "$work/lintian.log" | grep -vE '^[IPX]: brontavi: (executable-in-usr-lib \[usr/lib/brontavi/|package-contains-documentation-outside-usr-share-doc \[usr/lib/brontavi/(brontavi|catalog)\.txt\]$)' || true)
[ -z "$tags" ] || fail "lintian --pedantic: $tags"
echo "lintian --pedantic: no tag but the layout's: $(grep -E '^[IPX]: ' "$work/lintian.log" | cut -d' ' -f3 | sort -u | tr '\n' ' ')"

entry="$root/usr/share/applications/com.example.brontavi.desktop"
desktop-file-validate "$entry" >"$work/desktop.log" 2>&1 || true
[ ! -s "$work/desktop.log" ] || fail "desktop-file-validate: $(cat "$work/desktop.log")"
categories=$(sed -n 's/^Categories=//p' "$entry")
[ "$(sed -n 's/^Exec=//p' "$entry")" = /usr/bin/brontavi ] ||
    fail "the desktop entry runs '$(sed -n 's/^Exec=//p' "$entry")', not /usr/bin/brontavi"
echo "desktop-file-validate: nothing to say; Exec=/usr/bin/brontavi, Categories=$categories"

metainfo="$root/usr/share/metainfo/com.example.brontavi.metainfo.xml"
appstreamcli validate --pedantic --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli: $(cat "$work/appstream.log")"
# Every hint, pedantic ones too, but the one the developer's two forms cost:
# AppStream 0.16 (Debian 12) reads developer_name and does not know the
# developer block of 1.0, which calls developer_name deprecated.
hints=$(grep -E '^[EWIP]: ' "$work/appstream.log" |
    grep -vE '^I: [^ ]+: (unknown-tag developer|developer-name-tag-deprecated)$' || true)
[ -z "$hints" ] || fail "appstreamcli --pedantic: $hints"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metainfo's licence is not MIT"
# One lower-case reverse-DNS id names the metainfo, the desktop entry and the icon.
id=$(sed -n 's|^  <id>\(.*\)</id>$|\1|p' "$metainfo")
[[ "$id" =~ ^[a-z][a-z0-9]*(\.[a-z][a-z0-9_]*)+$ ]] || fail "the component id '$id' is no lower-case reverse-DNS name"
[ "$(basename "$metainfo") $(basename "$entry")" = "$id.metainfo.xml $id.desktop" ] ||
    fail "the metainfo $(basename "$metainfo") and the entry $(basename "$entry") are not named by the id $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
[ "$(sed -n 's/^Icon=//p' "$entry")" = "$id" ] || fail "the entry's icon is not $id"
grep -q "^  <developer id=\"${id%.*}\">$" "$metainfo" || fail "the metainfo has no <developer id=\"${id%.*}\">"
echo "appstreamcli validate --pedantic --no-net: $(grep -E '^[EWIP]: ' "$work/appstream.log" | cut -d' ' -f3- | tr '\n' ' '); id $id for metainfo, entry and icon"

MANWIDTH=200 man --warnings -l "$root/usr/share/man/man1/brontavi.1.gz" >"$work/man.txt" 2>"$work/man.log" ||
    fail "man -l failed: $(cat "$work/man.log")"
[ ! -s "$work/man.log" ] || fail "man -l warns: $(cat "$work/man.log")"
grep -q 'brontavi \[--minimized|--maximized\]' "$work/man.txt" || fail "the manual page's synopsis: $(grep -A2 SYNOPSIS "$work/man.txt")"
for file in fulgomet.ini '$XDG_CONFIG_HOME/brontavi/fulgomet.ini' '~/.config/brontavi/fulgomet.ini' \
    brontavi.txt catalog.txt; do
    sed -n '/^FILES/,/^[A-Z]/p' "$work/man.txt" | grep -qF "$file" || fail "the manual page's FILES do not name $file"
done
# The manual page's options are the ones the program's help names, and both
# say that every other argument is ignored.
runuser -u nobody -- env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 "$root/usr/bin/brontavi" --help >"$work/help.txt" ||
    fail "the packaged brontavi --help failed"
sed -n 's/^  \(-[^ ]*\(, -[^ ]*\)\?\)  .*/\1/p' "$work/help.txt" >"$work/help-options"
sed -n '/^OPTIONS/,/^[A-Z]/s/^       \(-.*\)$/\1/p' "$work/man.txt" >"$work/man-options"
[ -s "$work/help-options" ] || fail "the help names no option: $(cat "$work/help.txt")"
cmp -s "$work/help-options" "$work/man-options" ||
    fail "the help names $(tr '\n' ' ' <"$work/help-options"), the manual page $(tr '\n' ' ' <"$work/man-options")"
for text in "$work/help.txt" "$work/man.txt"; do
    grep -q "Every other argument is ignored, Qt's own options" "$text" ||
        fail "$(basename "$text") does not say that every other argument is ignored"
done
echo "man -l: $(grep -c . "$work/man.txt") lines, no warning; synopsis, files and options ($(tr '\n' ' ' <"$work/man-options")) as shipped"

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
