#!/usr/bin/env python3
"""Reads the Dalvorin window through the accessibility bus, as a screen reader does.

    a11y_screen_reader.py PROGRAM

Starts PROGRAM on January 2001 (new style) and asks AT-SPI for the object that holds the
focus once the window is up: the day cell of today's day of the month. Its accessible name
must be that day's date in words, its description the same day by the old reckoning; the
month list must be named "Месяц".

Runs on an X display and in a D-Bus session of its own, in which the accessibility bus is
started on demand, with Qt told to use that bus whatever the desktop's setting:
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \\
        xvfb-run -a -s "-noreset" dbus-run-session -- python3 a11y_screen_reader.py PROGRAM
It starts openbox on that display itself: the window focuses its day only once a window
manager activates it. Every wait is bounded, and so is the whole run, even if a call into the
bus never returns.
"""

import datetime
import os
import re
import shutil
import signal
import subprocess
import sys
import threading
import time
import traceback

import gi

gi.require_version("Gio", "2.0")
gi.require_version("GLib", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

# Long enough for a cold start of an instrumented build, short of CTest's own timeout.
WHOLE_RUN_SECONDS = 90
WINDOW_MANAGER_SECONDS = 10
BUS_SECONDS = 20
APPEARANCE_SECONDS = 40
FOCUS_SECONDS = 20
POLL_SECONDS = 0.1

MONTH = 1
YEAR = 2001

WEEKDAYS = ["Понедельник", "Вторник", "Среда", "Четверг", "Пятница", "Суббота", "Воскресенье"]
MONTHS_GENITIVE = ["января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа",
                   "сентября", "октября", "ноября", "декабря"]

# What this run started, ended at every way out: the program first, then the window manager.
started = []
step = "starting"


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr, flush=True)
    sys.exit(1)


def start(arguments, **options):
    process = subprocess.Popen(arguments, **options)
    started.insert(0, process)
    return process


def end_started():
    for process in started:
        if process.poll() is not None:
            continue
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def watchdog():
    # A call into libatspi or D-Bus may block where no Python code runs: this thread ends the
    # run from outside it.
    print(f"FAIL: no result after {WHOLE_RUN_SECONDS} s, while {step}", file=sys.stderr,
          flush=True)
    for process in started:
        if process.poll() is None:
            process.kill()
    os._exit(1)


def julian_from_gregorian(day):
    """The old-style (Julian) date of a new-style (proleptic Gregorian) one, as (y, m, d),
    by way of the Julian day number."""
    c = day.toordinal() + 1721425 + 32082
    d = (4 * c + 3) // 1461
    e = c - 1461 * d // 4
    m = (5 * e + 2) // 153
    return (d - 4800 + m // 10, m + 3 - 12 * (m // 10), e - (153 * m + 2) // 5 + 1)


def date_words(year, month, day):
    assert year >= 1, "only years of our era arise here"
    return f"{day} {MONTHS_GENITIVE[month - 1]} {year} г."


def expected_name(day):
    date = datetime.date(YEAR, MONTH, day)
    return f"{WEEKDAYS[date.weekday()]}, {date_words(YEAR, MONTH, day)}"


def expected_description(day):
    old_style = julian_from_gregorian(datetime.date(YEAR, MONTH, day))
    return "По старому стилю: " + date_words(*old_style)


def poll(seconds, probe, watched=None):
    """probe()'s first answer other than None, or None after the given time; fails at once
    when the watched process ends."""
    deadline = time.monotonic() + seconds
    while True:
        if watched is not None and watched.poll() is not None:
            fail(f"{watched.args[0]} ended with status {watched.returncode} while {step}")
        found = probe()
        if found is not None:
            return found
        if time.monotonic() > deadline:
            return None
        time.sleep(POLL_SECONDS)


def x_tool(name, *arguments):
    try:
        return subprocess.run([name, *arguments], capture_output=True, text=True, timeout=5)
    except subprocess.TimeoutExpired:
        return None


def start_window_manager():
    for tool in ("openbox", "xprop"):
        if shutil.which(tool) is None:
            fail(f"{tool} is not installed")
    global step
    step = "starting openbox"
    manager = start(["openbox", "--sm-disable"], stdout=sys.stderr)

    def announced():
        # The manager announces itself on the root window once it has taken the screen.
        found = x_tool("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")
        return True if found and "window id" in found.stdout else None

    if poll(WINDOW_MANAGER_SECONDS, announced, manager) is None:
        fail(f"openbox did not take the screen in {WINDOW_MANAGER_SECONDS} s")


def start_accessibility_bus():
    # The session bus starts the accessibility bus launcher (org.a11y.Bus, from at-spi2-core)
    # when first asked for its address. Qt only waits for that bus to appear, as a screen reader
    # starts it; asking here, with a deadline, also turns a missing or broken launcher into a
    # plain failure instead of a hang in the program or in libatspi.
    try:
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                  None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE,
                                  BUS_SECONDS * 1000, None)
    except GLib.Error as error:
        fail(f"the accessibility bus did not start: {error.message}")
    if not reply.unpack()[0]:
        fail("the accessibility bus launcher gave no address")


def registered_apps(desktop):
    apps = []
    for k in range(desktop.childCount):
        app = desktop.getChildAtIndex(k)
        if app is not None:
            apps.append(app)
    return apps


def walk(root, limit=5000):
    # Depth first; the cap keeps a broken tree (a child that lists its parent) from looping.
    pending = [root]
    while pending and limit > 0:
        node = pending.pop()
        limit -= 1
        yield node
        children = [node.getChildAtIndex(k) for k in range(node.childCount)]
        pending.extend(c for c in reversed(children) if c is not None)


def describe(node):
    try:
        return f"{node.getRoleName()} name={node.name!r} description={node.description!r}"
    except Exception as error:  # the object may have gone while it was being described
        return f"<unreadable: {error}>"


def cell_text(node):
    # The edit box's own text, where the cell offers it: the day number it shows.
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, -1)


def main():
    global step
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    for name in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
        if not os.environ.get(name):
            fail(f"{name} is not set: run under xvfb-run and dbus-run-session")
    # The buses are this session's own: an address inherited from a desktop session would send
    # both the program and this reader to that desktop's accessibility bus.
    os.environ.pop("AT_SPI_BUS_ADDRESS", None)

    threading.Timer(WHOLE_RUN_SECONDS, watchdog).start()
    start_window_manager()
    step = "starting the accessibility bus"
    start_accessibility_bus()

    import pyatspi  # only now: the bus it connects to is up

    # The day the window focuses is today's, taken when it starts; a run across midnight may
    # see either day. January has every day of the month, so no day is clamped.
    days = {datetime.date.today().day}
    step = "starting the program"
    program = start([sys.argv[1], str(MONTH), str(YEAR)])

    step = "waiting for the program on the accessibility registry"
    desktop = pyatspi.Registry.getDesktop(0)

    def find_app():
        for app in registered_apps(desktop):
            if app.get_process_id() == program.pid:
                return app
        return None

    app = poll(APPEARANCE_SECONDS, find_app, program)
    if app is None:
        seen = [f"{a.name!r} (pid {a.get_process_id()})" for a in registered_apps(desktop)]
        fail(f"the program (pid {program.pid}) did not register in {APPEARANCE_SECONDS} s; "
             f"registered: {', '.join(seen) or 'nothing'}")
    print(f"application: {app.name!r}, pid {program.pid}")

    step = "waiting for a focused object"

    def find_focused():
        app.clearCache()  # states and children as they are now, not as first read
        for node in walk(app):
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                return node
        return None

    cell = poll(FOCUS_SECONDS, find_focused, program)
    if cell is None:
        tree = "\n  ".join(describe(node) for node in walk(app))
        fail(f"nothing in the window is focused after {FOCUS_SECONDS} s; its objects:\n  {tree}")
    days.add(datetime.date.today().day)

    step = "reading the focused cell"
    name, description, text = cell.name, cell.description, cell_text(cell)
    print(f"focused: {describe(cell)} text={text!r}")

    # Which day the cell holds: its text where it has one, else the day its name gives.
    shown = re.fullmatch(r"\s*(\d{1,2})\s*", text or "")
    named = re.fullmatch(r"[^,]+, (\d{1,2}) .*", name)
    day = int(shown.group(1)) if shown else int(named.group(1)) if named else None
    if day is None:
        fail(f"the focused object tells no day: name {name!r}, text {text!r}")
    if day not in days:
        today = " or ".join(map(str, sorted(days)))
        fail(f"the focused cell holds day {day}, not today's ({today})")

    problems = []
    if name != expected_name(day):
        problems.append(f"accessible name {name!r}, expected {expected_name(day)!r}")
    if description != expected_description(day):
        problems.append(f"accessible description {description!r}, "
                        f"expected {expected_description(day)!r}")

    # The month list is read by what it is, its month coming with it as the list's value.
    step = "reading the month list"
    lists = [node for node in walk(app) if node.getRole() == pyatspi.ROLE_COMBO_BOX]
    if len(lists) != 1:
        problems.append(f"{len(lists)} drop-down lists, expected the month list alone: "
                        + ", ".join(describe(node) for node in lists))
    elif lists[0].name != "Месяц":
        problems.append(f"the month list is named {lists[0].name!r}, expected 'Месяц'")
    else:
        month = cell_text(lists[0])
        if month != "Январь":  # the month the program was opened on
            problems.append(f"the month list's text is {month!r}, expected 'Январь'")
        print(f"month list: {describe(lists[0])} text={month!r}")
    if problems:
        fail("; ".join(problems))
    print(f"PASS: {name!r} / {description!r}")
    return 0


if __name__ == "__main__":
    # A run stopped from outside ends what it started, as at any other end.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        status = main()
    except SystemExit as end:
        status = end.code if isinstance(end.code, int) else 1
    except BaseException:
        traceback.print_exc()
        status = 1
    finally:
        step = "ending what was started"
        end_started()
    sys.stdout.flush()
    sys.stderr.flush()
    # Not a normal exit: that would wait for the watchdog's thread.
    os._exit(status)
