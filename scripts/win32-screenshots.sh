#!/usr/bin/env bash
# Photographs the Windows program's three windows under Wine into docs/windows-main.png,
# docs/windows-export.png and docs/windows-about.png, and the day menu open over the main window
# into docs/windows-day-menu.png, and the same at 144 dpi (150 %) as docs/windows-*-144.png
# (after make test-windows, which builds the program and makes the Wine prefix):
#   scripts/win32-screenshots.sh
# On a display of its own with openbox, as the windows' test runs; each window is the active
# one when the program (win32/tests/screenshots.cpp) names it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" != --inside ]]; then
    exec xvfb-run -a -s "-screen 0 800x600x24" tests/with-openbox.sh "$0" --inside
fi
export WINEPREFIX=$PWD/build/windows/wine WINEDEBUG=-all
if [[ ! -f "$WINEPREFIX/.dalvorin-ready" ]]; then
    echo "win32-screenshots: no Wine prefix in $WINEPREFIX: run make test-windows first" >&2
    exit 1
fi
# Line by line: each name must arrive while its window is up.
for dpi in 96 144; do
    suffix=
    [[ $dpi == 96 ]] || suffix=-$dpi
    wine build/windows/win32/tests/win32_screenshots.exe $dpi | stdbuf -oL tr -d '\r' | while read -r word name; do
        [[ "$word" == window ]] || continue
        sleep 0.5
        if [[ "$name" == day-menu ]]; then
            # The menu is a window of its own: the screen, cut to what is on it.
            import -window root -trim +repage "docs/windows-$name$suffix.png"
        else
            active=$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p')
            import -window "$active" "docs/windows-$name$suffix.png"
        fi
        echo "docs/windows-$name$suffix.png"
    done
done
