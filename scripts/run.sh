#!/usr/bin/env bash
# Starts Dalvorin, or says in one line why it cannot: a desktop window needs a display.
set -euo pipefail
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "make run: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set); run it from a desktop session, or under xvfb-run." >&2
    exit 1
fi
exec "$@"
