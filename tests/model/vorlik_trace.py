#!/usr/bin/env python3
"""Reference model of the run's trace and of the views derived from it.

Takes the events that vorlik_model.Simulation records (one per log line:
kind, Clock, FreeMemory and the kind's fields in export order) and renders
them as the runner's exports:

- JSON Lines: one run record, then one event record per line;
- the per-process statistics CSV (one row per process per run);
- the per-run totals CSV.

The statistics are computed from the events alone, never from the state of
the simulation. All arithmetic is unsigned modulo 2^32.
"""

MASK = 0xFFFFFFFF
FORMAT = "vorlik-trace/1"
JSON_EOL = "\n"
CSV_EOL = "\r\n"  # RFC 4180 ends each record with CR LF

STATS_COLUMNS = ("run", "pid", "created", "ended", "end", "turns", "cpu",
                 "waiting", "turnaround", "segments", "deleted", "reads",
                 "writes", "faults", "swapped", "address_errors")
TOTALS_COLUMNS = ("run", "seed", "processes", "max_duration", "memory_kb",
                  "max_segment_kb", "lines", "end_clock", "finished",
                  "removed", "turns", "faults", "swaps", "shortages",
                  "address_errors", "peak_used_kb", "overcommitted")

# Which column of a process's row counts which of its events.
_COUNTED = {
    "segment-created": "segments",
    "segment-deleted": "deleted",
    "read": "reads",
    "write": "writes",
    "segment-fault": "faults",
    "segment-swapped": "swapped",
    "address-error": "address_errors",
}
# Which column of the totals counts which kind.
_TOTALLED = {
    "turn": "turns",
    "segment-fault": "faults",
    "segment-swapped": "swaps",
    "shortage": "shortages",
    "address-error": "address_errors",
}
_TURN_ENDS = ("quantum-used", "finished", "kill-dequeued")


class RunInfo:
    """What the run record says about one run."""

    __slots__ = ("run", "seed", "processes", "max_duration", "memory_kb",
                 "max_segment_kb")

    def __init__(self, run, seed, processes, max_duration, memory_kb,
                 max_segment_kb):
        self.run = run
        self.seed = seed
        self.processes = processes
        self.max_duration = max_duration
        self.memory_kb = memory_kb
        self.max_segment_kb = max_segment_kb


def _json_value(value):
    if isinstance(value, str):
        # Every text of the format is a plain ASCII name; nothing to escape.
        return '"%s"' % value
    return str(value)


def json_lines(info, events):
    """The run record and the event records of one run, as one text."""
    out = ['{"type":"run","format":"%s","run":%d,"seed":%d,"processes":%d,'
           '"max_duration":%d,"memory_kb":%d,"max_segment_kb":%d}%s'
           % (FORMAT, info.run, info.seed, info.processes, info.max_duration,
              info.memory_kb, info.max_segment_kb, JSON_EOL)]
    head = '{"type":"event","run":%d,"seq":' % info.run
    for seq, (kind, clock, free_kb, fields) in enumerate(events, 1):
        parts = [head, str(seq), ',"kind":"', kind, '","clock":', str(clock),
                 ',"free_kb":', str(free_kb)]
        for name, value in fields:
            parts.append(',"%s":%s' % (name, _json_value(value)))
        parts.append("}" + JSON_EOL)
        out.append("".join(parts))
    return "".join(out)


def process_stats(events):
    """One dict per process, by pid, with the statistics columns but run."""
    procs = {}
    open_turn = {}  # pid -> clock of its turn event, while the turn lasts
    for kind, clock, _free, fields in events:
        if not fields or fields[0][0] != "pid":
            continue
        pid = fields[0][1]
        if kind == "create":
            procs[pid] = {"pid": pid, "created": clock, "ended": 0,
                          "end": "finished", "turns": 0, "cpu": 0,
                          "segments": 0, "deleted": 0, "reads": 0,
                          "writes": 0, "faults": 0, "swapped": 0,
                          "address_errors": 0}
            continue
        row = procs.get(pid)
        if row is None:
            continue
        if kind == "turn":
            row["turns"] += 1
            open_turn[pid] = clock
        elif kind in _TURN_ENDS and pid in open_turn:
            row["cpu"] = (row["cpu"] + clock - open_turn.pop(pid)) & MASK
        if kind == "kill-done":
            row["ended"] = clock
        elif kind == "removal-marked":
            row["end"] = "removed"
        column = _COUNTED.get(kind)
        if column is not None:
            row[column] += 1
    rows = []
    for pid in sorted(procs):
        row = procs[pid]
        row["turnaround"] = (row["ended"] - row["created"]) & MASK
        row["waiting"] = (row["turnaround"] - row["cpu"]) & MASK
        rows.append(row)
    return rows


def run_totals(info, events):
    """The totals row of one run as a dict."""
    row = {"run": info.run, "seed": info.seed, "processes": info.processes,
           "max_duration": info.max_duration, "memory_kb": info.memory_kb,
           "max_segment_kb": info.max_segment_kb, "lines": len(events),
           "end_clock": 0, "finished": 0, "removed": 0, "turns": 0,
           "faults": 0, "swaps": 0, "shortages": 0, "address_errors": 0,
           "peak_used_kb": 0, "overcommitted": 0}
    memory = info.memory_kb
    for kind, clock, free_kb, _fields in events:
        column = _TOTALLED.get(kind)
        if column is not None:
            row[column] += 1
        elif kind == "all-finished":
            row["end_clock"] = clock
        if free_kb <= memory:
            if memory - free_kb > row["peak_used_kb"]:
                row["peak_used_kb"] = memory - free_kb
        else:
            row["overcommitted"] = 1
    for proc in process_stats(events):
        row[proc["end"]] += 1
    return row


def _csv_row(columns, row):
    return ",".join(str(row[c]) for c in columns) + CSV_EOL


def stats_csv(runs):
    """runs: (RunInfo, events) pairs in run order."""
    out = [",".join(STATS_COLUMNS) + CSV_EOL]
    for info, events in runs:
        for proc in process_stats(events):
            proc["run"] = info.run
            out.append(_csv_row(STATS_COLUMNS, proc))
    return "".join(out)


def totals_csv(runs):
    out = [",".join(TOTALS_COLUMNS) + CSV_EOL]
    for info, events in runs:
        out.append(_csv_row(TOTALS_COLUMNS, run_totals(info, events)))
    return "".join(out)


def events_jsonl(runs):
    return "".join(json_lines(info, events) for info, events in runs)
