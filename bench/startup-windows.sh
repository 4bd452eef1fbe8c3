#!/usr/bin/env bash
# bench/startup-windows.sh [RUNS] [EXE...]   (default 15 runs; the debug build's dalvorin.exe)
#
# Times, side by side under Wine, how long Dalvorin's Windows program and a bare Win32 window
# with the same controls and resources (bench_win32_minimal_window) take from exec to their
# window drawn, and their peak memory. Further programs named after RUNS join the rotation
# (an earlier build of dalvorin.exe, to compare before and after a change).
#
# How: as bench/startup.sh, with bench_map_timer (build/release) on a private Xvfb without a
# window manager, each program started by wine; Wine's server and services are started once
# beforehand and stay up, so every start pays only what the program itself loads and does.
# Runs alternate so that drift on the machine hits each alike; one unrecorded start of each
# warms the caches. Medians are reported, never judged against a clock here.
set -euo pipefail

runs=${1:-15}
if [[ ! $runs =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: bench/startup-windows.sh [RUNS] [EXE...]" >&2
    exit 2
fi
shift || true
cd "$(dirname "${BASH_SOURCE[0]}")/.."
timer=build/release/bench/bench_map_timer
minimal=build/windows/win32/bench_win32_minimal_window.exe
programs=(build/windows/win32/dalvorin.exe "$minimal" "$@")
for file in "$timer" "${programs[@]}"; do
    if [[ ! -f $file ]]; then
        echo "bench/startup-windows.sh: $file is missing: build the release preset's bench_map_timer and the windows preset's dalvorin and bench_win32_minimal_window" >&2
        exit 1
    fi
done

tmp=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
mkfifo "$tmp/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
read -r display <"$tmp/display" || true
if [[ -z ${display:-} ]]; then
    echo "bench/startup-windows.sh: Xvfb did not start:" >&2
    cat "$tmp/xvfb.log" >&2
    exit 1
fi
export DISPLAY=:$display WINEPREFIX=${WINEPREFIX:-$PWD/build/windows/wine} WINEDEBUG=-all
wineserver -p </dev/null >/dev/null 2>&1 || true
wineboot </dev/null >/dev/null 2>&1

echo "Starting each program $runs times under Wine on $DISPLAY, alternately..." >&2
for ((i = 0; i <= runs; i++)); do
    for k in "${!programs[@]}"; do
        result=$("$timer" wine "${programs[$k]}")
        ((i > 0)) && echo "$result" >>"$tmp/$k"
    done
done
wineserver -k || true

median() { # column $1 of file $2
    cut -d' ' -f"$1" "$2" | sort -g |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
printf '\nMedians of %d interleaved starts each:\n' "$runs"
printf '%-48s %18s %14s %12s\n' "" "start-to-shown ms" "peak RSS MiB" "vs minimal"
base=$(median 2 "$tmp/1")
for k in "${!programs[@]}"; do
    ms=$(median 2 "$tmp/$k")
    kib=$(median 3 "$tmp/$k")
    awk -v n="${programs[$k]}" -v ms="$ms" -v kib="$kib" -v base="$base" \
        'BEGIN { printf "%-48s %18.1f %14.1f %11.2fx\n", n, ms, kib / 1024, ms / base }'
done
