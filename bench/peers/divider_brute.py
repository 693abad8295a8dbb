#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A plain brute force of the divider jobs, the peer the search is measured against.

Both resistors from 1 ohm up to (not including) 10 Mohm on the series (E24: 168 x 168
pairs; E192: 1344 x 1344), the tap voltage variable between 5 V and 0 V with 1.275 V
wanted, the series' tolerance. Plain floats and the same formulas (voltage, deviation,
both tolerance extremes, spread); every pair within the error becomes the window's line
of six engineering numbers, each formatted with %-formatting, in a list (--plain: six
plain %f fields instead, a cheaper text than the window's). Its own time.perf_counter
around the loop; prints the median of the runs in milliseconds and the line count.

Usage: divider_brute.py [--series E24|E192] [--error VOLTS] [--runs N] [--plain]
"""
import argparse
import math
import statistics
import time

E24 = [10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
       33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91]

# IEC 60063
E192 = [
    100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 118, 120, 121, 123, 124, 126,
    127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143, 145, 147, 149, 150, 152, 154, 156, 158, 160,
    162, 164, 165, 167, 169, 172, 174, 176, 178, 180, 182, 184, 187, 189, 191, 193, 196, 198, 200, 203,
    205, 208, 210, 213, 215, 218, 221, 223, 226, 229, 232, 234, 237, 240, 243, 246, 249, 252, 255, 258,
    261, 264, 267, 271, 274, 277, 280, 284, 287, 291, 294, 298, 301, 305, 309, 312, 316, 320, 324, 328,
    332, 336, 340, 344, 348, 352, 357, 361, 365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417,
    422, 427, 432, 437, 442, 448, 453, 459, 464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530,
    536, 542, 549, 556, 562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673,
    681, 690, 698, 706, 715, 723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845, 856,
    866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988,
]

SERIES = {"E24": (E24, 10, 0.01), "E192": (E192, 100, 0.005)}  # codes, code of 1 ohm, tolerance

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


def values(codes, unit):
    return [code / unit * 10.0 ** decade for decade in range(7) for code in codes]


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
    parser = argparse.ArgumentParser()
    parser.add_argument("--series", choices=sorted(SERIES), default="E24")
    parser.add_argument("--error", type=float, default=10.0)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--plain", action="store_true")
    args = parser.parse_args()
    codes, unit, tol = SERIES[args.series]
    resistors = values(codes, unit)
    times = []
    lines = []
    for _ in range(args.runs):
        start = time.perf_counter()
        lines = search(resistors, 5.0, 1.275, 0.0, tol, args.error, args.plain)
        times.append((time.perf_counter() - start) * 1000.0)
    print("%.1f ms median of %d runs, %d lines, %d pairs" % (statistics.median(times), args.runs, len(lines),
                                                              len(resistors) ** 2))


if __name__ == "__main__":
    main()
