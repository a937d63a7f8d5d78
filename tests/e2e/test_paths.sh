#!/bin/bash
# The program copied into folders named in other scripts than Latin, in bytes
# that are not UTF-8 (Latin-1 and CP437, as old archives and FAT sticks have
# them), with blanks, a newline, or a path of 265 characters: Help opens the
# readme and the catalog in the Notepad of its own Windows folder, the close
# saves the four settings into that folder, and nothing is reported. A Notepad
# that WINDIR names is handed the same bytes; a relative WINDIR counts as unset.
# Each start is made from a folder holding programs named like Notepad, with
# "." and an empty entry on PATH: none of them ever runs.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT
unset WINDIR XDG_CONFIG_HOME

# The WINDIR rows the unit and widget tests try too, as "name|value": a
# folder of that name for a folder row, the value itself for a relative one.
folder_rows=() relative_rows=()
while IFS='|' read -r name kind value; do
    case $name in '' | '#'*) continue ;; esac
    value=$(printf '%b' "${value//%/\\x}")
    case $kind in
    folder) folder_rows+=("$name|$value") ;;
    relative) relative_rows+=("$name|$value") ;;
    *) fail "the WINDIR row $name is neither folder nor relative" ;;
    esac
done <"$(dirname "$0")/../windir_rows.txt"
((${#folder_rows[@]} && ${#relative_rows[@]})) || fail "no WINDIR rows read"

base=$(mktemp -d)
CLEANUP_DIRS+=("$base")
planted="$base/current"
mkdir "$planted"
mkdir "$planted/bin"
for name in notepad.exe Notepad.exe NOTEPAD.EXE Notepad.EXE bin/Notepad.EXE; do
    printf '#!/bin/sh\ntouch "%s/PLANTED-RAN"\n' "$base" >"$planted/$name"
    chmod +x "$planted/$name"
done
export PATH=".::$PATH"
export RECORD="$base/record"

# A stand-in Notepad: it records how many arguments it got and each of them,
# every one ended by a NUL byte, then the bytes of the file the first names.
write_stand_in() {
    cat >"$1" <<'EOF'
#!/bin/sh
printf '%s\0' "$#" "$@" >"$RECORD.args.new"
cat -- "$1" >"$RECORD.file" 2>/dev/null
mv "$RECORD.args.new" "$RECORD.args"
EOF
    chmod +x "$1"
}

# copy_into DIR: the program with its readme, catalog and Windows folder in
# DIR, which is made, with the stand-in as the Windows folder's Notepad.
copy_into() {
    local dir=$1 copy
    mkdir -p "$dir"
    copy=$(install_copy)
    cp -r "$copy/." "$dir/"
    rm -rf "$copy"
    printf 'Copy %s of the readme.\r\n' "$RANDOM$RANDOM" >>"$dir/brontavi.txt"
    printf 'Copy %s of the catalog.\r\n' "$RANDOM$RANDOM" >>"$dir/catalog.txt"
}

# opens_in_notepad MENU_KEY FILE: Help, MENU_KEY hands FILE, whole, as the only
# argument to the stand-in, and that opens FILE itself.
opens_in_notepad() {
    local key=$1 file=$2
    rm -f "$RECORD.args" "$RECORD.file"
    menu_pick h "$key"
    wait_until 10 test -e "$RECORD.args" -o -e "$base/PLANTED-RAN" || fail "Help, $key started no Notepad"
    [ ! -e "$base/PLANTED-RAN" ] || fail "Help, $key ran a program named like Notepad in the current folder"
    printf '%s\0' 1 "$file" | cmp -s - "$RECORD.args" ||
        fail "Notepad got $(tr '\0' '|' <"$RECORD.args" | cat -A), not $(printf '%q' "$file")"
    cmp -s "$RECORD.file" "$file" || fail "Notepad could not read $(printf '%q' "$file")"
}

no_box() { ! other_window '^Brontavi v1\.0$' 0 >/dev/null; }

# The program folder of the last row is 265 characters long.
long_name=$(printf 'a%.0s' $(seq 200))/$(printf 'b%.0s' $(seq $((265 - ${#base} - 4 - 200))))
rows=(
    "Latin-1|Téléchargements"
    "Cyrillic|Загрузки"
    "Latin-1 bytes|"$'T\xe9l\xe9chargements \xe9t\xe9'
    "CP437 bytes|"$'T\x82l\x82chargements \x82t\x82'
    "CJK|雷暴"
    "emoji|⛈️🌩️"
    "blanks|my storm  folder "
    "newline|storm"$'\n'"watch"
    "265 characters|$long_name"
)
row=0
for entry in "${rows[@]}"; do
    label=${entry%%|*}
    row=$((row + 1))
    dir="$base/$row/${entry#*|}"
    copy_into "$dir"
    write_stand_in "$dir/windows/Notepad.EXE"
    [ "$label" != "265 characters" ] || [ ${#dir} -eq 265 ] || fail "the long folder has ${#dir} characters"

    cd "$planted"
    start_app "$dir"
    opens_in_notepad v "$dir/brontavi.txt"
    opens_in_notepad s "$dir/catalog.txt"
    no_box || fail "$label: a box is open after Help"
    menu_pick f x
    wait_until 10 ended "$APP_PID" || fail "$label: File, Exit did not end the program (a report is open?)"
    wait_for_exit
    printf 'window_top_posn=200\r\nwindow_left_posn=200\r\nwindow_ClientWidth=366\r\nwindow_ClientHeight=267\r\n' |
        cmp -s - "$dir/fulgomet.ini" || fail "$label: the folder's settings file holds: $(cat -A "$dir/fulgomet.ini" 2>&1)"
    strays=$(find "$base/$row" -path "$dir" -prune -o -type f -print)
    [ -z "$strays" ] || fail "$label: files appeared outside the program's folder: $strays"
    [ ! -e "$base/PLANTED-RAN" ] || fail "$label: a program named like Notepad in the current folder ran"
    echo "$label: readme and catalog handed to Notepad whole, settings saved in $(printf '%q' "$dir")"
done

# exits_saving LABEL DIR: File, Exit ends the program, which saves into DIR.
exits_saving() {
    menu_pick f x
    wait_until 10 ended "$APP_PID" || fail "$1: File, Exit did not end the program (a report is open?)"
    wait_for_exit
    [ -f "$2/fulgomet.ini" ] || fail "$1: no settings file in $(printf '%q' "$2")"
}

# A Notepad that WINDIR names, in a folder of any bytes, opens the files of a
# program in a folder of CP437 bytes.
dir="$base/windir/"$'\x82t\x82'
copy_into "$dir"
rm -r "$dir/windows"
for entry in "${folder_rows[@]}"; do
    label=${entry%%|*}
    windir="$base/${entry#*|} windows"
    mkdir "$windir"
    write_stand_in "$windir/Notepad.EXE"
    rm -f "$dir/fulgomet.ini"
    cd "$planted"
    WINDIR=$windir start_app "$dir"
    opens_in_notepad v "$dir/brontavi.txt"
    opens_in_notepad s "$dir/catalog.txt"
    no_box || fail "WINDIR $label: a box is open after Help"
    exits_saving "WINDIR $label" "$dir"
    echo "WINDIR $(printf '%q' "$windir"): its Notepad got the files of $(printf '%q' "$dir")"
done

# A relative WINDIR would lead into the current folder: the program's own
# Windows folder is taken instead.
dir="$base/relative"
copy_into "$dir"
write_stand_in "$dir/windows/Notepad.EXE"
for entry in "${relative_rows[@]}"; do
    relative=${entry#*|}
    rm -f "$dir/fulgomet.ini"
    cd "$planted"
    WINDIR=$relative start_app "$dir"
    opens_in_notepad v "$dir/brontavi.txt"
    exits_saving "WINDIR=$relative" "$dir"
    echo "WINDIR=$relative (${entry%%|*}): the Notepad beside the program opened the readme"
done

# The real Notepad opens the files of such a folder too.
dir="$base/real/Загрузки ⛈️"$'\n'"雷暴"
copy_into "$dir"
cd "$planted"
start_app "$dir"
menu_pick h v
window=$(other_window '^Notepad - brontavi\.txt$' 20) || fail "no window 'Notepad - brontavi.txt'"
pid=$(window_pid "$window") || fail "no process for the Notepad window"
CLEANUP_PIDS+=("$pid")
[ "$(readlink "/proc/$pid/exe")" = "$dir/windows/Notepad.EXE" ] ||
    fail "the Notepad window is of $(readlink "/proc/$pid/exe")"
activate_window "$window"
copy_to_clipboard ctrl+a ctrl+c >"$base/shown.txt" || fail "Ctrl+A, Ctrl+C in Notepad copied nothing"
same_text "$base/shown.txt" "$dir/brontavi.txt" || fail "Notepad shows other text than the readme"
xdotool key --clearmodifiers ctrl+q
wait_until 10 ended "$pid" || fail "Ctrl+Q did not end Notepad"
menu_pick f x
wait_until 10 ended "$APP_PID" || fail "File, Exit did not end the program (a report is open?)"
wait_for_exit
[ -f "$dir/fulgomet.ini" ] || fail "no settings file in $(printf '%q' "$dir")"
[ ! -e "$base/PLANTED-RAN" ] || fail "a program named like Notepad in the current folder ran"
echo "the real Notepad showed the readme of $(printf '%q' "$dir")"
