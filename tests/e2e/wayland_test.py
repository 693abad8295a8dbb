#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Real-window tests on a Wayland compositor: weston 10, headless, with the pixman renderer.

usage: wayland_test.py wayland VARDIN DRIVER
       wayland_test.py xwayland VARDIN

wayland: weston alone, no X server.
  - VARDIN, with no QT_QPA_PLATFORM and no DISPLAY, starts on Wayland and its window is on the
    compositor's screen, 430 wide (the place is the compositor's choice);
  - DRIVER (built from wayland_driver.cpp) runs the window on Wayland and asks for maximise and full
    screen (the window survives each and returns to the resize rule), for other sizes (the rule
    holds) and clicks "go" with a malformed number (one error box); it must end with "done", exit 0.
xwayland: weston with XWayland, as on a Wayland desktop session (XDG_SESSION_TYPE=wayland).
  - VARDIN, with no QT_QPA_PLATFORM, runs on X11 (through XWayland) and its frame sits at 257,107;
  - a resize to 600 x 300 and one to 300 x 700 (xdotool, as the frame's drag asks) keep every control
    in the client area and the width as it was; a maximise request (_NET_WM_STATE) ends nothing and the
    width comes back;
  - with QT_QPA_PLATFORM=wayland set by the user, VARDIN runs on Wayland although X is at hand.

Weston's screen and the windows on it are read from its debug stream "scene-graph" (weston-debug).
Exit code 0: passed, 1: failed, 77: skipped because weston could not start (the reason is printed).
"""

import os
import re
import shutil
import subprocess
import sys
import time

import harness
from window_test import SKIP, Failure, Skip, check, geometry, log, run, settled, stop, wait_for

TITLE = "Vardin  V2.2"
SCREEN = (1280, 1024)
FRAME_POS = (257, 107)
# weston 10 draws the frames of X11 windows itself, with a 32-pixel drop shadow around the visible
# frame; the shadow is part of the window's place on its screen.
WESTON_SHADOW = 32
# The designed layout's extent: PageControl1 and Memo1 end at x = 417; with the memo from y = 256 a
# client of 418 x 352 still shows every control and a memo of several lines.
MIN_CLIENT = (418, 352)


def start_weston(workdir, procs, xwayland):
    """Starts a headless weston; returns the clients' environment (and DISPLAY with xwayland)."""
    weston = shutil.which("weston")
    if weston is None:
        raise Skip("weston is not installed (Debian package weston)")
    runtime = os.path.join(workdir, "runtime")
    os.makedirs(runtime, mode=0o700)
    socket = "vardin-test-%d" % os.getpid()
    log_path = os.path.join(workdir, "weston.log")
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("QT_") and k not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY",
                                                    "SESSION_MANAGER", "XDG_SESSION_TYPE")}
    env.update({"LANG": "C", "LC_ALL": "C", "HOME": workdir, "XDG_RUNTIME_DIR": runtime,
                "XDG_CONFIG_HOME": os.path.join(workdir, "config"),
                "XDG_CACHE_HOME": os.path.join(workdir, "cache")})
    args = [weston, "--backend=headless-backend.so", "--use-pixman", "--width=%d" % SCREEN[0],
            "--height=%d" % SCREEN[1], "--socket=" + socket, "--no-config", "--idle-time=0", "--debug",
            "--log=" + log_path]
    if xwayland:
        args.append("--xwayland")
    with open(os.path.join(workdir, "weston.out"), "w") as out:
        procs["weston"] = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL, stdout=out,
                                           stderr=subprocess.STDOUT, start_new_session=True)
    env["WAYLAND_DISPLAY"] = socket

    def weston_log():
        text = ""
        for path in (os.path.join(workdir, "weston.out"), log_path):
            if os.path.exists(path):
                with open(path, errors="replace") as f:
                    text += f.read()
        return text

    def ready():
        if procs["weston"].poll() is not None:
            raise Skip("weston could not start (exit code %d): %s"
                       % (procs["weston"].returncode, weston_log().strip()[-800:]))
        if not os.path.exists(os.path.join(runtime, socket)) or "launching" not in weston_log():
            return None
        if not xwayland:
            return True
        return re.search(r"xserver listening on display (:\d+)", weston_log())

    try:
        started = wait_for("weston to listen on %s" % socket, ready, timeout=15)
    except Failure as failure:
        raise Skip("weston could not start: %s; log: %s" % (failure, weston_log().strip()[-800:]))
    log("weston on %s%s" % (socket, " with XWayland on " + started.group(1) if xwayland else ""))
    if xwayland:
        env["DISPLAY"] = started.group(1)
    return env


def views(env):
    """The compositor's top-level windows titled TITLE: a list of (x, y, width, height) on its screen."""
    out = run(["weston-debug", "scene-graph"], env, timeout=10)
    found = []
    for match in re.finditer(r"top-level window '([^'\n]*)'.*?\n\s*position: \((-?\d+), (-?\d+)\) -> "
                             r"\((-?\d+), (-?\d+)\)", out):
        if match.group(1) == TITLE:
            x, y, x2, y2 = (int(v) for v in match.groups()[1:])
            found.append((x, y, x2 - x, y2 - y))
    return found


def plugin(proc):
    """The Qt platform plugin the process has loaded: 'xcb', 'wayland' or None."""
    try:
        with open("/proc/%d/maps" % proc.pid) as f:
            maps = f.read()
    except OSError:
        return None
    if "libqwayland" in maps:
        return "wayland"
    return "xcb" if "libqxcb.so" in maps else None


def start_vardin(vardin, env, workdir, procs, name):
    with open(os.path.join(workdir, name + ".log"), "w") as out:
        procs[name] = subprocess.Popen([vardin], env=env, stdin=subprocess.DEVNULL, stdout=out,
                                       stderr=subprocess.STDOUT)
    return procs[name]


def alive(proc, what):
    if proc.poll() is not None:
        raise Failure("the program ended (exit code %d) %s" % (proc.returncode, what))


def native(args, workdir, procs):
    vardin, driver = args
    env = start_weston(workdir, procs, xwayland=False)

    # The program as a Wayland desktop without XWayland starts it.
    proc = start_vardin(vardin, env, workdir, procs, "vardin")
    view = wait_for("the program's window on the compositor's screen",
                    lambda: alive(proc, "before its window was shown") or views(env), timeout=15)[0]
    log("window on the screen at %d,%d, %d x %d (placed by the compositor)" % view)
    check(plugin(proc) == "wayland", "without an X display the program runs on Wayland")
    check(view[2] == 430, "outer width %d (expected 430)" % view[2])
    time.sleep(1)
    alive(proc, "after its window was shown")
    stop(proc, "vardin")

    # Maximise, full screen, sizes and the error box.
    driver_log = os.path.join(workdir, "driver.log")
    driver_env = dict(env, QT_QPA_PLATFORM="wayland")
    if "ASAN_OPTIONS" in driver_env:
        # In the sanitizer build: no leak check at the driver's exit, where Qt's Wayland plugin leaves
        # libwayland's proxies and unloads modules whose memory LeakSanitizer then takes for leaks. The
        # window's own leaks are checked on the offscreen platform and under valgrind.
        driver_env["ASAN_OPTIONS"] += ":detect_leaks=0"
    with open(driver_log, "w") as out:
        procs["driver"] = subprocess.Popen([driver], env=driver_env,
                                           stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT)
    try:
        code = procs["driver"].wait(timeout=90)
    except subprocess.TimeoutExpired:
        raise Failure("the driver did not end within 90 s")
    with open(driver_log, errors="replace") as f:
        lines = f.read().splitlines()
    for line in lines:
        log("driver: " + line)
    check(code == 0 and lines and lines[-1] == "done", "the driver ended with exit code %d after its last "
          "check" % code)


def x_window(env):
    out = run(["xdotool", "search", "--name", "^%s$" % re.escape(TITLE)], env, check=False)
    shown = [w for w in out.split() if "IsViewable" in run(["xwininfo", "-id", w], env, check=False)]
    return shown[0] if shown else None


def maximise(window, env):
    """Asks the window manager to maximise the window (EWMH), as a title bar's button does."""
    run(["wmctrl", "-i", "-r", "0x%x" % int(window), "-b", "add,maximized_vert,maximized_horz"], env)


def through_xwayland(args, workdir, procs):
    (vardin,) = args
    if shutil.which("Xwayland") is None:
        raise Failure("Xwayland is not installed (scripts/setup.sh installs it)")
    env = start_weston(workdir, procs, xwayland=True)
    session = dict(env, XDG_SESSION_TYPE="wayland")

    proc = start_vardin(vardin, session, workdir, procs, "vardin")
    try:
        window = wait_for("an X window titled %r" % TITLE,
                          lambda: alive(proc, "before its window was shown") or x_window(env), timeout=20)
    except Failure as failure:
        raise Failure("%s (the program runs on %s)" % (failure, plugin(proc)))
    check(plugin(proc) == "xcb", "on a Wayland session with XWayland the program runs on X11")

    view = settled(lambda: views(env))[0]
    frame = (view[0] + WESTON_SHADOW, view[1] + WESTON_SHADOW)
    log("window on the screen at %d,%d, %d x %d with its shadow" % view)
    check(frame == FRAME_POS, "frame at %d,%d (expected %d,%d)" % (frame + FRAME_POS))

    cx, cy, cw, ch = settled(lambda: geometry(window, env))
    log("client %d x %d" % (cw, ch))
    check(cw >= MIN_CLIENT[0] and ch >= MIN_CLIENT[1], "when shown, every control in the client area")
    width = cw
    for size in ((600, 300), (300, 700)):
        before = geometry(window, env)
        run(["xdotool", "windowsize", window, str(size[0]), str(size[1])], env)
        try:
            cx, cy, cw, ch = settled(lambda: geometry(window, env), changed_from=before)
        except Failure:
            cx, cy, cw, ch = geometry(window, env)
        log("after windowsize %d %d: client %d x %d" % (size + (cw, ch)))
        alive(proc, "after a resize")
        check(cw >= MIN_CLIENT[0] and ch >= MIN_CLIENT[1],
              "after a resize to %d x %d, every control in the client area (%d x %d)" % (size + (cw, ch)))
        check(cw == width, "after a resize to %d x %d, the width as it was" % size)
    check(ch == 700, "a taller window is as tall as asked for (%d)" % ch)

    maximise(window, env)
    time.sleep(1.5)
    alive(proc, "after a maximise request")
    cx, cy, cw, ch = settled(lambda: geometry(window, env))
    log("after the maximise request: client %d x %d" % (cw, ch))
    check(cw == width and ch >= MIN_CLIENT[1], "after a maximise request, the width as it was")
    stop(proc, "vardin")

    # The user's own choice of platform wins.
    proc = start_vardin(vardin, dict(session, QT_QPA_PLATFORM="wayland"), workdir, procs, "vardin-wayland")
    wait_for("the program's Wayland window",
             lambda: alive(proc, "before its window was shown") or (plugin(proc) == "wayland" and len(views(env)) == 1),
             timeout=15)
    check(x_window(env) is None, "with QT_QPA_PLATFORM=wayland the program runs on Wayland, not X11")
    stop(proc, "vardin-wayland")


def main(argv):
    tests = {"wayland": (native, 2, ("weston-debug",)),
             "xwayland": (through_xwayland, 1, ("weston-debug", "xdotool", "xwininfo", "wmctrl"))}
    if len(argv) < 2 or argv[1] not in tests or len(argv) != 2 + tests[argv[1]][1]:
        print(__doc__, file=sys.stderr)
        return 2
    test, _, tools = tests[argv[1]]
    if shutil.which("weston") is None:  # (before the tools: weston-debug comes with it)
        print("SKIP: weston is not installed (Debian package weston)")
        return SKIP
    return harness.main(test, argv[1:], __doc__, tools, 150,
                        ("driver", "vardin", "vardin-wayland", "weston"), screen_env="")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
