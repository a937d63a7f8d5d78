#!/bin/bash
# Notepad from a copied install, in the user's language: under German, French
# and Spanish its title, its question about unsaved text and the Save As
# dialog speak that language; under Italian, for which Notepad has no
# catalogue, all of it is English, though Qt has Italian texts.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT

dir=$(install_copy)
CLEANUP_DIRS+=("$dir")
rows=(
    "de_DE|Unbenannt|Möchten Sie die Änderungen an Unbenannt speichern?|Speichern unter"
    "fr_FR|Sans titre|Voulez-vous enregistrer les modifications de Sans titre ?|Enregistrer sous"
    "es_ES|Sin título|¿Desea guardar los cambios en Sin título?|Guardar como"
    "it_IT|Untitled|Do you want to save the changes to Untitled?|Save As"
)
for entry in "${rows[@]}"; do
    IFS='|' read -r locale untitled question save_as <<<"$entry"
    LC_ALL=$locale.UTF-8 LANGUAGE= "$dir/windows/Notepad.EXE" &
    pid=$!
    CLEANUP_PIDS+=("$pid")
    APP_WINDOW=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Notepad - ' | head -1) ||
        fail "$locale: no Notepad window"
    title=$(xdotool getwindowname "$APP_WINDOW")
    [ "$title" = "Notepad - $untitled" ] || fail "$locale: the window is titled '$title'"
    activate
    xdotool type --clearmodifiers "storm"
    xdotool key --clearmodifiers ctrl+q
    box=$(other_window '^Notepad$' 10) || fail "$locale: no question at Ctrl+Q"
    text=$(message_text "$box") || fail "$locale: the question could not be read"
    [ "$text" = "$question" ] || fail "$locale: the question reads '$text'"
    screenshot "notepad_language_${locale}_question"
    xdotool key --clearmodifiers Escape
    wait_until 10 gone "$box" || fail "$locale: Escape left the question open"
    activate
    xdotool key --clearmodifiers ctrl+shift+s
    dialog=$(other_window "^$save_as\$" 10) || fail "$locale: no Save As dialog titled '$save_as'"
    screenshot "notepad_language_${locale}_save_as"
    xdotool key --clearmodifiers Escape
    wait_until 10 gone "$dialog" || fail "$locale: Escape left the Save As dialog open"
    kill "$pid"
    wait_until 10 ended "$pid" || fail "$locale: Notepad did not end"
    echo "$locale: titled '$title', asks '$text', Save As is '$save_as'"
done
