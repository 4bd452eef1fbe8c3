#!/bin/sh
# Runs a test program with the accessibility bus (AT-SPI) up, inside a D-Bus session of the
# test's own (dbus-run-session). Qt, told by QT_LINUX_ACCESSIBILITY_ALWAYS_ON to use the bus
# without the desktop's setting, only waits for the bus to appear and never starts it; a
# screen reader would. Here one call for the bus's address starts it first.
#   with-a11y-bus.sh PROGRAM [ARGUMENTS...]
if ! timeout 20 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress >/dev/null; then
    echo "with-a11y-bus.sh: the accessibility bus (at-spi2-core) did not start" >&2
    exit 1
fi
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
exec "$@"
