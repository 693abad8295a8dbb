#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The CPUs the benchmarks pin to, taken from this process's affinity (taskset, cgroups), so that
they run on any machine with at least one CPU; each is a taskset -c list.

  bench/cpus.py one     the CPU a single-threaded benchmark pins to: the last one allowed
  bench/cpus.py many    the CPUs of the --jobs benchmarks: the last ten allowed (all, when fewer)
"""
import os
import sys

MANY = 10  # the thread counts the figures are given for reach 10


def allowed():
    return sorted(os.sched_getaffinity(0))


def one():
    return str(allowed()[-1])


def many():
    return ",".join(str(c) for c in allowed()[-MANY:])


def count(cpus):
    """how many CPUs a taskset -c list names"""
    n = 0
    for part in cpus.split(","):
        lo, _, hi = part.partition("-")
        n += int(hi or lo) - int(lo) + 1
    return n


if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in ("one", "many"):
        sys.exit(__doc__)
    print(one() if sys.argv[1] == "one" else many())
