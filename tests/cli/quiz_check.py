#!/usr/bin/env python3
"""Checks the runner's --quiz-json and --moodle files against each other, and against the
rules of Moodle's importer.

Usage:
    python3 quiz_check.py --cli PATH_TO_vorlik-cli

For a few commands it writes both files and checks that the JSON document has the
documented keys in their order, that the Moodle file is well-formed UTF-8 XML with
Moodle's question structure, that every Moodle question's right answers are the JSON
key's, and that Moodle's importer would take the file (see importer_problems). A quiz with a
multiple choice of fewer than two choices must be refused instead: exit status 1, the
question named, no file written. From the run's events it checks that each question is
worth asking: a multiple choice among two or more that exist (next-turn only among the
processes in the system after its line), a checkbox question never right with every box
ticked, no two questions with the same answer about the same event, and the right choice in
no favoured place. Then it writes a class from a roster with --class-dir and checks its
files the same way, with one category per student. A variant's quizzes (sound memory, the
schedulers other than rr) are checked the same way, their own questions against an address
map and the schedulers' rules kept here, and a variant's class is graded back from its keys
to full marks. Ends with "P passed, F failed".
"""

import argparse
import csv
import io
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

COMMANDS = [
    ["--seed", "138", "-n", "2", "-m", "30", "--quiz", "10"],
    ["--seed", "1", "--quiz", "50", "--lang", "en"],
    ["--student", "Иванова Анна", "-n", "8", "-m", "40", "--quiz", "25"],
    ["--seed", "3790209704", "-n", "50", "-d", "41", "-m", "10", "-s", "9", "--quiz", "50"],
    ["--seed", "7", "-n", "12", "-m", "30", "--runs", "3", "--quiz", "30", "--lang", "en"],
]

# Default runs, 10 questions each, as a class gets them.
SEEDS = [["--seed", str(seed), "--quiz", "10"] for seed in range(1, 41)]

# Variants: every placement rule, every scheduler other than rr, and the two together.
VARIANTS = ([["--seed", "5", "--memory-model", "sound", "--fit", fit, "--quiz", "20"]
             for fit in ("first", "next", "best", "worst")]
            + [["--seed", str(seed), "--scheduler", sched, "--quiz", "15"]
               for seed in (11, 12) for sched in ("fcfs", "sjf", "srtf")]
            + [["--seed", "3", "--scheduler", "srtf", "--quantum", "10", "-n", "8", "--quiz", "20"],
               ["--seed", "3", "--scheduler", "sjf", "--memory-model", "sound", "--fit", "best",
                "-m", "40", "-n", "10", "--quiz", "40", "--lang", "en"]])

TOP_KEYS = ["format", "seed", "run", "processes", "max_duration", "memory_kb",
            "max_segment_kb"]
LINE_KINDS = {"next-turn", "free-after", "swapped-out", "fault-next", "placed-at",
              "scheduler-next"}
NUMBER_KINDS = {"free-after", "turnaround", "waiting", "cpu", "turns", "faults", "placed-at"}
# What a variant's quiz asks: its own kinds and the process kinds told from the lines alone.
VARIANT_KINDS = {"placed-at", "scheduler-next", "turnaround", "waiting", "cpu", "turns",
                 "faults"}


def check_json(doc, args):
    """The problems of one quiz document."""
    problems = []
    keys = list(doc)
    if keys[:len(TOP_KEYS)] != TOP_KEYS or keys[-2:] != ["lines", "questions"]:
        problems.append("top-level keys %s" % keys)
    if doc["format"] != "vorlik-quiz/1":
        problems.append("format %r" % doc["format"])
    if ("--student" in args) != ("student" in doc):
        problems.append("student key")
    wanted = int(args[args.index("--quiz") + 1])
    if len(doc["questions"]) != wanted:
        problems.append("%d questions for --quiz %d" % (len(doc["questions"]), wanted))
    for i, q in enumerate(doc["questions"]):
        order = ["number", "kind", "line" if q["kind"] in LINE_KINDS else "pid",
                 "shown_through", "text_en", "text_ru", "answer", "explanation_en",
                 "explanation_ru"]
        if list(q)[:len(order)] != order or q["number"] != i + 1:
            problems.append("question %d keys %s" % (i + 1, list(q)))
        answer = q["answer"]
        if q["kind"] in NUMBER_KINDS or q["kind"] in ("next-turn", "scheduler-next"):
            ok = isinstance(answer, int)
        elif q["kind"] == "end":
            ok = answer in ("finished", "removed")
        else:
            ok = (isinstance(answer, list) and answer
                  and all(list(a) == ["pid", "segment"] for a in answer)
                  and (q["kind"] != "fault-next" or len(answer) == 1))
        if not ok:
            problems.append("question %d answer %r" % (i + 1, answer))
    return problems


def in_system(events, line):
    """The pids created through the line and not yet gone (kill-done)."""
    pids = set()
    for e in events[:line]:
        if e["kind"] == "create":
            pids.add(e["pid"])
        elif e["kind"] == "kill-done":
            pids.discard(e["pid"])
    return pids


def check_rules(doc, events):
    """The problems of the questions' choice against the run's events (one per line)."""
    problems = []
    asked = set()
    for q in doc["questions"]:
        where = "question %d (%s)" % (q["number"], q["kind"])
        choices = q.get("choices", [])
        kind = q["kind"]
        if (kind not in VARIANT_KINDS if "model" in doc
                else kind in ("placed-at", "scheduler-next")):
            problems.append(where + ": not a kind of this model")
        if (kind in ("next-turn", "fault-next", "swapped-out", "end", "scheduler-next")
                and len(choices) < 2):
            problems.append(where + ": %d choices" % len(choices))
        if kind == "next-turn":
            present = in_system(events, q["line"])
            if len(present) < 2 or not set(choices) <= present or q["answer"] not in choices:
                problems.append(where + ": choices %s, in the system %s" % (choices, present))
            turn = next(i for i in range(q["line"], len(events))
                        if events[i]["kind"] in ("turn", "resumed"))
            key = (kind, turn)
        elif kind == "free-after":
            setter = q["line"] - 1
            while (setter > 0 and events[setter - 1]["free_kb"] == events[setter]["free_kb"]
                   and events[setter]["kind"] not in
                   ("segment-created", "segment-swapped", "segment-deleted")):
                setter -= 1
            key = (kind, setter)
        elif kind == "placed-at":
            created = events[q["line"]]
            placed = placement(events, q["line"], doc["model"]["fit"], doc["memory_kb"])
            if (created["kind"] != "segment-created" or q["answer"] != created["base_kb"]
                    or placed != q["answer"]
                    or ("placed at %d KB." % q["answer"]) not in q["explanation_en"]):
                problems.append(where + ": answer %s, event %s, the fit rule %s" %
                                (q["answer"], created, placed))
            key = (kind, q["line"])
        elif kind == "scheduler-next":
            select, turn = events[q["line"]], events[q["line"] + 1]
            present = in_system(events, q["line"])
            chosen = scheduled(events, q["line"], doc["model"]["scheduler"])
            if (select["kind"] != "select" or turn["kind"] != "turn" or select["pid"] != q["answer"]
                    or sorted(choices) != sorted(present) or len(present) < 2
                    or chosen not in (None, q["answer"])):
                problems.append(where + ": answer %s, choices %s, in the system %s, rule %s" %
                                (q["answer"], choices, present, chosen))
            key = (kind, q["line"])
        elif kind in ("swapped-out", "fault-next"):
            if kind == "swapped-out" and all(c in q["answer"] for c in choices):
                problems.append(where + ": every choice is right")
            key = (kind, json.dumps(q["answer"]))
        else:
            key = (kind, q["pid"])
        if key in asked:
            problems.append(where + ": asked already")
        asked.add(key)
    return problems


def placement(events, line, fit, memory):
    """Where the fit rule puts the segment that events[line] creates, from the address map
    of events[:line]: the segments in memory by their base_kb, freed by a swap-out, a deletion
    or their process's end."""
    where = {}  # (pid, segment): (base, size)
    sizes = {}
    next_fit = 0
    for e in events[:line]:
        key = (e.get("pid"), e.get("segment"))
        if e["kind"] == "segment-created":
            sizes[key] = e["size_kb"]
            where[key] = (e["base_kb"], e["size_kb"])
            next_fit = e["base_kb"] + e["size_kb"]
        elif e["kind"] == "segment-loaded" and where.get(key, (None,))[0] != e["base_kb"]:
            where[key] = (e["base_kb"], sizes[key])
            next_fit = e["base_kb"] + sizes[key]
        elif e["kind"] in ("segment-swapped", "segment-deleted"):
            where.pop(key, None)
        elif e["kind"] in ("kill-segments", "kill-done"):
            where = {k: v for k, v in where.items() if k[0] != e["pid"]}
    holes, at = [], 0
    for base, size in sorted(v for v in where.values() if v[1] > 0):
        if base > at:
            holes.append((at, base - at))
        at = base + size
    if memory > at:
        holes.append((at, memory - at))
    size = events[line]["size_kb"]
    fits = [h for h in holes if h[1] >= size]
    if not fits:
        return None
    if fit == "first":
        return fits[0][0]
    if fit == "next":
        return next((h[0] for h in fits if h[0] >= next_fit), fits[0][0])
    if fit == "best":
        return min(fits, key=lambda h: (h[1], h[0]))[0]
    return min(fits, key=lambda h: (-h[1], h[0]))[0]


def scheduled(events, line, scheduler):
    """Whom fcfs or sjf runs at the select events[line]: the earliest arrival, or the shortest
    duration (of equals the earliest) among those in the system; None for srtf, whose
    remaining times the log does not state."""
    order, duration = [], {}
    for e in events[:line]:
        if e["kind"] == "create":
            order.append(e["pid"])
            duration[e["pid"]] = e["duration"]
        elif e["kind"] == "kill-done":
            order.remove(e["pid"])
    if scheduler == "fcfs":
        return order[0]
    if scheduler == "sjf":
        return min(order, key=lambda pid: (duration[pid], order.index(pid)))
    return None


def check_variant_class(cli, tmp):
    """A variant's class: its code and class.json name the model, and grading its own keys
    with --class gives every student full marks."""
    roster = os.path.join(tmp, "vroster.txt")
    with open(roster, "w", encoding="utf-8") as f:
        f.write("Anna\nBoris\n")
    out = os.path.join(tmp, "vclass")
    model = ["--scheduler", "sjf", "--memory-model", "sound", "--fit", "worst"]
    proc = subprocess.run([cli, "--roster", roster, "--class-dir", out, "--quiz", "8",
                           "--lang", "en"] + model, capture_output=True)
    if proc.returncode != 0:
        return ["variant --class-dir: exit %d: %s" % (proc.returncode, proc.stderr.decode())]
    with open(os.path.join(out, "class.json"), encoding="utf-8") as f:
        cls = json.load(f)
    problems = []
    if not cls["code"].endswith("-Psjf.25.design.sound.worst") or cls.get("model") != {
            "scheduler": "sjf", "quantum": 25, "dispatch": "design", "memory": "sound",
            "fit": "worst"}:
        problems.append("variant class.json: %s %s" % (cls["code"], cls.get("model")))
    rows = ["student,question,answer"]
    for s in cls["students"]:
        jpath = os.path.join(tmp, "v.json")
        subprocess.run([cli, "--student", s["name"], "--quiz", "8", "--quiz-json", jpath,
                        "--lang", "en"] + model, stdout=subprocess.DEVNULL, check=True)
        with open(jpath, encoding="utf-8") as f:
            doc = json.load(f)
        for q in doc["questions"]:
            answer = q["answer"]
            if q["kind"] == "placed-at":
                answer = "%d KB" % answer
            elif q["kind"] == "scheduler-next":
                answer = "P%d" % answer
            rows.append('%s,%d,"%s"' % (s["name"], q["number"], answer))
    answers = os.path.join(tmp, "vanswers.csv")
    with open(answers, "w", encoding="utf-8") as f:
        f.write("\n".join(rows) + "\n")
    graded = subprocess.run([cli, "--grade", answers, "--class", os.path.join(out, "class.json")],
                            capture_output=True)
    lines = graded.stdout.decode().splitlines()[1:]
    if graded.returncode != 0 or len(lines) != 2 or any(
            line.split(",")[2] != line.split(",")[3] or line.split(",")[3] == "0"
            for line in lines):
        problems.append("variant grading: exit %d, %s %s" % (graded.returncode, lines,
                                                            graded.stderr.decode()))
    return problems


def first_right_share(docs):
    """How often the first choice of next-turn and fault-next is the right one."""
    first = total = 0
    for doc in docs:
        for q in doc["questions"]:
            if q["kind"] in ("next-turn", "fault-next"):
                right = q["answer"] if q["kind"] == "next-turn" else q["answer"][0]
                first += q["choices"][0] == right
                total += 1
    return first, total


# The fractions that Moodle's question editor offers, in percent, and their negatives.
GRADES = [100, 90, 83.33333, 80, 75, 70, 66.66667, 60, 50, 40, 33.33333, 30, 25, 20,
          16.66667, 14.28571, 12.5, 11.11111, 10, 5, 0]


def on_grade_list(text):
    """True when the fraction attribute text is one of GRADES or the negative of one."""
    try:
        value = float(text)
    except (TypeError, ValueError):
        return False
    return any(abs(abs(value) - g) < 1e-9 for g in GRADES)


def importer_problems(root):
    """What Moodle's XML importer would refuse in the parsed file root, which stops the
    whole import: a multichoice with fewer than two answers, a fraction off the grade list,
    a single-answer multichoice without a 100, a multiple-answer one whose right shares do
    not add up to 100 (Moodle rounds the sum to hundredths of the mark), a category record
    without a path under $course$, and two questions of one name."""
    problems = []
    names = set()
    for i, q in enumerate(root.findall("question")):
        kind = q.get("type")
        if kind == "category":
            path = q.findtext("category/text") or ""
            if not path.startswith("$course$/top/") or path.endswith("/"):
                problems.append("category %d: path %r" % (i + 1, path))
            continue
        name = q.findtext("name/text") or ""
        where = "question %d %r" % (i + 1, name)
        if not name or name in names:
            problems.append(where + ": the name is empty or given before")
        names.add(name)
        fractions = [a.get("fraction") for a in q.findall("answer")]
        if not all(on_grade_list(f) for f in fractions):
            problems.append(where + ": fractions %s off Moodle's grade list" % fractions)
            continue
        values = [float(f) for f in fractions]
        if kind == "numerical":
            if 100.0 not in values:
                problems.append(where + ": no answer of 100")
            continue
        if kind != "multichoice":
            problems.append(where + ": type %r" % kind)
            continue
        if len(values) < 2:
            problems.append(where + ": %d choices (Moodle: notenoughanswers)" % len(values))
        if q.findtext("single") == "true":
            if max(values, default=0) != 100.0:
                problems.append(where + ": no choice of 100")
        elif round(sum(v for v in values if v > 0) / 100, 2) != 1.0:
            problems.append(where + ": the right shares add up to %s" % sum(v for v in values
                                                                         if v > 0))
    return problems


def one_choice(doc):
    """The first question of the JSON document that would be a multiple choice with fewer
    than two choices, or None."""
    for q in doc["questions"]:
        if q["kind"] in ("next-turn", "fault-next", "swapped-out") and len(q["choices"]) < 2:
            return q
    return None


def texts(question):
    """The texts of a Moodle question's answers with their fractions."""
    return [(a.find("text").text or "", float(a.get("fraction")))
            for a in question.findall("answer")]


def check_moodle(root, doc, lang):
    """The problems of one Moodle file, against the JSON key of the same quiz."""
    problems = []
    if root.tag != "quiz":
        return ["root element %r" % root.tag]
    questions = root.findall("question")
    if len(questions) != len(doc["questions"]):
        return ["%d Moodle questions for %d" % (len(questions), len(doc["questions"]))]
    ru = lang == "ru"
    for m, q in zip(questions, doc["questions"]):
        where = "question %d (%s)" % (q["number"], q["kind"])
        if m.find("name/text") is None or not m.find("name/text").text:
            problems.append(where + ": no name")
        qtext = m.find("questiontext")
        if qtext is None or qtext.get("format") != "html":
            problems.append(where + ": no html question text")
            continue
        html = qtext.find("text").text or ""
        if q["text_ru" if ru else "text_en"] not in html.replace("&gt;", ">").replace(
                "&lt;", "<").replace("&amp;", "&"):
            problems.append(where + ": the question text is missing")
        if q["number"] == 1 and "<pre>" not in html:
            problems.append(where + ": no <pre> block")
        answers = texts(m)
        kind = q["kind"]
        if kind in NUMBER_KINDS:
            tolerance = [a.find("tolerance").text for a in m.findall("answer")]
            if (m.get("type") != "numerical" or answers != [(str(q["answer"]), 100.0)]
                    or tolerance != ["0"]):
                problems.append(where + ": numerical %s" % answers)
            continue
        if m.get("type") != "multichoice":
            problems.append(where + ": type %s" % m.get("type"))
            continue
        single = m.find("single").text
        right = sorted(t for t, f in answers if f > 0)
        if kind in ("next-turn", "scheduler-next"):
            want = [("Процесс %d" if ru else "Process %d") % q["answer"]]
        elif kind == "end":
            want = [t for t, _ in answers if t.startswith(q["answer"])]
        else:
            fmt = "Процесс %d, сегмент %d" if ru else "Process %d, segment %d"
            want = sorted(fmt % (a["pid"], a["segment"]) for a in q["answer"])
        several = kind == "swapped-out"
        if single != ("false" if several else "true") or right != sorted(want) or not want:
            problems.append(where + ": right %s, key %s" % (right, want))
        total = sum(f for _, f in answers if f > 0)
        if abs(total - 100) > 0.01:
            problems.append(where + ": the right answers add up to %s" % total)
        if several and any(f >= 0 for t, f in answers if t not in want):
            problems.append(where + ": a wrong choice costs nothing")
    return problems


def check_command(cli, command, tmp, docs):
    """The problems of one command's files; its JSON document is added to docs."""
    jpath = os.path.join(tmp, "q.json")
    mpath = os.path.join(tmp, "q.xml")
    epath = os.path.join(tmp, "e.jsonl")
    log = ["-o", os.path.join(tmp, "log")]
    subprocess.run([cli] + command + log + ["--quiz-json", jpath, "--events", epath],
                   stdout=subprocess.DEVNULL, check=True)
    with open(jpath, "rb") as f:
        doc = json.loads(f.read().decode("utf-8"))
    docs.append(doc)
    with open(epath, "rb") as f:
        records = [json.loads(line) for line in f.read().decode("utf-8").splitlines()]
    # The quiz is about the last run.
    events = [r for r in records if r["type"] == "event" and r["run"] == doc["run"]]
    problems = check_json(doc, command) + check_rules(doc, events)
    if os.path.exists(mpath):
        os.remove(mpath)
    proc = subprocess.run([cli] + command + log + ["--quiz-json", jpath, "--moodle", mpath],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    refused = one_choice(doc)
    if refused is not None:
        # Moodle would roll back the whole import: the runner refuses the file.
        wanted = "question %d (%s)" % (refused["number"], refused["kind"])
        if proc.returncode != 1 or wanted not in proc.stderr.decode("utf-8"):
            problems.append("not refused: %s, exit %d, %r" % (wanted, proc.returncode,
                                                            proc.stderr.decode("utf-8")))
        if os.path.exists(mpath):
            problems.append("a refused Moodle file was written")
        return problems
    if proc.returncode != 0:
        return problems + ["exit %d: %s" % (proc.returncode, proc.stderr.decode("utf-8"))]
    with open(mpath, "rb") as f:
        raw = f.read()
    raw.decode("utf-8")  # strict: the file must be UTF-8
    lang = command[command.index("--lang") + 1] if "--lang" in command else "ru"
    root = ET.fromstring(raw)
    return problems + check_moodle(root, doc, lang) + importer_problems(root)


# A class whose quizzes all import (no multiple choice of one choice), with names that a
# file name or a category path must take care of.
ROSTER = "\ufeffИванова Анна\r\n  Petrov, Ivan \r\n\r\n../up/../etc\nA/B <x> & \"q\"\nЕ\u0308лкин\n"


def check_class(cli, tmp):
    """The problems of the files of a class written with --class-dir."""
    roster = os.path.join(tmp, "roster.txt")
    with open(roster, "w", encoding="utf-8", newline="") as f:
        f.write(ROSTER)
    out = os.path.join(tmp, "class")
    proc = subprocess.run([cli, "--roster", roster, "--class-dir", out, "--quiz", "10",
                           "-n", "4", "--lang", "en"], capture_output=True)
    if proc.returncode != 0:
        return ["--class-dir: exit %d: %s" % (proc.returncode, proc.stderr.decode("utf-8"))]
    problems = []
    with open(os.path.join(out, "class.json"), "rb") as f:
        cls = json.loads(f.read().decode("utf-8"))
    names = [s["name"] for s in cls["students"]]
    if names != ["Иванова Анна", "Petrov, Ivan", "../up/../etc", 'A/B <x> & "q"', "Ёлкин"]:
        problems.append("class.json names %s" % names)
    if [s["line"] for s in cls["students"]] != [1, 2, 4, 5, 6]:
        problems.append("class.json lines")
    files = sorted(os.listdir(out))
    stems = ["01-Иванова_Анна", "02-Petrov,_Ivan", "04-_up_.._etc", "05-A_B__x__&__q_",
             "06-Ёлкин"]
    wanted = sorted(["answers.csv", "class.json", "moodle.xml"]
                    + [s + ".worksheet.txt" for s in stems] + [s + ".key.txt" for s in stems]
                    + [s + ".handout.pdf" for s in stems] + [s + ".key.pdf" for s in stems])
    if files != wanted:
        problems.append("files %s" % files)
        return problems
    with open(os.path.join(out, "moodle.xml"), "rb") as f:
        root = ET.fromstring(f.read())
    problems += importer_problems(root)
    lab = "$course$/top/Vorlik lab " + cls["code"]
    categories = [q.findtext("category/text") for q in root.findall("question")
                  if q.get("type") == "category"]
    want = [lab] + ["%s/%02d %s" % (lab, s["line"], s["name"].replace("/", "//"))
                    for s in cls["students"]]
    if categories != want:
        problems.append("categories %s" % categories)
    with open(os.path.join(out, "answers.csv"), "rb") as f:
        raw = f.read().decode("utf-8")
    if not raw.startswith("\ufeffstudent,question,answer\r\n") or not raw.endswith("\r\n"):
        problems.append("answers.csv header or line ends")
    rows = list(csv.reader(io.StringIO(raw[1:], newline="")))[1:]
    for s, stem in zip(cls["students"], stems):
        # Each student's questions are the --student quiz of the same settings.
        jpath = os.path.join(tmp, "s.json")
        hpath = os.path.join(tmp, "s.pdf")
        kpath = os.path.join(tmp, "s-key.pdf")
        subprocess.run([cli, "--student", s["name"], "--quiz", "10", "-n", "4",
                        "--quiz-json", jpath, "--lang", "en", "--handout", hpath,
                        "--handout-key", kpath], stdout=subprocess.DEVNULL, check=True)
        # The PDFs are the student's --handout and --handout-key, byte for byte.
        for name, single in ((stem + ".handout.pdf", hpath), (stem + ".key.pdf", kpath)):
            with open(os.path.join(out, name), "rb") as f, open(single, "rb") as g:
                if f.read() != g.read():
                    problems.append(name + " differs from the student's own")
        with open(jpath, "rb") as f:
            doc = json.loads(f.read().decode("utf-8"))
        if doc["seed"] != s["seed"]:
            problems.append("%s: seed %d, class.json %d" % (stem, doc["seed"], s["seed"]))
        mine = [r for r in rows if r[0] == s["name"]]
        if mine != [[s["name"], str(q["number"]), ""] for q in doc["questions"]]:
            problems.append("%s: template rows %s" % (stem, mine))
        with open(os.path.join(out, stem + ".worksheet.txt"), encoding="utf-8") as f:
            sheet = f.read()
        with open(os.path.join(out, stem + ".key.txt"), encoding="utf-8") as f:
            key = f.read()
        code = "Settings code: " + cls["code"] + "\n"
        if code not in sheet or code not in key or "\nAnswer key\n" in sheet:
            problems.append(stem + ": the settings code, or a key in the worksheet")
        if "\nAnswer key\n" not in key or "Question 1" in key:
            problems.append(stem + ": the key")
    return problems


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cli", required=True)
    args = ap.parse_args(argv)
    passed = failed = 0
    docs = []
    with tempfile.TemporaryDirectory(prefix="vorlik-quiz-") as tmp:
        kinds = set()
        for command in COMMANDS + SEEDS + VARIANTS + [["class"], ["variant class"]]:
            if command == ["class"]:
                problems = check_class(args.cli, tmp)
            elif command == ["variant class"]:
                problems = check_variant_class(args.cli, tmp)
            else:
                problems = check_command(args.cli, command, tmp, docs)
                kinds |= {q["kind"] for q in docs[-1]["questions"]}
            if problems:
                failed += 1
                print("%s:\n  %s" % (" ".join(command), "\n  ".join(problems[:10])))
            else:
                passed += 1
    if not {"placed-at", "scheduler-next"} <= kinds:
        failed += 1
        print("the variants' quizzes asked only %s" % sorted(kinds))
    first, total = first_right_share(docs)
    if total == 0 or first * 2 >= total:
        failed += 1
        print("the right choice is first in %d of %d next-turn and fault-next questions"
              % (first, total))
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
