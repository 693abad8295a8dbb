#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Plots BM_SearchE192Scale (bench_core_search) as an SVG: the search's time against n, the E192
values walked a resistor, on log-log axes, with reference lines for n^2 and n log n drawn through
the last file's smallest n. Each JSON file (--benchmark_format=json or --benchmark_out) is one
curve; of repetitions the median aggregate is taken, else the median of the rows of one n.

Usage: bench/search_scale_svg.py [-o OUT.svg] [--name BENCHMARK] JSON[=LABEL] ...
  taskset -c 14 build/bench/bench_core_search --benchmark_filter=BM_SearchE192Scale \\
      --benchmark_format=json >after.json
  bench/search_scale_svg.py -o bench/search-scale.svg bench/search-scale-before.json=before after.json=after
OUT defaults to bench/search-scale.svg; LABEL to the file's name.
"""
import argparse
import json
import math
import os
import re
import statistics
import sys
from xml.sax.saxutils import escape

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
COLOURS = ["#1f5fbf", "#d0471b", "#2e8b3e", "#8a3fb0"]
WIDTH, HEIGHT = 640, 440
LEFT, RIGHT, TOP, BOTTOM = 72, 150, 48, 56  # margins around the plot area


def read_points(path, name):
    """{n: ms} of the benchmark `name` in one Google Benchmark JSON file"""
    with open(path) as f:
        rows = json.load(f)["benchmarks"]
    pattern = re.compile(re.escape(name) + r"/(\d+)")
    medians, plain = {}, {}
    for row in rows:
        m = pattern.match(row.get("run_name", row["name"]))
        if not m or row.get("error_occurred"):
            continue
        ms = row["real_time"] * TO_MS[row["time_unit"]]
        n = int(m[1])
        if row.get("run_type") == "aggregate":
            if row.get("aggregate_name") == "median":
                medians[n] = ms
        else:
            plain.setdefault(n, []).append(ms)
    points = {n: statistics.median(v) for n, v in plain.items()}
    points.update(medians)
    if not points:
        sys.exit(f"{path}: no {name}/n rows")
    return dict(sorted(points.items()))


def ticks(lo, hi):
    """1-2-5 values from lo to hi, at least two"""
    decades = math.log10(hi / lo)
    out = []
    for e in range(math.floor(math.log10(lo)) - 1, math.ceil(math.log10(hi)) + 1):
        for m in (1, 2, 5) if decades <= 4 else (1,):
            v = m * 10.0**e
            if lo * (1 - 1e-9) <= v <= hi * (1 + 1e-9):
                out.append(v)
    return out if len(out) >= 2 else [lo, hi]


def label(v):
    return f"{v:g}" if v >= 1e-3 else f"{v:.0e}"


def plot(curves, name):
    ns = [n for _, pts in curves for n in pts]
    times = [t for _, pts in curves for t in pts.values()]
    n0, t0 = next(iter(curves[-1][1].items()))
    refs = [("n\u00b2", lambda n: t0 * (n / n0) ** 2),
            ("n log n", lambda n: t0 * (n * math.log(n)) / (n0 * math.log(n0)))]
    x_lo, x_hi = min(ns) / 1.25, max(ns) * 1.25
    y_lo = min(times + [f(x_lo) for _, f in refs]) / 1.5
    y_hi = max(times + [f(x_hi) for _, f in refs]) * 1.5
    pw, ph = WIDTH - LEFT - RIGHT, HEIGHT - TOP - BOTTOM

    def x(n):
        return LEFT + pw * math.log(n / x_lo) / math.log(x_hi / x_lo)

    def y(t):
        return TOP + ph * (1 - math.log(t / y_lo) / math.log(y_hi / y_lo))

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
           f'viewBox="0 0 {WIDTH} {HEIGHT}" font-family="sans-serif" font-size="12">',
           f'<rect width="{WIDTH}" height="{HEIGHT}" fill="white"/>',
           f'<text x="{LEFT}" y="22" font-size="14">{escape(name)}: time against n (log-log)</text>',
           f'<text x="{LEFT}" y="38" fill="#555">E192 from 1 \u03a9, n values a resistor (n\u00b2 pairs), '
           '10 mV: few listed</text>']
    for v in ticks(x_lo, x_hi):
        out.append(f'<line x1="{x(v):.1f}" y1="{TOP}" x2="{x(v):.1f}" y2="{TOP + ph}" stroke="#e4e4e4"/>')
        out.append(f'<text x="{x(v):.1f}" y="{TOP + ph + 16}" text-anchor="middle">{label(v)}</text>')
    for v in ticks(y_lo, y_hi):
        out.append(f'<line x1="{LEFT}" y1="{y(v):.1f}" x2="{LEFT + pw}" y2="{y(v):.1f}" stroke="#e4e4e4"/>')
        out.append(f'<text x="{LEFT - 6}" y="{y(v) + 4:.1f}" text-anchor="end">{label(v)}</text>')
    out.append(f'<rect x="{LEFT}" y="{TOP}" width="{pw}" height="{ph}" fill="none" stroke="#444"/>')
    out.append(f'<text x="{LEFT + pw / 2:.1f}" y="{HEIGHT - 14}" text-anchor="middle">'
               'n, values walked a resistor</text>')
    out.append(f'<text transform="translate(18 {TOP + ph / 2:.1f}) rotate(-90)" text-anchor="middle">'
               'time, ms</text>')
    legend_y = TOP + 8

    def legend(text, style):
        nonlocal legend_y
        lx = LEFT + pw + 12
        out.append(f'<line x1="{lx}" y1="{legend_y}" x2="{lx + 24}" y2="{legend_y}" {style}/>')
        out.append(f'<text x="{lx + 30}" y="{legend_y + 4}">{escape(text)}</text>')
        legend_y += 20

    steps = 48
    for (text, f), dash in zip(refs, ("6 4", "2 3")):
        pts = [x_lo * (x_hi / x_lo) ** (i / steps) for i in range(steps + 1)]
        path = " ".join(f"{x(n):.1f},{y(f(n)):.1f}" for n in pts)
        style = f'stroke="#888" stroke-width="1.2" stroke-dasharray="{dash}" fill="none"'
        out.append(f'<polyline points="{path}" {style}/>')
        legend(text, style)
    for i, (text, pts) in enumerate(curves):
        colour = COLOURS[i % len(COLOURS)]
        path = " ".join(f"{x(n):.1f},{y(t):.1f}" for n, t in pts.items())
        style = f'stroke="{colour}" stroke-width="2" fill="none"'
        out.append(f'<polyline points="{path}" {style}/>')
        for n, t in pts.items():
            out.append(f'<circle cx="{x(n):.1f}" cy="{y(t):.1f}" r="3" fill="{colour}">'
                       f'<title>n = {n}: {t:.3g} ms</title></circle>')
        legend(text, style)
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-o", "--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                            "search-scale.svg"))
    parser.add_argument("--name", default="BM_SearchE192Scale")
    parser.add_argument("json", nargs="+", help="JSON[=LABEL]")
    args = parser.parse_args()
    curves = []
    for arg in args.json:
        path, _, text = (arg, "", "") if os.path.exists(arg) else arg.rpartition("=")
        curves.append((text or os.path.basename(path), read_points(path, args.name)))
    svg = plot(curves, args.name)
    with open(args.out, "w") as f:
        f.write(svg)
    for text, pts in curves:
        print(f"{text}: " + ", ".join(f"n {n} {t:.3g} ms" for n, t in pts.items()))
    print(f"wrote {args.out}")


if __name__ == "__main__":
    main()
