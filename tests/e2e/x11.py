# SPDX-License-Identifier: MIT
"""What the real-window tests do on an X display: start Xvfb and openbox, run X clients and poll them,
read window geometry, frames, the clipboard and the screen. Failure and Skip end a test (failed, skipped)."""

import os
import re
import select
import shutil
import subprocess
import time

SKIP = 77  # the exit code of a skipped test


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


def start_xvfb(workdir, screen="1024x768x24", attempts=3, timeout=60):
    """Starts Xvfb with one screen of the given size; returns (process, display).

    The server picks a free display number itself (-displayfd without a number: it takes the first
    whose socket it can bind), so parallel runs never race for one. It writes the number once it
    accepts connections; a loaded machine gets up to timeout seconds for that. A start that fails
    (a server given that number explicitly at the same moment holds its lock), or whose display a
    client then cannot open, is tried again. -noreset: a client that leaves (the probe, a test's
    xprop) never makes the server reset under the next one."""
    xvfb = shutil.which("Xvfb")
    if xvfb is None:
        raise Skip("Xvfb is not installed (Debian package xvfb)")
    errors = ""
    for attempt in range(1, attempts + 1):
        read_end, write_end = os.pipe()
        err_path = os.path.join(workdir, "xvfb-%d.log" % attempt)
        with open(err_path, "w") as err:
            proc = subprocess.Popen(
                [xvfb, "-screen", "0", screen, "-dpi", "96", "-nolisten", "tcp", "-noreset",
                 "-displayfd", str(write_end)],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err)
        os.close(write_end)
        # EOF (the server ended) or the number.
        ready = read_line(read_end, timeout)
        os.close(read_end)
        opened = ""
        if ready.isdigit() and proc.poll() is None:
            opened = opens(":" + ready, timeout)
            if opened is None:
                return proc, ":" + ready
        stop(proc, "Xvfb")
        with open(err_path) as err:
            errors = (err.read().strip() + "\n" + (opened or "")).strip()
        log("Xvfb attempt %d failed: %s" % (attempt, errors[-600:]))
    raise Skip("Xvfb could not start a server%s" % (": " + errors[-600:] if errors else ""))


def opens(display, timeout):
    """None when a client opens display and reads its root window, else why not."""
    env = {k: v for k, v in os.environ.items() if k != "XAUTHORITY"}
    env["DISPLAY"] = display
    try:
        done = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, timeout=timeout,
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              text=True, errors="replace")
    except subprocess.TimeoutExpired:
        return "xprop timed out on %s" % display
    return None if done.returncode == 0 else "xprop on %s: %s" % (display, done.stderr.strip())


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


def find_window(env, title):
    """The viewable top-level window with the exact title, once the manager has framed it."""
    out = run(["xdotool", "search", "--name", "^%s$" % re.escape(title)], env, check=False)
    # A window may vanish between the search and the queries: such a one just does not count.
    viewable = [w for w in out.split()
                if "IsViewable" in run(["xwininfo", "-id", w], env, check=False)
                and title in run(["xprop", "-id", w, "WM_NAME"], env, check=False)]
    if len(viewable) > 1:
        raise Failure("more than one window titled %r: %s" % (title, viewable))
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


def window_manager_ready(env):
    """Whether a window manager manages env's screen: the root's _NET_SUPPORTING_WM_CHECK names a
    window whose own _NET_SUPPORTING_WM_CHECK names itself (as the manager sets it up last)."""
    match = re.search(r"window id # (0x[0-9a-f]+)",
                      run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env, timeout=30, check=False))
    if not match:
        return False
    own = run(["xprop", "-id", match.group(1), "_NET_SUPPORTING_WM_CHECK"], env, timeout=30, check=False)
    return ("window id # " + match.group(1)) in own


def start_openbox(openbox_rc, env, workdir, procs, timeout=60):
    """Starts openbox as the window manager of env's display and waits until it manages the screen.

    It gets up to timeout seconds (a loaded machine); should it end before, the test fails at once
    with its output."""
    log_path = os.path.join(workdir, "openbox.log")
    with open(log_path, "w") as out:
        procs["openbox"] = subprocess.Popen(["openbox", "--config-file", openbox_rc], env=env,
                                            stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT)

    def ready():
        if procs["openbox"].poll() is not None:
            with open(log_path, errors="replace") as f:
                output = f.read().strip()
            raise Failure("openbox ended (exit code %d) before it managed the screen%s"
                          % (procs["openbox"].returncode, ":\n" + output[-2000:] if output else ""))
        return window_manager_ready(env)

    wait_for("openbox to manage the screen", ready, timeout)
