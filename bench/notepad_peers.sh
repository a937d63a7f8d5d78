#!/bin/bash
# Opens the files of bench_notepad (80-character lines of 100 KB, 1 MB, 10 MB
# and 50 MB, one line of 1 MB) in Notepad and in two desktop editors,
# featherpad and mousepad, in a private X server (Xvfb + openbox); then saves
# the largest files the limits accept in each, one character typed at the
# start and Ctrl+S, beside a plain write and fsync of the same bytes; and
# writes the figures to bench/notepad.md, keeping earlier runs below under
# "History":
#   bench/notepad_peers.sh
# BENCH_BUILD: a configured build folder (default: build/), where Notepad and
# bench_notepad are built; BENCH_NOTEPAD_ROUNDS
# (default 3): interleaved rounds of opening, each file in each editor in
# turn; the first round also measures ten focused seconds of each.
# Open time: from the start of the process to the end of its last busy 20 ms
# (over 4 ms of processor time) before a second with none, its window
# mapped; peak memory: VmHWM then; idle: processor time of all threads
# (schedstat) over ten seconds with the window focused and the cursor
# blinking. Save time: from Ctrl+S to the file on the disk holding the new
# bytes whole; peak memory during the save: VmHWM counted from just before
# Ctrl+S; and over the open and the save. Then, in Notepad and featherpad, in
# a file of 50 MB: Find of a word on its last line but one, and Replace All of
# a word on 100 000 lines, each typed into the editor's own box and timed from
# the key that starts it (Enter; Alt+A in Notepad, F10 in featherpad) to the
# end of its last busy 20 ms. Every figure is the median over the rounds, a
# ratio is taken within each round. Nothing here fails on a figure; "–" is a
# step that could not be measured.
set -euo pipefail
source "$(dirname "$0")/results.sh"

root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${BENCH_IN_X:-}" ]; then
    if [ "$(id -u)" -eq 0 ]; then
        for p in featherpad mousepad; do
            dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' ||
                DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
                    --no-install-recommends "$p" >&2
        done
    fi
    BENCH_IN_X=1 exec "$root/tests/e2e/x_session.sh" bash "$0" "$@"
fi

build=$(cd "${BENCH_BUILD:-$root/build}" && pwd)
rounds=${BENCH_NOTEPAD_ROUNDS:-3}
results="$root/bench/notepad.md"
log() { echo "notepad_peers: $*" >&2; }

for tool in xdotool python3 featherpad mousepad; do
    command -v "$tool" >/dev/null || { log "$tool is missing"; exit 1; }
done
cmake --build "$build" -j"$(nproc)" --target notepad bench_notepad >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/bench_notepad" --files "$work" >"$work/files.tsv" 2>/dev/null
mkdir "$work/saved"
"$build/bench/bench_notepad" --saved-files "$work/saved" >"$work/saved.tsv" 2>/dev/null
"$build/bench/bench_notepad" --search-file "$work/search-50MB.txt" 2>/dev/null

# Measures one editor on one file; prints "seconds megabytes idle-percent",
# or with "search" the seconds of Find and of Replace All, or with "save" the
# seconds of the save and the peaks during it and in all, in MB.
cat >"$work/measure.py" <<'EOF'
import os, signal, subprocess, sys, time

editor, path, mode = sys.argv[1], sys.argv[2], sys.argv[3]
idle = mode == "1"
size = os.path.getsize(path)
home = os.path.join(os.environ["WORK"], "home-" + editor)
os.makedirs(home, exist_ok=True)
os.makedirs(home + "/runtime", mode=0o700, exist_ok=True)
env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home + "/runtime", NO_AT_BRIDGE="1",
           GTK_A11Y="none", GSETTINGS_BACKEND="memory")
env.pop("DBUS_SESSION_BUS_ADDRESS", None)
command = {
    "Notepad": [os.environ["NOTEPAD"], path],
    "featherpad": ["featherpad", "--standalone", path],
    "mousepad": ["mousepad", "--disable-server", path],
}[editor]

def cpu(pid):
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
    except OSError:
        return None
    return total

def peak(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024

def window(pid):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                         capture_output=True, text=True).stdout.split()
    return out[0] if out else None

# Seconds from start to the end of the last busy 20 ms before a second with
# none, the window mapped.
def busy(start):
    global mapped
    last_busy = start
    previous = cpu(pid) or 0
    deadline = start + 120
    while time.monotonic() < deadline:
        time.sleep(0.02)
        now = time.monotonic()
        used = cpu(pid)
        if used is None:
            break
        if used - previous > 4_000_000:
            last_busy = now
        previous = used
        if mapped is None:
            mapped = window(pid)
            continue
        if now - last_busy >= 1.0:
            break
    return max(last_busy - start, 0)

def keys(*words):
    subprocess.run(["xdotool", *words], capture_output=True)

start = time.monotonic()
process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, start_new_session=True)
pid = process.pid
mapped = None
opened = busy(start)
if mode == "save":
    # One character typed at the start, settled; then Ctrl+S, timed to the
    # file holding the new bytes whole, with the peak from just before it.
    figures = ["–", "–", "–"]
    expected = size + 1
    def saved():
        try:
            with open(path, "rb") as f:
                return os.fstat(f.fileno()).st_size == expected and f.read(1) == b"x"
        except OSError:
            return False
    if mapped:
        keys("windowactivate", "--sync", mapped)
        keys("key", "--clearmodifiers", "ctrl+Home")
        keys("type", "--clearmodifiers", "x")
        busy(time.monotonic())
        before = peak(pid)
        with open(f"/proc/{pid}/clear_refs", "w") as f:
            f.write("5")
        t = time.monotonic()
        keys("key", "--clearmodifiers", "ctrl+s")
        while not saved() and time.monotonic() < t + 60:
            time.sleep(0.002)
        if saved():
            seconds = time.monotonic() - t
            busy(time.monotonic())
            during = peak(pid)
            figures = [f"{seconds:.3f}", f"{during:.1f}", f"{max(before, during):.1f}"]
    os.killpg(pid, signal.SIGKILL)
    process.wait()
    print(" ".join(figures))
    sys.exit(0)
if mode == "search":
    # Find, then Replace All: each box filled in and settled, then timed
    # from the key that starts the step.
    figures = ["–", "–"]
    if mapped:
        keys("windowactivate", "--sync", mapped)
        keys("key", "--clearmodifiers", "ctrl+f")
        keys("type", "--delay", "20", "lightning")
        busy(time.monotonic())
        t = time.monotonic()
        keys("key", "--clearmodifiers", "Return")
        figures[0] = f"{busy(t):.3f}"
        keys("key", "--clearmodifiers", "Escape")
        keys("key", "--clearmodifiers", "ctrl+h" if editor == "Notepad" else "ctrl+r")
        time.sleep(0.5)
        keys("key", "--clearmodifiers", "ctrl+a")
        keys("type", "--delay", "20", "thunder")
        keys("key", "--clearmodifiers", "Tab")
        keys("type", "--delay", "20", "rain")
        busy(time.monotonic())
        t = time.monotonic()
        keys("key", "--clearmodifiers", "alt+a" if editor == "Notepad" else "F10")
        figures[1] = f"{busy(t):.3f}"
    os.killpg(pid, signal.SIGKILL)
    process.wait()
    print(" ".join(figures))
    sys.exit(0)
figures = [f"{opened:.3f}", f"{peak(pid):.1f}" if mapped else "–", "–"]
if mapped is None:
    figures[0] = "–"
if idle and mapped:
    subprocess.run(["xdotool", "windowactivate", "--sync", mapped], capture_output=True)
    time.sleep(2)
    c0, t0 = cpu(pid), time.monotonic()
    time.sleep(10)
    c1, t1 = cpu(pid), time.monotonic()
    if c0 is not None and c1 is not None:
        # A thread that ends takes its time with it.
        figures[2] = f"{max(0, 100 * (c1 - c0) / 1e9 / (t1 - t0)):.2f}"
os.killpg(pid, signal.SIGKILL)
process.wait()
print(" ".join(figures))
EOF

# A plain write of the same bytes into a new file, and its fsync: the least
# a save that lasts can take. Prints the seconds.
cat >"$work/floor.py" <<'EOF'
import os, sys, time

with open(sys.argv[1], "rb") as f:
    data = b"x" + f.read()
start = time.monotonic()
fd = os.open(sys.argv[2], os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
view = memoryview(data)
while view:
    view = view[os.write(fd, view):]
os.fsync(fd)
os.close(fd)
print(f"{time.monotonic() - start:.3f}")
os.unlink(sys.argv[2])
EOF

editors=(Notepad featherpad mousepad)
export WORK="$work" NOTEPAD="$build/windows/Notepad.EXE"
declare -A open_s peak_mb idle_pct
for round in $(seq "$rounds"); do
    log "round $round of $rounds"
    while IFS=$'\t' read -r file name; do
        for e in "${editors[@]}"; do
            read -r s mb pct < <(python3 "$work/measure.py" "$e" "$work/$file" \
                "$([ "$round" = 1 ] && echo 1 || echo 0)") || s="–" mb="–" pct="–"
            open_s[$e,$file,$round]=$s peak_mb[$e,$file,$round]=$mb
            [ "$round" = 1 ] && idle_pct[$e,$file]=$pct
            log "$name, $e: ${s} s, ${mb} MB, idle ${pct} %"
        done
    done <"$work/files.tsv"
done

declare -A save_s save_peak all_peak floor_s
for round in $(seq "$rounds"); do
    log "saves, round $round of $rounds"
    while IFS=$'\t' read -r file name; do
        for e in "${editors[@]}"; do
            cp "$work/saved/$file" "$work/saving.txt"
            read -r s during mb < <(python3 "$work/measure.py" "$e" "$work/saving.txt" save) ||
                s="–" during="–" mb="–"
            save_s[$e,$file,$round]=$s save_peak[$e,$file,$round]=$during
            all_peak[$e,$file,$round]=$mb
            log "save $name, $e: ${s} s, ${during} MB during, ${mb} MB in all"
        done
        floor_s[$file,$round]=$(python3 "$work/floor.py" "$work/saved/$file" "$work/floor.txt")
        log "save $name, write and fsync: ${floor_s[$file,$round]} s"
    done <"$work/saved.tsv"
done
rm -f "$work/saving.txt"

# median VALUES...: the middle one (the lower of two), or "–" if none.
median()
{
    printf '%s\n' "$@" | grep -v '^–$' | sort -g |
        awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]; else print "–"}'
}
# ratio A B: A / B, or "–".
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a == "–" || b == "–" || b == 0) print "–"; else printf "%.2f\n", a / b}'; }

table()
{
    echo "| file | rule, MB | open, s: Notepad / featherpad / mousepad | Notepad ÷ featherpad (paired) | peak memory, MB: Notepad / featherpad / mousepad | idle focused, % of a core: Notepad / featherpad / mousepad |"
    echo "|---|---:|---:|---:|---:|---:|"
    local file name e r
    while IFS=$'\t' read -r file name; do
        local size_mb opens=() peaks=() ratios=()
        size_mb=$(stat -c %s "$work/$file" | awk '{printf "%.0f", 10 * $1 / 1048576 + 100}')
        for e in "${editors[@]}"; do
            local o=() p=()
            for r in $(seq "$rounds"); do o+=("${open_s[$e,$file,$r]}") p+=("${peak_mb[$e,$file,$r]}"); done
            opens+=("$(median "${o[@]}")") peaks+=("$(median "${p[@]}")")
        done
        for r in $(seq "$rounds"); do
            ratios+=("$(ratio "${open_s[Notepad,$file,$r]}" "${open_s[featherpad,$file,$r]}")")
        done
        echo "| $name | $size_mb | ${opens[0]} / ${opens[1]} / ${opens[2]} | $(median "${ratios[@]}") | ${peaks[0]} / ${peaks[1]} / ${peaks[2]} | ${idle_pct[Notepad,$file]} / ${idle_pct[featherpad,$file]} / ${idle_pct[mousepad,$file]} |"
    done <"$work/files.tsv"
}

save_table()
{
    echo "| file | rule, MB | save, s: Notepad / featherpad / mousepad / write and fsync | Notepad ÷ featherpad (paired) | peak during the save, MB: Notepad / featherpad / mousepad | peak over open and save, MB: Notepad / featherpad / mousepad |"
    echo "|---|---:|---:|---:|---:|---:|"
    local file name e r
    while IFS=$'\t' read -r file name; do
        local size_mb saves=() durings=() alls=() floors=() ratios=()
        size_mb=$(stat -c %s "$work/saved/$file" | awk '{printf "%.0f", 10 * $1 / 1048576 + 100}')
        for e in "${editors[@]}"; do
            local t=() d=() a=()
            for r in $(seq "$rounds"); do
                t+=("${save_s[$e,$file,$r]}") d+=("${save_peak[$e,$file,$r]}") a+=("${all_peak[$e,$file,$r]}")
            done
            saves+=("$(median "${t[@]}")") durings+=("$(median "${d[@]}")") alls+=("$(median "${a[@]}")")
        done
        for r in $(seq "$rounds"); do
            floors+=("${floor_s[$file,$r]}")
            ratios+=("$(ratio "${save_s[Notepad,$file,$r]}" "${save_s[featherpad,$file,$r]}")")
        done
        echo "| $name | $size_mb | ${saves[0]} / ${saves[1]} / ${saves[2]} / $(median "${floors[@]}") | $(median "${ratios[@]}") | ${durings[0]} / ${durings[1]} / ${durings[2]} | ${alls[0]} / ${alls[1]} / ${alls[2]} |"
    done <"$work/saved.tsv"
}

searchers=(Notepad featherpad)
declare -A find_s replace_s
for round in $(seq "$rounds"); do
    for e in "${searchers[@]}"; do
        read -r f r < <(python3 "$work/measure.py" "$e" "$work/search-50MB.txt" search) || f="–" r="–"
        find_s[$e,$round]=$f replace_s[$e,$round]=$r
        log "search, round $round, $e: find ${f} s, replace all ${r} s"
    done
done

search_table()
{
    echo "| 80-character lines, 50 MB | Notepad, s | featherpad, s | Notepad ÷ featherpad (paired) |"
    echo "|---|---:|---:|---:|"
    local step name
    for step in find replace; do
        local -n figures="${step}_s"
        local values=() ratios=() e r
        for e in "${searchers[@]}"; do
            local v=()
            for r in $(seq "$rounds"); do v+=("${figures[$e,$r]}"); done
            values+=("$(median "${v[@]}")")
        done
        for r in $(seq "$rounds"); do ratios+=("$(ratio "${figures[Notepad,$r]}" "${figures[featherpad,$r]}")"); done
        name="Find of a word on the last line but one"
        [ "$step" = replace ] && name="Replace All of a word on 100 000 lines"
        echo "| $name | ${values[0]} | ${values[1]} | $(median "${ratios[@]}") |"
    done
}

table_text=$(table)
table_text+=$'\n\n'$(search_table)
echo "$table_text"
save_text=$(save_table)
echo "$save_text"
{
    echo "### $(date -u '+%Y-%m-%d %H:%M UTC') · $(git -C "$root" log -1 --format='%h' 2>/dev/null || echo –) · nproc $(nproc) · featherpad $(dpkg-query -W -f='${Version}' featherpad) · mousepad $(dpkg-query -W -f='${Version}' mousepad)"
    echo
    echo "$table_text"
    echo
    echo "$save_text"
    echo
    echo "One Xvfb with openbox; $rounds interleaved rounds, medians; the ratio within each round," \
        "then its median. Rule: ten times the file's size plus 100 MB. Saves: one character" \
        "typed at the start, then Ctrl+S, timed to the file holding the new bytes whole."
} | save_newest_first "$results" "Notepad beside desktop editors"
log "saved $results"
