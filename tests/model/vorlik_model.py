#!/usr/bin/env python3
"""Reference model of a Vorlik simulation run.

Plays the segment manager and round-robin dispatcher exactly as the engine
does and produces the event log as code page 1251 bytes, so that the C++
engine's output can be compared with it byte for byte.

Usage:
    python3 vorlik_model.py --seed S -n N -d MS -m KB -s KB [--runs K]
                            -o FILE [--all-runs-dir DIR]
                            [--events FILE] [--stats FILE] [--totals FILE]

The random source is seeded once with S; K runs are played one after another
on the same random sequence (as repeated presses of Start), and the log of
the last run is written to FILE. With Simulation.record set, every line also
records its event (kind, Clock, FreeMemory, fields); vorlik_trace renders the
events of every run as the runner's JSON Lines and CSV exports.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True
import vorlik_trace  # noqa: E402

MASK = 0xFFFFFFFF
CRLF = "\r\n"
LINE_LIMIT = 2_000_000

# Line formats. Every one ends in "%s", which receives CR LF. The blanks
# between the operation word and the colon differ from format to format and
# are part of the output.
F_HEADER_MEMORY = "Инициализация памяти, доступно %i Кбайт%s"
F_HEADER_AREA = "Рабочая область менеджера сегментов и диспетчера задач: 0 - %i%s"
F_ALL_DONE = "Все процессы завершили работу%s"

F_SELECT = "Select       : Процесс %i выбран на выполнение%s"
F_DEATTACH = "Deattach  : Процесс %i снят с процессора%s"
F_KILL_REMOVED = "Kill            : Процесс %i удален из очереди на выполнение%s"
F_KILL_MFREE = "MFree      : Удаляются все сегменты связанные с процессом %i%s"
F_KILL_TABLE = "Kill            : Удаляется таблица сегментов процесса %i%s"
F_KILL_DELQUEUE = "Kill            : Процесс %i удаляется из очереди на удаление%s"
F_KILL_DONE = "Kill            : Процесс %i завершил работу%s"
F_ADRERR_1 = "INT_AdrErr : Процесс %i, ошибка при обращении к сегменту памяти%s%s"
F_ADRERR_2 = "INT_AdrErr : Процесс %i будет принудительно удален из системы%s"

F_EXEC_REQUEST = "Execute    : Процесс %i сделал запрос на создание сегмента%s"
F_MALLOC_SHORT = "MAlloc      : Отсутствует необходимый объем оперативной памяти%s"
F_MALLOC_NEW = "MAlloc      : Создан новый сегмент %i для процесса %i, размер %iКбайт%s"
F_EXEC_DELETE = "Execute    : Процесс %i удалил сегмент %i, сегмент поставлена на удаление%s"
# The first letter of "Cегмент" is the Latin capital C (byte 0x43).
F_MFREE = "MFree       : Cегмент %i процесса %i удален из памяти%s"
F_LOADSEGM = "LoadSegm: Загрузка сегмента %i для процесса %i%s%s"
F_SWAPSEGM = "SwapSegm    : Откачка сегмента %i процесса %i на диск%s"
D_MFREE_RANGE = " - 1 попытка удалить несуществующий сегмент %i"
D_MFREE_DELETED = " - 2 попытка удалить несуществующий сегмент %i"

F_SEGMERR = "INT_SegmErr : Процесс %i обратился к сегмент %i, находящемуся на диске%s"
F_EXEC_REGAIN = "Execute     : Процесс %i получил процессор%s"
F_MREAD = "MRead     : Процесс %i, чтение: сегмент %i смещение %i%s"
F_MWRITE = "MWrite     : Процесс %i, запись: сегмент %i смещение %i%s"
D_READ_OFFSET = " - при чтении, смещение превысило рамер сегмента"
D_READ_MISSING = " - попытка чтения несуществующего сегмента"
D_WRITE_OFFSET = " - при записи, смещение превысило рамер сегмента"
D_WRITE_MISSING = " - попытка записи несуществующего сегмента"

F_CREATE_BEGIN = "Create      : Создание ТС и БУП процесса %i%s"
F_CREATE_QUEUED = "Create       : Процесс %i добавлен в очередь на выполнение%s"
F_EXEC_GOT = "Execute    : Процесс %i получил процессор, время %i%s"
F_EXEC_QUANTUM = "Execute    : Процесс %i исчерпал выделенный квант времени, время %i%s"
F_EXEC_FINISHED = "Execute    : Процесс %i завершил работу, время %i%s"

SUFFIX_CODE = ", сегмент кода"
SUFFIX_DATA = ", сегмент данных"
SUFFIX_STACK = ", сегмент стека"

# Process actions.
NEW_SEGMENT, DELETE_SEGMENT, READ, WRITE = 0, 1, 2, 3


def s32(value):
    """A 32-bit value as "%i" shows it: signed."""
    value &= MASK
    return value - 0x100000000 if value & 0x80000000 else value


class LineLimitExceeded(RuntimeError):
    """A run produced more lines than the model is willing to hold."""


class RandomSource:
    """Linear congruential generator with a 32-bit state."""

    __slots__ = ("state",)

    def __init__(self, seed=0):
        self.state = seed & MASK

    def seed(self, value):
        self.state = value & MASK

    def next(self):
        self.state = (self.state * 214013 + 2531011) & MASK
        return (self.state >> 16) & 0x7FFF


class Segment:
    __slots__ = ("in_memory", "valid", "size_kb")

    def __init__(self, size_kb):
        self.in_memory = 1
        self.valid = 1
        self.size_kb = size_kb


class Process:
    __slots__ = ("id", "seg_arg", "offset", "duration", "elapsed",
                 "code_size", "stack_size", "data_size", "pending",
                 "segments", "seg_count")

    def __init__(self, pid, rng, max_duration, max_segment_size):
        # Draw order: duration, code, data, stack.
        self.id = pid
        self.seg_arg = 0
        self.offset = 0
        self.duration = rng.next() % max_duration
        self.code_size = rng.next() % max_segment_size
        self.data_size = rng.next() % max_segment_size
        self.stack_size = rng.next() % (max_segment_size // 8)
        self.pending = -1
        self.elapsed = 0
        self.segments = None
        self.seg_count = 0


class Simulation:
    """The simulated system. One instance keeps its random source across runs."""

    def __init__(self, rng):
        self.rng = rng
        self.queue = []
        self.lines = []
        self.line_limit = LINE_LIMIT
        # None: no events recorded (the log alone is compared).
        self.record = False
        self.events = None

    # ----- log -----------------------------------------------------------

    def append(self, line, kind, fields=()):
        """Adds one line and, when recording, the event that it reports.

        fields is a tuple of (name, value) pairs in export order; the event
        also takes Clock and FreeMemory as they are at this moment.
        """
        lines = self.lines
        lines.append(line)
        if len(lines) > self.line_limit:
            raise LineLimitExceeded(
                "run exceeded %d lines" % self.line_limit)
        if self.events is not None:
            self.events.append((kind, self.clock, self.free_memory, fields))

    def log_bytes(self):
        return "".join(self.lines).encode("cp1251")

    # ----- context -------------------------------------------------------

    def reset(self, count, max_duration, memory_size, max_segment_size):
        self.process_count = count
        self.max_duration = max_duration
        self.memory_size = memory_size
        self.max_segment_size = max_segment_size

        self.current = None
        self.live_count = 0
        self.kill_pending = 0
        self.next_index = 0
        self.last_id = 0
        self.current_index = 0
        self.clock = 0
        self.free_memory = memory_size & MASK

        q = max_duration // 20
        self.quantum = q
        self.create_cost = q // 2
        self.kill_cost = q // 2
        self.select_cost = q // 3
        self.deattach_cost = q // 3
        self.loadsegm_cost = q // 2
        self.swapsegm_cost = q // 2
        self.segcreate_cost = q // 4
        self.segdelete_cost = q // 4
        self.read_cost = q // 3
        self.write_cost = q // 2

        # A run cut short by the line limit may leave processes behind.
        self.queue = []
        self.lines = []
        self.events = [] if self.record else None

    # ----- dispatcher ----------------------------------------------------

    def select(self):
        i = self.next_index
        if i >= self.live_count:
            i = self.live_count - 1
            self.next_index = i
        self.current_index = i
        self.current = self.queue[i]
        self.append(F_SELECT % (self.current.id, CRLF), "select",
                    (("pid", self.current.id),))
        if self.next_index == self.live_count - 1:
            self.next_index = 0
        else:
            self.next_index += 1
        self.clock = (self.clock + self.select_cost) & MASK

    def deattach(self):
        self.append(F_DEATTACH % (self.current.id, CRLF), "deattach",
                    (("pid", self.current.id),))
        self.clock = (self.clock + self.deattach_cost) & MASK

    def kill(self):
        proc = self.current
        assert self.queue[self.current_index] is proc
        proc.segments = None
        del self.queue[self.current_index]
        self.live_count -= 1
        pid = proc.id
        who = (("pid", pid),)
        self.append(F_KILL_REMOVED % (pid, CRLF), "kill-dequeued", who)
        self.append(F_KILL_MFREE % (pid, CRLF), "kill-segments", who)
        self.append(F_KILL_TABLE % (pid, CRLF), "kill-table", who)
        self.append(F_KILL_DELQUEUE % (pid, CRLF), "kill-removal", who)
        self.append(F_KILL_DONE % (pid, CRLF), "kill-done", who)
        self.clock = (self.clock + self.kill_cost) & MASK
        self.current = None

    def int_adrerr(self, proc, detail, fields):
        """fields: cause, segment and (for reads and writes) offset."""
        self.append(F_ADRERR_1 % (proc.id, detail, CRLF), "address-error",
                    (("pid", proc.id),) + fields)
        self.append(F_ADRERR_2 % (proc.id, CRLF), "removal-marked",
                    (("pid", proc.id),))
        self.kill_pending = proc.id
        self.deattach()

    # ----- segment manager -----------------------------------------------

    def malloc(self, proc, size, at_creation):
        if not at_creation:
            self.append(F_EXEC_REQUEST % (proc.id, CRLF), "segment-request",
                        (("pid", proc.id),))
            self.deattach()
            self.next_index = self.current_index
        if self.free_memory < size:
            self.append(F_MALLOC_SHORT % (CRLF,), "shortage",
                        (("pid", proc.id), ("size_kb", size)))
            # Walk the queue from its head; each table from its last
            # position down, stopping as soon as there is room.
            done = False
            for other in self.queue:
                segs = other.segments
                for pos in range(len(segs) - 1, -1, -1):
                    if self.free_memory >= size:
                        done = True
                        break
                    self.swap_segm(other, pos)
                if done:
                    break
        position = len(proc.segments)
        proc.segments.append(Segment(size))
        proc.seg_count += 1
        self.free_memory = (self.free_memory - size) & MASK
        shown = (proc.seg_count - 1) & MASK
        self.append(F_MALLOC_NEW % (s32(shown), proc.id, s32(size), CRLF),
                    "segment-created",
                    (("pid", proc.id), ("segment", position),
                     ("shown", shown), ("size_kb", size)))
        if not at_creation:
            self.select()

    def mfree(self, proc, n):
        segs = proc.segments
        if n >= len(segs):
            self.int_adrerr(proc, D_MFREE_RANGE % s32(n),
                            (("cause", "delete-missing"), ("segment", n)))
            return
        seg = segs[n]
        if not seg.valid:
            self.int_adrerr(proc, D_MFREE_DELETED % s32(n),
                            (("cause", "delete-deleted"), ("segment", n)))
            return
        self.append(F_EXEC_DELETE % (proc.id, s32(n), CRLF), "delete-request",
                    (("pid", proc.id), ("segment", n)))
        self.deattach()
        self.next_index = self.current_index
        seg.in_memory = 0
        seg.valid = 0
        self.free_memory = (self.free_memory + seg.size_kb) & MASK
        proc.seg_count -= 1
        self.append(F_MFREE % (s32(n), proc.id, CRLF), "segment-deleted",
                    (("pid", proc.id), ("segment", n),
                     ("size_kb", seg.size_kb)))
        self.select()

    def load_segm(self, proc, n, suffix, role=None):
        segs = proc.segments
        if n >= len(segs):
            return
        segs[n].in_memory = 1
        fields = (("pid", proc.id), ("segment", n))
        if role is not None:
            fields += (("role", role),)
        self.append(F_LOADSEGM % (s32(n), proc.id, suffix, CRLF),
                    "segment-loaded", fields)
        self.clock = (self.clock + self.loadsegm_cost) & MASK

    def swap_segm(self, proc, n):
        segs = proc.segments
        if n >= len(segs):
            return
        seg = segs[n]
        seg.in_memory = 0
        self.free_memory = (self.free_memory + seg.size_kb) & MASK
        self.append(F_SWAPSEGM % (s32(n), proc.id, CRLF), "segment-swapped",
                    (("pid", proc.id), ("segment", n),
                     ("size_kb", seg.size_kb)))
        self.clock = (self.clock + self.swapsegm_cost) & MASK

    # ----- process actions -----------------------------------------------

    def step(self, proc):
        rng = self.rng
        while True:
            if proc.pending == -1:
                action = rng.next() % 4
            else:
                action = proc.pending
            # A delete with nothing beyond the first three segments is
            # redrawn.
            if (action == DELETE_SEGMENT and proc.pending == -1
                    and proc.seg_count == 3):
                continue
            break

        if action == NEW_SEGMENT:
            if proc.pending == -1:
                proc.seg_arg = rng.next() % self.max_segment_size
            self.malloc(proc, proc.seg_arg, False)
            cost = self.segcreate_cost
        elif action == DELETE_SEGMENT:
            if proc.pending == -1:
                proc.seg_arg = rng.next() % proc.seg_count
                if proc.seg_arg < 3:
                    proc.seg_arg = 3
            self.mfree(proc, proc.seg_arg)
            cost = self.segdelete_cost
        else:
            if proc.pending == -1:
                proc.seg_arg = rng.next() % proc.seg_count
                w = (proc.segments[proc.seg_arg].size_kb * 1024) & 0xFFFF
                proc.offset = 0 if w == 0 else rng.next() % (w + 80)
            if action == READ:
                self.mread(proc, proc.seg_arg, proc.offset)
                cost = self.read_cost
            else:
                self.mwrite(proc, proc.seg_arg, proc.offset)
                cost = self.write_cost

        proc.elapsed = (proc.elapsed + cost) & MASK
        self.clock = (self.clock + cost) & MASK

    def _access(self, proc, n, offset, action, fmt, kind, d_offset,
                d_missing):
        segs = proc.segments
        where = (("segment", n), ("offset", offset))
        if n < len(segs) and segs[n].valid:
            seg = segs[n]
            if not seg.in_memory:
                proc.pending = action
                self.int_segmerr(proc, n)
                return
            if ((seg.size_kb * 1024) & MASK) >= offset:
                self.append(fmt % (proc.id, s32(n), s32(offset), CRLF), kind,
                            (("pid", proc.id),) + where)
                proc.pending = -1
                return
            self.int_adrerr(proc, d_offset,
                            (("cause", kind + "-offset"),) + where)
            return
        self.int_adrerr(proc, d_missing, (("cause", kind + "-missing"),) + where)

    def mread(self, proc, n, offset):
        self._access(proc, n, offset, READ, F_MREAD, "read",
                     D_READ_OFFSET, D_READ_MISSING)

    def mwrite(self, proc, n, offset):
        self._access(proc, n, offset, WRITE, F_MWRITE, "write",
                     D_WRITE_OFFSET, D_WRITE_MISSING)

    def int_segmerr(self, proc, n):
        self.append(F_SEGMERR % (proc.id, s32(n), CRLF), "segment-fault",
                    (("pid", proc.id), ("segment", n)))
        self.deattach()
        self.load_segm(proc, n, "")
        self.next_index = self.current_index
        self.select()
        self.append(F_EXEC_REGAIN % (proc.id, CRLF), "resumed",
                    (("pid", proc.id),))
        # Repeats the interrupted access; the outer step charges it again.
        self.step(proc)

    # ----- run -----------------------------------------------------------

    def create(self):
        self.last_id += 1
        proc = Process(self.last_id, self.rng, self.max_duration,
                       self.max_segment_size)
        self.live_count += 1
        self.append(F_CREATE_BEGIN % (proc.id, CRLF), "create",
                    (("pid", proc.id), ("duration", proc.duration),
                     ("code_kb", proc.code_size), ("data_kb", proc.data_size),
                     ("stack_kb", proc.stack_size)))
        proc.segments = []
        proc.seg_count = 0
        self.malloc(proc, proc.code_size, True)
        self.load_segm(proc, 0, SUFFIX_CODE, "code")
        self.malloc(proc, proc.data_size, True)
        self.load_segm(proc, 1, SUFFIX_DATA, "data")
        self.malloc(proc, proc.stack_size, True)
        self.load_segm(proc, 2, SUFFIX_STACK, "stack")
        self.queue.append(proc)
        self.append(F_CREATE_QUEUED % (proc.id, CRLF), "queued",
                    (("pid", proc.id),))
        self.clock = (self.clock + self.create_cost) & MASK

    def execute(self):
        cur = self.current
        start = cur.elapsed
        who = (("pid", cur.id),)
        self.append(F_EXEC_GOT % (cur.id, s32(self.clock), CRLF), "turn", who)
        quantum = self.quantum
        while True:
            if ((cur.elapsed - start) & MASK) >= quantum:
                break
            if self.kill_pending != 0:
                break
            if cur.elapsed >= cur.duration:
                break
            self.step(cur)
        if self.kill_pending != 0:
            self.kill()
            self.kill_pending = 0
        elif cur.elapsed < cur.duration:
            self.append(F_EXEC_QUANTUM % (cur.id, s32(self.clock), CRLF),
                        "quantum-used", who)
            self.deattach()
        else:
            self.append(F_EXEC_FINISHED % (cur.id, s32(self.clock), CRLF),
                        "finished", who)
            self.kill()

    def run(self, count, max_duration, memory_size, max_segment_size):
        """Plays one run and returns its log as code page 1251 bytes."""
        check_params(count, max_duration, memory_size, max_segment_size)
        self.reset(count, max_duration, memory_size, max_segment_size)
        remaining = count
        self.append(F_HEADER_MEMORY % (s32(memory_size), CRLF), "memory-init",
                    (("memory_kb", memory_size),))
        area = (memory_size * 1024) & MASK
        self.append(F_HEADER_AREA % (s32(area), CRLF), "work-area",
                    (("area_bytes", area),))
        self.create()
        remaining -= 1
        rng = self.rng
        while self.live_count != 0:
            self.select()
            self.execute()
            d = rng.next()
            if remaining != 0 and (d % 2 == 0 or self.live_count == 0):
                self.create()
                remaining -= 1
        self.append(F_ALL_DONE % (CRLF,), "all-finished")
        return self.log_bytes()


def check_params(count, max_duration, memory_size, max_segment_size):
    for name, value in (("process count", count),
                        ("duration", max_duration),
                        ("memory size", memory_size),
                        ("segment size", max_segment_size)):
        if not 0 <= value <= MASK:
            raise ValueError("%s %d is not a 32-bit unsigned value"
                             % (name, value))
    if not 1 <= count <= 50:
        raise ValueError("process count must be 1..50")
    # Below these the draws would divide by zero.
    if max_duration < 1:
        raise ValueError("duration must be at least 1")
    if max_segment_size < 8:
        raise ValueError("segment size must be at least 8")


def _simulation(seed, runs, line_limit, record):
    """The simulation that plays `runs` runs on one random sequence from seed."""
    if runs < 1:
        raise ValueError("runs must be at least 1")
    sim = Simulation(RandomSource(seed))
    sim.line_limit = line_limit
    sim.record = record
    return sim


def simulate(seed, count, max_duration, memory_size, max_segment_size,
             runs=1, line_limit=LINE_LIMIT):
    """Plays `runs` runs on one random sequence; returns every run's log."""
    sim = _simulation(seed, runs, line_limit, record=False)
    return [sim.run(count, max_duration, memory_size, max_segment_size)
            for _ in range(runs)]


def simulate_trace(seed, count, max_duration, memory_size, max_segment_size,
                   runs=1, line_limit=LINE_LIMIT):
    """As simulate, with the events: returns (log, events) for every run."""
    sim = _simulation(seed, runs, line_limit, record=True)
    out = []
    for _ in range(runs):
        log = sim.run(count, max_duration, memory_size, max_segment_size)
        out.append((log, sim.events))
    return out


def _u32(text):
    value = int(text, 0)
    if not 0 <= value <= MASK:
        raise argparse.ArgumentTypeError("%s is not a 32-bit unsigned value"
                                         % text)
    return value


def main(argv=None):
    ap = argparse.ArgumentParser(description="Vorlik reference model")
    ap.add_argument("--seed", type=_u32, required=True)
    ap.add_argument("-n", type=_u32, default=5, help="process count")
    ap.add_argument("-d", type=_u32, default=500, help="max duration, ms")
    ap.add_argument("-m", type=_u32, default=100, help="memory size, KB")
    ap.add_argument("-s", type=_u32, default=16, help="max segment size, KB")
    ap.add_argument("--runs", type=int, default=1)
    ap.add_argument("-o", required=True, help="output file (last run)")
    ap.add_argument("--all-runs-dir", help="write run<i>.out for every run")
    ap.add_argument("--events", help="JSON Lines trace of every run")
    ap.add_argument("--stats", help="per-process statistics CSV")
    ap.add_argument("--totals", help="per-run totals CSV")
    args = ap.parse_args(argv)
    try:
        played = simulate_trace(args.seed, args.n, args.d, args.m, args.s,
                                args.runs)
    except (ValueError, LineLimitExceeded) as exc:
        print("vorlik_model: %s" % exc, file=sys.stderr)
        return 2
    logs = [log for log, _ in played]
    traced = [(vorlik_trace.RunInfo(k, args.seed, args.n, args.d, args.m,
                                    args.s), events)
              for k, (_, events) in enumerate(played, 1)]
    for path, render in ((args.events, vorlik_trace.events_jsonl),
                         (args.stats, vorlik_trace.stats_csv),
                         (args.totals, vorlik_trace.totals_csv)):
        if path:
            with open(path, "wb") as f:
                f.write(render(traced).encode("ascii"))
    with open(args.o, "wb") as f:
        f.write(logs[-1])
    if args.all_runs_dir:
        os.makedirs(args.all_runs_dir, exist_ok=True)
        for i, data in enumerate(logs, 1):
            with open(os.path.join(args.all_runs_dir, "run%d.out" % i),
                      "wb") as f:
                f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
