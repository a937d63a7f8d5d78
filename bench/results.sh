# Sourced by the benchmark scripts.
# save_newest_first RESULTS TITLE: writes RESULTS anew, headed TITLE, with the
# run read from standard input first and every run it held before below it,
# under "## History".
save_newest_first() {
    local results=$1 title=$2 run previous=""
    run=$(cat)
    [ -f "$results" ] && previous=$(cat "$results")
    {
        echo "# $title"
        echo
        echo "Written by \`bench/$(basename "$0")\`; the latest run first, earlier runs under History."
        echo
        echo "$run"
        echo
        echo "## History"
        if [ -n "$previous" ]; then
            echo
            # The old History heading goes, and cat -s the blank line it leaves.
            echo "$previous" | awk '/^### / {on = 1} on && !/^## History$/ {print}' | cat -s
        fi
    } >"$results.new"
    mv "$results.new" "$results"
}
