#!/usr/bin/env python3
"""Times a program's start-up: N calls each of `--version` and of a plain run with its log to
/dev/null, one after another, as min / median / p95 in ms of wall time per call, and the
count of shared libraries the program maps at start (ldd)."""

import argparse
import os
import statistics
import subprocess
import sys
import time


def timed(argv, count):
    times = []
    for _ in range(count):
        start = time.perf_counter()
        subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        times.append((time.perf_counter() - start) * 1000)
    times.sort()
    return times[0], statistics.median(times), times[int(len(times) * 0.95) - 1]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("program", nargs="+", help="the programs to time, e.g. build/cli/vorlik-cli")
    parser.add_argument("-n", "--count", type=int, default=200, help="calls of each (default 200)")
    args = parser.parse_args()
    for program in args.program:
        libs = subprocess.run(["ldd", program], capture_output=True, text=True, check=False)
        print(f"{program}: {len(libs.stdout.splitlines())} shared objects at start")
        for name, argv in (("--version", [program, "--version"]),
                           ("plain run", [program, "--seed", "1", "-o", os.devnull])):
            low, median, p95 = timed(argv, args.count)
            print(f"  {name:10} min {low:6.2f} ms  median {median:6.2f} ms  p95 {p95:6.2f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
