#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (fuzz/corpus/<target>/), byte layouts as
the targets read them. Run from anywhere: python3 fuzz/corpus/make_seeds.py"""
import os
import struct
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))


def f80(value):
    """x87 extended bits (10 bytes, little endian) of a decimal string or 'inf'/'nan'."""
    if value in ("inf", "-inf"):
        return struct.pack("<QH", 1 << 63, 0x7FFF | (0x8000 if value[0] == "-" else 0))
    if value == "nan":
        return struct.pack("<QH", 0xC000000000000000, 0x7FFF)
    v = Fraction(value)
    sign = 0x8000 if v < 0 else 0
    v = abs(v)
    if v == 0:
        return struct.pack("<QH", 0, sign)
    e = v.numerator.bit_length() - v.denominator.bit_length()
    while Fraction(2) ** e > v:
        e -= 1
    while Fraction(2) ** (e + 1) <= v:
        e += 1
    if e < -16382:  # denormal
        m = round(v / Fraction(2) ** (-16382 - 63))
        return struct.pack("<QH", m, sign)
    m = round(v / Fraction(2) ** (e - 63))
    if m == 1 << 64:
        m >>= 1
        e += 1
    return struct.pack("<QH", m, (e + 16383) | sign)


def f32(value):
    return struct.pack("<f", float(value))


def write(target, name, data):
    d = os.path.join(HERE, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


# fuzz_convert: byte 0 bit 0 ',' separator, bit 1 number mode; text mode: the text.
texts = ["1.5", "  -1.5e+3  ", ".5", "5.", ".", "1e", "1e5000", "-1e-5000", "nan", "inf", "0x10",
         "", "   ", "1,5", "1..5", "1.5.5", "+", "- 5", "1e+", "00012.3400E-0005",
         "1.18973149535723176502e4932", "1.2e4932", "3.4028235e38", "1e-4951", "0e99999999999",
         "5.000", "1.275", "10e6", "\t1", "1 5"]
for i, t in enumerate(texts):
    write("fuzz_convert", "text_dot_%02d" % i, b"\x00" + t.encode())
    write("fuzz_convert", "text_comma_%02d" % i, b"\x01" + t.replace(".", ",").encode())
write("fuzz_convert", "text_long", b"\x00" + b"1" * 10000)
numbers = [("1.275", "0.1"), ("3.4028234663852886e38", "1.18973149535723176502e4932"),
           ("1.4e-45", "3.6e-4951"), ("-0.001", "-123456789012345.5"), ("1e-5", "9.999999999999995e-6")]
for i, (f, x) in enumerate(numbers):
    write("fuzz_convert", "number_%02d" % i, b"\x02" + f32(f) + f80(x))

# fuzz_floattoeng: how, extra decimals (u16), extra width (u16), ulps (i8), negative, payload.
def eng(how, value_bytes, neg=0, ulps=0, dec=4, width=12):
    return bytes([how]) + struct.pack("<HH", dec + 2, width + 2) + struct.pack("<bB", ulps * 4, neg) + value_bytes

worked = ["4700", "47000", "1e7", "1e15", "1", "1.27499997615814208984375", "999.999", "1.125", "0.5",
          "0.00123", "4.7e-7", "3e-18", "5e-19", "0", "-3.3", "-0.025", "999999", "1e-18", "999.995",
          "1.18973149535723176502e4932", "1e-4950", "inf", "-inf", "nan", "0.000999999999999999999"]
for i, v in enumerate(worked):
    write("fuzz_floattoeng", "raw_%02d" % i, eng(0, f80(v)))
    write("fuzz_floattoeng", "raw_comma_%02d" % i, eng(0x80, f80(v), dec=18, width=30))
for i, k in enumerate([0, 3, -3, -18, -21, 12, 15, 30]):
    write("fuzz_floattoeng", "pow_%02d" % i, eng(2, struct.pack("<H", k + 30), ulps=-1))
write("fuzz_floattoeng", "pow_big", eng(2, struct.pack("<H", 0x8000 | (4932 + 4950)), ulps=-2))
write("fuzz_floattoeng", "float_1275", eng(1, f32("1.275"), neg=1))
write("fuzz_floattoeng", "edge_1125", eng(3, struct.pack("<I", 112) + bytes([2, 10])))

# fuzz_resistor: head (bit 0 raw float), series, then raw float or code index, decade byte, ulps.
E24 = [10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30, 33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91]
raws = ["1", "1000", "9.1e6", "3.3e38", "3.4028234663852886e38", "0.97", "1e-3", "1e-30", "1.1754944e-38",
        "1.4e-45", "0", "-1", "1234", "1250", "1350", "1195", "9.96", "5850"]
for s in (0, 1, 2, 7):
    for i, v in enumerate(raws):
        write("fuzz_resistor", "raw_s%d_%02d" % (s, i), bytes([1, s]) + f32(v))
write("fuzz_resistor", "raw_nan", bytes([1, 2]) + struct.pack("<I", 0x7FC00000))
write("fuzz_resistor", "raw_inf", bytes([1, 2]) + struct.pack("<I", 0x7F800000))
for i, (code, exp, ulps) in enumerate([(10, 46, 0), (91, 51, 1), (33, 83, 0), (68, 0, -1), (47, 40, 0)]):
    write("fuzz_resistor", "member_%02d" % i, bytes([0, 2, E24.index(code), exp, ulps & 0xFF]))

# fuzz_search: flags, series, tol pick, 3 voltages (pick), error pick, RlMin, RlMax pick,
# RuMin, RuMax pick, [Ru], [Rl]; a resistance is pick < 160, code index, decade byte (exp + 38).
def res(code, exp):
    return bytes([0, E24.index(code), exp + 38])

def search(flags, series, volts, err, rlmin, rlmaxp, rumin, rumaxp, ru=b"", rl=b""):
    return bytes([flags, series, 2]) + bytes(volts) + bytes([err]) + rlmin + bytes([rlmaxp]) + rumin + bytes([rumaxp]) + ru + rl

default_volts = [2, 1, 0]  # 5, 1.275, 0
for flags in (0, 1, 2):
    write("fuzz_search", "kilo_%d" % flags, search(flags, 2, default_volts, 3, res(10, 2), 213, res(10, 2), 213))
write("fuzz_search", "e6_wide", search(0, 0, default_volts, 0, res(10, -1), 255, res(10, -1), 255))
write("fuzz_search", "reversed", search(1, 1, default_volts, 5, res(47, 3), 10, res(22, 2), 40))
write("fuzz_search", "equal", search(2, 2, default_volts, 4, res(33, 1), 0, res(33, 1), 0))
write("fuzz_search", "below_one", search(0, 2, default_volts, 5, res(10, -31), 255, res(47, -5), 200))
write("fuzz_search", "near_max", search(0, 2, default_volts, 5, res(30, 37), 255, res(10, 2), 100))
write("fuzz_search", "zero_min", search(0, 2, default_volts, 5, bytes([245]), 100, res(10, 2), 100))
write("fuzz_search", "negative_min", search(2, 2, default_volts, 5, res(10, 2), 100, bytes([250]), 100))
write("fuzz_search", "fixed_both", search(0x30, 2, default_volts, 3, res(10, 2), 100, res(10, 2), 100,
                                          res(47, 2), res(16, 2)))
write("fuzz_search", "fixed_ru_raw", search(0x11, 2, [7, 2, 0], 5, res(10, 0), 255, res(10, 0), 255,
                                            bytes([200]) + f32("4700")))

# Regression: the input with which fuzz_search (positive minima not raised to FLT_MIN) timed
# out: bottom branch, E6, lower walk from the float 2.8e-45 (2 ulps), where the stored step
# rounds back onto the same float.
write("fuzz_search", "regression-denormal-stall", bytes.fromhex("02000205ae0000b402"))
