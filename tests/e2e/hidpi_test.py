#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Real-window test at a large scale factor: the window opens wholly on its screen.

usage: hidpi_test.py VARDIN PROBE OPENBOX_RC

Starts Xvfb with a 1280 x 1024 screen and openbox, and starts VARDIN with QT_SCALE_FACTOR=2: a 640 x 512
screen to the program, on which the designed place 257,107 would put the frame's right and bottom
edges off the screen. Checks that openbox's frame lies on the screen, moved no further than needed
(its right and bottom edges on the screen's), and that Alt+F4 ends the program with exit code 0.
At scale 2 it also clicks "go", opens "Plot the pairs…" from the memo's context menu and checks that
the plot window's frame lies on the screen too. Then the same at QT_SCALE_FACTOR=3, where the frame is
larger than the screen: it starts at the screen's top left.

Exit code 0: passed, 1: failed, 77: skipped because no X server could be started.
"""

import os
import subprocess
import sys
import time

import harness
import x11
from window_test import (check, client_env, close_with_alt_f4, find_window, frame_of, geometry, log,
                         probe_places, run, settled, start_openbox, start_xvfb, wait_for)

SCREEN = (1280, 1024)


def test(args, workdir, procs):
    vardin, probe, openbox_rc = args
    procs["Xvfb"], display = start_xvfb(workdir, "%dx%dx24" % SCREEN)
    env = procs["env"] = client_env(display, workdir)
    log("Xvfb on %s, screen %d x %d" % (display, *SCREEN))
    start_openbox(openbox_rc, env, workdir, procs)
    places = probe_places(probe, env)  # at scale 1: times the scale factor on the screen

    # (scale factor, where the frame is expected): at 2 the frame fits and moves up and left to end at
    # the screen's right and bottom edges; at 3 (a 426 x 341 screen to the program) it cannot fit and
    # starts at the screen's top left.
    for scale, expected in ((2, "bottom right"), (3, "top left")):
        scaled = dict(env, QT_SCALE_FACTOR=str(scale))
        with open(os.path.join(workdir, "vardin-scale-%d.log" % scale), "w") as out:
            procs["vardin"] = subprocess.Popen([vardin], env=scaled, stdin=subprocess.DEVNULL, stdout=out,
                                               stderr=subprocess.STDOUT)
        window = wait_for("the program's window", lambda: find_window(env), timeout=15)
        frame = frame_of(window, env)
        x, y, w, h = settled(lambda: geometry(frame, env))
        log("scale %d: frame %d,%d %dx%d on a %d x %d screen" % (scale, x, y, w, h, *SCREEN))
        # The frame's 1-pixel borders are a fraction of a pixel to the program, so its outer size
        # (430 x 456 at scale 1) and place may be off by a pixel or two.
        check(abs(w - 430 * scale) <= scale and abs(h - 456 * scale) <= scale,
              "scale %d: outer size %d x %d (expected %d x %d)" % (scale, w, h, 430 * scale, 456 * scale))
        if expected == "bottom right":
            check(0 <= x and x + w <= SCREEN[0] and 0 <= y and y + h <= SCREEN[1],
                  "scale %d: the frame lies on the screen" % scale)
            check(abs(x + w - SCREEN[0]) <= scale and abs(y + h - SCREEN[1]) <= scale,
                  "scale %d: moved just enough, to end at the screen's right and bottom edges" % scale)
        else:
            check(abs(x) <= scale and abs(y) <= scale, "scale %d: the frame at the screen's top left" % scale)

        if scale == 2:
            # "go", then the memo's context menu: its last entry (Up from none) is "Plot the pairs…".
            cx, cy, cw, ch = geometry(window, env)
            gx, gy, gw, gh = places["gobtn"]
            run(["xdotool", "mousemove", str(cx + scale * (gx + gw // 2)), str(cy + scale * (gy + gh // 2)),
                 "click", "1"], env)
            time.sleep(0.6)
            mx, my, mw, mh = places["Memo1"]
            run(["xdotool", "mousemove", str(cx + scale * (mx + mw // 2)), str(cy + scale * (my + mh // 2)),
                 "click", "3"], env)
            time.sleep(0.5)
            run(["xdotool", "key", "Up", "Return"], env)
            title = "Umiddle 1.275 V, E24, error 10 mV, 37 pairs listed"
            plot = wait_for("the plot window", lambda: x11.find_window(env, title), timeout=15)
            px, py, pw, ph = settled(lambda: geometry(frame_of(plot, env), env))
            log("scale %d: plot frame %d,%d %dx%d" % (scale, px, py, pw, ph))
            check(0 <= px and px + pw <= SCREEN[0] and 0 <= py and py + ph <= SCREEN[1],
                  "scale %d: the plot window's frame lies on the screen" % scale)
            run(["xdotool", "key", "alt+F4"], env)  # closes the plot window, which has the focus
            wait_for("the plot window to close", lambda: x11.find_window(env, title) is None)

        code = close_with_alt_f4(procs["vardin"], env)
        check(code == 0, "scale %d: program ended with exit code %d" % (scale, code))


if __name__ == "__main__":
    sys.exit(harness.main(test, sys.argv, __doc__, ("openbox", "xdotool", "xwininfo", "xprop"), 80,
                          ("vardin", "openbox", "Xvfb")))
