#!/usr/bin/env python3
"""Times the window program on a real X server, as a person sees it.

Starts Xvfb (a fixed screen) with openbox, and for each sample a fresh
`vorlik --seed 3790209704 --explorer` in a new working directory, types the heavy run's
four numbers into the main window with XTest and presses Enter on Start. The time runs from
the X server's time of the key press to the last repaint on the screen that follows it (the
server's DAMAGE notifications, in ms), once the screen has been still for --quiet-ms.
Each sample is a fresh program, so that each Start plays the heavy run (later Starts of one
program play other, lighter runs); its vorlik.out is checked against vorlik-cli's. With
--same-program one program takes all the Starts of a place instead: the first plays the heavy
run, the others the runs that follow it on the same random sequence (about 2,300 lines each
instead of 3,192), each replacing the run the explorer shows.

Measured: Start on disk, Start on tmpfs (the working directory holds vorlik.out, which is
fsynced before the first repaint), and Right-key steps in the run explorer with its event
table focused. Prints min / median / p95 / p99 / max (nearest rank) of each, and of the
program's own processor time over each sample.

Exit status: 0 when measured, 1 with --check when a goal is missed, 2 when it could not
measure (a program or extension missing, a window that never came, a wrong log).
A benchmark: the tests never run it.
"""

import argparse
import math
import os
import secrets
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HEAVY_SEED = "3790209704"
HEAVY_FIELDS = ("50", "41", "10", "9")  # processes, duration, memory, segment
START_GOAL_MS = 40  # p95 of Start to painted
STEP_GOAL_MS = 2  # p95 of a Right-key step


class CannotMeasure(Exception):
    pass


def nearest_rank(sorted_values, fraction):
    rank = max(1, math.ceil(fraction * len(sorted_values)))
    return sorted_values[rank - 1]


def summary(values):
    v = sorted(values)
    return {
        "n": len(v),
        "min": v[0],
        "median": nearest_rank(v, 0.5) if len(v) % 2 else (v[len(v) // 2 - 1] + v[len(v) // 2]) / 2,
        "p95": nearest_rank(v, 0.95),
        "p99": nearest_rank(v, 0.99),
        "max": v[-1],
    }


def fs_type(path):
    result = subprocess.run(["stat", "-f", "-c", "%T", str(path)], capture_output=True, text=True)
    return result.stdout.strip() if result.returncode == 0 else "unknown"


class Session:
    """The X server, the window manager and the files of one benchmark run."""

    def __init__(self, args, tools):
        self.args = args
        self.tools = tools
        self.temp = Path(tempfile.mkdtemp(prefix="vorlik-display-bench-"))
        self.processes = []
        self.env = None

    def start_display(self):
        auth = self.temp / "Xauthority"
        cookie = secrets.token_hex(16)
        # The server takes every cookie of its -auth file, whatever display it names;
        # the client's entry for the real display number is added once that is known.
        self.xauth(auth, ":9999", cookie)
        read_end, write_end = os.pipe()
        xvfb = self.spawn(
            [self.tools["Xvfb"], "-displayfd", str(write_end), "-screen", "0",
             self.args.screen, "-nolisten", "tcp", "-auth", str(auth)],
            "xvfb.log", pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            ready, _, _ = select.select([read_end], [], [], max(0.0, left))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                os.close(read_end)
                raise CannotMeasure("Xvfb did not start: " + self.log_tail("xvfb.log"))
            number += chunk
        os.close(read_end)
        display = ":" + number.decode().strip()
        self.xauth(auth, display, cookie)
        self.env = dict(os.environ)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.update(DISPLAY=display, XAUTHORITY=str(auth), QT_QPA_PLATFORM="xcb")
        self.spawn([self.tools["openbox"], "--sm-disable"], "openbox.log")
        self.probe(["wait-wm"], "openbox did not come up: " + self.log_tail("openbox.log"))
        return display

    def xauth(self, auth, display, cookie):
        result = subprocess.run(
            [self.tools["xauth"], "-q", "-f", str(auth), "add", display, "MIT-MAGIC-COOKIE-1",
             cookie], capture_output=True, text=True)
        if result.returncode != 0:
            raise CannotMeasure("xauth failed: " + result.stderr.strip())

    def spawn(self, command, log_name, cwd=None, env=None, pass_fds=()):
        log = open(self.temp / log_name, "ab")
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                   cwd=cwd, env=env or self.env, pass_fds=pass_fds)
        log.close()
        self.processes.append(process)
        return process

    def log_tail(self, log_name):
        try:
            text = (self.temp / log_name).read_text(errors="replace").strip()
        except OSError:
            return "(no output)"
        return text[-600:] if text else "(no output)"

    def probe(self, arguments, failure):
        try:
            result = subprocess.run([self.tools["probe"], *arguments], env=self.env,
                                    stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                    timeout=600)
        except subprocess.TimeoutExpired:
            raise CannotMeasure(failure + ": the probe took more than 10 minutes") from None
        if result.returncode != 0:
            raise CannotMeasure(failure + (": " + result.stderr.strip() if result.stderr else ""))
        return result.stdout

    def expected_log(self, runs):
        """What vorlik.out holds after runs Starts: the last run's log."""
        directory = Path(tempfile.mkdtemp(prefix="expected-", dir=self.temp))
        command = [self.tools["vorlik-cli"], "--seed", HEAVY_SEED, "-n", HEAVY_FIELDS[0],
                   "-d", HEAVY_FIELDS[1], "-m", HEAVY_FIELDS[2], "-s", HEAVY_FIELDS[3],
                   "--runs", str(runs)]
        result = subprocess.run(command, cwd=directory, capture_output=True)
        if result.returncode != 0:
            raise CannotMeasure("vorlik-cli failed: " + result.stderr.decode(errors="replace"))
        return (directory / "vorlik.out").read_bytes()

    def one_launch(self, place, expected, starts, steps):
        """A fresh program in a fresh directory under place: starts Starts, then steps."""
        work = Path(tempfile.mkdtemp(prefix="vorlik-display-bench-", dir=place))
        home = Path(tempfile.mkdtemp(prefix="home-", dir=self.temp))
        (home / "runtime").mkdir(mode=0o700)
        env = dict(self.env, XDG_CONFIG_HOME=str(home / "config"),
                   XDG_CACHE_HOME=str(home / "cache"), XDG_RUNTIME_DIR=str(home / "runtime"))
        program = self.spawn([self.tools["vorlik"], "--seed", HEAVY_SEED, "--explorer"],
                             "vorlik.log", cwd=work, env=env)
        try:
            output = self.probe(
                ["measure", "--pid", str(program.pid), "--fields", ",".join(HEAVY_FIELDS),
                 "--starts", str(starts), "--steps", str(steps), "--quiet-ms", str(self.args.quiet_ms)],
                "measuring failed (vorlik's output: " + self.log_tail("vorlik.log") + ")")
            saved = (work / "vorlik.out").read_bytes() if (work / "vorlik.out").exists() else b""
            if saved != expected:
                raise CannotMeasure(
                    "the Starts did not save the expected run (%d bytes instead of %d): the "
                    "fields were not typed as expected" % (len(saved), len(expected)))
        finally:
            stop(program)
            self.processes.remove(program)
            shutil.rmtree(work, ignore_errors=True)
            shutil.rmtree(home, ignore_errors=True)
        samples = {"start": [], "step": []}
        for line in output.splitlines():
            kind, total, explorer, cpu = line.split()
            samples[kind].append((int(total), float(cpu), int(explorer)))
        return samples

    def close(self):
        for process in reversed(self.processes):
            stop(process)
        self.processes.clear()
        if self.args.keep_logs:
            print("logs kept in", self.temp, file=sys.stderr)
        else:
            shutil.rmtree(self.temp, ignore_errors=True)


def stop(process):
    if process.poll() is not None:
        return
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def find_tools(build):
    tools = {
        "vorlik": build / "ui" / "vorlik",
        "vorlik-cli": build / "cli" / "vorlik-cli",
        "probe": build / "bench" / "display" / "vorlik-display-probe",
    }
    missing = [str(path) for path in tools.values() if not os.access(path, os.X_OK)]
    for name in ("Xvfb", "openbox", "xauth"):
        found = shutil.which(name)
        if found is None:
            missing.append(name)
        tools[name] = found
    if missing:
        raise CannotMeasure(
            "missing: " + ", ".join(missing) + " (scripts/install-deps.sh installs the "
            "packages; cmake --build --preset default builds the programs, and builds the probe "
            "only when the X11 development files were there at configure time)")
    return tools


def print_table(rows):
    print("%-34s %5s %8s %8s %8s %8s %8s" % ("ms", "n", "min", "median", "p95", "p99", "max"))
    for name, values in rows:
        if not values:
            continue
        s = summary(values)
        print("%-34s %5d %8.1f %8.1f %8.1f %8.1f %8.1f" %
              (name, s["n"], s["min"], s["median"], s["p95"], s["p99"], s["max"]))


def main():
    root = Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", type=Path, default=root / "build",
                        help="the build directory (default: build/ of the repository)")
    parser.add_argument("--starts", type=int, default=30, help="Starts on each of disk and tmpfs")
    parser.add_argument("--steps", type=int, default=200, help="Right-key steps in the explorer")
    parser.add_argument("--quiet-ms", type=int, default=150,
                        help="a sample ends after this long without repaint (default 150)")
    parser.add_argument("--screen", default="1600x1000x24", help="Xvfb's screen")
    parser.add_argument("--disk-dir", type=Path, default=None,
                        help="where the on-disk working directories go (default: the build "
                             "directory)")
    parser.add_argument("--tmpfs-dir", type=Path, default=Path("/dev/shm"),
                        help="where the tmpfs working directories go (default /dev/shm)")
    parser.add_argument("--same-program", action="store_true",
                        help="all Starts of a place in one program (later runs are lighter)")
    parser.add_argument("--check", action="store_true",
                        help="exit 1 when a goal is missed")
    parser.add_argument("--samples", type=Path, default=None,
                        help="also write every sample to this CSV file")
    parser.add_argument("--keep-logs", action="store_true",
                        help="keep the server's, openbox's and vorlik's output")
    args = parser.parse_args()
    if args.starts < 1 or args.steps < 0 or args.quiet_ms < 1:
        parser.error("--starts must be at least 1, --steps at least 0, --quiet-ms at least 1")
    disk = args.disk_dir or args.build

    session = None
    try:
        tools = find_tools(args.build)
        for label, place, want_tmpfs in (("disk", disk, False), ("tmpfs", args.tmpfs_dir, True)):
            if not place.is_dir():
                raise CannotMeasure("no directory %s for the %s runs" % (place, label))
            if (fs_type(place) == "tmpfs") != want_tmpfs:
                print("warning: %s (%s) is on %s" % (place, label, fs_type(place)),
                      file=sys.stderr)
        session = Session(args, tools)
        display = session.start_display()
        launches = 1 if args.same_program else args.starts
        starts = args.starts // launches
        expected = session.expected_log(starts)
        print("Xvfb %s (%s) with openbox; vorlik --seed %s, fields %s; quiet %d ms; %s; "
              "load average %.1f on %d cores (the figures need an idle machine)" %
              (display, args.screen, HEAVY_SEED, " ".join(HEAVY_FIELDS), args.quiet_ms,
               "one program per place" if args.same_program else "a fresh program per Start",
               os.getloadavg()[0], os.cpu_count()), file=sys.stderr)
        results = {}
        for label, place in (("disk", disk), ("tmpfs", args.tmpfs_dir)):
            results[label] = []
            for i in range(launches):
                steps = args.steps if label == "disk" and i == launches - 1 else 0
                samples = session.one_launch(place, expected, starts, steps)
                results[label] += samples["start"]
                if steps:
                    results["step"] = samples["step"]
            print("  %d Starts on %s (%s) done" % (args.starts, label, fs_type(place)),
                  file=sys.stderr)
    except CannotMeasure as e:
        print("run-display-bench: cannot measure: %s" % e, file=sys.stderr)
        return 2
    finally:
        if session is not None:
            session.close()

    if args.samples:
        with open(args.samples, "w") as out:
            out.write("kind,place,total_ms,explorer_ms,cpu_ms\n")
            for label, kind in (("disk", "start"), ("tmpfs", "start"), ("step", "step")):
                for total, cpu, explorer in results.get(label, []):
                    place = "disk" if label == "step" else label
                    out.write("%s,%s,%d,%d,%.1f\n" % (kind, place, total, explorer, cpu))

    rows = []
    for label in ("disk", "tmpfs"):
        rows.append(("Start to painted, " + label, [t for t, _, _ in results[label]]))
        rows.append(("  to the explorer's last paint", [e for _, _, e in results[label]]))
        rows.append(("  program CPU", [c for _, c, _ in results[label]]))
    rows.append(("Right key to painted", [t for t, _, _ in results.get("step", [])]))
    rows.append(("  program CPU", [c for _, c, _ in results.get("step", [])]))
    print_table(rows)

    missed = []
    for label in ("disk", "tmpfs"):
        p95 = summary([t for t, _, _ in results[label]])["p95"]
        if p95 > START_GOAL_MS:
            missed.append("Start on %s p95 %d ms > %d ms" % (label, p95, START_GOAL_MS))
    if results.get("step"):
        p95 = summary([t for t, _, _ in results["step"]])["p95"]
        if p95 > STEP_GOAL_MS:
            missed.append("step p95 %d ms > %d ms" % (p95, STEP_GOAL_MS))
    print("goals (p95): Start to painted <= %d ms, step <= %d ms: %s" %
          (START_GOAL_MS, STEP_GOAL_MS, "missed: " + "; ".join(missed) if missed else "met"))
    return 1 if missed and args.check else 0


if __name__ == "__main__":
    sys.exit(main())
