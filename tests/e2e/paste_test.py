#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Real-window test of pasting into the memo: runs the built program on its own Xvfb server under openbox.

usage: paste_test.py VARDIN PROBE OPENBOX_RC

With no owner of CLIPBOARD and PRIMARY, first while nobody has ever owned them and then after an owner has
exited, each of Ctrl+V, Shift+Insert and a middle click into Memo1 leaves the program running and the memo's
text unchanged. Then real texts set with xclip paste into the memo by Ctrl+V (CLIPBOARD) and by a middle
click (PRIMARY), read back with Ctrl+A / Ctrl+C.

Exit code 0: passed, 1: failed, 77: skipped because no X server could be started.
"""

import os
import subprocess
import sys
import time

import harness
import window_test as wt
from window_test import Failure, check, log, run

MARKER = "typed before the pastes"
CLIPBOARD_TEXT = "pasted by ctrl+v 4k7"
PRIMARY_TEXT = "pasted by a middle click 1.275"
SETTLE = 0.7  # seconds for a paste to reach the program and a crash to show
OVERALL_TIMEOUT = 100


def owner_exists(selection, env):
    """Whether some client answers a request for the selection's text."""
    try:
        done = subprocess.run(["xclip", "-o", "-selection", selection], env=env, timeout=5,
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        return True
    return done.returncode == 0


def own_and_exit(selection, env):
    """Lets an xclip process own the selection, then ends that process: the selection has no owner."""
    proc = subprocess.Popen(["xclip", "-quiet", "-i", "-selection", selection], env=env, stdin=subprocess.PIPE,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    proc.stdin.write(b"short-lived owner")
    proc.stdin.close()
    wt.wait_for("xclip to own %s" % selection, lambda: owner_exists(selection, env))
    proc.terminate()
    proc.wait(timeout=5)
    wt.wait_for("%s to lose its owner" % selection, lambda: not owner_exists(selection, env))


def set_selection(selection, text, env):
    """Gives the selection to xclip (which serves it in the background until another owner comes)."""
    subprocess.run(["xclip", "-i", "-selection", selection], env=env, input=text.encode(), timeout=5,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    wt.wait_for("xclip to own %s" % selection, lambda: owner_exists(selection, env))


def test(args, workdir, procs):
    vardin, probe, openbox_rc = args
    procs["Xvfb"], display = wt.start_xvfb(workdir)
    env = procs["env"] = wt.client_env(display, workdir)
    log("Xvfb on %s" % display)
    wt.start_openbox(openbox_rc, env, workdir, procs)
    places = wt.probe_places(probe, env)

    with open(os.path.join(workdir, "vardin.log"), "w") as out:
        procs["vardin"] = subprocess.Popen([vardin], env=env, stdin=subprocess.DEVNULL, stdout=out,
                                           stderr=subprocess.STDOUT)
    window = wt.wait_for("the program's window", lambda: wt.find_window(env), timeout=15)
    wt.settled(lambda: wt.geometry(wt.frame_of(window, env), env))
    cx, cy, _, _ = wt.geometry(window, env)
    mx, my, mw, mh = places["Memo1"]
    inside = (cx + mx + mw // 2, cy + my + mh // 2)  # below the text's few lines: places the cursor at the end

    def alive(what):
        time.sleep(SETTLE)
        code = procs["vardin"].poll()
        if code is not None:
            raise Failure("the program ended with %d after %s" % (code, what))
        log("ok: alive after " + what)

    run(["xdotool", "mousemove", str(inside[0]), str(inside[1]), "click", "1"], env)
    run(["xdotool", "type", "--delay", "20", MARKER], env)
    for selection in ("clipboard", "primary"):
        check(not owner_exists(selection, env), "nobody owns %s at the start" % selection.upper())

    ways = [("Ctrl+V", ["key", "ctrl+v"]), ("Shift+Insert", ["key", "shift+Insert"]),
            ("a middle click", ["mousemove", str(inside[0]), str(inside[1]), "click", "2"])]
    for when in ("with no owner ever", "after the owner exited"):
        if when == "after the owner exited":
            own_and_exit("clipboard", env)
            own_and_exit("primary", env)
        for name, args in ways:
            # Past the double-click interval: a double click empties the memo.
            time.sleep(0.6)
            run(["xdotool", *args], env)
            alive("%s %s" % (name, when))

    # Read back: the marker alone, nothing pasted. Ctrl+A selects (owns PRIMARY), Ctrl+C owns CLIPBOARD.
    def memo_text():
        run(["xdotool", "key", "ctrl+a", "ctrl+c"], env)
        time.sleep(0.2)
        return wt.clipboard(env)

    text = wt.wait_for("the memo's text on the clipboard", memo_text, timeout=10, interval=0.3)
    check(text == MARKER, "the empty pastes inserted nothing (memo holds %r)" % text)

    set_selection("clipboard", CLIPBOARD_TEXT, env)
    run(["xdotool", "key", "ctrl+End", "ctrl+v"], env)
    alive("Ctrl+V of a real text")
    set_selection("primary", PRIMARY_TEXT, env)
    time.sleep(0.6)
    run(["xdotool", "mousemove", str(inside[0]), str(inside[1]), "click", "2"], env)
    alive("a middle click with a real text")
    text = wt.wait_for("the memo's text on the clipboard", memo_text, timeout=10, interval=0.3)
    check(text == MARKER + CLIPBOARD_TEXT + PRIMARY_TEXT, "real texts pasted into the memo (memo holds %r)" % text)

    code = wt.close_with_alt_f4(procs["vardin"], env)
    check(code == 0, "program ended with exit code %d" % code)


if __name__ == "__main__":
    sys.exit(harness.main(test, sys.argv, __doc__, ("openbox", "xdotool", "xwininfo", "xprop", "xclip"),
                          OVERALL_TIMEOUT, ("vardin", "openbox", "Xvfb")))
