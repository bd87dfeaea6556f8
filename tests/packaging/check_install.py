#!/usr/bin/env python3
"""Installs the build into a scratch prefix and checks what lands: the expected files, a menu
entry whose program and icon are installed, and (when appstreamcli is there) an AppStream
tree that validates with its menu entry."""

import argparse
import configparser
import pathlib
import shutil
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--desktop", help="installed path of the menu entry")
    parser.add_argument("expected", nargs="+", help="paths relative to the prefix")
    args = parser.parse_args()
    prefix = pathlib.Path(args.prefix)
    shutil.rmtree(prefix, ignore_errors=True)

    install = subprocess.run([args.cmake, "--install", args.build, "--prefix", str(prefix)],
                             capture_output=True, text=True, check=False)
    if install.returncode != 0:
        print(f"cmake --install failed:\n{install.stdout}{install.stderr}", file=sys.stderr)
        return 1
    landed = sorted(str(p.relative_to(prefix)) for p in prefix.rglob("*") if p.is_file())
    print("Installed:\n  " + "\n  ".join(landed))

    failures = [f"not installed: {path}" for path in args.expected if path not in landed]

    if args.desktop:
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(prefix / args.desktop, encoding="utf-8")
        section = entry["Desktop Entry"] if entry.has_section("Desktop Entry") else {}
        program = section.get("Exec", "").split(" ")[0]
        if not any(p == f"bin/{program}" for p in landed):
            failures.append(f"the menu entry runs '{program}', which is not installed in bin/")
        icon = section.get("Icon", "")
        if not any(pathlib.PurePath(p).stem == icon and p.startswith("share/icons/")
                   for p in landed):
            failures.append(f"the menu entry's icon '{icon}' is not installed in share/icons/")

    appstreamcli = shutil.which("appstreamcli")
    if appstreamcli:
        tree = subprocess.run([appstreamcli, "validate-tree", "--no-net", "--strict", "--explain",
                               str(prefix)], capture_output=True, text=True, check=False)
        print(tree.stdout, end="")
        if tree.returncode != 0:
            failures.append(f"appstreamcli validate-tree fails:\n{tree.stderr}")

    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
