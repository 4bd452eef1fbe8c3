#!/usr/bin/env bash
# bench/startup.sh [RUNS]   (default 15)
#
# Measures, side by side, how long Dalvorin and a bare Qt Widgets window with the same controls
# (bench_minimal_window) take from exec to their window appearing, and their peak memory.
#
# How: one private Xvfb serves the whole run. For each start, bench_map_timer (bench/map_timer.cpp)
# selects SubstructureNotify on the root window, takes a monotonic time, fork/execs the program
# and blocks on the X socket. It notes the first MapNotify of a top-level window (with no window
# manager that window can only be the program's) and then the first drawing into that window
# (DAMAGE extension), so neither the title nor a polling interval enters the figures. It then
# leaves the program 300 ms to settle, sends SIGTERM and reaps it with wait4(), whose ru_maxrss is
# the peak RSS over the program's whole life.
# "Shown" is the first frame: mapping alone can come before a window has loaded its font or drawn
# anything, so it is printed for information only.
# Runs alternate A, B, A, B so drift on the machine hits both alike; one unrecorded start of each
# first warms the page cache. Medians are reported, never judged against a clock here.
set -euo pipefail

runs=${1:-15}
if [[ ! $runs =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: bench/startup.sh [RUNS]   (RUNS > 0, default 15)" >&2
    exit 2
fi

cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/bootstrap.sh
cmake --preset release >/dev/null
cmake --build --preset release

timer=build/release/bench/bench_map_timer
if [[ ! -x $timer ]]; then
    echo "bench/startup.sh: $timer was not built; it needs the xcb headers (apt-get install libxcb1-dev libxcb-damage0-dev)" >&2
    exit 1
fi
declare -A program=([dalvorin]=build/release/app/dalvorin [minimal]=build/release/bench/bench_minimal_window)

tmp=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

# -displayfd lets Xvfb pick a free display and report it once it accepts clients, so there is
# neither a guessed number nor a wait loop.
mkfifo "$tmp/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
read -r display <"$tmp/display" || true
if [[ -z ${display:-} ]]; then
    echo "bench/startup.sh: Xvfb did not start:" >&2
    cat "$tmp/xvfb.log" >&2
    exit 1
fi
export DISPLAY=:$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$tmp

echo "Starting each program $runs times under Xvfb on $DISPLAY, alternately..." >&2
for ((i = 0; i <= runs; i++)); do
    for name in dalvorin minimal; do
        result=$("$timer" "${program[$name]}")
        ((i > 0)) && echo "$result" >>"$tmp/$name"
    done
done

median() { # column $1 of file $2
    cut -d' ' -f"$1" "$2" | sort -g |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
map_d=$(median 1 "$tmp/dalvorin")
map_m=$(median 1 "$tmp/minimal")
ms_d=$(median 2 "$tmp/dalvorin")
ms_m=$(median 2 "$tmp/minimal")
kib_d=$(median 3 "$tmp/dalvorin")
kib_m=$(median 3 "$tmp/minimal")

awk -v n="$runs" -v md="$map_d" -v mm="$map_m" -v msd="$ms_d" -v msm="$ms_m" -v kd="$kib_d" -v km="$kib_m" 'BEGIN {
    printf "\nMedians of %d interleaved starts each:\n", n
    printf "%-18s %18s %14s %14s\n", "", "start-to-shown ms", "peak RSS MiB", "(mapped ms)"
    printf "%-18s %18.1f %14.1f %14.1f\n", "dalvorin", msd, kd / 1024, md
    printf "%-18s %18.1f %14.1f %14.1f\n", "minimal window", msm, km / 1024, mm
    printf "%-18s %17.2fx %13.2fx %13.2fx   (goal: within 1.05x)\n", "dalvorin/minimal", msd / msm, kd / km, md / mm
}'
