#!/usr/bin/env bash
# Runs a Windows test program under Wine, as CTest's emulator for the Windows build
# (cmake/mingw-w64-x86_64.cmake), or by hand:
#   scripts/wine-run.sh [--prefix DIR] PROGRAM.exe [ARGUMENTS...]
# The Wine prefix DIR (default build/windows/wine) is made on first use and reused: made by
# wineboot, given Wine's own fonts (without them edit boxes garble Cyrillic) and no crash
# dialog, which would wait for a click that never comes.
#
# Passes only when the program exits with status 0 AND its last line of output is its own
# closing line "N passed, 0 failed": a program that crashes under Wine can end with status 0,
# and one that ends early prints no closing line at all.
set -euo pipefail

prefix=$(cd "$(dirname "$0")/.." && pwd)/build/windows/wine
if [[ "${1:-}" == --prefix ]]; then
    prefix=$(realpath -m "$2") # Wine takes only an absolute path
    shift 2
fi
if [[ $# -lt 1 ]]; then
    echo "usage: scripts/wine-run.sh [--prefix DIR] PROGRAM.exe [ARGUMENTS...]" >&2
    exit 2
fi

export WINEPREFIX=$prefix WINEDEBUG=-all
ready=$WINEPREFIX/.dalvorin-ready
if [[ ! -f "$ready" ]]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    # CTest may start several programs at once: one makes the prefix, the others wait for it.
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [[ ! -f "$ready" ]]; then
        echo "wine-run: making the Wine prefix $WINEPREFIX (once)" >&2
        rm -rf "$WINEPREFIX" # what an interrupted run left
        # No display while it is made (no window pops up), and no offer to install Mono or Gecko.
        DISPLAY= WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
        wineserver -w
        cp -L /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
        DISPLAY= wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
            >/dev/null
        wineserver -w # writes the registry out
        touch "$ready"
    fi
    exec 9>&-
fi

# Starting Wine takes seconds, and once it runs a program takes a fraction of one: keep its
# server and background processes up for the next program. They are started here, away from
# the program's output, which they would otherwise hold open, and CTest waits for its end.
wineserver -p10 </dev/null >/dev/null 2>&1 || true # status 2: it is running already
wineboot </dev/null >/dev/null 2>&1

output=$(mktemp)
trap 'rm -f "$output"' EXIT
# The program writes CR LF; the log reads better, and the closing line compares, without CR.
set +e
wine "$@" | tr -d '\r' | tee "$output"
status=${PIPESTATUS[0]}
set -e

last=$(tail -n 1 "$output")
if [[ $status -ne 0 ]]; then
    echo "wine-run: $1 ended with status $status" >&2
    exit 1
fi
if [[ ! "$last" =~ ^[0-9]+\ passed,\ 0\ failed(,\ [0-9]+\ skipped)?$ ]]; then
    echo "wine-run: $1 ended with status 0 but without the closing line \"N passed, 0 failed\"" >&2
    exit 1
fi
