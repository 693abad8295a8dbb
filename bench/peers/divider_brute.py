#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A plain brute force of the 28224-line divider job, the peer the search is measured against.

E24 from 1 ohm up to (not including) 10 Mohm for both resistors: 168 x 168 pairs, the tap
voltage variable between 5 V and 0 V with 1.275 V wanted, tolerance 1 %. Plain floats and
the same formulas (voltage, deviation, both tolerance extremes, spread); every pair within
the error becomes the window's line of six engineering numbers, each formatted with
%-formatting, in a list. Its own time.perf_counter around the
loop; prints the median of the runs in milliseconds and the line count.

Usage: divider_brute.py [error in volts, default 10] [runs, default 5] [plain]
With "plain" each line is the six numbers in plain %f fields instead (a cheaper text than
the window's).
"""
import math
import statistics
import sys
import time

E24 = [10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
       33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91]


PREFIXES = {-18: "a", -15: "f", -12: "p", -9: "n", -6: "u", -3: "m", 0: "", 3: "k", 6: "M", 9: "G", 12: "T"}


def eng(value, decimals, width):
    magnitude = abs(value)
    if magnitude < 1e-18:
        return "0.00000000"[:width]
    group = 3 * (math.floor(math.log10(magnitude)) // 3)
    number = magnitude / 10.0 ** group if group else magnitude
    suffix = PREFIXES.get(group, "e%d" % group)
    text = "%*.*f%s" % (width - len(suffix), decimals, number, suffix)
    return "-" + text if value < 0 else text


def values():
    return [code * 10.0 ** (decade - 1) for decade in range(7) for code in E24]


def search(resistors, uh, um, ul, tol, max_err, plain=False):
    lines = []
    up, down = 1 + tol, 1 - tol
    for rl in resistors:
        for ru in resistors:
            u = ul + ((uh - ul) / (ru + rl)) * rl
            deviation = u - um
            a = ul + ((uh - ul) / (up * ru + down * rl)) * rl * down
            b = ul + ((uh - ul) / (down * ru + up * rl)) * rl * up
            spread = abs(b - a)
            if abs(deviation) <= max_err and plain:
                lines.append("%7.2f %7.2f %8.3f  %9.2f %8.3f  %7.2f" % (rl, ru, rl + ru, deviation, u, spread))
            elif abs(deviation) <= max_err:
                lines.append("%s %s %s  %s %s  %s" % (eng(rl, 2, 7), eng(ru, 2, 7), eng(rl + ru, 3, 8),
                                                      eng(deviation, 2, 9), eng(u, 3, 8), eng(spread, 2, 7)))
    return lines


def main():
    max_err = float(sys.argv[1]) if len(sys.argv) > 1 else 10.0
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    plain = len(sys.argv) > 3 and sys.argv[3] == "plain"
    resistors = values()
    times = []
    lines = []
    for _ in range(runs):
        start = time.perf_counter()
        lines = search(resistors, 5.0, 1.275, 0.0, 0.01, max_err, plain)
        times.append((time.perf_counter() - start) * 1000.0)
    print("%.1f ms median of %d runs, %d lines" % (statistics.median(times), runs, len(lines)))


if __name__ == "__main__":
    main()
