#!/bin/sh
# Runs a test program on the X display that xvfb-run made, under the openbox window manager,
# so that what a window manager decides (titles as it reads them, the actions it allows,
# activation, focus, minimising) is the real thing.
#   xvfb-run -a tests/with-openbox.sh PROGRAM [ARGS...]
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null' EXIT
# The manager announces itself on the root window once it has taken the screen.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$wm" 2>/dev/null; then
        echo "openbox did not start on $DISPLAY" >&2
        exit 1
    fi
    sleep 0.05
done
"$@"
