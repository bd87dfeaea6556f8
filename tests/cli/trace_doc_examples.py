#!/usr/bin/env python3
"""Checks that the examples of a doc (docs/trace.md, docs/quiz.md) are what the
runner writes today.

Usage:
    python3 trace_doc_examples.py --cli PATH_TO_vorlik-cli --doc PATH_TO_trace.md

Each example block is announced by a comment line
    <!-- example: OUTPUT ARGS... -->
where OUTPUT is events, stats, totals, summary, english, explain, worksheet or
quiz-json and ARGS are the runner's run options (with --quiz N for the last two). A "..." line stands for lines left out; the lines
between two of them must be consecutive lines of that output, and these runs
must come in the same order. Ends with "P passed, F failed".
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

MARK = re.compile(r"^<!-- example: ([\w-]+) (.*) -->$")


def examples(doc):
    """(output, args, lines) for each announced block."""
    found = []
    lines = doc.split("\n")
    for i, line in enumerate(lines):
        m = MARK.match(line)
        if not m:
            continue
        if i + 1 >= len(lines) or not lines[i + 1].startswith("```"):
            raise ValueError("example mark without a block: " + line)
        end = lines.index("```", i + 2)
        found.append((m.group(1), m.group(2).split(), lines[i + 2:end]))
    return found


def output(cli, kind, args, tmp):
    """The text of one output of the runner for args (CR LF read as LF)."""
    path = os.path.join(tmp, "out")
    extra = {
        "events": ["--events", path],
        "stats": ["--stats", path],
        "totals": ["--totals", path],
        "summary": ["--summary"],
        "english": ["--print", "--lang", "en"],
        "explain": ["--print", "--explain"],
        "worksheet": [],
        "quiz-json": ["--quiz-json", path],
    }[kind]
    proc = subprocess.run([cli] + args + ["-o", os.path.join(tmp, "log")] + extra,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
    if kind in ("summary", "english", "explain", "worksheet"):
        text = proc.stdout
    else:
        with open(path, "rb") as f:
            text = f.read()
    return text.decode("utf-8").replace("\r\n", "\n").split("\n")


def in_order(wanted, lines):
    """None if every run of wanted between "..." lines is a run of consecutive
    lines, the runs in order; else the first wanted line that is not where the
    example has it."""
    at = 0
    groups = [[]]
    for w in wanted:
        if w == "...":
            groups.append([])
        else:
            groups[-1].append(w)
    for group in filter(None, groups):
        matched = 0  # the longest start of group found so far
        for start in range(at, len(lines)):
            n = 0
            while (n < len(group) and start + n < len(lines)
                   and lines[start + n] == group[n]):
                n += 1
            if n == len(group):
                at = start + n
                break
            matched = max(matched, n)
        else:
            return group[matched]
    return None


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cli", required=True)
    ap.add_argument("--doc", required=True)
    args = ap.parse_args(argv)
    with open(args.doc, encoding="utf-8") as f:
        blocks = examples(f.read())
    passed = failed = 0
    with tempfile.TemporaryDirectory(prefix="vorlik-doc-") as tmp:
        for kind, run_args, wanted in blocks:
            missing = in_order(wanted, output(args.cli, kind, run_args, tmp))
            if missing is None:
                passed += 1
                continue
            failed += 1
            print("example %s %s: the runner does not write %r there"
                  % (kind, " ".join(run_args), missing))
    if not blocks:
        print("no examples found in %s" % args.doc)
        failed += 1
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
