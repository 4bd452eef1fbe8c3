#!/bin/sh
# Runs a test program on the X display that xvfb-run made, at the screen resolution a desktop
# sets in the X resources (Xft.dpi), which Qt reads when the program connects.
#   xvfb-run -a -s "-noreset" tests/with-xft-dpi.sh DPI PROGRAM [ARGS...]
# The server must not reset when xprop, its only client so far, leaves: a reset drops the
# resources again.
set -eu
dpi=$1
shift
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi"
exec "$@"
