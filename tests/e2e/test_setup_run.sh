#!/bin/bash
# The README's first run as a desktop user makes it, packages installed: in a
# copy of the source folder of their own, "tools/setup.sh deps" has nothing
# to do and builds nothing, and "tools/setup.sh run" builds the program and
# Notepad alone and starts the window, everything the user's own. Run as root,
# the user is nobody.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
trap cleanup_at_exit EXIT
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

user=$(id -un)
[ "$(id -u)" -ne 0 ] || user=nobody
home=$(mktemp -d)
clone=$(mktemp -d)
logs=$(mktemp -d)
CLEANUP_DIRS+=("$home" "$clone" "$logs")
# The source folder as it stands, tracked and new files, without the builds.
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    tar -c --null -T - --ignore-failed-read 2>/dev/null) | tar -x -C "$clone" ||
    fail "could not copy the source folder"
[ -f "$clone/tools/setup.sh" ] || fail "the copy holds no tools/setup.sh"
chown -R "$user": "$home" "$clone"
chmod 755 "$clone"
# as_user COMMAND...: COMMAND in the copy as that user, in a desktop user's
# environment.
as_user() {
    local run=(env)
    [ "$user" = "$(id -un)" ] || run=(runuser -u "$user" -- env)
    (cd "$clone" && "${run[@]}" -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        LC_ALL=C.UTF-8 "$@")
}

# With a package missing (a dpkg-query that says so), run and test name it
# and the deps command that installs it, and stop before building.
mkdir "$home/fake"
printf '#!/bin/bash\n[ "${*: -1}" = fonts-liberation ] && exit 1\nexec /usr/bin/dpkg-query "$@"\n' >"$home/fake/dpkg-query"
chmod 755 "$home/fake/dpkg-query"
chown -R "$user": "$home/fake"
for mode in "run:deps run" "test:deps"; do
    rc=0
    as_user PATH="$home/fake:/usr/bin:/bin" bash tools/setup.sh "${mode%%:*}" >"$logs/missing.log" 2>&1 || rc=$?
    [ "$rc" -eq 1 ] || fail "setup.sh ${mode%%:*} with a package missing ended with $rc: $(tail -5 "$logs/missing.log")"
    grep -qx 'Missing packages: fonts-liberation ' "$logs/missing.log" &&
        grep -qF "sudo bash tools/setup.sh ${mode#*:}, or su -c 'bash tools/setup.sh ${mode#*:}'" "$logs/missing.log" ||
        fail "setup.sh ${mode%%:*} with a package missing said: $(cat "$logs/missing.log")"
done
[ ! -e "$clone/build" ] || fail "setup.sh with a package missing made a build folder"
rm -rf "$home/fake"
echo "setup.sh run and test as $user, fonts-liberation missing: status 1, each names it and its deps command, nothing built"

as_user bash tools/setup.sh deps >"$logs/deps.log" 2>&1 || fail "setup.sh deps as $user: $(tail -5 "$logs/deps.log")"
[ ! -e "$clone/build" ] || fail "setup.sh deps made a build folder"
echo "setup.sh deps as $user, packages installed: status 0, nothing built"

as_user bash tools/setup.sh run >"$logs/run.log" 2>&1 &
CLEANUP_PIDS+=("$!")
setup_pid=$!
# The compiler may take its time: the window comes when the build is done.
APP_WINDOW=$(timeout 240 xdotool search --sync --all --name '^Brontavi v1\.0$' | head -1) ||
    fail "no window titled 'Brontavi v1.0': $(tail -5 "$logs/run.log")"
APP_PID=$(window_pid "$APP_WINDOW")
[ "$(readlink "/proc/$APP_PID/exe")" = "$clone/build/brontavi" ] ||
    fail "the window is of $(readlink "/proc/$APP_PID/exe")"
[ "$(stat -c %U "/proc/$APP_PID")" = "$user" ] || fail "the program runs as $(stat -c %U "/proc/$APP_PID")"
built=$(cd "$clone/build" && find . -type f -perm -u+x ! -name '*.so' ! -path './CMakeFiles/*' | sort | tr '\n' ' ')
[ "$built" = "./brontavi ./windows/Notepad.EXE " ] || fail "setup.sh run built $(wc -w <<<"$built") programs: ${built:0:300}"
not_own=$(find "$clone" "$home" ! -user "$user" | head -5)
[ -z "$not_own" ] || fail "not $user's: $not_own"
screenshot setup-run
menu_pick f x
rc=0
timeout 20 tail --pid="$APP_PID" -f /dev/null || fail "the program did not end"
wait "$setup_pid" || rc=$?
[ "$rc" -eq 0 ] || fail "setup.sh run ended with $rc: $(tail -5 "$logs/run.log")"
echo "setup.sh run as $user: built brontavi and windows/Notepad.EXE alone, all $user's; File, Exit ended it with 0"
