# Helpers for driving the built program in a real X session (x_session.sh).
# BUILD_DIR is the folder that holds the built program and its companions.

E2E_OUT="${BUILD_DIR:?}/e2e"
mkdir -p "$E2E_OUT"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Copies the program with its companion files into a fresh folder and prints it.
install_copy() {
    local dir
    dir=$(mktemp -d)
    cp "$BUILD_DIR/brontavi" "$dir/"
    for companion in brontavi.txt catalog.txt windows; do
        [ -e "$BUILD_DIR/$companion" ] && cp -r "$BUILD_DIR/$companion" "$dir/"
    done
    echo "$dir"
}

# wait_until SECONDS COMMAND...: polls until COMMAND succeeds.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
}

# start_app DIR [ARGS...]: starts the program, sets APP_PID and APP_WINDOW.
start_app() {
    local dir=$1
    shift
    "$dir/brontavi" "$@" &
    APP_PID=$!
    APP_WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^Brontavi v1\.0$' 2>/dev/null | head -1) ||
        true
    if [ -z "$APP_WINDOW" ]; then
        # A minimized window is not viewable; look for it unmapped too.
        APP_WINDOW=$(timeout 10 xdotool search --sync --name '^Brontavi v1\.0$' | head -1) ||
            fail "no window titled 'Brontavi v1.0'"
    fi
}

activate() {
    xdotool windowactivate --sync "$APP_WINDOW" 2>/dev/null || true
    wait_until 10 test "$(xdotool getactivewindow 2>/dev/null)" = "$APP_WINDOW" ||
        fail "window $APP_WINDOW never became active"
}

# wait_for_exit: waits for the program to end and checks its exit code is 0.
wait_for_exit() {
    local rc=0
    timeout 20 tail --pid="$APP_PID" -f /dev/null || fail "the program did not end"
    wait "$APP_PID" || rc=$?
    [ "$rc" -eq 0 ] || fail "exit code $rc"
}

clipboard() { xclip -o -selection clipboard 2>/dev/null; }

# Client geometry as "X Y W H" of the program's window.
client_geometry() {
    xwininfo -id "$APP_WINDOW" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /^  Width/{w=$NF} /^  Height/{h=$NF} END{print x, y, w, h}'
}

screenshot() { import -window root "$E2E_OUT/$1.png"; }
