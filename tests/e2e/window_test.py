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
import re
import select
import shutil
import subprocess
import sys
import time

SKIP = 77
TITLE = "Vardin  V2.2"
RESULT_LINE = "  1.60k   4.70k   6.300k  -    5.16m    1.270   37.89m"
FRAME_POS = (257, 107)
OUTER_WIDTH = 430
MIN_OUTER_HEIGHT = 400
OVERALL_TIMEOUT = 100  # seconds; ctest's own timeout is above this


class Failure(Exception):
    pass


class Skip(Exception):
    pass


def log(message):
    print(message, flush=True)


def run(args, env, timeout=10, check=True):
    """Runs a command and returns its standard output."""
    try:
        done = subprocess.run(args, env=env, timeout=timeout, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, errors="replace")
    except subprocess.TimeoutExpired:
        raise Failure("timed out after %ss: %s" % (timeout, " ".join(args)))
    if check and done.returncode != 0:
        raise Failure("%s failed (%d): %s" % (" ".join(args), done.returncode, done.stderr.strip()))
    return done.stdout


def wait_for(what, probe, timeout=10.0, interval=0.1):
    """Polls probe() until it returns something true; returns that or fails with what."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def stop(proc, name):
    if proc is None or proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        log("%s did not end on SIGTERM; killing it" % name)
        proc.kill()
        proc.wait(timeout=5)


def read_line(fd, timeout):
    """Reads one line from fd within timeout seconds; returns '' on EOF or timeout."""
    data = b""
    deadline = time.monotonic() + timeout
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            return ""
        chunk = os.read(fd, 64)
        if not chunk:
            return ""
        data += chunk
    return data.decode().strip()


def start_xvfb(workdir, screen="1024x768x24"):
    """Starts Xvfb with one screen of the given size on a free display; returns (process, display)."""
    xvfb = shutil.which("Xvfb")
    if xvfb is None:
        raise Skip("Xvfb is not installed (Debian package xvfb)")
    errors = ""
    first = 100 + os.getpid() % 400
    tried = 0
    for number in range(first, first + 200):
        if os.path.exists("/tmp/.X%d-lock" % number) or os.path.exists("/tmp/.X11-unix/X%d" % number):
            continue
        tried += 1
        if tried > 5:
            break
        read_end, write_end = os.pipe()
        err_path = os.path.join(workdir, "xvfb-%d.log" % number)
        with open(err_path, "w") as err:
            proc = subprocess.Popen(
                [xvfb, ":%d" % number, "-screen", "0", screen, "-dpi", "96", "-nolisten", "tcp",
                 "-displayfd", str(write_end)],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err)
        os.close(write_end)
        ready = read_line(read_end, 10)
        os.close(read_end)
        if ready == str(number) and proc.poll() is None:
            return proc, ":%d" % number
        stop(proc, "Xvfb")
        with open(err_path) as err:
            errors = err.read().strip()
    raise Skip("Xvfb could not start a server%s" % (": " + errors[-600:] if errors else ""))


def client_env(display, workdir):
    """The environment for X clients: only our display, the C locale, no Qt overrides."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("QT_") and k not in ("WAYLAND_DISPLAY", "XAUTHORITY", "SESSION_MANAGER")}
    runtime = os.path.join(workdir, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env.update({"DISPLAY": display, "LANG": "C", "LC_ALL": "C", "QT_QPA_PLATFORM": "xcb",
                "HOME": workdir, "XDG_CONFIG_HOME": os.path.join(workdir, "config"),
                "XDG_CACHE_HOME": os.path.join(workdir, "cache"), "XDG_RUNTIME_DIR": runtime})
    return env


def xwininfo(window, env, *options):
    return run(["xwininfo", *options, "-id", str(window)], env)


def geometry(window, env):
    """Absolute position and size of a window: (x, y, width, height)."""
    info = xwininfo(window, env)
    values = {}
    for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
        match = re.search(r"^\s*%s:\s*(-?\d+)" % re.escape(key), info, re.M)
        if not match:
            raise Failure("no %r in xwininfo output:\n%s" % (key, info))
        values[key] = int(match.group(1))
    return (values["Absolute upper-left X"], values["Absolute upper-left Y"], values["Width"],
            values["Height"])


def frame_of(window, env):
    """The window manager's frame: the client's ancestor that is a child of the root window."""
    current = window
    for _ in range(10):
        tree = xwininfo(current, env, "-tree")
        root = re.search(r"Root window id: (0x[0-9a-f]+)", tree)
        parent = re.search(r"Parent window id: (0x[0-9a-f]+)", tree)
        if not root or not parent:
            raise Failure("no root or parent in xwininfo output:\n" + tree)
        root, parent = root.group(1), parent.group(1)
        if parent == root:
            return None if current == window else current
        current = parent
    raise Failure("window %s: no frame below the root window" % window)


def frame_extents(window, env):
    out = run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"], env)
    match = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
    return tuple(int(v) for v in match.groups()) if match else None


def find_window(env):
    """The program's viewable top-level window with the exact title, once the manager has framed it."""
    out = run(["xdotool", "search", "--name", "^%s$" % re.escape(TITLE)], env, check=False)
    # A window may vanish between the search and the queries: such a one just does not count.
    viewable = [w for w in out.split()
                if "IsViewable" in run(["xwininfo", "-id", w], env, check=False)
                and TITLE in run(["xprop", "-id", w, "WM_NAME"], env, check=False)]
    if len(viewable) > 1:
        raise Failure("more than one window titled %r: %s" % (TITLE, viewable))
    if viewable and frame_of(viewable[0], env) and frame_extents(viewable[0], env):
        return viewable[0]
    return None


def settled(measure, timeout=5.0, changed_from=None):
    """Waits until measure() gives the same value twice 0.3 s apart (and differs from changed_from)."""
    last = [None]

    def probe():
        value = measure()
        stable = value == last[0] and value != changed_from
        last[0] = value
        return value if stable else None

    return wait_for("the window geometry to settle", probe, timeout, 0.3)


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


def clipboard(env):
    """The CLIPBOARD selection's text; '' while nobody owns it (or the owner does not answer in time)."""
    try:
        out = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=env, timeout=5,
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        return ""
    return out.stdout.decode("utf-8", "replace") if out.returncode == 0 else ""


def check(condition, message):
    if not condition:
        raise Failure(message)
    log("ok: " + message)


def screenshot(env, path):
    """Saves the screen for a failure report, where ImageMagick's import is at hand."""
    if shutil.which("import"):
        try:
            subprocess.run(["import", "-window", "root", path], env=env, timeout=10,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            return
        if os.path.exists(path):
            log("screen saved in " + path)


def close_with_alt_f4(proc, env):
    """Closes the focused window through the window manager; the program's exit code."""
    run(["xdotool", "key", "alt+F4"], env)
    try:
        return proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end within 10 s of Alt+F4")


def start_openbox(openbox_rc, env, workdir, procs):
    """Starts openbox as the window manager of env's display and waits until it manages the screen."""
    with open(os.path.join(workdir, "openbox.log"), "w") as out:
        procs["openbox"] = subprocess.Popen(["openbox", "--config-file", openbox_rc], env=env,
                                            stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT)
    wait_for("openbox to manage the screen",
             lambda: "window id" in run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env, check=False))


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
    settled(lambda: geometry(frame, env), changed_from=before)
    check("MAXIMIZED_VERT" in state(), "the maximised state ended by itself: %s" % state().strip())
    run(["wmctrl", "-i", "-r", window, "-b", "remove,maximized_vert,maximized_horz"], env)
    wait_for("the normal state", lambda: "MAXIMIZED" not in state())
    restored = settled(lambda: geometry(frame, env))
    log("maximised and back: frame %d,%d %dx%d" % restored)
    check(restored == before, "frame %s after maximise and back (expected %s)" % (restored, before))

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
    # The frame shared with the other window tests. It takes Failure and Skip from this file as the
    # module window_test, so the checks run from that module too, not from __main__.
    import harness
    import window_test

    return harness.main(lambda args, workdir, procs: window_test.test(*args, workdir, procs), argv, __doc__,
                        ("openbox", "xdotool", "xwininfo", "xprop", "xclip"), OVERALL_TIMEOUT,
                        ("vardin", "openbox", "Xvfb"))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
