#!/usr/bin/env python3
"""Checks trace::ToNfc against the Unicode normalisation conformance test.

Usage:
    python3 nfc_conformance.py --tool PATH_TO_vorlik_nfc_tool --data NormalizationTest.txt.bz2

For every line of the test file, with columns c1;c2;c3;c4;c5: NFC(c1) = NFC(c2) = NFC(c3)
= c2 and NFC(c4) = NFC(c5) = c4. Also every code point that the file does not list must
come back as it is (part 1's rule). Ends with "P passed, F failed".
"""

import argparse
import bz2
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--data", required=True)
    args = parser.parse_args()
    with bz2.open(args.data, "rt", encoding="utf-8") as f:
        lines = f.read().splitlines()
    inputs, wanted = [], []
    listed = set()
    part1 = False
    for line in lines:
        if line.startswith("@Part"):
            part1 = line.startswith("@Part1")
            continue
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        cols = ["".join(chr(int(x, 16)) for x in c.split()) for c in line.split(";")[:5]]
        if part1:
            listed.add(ord(cols[0]))
        for source, nfc in ((cols[0], cols[1]), (cols[1], cols[1]), (cols[2], cols[1]),
                            (cols[3], cols[3]), (cols[4], cols[3])):
            inputs.append(source)
            wanted.append(nfc)
    for cp in range(0x10FFFF + 1):
        if cp in listed or 0xD800 <= cp <= 0xDFFF or cp in (0x0A, 0x0D) or cp in (0x85, 0x2028, 0x2029):
            continue
        inputs.append(chr(cp))
        wanted.append(chr(cp))
    text = "\n".join(inputs) + "\n"
    result = subprocess.run([args.tool], input=text.encode("utf-8"), capture_output=True,
                            check=True)
    got = result.stdout.decode("utf-8").split("\n")[:-1]
    failed = 0
    if len(got) != len(inputs):
        print("the tool wrote %d lines for %d" % (len(got), len(inputs)))
        failed += 1
    for source, want, have in zip(inputs, wanted, got):
        if want != have:
            failed += 1
            if failed <= 10:
                print("NFC(%s) = %s, not %s" % (
                    " ".join("%04X" % ord(c) for c in source),
                    " ".join("%04X" % ord(c) for c in have),
                    " ".join("%04X" % ord(c) for c in want)))
    print("%d passed, %d failed" % (len(inputs) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
