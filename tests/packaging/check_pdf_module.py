#!/usr/bin/env python3
"""Installs the build into a scratch prefix, moves the installed tree out of the build tree
and checks the handouts' PDF module there: the programs do not link cairo, pango, fontconfig
or harfbuzz; the installed runner finds its module beside it and writes the very bytes of
the build's runner; and without the module a handout is refused with its path and exit 1,
leaving the files as they were, while everything else still works."""

import argparse
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

DRAWING_LIBRARIES = re.compile(r"lib(cairo|pango|fontconfig|harfbuzz)")
HANDOUT = ["--seed", "7", "--quiz", "3", "--handout", "h.pdf", "--handout-key", "k.pdf"]


def run(argv, cwd):
    return subprocess.run(argv, cwd=cwd, capture_output=True, check=False)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--prefix", required=True, help="scratch prefix in the build tree")
    parser.add_argument("--cli", required=True, help="the build tree's vorlik-cli")
    parser.add_argument("--bindir", required=True, help="CMAKE_INSTALL_BINDIR")
    parser.add_argument("--module", required=True, help="the module, relative to the prefix")
    parser.add_argument("programs", nargs="+", help="installed programs, relative to the prefix")
    args = parser.parse_args()
    prefix = pathlib.Path(args.prefix)
    shutil.rmtree(prefix, ignore_errors=True)
    install = subprocess.run([args.cmake, "--install", args.build, "--prefix", str(prefix)],
                             capture_output=True, text=True, check=False)
    if install.returncode != 0:
        print(f"cmake --install failed:\n{install.stdout}{install.stderr}", file=sys.stderr)
        return 1

    failures = []
    with tempfile.TemporaryDirectory(prefix="vorlik-pdf-module-") as scratch:
        # Outside the build tree, where the build's own copy of the module is out of reach.
        tree = pathlib.Path(scratch) / "tree"
        shutil.copytree(prefix, tree, symlinks=True)
        work = pathlib.Path(scratch) / "work"
        reference = pathlib.Path(scratch) / "reference"
        work.mkdir()
        reference.mkdir()

        for program in args.programs:
            dynamic = subprocess.run(["readelf", "-d", str(tree / program)], capture_output=True,
                                     text=True, check=True).stdout
            needed = [line for line in dynamic.splitlines() if "(NEEDED)" in line]
            linked = [line.split("[")[-1].rstrip("]") for line in needed
                      if DRAWING_LIBRARIES.search(line)]
            if linked:
                failures.append(f"{program} links {', '.join(linked)} at start")

        cli = str(tree / args.bindir / "vorlik-cli")
        module = tree / args.module
        if not module.is_file():
            failures.append(f"not installed: {args.module}")
        expected = run([args.cli, *HANDOUT], reference)
        got = run([cli, *HANDOUT], work)
        if expected.returncode != 0 or got.returncode != 0:
            failures.append(f"a handout failed: {expected.stderr!r} {got.stderr!r}")
        for name in ("h.pdf", "k.pdf"):
            if (work / name).read_bytes() != (reference / name).read_bytes():
                failures.append(f"the installed runner's {name} differs from the build's")

        # Without the module: refused before any file changes, naming the module's path.
        module.rename(module.with_name("moved.so"))
        (work / "h.pdf").write_bytes(b"old")
        (work / "k.pdf").unlink()
        refused = run([cli, *HANDOUT], work)
        message = f"vorlik-cli: cannot write a PDF: its module {module} is missing"
        if refused.returncode != 1 or not refused.stderr.decode().startswith(message):
            failures.append(f"without the module: status {refused.returncode}, "
                            f"{refused.stderr!r}; expected 1 and {message!r}")
        if (work / "h.pdf").read_bytes() != b"old" or (work / "k.pdf").exists():
            failures.append("without the module, the handout files changed")
        roster = work / "roster.txt"
        roster.write_text("Anna\n", encoding="utf-8")
        klass = run([cli, "--roster", "roster.txt", "--class-dir", "class", "--quiz", "2"], work)
        if klass.returncode != 1 or (work / "class").exists():
            failures.append(f"without the module, --class-dir: status {klass.returncode}, "
                            f"the folder {'made' if (work / 'class').exists() else 'absent'}")
        for argv in (["--version"], ["--seed", "7", "--quiz", "3"], ["--seed", "7", "-o", "-"]):
            plain = run([cli, *argv], work)
            if plain.returncode != 0 or not plain.stdout:
                failures.append(f"without the module, {' '.join(argv)}: status {plain.returncode}")

    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
