#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""vardin-cli as scripts use it: CSV and JSON read back by Python's parsers, sorting, value
lists, the series subcommand, messages and exit codes.

    cli_test.py PATH_TO_VARDIN_CLI
"""
import csv
import decimal
from fractions import Fraction
import io
import json
import math
import os
import resource
import re
import shlex
import signal
import struct
import subprocess
import sys
import tempfile
import unittest

CLI = None
COLUMNS = ["lower_ohm", "upper_ohm", "total_ohm", "deviation_v", "voltage_v", "spread_v",
           "voltage_min_v", "voltage_max_v", "current_a", "upper_power_w", "lower_power_w"]
IEC_E96 = [100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143, 147, 150,
           154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210, 215, 221, 226, 232,
           237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309, 316, 324, 332, 340, 348, 357,
           365, 374, 383, 392, 402, 412, 422, 432, 442, 453, 464, 475, 487, 499, 511, 523, 536, 549,
           562, 576, 590, 604, 619, 634, 649, 665, 681, 698, 715, 732, 750, 768, 787, 806, 825, 845,
           866, 887, 909, 931, 953, 976]


def run(*args, env=None):
    e = dict(os.environ)
    e.update(env or {})
    p = subprocess.run([CLI, *args], capture_output=True, text=True, env=e, timeout=120)
    return p.returncode, p.stdout, p.stderr


def write_values(test, data):
    """A value list file holding data (text as UTF-8, or bytes), removed after the test."""
    f = tempfile.NamedTemporaryFile("wb", suffix=".txt", delete=False)
    f.write(data.encode() if isinstance(data, str) else data)
    f.close()
    test.addCleanup(os.unlink, f.name)
    return f.name


def csv_rows(text):
    reader = csv.DictReader(io.StringIO(text))
    assert reader.fieldnames == COLUMNS, reader.fieldnames
    return [{k: float(v) for k, v in row.items()} for row in reader]


class Formats(unittest.TestCase):
    ARGS = ["divider", "--solve", "top", "--top", "12", "--tap", "3.3", "--bottom", "0",
            "--series", "E12", "--error", "0.5", "--upper", "10:1e5", "--lower", "100:47k"]

    def test_csv_and_json_hold_the_text_lines_figures(self):
        code, text, _ = run(*self.ARGS)
        self.assertEqual(code, 0)
        lines = text.splitlines()[1:]
        code, out, _ = run(*self.ARGS, "--format", "csv")
        self.assertEqual(code, 0)
        rows = csv_rows(out)
        code, out, _ = run(*self.ARGS, "--format", "json")
        doc = json.loads(out)
        self.assertEqual(len(rows), len(lines))
        self.assertGreater(len(rows), 5)
        self.assertEqual(list(doc), ["inputs", "pairs", "evaluated"])
        self.assertEqual(doc["inputs"], {
            "top": 12, "tap": 3.3, "bottom": 0, "solve": "top", "series": "E12", "error": 0.5,
            "upper": {"min": 10, "max": 100000}, "lower": {"min": 100, "max": 47000},
            "tolerance": 0.05})
        self.assertEqual(doc["evaluated"], 32 * 48)  # E12 100..39k x 10..82k
        self.assertEqual([list(p) for p in doc["pairs"]], [COLUMNS] * len(rows))
        self.assertEqual([[p[c] for c in COLUMNS] for p in doc["pairs"]],
                         [[r[c] for c in COLUMNS] for r in rows])
        for row, line in zip(rows, lines):
            # The text line's first numbers, in engineering form, are the row's resistors.
            self.assertEqual(line[:7].strip(), eng(row["lower_ohm"]))
            self.assertEqual(line[8:15].strip(), eng(row["upper_ohm"]))
            self.assertLessEqual(abs(row["deviation_v"]), 0.5)
            self.assertAlmostEqual(row["voltage_v"] - 12, row["deviation_v"], places=5)
            self.assertEqual(row["total_ohm"], row["lower_ohm"] + row["upper_ohm"])
            self.assertLessEqual(row["voltage_min_v"], row["voltage_max_v"])
            self.assertAlmostEqual(row["spread_v"], row["voltage_max_v"] - row["voltage_min_v"], places=5)
            # The solved top in place of the given one.
            current = row["voltage_v"] / row["total_ohm"]
            self.assertAlmostEqual(row["current_a"] / current, 1, places=6)
            self.assertAlmostEqual(row["upper_power_w"] / (current ** 2 * row["upper_ohm"]), 1, places=6)
            self.assertAlmostEqual(row["lower_power_w"] / (current ** 2 * row["lower_ohm"]), 1, places=6)

    def test_numbers_are_shortest_round_trip_texts(self):
        code, out, _ = run("divider", "--format", "csv", "--series", "E192", "--best", "5",
                           "--tap", "1.3")
        self.assertEqual(code, 0)
        rows = list(csv.reader(io.StringIO(out)))[1:]
        self.assertEqual(len(rows), 5)
        singles = {0, 1, 3, 4, 5, 6, 7}  # the working values are floats, the rest doubles
        for row in rows:
            for i, text in enumerate(row):
                self.assertTrue(shortest(text, i in singles), (COLUMNS[i], text))
        # At least one figure needs many digits, so the check above is not empty.
        self.assertTrue(any(len(sig_digits(t)) > 9 for row in rows for t in row))

    def test_a_fault_still_closes_the_document(self):
        args = ["divider", "--solve", "top", "--top", "1e38", "--tap", "1e37", "--error", "1e38",
                "--upper", "10:100", "--lower", "1"]
        code, text, err = run(*args)
        self.assertEqual(code, 3)
        self.assertEqual(err, "vardin-cli: Floating point overflow\n")
        self.assertEqual(len(text.splitlines()), 8)  # header and the pairs up to Ru 18
        code, out, err = run(*args, "--format", "json")
        self.assertEqual(code, 3)
        doc = json.loads(out)
        self.assertEqual(list(doc), ["inputs", "pairs", "evaluated", "fault"])
        self.assertEqual(doc["fault"], "Floating point overflow")
        self.assertEqual(doc["evaluated"], 12)  # up to Ru 30 (20 to 30 beyond the error)
        self.assertEqual([p["upper_ohm"] for p in doc["pairs"]], [10, 11, 12, 13, 15, 16, 18])
        code, out, _ = run(*args, "--format", "csv", "--sort", "total")
        self.assertEqual(code, 3)
        self.assertEqual(len(csv_rows(out)), 7)

    def test_json_without_pairs_holds_the_closest(self):
        code, out, err = run("divider", "--error", "1e-9", "--format", "json")
        self.assertEqual(code, 1)
        doc = json.loads(out)
        self.assertEqual(list(doc), ["inputs", "pairs", "evaluated", "closest"])
        self.assertEqual(doc["pairs"], [])
        self.assertEqual(doc["evaluated"], 168 * 168)
        self.assertEqual(list(doc["closest"]), COLUMNS)
        lines = err.splitlines()
        self.assertEqual(lines[0], "vardin-cli: no pair within the error; the closest:")
        self.assertEqual(lines[1], "rlower    rupper  rsumm     error      Umiddle  Tolerance")
        self.assertEqual(lines[2][:15].split(), [eng(doc["closest"]["lower_ohm"]),
                                                  eng(doc["closest"]["upper_ohm"])])
        # The closest as the row of the pair listed once the error admits it.
        error = abs(doc["closest"]["deviation_v"])
        code, out, _ = run("divider", "--error", repr(error), "--format", "json", "--best", "1")
        self.assertEqual(code, 0)
        self.assertEqual(json.loads(out)["pairs"], [doc["closest"]])

    def test_total_is_the_decimal_sum_of_the_resistor_texts(self):
        code, out, _ = run("divider", "--upper", "4.7", "--lower", "1.6", "--error", "1", "--format", "csv")
        self.assertEqual(code, 0)
        self.assertEqual(out.splitlines()[1].split(",")[:3], ["1.6", "4.7", "6.3"])
        code, out, _ = run("divider", "--series", "E192", "--upper", "1e-3:1e9", "--lower", "R1:2",
                           "--error", "50m", "--format", "csv")
        rows = list(csv.reader(io.StringIO(out)))[1:]
        self.assertGreater(len(rows), 1000)
        for row in rows:
            self.assertEqual(decimal.Decimal(row[2]), decimal.Decimal(row[0]) + decimal.Decimal(row[1]), row)
            self.assertTrue(shortest_decimal(row[2]), row)


def shortest_decimal(text):
    """True when text is the shortest exact form of its decimal: no leading or trailing zeros."""
    d = decimal.Decimal(text).normalize()
    digits = str(d.as_tuple().digits and "".join(map(str, d.as_tuple().digits)))
    return len(sig_digits(text)) == len(digits)


def f32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def sig_digits(text):
    mantissa = text.lstrip("-").split("e")[0].replace(".", "")
    return mantissa.strip("0")


def shortest(text, single):
    """True when text reads back to its value and no text with fewer digits does."""
    value = float(text)
    n = len(sig_digits(text))
    if not single:
        return n == len(sig_digits(repr(value).replace("e+", "e")))
    value = f32(value)
    return n <= 1 or f32(float("%.*e" % (n - 2, value))) != value


def eng(value, decimals=2):
    """The window's engineering form of a resistance with two decimals (or as many as given)."""
    for exp, prefix in ((9, "G"), (6, "M"), (3, "k"), (0, "")):
        if value >= 10 ** exp:
            return "%.*f%s" % (decimals, value / 10 ** exp, prefix)
    return "%.*f" % (decimals, value)


class AgainstAPlainModel(unittest.TestCase):
    """An independent model in doubles: E96 members, the middle-voltage formula, the window's walk."""

    def test_e96_pairs_and_closest(self):
        values = [c * 10.0 ** (k - 2) for k in range(1, 5) for c in IEC_E96]  # 10 .. 97.6k
        upper = [v for v in values if 10 <= v < 1e5]
        code, out, err = run("divider", "--top", "12", "--tap", "3.3", "--series", "E96",
                             "--upper", "10:100k", "--lower", "10:100k", "--error", "20m",
                             "--format", "json")
        self.assertEqual(code, 0)
        doc = json.loads(out)
        self.assertEqual(doc["evaluated"], len(upper) ** 2)
        got = {(f32(p["lower_ohm"]), f32(p["upper_ohm"])) for p in doc["pairs"]}
        expected, unsure = set(), set()
        for rl in upper:
            for ru in upper:
                deviation = 12 * rl / (rl + ru) - 3.3
                pair = (f32(rl), f32(ru))
                if abs(abs(deviation) - 0.02) < 1e-5:
                    unsure.add(pair)
                elif abs(deviation) <= 0.02:
                    expected.add(pair)
        self.assertGreater(len(expected), 20)
        self.assertEqual(got - unsure, expected)
        # None within 5 mV: the closest on stderr is the first of the smallest deviation.
        code, _, err = run("divider", "--top", "12", "--tap", "3.3", "--series", "E96",
                           "--upper", "10:100k", "--lower", "10:100k", "--error", "5m")
        self.assertEqual(code, 1)
        best = min(upper, key=lambda rl: min(abs(12 * rl / (rl + ru) - 3.3) for ru in upper))
        self.assertEqual(err.splitlines()[2][:7].strip(), eng(best))


class Sorting(unittest.TestCase):
    BASE = ["divider", "--format", "csv", "--error", "50m", "--upper", "1:1M", "--lower", "1:1M"]

    def rows(self, *extra):
        code, out, _ = run(*self.BASE, *extra)
        self.assertEqual(code, 0)
        return csv_rows(out)

    def test_orders_and_best(self):
        search = self.rows()
        self.assertGreater(len(search), 100)
        by_error = self.rows("--sort", "error")
        by_total = self.rows("--sort", "total")
        # Python's sort is stable: ties stay in search order.
        self.assertEqual(by_error, sorted(search, key=lambda r: abs(r["deviation_v"])))
        self.assertEqual(by_total, sorted(search, key=lambda r: r["total_ohm"]))
        self.assertNotEqual(by_error, search)
        self.assertEqual(self.rows("--best", "7"), by_error[:7])
        self.assertEqual(self.rows("--best", "7", "--sort", "total"), by_total[:7])
        self.assertEqual(self.rows("--best", "7", "--sort", "search"), search[:7])
        self.assertEqual(self.rows("--best", str(len(search) + 5)), by_error)
        self.assertEqual(self.rows("--best", "9" * 30), by_error)
        # Text lines remade for a sorted listing are the search's own.
        args = ["divider", "--error", "50m", "--upper", "1:1M", "--lower", "1:1M"]
        lines = run(*args)[1].splitlines()
        for order in ("error", "total"):
            sorted_lines = run(*args, "--sort", order)[1].splitlines()
            self.assertEqual(sorted_lines[0], lines[0])
            self.assertEqual(sorted(sorted_lines[1:]), sorted(lines[1:]), order)


class Values(unittest.TestCase):
    def write(self, data):
        return write_values(self, data)

    def test_walks_only_the_listed_values(self):
        path = self.write("# stock\n4k7\n1k   # a comment\n\n2k2\n4700\n10k\n  1M5\n")
        code, out, _ = run("divider", "--values", path, "--error", "10", "--format", "json",
                           "--series", "E96", "--lower", "2k:10M")
        self.assertEqual(code, 0)
        doc = json.loads(out)
        pairs = [(p["lower_ohm"], p["upper_ohm"]) for p in doc["pairs"]]
        lower = [2200, 4700, 10000, 1500000]
        upper = [1000, 2200, 4700, 10000, 1500000]
        self.assertEqual(pairs, [(l, u) for l in lower for u in upper])
        self.assertEqual(doc["evaluated"], 20)
        self.assertEqual(doc["inputs"]["tolerance"], 0.01)  # the series' tolerance
        # A fixed resistor stays fixed.
        code, out, _ = run("divider", "--values", path, "--error", "10", "--format", "csv",
                           "--upper", "3.3k", "--tolerance", "5%")
        rows = csv_rows(out)
        self.assertEqual([(r["lower_ohm"], r["upper_ohm"]) for r in rows],
                         [(v, 3300) for v in [1000, 2200, 4700, 10000, 1500000]])
        # A listed value is evaluated where the series walk would: the minimum itself, then
        # those below the maximum (up to it for the lower resistor when solving the bottom).
        cases = [(["--upper", "5k:9k", "--lower", "1k:2k"], [(1000, 4700)] * 0, 0),
                 (["--upper", "2k:9k", "--lower", "1k:2k"], [(1000, 2200), (1000, 4700)], 2),
                 (["--upper", "2k2:4k7", "--lower", "1k:1k"], [(1000, 2200)], 1),
                 (["--upper", "10k:10k", "--lower", "4k7:4k7"], [(4700, 10000)], 1),
                 (["--upper", "3k:5k", "--lower", "1k:4k7", "--solve", "bottom", "--bottom", "0",
                   "--top", "5", "--tap", "2"], [(1000, 4700), (2200, 4700), (4700, 4700)], 3)]
        for args, pairs, evaluated in cases:
            code, out, _ = run("divider", "--values", path, "--error", "1000", "--format", "json", *args)
            doc = json.loads(out)
            self.assertEqual([(p["lower_ohm"], p["upper_ohm"]) for p in doc["pairs"]], pairs, args)
            self.assertEqual((code, doc["evaluated"]), (0 if pairs else 1, evaluated), args)

    def test_a_list_of_the_series_members_walks_as_the_series(self):
        code, out, _ = run("series", "E24", "--from", "1", "--to", "10M")
        self.assertEqual(code, 0)
        path = self.write(out)
        bounds = [("1k:10k", "1k:10k", "tap"), ("4k7:5k", "1k:2k", "tap"), ("1k:1k", "2k2:2k2", "tap"),
                  ("100:10k", "1k:4k7", "bottom"), ("100:10k", "1k:4k8", "bottom"),
                  ("10:1M", "47:100k", "top"), ("1:10M", "1:10M", "tap"), ("330:335", "3.3:3.4", "top")]
        for upper, lower, solve in bounds:
            for fmt in ("text", "json"):
                args = ["divider", "--upper", upper, "--lower", lower, "--solve", solve,
                        "--top", "12", "--tap", "3.3", "--bottom", "1", "--error", "300m",
                        "--format", fmt]
                series = run(*args, "--series", "E24")
                listed = run(*args, "--series", "E24", "--values", path)
                self.assertEqual(listed, series, (upper, lower, solve))
                self.assertLess(series[0], 2, (upper, lower, solve))

    def test_standard_input_byte_order_mark_and_control_bytes(self):
        args = ["divider", "--error", "10", "--format", "csv", "--upper", "4k7"]
        want = run(*args, "--values", self.write("1k\n2k2\n"))
        p = subprocess.run([CLI, *args, "--values", "-"], input="1k\n2k2\n", capture_output=True,
                           text=True, timeout=60)
        self.assertEqual((p.returncode, p.stdout, p.stderr), want)
        self.assertEqual(run(*args, "--values", self.write("\ufeff1k\n2k2\n")), want)
        self.assertEqual(want[0], 0)
        long = "1" * 100000
        for text, message in (("1k\n4\x00k7\n", "2: '4\\x00k7' is not a valid floating point value"),
                              ("\x1b[31m1k\n", "1: '\\x1b[31m1k' is not a valid floating point value"),
                              (long + "\n", "1: '%s\u2026' is not a valid floating point value" % ("1" * 40))):
            path = self.write(text)
            code, out, err = run("divider", "--values", path)
            self.assertEqual((code, out, err), (2, "", "vardin-cli: %s:%s\n" % (path, message)))

    def test_bad_values_name_file_and_line(self):
        for text, line, message in (("1k\n\n4,7k\n", 3, "'4,7k' is not a valid floating point value"),
                                    ("1k\n0\n", 2, "'0' is not a positive value"),
                                    ("# x\n-4k7\n", 2, "'-4k7' is not a positive value")):
            path = self.write(text)
            code, out, err = run("divider", "--values", path)
            self.assertEqual(code, 2)
            self.assertEqual(out, "")
            self.assertEqual(err, "vardin-cli: %s:%d: %s\n" % (path, line, message))
        cases = [("/nonexistent/stock.txt", "cannot read /nonexistent/stock.txt: No such file or directory"),
                 (os.path.dirname(path), "cannot read %s: Is a directory" % os.path.dirname(path)),
                 (self.write(""), None), (self.write("# only\n\n   # comments\n"), None),
                 ("", "the file name is empty")]
        for name, message in cases:
            code, out, err = run("divider", "--values", name, "--format", "json")
            message = message or "%s holds no value" % name
            self.assertEqual((code, out, err), (2, "", "vardin-cli: --values: %s\n" % message))


# Bad input: (arguments, message), the message on stderr with exit 2.
BOUND = "a resistor value or bound must be above 0"
ZERO = "rounds to 0 in single precision (its least value above 0 is 1.4e-45)"
RANGE = "is out of range: from 0 up to below 100%"
DIVIDER_USAGE = [
    (["--tap", "1,275"], "--tap: '1,275' is not a valid floating point value"),
    (["--upper", "4k7e3"], "--upper: '4k7e3' is not a valid floating point value"),
    (["--lower", "1:x"], "--lower: 'x' is not a valid floating point value"),
    (["--error", "1 mV"], "--error: '1 mV' is not a valid floating point value"),
    (["--top", "5", "--tap", "6"],
     "--tap: the tap '6' is above both the top '5' and the bottom 0 (default): voltages out of range"),
    (["--series", "E7"], "'E7' is not a series (E6, E12, E24, E48, E96, E192)"),
    (["--upper", "-10k", "--lower", "-3k3"], "--upper: '-10k': " + BOUND),  # fixed: upper first
    (["--upper", "1k", "--lower", "-4k7"], "--lower: '-4k7': " + BOUND),
    (["--upper", "0:100k"], "--upper: '0': " + BOUND),
    (["--upper", "-1k:100k"], "--upper: '-1k': " + BOUND),
    (["--lower", "1:1e-50"], "--lower: '1e-50' " + ZERO),
    (["--upper", "1k:100"], "--upper: the minimum '1k' is above the maximum '100'"),
    (["--tolerance", "-1%"], "--tolerance: '-1%' is out of range: from 0 up to below 100%"),
    (["--tolerance", "150%"], "--tolerance: '150%' is out of range: from 0 up to below 100%"),
    (["--tolerance", "1"], "--tolerance: '1' is out of range: from 0 up to below 100%"),
    (["--tolerance", ""], "--tolerance: '' is not a valid floating point value"),
    (["--error", "-1m"], "--error: '-1m': the accepted deviation must be 0 or more"),
    (["--top", "1e39"], "--top: '1e39' is beyond the single-precision range (3.4e38)"),
    (["--upper", "1:4e38"], "--upper: '4e38' is beyond the single-precision range (3.4e38)"),
    (["--best", "0"], "--best: '0' is not a count of pairs (1, 2, 3, ...)"),
    (["--best", "-1"], "--best: '-1' is not a count of pairs (1, 2, 3, ...)"),
    (["--best", ""], "--best: '' is not a count of pairs (1, 2, 3, ...)"),
    (["--best"], "--best: a value is required (N)"),
    (["--jobs", "0"], "--jobs: '0' is not a count of threads (1, 2, 3, ...)"),
    (["--jobs", "-4"], "--jobs: '-4' is not a count of threads (1, 2, 3, ...)"),
    (["--jobs", "two"], "--jobs: 'two' is not a count of threads (1, 2, 3, ...)"),
    (["--jobs", "1.5"], "--jobs: '1.5' is not a count of threads (1, 2, 3, ...)"),
    (["--jobs"], "--jobs: a value is required (N)"),
    (["--sort", "size"], "--sort: 'size' is not one of search, error, total"),
    (["--format", "xml"], "--format: 'xml' is not one of text, csv, json"),
    (["--solve", "middle"], "--solve: 'middle' is not one of top, tap, bottom"),
    (["--values", ""], "--values: the file name is empty"),
    (["--to", "5"], "unknown option '--to' for divider"),
    (["--top", "5", "--top", "6"], "--top: given more than once"),
    (["extra"], "unexpected argument 'extra' for divider"),
    (["--tap", "1\x1b[2J" + "9" * 60], "--tap: '1\\x1b[2J" + "9" * 32 + "\u2026' is not a valid "
     "floating point value"),
    # The first bad option in the window's reading order is named.
    (["--error", "-1", "--lower", "0:1", "--top", "x"], "--top: 'x' is not a valid floating point value"),
    (["--error", "-1", "--upper", "0:1", "--lower", "0:1"], "--lower: '0': " + BOUND),
    (["--tolerance", "2", "--error", "-1"], "--error: '-1': the accepted deviation must be 0 or more"),
    # Checked as the search holds it, in single precision.
    (["--tolerance", "99.999999%"], "--tolerance: '99.999999%' " + RANGE + " (in single precision it is 100%)"),
    (["--tolerance", "0.99999999"], "--tolerance: '0.99999999' " + RANGE + " (in single precision it is 100%)"),
    # A number other than 0 that single precision holds as 0.
    (["--upper", "1e-46"], "--upper: '1e-46' " + ZERO),
    (["--lower", "7e-46:1"], "--lower: '7e-46' " + ZERO),
    (["--top", "1e-400"], "--top: '1e-400' " + ZERO),
    (["--bottom", "-1e-5000"], "--bottom: '-1e-5000' " + ZERO),  # below the extended range too
    (["--error", "0.00000000000000000000000000000000000000000000001"],
     "--error: '0.00000000000000000000000000000000000000\u2026' " + ZERO),
    (["--tolerance", "1e-50%"], "--tolerance: '1e-50%' " + ZERO),
    # Voltages out of range: the tap above or below both others, the option given named.
    (["--top", "1"], "--top: the tap 1.275 (default) is above both the top '1' and the bottom 0 (default): "
     "voltages out of range"),
    (["--bottom", "2"], "--bottom: the tap 1.275 (default) is below both the top 5 (default) and the bottom "
     "'2': voltages out of range"),
    (["--bottom", "-1", "--top", "1"], "--top: the tap 1.275 (default) is above both the top '1' and the "
     "bottom '-1': voltages out of range"),
    (["--tap", "4", "--bottom", "7k"], "--tap: the tap '4' is below both the top 5 (default) and the bottom "
     "'7k': voltages out of range"),
    # Counts read as numbers do: spaces around, a '+' before, but digits only.
    (["--best", "+ 4"], "--best: '+ 4' is not a count of pairs (1, 2, 3, ...)"),
    (["--best", "4 2"], "--best: '4 2' is not a count of pairs (1, 2, 3, ...)"),
    (["--jobs", "++4"], "--jobs: '++4' is not a count of threads (1, 2, 3, ...)"),
    (["--jobs", "4k"], "--jobs: '4k' is not a count of threads (1, 2, 3, ...)"),
    (["--jobs", "\t4"], "--jobs: '\\x094' is not a count of threads (1, 2, 3, ...)"),
    # The circuit's terms, read with the same number and range syntax.
    (["--load", "0"], "--load: '0': a load must be above 0"),
    (["--load", "-10k"], "--load: '-10k': a load must be above 0"),
    (["--load", "1e39"], "--load: '1e39' is beyond the single-precision range (3.4e38)"),
    (["--tap-current", "20 nA"], "--tap-current: '20 nA' is not a valid floating point value"),
    (["--tap-current", "-1e-50"], "--tap-current: '-1e-50' " + ZERO),
    (["--tap-current"], "--tap-current: a value is required (I)"),
    (["--total", "200k:20k"], "--total: the minimum '200k' is above the maximum '20k'"),
    (["--total", "0:200k"], "--total: '0': a bound of the total must be above 0"),
    (["--total", "20k"], "--total: '20k' is not MIN:MAX (MIN: or :MAX bounds one side)"),
    (["--total", " : "], "--total: ' : ' gives no bound (MIN:MAX, MIN: or :MAX)"),
    (["--current", "1m:1u"], "--current: the minimum '1m' is above the maximum '1u'"),
    (["--current", "-1u:"], "--current: '-1u': a current bound must be above 0"),
    (["--current", ":0"], "--current: '0': a current bound must be above 0"),
    (["--max-power", "0"], "--max-power: '0': a power bound must be above 0"),
    (["--max-power", "-0.1"], "--max-power: '-0.1': a power bound must be above 0"),
    (["--voltage-tolerance", "100%"], "--voltage-tolerance: '100%' " + RANGE),
    (["--voltage-tolerance", "-0.5%"], "--voltage-tolerance: '-0.5%' " + RANGE),
    (["--voltage-tolerance", "1"], "--voltage-tolerance: '1' " + RANGE),
    (["--voltage-tolerance", "99.999999%"],
     "--voltage-tolerance: '99.999999%' " + RANGE + " (in single precision it is 100%)"),
    (["--worst-case", "--worst-case"], "--worst-case: given more than once"),
    (["--worst-case=no"], "--worst-case: takes no value"),
    # After the window's other pages, in the Circuit page's order, before the value list.
    (["--max-power", "0", "--load", "0"], "--load: '0': a load must be above 0"),
    (["--current", "2:1", "--total", "2:1"], "--total: the minimum '2' is above the maximum '1'"),
    (["--load", "0", "--tolerance", "2"], "--tolerance: '2' " + RANGE),
    (["--voltage-tolerance", "1", "--values", ""], "--voltage-tolerance: '1' " + RANGE),
]

COMMAND_USAGE = [
    ([], "a command is required: divider, series or combine (see --help)"),
    (["-v"], "unknown option '-v'"),
    (["series"], "series: which series? E6, E12, E24, E48, E96 or E192"),
    (["series", "E6", "E12"], "unexpected argument 'E12' for series"),
    (["series", "E96", "--from", "10", "--to", "1"], "--to: '1' is below the start '10'"),
    (["series", "E96", "--from", "0"], "--from: '0': the range's start must be above 0"),
    (["series", "E96", "--round", "0"], "--round: '0': a series value must be above 0"),
    (["series", "E96", "--round", "-5"], "--round: '-5': a series value must be above 0"),
    (["series", "E24", "--next", "0"], "--next: '0': a series value must be above 0"),
    (["series", "E96", "--round", ""], "--round: '' is not a valid floating point value"),
    (["series", "E96", "--next", "1e39"],
     "--next: '1e39' is beyond the single-precision range (3.4e38)"),
    (["series", "E24", "--next", "1", "--round", "2"], "--round does not go with --next"),
    (["series", "E24", "--to", "1", "--previous", "2"], "--previous does not go with --to"),
    # No member below the least single-precision value.
    (["series", "E24", "--previous", "2e-45"], "--previous: '2e-45': E24 has no member below it in single "
     "precision"),
    (["series", "E192", "--previous", "1.4e-45"], "--previous: '1.4e-45': E192 has no member below it in "
     "single precision"),
    (["series", "E6", "--previous", "1e-46"], "--previous: '1e-46' " + ZERO),
    # The option given named, the other's default shown.
    (["series", "E24", "--from", "4.7k"], "--from: '4.7k' is above the end 10 (the default of --to)"),
    (["series", "E24", "--to", "0.5"], "--to: '0.5' is below the start 1 (the default of --from)"),
    (["series", "E24", "--to", "1e-50"], "--to: '1e-50' " + ZERO),
    # An unknown command, whatever follows it.
    (["nosuch"], "unknown command 'nosuch': divider, series or combine (see --help)"),
    (["nosuch", "--help"], "unknown command 'nosuch': divider, series or combine (see --help)"),
    (["--help", "nosuch"], "unknown command 'nosuch': divider, series or combine (see --help)"),
    (["nosuch", "--version"], "unknown command 'nosuch': divider, series or combine (see --help)"),
    (["Divider", "series", "E24", "--help"], "unknown command 'Divider': divider, series or combine (see --help)"),
]


class Usage(unittest.TestCase):
    def test_bad_input_names_the_option(self):
        """Exit 2, one line naming the option, nothing on stdout, before any search."""
        for args, message in DIVIDER_USAGE:
            for fmt in ("text", "json"):
                code, out, err = run("divider", *args, "--format", fmt) if "--format" not in args else \
                    run("divider", *args)
                self.assertEqual((code, out, err), (2, "", "vardin-cli: %s\n" % message), args)
        for args, message in COMMAND_USAGE:
            self.assertEqual(run(*args), (2, "", "vardin-cli: %s\n" % message), args)

    def test_prefixes_and_rkm_codes_are_the_plain_numbers(self):
        plain = run("divider", "--upper", "4700", "--lower", "1:1000000", "--tap", "0.5",
                    "--error", "0.02")
        rkm = run("divider", "--upper", "4k7", "--lower", "1R0:1M", "--tap", "500m",
                  "--error", "20000\u00b5")
        self.assertEqual(plain, rkm)
        self.assertEqual(plain[0], 0)
        # The C library's locale plays no part.
        self.assertEqual(run("divider", "--tap", "1.275", env={"LC_ALL": "de_DE.UTF-8"})[:2],
                         run("divider")[:2])

    def test_tolerance_forms(self):
        a = run("divider", "--tolerance", "2%", "--format", "json")
        b = run("divider", "--tolerance", "0.02", "--format", "json")
        self.assertEqual(a, b)
        self.assertEqual(json.loads(a[1])["inputs"]["tolerance"], 0.02)
        self.assertNotEqual(a[1], run("divider", "--format", "json")[1])

    def test_help_and_version(self):
        code, out, _ = run("--help")
        self.assertEqual(code, 0)
        self.assertIn("divider", out)
        self.assertIn("4 the output could not be written", out)
        code, out, _ = run("divider", "--help")
        self.assertEqual(code, 0)
        self.assertIn("the maximum itself, 10M by default, is not evaluated", " ".join(out.split()))
        for shown in ("--best N ", "--solve top|tap|bottom ", "--upper MIN:MAX|R ", "--values FILE "):
            self.assertIn(shown, out)
        self.assertNotRegex(out, r"TEXT|N:N|:\{")
        code, out, _ = run("--version")
        self.assertEqual(code, 0)
        self.assertRegex(out, r"^vardin-cli \d+\.\d+")


class Unwritten(unittest.TestCase):
    """Output that cannot be written: a message with the system's reason and exit 4."""

    def test_full_device_and_closed_output(self):
        for args in (["divider"], ["divider", "--format", "json"], ["series", "E96"], ["--help"],
                     ["combine", "--target", "4k99", "--format", "json"],
                     ["--version"], ["divider", "--help"], ["series", "E6", "--next", "1"],
                     ["divider", "--version"]):
            with open("/dev/full", "w") as full:
                p = subprocess.run([CLI, *args], stdout=full, stderr=subprocess.PIPE, text=True, timeout=60)
            self.assertEqual((p.returncode, p.stderr),
                             (4, "vardin-cli: cannot write the output: No space left on device\n"), args)
            p = subprocess.run([CLI, *args], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                               timeout=60, pass_fds=(), close_fds=True,
                               preexec_fn=lambda: os.close(1))
            self.assertEqual((p.returncode, p.stderr),
                             (4, "vardin-cli: cannot write the output: Bad file descriptor\n"), args)

    def test_a_closed_pipe_stops_the_search(self):
        # SIGPIPE ignored, as some shells and services run programs: the write fails instead.
        for jobs in ("1", "4"):
            p = subprocess.Popen([CLI, "divider", "--series", "E192", "--upper", "1e-10:1e12", "--lower",
                                  "1e-10:1e12", "--error", "1000", "--jobs", jobs], stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, restore_signals=False,
                                 preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN))
            p.stdout.readline()
            p.stdout.close()
            err = p.stderr.read().decode()
            p.stderr.close()
            self.assertEqual(p.wait(timeout=120), 4, jobs)
            self.assertEqual(err, "vardin-cli: cannot write the output: Broken pipe\n", jobs)


class Jobs(unittest.TestCase):
    """--jobs N: the output of one thread, byte for byte, whatever N."""

    E96 = ["--series", "E96", "--upper", "100:10k", "--lower", "100:10k"]
    JOBS = [
        E96 + ["--error", "1000"],  # every pair
        E96 + ["--error", "1000", "--best", "5"],
        E96 + ["--error", "50m", "--sort", "total"],
        E96 + ["--error", "1000", "--sort", "search", "--best", "2000"],  # cut within a chunk
        E96 + ["--error", "0"],  # none listed: the closest on stderr
        ["--series", "E192", "--solve", "bottom", "--top", "12", "--tap", "5", "--bottom", "-3",
         "--upper", "1k:100k", "--lower", "1k:10k", "--error", "20m"],
        ["--series", "E24", "--solve", "top", "--top", "12", "--tap", "3.3", "--upper", "4k7",
         "--lower", "1:1M", "--error", "100m"],
        # Faults: the lower walk steps past the last member, and a row's first pair overflows.
        ["--series", "E192", "--upper", "1:100", "--lower", "1e38:3.4028234e38", "--error", "1e30"],
        ["--series", "E24", "--solve", "bottom", "--top", "3e38", "--tap", "1e38", "--bottom", "0",
         "--upper", "1:10", "--lower", "1:100", "--error", "1e38"],
    ]

    def test_every_thread_count_gives_the_one_thread_output(self):
        for args in self.JOBS:
            for fmt in ("text", "csv", "json"):
                one = run("divider", *args, "--format", fmt, "--jobs", "1")
                self.assertGreater(len(one[1].splitlines()) + len(one[2]), 1, args)
                for jobs in ("4", "7"):
                    self.assertEqual(run("divider", *args, "--format", fmt, "--jobs", jobs), one,
                                     (args, fmt, jobs))

    def test_the_jobs_fault_where_they_should(self):
        for args, lines in ((self.JOBS[7], 102 * 384), (self.JOBS[8], 8 * 24)):
            code, out, err = run("divider", *args, "--jobs", "1")
            self.assertEqual((code, err), (3, "vardin-cli: Floating point overflow\n"), args)
            self.assertGreater(len(out.splitlines()), lines // 2, args)


class OutOfMemory(unittest.TestCase):
    def test_the_document_is_closed_with_the_fault(self):
        with open(CLI, "rb") as f:
            if b"__asan_init" in f.read():
                self.skipTest("the sanitizer's reservations need an unlimited address space")
        limit = 160 << 20
        args = ["divider", "--series", "E192", "--upper", "1e-10:1e12", "--lower", "1e-10:1e12",
                "--error", "1000", "--sort", "error"]
        # On threads the memory runs out where it does; on one, after the ranking has grown.
        for jobs in ("1", "4"):
            for fmt in ("json", "csv", "text"):
                p = subprocess.run([CLI, *args, "--format", fmt, "--jobs", jobs], capture_output=True, text=True,
                                   timeout=300,
                                   preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit)))
                self.assertEqual((p.returncode, p.stderr), (3, "vardin-cli: out of memory\n"), (fmt, jobs))
                if fmt == "json":
                    doc = json.loads(p.stdout)
                    self.assertEqual((doc["pairs"], doc["fault"]), ([], "out of memory"))
                    if jobs == "1":
                        self.assertGreater(doc["evaluated"], 1000000)
                else:
                    self.assertEqual(len(p.stdout.splitlines()), 1)  # the header


# Sorted listings: the order of total_ohm as printed, the bound on the pairs kept, the progress line.
class SortedListings(unittest.TestCase):
    def test_total_orders_by_the_printed_sum_ties_in_search_order(self):
        # 1.3 + 1.8 and 1.1 + 2 print the same total_ohm, whose binary sums differ.
        args = ["divider", "--error", "1", "--format", "csv"]
        search = list(csv.DictReader(io.StringIO(run(*args)[1])))
        self.assertGreater(len(search), 4000)
        for jobs in ("1", "4"):
            code, out, _ = run(*args, "--sort", "total", "--jobs", jobs)
            self.assertEqual(code, 0)
            by_total = list(csv.DictReader(io.StringIO(out)))
            self.assertEqual(by_total, sorted(search, key=lambda r: decimal.Decimal(r["total_ohm"])), jobs)

    def on_terminal(self, args, env):
        """Runs args with stderr on a pty: the exit status, stdout and what the terminal got."""
        import pty
        master, slave = pty.openpty()
        p = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=slave, env=env)
        os.close(slave)
        err = b""
        while True:
            try:
                data = os.read(master, 4096)
            except OSError:  # the other end closed
                break
            if not data:
                break
            err += data
        os.close(master)
        out = p.stdout.read()
        p.stdout.close()
        return p.wait(), out, err

    def test_a_long_ranking_shows_its_progress_on_a_terminal_only(self):
        # The best 3 of 28 k pairs; VARDIN_PROGRESS_DELAY_MS=0 shows the line at once, where it
        # waits a second otherwise.
        args = [CLI, "divider", "--error", "1000", "--best", "3"]
        at_once = dict(os.environ, VARDIN_PROGRESS_DELAY_MS="0")
        code, out, err = self.on_terminal(args, at_once)
        self.assertEqual(code, 0)
        self.assertRegex(err, rb"^\rvardin-cli: searching, [0-9]+ pairs listed")
        last = err.rsplit(b"\r", 2)
        self.assertEqual(last[2], b"")  # cleared: blanks over the line, back to its start
        self.assertEqual(last[1], b" " * len(last[1]))
        self.assertGreater(len(last[1]), 30)
        quick = dict(os.environ)
        quick.pop("VARDIN_PROGRESS_DELAY_MS", None)
        self.assertEqual(self.on_terminal(args, quick), (0, out, b""))  # over before a second
        piped = subprocess.run(args, capture_output=True, timeout=300, env=at_once)
        self.assertEqual((piped.returncode, piped.stdout, piped.stderr), (0, out, b""))


class SeriesCommand(unittest.TestCase):
    def values(self, *args):
        code, out, err = run("series", *args)
        self.assertEqual((code, err), (0, ""), args)
        return [float(v) for v in out.split()]

    def test_members_in_a_range(self):
        self.assertEqual(self.values("E96", "--from", "10k", "--to", "99.9k"),
                         [c * 100.0 for c in IEC_E96])
        self.assertEqual(self.values("E6", "--from", "0.1", "--to", "1"),
                         [0.1, 0.15, 0.22, 0.33, 0.47, 0.68, 1])
        self.assertEqual(self.values("E24"), [1, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2, 2.2, 2.4, 2.7, 3,
                                              3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2,
                                              9.1, 10])
        top = self.values("E192", "--from", "3.3e38", "--to", "3.4e38")
        self.assertEqual([f32(v) for v in top], [f32(v * 1e36) for v in (332, 336, 340)])

    def test_round_next_previous(self):
        cases = [("E192", "--round", "9.19", 9.2), ("E192", "--next", "9.1", 9.2),
                 ("E96", "--next", "9.76", 10), ("E96", "--previous", "1", 0.976),
                 ("E48", "--round", "1.075", 1.05), ("E48", "--round", "1.0751", 1.1),
                 ("E24", "--next", "1234", 1300), ("E12", "--previous", "1k", 820),
                 ("E6", "--round", "5.85", 4.7), ("E96", "--next", "4k7", 4750), ("E96", "--next", "4k64", 4750)]
        for name, op, value, expected in cases:
            got = self.values(name, op, value)
            self.assertEqual(len(got), 1)
            self.assertAlmostEqual(got[0], expected, delta=expected * 1e-7)

    def test_faults(self):
        # Valid inputs with no answer within the float range.
        for args, message in ((["E192", "--next", "3.4e38"], "Floating point overflow"),
                              (["E24", "--next", "3.4e38"], "Floating point overflow")):
            code, out, err = run("series", *args)
            self.assertEqual((code, out, err), (3, "", "vardin-cli: %s\n" % message), args)


ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def console_blocks(path):
    """The examples of a page: blocks of "$ command" lines, each followed by what it prints."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if path.endswith(".1"):
        blocks = re.findall(r"^\.EX\n(.*?)^\.EE\n", text, re.S | re.M)
        blocks = [b.replace("\\-", "-").replace("\\(mc", "\u00b5").replace("\\e", "\\") for b in blocks]
    else:
        blocks = re.findall(r"^```console\n(.*?)^```\n", text, re.S | re.M)
    for block in blocks:
        steps = []
        for line in block.splitlines():
            if line.startswith("$ "):
                steps.append((line[2:], []))
            else:
                steps[-1][1].append(line)
        yield steps


class Examples(unittest.TestCase):
    """Every example of the manual page and the README prints what the page shows."""

    def check_page(self, name, commands):
        ran = 0
        with tempfile.TemporaryDirectory() as folder:
            for steps in console_blocks(os.path.join(ROOT, name)):
                for command, shown in steps:
                    words = shlex.split(command)
                    if words[0] == "cat":  # the file the page shows, for the commands after it
                        with open(os.path.join(folder, words[1]), "w") as f:
                            f.write("".join(line + "\n" for line in shown))
                        continue
                    self.assertEqual(words[0], "vardin-cli", command)
                    p = subprocess.run([CLI, *words[1:]], capture_output=True, text=True, cwd=folder,
                                       timeout=60)
                    self.assertEqual((p.returncode, p.stderr), (0, ""), command)
                    self.assertEqual(p.stdout.splitlines(), shown, command)
                    ran += 1
        self.assertEqual(ran, commands, name)

    def test_manual_page(self):
        self.check_page("packaging/vardin-cli.1", 3)

    def test_readme(self):
        self.check_page("README.md", 6)


class Completion(unittest.TestCase):
    SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging",
                          "vardin-cli.bash")

    def complete(self, *words, cwd=None):
        script = ('source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); '
                  '_vardin_cli; printf "%s\\n" "${COMPREPLY[@]}"')
        p = subprocess.run(["bash", "-c", script, "bash", self.SCRIPT, "vardin-cli", *words],
                           capture_output=True, text=True, check=True, cwd=cwd)
        return sorted(w for w in p.stdout.split("\n") if w)

    def test_subcommands_options_and_values(self):
        series_options = ["--from", "--help", "--next", "--previous", "--round", "--to", "--version"]
        cases = [
            ([""], ["--help", "--version", "combine", "divider", "series"]),
            (["combine", "--t"], ["--target", "--topology"]),
            (["combine", "--parts", ""], ["2", "3"]),
            (["combine", "--topology", "p"], ["parallel"]),
            (["combine", "--topology=m"], ["--topology=mixed"]),
            (["combine", "--series", "E6", "--v"], ["--version"]),  # --values does not go with it
            (["combine", "--values", "stock.txt", "--s"], []),
            (["divider", "--s"], ["--series", "--solve", "--sort"]),
            (["divider", "--series", "E1"], ["E12", "E192"]),
            (["divider", "--series", "=", ""], ["E12", "E192", "E24", "E48", "E6", "E96"]),
            (["divider", "--series", "=", "E1"], ["E12", "E192"]),
            (["divider", "--series", "="], ["E12", "E192", "E24", "E48", "E6", "E96"]),
            (["divider", "--series=E1"], ["--series=E12", "--series=E192"]),
            (["divider", "--solve", ""], ["bottom", "tap", "top"]),
            (["divider", "--format", "j"], ["json"]),
            (["divider", "--sort", ""], ["error", "search", "total"]),
            (["divider", "--top", ""], []),
            (["divider", "--top", "5", "--t"], ["--tap", "--tap-current", "--tolerance", "--total"]),  # once only
            (["divider", "--top=5", "--t"], ["--tap", "--tap-current", "--tolerance", "--total"]),
            (["divider", "--worst-case", "--vo"], ["--voltage-tolerance"]),  # a flag takes no value
            (["divider", "--worst-case", "--w"], []),
            (["divider", "--tap-current", "-"], []),  # a negative current
            (["series", "E9"], ["E96"]),
            (["series", "E96", ""], series_options),  # no second series
            (["series", "E96", "--"], series_options),
            (["series", "--round", "5", "E"], ["E12", "E192", "E24", "E48", "E6", "E96"]),
            (["series", "E96", "--round", "5", "--"], ["--help", "--version"]),
            (["series", "E96", "--next", "-5", "--"], ["--help", "--version"]),
            (["series", "E96", "--from", "1", "--"], ["--help", "--to", "--version"]),
        ]
        for words, expected in cases:
            self.assertEqual(self.complete(*words), expected, words)
        # Every option the program knows is offered.
        _, out, _ = run("divider", "--help")
        offered = self.complete("divider", "--")
        for option in set(re.findall(r"(--[a-z][a-z-]*)", out)):
            self.assertIn(option, offered)

    def test_words_are_the_programs(self):
        """The commands, options and choices offered are those --help and the messages list, so a
        command or a choice added to the program and not to the script fails here."""
        _, out, _ = run("--help")
        commands = re.findall(r"^  ([a-z]+) ", out.split("Subcommands:\n")[1], re.M)
        self.assertEqual(self.complete(""), sorted(commands + ["--help", "--version"]))
        _, _, err = run("series", "nosuch")
        series = re.search(r"is not a series \((.*)\)", err).group(1).split(", ")
        self.assertEqual(self.complete("series", ""), sorted(series))
        with tempfile.TemporaryDirectory() as empty:  # no file name to offer
            for command in commands:
                _, out, _ = run(command, "--help")
                options = dict(re.findall(r"^  (?:-h,)?(--[a-z][a-z-]*)(?: (\S+))?", out, re.M))
                self.assertEqual(self.complete(command, "--", cwd=empty), sorted(options), command)
                for option, value in options.items():
                    if not value:
                        continue
                    if re.fullmatch(r"[a-z0-9]+(\|[a-z0-9]+)+", value):
                        offered = sorted(value.split("|"))
                    else:
                        offered = sorted(series) if option == "--series" else []
                    self.assertEqual(self.complete(command, option, "", cwd=empty), offered, option)
                    self.assertEqual(self.complete(command, option + "=", cwd=empty),
                                     [option + "=" + v for v in offered], option)
                    # The word after the option is its value, never an option.
                    self.assertEqual(self.complete(command, option, "--", cwd=empty), [], option)

    def test_file_names_with_blanks_stay_whole(self):
        with tempfile.TemporaryDirectory() as folder:
            for name in ("my stock.txt", "other.txt"):
                open(os.path.join(folder, name), "w").close()
            self.assertEqual(self.complete("divider", "--values", "", cwd=folder), ["my stock.txt", "other.txt"])
            self.assertEqual(self.complete("divider", "--values", "m", cwd=folder), ["my stock.txt"])
            self.assertEqual(self.complete("divider", "--values=m", cwd=folder), ["--values=my stock.txt"])


# Number syntax, messages, and a closed pipe at SIGPIPE's default ----------------------------


class NumberSyntax(unittest.TestCase):
    """One rule for every number option, counts included: spaces around it and a '+' before it."""

    def test_spaces_and_plus_read_as_the_plain_number(self):
        base = ["divider", "--series", "E12", "--error", "1", "--format", "json"]
        cases = [(["--jobs", " 4"], ["--jobs", "4"]), (["--jobs", "+4 "], ["--jobs", "4"]),
                 (["--best", "+3"], ["--best", "3"]), (["--best", " +3  "], ["--best", "3"]),
                 (["--upper", " 10k"], ["--upper", "10k"]), (["--upper", "+4k7"], ["--upper", "4k7"]),
                 (["--lower", " +1k : 10k "], ["--lower", "1k:10k"]), (["--top", "+12 "], ["--top", "12"]),
                 (["--tolerance", " 5% "], ["--tolerance", "5%"]), (["--tolerance", "+5 %"], ["--tolerance", "5%"]),
                 (["--tolerance", " +0.05"], ["--tolerance", "0.05"])]
        for given, plain in cases:
            want = run(*base, *plain)
            self.assertEqual(want[0], 0, plain)
            self.assertEqual(run(*base, *given), want, given)
        for given, plain in ((["--next", " +4k7"], ["--next", "4k7"]), (["--from", "+1k ", "--to", " 10k"],
                                                                        ["--from", "1k", "--to", "10k"])):
            want = run("series", "E96", *plain)
            self.assertEqual(want[0], 0, plain)
            self.assertEqual(run("series", "E96", *given), want, given)

    def test_version_in_every_command(self):
        want = run("--version")
        self.assertEqual(want[0], 0)
        for args in (["divider", "--version"], ["series", "--version"], ["series", "E24", "--version"]):
            self.assertEqual(run(*args), want, args)


class ValueListMessages(unittest.TestCase):
    def write(self, data):
        return write_values(self, data)

    def test_encodings_are_named_and_bytes_escaped(self):
        """Bytes of no UTF-8 character are escaped as control bytes are; UTF-16 and UTF-32 are named."""
        named = "--values: {} is %s text (its byte order mark): write it as UTF-8"
        cases = [("1k\n2k2\n".encode("utf-16"), named % "UTF-16"),
                 (b"\xfe\xff" + "1k\n".encode("utf-16-be"), named % "UTF-16"),
                 ("1k\n".encode("utf-32"), named % "UTF-32"),
                 (b"1k\n4\xb57\n", "{}:2: '4\\xb57' is not a valid floating point value"),
                 (b"4k7\xe2\x82\n", "{}:1: '4k7\\xe2\\x82' is not a valid floating point value"),
                 (b"\xed\xa0\x80 1\n", "{}:1: '\\xed\\xa0\\x80 1' is not a valid floating point value"),
                 ("4\u03a97\n".encode(), "{}:1: '4\u03a97' is not a valid floating point value")]
        for data, message in cases:
            path = self.write(data)
            code, out, err = run("divider", "--values", path)
            self.assertEqual((code, out, err), (2, "", "vardin-cli: %s\n" % message.format(path)), data)

    def test_standard_input_closed_or_a_folder(self):
        with tempfile.TemporaryDirectory() as folder:
            for name, prepare, reason in (
                    ("closed", lambda: os.close(0), "Bad file descriptor"),
                    ("a folder", lambda: os.dup2(os.open(folder, os.O_RDONLY), 0), "Is a directory")):
                p = subprocess.run([CLI, "divider", "--values", "-"], stdin=subprocess.DEVNULL,
                                   capture_output=True, text=True, timeout=60, preexec_fn=prepare)
                self.assertEqual((p.returncode, p.stdout, p.stderr),
                                 (2, "", "vardin-cli: --values: cannot read standard input: %s\n" % reason), name)


class ClosedPipe(unittest.TestCase):
    """SIGPIPE at its default, as a shell and Python's subprocess leave it: exit 4, as documented."""

    ARGS = ["divider", "--series", "E192", "--upper", "1e-10:1e12", "--lower", "1e-10:1e12", "--error", "1000"]
    BROKEN = "vardin-cli: cannot write the output: Broken pipe\n"

    def test_reader_closing_the_pipe(self):
        for args in (self.ARGS + ["--jobs", "1"], self.ARGS + ["--jobs", "4", "--format", "csv"],
                     ["series", "E192", "--from", "1e-40", "--to", "1e38"]):
            p = subprocess.Popen([CLI, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            p.stdout.readline()
            p.stdout.close()
            err = p.stderr.read().decode()
            p.stderr.close()
            self.assertEqual((p.wait(timeout=120), err), (4, self.BROKEN), args)

    def test_shell_pipeline_into_head(self):
        script = '"$0" "$@" | head -1; echo "${PIPESTATUS[0]}"'
        p = subprocess.run(["bash", "-c", script, CLI, *self.ARGS], capture_output=True, text=True, timeout=120)
        self.assertEqual((p.stdout, p.stderr),
                         ("rlower    rupper  rsumm     error      Umiddle  Tolerance\n4\n", self.BROKEN))


# The circuit's terms: a load, a current at the tap, bounds, the voltages' tolerance, exact ---------

CIRCUIT_OPTIONS = ("--load", "--tap-current", "--total", "--current", "--max-power", "--voltage-tolerance",
                   "--worst-case")
def without_circuit(args):
    """args without the circuit's options and their values."""
    bare, words = [], iter(args)
    for word in words:
        if word in CIRCUIT_OPTIONS:
            if word != "--worst-case":
                next(words)
        else:
            bare.append(word)
    return bare


def all3(verdicts):
    """The three-valued and: False if one is, else None if one is unsure, else True."""
    verdicts = list(verdicts)
    return False if False in verdicts else None if None in verdicts else True


def within(value, low, high, scale=None):
    """True in [low, high] (a bound None: none), False outside, None within 1e-5 of a bound (of scale if
    given, else of the bound's size)."""
    verdict = True
    for bound, sign in ((low, 1), (high, -1)):
        if bound is None:
            continue
        margin = Fraction(1, 100000) * (abs(bound) if scale is None else scale)
        if abs(value - bound) <= margin:
            verdict = None
        elif (value - bound) * sign < 0:
            return False
    return verdict


class Circuit:
    """A search's terms as its JSON document's inputs record them, as exact fractions of the floats held."""
    NAMES = ("top", "tap", "bottom")

    def __init__(self, inputs):
        def q(key, default=None):
            return Fraction(f32(inputs[key])) if key in inputs else default

        def bounds(key):
            given = inputs.get(key, {})
            return tuple(Fraction(f32(given[end])) if end in given else None for end in ("min", "max"))

        self.solve = inputs["solve"]
        self.solved = self.NAMES.index(self.solve)
        self.given = {name: q(name) for name in self.NAMES}
        self.target = self.given[self.solve]
        self.error = q("error")
        self.tol = q("tolerance")
        self.gload = 1 / q("load") if "load" in inputs else Fraction(0)
        self.current = q("tap_current", Fraction(0))
        self.total, self.through = bounds("total"), bounds("current")
        self.power = (None, q("max_power"))
        self.vtol = q("voltage_tolerance", Fraction(0))
        self.worst = inputs.get("worst_case", False)

    def voltages(self, ru, rl, v, gload=None, current=None):
        """The three voltages: the solved one from the tap node, (Ut - Um)/Ru = (Um - Ul)/Rl + (Um - Ul)/RL + I,
        the other two those of v."""
        gload, current = (self.gload, self.current) if gload is None else (gload, current)
        ut, um, ul = v["top"], v["tap"], v["bottom"]
        gl = 1 / rl + gload
        if self.solve == "tap":
            um = (ut / ru + ul * gl - current) / (1 / ru + gl)
        elif self.solve == "top":
            ut = um + ru * ((um - ul) * gl + current)
        else:
            ul = um - ((ut - um) / ru - current) / gl
        return ut, um, ul

    def far(self, ru, rl):
        """Whether the pair's voltage, in doubles, lies so far beyond the error that no rounding brings it
        back: the exact figures are worked out for the others."""
        v = {name: float(value) for name, value in self.given.items()}
        u = self.voltages(float(ru), float(rl), v, float(self.gload), float(self.current))[self.solved]
        return abs(u - float(self.target)) > float(self.error) + 1e-3 * max(map(abs, v.values()))

    def extremes(self, ru, rl):
        """The solved voltage's least and greatest over the corners of the resistors' tolerance and the
        given voltages' (it is monotone in each)."""
        a, b = (name for name in self.NAMES if name != self.solve)
        scales = lambda t: {1 - t, 1 + t}
        found = [self.voltages(ru * su, rl * sl, dict(self.given, **{a: self.given[a] * sa, b: self.given[b] * sb}))
                 [self.solved] for su in scales(self.tol) for sl in scales(self.tol) for sa in scales(self.vtol)
                 for sb in scales(self.vtol)]
        return min(found), max(found)

    def pair(self, ru, rl):
        """The exact figures of a pair and the verdict of each condition: error, total, current, power."""
        if self.far(ru, rl):
            return None, {"error": False}
        ut, um, ul = self.voltages(ru, rl, self.given)
        u = (ut, um, ul)[self.solved]
        f = {"u": u, "deviation": u - self.target, "current": (ut - um) / ru, "upper_power": (ut - um) ** 2 / ru,
             "lower_power": (um - ul) ** 2 / rl, "volts": max(map(abs, (ut, um, ul, self.target)))}
        volts = max(self.error, abs(self.target))  # the error's margin: 1e-5 of the voltages' size
        verdicts = {"error": within(abs(f["deviation"]), None, self.error, volts)}
        if verdicts["error"] is not False:  # the extremes lie around the nominal voltage
            f["min"], f["max"] = self.extremes(ru, rl)
            if self.worst:
                verdicts["error"] = all3(within(abs(f[k] - self.target), None, self.error, volts)
                                         for k in ("min", "max"))
        verdicts["total"] = within(ru + rl, *self.total)
        verdicts["current"] = within(abs(f["current"]), *self.through)
        verdicts["power"] = all3(within(f[k], *self.power) for k in ("upper_power", "lower_power"))
        return f, verdicts


class CircuitInputs(unittest.TestCase):
    def test_json_inputs_record_every_term_given(self):
        base = ["divider", "--format", "json", "--upper", "1k:10k", "--lower", "1k:10k", "--error", "1"]
        bare = json.loads(run(*base)[1])["inputs"]
        terms = [(["--load", "10k"], {"load": 10000}),
                 (["--tap-current", "-50n"], {"tap_current": -5e-08}),
                 (["--total", "20k:200k"], {"total": {"min": 20000, "max": 200000}}),
                 (["--current", ":1m"], {"current": {"max": 0.001}}),
                 (["--max-power", "0.1"], {"max_power": 0.1}),
                 (["--voltage-tolerance", "1%"], {"voltage_tolerance": 0.01}),
                 (["--worst-case"], {"worst_case": True})]
        every = {key: value for _, recorded in terms for key, value in recorded.items()}
        cases = terms + [(["--tap-current", "0"], {"tap_current": 0}),
                         (["--total", " 20k : "], {"total": {"min": 20000}}),
                         (["--voltage-tolerance", "0"], {"voltage_tolerance": 0}),
                         # All of them, in this order whatever the order given.
                         ([word for args, _ in reversed(terms) for word in args], every)]
        for args, recorded in cases:
            code, out, err = run(*base, *args)
            self.assertIn(code, (0, 1), err)
            inputs = json.loads(out)["inputs"]
            self.assertEqual(list(inputs.items()), list(bare.items()) + list(recorded.items()), args)


class CircuitReference(unittest.TestCase):
    """Every pair of the grid recomputed with exact fractions for the circuit's terms: none missing and none
    extra, in the search's order, away from a 1e-5 margin at the error and at each bound; the figures listed
    those of the exact circuit to single precision."""

    E24 = ["--series", "E24", "--upper", "1k:100k", "--lower", "1k:100k"]
    E96 = ["--series", "E96", "--upper", "10k:1M", "--lower", "3.01k:301k"]
    TAP = ["--top", "12", "--tap", "3.3", "--error", "50m"]
    CASES = [
        # The bare divider: the reference's own check, run before the circuit's terms are read too.
        E24 + TAP,
        E96 + ["--solve", "top", "--top", "5", "--tap", "0.8", "--error", "10m"],
        # An ADC's input on the tap.
        E24 + ["--top", "5", "--tap", "2.048", "--error", "10m", "--load", "10k"],
        E96 + ["--top", "12", "--tap", "3.3", "--error", "5m", "--load", "47k", "--tap-current", "1u"],
        # A regulator's feedback: its reference at the tap, the top wanted, the pin drawing or sourcing
        # current.
        E96 + ["--solve", "top", "--top", "3.3", "--tap", "0.8", "--error", "20m", "--tap-current", "20n"],
        E96 + ["--solve", "top", "--top", "1.8", "--tap", "0.6", "--error", "10m", "--tap-current", "-50n",
               "--total", "20k:200k"],
        ["--series", "E24", "--upper", "1k:1M", "--lower", "1k:1M", "--solve", "top", "--top", "3.3", "--tap",
         "0.8", "--error", "20m", "--tap-current", "2u"],
        # A negative bottom: solved, and given with the tap solved.
        E24 + ["--solve", "bottom", "--top", "5", "--tap", "0", "--bottom", "-3.3", "--error", "20m",
               "--load", "47k", "--tap-current", "10u"],
        E24 + ["--top", "3.3", "--tap", "-1", "--bottom", "-5", "--error", "20m", "--load", "22k"],
        # Each bound, either side alone too.
        E24 + TAP + ["--total", "5k:50k"],
        E24 + TAP + ["--total", ":30k"],
        E24 + TAP + ["--current", "100u:1m"],
        E24 + TAP + ["--current", "200u:", "--load", "100k"],
        E24 + TAP + ["--max-power", "10m"],
        E24 + ["--solve", "bottom", "--top", "12", "--tap", "5", "--bottom", "-12", "--error", "200m",
               "--max-power", "20m", "--total", "10k:"],
        # The given voltages' tolerance, with and without --worst-case, on each branch.
        E24 + TAP + ["--voltage-tolerance", "1%"],
        E24 + ["--top", "12", "--tap", "3.3", "--error", "100m", "--worst-case"],
        E24 + ["--top", "12", "--tap", "3.3", "--error", "100m", "--voltage-tolerance", "0.5%", "--worst-case"],
        E96 + ["--solve", "top", "--top", "3.3", "--tap", "0.8", "--error", "20m", "--tap-current", "20n",
               "--voltage-tolerance", "0.2%"],
        E96 + ["--solve", "top", "--top", "5", "--tap", "0.8", "--error", "150m", "--tap-current", "20n",
               "--voltage-tolerance", "0.5%", "--worst-case"],
        E24 + ["--solve", "bottom", "--top", "5", "--tap", "0", "--bottom", "-3.3", "--error", "150m",
               "--load", "47k", "--voltage-tolerance", "1%", "--worst-case"],
        # The other series; every term at once.
        ["--series", "E12", "--upper", "100:1M", "--lower", "100:1M", "--top", "24", "--tap", "5", "--error",
         "300m", "--load", "100k", "--tap-current", "-5u", "--total", "1k:500k", "--current", ":1m",
         "--max-power", "50m", "--voltage-tolerance", "0.5%", "--worst-case", "--tolerance", "1%"],
        ["--series", "E48", "--upper", "1k:100k", "--lower", "1k:100k", "--top", "5", "--tap", "1.8",
         "--error", "10m", "--load", "33k", "--current", "100u:"],
        ["--series", "E192", "--upper", "1k:10k", "--lower", "1k:10k", "--top", "3.3", "--tap", "1.2",
         "--error", "2m", "--tap-current", "-1u", "--voltage-tolerance", "0.1%"],
        ["--series", "E6", "--upper", "10:1M", "--lower", "10:1M", "--top", "9", "--tap", "4.5", "--error",
         "300m", "--load", "1k", "--total", "100:10k"],
    ]
    BOUNDS = {"--total": "total", "--current": "current", "--max-power": "power"}

    def members(self, series, bounds, last):
        """A resistor's walk: the series' members from its minimum (one of them) to its maximum, which only
        last takes."""
        code, out, _ = run("series", series, "--from", repr(bounds["min"]), "--to", repr(bounds["max"]))
        self.assertEqual(code, 0)
        values = [f32(float(v)) for v in out.split()]
        self.assertEqual(values[0], f32(bounds["min"]), "the walk starts at a member")
        return values if last or values[-1] != f32(bounds["max"]) else values[:-1]

    def check(self, args):
        code, out, _ = run("divider", *without_circuit(args), "--format", "json")
        inputs = json.loads(out)["inputs"]
        lower = self.members(inputs["series"], inputs["lower"], inputs["solve"] == "bottom")
        upper = self.members(inputs["series"], inputs["upper"], False)
        self.assertEqual(json.loads(out)["evaluated"], len(lower) * len(upper))
        code, out, err = run("divider", *args, "--format", "json")
        doc = json.loads(out)
        self.assertIn(code, (0, 1), err)
        circuit = Circuit(doc["inputs"])
        figures, listed, unsure = {}, [], set()
        bounded = {name: 0 for option, name in self.BOUNDS.items() if option in args}
        for rl in lower:
            for ru in upper:
                f, verdicts = circuit.pair(Fraction(ru), Fraction(rl))
                figures[(rl, ru)] = f
                verdict = all3(verdicts.values())
                if verdict is None:
                    unsure.add((rl, ru))
                elif verdict:
                    listed.append((rl, ru))
                for name in bounded:
                    bounded[name] += verdicts["error"] is True and verdicts[name] is False
        got = [(f32(p["lower_ohm"]), f32(p["upper_ohm"])) for p in doc["pairs"]]
        self.assertGreater(len(listed), 3)
        self.assertTrue(all(bounded.values()), ("a bound that turns no pair away", bounded))
        self.assertEqual([p for p in got if p not in unsure], listed)
        near = lambda value, exact, size: abs(Fraction(value) - exact) <= size * Fraction(1, 1 << 21)
        for p, key in zip(doc["pairs"], got):
            f = figures[key]
            volts, ru, rl = f["volts"], Fraction(key[1]), Fraction(key[0])
            for column, exact, size in (
                    ("voltage_v", f["u"], volts), ("deviation_v", f["deviation"], volts),
                    ("voltage_min_v", f["min"], volts), ("voltage_max_v", f["max"], volts),
                    ("spread_v", f["max"] - f["min"], volts), ("current_a", f["current"], volts / ru),
                    ("upper_power_w", f["upper_power"], 4 * volts * volts / ru),
                    ("lower_power_w", f["lower_power"], 4 * volts * volts / rl)):
                self.assertTrue(near(p[column], exact, size), (column, p[column], float(exact), key))

    def test_the_listed_pairs_are_the_exact_circuits(self):
        for args in self.CASES:
            with self.subTest(args=" ".join(args)):
                self.check(args)


# vardin-cli combine: one value from two or three parts --------------------------------------

COMBINE_USAGE = [
    ([], "--target is required: the value to make (R)"),
    (["--target"], "--target: a value is required (R)"),
    (["--target", "x"], "--target: 'x' is not a valid floating point value"),
    (["--target", "0"], "--target: '0': a target must be above 0"),
    (["--target", "-4k7"], "--target: '-4k7': a target must be above 0"),
    (["--target", "1e39"], "--target: '1e39' is beyond the single-precision range (3.4e38)"),
    (["--target", "1e-50"], "--target: '1e-50' " + ZERO),
    (["--target", "1k", "--series", "E7"], "'E7' is not a series (E6, E12, E24, E48, E96, E192)"),
    (["--target", "1k", "--series", "E6", "--values", "stock.txt"], "--series does not go with --values"),
    (["--target", "1k", "--values", "stock.txt", "--series", "E96"], "--series does not go with --values"),
    (["--target", "1k", "--values", ""], "--values: the file name is empty"),
    (["--target", "1k", "--range", "10k"], "--range: '10k' is not MIN:MAX (MIN: or :MAX bounds one side)"),
    (["--target", "1k", "--range", "10k:1k"], "--range: the minimum '10k' is above the maximum '1k'"),
    (["--target", "1k", "--range", "20M:"], "--range: the minimum '20M' is above the maximum '10M'"),
    (["--target", "1k", "--range", ":0.5"], "--range: the minimum '1' is above the maximum '0.5'"),
    (["--target", "1k", "--range", "0:1k"], "--range: '0': a bound of the range must be above 0"),
    (["--target", "1k", "--range", "1:4e38"], "--range: '4e38' is beyond the single-precision range (3.4e38)"),
    (["--target", "1k", "--parts", "1"], "--parts: '1' is not one of 2, 3"),
    (["--target", "1k", "--parts", "4"], "--parts: '4' is not one of 2, 3"),
    (["--target", "1k", "--parts", "three"], "--parts: 'three' is not one of 2, 3"),
    (["--target", "1k", "--topology", "star"], "--topology: 'star' is not one of series, parallel, mixed, any"),
    (["--target", "1k", "--error", "100%"], "--error: '100%' " + RANGE),
    (["--target", "1k", "--error", "-0.1%"], "--error: '-0.1%' " + RANGE),
    (["--target", "1k", "--error", "1"], "--error: '1' " + RANGE),
    (["--target", "1k", "--error", "1 %%"], "--error: '1 %' is not a valid floating point value"),
    (["--target", "1k", "--error", "99.999999%"], "--error: '99.999999%' " + RANGE +
     " (in single precision it is 100%)"),
    (["--target", "1k", "--best", "0"], "--best: '0' is not a count of combinations (1, 2, 3, ...)"),
    (["--target", "1k", "--best", "2.5"], "--best: '2.5' is not a count of combinations (1, 2, 3, ...)"),
    (["--target", "1k", "--best"], "--best: a value is required (N)"),
    (["--target", "1k", "--format", "xml"], "--format: 'xml' is not one of text, csv, json"),
    (["--target", "1k", "--upper", "1k"], "unknown option '--upper' for combine"),
    (["--target", "1k", "--target", "2k"], "--target: given more than once"),
    # The first bad option in the synopsis' order is named, the value list read last.
    (["--format", "xml", "--best", "0", "--target", "0"], "--target: '0': a target must be above 0"),
    (["--format", "xml", "--parts", "5", "--target", "1k", "--range", "1:x"],
     "--range: 'x' is not a valid floating point value"),
    (["--target", "1k", "--values", "/nonexistent/stock.txt", "--format", "xml"],
     "--format: 'xml' is not one of text, csv, json"),
]

TOPOLOGY_NAMES = ["a", "a+b", "a||b", "a+b+c", "a||b||c", "(a||b)+c", "(a+b)||c"]
KINDS = {"series": {"a+b", "a+b+c"}, "parallel": {"a||b", "a||b||c"}, "mixed": {"(a||b)+c", "(a+b)||c"},
         "any": set(TOPOLOGY_NAMES)}
COMBINE_COLUMNS = ["value_ohm", "error", "part_a_ohm", "part_b_ohm", "part_c_ohm", "topology"]
STOCK = [100, 150, 220, 330, 470, 680, 1000, 1500, 2200, 3300, 4700, 6800, 10000]


def par(x, y):
    return x * y / (x + y)


def every_combination(values, parts, topology):
    """(topology, parts, exact value) for every set of parts once per topology, by itertools."""
    import itertools
    v = [Fraction(x) for x in values]
    kinds = KINDS[topology]
    for a in v:
        yield "a", (a,), a
    if parts < 2:
        return
    for a, b in itertools.combinations_with_replacement(v, 2):
        if "a+b" in kinds:
            yield "a+b", (a, b), a + b
        if "a||b" in kinds:
            yield "a||b", (a, b), par(a, b)
        if parts < 3:
            continue
        for c in v:
            if "(a||b)+c" in kinds:
                yield "(a||b)+c", (a, b, c), par(a, b) + c
            if "(a+b)||c" in kinds:
                yield "(a+b)||c", (a, b, c), par(a + b, c)
    if parts < 3:
        return
    for a, b, c in itertools.combinations_with_replacement(v, 3):
        if "a+b+c" in kinds:
            yield "a+b+c", (a, b, c), a + b + c
        if "a||b||c" in kinds:
            yield "a||b||c", (a, b, c), par(par(a, b), c)


def largest_share(topology, p):
    """The largest part's share of the power, exactly: series parts share as R, parallel as 1/R."""
    if topology == "a":
        return Fraction(1)
    if topology in ("a+b", "a+b+c"):
        return max(p) / sum(p)
    if topology in ("a||b", "a||b||c"):
        return (1 / min(p)) / sum(1 / x for x in p)
    a, b, c = p
    if topology == "(a||b)+c":  # one current: each power as its resistance, the pair's split as 1/R
        q = par(a, b)
        return max(c, q * q / a, q * q / b) / (q + c)
    s = a + b  # (a+b)||c, one voltage: each power as its conductance, the pair's split as R
    return max(1 / c, a / (s * s), b / (s * s)) / (1 / c + 1 / s)


def f32_bits(x):
    """x's single-precision bits as an integer that orders as the values do."""
    i = struct.unpack("<i", struct.pack("<f", x))[0]
    return i if i >= 0 else -(i & 0x7fffffff)


def within_ulp(got, exact):
    """got is the single nearest the exact value, or a neighbour (a double rounding's tie)."""
    return abs(f32_bits(got) - f32_bits(f32(float(exact)))) <= 1


def rank_key(topology, parts, error):
    return (abs(error), len(parts), largest_share(topology, parts), TOPOLOGY_NAMES.index(topology), parts)


def ranked(first, second):
    """first may come before second: by |error| and parts; then by the largest share, where two
    shares equal in exact arithmetic may differ either way in doubles; then by the rest."""
    if first[:2] != second[:2]:
        return first[:2] < second[:2]
    if abs(first[2] - second[2]) <= Fraction(1, 10 ** 12):
        return True
    return first[2:] < second[2:]


class CombineReference(unittest.TestCase):
    """Every combination listed checked against an independent model over fractions: the set
    within the error (none missing, none extra), each value and error the single nearest the
    exact one, the ranking's order, and the same listing in the three formats."""

    CASES = [
        # (arguments, the values searched, target, error as given, parts, topology)
        (["--values", "stock.txt"], STOCK, 4990, "2%", 3, "any"),
        (["--values", "stock.txt", "--range", "150:4k7"], [v for v in STOCK if 150 <= v <= 4700], 1370,
         "0.5%", 3, "mixed"),
        (["--values", "stock.txt"], STOCK, 9000, "0.2%", 3, "parallel"),
        (["--values", "stock.txt"], STOCK, 2500, "2%", 3, "series"),
        (["--series", "E12", "--range", "100:10k"], None, 4700, "1%", 2, "any"),  # a member: listed as a
        (["--series", "E12", "--range", "100:10k"], None, 1370, "0.5%", 2, "any"),  # between members
        (["--series", "E24", "--range", "1k:100k"], None, 9000, "0.3%", 3, "any"),
        (["--series", "E6", "--range", "10:1k"], None, 5000, "5%", 3, "any"),  # above the range
        (["--series", "E24", "--range", "1k:10k"], None, 3e-1, "10%", 2, "parallel"),  # below it: none
    ]

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        with open(os.path.join(self.folder.name, "stock.txt"), "w") as f:
            f.write("# the drawer, one value out of every range\n1e9\n" +
                    "".join("%g\n" % v for v in reversed(STOCK)))

    def run_here(self, *args):
        p = subprocess.run([CLI, "combine", *args], capture_output=True, text=True, cwd=self.folder.name,
                           timeout=120)
        return p.returncode, p.stdout, p.stderr

    def members(self, args):
        series, bounds = args[1], args[3].split(":")
        code, out, _ = run("series", series, "--from", bounds[0], "--to", bounds[1])
        self.assertEqual(code, 0)
        return [float(v) for v in out.split()]

    def rows(self, *args):
        code, out, err = self.run_here(*args, "--format", "csv")
        reader = csv.DictReader(io.StringIO(out))
        self.assertEqual(reader.fieldnames, COMBINE_COLUMNS)
        return code, [(r["topology"], tuple(f32(float(r[c])) for c in COMBINE_COLUMNS[2:5] if r[c]),
                       f32(float(r["value_ohm"])), f32(float(r["error"]))) for r in reader], err

    def check(self, args, values, target, error, parts, topology):
        values = values or self.members(args)
        common = [*args, "--target", repr(target), "--error", error, "--parts", str(parts),
                  "--topology", topology]
        code, rows, err = self.rows(*common)
        t, e = Fraction(f32(target)), f32(float(error.rstrip("%")) / 100)
        every = list(every_combination(values, parts, topology))
        reference = {(name, tuple(map(float, p))): exact for name, p, exact in every}
        # Within the error by the single nearest each exact value; near the bound either may hold.
        expected, unsure = set(), set()
        for key, exact in reference.items():
            deviation = abs(float((Fraction(f32(float(exact))) - t) / t))
            if abs(deviation - e) <= 3e-7 * max(1, f32(float(exact)) / float(t)):
                unsure.add(key)
            elif deviation <= e:
                expected.add(key)
        got = [(name, p) for name, p, _, _ in rows]
        self.assertEqual(len(set(got)), len(got))
        self.assertEqual(set(got) - unsure, expected)
        self.assertEqual(code, 0 if rows else 1)
        for name, p, value, deviation in rows:
            self.assertTrue(within_ulp(value, reference[(name, p)]), (name, p, value))
            self.assertTrue(within_ulp(deviation, (Fraction(value) - t) / t), (name, p, deviation))
        keys = [rank_key(name, tuple(map(Fraction, p)), deviation) for name, p, _, deviation in rows]
        for first, second in zip(keys, keys[1:]):
            self.assertTrue(ranked(first, second), (first, second))
        # The closest of all when none is listed: the first in the ranking of every combination.
        if not rows:
            closest = min(every, key=lambda c: rank_key(c[0], c[1], abs(float((Fraction(f32(float(c[2]))) - t) / t))))
            lines = err.splitlines()
            self.assertEqual(lines[:2], ["vardin-cli: no combination within the error; the closest:",
                                         "value     error      parts                    topology"])
            self.assertEqual(lines[2].split()[-1], closest[0])
        self.check_text_and_json(common, rows, err)
        return rows

    def check_text_and_json(self, common, rows, err):
        code, text, text_err = self.run_here(*common)
        self.assertEqual((code, text_err), (0 if rows else 1, err))
        lines = text.splitlines()
        self.assertEqual(lines[0], "value     error      parts                    topology")
        self.assertEqual(len(lines) - 1, len(rows))
        for line, (name, p, value, deviation) in zip(lines[1:], rows):
            words = line.split()
            self.assertEqual(words[-1], name, line)
            for word, v, decimals in zip([words[0], *words[-1 - len(p):-1]], [value, *p], [3, 2, 2, 2]):
                self.assertTrue(eng_rounds(word, v, decimals), (line, word, v))
            self.assertEqual(words[1] == "-", deviation < 0, line)
        code, out, _ = self.run_here(*common, "--format", "json")
        self.assertEqual(code, 0 if rows else 1)
        doc = json.loads(out)
        self.assertEqual(list(doc), ["inputs", "combinations", "closest"])
        self.assertEqual([(c["topology"], tuple(map(f32, c["parts_ohm"])), f32(c["value_ohm"]), f32(c["error"]))
                          for c in doc["combinations"]], rows)
        if rows:
            self.assertEqual(doc["closest"], doc["combinations"][0])
        else:
            self.assertEqual(err.splitlines()[2].split()[-1], doc["closest"]["topology"])

    def test_listed_combinations_are_the_exact_ones(self):
        listed = 0
        for case in self.CASES:
            with self.subTest(args=" ".join(map(str, case))):
                listed += len(self.check(*case))
        self.assertGreater(listed, 100)

    def test_best_keeps_the_first_of_the_ranking(self):
        common = ["--values", "stock.txt", "--target", "4.99k", "--error", "2%", "--parts", "3"]
        code, every, _ = self.rows(*common)
        self.assertEqual(code, 0)
        self.assertGreater(len(every), 20)
        for n in ("1", "7", str(len(every)), str(len(every) + 3), "9" * 30):
            code, best, _ = self.rows(*common, "--best", n)
            self.assertEqual((code, best), (0, every[:int(n)]), n)

    def test_a_member_within_the_error_is_listed_alone_first(self):
        code, rows, _ = self.rows("--series", "E96", "--target", "4.99k")
        self.assertEqual(code, 0)
        self.assertEqual(rows[0], ("a", (4990.0,), 4990.0, 0.0))


def eng_rounds(text, value, decimals):
    """text is value in eng()'s form, rounded either way at a tie of the last decimal."""
    shown = eng(value, decimals)
    prefix = shown.lstrip("0123456789.")
    if not (text.endswith(prefix) and len(text) == len(shown)):
        return False
    unit = Fraction(10) ** ({"": 0, "k": 3, "M": 6, "G": 9}[prefix] - decimals)
    return abs(Fraction(text[:len(text) - len(prefix)]) * unit * 10 ** decimals - Fraction(value)) <= unit / 2


def shortest_single(x):
    """The shortest text that reads back to the single x, as the program writes numbers: the
    fewest digits, in the shorter of the fixed and the exponent forms (fixed on a tie)."""
    for n in range(1, 10):
        scientific = "%.*e" % (n - 1, x)
        if f32(float(scientific)) == x:
            fixed = format(decimal.Decimal(scientific), "f")
            return fixed if len(fixed) <= len(scientific) else scientific
    raise AssertionError(x)


class CombineFormats(unittest.TestCase):
    """The exact bytes of each format and of the messages, on stock lists small enough to follow:
    3.2 k from 1 k, 2.2 k and 3.3 k within 5 % is 1 k + 2.2 k exactly, then 3.3 k alone (+3.125 %);
    5 k within 0.1 % has none, the closest 2.2 k + 3.3 k (+10 %)."""

    def setUp(self):
        self.stock = write_values(self, "1k\n2k2\n3k3\n")

    def expected(self, target, error):
        t = Fraction(target)
        every = [(name, p, exact, (exact - t) / t) for name, p, exact in every_combination([1000, 2200, 3300], 2, "any")]
        ranked = sorted(every, key=lambda c: rank_key(c[0], c[1], abs(c[3])))
        listed = [c for c in ranked if abs(c[3]) <= Fraction(f32(error))]
        return listed, ranked[0]

    def test_text_csv_json(self):
        args = ["combine", "--target", "3.2k", "--values", self.stock, "--error", "5%"]
        listed, closest = self.expected(3200, 0.05)
        self.assertEqual([(c[0], c[1]) for c in listed], [("a+b", (1000, 2200)), ("a", (3300,))])
        self.assertEqual(run(*args), (0, "value     error      parts                    topology\n"
                                         "  3.200k  0.0000000    1.00k   2.20k          a+b\n"
                                         "  3.300k     31.25m    3.30k                  a\n", ""))
        num = lambda x: shortest_single(f32(float(x)))
        csv_lines = ["value_ohm,error,part_a_ohm,part_b_ohm,part_c_ohm,topology"] + [
            ",".join([num(v), num(e)] + [num(x) for x in p] + [""] * (3 - len(p)) + [name])
            for name, p, v, e in listed]
        self.assertEqual(run(*args, "--format", "csv"), (0, "\n".join(csv_lines) + "\n", ""))

        def record(c):
            name, p, v, e = c
            return '{"value_ohm": %s, "error": %s, "parts_ohm": [%s], "topology": "%s"}' % (
                num(v), num(e), ", ".join(num(x) for x in p), name)
        inputs = ('{"target": 3200, "values": "%s", "range": {"min": 1, "max": 1e+07}, "parts": 2, '
                  '"error": 0.05, "topology": "any"}' % self.stock)
        self.assertEqual(run(*args, "--format", "json"),
                         (0, '{"inputs": %s,\n"combinations": [\n%s\n],\n"closest": %s}\n' % (
                             inputs, ",\n".join(map(record, listed)), record(closest)), ""))

    def test_none_within_the_error_names_the_closest(self):
        args = ["combine", "--target", "5k", "--values", self.stock, "--best", "2"]
        listed, closest = self.expected(5000, 0.001)
        self.assertEqual((listed, closest[:2]), ([], ("a+b", (2200, 3300))))
        message = ("vardin-cli: no combination within the error; the closest:\n"
                   "value     error      parts                    topology\n"
                   "  5.500k    100.00m    2.20k   3.30k          a+b\n")
        self.assertEqual(run(*args), (1, "value     error      parts                    topology\n", message))
        self.assertEqual(run(*args, "--format", "csv"),
                         (1, "value_ohm,error,part_a_ohm,part_b_ohm,part_c_ohm,topology\n", message))
        code, out, err = run(*args, "--format", "json")
        self.assertEqual((code, err), (1, message))
        self.assertEqual(json.loads(out), {
            "inputs": {"target": 5000, "values": self.stock, "range": {"min": 1, "max": 1e7}, "parts": 2,
                       "error": 0.001, "topology": "any", "best": 2},
            "combinations": [],
            "closest": {"value_ohm": 5500, "error": 0.1, "parts_ohm": [2200, 3300], "topology": "a+b"}})
        # No value in the range: nothing evaluated.
        self.assertEqual(run(*args, "--range", "1:999"),
                         (1, "value     error      parts                    topology\n",
                          "vardin-cli: no combination evaluated: no value lies in the range\n"))

    def test_an_overflow_faults_and_closes_the_document(self):
        # 1.7e38 + 1.8e38 lies within 5 % of 3.4e38 but beyond the single-precision range.
        big = write_values(self, "1.7e38\n1.8e38\n")
        args = ["combine", "--target", "3.4e38", "--values", big, "--range", "1e38:3.4e38", "--error", "5%"]
        fault = "vardin-cli: Floating point overflow\n"
        self.assertEqual(run(*args), (3, "value     error      parts                    topology\n", fault))
        code, out, err = run(*args, "--format", "json")
        self.assertEqual((code, err), (3, fault))
        doc = json.loads(out)
        self.assertEqual((doc["combinations"], doc["fault"]), ([], "Floating point overflow"))
        self.assertNotIn("closest", doc)

    def test_bad_input_names_the_option(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "stock.txt"), "w") as f:
                f.write("1k\n")
            for args, message in COMBINE_USAGE:
                p = subprocess.run([CLI, "combine", *args], capture_output=True, text=True, cwd=folder,
                                   timeout=60)
                self.assertEqual((p.returncode, p.stdout, p.stderr), (2, "", "vardin-cli: %s\n" % message), args)

    def test_numbers_read_as_the_dividers(self):
        """SI prefixes, RKM codes, spaces and '+'; --error as a percentage or a ratio; an open range."""
        base = ["combine", "--series", "E96", "--parts", "3", "--best", "4", "--format", "json"]
        plain = run(*base, "--target", "4990", "--error", "0.002", "--range", "100:10000000")
        self.assertEqual(plain[0], 0)
        for given in (["--target", "4k99", "--error", "0.2%", "--range", "100:10M"],
                      ["--target", " +4.99k ", "--error", " 0.2 %", "--range", "100:"],
                      ["--target", "4990", "--error", "2m", "--range", " 1e2 : +10e6"]):
            code, out, err = run(*base, *given)
            self.assertEqual((code, err), (0, ""), given)
            self.assertEqual(out.split("\n", 1)[1], plain[1].split("\n", 1)[1], given)


if __name__ == "__main__":
    CLI = os.path.abspath(sys.argv.pop(1))
    unittest.main()
