#!/bin/bash
# Notepad started on a file whose folder and name are Latin-1 or CP437 bytes,
# as copied from old archives and FAT sticks: it opens that very file, shows
# its name with replacement characters for the bytes that are not UTF-8, and
# Ctrl+S saves into the same file, with no second file beside it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT

base=$(mktemp -d)
CLEANUP_DIRS+=("$base")
notepad="$BUILD_DIR/windows/Notepad.EXE"
replacement=$'\xEF\xBF\xBD'

rows=(
    "Latin-1|T"$'\xE9'"l"$'\xE9'"chargements|caf"$'\xE9'".txt|caf$replacement.txt"
    "CP437|Gr"$'\x81\xE1'"e|"$'\x9A'"bersicht.txt|${replacement}bersicht.txt"
)
# A process substitution is read once: the wait below calls this afresh at
# every look, so a look before the save does not leave the next ones an
# empty pipe to compare with.
saved_as_typed() { cmp -s "$1" <(printf 'first line\r\nsaved'); }

for entry in "${rows[@]}"; do
    IFS='|' read -r label folder name shown <<<"$entry"
    dir="$base/$folder"
    file="$dir/$name"
    mkdir "$dir"
    printf 'first line\r\n' >"$file"

    "$notepad" "$file" &
    pid=$!
    CLEANUP_PIDS+=("$pid")
    window=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Notepad - ' | head -1) ||
        fail "$label: no Notepad window"
    title=$(xdotool getwindowname "$window")
    [ "$title" = "Notepad - $shown" ] || fail "$label: the window is titled $(printf '%q' "$title")"
    activate_window "$window"
    xdotool key --clearmodifiers ctrl+End
    xdotool type --clearmodifiers "saved"
    xdotool key --clearmodifiers ctrl+s
    wait_until 10 saved_as_typed "$file" ||
        fail "$label: the file holds $(cat -A "$file")"
    [ "$(ls -A "$dir")" = "$name" ] || fail "$label: the folder holds $(ls -A "$dir" | cat -A)"
    xdotool key --clearmodifiers ctrl+q
    wait_until 10 ended "$pid" || fail "$label: Ctrl+Q did not end Notepad (a question is open?)"
    echo "$label: Notepad opened and saved $(printf '%q' "$file"), titled $title"
done
