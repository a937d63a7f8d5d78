#!/bin/bash
# The program under regional settings whose digits, separators and words lie
# outside Latin-1: the date-time line, the seconds and the distance read back
# through the clipboard with no "?", in the locale's own date pattern with
# Western digits, and a last distance typed in the displayed form is read as a
# number.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT

# edit_text KEYS...: moves the focus with KEYS and prints the focused edit's
# whole text. The clock rewrites its line every second, which drops a selection
# made just before; such a copy is tried again.
edit_text() {
    local attempt
    xdotool key --clearmodifiers "$@"
    for attempt in 1 2 3; do
        copy_to_clipboard ctrl+a ctrl+c && return 0
    done
    return 1
}

# focused_text_is REGEX: the focused edit's text matches.
focused_text_is() { [[ "$(copy_to_clipboard ctrl+a ctrl+c)" =~ $1 ]]; }

# checks LOCALE DATE_FORMAT TIME_FORM: the date as date(1) writes it with
# DATE_FORMAT, the time of day matching TIME_FORM (the C locale's 14:05:09
# where the locale's own form has words outside Latin-1).
checks() {
    local locale=$1 date_format=$2 time_form=$3
    local dir before after line shown_date shown_time seconds distance direction
    dir=$(install_copy)
    CLEANUP_DIRS+=("$dir")
    LC_ALL=$locale start_app "$dir"
    tr '\0' '\n' <"/proc/$APP_PID/environ" | grep -qx "LC_ALL=$locale" ||
        fail "the program does not run under LC_ALL=$locale"
    activate

    # The focus goes round the button and the copy, distance, last-distance,
    # direction, date-time and seconds edits.
    before=$(date +"$date_format")
    line=$(edit_text Tab Tab Tab Tab Tab) || fail "$locale: copied nothing from the date-time line"
    after=$(date +"$date_format")
    [[ "$line" =~ ^\ (Sun|Mon|Tue|Wed|Thr|Fri|Sat),\ (.+)\ @\ (.+)$ ]] ||
        fail "$locale: date-time line '$line'"
    shown_date=${BASH_REMATCH[2]}
    shown_time=${BASH_REMATCH[3]}
    [ "$shown_date" = "$before" ] || [ "$shown_date" = "$after" ] ||
        fail "$locale: date '$shown_date' in '$line', expected '$before'"
    [[ "$shown_time" =~ ^$time_form$ ]] || fail "$locale: time '$shown_time' in '$line'"
    seconds=$(edit_text Tab) || fail "$locale: copied nothing from the seconds"
    [ "$seconds" = " 0.00" ] || fail "$locale: seconds '$seconds'"

    # A storm of about a second, timed with Space on the button.
    xdotool key --clearmodifiers Tab space
    sleep 1
    xdotool key --clearmodifiers space Tab Tab
    wait_until 5 focused_text_is '^ 0\.[0-9][0-9]$' ||
        fail "$locale: distance '$(copy_to_clipboard ctrl+a ctrl+c)'"
    distance=$(clipboard)

    # A last distance typed as the displays write it reads as a number: the
    # shorter storm after it comes closer, and no error is reported.
    xdotool key --clearmodifiers Tab Tab Tab Tab Tab space Tab Tab Tab
    wait_until 5 focused_text_is "^$distance\$" || fail "$locale: the reset filed no last distance"
    xdotool key --clearmodifiers ctrl+a
    xdotool type "0.50"
    xdotool key --clearmodifiers Tab Tab Tab Tab space
    sleep 0.3
    xdotool key --clearmodifiers space Tab Tab Tab Tab
    wait_until 5 focused_text_is '^ Closer$' ||
        fail "$locale: direction '$(copy_to_clipboard ctrl+a ctrl+c)' after a typed last distance 0.50"
    direction=$(clipboard)

    screenshot "regional-$locale"
    echo "$locale: '$line', seconds '$seconds', distance '$distance', typed 0.50 then '$direction'"
    close_window
}

checks ar_EG.UTF-8 '%-d/%-m/%Y' '[0-9]{2}:[0-9]{2}:[0-9]{2}'
checks th_TH.UTF-8 '%-d/%-m/%y' '[0-9]{2}:[0-9]{2}:[0-9]{2}'
checks fa_IR.UTF-8 '%Y/%-m/%-d' '[0-9]{1,2}:[0-9]{2}:[0-9]{2}'
