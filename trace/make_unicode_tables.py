#!/usr/bin/env python3
"""Writes the tables of canonical normalisation (NFC) as C++ from the Unicode data files.

Usage:
    python3 make_unicode_tables.py UnicodeData.txt CompositionExclusions.txt OUT.inc

The tables, each sorted by code point:
- kCombiningClasses: {code point, canonical combining class} for every class other than 0;
- kDecompositions: {code point, offset, length} into kDecompositionData, the full canonical
  decomposition (applied again until nothing decomposes); Hangul syllables are left to the
  algorithm;
- kCompositions: {first, second, composite} for each primary composite, that is each
  canonical pair decomposition that is not excluded from composition (CompositionExclusions,
  singletons and non-starter decompositions: the Full_Composition_Exclusion property).
"""

import sys


def read_unicode_data(path):
    ccc = {}
    decomposition = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            if len(fields) < 6:
                continue
            cp = int(fields[0], 16)
            if int(fields[3]) != 0:
                ccc[cp] = int(fields[3])
            d = fields[5].strip()
            if d and not d.startswith("<"):
                decomposition[cp] = [int(x, 16) for x in d.split()]
    return ccc, decomposition


def read_exclusions(path):
    excluded = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                excluded.add(int(line, 16))
    return excluded


def full(cp, decomposition):
    if cp not in decomposition:
        return [cp]
    out = []
    for c in decomposition[cp]:
        out.extend(full(c, decomposition))
    return out


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    ccc, decomposition = read_unicode_data(sys.argv[1])
    excluded = read_exclusions(sys.argv[2])
    out = ["// Made by trace/make_unicode_tables.py from the Unicode data files; do not edit.",
           "// clang-format off", ""]
    out.append("constexpr CombiningClass kCombiningClasses[] = {")
    out.extend("    {0x%04X, %d}," % (cp, c) for cp, c in sorted(ccc.items()))
    out.append("};")
    data = []
    entries = []
    for cp in sorted(decomposition):
        d = full(cp, decomposition)
        entries.append("    {0x%04X, %d, %d}," % (cp, len(data), len(d)))
        data.extend(d)
    out.append("constexpr Decomposition kDecompositions[] = {")
    out.extend(entries)
    out.append("};")
    out.append("constexpr char32_t kDecompositionData[] = {")
    for i in range(0, len(data), 12):
        out.append("    " + " ".join("0x%04X," % c for c in data[i:i + 12]))
    out.append("};")
    pairs = []
    for cp, d in decomposition.items():
        if len(d) != 2 or cp in excluded or ccc.get(cp, 0) != 0 or ccc.get(d[0], 0) != 0:
            continue
        pairs.append((d[0], d[1], cp))
    out.append("constexpr Composition kCompositions[] = {")
    out.extend("    {0x%04X, 0x%04X, 0x%04X}," % p for p in sorted(pairs))
    out.append("};")
    out.append("// clang-format on")
    with open(sys.argv[3], "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
