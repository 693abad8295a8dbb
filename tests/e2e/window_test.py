#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Real-window test: runs the built program on its own Xvfb server under openbox and works it like a user.

usage: window_test.py VARDIN PROBE OPENBOX_RC

Starts Xvfb on a free display and openbox as window manager, starts VARDIN, and checks on the real window:
  - it is found by its title "Vardin  V2.2" and carries an icon;
  - its frame (openbox's outer window) sits at 257,107 and is 430 pixels wide;
  - after a request to resize the client to 600 x 300 the frame is still 430 wide and 400 high;
  - maximised by the window manager it stays maximised, and back to normal it has its frame as before;
  - a click on "go" fills the memo: select-all and copy in the memo put the default result line on the
    clipboard (read back with xclip);
  - Alt+F4 (openbox's Close) ends the program with exit code 0.
PROBE (built from probe.cpp) reports where "go" and the memo sit in the client area on this display, so
the clicks do not depend on the fonts' or the style's metrics.

Exit code 0: passed, 1: failed, 77: skipped because no X server could be started.
"""

import os
import subprocess
import sys
import time

import x11
# The other window tests take these from here too.
from x11 import (SKIP, Failure, Skip, check, client_env, clipboard, close_with_alt_f4,  # noqa: F401
                 frame_extents, frame_of, geometry, log, read_line, run, screenshot, settled, start_openbox,
                 start_xvfb, stop, wait_for, xwininfo)

TITLE = "Vardin  V2.2"
RESULT_LINE = "  1.60k   4.70k   6.300k  -    5.16m    1.270   37.89m"
FRAME_POS = (257, 107)
OUTER_WIDTH = 430
MIN_OUTER_HEIGHT = 400
OVERALL_TIMEOUT = 100  # seconds; ctest's own timeout is above this


def find_window(env):
    """The program's viewable top-level window with the exact title, once the manager has framed it."""
    return x11.find_window(env, TITLE)


def probe_places(probe, env):
    """Client-area rectangles of the controls that the test clicks, as the probe program lays them out."""
    out = run([probe], env, timeout=30)
    places = {}
    for line in out.splitlines():
        name, *numbers = line.split()
        places[name] = tuple(int(n) for n in numbers)
    if "gobtn" not in places or "Memo1" not in places:
        raise Failure("probe printed no places for gobtn and Memo1:\n" + out)
    return places


def test(vardin, probe, openbox_rc, workdir, procs):
    """Runs the checks; procs collects the processes started (and the clients' environment)."""
    start = time.monotonic()
    procs["Xvfb"], display = start_xvfb(workdir)
    env = procs["env"] = client_env(display, workdir)
    log("Xvfb on %s" % display)

    start_openbox(openbox_rc, env, workdir, procs)

    places = probe_places(probe, env)
    log("places in the client area: %s" % places)

    vardin_log = os.path.join(workdir, "vardin.log")
    with open(vardin_log, "w") as out:
        procs["vardin"] = subprocess.Popen([vardin], env=env, stdin=subprocess.DEVNULL, stdout=out,
                                           stderr=subprocess.STDOUT)
    window = wait_for("a window titled %r" % TITLE, lambda: find_window(env), timeout=15)
    frame = frame_of(window, env)
    log("window %s in frame %s" % (window, frame))

    # Position: Qt places the outer window (frame included) at the designed point, so openbox's frame
    # window sits at 257,107 and the client inside it at 257 + left, 107 + top frame extent. Both are
    # read with xwininfo (absolute position of the frame window, and of the client window), the extents
    # from _NET_FRAME_EXTENTS. (xdotool getwindowgeometry is not used: for a reparented client it
    # adds the frame offset twice.)
    fx, fy, fw, fh = settled(lambda: geometry(frame, env))
    left, right, top, bottom = frame_extents(window, env)
    cx, cy, cw, ch = geometry(window, env)
    log("frame %d,%d %dx%d; extents left %d right %d top %d bottom %d; client %d,%d %dx%d"
        % (fx, fy, fw, fh, left, right, top, bottom, cx, cy, cw, ch))
    check((fx, fy) == FRAME_POS, "frame at %d,%d (expected %d,%d)" % (fx, fy, *FRAME_POS))
    check((cx, cy) == (fx + left, fy + top), "client at %d,%d inside the frame" % (cx, cy))
    check(fw == OUTER_WIDTH, "outer width %d when shown (expected %d)" % (fw, OUTER_WIDTH))
    check("Icon (" in run(["xprop", "-id", window, "_NET_WM_ICON"], env), "window has an icon")

    # Resize attempt: ask for a 600 x 300 client; the program keeps the outer width at 430 and raises
    # the outer height to 400.
    run(["xdotool", "windowsize", window, "600", "300"], env)
    fx, fy, fw, fh = settled(lambda: geometry(frame, env), changed_from=(fx, fy, fw, fh))
    log("after windowsize 600 300: frame %d,%d %dx%d" % (fx, fy, fw, fh))
    check(fw == OUTER_WIDTH, "outer width %d after the resize attempt (expected %d)" % (fw, OUTER_WIDTH))
    expected_height = max(MIN_OUTER_HEIGHT, 300 + top + bottom)
    check(fh == expected_height, "outer height %d after the resize attempt (expected %d)"
          % (fh, expected_height))

    # Maximise through the window manager: the state holds (the program resizes nothing while the
    # window manager sizes the window), and going back to normal restores the frame as it was.
    before = (fx, fy, fw, fh)
    state = lambda: run(["xprop", "-id", window, "_NET_WM_STATE"], env)
    run(["wmctrl", "-i", "-r", window, "-b", "add,maximized_vert,maximized_horz"], env)
    wait_for("the maximised state", lambda: "MAXIMIZED_VERT" in state())
    maximised = settled(lambda: geometry(frame, env), changed_from=before)
    check("MAXIMIZED_VERT" in state(), "the maximised state ended by itself: %s" % state().strip())
    run(["wmctrl", "-i", "-r", window, "-b", "remove,maximized_vert,maximized_horz"], env)
    wait_for("the normal state", lambda: "MAXIMIZED" not in state())
    # The state's atom can go before the frame moves back (a loaded machine): wait for the move.
    seen = []

    def measure():
        value = geometry(frame, env)
        if not seen or seen[-1] != value:
            seen.append(value)
        return value

    # The frame can pass through other places on its way back: wait until it is back (up to 20 s),
    # then that it stays; one never back is reported with what was seen.
    try:
        wait_for("the frame as before maximise", lambda: measure() == before, 20, 0.2)
        restored = settled(measure)
    except Failure:
        restored = measure()
    log("maximised and back: frame %d,%d %dx%d" % restored)
    if restored != before:
        # Which side moved it: whether it still changes, and what the window asks of the manager.
        time.sleep(2)
        raise Failure("frame %s after maximise and back (expected %s); frames seen since the request: %s; "
                      "2 s later %s; state %s; extents %s; %s"
                      % (restored, before, seen, geometry(frame, env), state().strip(),
                         frame_extents(window, env), run(["xprop", "-id", window, "WM_NORMAL_HINTS"], env).strip()))
    log("ok: frame %s after maximise and back (expected %s)" % (restored, before))

    # Click "go" at the middle of the button.
    cx, cy, cw, ch = geometry(window, env)
    gx, gy, gw, gh = places["gobtn"]
    run(["xdotool", "mousemove", str(cx + gx + gw // 2), str(cy + gy + gh // 2), "click", "1"], env)

    # Read the memo back: click into it, select all, copy, and take the text from the clipboard.
    mx, my, mw, mh = places["Memo1"]
    time.sleep(0.6)  # past the double-click interval: a double click would clear the memo
    run(["xdotool", "mousemove", str(cx + mx + mw // 3), str(cy + my + 20), "click", "1"], env)
    text = [""]

    def copied():
        run(["xdotool", "key", "ctrl+a", "ctrl+c"], env)
        time.sleep(0.1)
        text[0] = clipboard(env)
        return RESULT_LINE in text[0].splitlines()

    try:
        wait_for("the result line on the clipboard", copied, timeout=15, interval=0.5)
    except Failure:
        raise Failure("the clipboard holds no line %r; it holds:\n%s" % (RESULT_LINE, text[0][:2000]))
    log("ok: the memo holds %d lines, among them %r" % (len(text[0].splitlines()), RESULT_LINE))

    # Close through the window manager and wait for the program to end.
    code = close_with_alt_f4(procs["vardin"], env)
    check(code == 0, "program ended with exit code %d" % code)
    log("passed in %.1f s" % (time.monotonic() - start))


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    # The frame shared with the other window tests; Failure and Skip are x11's, whichever module raises.
    import harness

    return harness.main(lambda args, workdir, procs: test(*args, workdir, procs), argv, __doc__,
                        ("openbox", "xdotool", "xwininfo", "xprop", "xclip"), OVERALL_TIMEOUT,
                        ("vardin", "openbox", "Xvfb"))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
