# SPDX-License-Identifier: MIT
"""The frame of a real-window test script: an overall time limit, a work directory kept on failure, the
processes stopped at the end, and the exit codes 0 (passed), 1 (failed), 77 (skipped)."""

import os
import shutil
import signal
import sys
import tempfile

from x11 import SKIP, Failure, Skip, screenshot, stop


def main(test, argv, doc, tools, timeout, stop_order, screen_env="env"):
    """Runs test(args, workdir, procs) with the command-line arguments after the script's name.

    procs collects the processes started, by name; stop_order names those stopped at the end, in that
    order. On a failure the program's output (workdir/vardin.log) is printed and, where procs holds
    an X clients' environment under screen_env, the screen saved."""
    if len(argv) < 2 or argv[1] in ("-h", "--help"):
        print(doc, file=sys.stderr)
        return 2
    for tool in tools:
        if shutil.which(tool) is None:
            print("FAIL: %s is not installed (scripts/setup.sh installs it)" % tool)
            return 1

    def on_alarm(signum, frame):
        raise Failure("the test ran longer than %d s" % timeout)

    signal.signal(signal.SIGALRM, on_alarm)
    signal.alarm(timeout)
    procs = {}
    workdir = tempfile.mkdtemp(prefix="vardin-e2e-")
    keep = False
    try:
        test([os.path.abspath(a) for a in argv[1:]], workdir, procs)
        return 0
    except Skip as skip:
        print("SKIP: %s" % skip)
        return SKIP
    except Failure as failure:
        keep = True
        print("FAIL: %s" % failure)
        if screen_env in procs:
            screenshot(procs[screen_env], os.path.join(workdir, "screen.png"))
        for name in sorted(os.listdir(workdir)):
            if name.endswith(".log"):
                with open(os.path.join(workdir, name), errors="replace") as f:
                    output = f.read().strip()
                if output and name.startswith(("vardin", "driver", "weston")):
                    print("%s:\n%s" % (name, output[-3000:]))
        print("work files kept in " + workdir)
        return 1
    finally:
        signal.alarm(0)
        for name in stop_order:
            stop(procs.get(name), name)
        if not keep:
            shutil.rmtree(workdir, ignore_errors=True)
