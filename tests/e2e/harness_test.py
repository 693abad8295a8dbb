#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The real-window tests' own start-up (x11.py), as runs started together meet it.

usage: harness_test.py OPENBOX_RC

  - eight X servers started at the same moment each get a display of their own, every one with openbox
    managing its screen;
  - an openbox that is slow to start (a stand-in that waits 11 s, then runs openbox) is waited for;
  - an openbox that ends at once fails the wait at once, naming its exit code and output.

Exit code 0: passed, 1: failed, 77: skipped because no X server could be started.
"""

import os
import subprocess
import sys
import threading
import time

import harness
from x11 import Failure, check, client_env, log, start_openbox, start_xvfb, stop

PARALLEL = 8
SLOW_START = 11  # seconds; above the 10 s that the wait once allowed


def stand_in(workdir, name, script):
    """A directory holding an 'openbox' that runs script; for the front of PATH."""
    bindir = os.path.join(workdir, name)
    os.makedirs(bindir)
    path = os.path.join(bindir, "openbox")
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + script)
    os.chmod(path, 0o755)
    return bindir


def with_path(env, bindir):
    return dict(env, PATH=bindir + os.pathsep + env.get("PATH", ""))


def parallel_starts(openbox_rc, workdir):
    results = [None] * PARALLEL
    procs = [{} for _ in range(PARALLEL)]
    barrier = threading.Barrier(PARALLEL)

    def one(k):
        own = os.path.join(workdir, "run%d" % k)
        os.makedirs(own)
        try:
            barrier.wait()
            procs[k]["Xvfb"], display = start_xvfb(own)
            start_openbox(openbox_rc, client_env(display, own), own, procs[k])
            results[k] = display
        except Exception as e:  # reported below, in the main thread
            results[k] = e

    threads = [threading.Thread(target=one, args=(k,)) for k in range(PARALLEL)]
    try:
        for t in threads:
            t.start()
        for t in threads:
            t.join()
    finally:
        for p in procs:
            for name in ("openbox", "Xvfb"):
                stop(p.get(name), name)
    errors = [r for r in results if not isinstance(r, str)]
    check(not errors, "%d X servers started together, each with openbox: %s" % (PARALLEL, errors or results))
    check(len(set(results)) == PARALLEL, "each on a display of its own: %s" % results)


def test(args, workdir, procs):
    (openbox_rc,) = args
    parallel_starts(openbox_rc, workdir)

    procs["Xvfb"], display = start_xvfb(workdir)
    env = procs["env"] = client_env(display, workdir)
    real = subprocess.run(["sh", "-c", "command -v openbox"], capture_output=True, text=True).stdout.strip()
    slow = stand_in(workdir, "slow", 'sleep %d\nexec "%s" "$@"\n' % (SLOW_START, real))
    start = time.monotonic()
    start_openbox(openbox_rc, with_path(env, slow), workdir, procs)
    log("ok: an openbox that starts after %d s is waited for (managing after %.1f s)"
        % (SLOW_START, time.monotonic() - start))
    stop(procs.pop("openbox"), "openbox")

    broken = stand_in(workdir, "broken", 'echo "cannot open the theme" >&2\nexit 3\n')
    try:
        start_openbox(openbox_rc, with_path(env, broken), workdir, procs)
    except Failure as failure:
        message = str(failure)
        check("exit code 3" in message and "cannot open the theme" in message,
              "an openbox that ends at once fails the wait with its exit code and output: %r" % message)
    else:
        raise Failure("the wait passed for an openbox that ended")


def main(argv):
    return harness.main(lambda args, workdir, procs: test(args, workdir, procs), argv, __doc__,
                        ("openbox", "xprop"), 100, ("openbox", "Xvfb"))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
