#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Real-window test of "web" and "mail" with a stand-in xdg-open: runs the built program on its own Xvfb
server under openbox.

usage: url_test.py VARDIN PROBE OPENBOX_RC

An xdg-open on PATH that records its argument stands in for the desktop. Where it answers as xdg-open does
without a browser or mail client ("no method available", exit 3), each click opens one information box over
the main window, which Return closes; where it succeeds, no box opens. Either way it was handed the home
page or the mailto: address as one argument.

Exit code 0: passed, 1: failed, 77: skipped because no X server could be started.
"""

import os
import stat
import subprocess
import sys
import time

import harness
import window_test as wt
from window_test import check, log, run

HOME_PAGE = "https://www.example.org/vardin/"
MAIL_URL = "mailto:vardin@example.org"
BOX_TITLE = "Vardin"
OVERALL_TIMEOUT = 120

STUB = """#!/bin/sh
printf '%s\\n' "$*" >> "$VARDIN_STUB_LOG"
if [ "$VARDIN_STUB_ANSWER" = refuse ]; then
  echo "xdg-open: no method available for opening '$1'" >&2
  exit 3
fi
exit 0
"""


def boxes(env):
    """The viewable windows titled exactly like the information box."""
    out = run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % BOX_TITLE], env, check=False)
    return out.split()


def click(place, window, env):
    cx, cy, _, _ = wt.geometry(window, env)
    x, y, w, h = place
    run(["xdotool", "mousemove", str(cx + x + w // 2), str(cy + y + h // 2), "click", "1"], env)


def session(answer, vardin, places, workdir, env, procs):
    stubs = os.path.join(workdir, "bin")
    os.makedirs(stubs, exist_ok=True)
    stub = os.path.join(stubs, "xdg-open")
    with open(stub, "w") as f:
        f.write(STUB)
    os.chmod(stub, stat.S_IRWXU)
    calls = os.path.join(workdir, "xdg-open-%s.log" % answer)
    open(calls, "w").close()
    run_env = dict(env, PATH=stubs + os.pathsep + env.get("PATH", os.defpath), VARDIN_STUB_LOG=calls,
                   VARDIN_STUB_ANSWER=answer)
    with open(os.path.join(workdir, "vardin-%s.log" % answer), "w") as out:
        procs["vardin"] = subprocess.Popen([vardin], env=run_env, stdin=subprocess.DEVNULL, stdout=out,
                                           stderr=subprocess.STDOUT)
    window = wt.wait_for("the program's window", lambda: wt.find_window(env), timeout=15)
    wt.settled(lambda: wt.geometry(wt.frame_of(window, env), env))
    click(places["tab:About"], window, env)
    time.sleep(0.3)

    def recorded(n):
        with open(calls) as f:
            lines = f.read().splitlines()
        return lines if len(lines) >= n else None

    for n, (button, url) in enumerate((("web", HOME_PAGE), ("mail", MAIL_URL)), start=1):
        click(places["button:" + button], window, env)
        lines = wt.wait_for("xdg-open called for %s" % button, lambda: recorded(n), timeout=10)
        check(lines[n - 1] == url, "xdg-open was handed %r for %s (expected %r)" % (lines[n - 1], button, url))
        if answer == "refuse":
            box = wt.wait_for("an information box after %s" % button,
                              lambda: (boxes(env) or [None])[0], timeout=10)
            transient = run(["xprop", "-id", box, "WM_TRANSIENT_FOR"], env)
            check(("%x" % int(window)) in transient.lower(),
                  "the box is transient for the main window (%s)" % transient.strip())
            run(["xdotool", "key", "Return"], env)
            wt.wait_for("the box to close", lambda: not boxes(env), timeout=10)
            log("ok: %s refused: one box over the window, closed by Return" % button)
        else:
            time.sleep(1.0)
            check(not boxes(env), "no box opens after %s when xdg-open succeeds" % button)
            log("ok: %s handed over, no box" % button)

    code = wt.close_with_alt_f4(procs["vardin"], env)
    check(code == 0, "program ended with exit code %d" % code)


def test(args, workdir, procs):
    vardin, probe, openbox_rc = args
    procs["Xvfb"], display = wt.start_xvfb(workdir)
    env = procs["env"] = wt.client_env(display, workdir)
    wt.start_openbox(openbox_rc, env, workdir, procs)
    places = wt.probe_places(probe, env)
    for answer in ("refuse", "open"):
        session(answer, vardin, places, workdir, env, procs)


if __name__ == "__main__":
    sys.exit(harness.main(test, sys.argv, __doc__, ("openbox", "xdotool", "xwininfo", "xprop"),
                          OVERALL_TIMEOUT, ("vardin", "openbox", "Xvfb")))
