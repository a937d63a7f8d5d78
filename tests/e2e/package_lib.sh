# Helpers for the tests of the Debian package (after lib.sh): the package is
# made from BUILD_DIR with cpack in a folder of its own, unpacked (never
# installed on this machine) into a root every user may read, and run from
# there as the ordinary user nobody.

PACKAGE_FILE=brontavi_1.0_amd64.deb

# Running as nobody (runuser) and handing nobody a home (chown) take root;
# anyone else skips these tests with ctest's skip code.
[ "$(id -u)" -eq 0 ] || { echo "SKIP: the package is run as the user nobody, which takes root"; exit 77; }

# make_package DIR: makes the package in DIR and prints its path.
make_package() {
    cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$1" >"$1/cpack.log" 2>&1 ||
        fail "cpack failed: $(tail -5 "$1/cpack.log")"
    [ -f "$1/$PACKAGE_FILE" ] || fail "cpack made $(cd "$1" && ls ./*.deb 2>/dev/null || echo nothing), not $PACKAGE_FILE"
    echo "$1/$PACKAGE_FILE"
}

# unpack_package DEB ROOT: unpacks the package's files into ROOT.
unpack_package() {
    dpkg-deb -x "$1" "$2" || fail "dpkg-deb -x failed"
    chmod 755 "$2"
}

# user_home: a fresh home folder owned by nobody, printed.
user_home() {
    local home
    home=$(mktemp -d)
    chown nobody: "$home"
    echo "$home"
}

# start_packaged ROOT HOME [ARGS...]: starts ROOT's brontavi command as nobody,
# in a bare environment with HOME, on this X display; sets APP_PID (the
# program), RUNUSER_PID (runuser, which ends with the program's exit code) and
# APP_WINDOW.
start_packaged() {
    local root=$1 home=$2
    shift 2
    runuser -u nobody -- env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 \
        "$root/usr/bin/brontavi" "$@" &
    RUNUSER_PID=$!
    CLEANUP_PIDS+=("$RUNUSER_PID")
    # The only program on this private X server.
    APP_WINDOW=$(timeout 20 xdotool search --sync --all --name '^Brontavi v1\.0$' | head -1) ||
        fail "no window titled 'Brontavi v1.0'"
    APP_PID=$(window_pid "$APP_WINDOW")
    [ "$(stat -c %U "/proc/$APP_PID")" = nobody ] || fail "the program does not run as nobody"
}

# wait_for_packaged_exit: waits for the program started by start_packaged to
# end and checks its exit code is 0.
wait_for_packaged_exit() {
    local rc=0
    timeout 20 tail --pid="$APP_PID" -f /dev/null || fail "the program did not end"
    wait "$RUNUSER_PID" || rc=$?
    [ "$rc" -eq 0 ] || fail "exit code $rc"
}
