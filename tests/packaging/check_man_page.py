#!/usr/bin/env python3
"""Checks a generated man page against its program: the page renders without a single groff
warning, man-db finds its NAME line, every option that --help names is in the page, and each
option's description is one paragraph of the page, as whole as in --help."""

import argparse
import os
import re
import shutil
import subprocess
import sys

# An option: one dash and a letter, or two dashes and a word; not the tail of a hyphenated
# word such as "round-robin" or "vorlik-cli".
OPTION = re.compile(r"(?<![\w-])(--[A-Za-z][\w-]*|-[A-Za-z])\b")


# An option line of --help: a few blanks, the options, two blanks or more, the description.
OPTION_LINE = re.compile(r"^ {1,10}-\S.*?(?: {2,}(\S.*))?$")


def run(argv, env=None):
    return subprocess.run(argv, capture_output=True, text=True, env=env, check=False)


def options(text):
    return set(OPTION.findall(text))


def descriptions(help_text):
    """The description of each option of --help, its lines joined: an option line followed by
    the indented lines up to the next option or a blank line."""
    found = []
    current = None
    for line in help_text.splitlines():
        match = OPTION_LINE.match(line)
        if match:
            current = [match.group(1) or ""]
            found.append(current)
        elif current is not None and line.startswith(" ") and line.strip():
            current.append(line.strip())
        else:
            current = None
    return [normalised(" ".join(parts)) for parts in found if " ".join(parts).strip()]


def normalised(text):
    return " ".join(text.split())


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("program")
    parser.add_argument("page")
    args = parser.parse_args()
    failures = []

    # -ww turns on every warning; -z renders without writing the output.
    lint = run(["groff", "-man", "-Tutf8", "-ww", "-z", args.page])
    if lint.returncode != 0 or lint.stderr:
        failures.append(f"groff warns about {args.page}:\n{lint.stderr}")

    if shutil.which("lexgrog"):
        whatis = run(["lexgrog", args.page])
        if whatis.returncode != 0:
            failures.append(f"lexgrog finds no NAME line in {args.page}:\n{whatis.stdout}{whatis.stderr}")

    # A wide line and no hyphenation, so that no option is broken across lines; -P-cbou
    # leaves plain text without bold or underline.
    rendered = run(["groff", "-man", "-Tutf8", "-rLL=400n", "-rHY=0", "-P-cbou", args.page])
    if rendered.returncode != 0:
        failures.append(f"groff cannot render {args.page}:\n{rendered.stderr}")
    # groff prints \- as a minus sign, a hyphen as U+2010 and quotes as curly ones.
    page_text = rendered.stdout
    for glyph, plain in (("\u2212", "-"), ("\u2010", "-"), ("\u2019", "'"), ("\u2018", "`")):
        page_text = page_text.replace(glyph, plain)
    paragraphs = [normalised(p) for p in re.split(r"\n\s*\n", page_text)]

    env = dict(os.environ, LC_ALL="C.UTF-8", LANGUAGE="", QT_QPA_PLATFORM="offscreen")
    helped = run([args.program, "--help"], env=env)
    if helped.returncode != 0 or not helped.stdout:
        failures.append(f"{args.program} --help failed ({helped.returncode}):\n{helped.stderr}")
    wanted = options(helped.stdout)
    missing = sorted(wanted - options(page_text))
    if missing:
        failures.append(f"{args.page} lacks options of --help: {' '.join(missing)}")
    # help2man takes a line for a new paragraph when its indent is not the one it expects, so
    # a description that --help wraps may come apart in the page.
    for description in descriptions(helped.stdout):
        if not any(description in p for p in paragraphs):
            failures.append(f"{args.page} breaks up or lacks the description \"{description}\"")
    # The document that --help points to is in SEE ALSO.
    doc = re.search(r"^How the simulation works: (\S+)$", helped.stdout, re.M)
    see_also = page_text.partition("\nSEE ALSO\n")[2]
    if not doc:
        failures.append(f"{args.program} --help does not end by naming how the simulation works")
    elif doc.group(1) not in see_also:
        failures.append(f"{args.page} lacks {doc.group(1)} in SEE ALSO")

    # The licence stays on a line of its own, as --version prints it.
    versioned = run([args.program, "--version"], env=env)
    licence = [line for line in versioned.stdout.splitlines() if line.startswith("License ")]
    page_lines = [line.strip() for line in page_text.splitlines()]
    for line in licence:
        if not any(p.startswith(line) for p in page_lines):
            failures.append(f"{args.page} runs \"{line}\" into the line before it")

    if not wanted and not failures:
        failures.append(f"no options found in the --help of {args.program}")

    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
