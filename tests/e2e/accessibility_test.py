#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Real-window test of what a screen reader gets: runs the built program on its own Xvfb server under openbox,
with a session bus and an AT-SPI bus of its own, and reads the program's accessibility tree over AT-SPI.

usage: accessibility_test.py VARDIN OPENBOX_RC

Each of the five pages is brought to the front by a click on its tab; then every object on the screen that
takes the focus has a non-empty name, unique on the page (a combo box goes by the label it is labelled by,
as Qt names one by its current item; the page tab list carries its current tab's name, as Qt gives it). A
few controls carry the names and descriptions (their hints) a listener hears.

Needs python3-pyatspi (when the interpreter given lacks it, the system's python3 runs the test), at-spi2-core
and dbus-daemon. Exit code 0: passed, 1: failed, 77: skipped because no X server or no bus could be started.
"""

import importlib.util
import os
import shutil
import subprocess
import sys

import harness
import window_test as wt
from window_test import Failure, Skip, check, log

SYSTEM_PYTHON = "/usr/bin/python3"
LAUNCHERS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
OVERALL_TIMEOUT = 100
PAGES = ("AutoFit", "Tune", "About", "Circuit", "Combine")
# Per page, names a listener hears and the description that comes with each ("" for none checked).
HEARD = {
    "AutoFit": [("result list", "dclick to  clear"), ("top voltage", "the upper voltage"),
                ("upper resistor, minimum", "lower boundary for resistor"),
                ("lower resistor fixed", "set lower resistor value as fixed (left)"),
                ("accepted error, else value", "acceptable variable error voltage"),
                ("resistor series", "resistor values as selection"), ("go", "calculate the divider"),
                ("10 mV", "")],
    "Tune": [("result list", "dclick to  clear"), ("top voltage is the result", ""),
             ("parallel resistor ladder", "adjust the parallel resistor"),
             ("tuned voltage", "the achieved voltage with the parallel one")],
    "About": [("result list", "dclick to  clear"), ("about", "write the 'about' story to the memo below"),
              ("web", "call the browser and contact the home page of mevo"),
              ("mail", "call the mail client and setup an mail to mevo")],
    "Circuit": [("result list", "dclick to  clear"),
                ("load", "a resistance from the tap to the bottom rail; empty: none"),
                ("total resistance, maximum", "the largest sum of the two resistors; empty: no bound"),
                ("voltage tolerance", "how far each given voltage may stray, as 1% or 0.01; empty: exact"),
                ("worst case",
                 "list a pair only when its voltage stays within the error whatever the tolerances do")],
    "Combine": [("result list", "dclick to  clear"), ("target", "the resistance to make, as 4990 or 4.99e3"),
                ("parts", "at most this many resistors"), ("topology", "how the resistors are joined"),
                ("relative error", "the accepted relative error, as 0.1% or 0.001"),
                ("find combinations", "list every combination within the error"),
                ("combinations", "the combinations, the closest first; right click to copy them as CSV")],
}


def start_session_bus(workdir, procs):
    """A session bus of the test's own; its address."""
    read_end, write_end = os.pipe()
    log_path = os.path.join(workdir, "dbus-daemon.log")
    with open(log_path, "w") as err:
        procs["dbus-daemon"] = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=%d" % write_end], pass_fds=(write_end,),
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err)
    os.close(write_end)
    address = wt.read_line(read_end, 10)
    os.close(read_end)
    if not address or procs["dbus-daemon"].poll() is not None:
        with open(log_path) as err:
            raise Skip("dbus-daemon could not start a session bus: " + err.read().strip()[-600:])
    return address


def name_has_owner(address, name):
    from gi.repository import Gio, GLib

    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)
    try:
        reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                              "NameHasOwner", GLib.Variant("(s)", (name,)), GLib.VariantType("(b)"),
                              Gio.DBusCallFlags.NONE, 2000, None)
        return reply.unpack()[0]
    finally:
        bus.close_sync(None)


def start_accessibility_bus(launcher, address, env, workdir, procs):
    """The AT-SPI bus, registered as org.a11y.Bus on the session bus at address."""
    with open(os.path.join(workdir, "at-spi.log"), "w") as out:
        procs["at-spi-bus-launcher"] = subprocess.Popen([launcher, "--launch-immediately"], env=env,
                                                        stdin=subprocess.DEVNULL, stdout=out,
                                                        stderr=subprocess.STDOUT)
    try:
        wt.wait_for("the AT-SPI bus on the session bus", lambda: name_has_owner(address, "org.a11y.Bus"))
    except Failure:
        if procs["at-spi-bus-launcher"].poll() is not None:
            raise Skip("at-spi-bus-launcher could not start the AT-SPI bus (see at-spi.log)")
        raise


def descendants(acc, pyatspi):
    """The objects on the screen under acc, depth first, acc included."""
    if acc is None or not acc.getState().contains(pyatspi.STATE_SHOWING):
        return
    yield acc
    for i in range(acc.childCount):
        yield from descendants(acc.getChildAtIndex(i), pyatspi)


def spoken(acc, pyatspi):
    """What a listener hears as the object's name: a combo box's label, else its name."""
    if acc.getRole() == pyatspi.ROLE_COMBO_BOX:
        for relation in acc.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets():
                return relation.getTarget(0).name
    return acc.name


def focus_stops(frame, pyatspi):
    """(role, name heard, description) of each object on the screen that takes the focus."""
    return [(acc.getRoleName(), spoken(acc, pyatspi), acc.description) for acc in descendants(frame, pyatspi)
            if acc.getState().contains(pyatspi.STATE_FOCUSABLE)]


def test(args, workdir, procs):
    vardin, openbox_rc = args
    launcher = next((p for p in LAUNCHERS if os.access(p, os.X_OK)), shutil.which("at-spi-bus-launcher"))
    if launcher is None:
        raise Failure("at-spi-bus-launcher is not installed (Debian package at-spi2-core, scripts/setup.sh)")
    procs["Xvfb"], display = wt.start_xvfb(workdir)
    env = procs["env"] = wt.client_env(display, workdir)
    log("Xvfb on %s" % display)
    wt.start_openbox(openbox_rc, env, workdir, procs)
    address = start_session_bus(workdir, procs)
    env.pop("AT_SPI_BUS_ADDRESS", None)
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    start_accessibility_bus(launcher, address, env, workdir, procs)
    log("session bus %s with the AT-SPI bus" % address)

    # This process is the screen reader: it finds the AT-SPI bus through the same session bus.
    os.environ.pop("AT_SPI_BUS_ADDRESS", None)
    os.environ.update(DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=address)
    import pyatspi

    desktop = pyatspi.Registry.getDesktop(0)
    with open(os.path.join(workdir, "vardin.log"), "w") as out:
        procs["vardin"] = subprocess.Popen([vardin], env=dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
                                           stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT)
    wt.wait_for("the program's window", lambda: wt.find_window(env), timeout=15)

    def program_frame():
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == procs["vardin"].pid:
                return next((app.getChildAtIndex(j) for j in range(app.childCount)
                             if app.getChildAtIndex(j).name == wt.TITLE), None)
        return None

    frame = wt.wait_for("the program on the AT-SPI bus", program_frame, timeout=15)

    def find(role, name):
        return next((acc for acc in descendants(frame, pyatspi) if acc.getRole() == role and acc.name == name),
                    None)

    for page in PAGES:
        tab = wt.wait_for("the page tab %r" % page, lambda: find(pyatspi.ROLE_PAGE_TAB, page))
        box = tab.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        wt.run(["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2), "click", "1"],
               env)
        wt.wait_for("page %s in front" % page,
                    lambda: ("page tab list", page) in [stop[:2] for stop in focus_stops(frame, pyatspi)])
        stops = wt.settled(lambda: focus_stops(frame, pyatspi))
        log("page %s: %d focus stops" % (page, len(stops)))
        names = [name for role, name, _ in stops if role != "page tab list"]
        unnamed = [stop for stop in stops if not stop[1].strip()]
        check(not unnamed, "every focus stop on %s has a name (none: %s)" % (page, unnamed))
        twice = sorted({n for n in names if names.count(n) > 1})
        check(not twice, "no name twice on %s (twice: %s)" % (page, twice))
        described = {name: description for _, name, description in stops}
        for name, description in HEARD[page]:
            check(name in described and (not description or described[name] == description),
                  "%r on %s%s" % (name, page, " is described as %r" % description if description else ""))
    code = wt.close_with_alt_f4(procs["vardin"], env)
    check(code == 0, "program ended with exit code %d" % code)


def main(argv):
    if importlib.util.find_spec("pyatspi") is None:
        other = os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON)
        if other and os.access(SYSTEM_PYTHON, os.X_OK) and subprocess.run(
                [SYSTEM_PYTHON, "-c", "import pyatspi"], stderr=subprocess.DEVNULL).returncode == 0:
            os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + argv)
        print("FAIL: no python3 with pyatspi (Debian package python3-pyatspi, scripts/setup.sh)")
        return 1
    return harness.main(test, argv, __doc__, ("openbox", "xdotool", "xwininfo", "xprop", "dbus-daemon"),
                        OVERALL_TIMEOUT, ("vardin", "dbus-daemon", "at-spi-bus-launcher", "openbox", "Xvfb"))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
