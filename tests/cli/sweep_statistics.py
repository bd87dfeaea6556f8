#!/usr/bin/env python3
"""Checks the runner's --sweep-summary against its own --totals, recomputed here.

Usage:
    python3 sweep_statistics.py --cli PATH_TO_vorlik-cli

For a few sweeps, the means, sample standard deviations and 95% half-widths of
every metric at every point are computed from the totals rows with exact
fractions and Python's statistics module, and the t quantiles from a printed
table, then compared with the summary's 4-decimal figures. Also checks the grid
order, the seeds of each point and the overcommitted share. Ends with
"P passed, F failed".
"""

import argparse
import csv
import io
import math
import os
import statistics
import subprocess
import sys
import tempfile

METRICS = ["lines", "end_clock", "finished", "removed", "turns", "faults", "swaps",
           "shortages", "address_errors", "peak_used_kb"]
COLUMNS = {"n": "processes", "d": "max_duration", "m": "memory_kb", "s": "max_segment_kb"}
# The 0.975 quantiles of Student's t from printed tables (6 decimals).
T975 = {1: 12.706205, 2: 4.302653, 6: 2.446912, 39: 2.022691}

# (sweep, seeds, first seed, other options)
SWEEPS = [
    ("m=10:70:30", 40, 5, ["-n", "6"]),
    ("n=1:3:2,s=8:24:8", 7, 4294967290, ["-m", "30", "-d", "200"]),
    ("d=40:60:20", 2, 0, []),
    ("m=0:0:1", 1, 99, []),
]


def run(cli, args, tmp):
    totals = os.path.join(tmp, "t.csv")
    summary = os.path.join(tmp, "s.csv")
    subprocess.run([cli] + args + ["--totals", totals, "--sweep-summary", summary],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    with open(totals, newline="") as t, open(summary, newline="") as s:
        return list(csv.DictReader(t)), s.read()


def check(cli, sweep, seeds, first, extra, tmp):
    """A list of faults, empty when the summary is right."""
    totals, text = run(cli, ["--sweep", sweep, "--seeds", str(seeds), "--seed", str(first)]
                       + extra, tmp)
    faults = []
    if not text.endswith("\r\n") or text.count("\n") != text.count("\r\n"):
        faults.append("the records do not end in CR LF")
    summary = list(csv.DictReader(io.StringIO(text, newline="")))
    axes = [a.split("=")[0] for a in sweep.split(",")]
    header = text.split("\r\n")[0].split(",")
    wanted = [COLUMNS[a] for a in axes] + ["runs"] + [
        m + s for m in METRICS for s in ("_mean", "_sd", "_ci95")] + ["overcommitted_share"]
    if header != wanted:
        faults.append("header %r" % header)
    if len(totals) != len(summary) * seeds:
        faults.append("%d totals rows for %d points" % (len(totals), len(summary)))
        return faults
    for p, row in enumerate(summary):
        runs = totals[p * seeds:(p + 1) * seeds]
        for i, r in enumerate(runs):
            if int(r["seed"]) != (first + i) % 2 ** 32 or r["run"] != "1":
                faults.append("point %d row %d: seed %s" % (p, i, r["seed"]))
            for a in axes:
                if r[COLUMNS[a]] != row[COLUMNS[a]]:
                    faults.append("point %d row %d: %s" % (p, i, COLUMNS[a]))
        if int(row["runs"]) != seeds:
            faults.append("point %d: runs %s" % (p, row["runs"]))
        for m in METRICS:
            values = [int(r[m]) for r in runs]
            mean = statistics.mean(values)
            sd = statistics.stdev(values) if seeds > 1 else 0.0
            ci = T975[seeds - 1] * sd / math.sqrt(seeds) if seeds > 1 else 0.0
            # The table's 6 decimals leave room for rounding only in the last place.
            tolerance = {"_mean": 0.5e-4, "_sd": 0.5e-4, "_ci95": 0.5e-4 + 1e-6 * sd}
            for suffix, value in (("_mean", mean), ("_sd", sd), ("_ci95", ci)):
                field = row[m + suffix]
                if len(field.split(".")[-1]) != 4 or abs(float(field) - value) > tolerance[suffix]:
                    faults.append("point %d: %s%s is %s, not %.6f" % (p, m, suffix, field, value))
        share = sum(r["overcommitted"] == "1" for r in runs) / seeds
        if abs(float(row["overcommitted_share"]) - share) > 0.5e-4:
            faults.append("point %d: overcommitted_share %s" % (p, row["overcommitted_share"]))
    return faults


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cli", required=True)
    args = ap.parse_args(argv)
    passed = failed = 0
    with tempfile.TemporaryDirectory(prefix="vorlik-sweep-") as tmp:
        for sweep, seeds, first, extra in SWEEPS:
            faults = check(args.cli, sweep, seeds, first, extra, tmp)
            if faults:
                failed += 1
                print("sweep %s, %d seeds from %d:" % (sweep, seeds, first))
                for f in faults[:10]:
                    print("  " + f)
            else:
                passed += 1
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
