#!/usr/bin/env python3
"""Cross-checks vorlik-cli against the reference model, byte for byte.

Usage:
    python3 crosscheck.py --cli PATH_TO_vorlik-cli [--cases N] [--keep-going]
                          [--no-trace]

Builds a fixed table of parameter sets (the same every time), runs each one
through vorlik-cli and through the model in vorlik_model.py, and compares the
two logs. Unless --no-trace is given, the same run of vorlik-cli also writes
its trace exports (--events, --stats, --totals), which are compared with the
model's rendering of its own events (vorlik_trace.py); every --events line
must also parse as a JSON object. Stops at the first mismatch unless
--keep-going is given. Ends with the line "P passed, F failed" (plus
", S skipped" when the model gave up on a run for its length) and exits 0
only if nothing failed.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

# Keep the source tree free of __pycache__ directories.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vorlik_model  # noqa: E402
import vorlik_trace  # noqa: E402

# The trace exports that each case compares: option, file name, renderer.
EXPORTS = (
    ("--events", "cli.jsonl", vorlik_trace.events_jsonl),
    ("--stats", "cli-stats.csv", vorlik_trace.stats_csv),
    ("--totals", "cli-totals.csv", vorlik_trace.totals_csv),
)

U32_MAX = 0xFFFFFFFF
DEFAULTS = (5, 500, 100, 16)  # process count, duration, memory, segment
HEAVY_SEED = 3790209704


class SplitMix64:
    """Small fixed generator so that the case table never changes."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next64(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def below(self, n):
        return self.next64() % n

    def between(self, lo, hi):
        return lo + self.below(hi - lo + 1)

    def choice(self, seq):
        return seq[self.below(len(seq))]

    def u32(self):
        return self.next64() & U32_MAX


class Case:
    __slots__ = ("label", "seed", "n", "d", "m", "s", "runs")

    def __init__(self, label, seed, n, d, m, s, runs=1):
        self.label = label
        self.seed, self.n, self.d, self.m, self.s = seed, n, d, m, s
        self.runs = runs

    def args(self):
        return ["--seed", str(self.seed), "-n", str(self.n), "-d", str(self.d),
                "-m", str(self.m), "-s", str(self.s), "--runs", str(self.runs)]

    def __str__(self):
        return "%s: %s" % (self.label, " ".join(self.args()))


def random_params(g):
    """A mixed parameter set: mostly ordinary values, now and then extreme."""
    n = g.choice((1, 2, 3, 5, 8, 10, 20, 50, g.between(1, 50), g.between(1, 50)))
    d = g.choice((g.between(40, 100), g.between(100, 1000),
                  g.between(1000, 40000), g.between(40, 4000),
                  500, U32_MAX, g.u32() | 0x40))
    m = g.choice((0, 1, g.between(1, 40), g.between(40, 400), 100,
                  g.between(400, 5000), g.u32(), U32_MAX))
    s = g.choice((8, 9, 16, g.between(8, 64), g.between(8, 64),
                  g.between(64, 1024), g.between(8, 33000), U32_MAX))
    return n, d, m, s


def build_cases(total):
    g = SplitMix64(0x566F726C696B)
    cases = []

    def add(label, seed, params=DEFAULTS, runs=1):
        n, d, m, s = params
        cases.append(Case(label, seed, n, d, m, s, runs))

    # Seeds at the ends of the 32-bit range and the seed of a known heavy run.
    for seed in (0, 1, 2, U32_MAX, 0x7FFFFFFF, 0x80000000):
        add("defaults, boundary seed", seed)
    add("heavy run, tiny memory", HEAVY_SEED, (50, 41, 10, 9))
    add("heavy run params, defaults seed 1", 1, (50, 41, 10, 9))

    # The defaults under many seeds, including the small products of the
    # start-up clock (hour * second * day).
    for seed in (3, 7, 60, 23 * 59 * 31, 12 * 30 * 15):
        add("defaults, clock-like seed", seed)
    for _ in range(50):
        add("defaults, random seed", g.u32())

    # One parameter at a time pushed to its extreme, the rest at defaults.
    n0, d0, m0, s0 = DEFAULTS
    extremes = [
        ("duration max", (n0, U32_MAX, m0, s0)),
        ("memory max", (n0, d0, U32_MAX, s0)),
        ("segment max", (n0, d0, m0, U32_MAX)),
        ("memory 0", (n0, d0, 0, s0)),
        ("memory 1", (n0, d0, 1, s0)),
        ("memory 4194304: area header wraps to 0", (n0, d0, 4194304, s0)),
        ("memory 2097152: area header is -2^31", (n0, d0, 2097152, s0)),
        ("memory 2^31: memory header negative", (n0, d0, 0x80000000, s0)),
        ("duration 40: minimal costs", (n0, 40, m0, s0)),
        ("duration 59: /3 costs zero", (n0, 59, m0, s0)),
        ("segment 8: stack always 0", (n0, d0, m0, 8)),
        ("segment 64", (n0, d0, m0, 64)),
        ("segment 65", (n0, d0, m0, 65)),
        ("segment 128: multiples of 64", (n0, d0, m0, 128)),
        ("segment 32768", (n0, d0, m0, 32768)),
        ("all three max", (n0, U32_MAX, U32_MAX, U32_MAX)),
        ("all max, 50 processes", (50, U32_MAX, U32_MAX, U32_MAX)),
        ("duration and segment max, memory 0", (50, U32_MAX, 0, U32_MAX)),
        ("memory 0, 50 processes", (50, d0, 0, s0)),
        ("memory 0, segment max", (n0, d0, 0, U32_MAX)),
        ("segment max, small memory, 50 processes", (50, d0, 10, U32_MAX)),
        ("duration above 32768", (n0, 40000, m0, s0)),
        ("duration 2^31", (n0, 0x80000000, m0, s0)),
    ]
    for label, params in extremes:
        for _ in range(2):
            add(label, g.u32(), params)

    # Every duration from 40 to 80 (the cost steps at 40, 60 and 80).
    for d in range(40, 81):
        add("duration sweep", g.u32(), (g.between(1, 50), d,
                                        g.choice((0, 10, 50, 100, 1000)),
                                        g.choice((8, 16, 33))))

    # Every segment size from 8 to 64 (stack divisor, 16-bit offset window).
    for s in range(8, 65):
        add("segment sweep", g.u32(), (g.between(1, 50),
                                       g.choice((40, 100, 500, 2000)),
                                       g.choice((0, 10, 100, 1000)), s))

    # Single process and full table.
    for params in ((1, d0, m0, s0), (1, 40, 0, 8), (1, U32_MAX, 10, 64),
                   (50, d0, m0, s0), (50, 40, 50, 16), (50, 2000, 300, 32)):
        for _ in range(3):
            add("process count %d" % params[0], g.u32(), params)

    # Repeated Start: the random source carries over from run to run.
    for runs in (2, 3):
        add("repeated runs, defaults seed 1", 1, runs=runs)
        add("repeated runs, heavy", HEAVY_SEED, (50, 41, 10, 9), runs)
        for _ in range(5):
            add("repeated runs", g.u32(), random_params(g), runs)

    # Mixed parameter sets fill the table up to the requested size.
    while len(cases) < total:
        add("mixed", g.u32(), random_params(g),
            g.choice((1, 1, 1, 1, 2, 3)))
    return cases[:total]


def split_lines(data):
    """Lines with their terminators, so that a wrong ending shows up."""
    return data.splitlines(keepends=True)


def describe_mismatch(expected, actual):
    exp_lines, act_lines = split_lines(expected), split_lines(actual)
    for i in range(max(len(exp_lines), len(act_lines))):
        e = exp_lines[i] if i < len(exp_lines) else None
        a = act_lines[i] if i < len(act_lines) else None
        if e != a:
            return i + 1, show(e), show(a)
    return None


def show(line):
    if line is None:
        return "<end of file>"
    return repr(line.decode("cp1251", errors="backslashreplace"))


def run_cli(cli, case, paths):
    """Runs vorlik-cli; returns ({option: bytes} or None, problem or None).

    paths maps "-o" and each trace option asked for to its file.
    """
    cmd = [cli] + case.args()
    for option, path in paths.items():
        cmd += [option, path]
    try:
        proc = subprocess.run(cmd, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE)
    except OSError as exc:
        return None, "cannot start %s: %s" % (cli, exc)
    if proc.returncode != 0:
        err = proc.stderr.decode("utf-8", errors="replace").strip()
        return None, "vorlik-cli exited with %d%s" % (
            proc.returncode, (": " + err) if err else "")
    files = {}
    for option, path in paths.items():
        try:
            with open(path, "rb") as f:
                files[option] = f.read()
        except OSError as exc:
            return None, "vorlik-cli wrote no %s file: %s" % (option, exc)
    return files, None


def json_problem(data):
    """None if every line is one JSON object; otherwise what is wrong."""
    if data and not data.endswith(b"\n"):
        return "the last line has no line feed"
    for number, line in enumerate(data.split(b"\n")[:-1], 1):
        try:
            value = json.loads(line.decode("utf-8"))
        except ValueError as exc:
            return "line %d is not JSON (%s): %r" % (number, exc, line[:200])
        if not isinstance(value, dict):
            return "line %d is not a JSON object: %r" % (number, line[:200])
    return None


def expected_files(case, with_trace):
    """The model's bytes for each file of the case; raises LineLimitExceeded."""
    if not with_trace:
        log = vorlik_model.simulate(case.seed, case.n, case.d, case.m,
                                    case.s, case.runs)[-1]
        return {"-o": log}
    played = vorlik_model.simulate_trace(case.seed, case.n, case.d, case.m,
                                         case.s, case.runs)
    runs = [(vorlik_trace.RunInfo(k, case.seed, case.n, case.d, case.m,
                                  case.s), events)
            for k, (_, events) in enumerate(played, 1)]
    files = {"-o": played[-1][0]}
    for option, _, render in EXPORTS:
        files[option] = render(runs).encode("ascii")
    return files


def first_difference(option, expected, actual):
    """(line, model's, cli's) of the first differing line of one file."""
    if option == "-o":
        return describe_mismatch(expected, actual)
    exp_lines = expected.splitlines(keepends=True)
    act_lines = actual.splitlines(keepends=True)
    for i in range(max(len(exp_lines), len(act_lines))):
        e = exp_lines[i] if i < len(exp_lines) else None
        a = act_lines[i] if i < len(act_lines) else None
        if e != a:
            return (i + 1, "<end of file>" if e is None else repr(e),
                    "<end of file>" if a is None else repr(a))
    return None


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cli", required=True, help="path to vorlik-cli")
    ap.add_argument("--cases", type=int, default=300,
                    help="size of the case table (default 300)")
    ap.add_argument("--keep-going", action="store_true",
                    help="report every mismatch instead of stopping")
    ap.add_argument("--no-trace", action="store_true",
                    help="compare the logs only, not the trace exports")
    args = ap.parse_args(argv)

    with_trace = not args.no_trace

    passed = failed = skipped = 0
    with tempfile.TemporaryDirectory(prefix="vorlik-crosscheck-") as tmp:
        paths = {"-o": os.path.join(tmp, "cli.out")}
        if with_trace:
            for option, name, _ in EXPORTS:
                paths[option] = os.path.join(tmp, name)
        for number, case in enumerate(build_cases(args.cases), 1):
            try:
                expected = expected_files(case, with_trace)
            except vorlik_model.LineLimitExceeded as exc:
                print("case %d skipped (%s): %s" % (number, exc, case))
                skipped += 1
                continue
            for path in paths.values():
                if os.path.exists(path):
                    os.remove(path)
            actual, problem = run_cli(args.cli, case, paths)
            if problem is None and "--events" in actual:
                bad_json = json_problem(actual["--events"])
                if bad_json is not None:
                    problem = "--events: " + bad_json
            differing = [] if actual is None else [
                option for option in paths
                if actual[option] != expected[option]]
            if problem is None and not differing:
                passed += 1
                continue
            failed += 1
            print("case %d FAILED: %s" % (number, case))
            if problem is not None:
                print("  %s" % problem)
            for option in differing:
                line, exp, act = first_difference(option, expected[option],
                                                  actual[option])
                print("  %s: first difference at line %d" % (option, line))
                print("    model: %s" % exp)
                print("    cli:   %s" % act)
            if not args.keep_going:
                break

    summary = "%d passed, %d failed" % (passed, failed)
    if skipped:
        summary += ", %d skipped" % skipped
    print(summary)
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
