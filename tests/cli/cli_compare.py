#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""vardin-cli built for another platform against the Linux build: the same bytes on stdout
and on stderr and the same exit status for the README's and the manual page's examples, the
usage table of cli_test.py and a set of searches, series and faults.

    cli_compare.py REFERENCE COMMAND...   e.g. build/src/cli/vardin-cli wine vardin-cli.exe
"""
import os
import shlex
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cli_test  # noqa: E402

FILES = {
    "stock.txt": "# stock\n4k7\n1k   # a comment\n\n2k2\n4700\n10k\n  1M5\n",
    "bom.txt": "\ufeff1k\n2k2\n",
    "crlf.txt": "1k\r\n2k2\r\n",
    "zero-byte.txt": "1k\n4\x00k7\n",  # not "nul.txt": NUL is a device on Windows
    "escape.txt": "\x1b[31m1k\n",
    "comma.txt": "1k\n\n4,7k\n",
    "zero.txt": "1k\n0\n",
    "empty.txt": "",
}


def cases():
    """(arguments, standard input) of every comparison."""
    for args, _ in cli_test.DIVIDER_USAGE:
        for fmt in ("text", "json"):
            yield ["divider", *args] + ([] if "--format" in args else ["--format", fmt]), b""
    for args, _ in cli_test.COMMAND_USAGE:
        yield args, b""
    for args, _ in cli_test.COMBINE_USAGE:
        yield ["combine", *args], b""
    for fmt in ("text", "csv", "json"):
        yield [*cli_test.Formats.ARGS, "--format", fmt], b""
        yield ["divider", "--values", "stock.txt", "--error", "10", "--series", "E96", "--lower", "2k:10M",
               "--format", fmt], b""
        yield ["divider", "--top", "12", "--tap", "3.3", "--series", "E96", "--upper", "10:100k", "--lower",
               "10:100k", "--error", "20m", "--format", fmt], b""
        yield ["combine", "--target", "4.99k", "--values", "stock.txt", "--parts", "3", "--error", "2%", "--format",
               fmt], b""
    for extra in ([], ["--sort", "error"], ["--sort", "total"], ["--best", "7"], ["--best", "9" * 30]):
        yield [*cli_test.Sorting.BASE, *extra], b""
    yield ["divider", "--top", "12", "--tap", "3.3", "--series", "E96", "--upper", "10:100k", "--lower", "10:100k",
           "--error", "5m"], b""  # none within: the closest on stderr, exit 1
    yield ["divider", "--upper", "4k7", "--lower", "1R0:1M", "--tap", "500m", "--error", "20000\u00b5"], b""
    yield ["divider", "--error", "10", "--format", "csv", "--upper", "4k7", "--values", "-"], b"1k\r\n2k2\n"
    for name in FILES:
        yield ["divider", "--values", name, "--format", "json"], b""
    yield ["divider", "--values", "missing.txt"], b""
    for args in (["--help"], ["--version"], ["divider", "--help"], ["series", "--help"], ["series", "E24"],
                 ["series", "E96", "--from", "10k", "--to", "99.9k"], ["series", "E192", "--from", "3.3e38",
                 "--to", "3.4e38"], ["series", "E48", "--round", "1.075"], ["series", "E96", "--next", "4k64"],
                 ["series", "E12", "--previous", "1k"], ["series", "E192", "--next", "3.4e38"]):
        yield args, b""


def page_cases():
    """(arguments, files) of the README's and the manual page's examples."""
    for page in ("README.md", "packaging/vardin-cli.1"):
        for steps in cli_test.console_blocks(os.path.join(cli_test.ROOT, page)):
            files = {}
            for command, shown in steps:
                words = shlex.split(command)
                if words[0] == "cat":
                    files[words[1]] = "".join(line + "\n" for line in shown)
                else:
                    yield words[1:], dict(files)


def run(command, args, stdin, cwd):
    p = subprocess.run([*command, *args], input=stdin, capture_output=True, cwd=cwd, timeout=300)
    return p.returncode, p.stdout, p.stderr


def main():
    reference = [os.path.abspath(sys.argv[1])]
    command = sys.argv[2:]
    command[-1] = os.path.abspath(command[-1])
    compared = differ = 0
    with tempfile.TemporaryDirectory() as folder:
        def write(files):
            for name, text in files.items():
                with open(os.path.join(folder, name), "w", encoding="utf-8", newline="") as f:
                    f.write(text)
        write(FILES)
        todo = [(args, stdin, {}) for args, stdin in cases()] + [(args, b"", files) for args, files in page_cases()]
        for args, stdin, files in todo:
            write(files)
            want = run(reference, args, stdin, folder)
            got = run(command, args, stdin, folder)
            compared += 1
            if got != want:
                differ += 1
                print("differs: %s\n  Linux: %r\n  here:  %r" % (shlex.join(args), want, got))
    print("%d of %d runs differ" % (differ, compared) if differ else "%d runs the same" % compared)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
