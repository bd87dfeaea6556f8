// While a quiz question waits for its answer, no view of the page shows that answer: the
// engine's QuizMask, as the desktop explorer obeys it.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { cliPath, expect, fill, open, startRun, test } from "./support";

type Segment = { pid: number; segment: number };
interface CliQuestion {
  number: number;
  kind: string;
  line?: number;
  pid?: number;
  shown_through: number;
  answer: number | string | Segment[];
  choices?: (number | string | Segment)[];
}

const SEED = 3790209704;
const VALUES = [8, 120, 30, 12];
/// Enough questions for every kind in this run.
const COUNT = 50;
const KINDS = ["free-after", "next-turn", "swapped-out", "fault-next", "end", "turnaround", "cpu", "waiting", "turns", "faults"];
/// The kinds whose Why text states the totals of their process.
const STATES_TOTALS = new Set(["turn", "quantum-used", "finished", "kill-done"]);
const HIDDEN = "Hidden until the question is answered.";

/// vorlik-cli's quiz for the run, with its answers, and the run's events (kind, pid).
function cliRun(): { questions: CliQuestion[]; events: { kind: string; pid?: number; free_kb: number }[] } {
  const dir = mkdtempSync(join(tmpdir(), "vorlik-mask-"));
  try {
    const [n, d, m, s] = VALUES.map(String);
    execFileSync(cliPath, ["--seed", String(SEED), "-n", n, "-d", d, "-m", m, "-s", s, "-o", "/dev/null",
      "--quiz", String(COUNT), "--quiz-json", join(dir, "quiz.json"), "--events", join(dir, "events.jsonl")]);
    const events = readFileSync(join(dir, "events.jsonl"), "utf8").split("\n")
      .filter((l) => l.includes('"type":"event"')).map((l) => JSON.parse(l));
    return { questions: JSON.parse(readFileSync(join(dir, "quiz.json"), "utf8")).questions, events };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/// Gives q's right answer.
async function answerRight(page: Page, q: CliQuestion): Promise<void> {
  const box = page.locator("#quiz-answer");
  const name = (s: Segment) => `Process ${s.pid}, segment ${s.segment}`;
  if (q.kind === "fault-next") {
    await box.getByRole("radio", { name: name((q.answer as Segment[])[0]), exact: true }).check();
  } else if (Array.isArray(q.answer)) {
    for (const s of q.answer) {
      await box.getByRole("checkbox", { name: name(s), exact: true }).check();
    }
  } else if (q.kind === "end") {
    await box.getByRole("radio", { name: String(q.answer), exact: true }).check();
  } else if (q.choices !== undefined) {
    await box.getByRole("radio", { name: `Process ${q.answer}`, exact: true }).check();
  } else {
    await box.getByLabel("Answer").fill(String(q.answer));
  }
  await page.getByRole("button", { name: "Answer", exact: true }).click();
}

/// Selects event index by its row in the events table.
async function selectEvent(page: Page, index: number): Promise<void> {
  await page.evaluate((i) => {
    if (document.querySelector(`#events-body tr[data-event="${i}"]`) === null) {
      (document.getElementById("events-scroll") as HTMLElement).scrollTop = i * 22;
    }
  }, index);
  await page.locator(`#events-body tr[data-event="${index}"]`).click();
}

test("no view shows a question's answer until it is answered, through every kind of question", async ({ page }) => {
  test.setTimeout(240_000);
  const { questions, events } = cliRun();
  expect(questions.length).toBe(COUNT);
  expect([...new Set(questions.map((q) => q.kind))].sort()).toEqual([...KINDS].sort());
  // The counter never wraps in this run: the memory lane has a point for every event shown.
  expect(events.every((e) => e.free_kb <= VALUES[2])).toBe(true);
  await open(page, `#seed=${SEED}`);
  await fill(page, VALUES);
  await page.getByRole("checkbox", { name: "Quiz", exact: true }).check();
  await page.getByLabel("Questions (1 to 50)").fill(String(COUNT));
  await startRun(page, 1);

  const quiz = page.getByRole("region", { name: "Quiz" });
  const caption = page.locator("#map-caption");
  const why = page.getByRole("region", { name: "Why?" });
  const freeLine = page.locator("#timeline path.free-line");
  const points = async () => ((await freeLine.getAttribute("d")) ?? "").match(/[ML]/g)?.length ?? 0;
  for (const [i, q] of questions.entries()) {
    const where = `question ${q.number} (${q.kind})`;
    await expect(quiz.locator("#quiz-progress")).toHaveText(new RegExp(`^Question ${i + 1} of ${COUNT}, `));
    await expect(page.locator("#stats-body tr"), where).toHaveCount(0);
    await expect(page.locator("#stats-totals"), where).toHaveText("The statistics are hidden until the quiz ends.");
    if (q.kind === "free-after") {
      // The run is shown through line L with its event selected: the map's caption, the Why
      // text of the line and the memory lane stop short of its counter.
      const line = q.line as number;
      await expect(caption, where).toHaveText(
        new RegExp(`^After event ${line}: clock \\d+, running: [^;]+; free-memory counter and memory in use: ${HIDDEN}$`));
      await expect(why, where).toHaveText(`Line ${line}: ${HIDDEN}`);
      await expect.poll(points, { message: where }).toBe(line - 1);
      if (i === 0) {
        // The line before shows its own counter; the hidden state in Russian too.
        await selectEvent(page, line - 2);
        await expect(caption).toHaveText(new RegExp(`^After event ${line - 1}: clock \\d+, free \\d+ KB, in memory \\d+ KB, `));
        await page.getByLabel("Language").selectOption("ru");
        await expect(caption).toHaveText(new RegExp(`^После события ${line - 1}: время \\d+, свободно \\d+ КБ`));
        await selectEvent(page, line - 1);
        await expect(caption).toHaveText(
          new RegExp(`^После события ${line}: .*счётчик свободной памяти и занятая память: Скрыто, пока нет ответа на вопрос\\.$`));
        await expect(page.getByRole("region", { name: "Почему?" })).toHaveText(`Строка ${line}: Скрыто, пока нет ответа на вопрос.`);
        await expect(page.locator("#stats-totals")).toHaveText("Статистика скрыта до конца опроса.");
        await page.getByLabel("Язык").selectOption("en");
        await expect(caption).toHaveText(new RegExp(`^After event ${line}: .*${HIDDEN}$`));
      }
    } else if (q.pid !== undefined) {
      // A question about a whole process: no Why text states its totals.
      for (const [j, e] of events.entries()) {
        if (e.pid === q.pid && STATES_TOTALS.has(e.kind)) {
          await selectEvent(page, j);
          await expect(why, `${where}, line ${j + 1}`).toHaveText(`Line ${j + 1}: ${HIDDEN}`);
        }
      }
      if (q.kind === "end") {
        // The choices in the quiz's order.
        const radios = quiz.getByRole("radio");
        await expect(radios).toHaveCount((q.choices as string[]).length);
        for (const [k, choice] of (q.choices as string[]).entries()) {
          await expect(radios.nth(k)).toHaveAccessibleName(choice);
        }
      }
    }
    await answerRight(page, q);
    await expect(page.locator("#quiz-verdict"), where).toHaveText("Right.");
    await quiz.getByRole("button", { name: i + 1 < COUNT ? "Next question" : "Show the score" }).click();
  }
  // At the end every view shows the whole run again.
  await expect(quiz.locator("#quiz-score")).toHaveText(`Score: ${COUNT} of ${COUNT}.`);
  await expect(page.locator("#stats-body tr")).toHaveCount(VALUES[0]);
  await expect(caption).toHaveText(new RegExp(`^After event ${events.length}: clock \\d+, free \\d+ KB, in memory \\d+ KB, `));
  await expect.poll(points).toBe(events.length);
  const turn = events.findIndex((e) => e.kind === "quantum-used");
  await selectEvent(page, turn);
  await expect(why).toHaveText(new RegExp(`^Line ${turn + 1}: (?!${HIDDEN})`));
});

/// The page's copy of every message from the engine's worker, newest last.
async function recordWorkerMessages(page: Page): Promise<void> {
  await page.addInitScript(() => {
    const w = window as unknown as { vorlikFromWorker: unknown[] };
    w.vorlikFromWorker = [];
    const Native = window.Worker;
    window.Worker = class extends Native {
      constructor(url: string | URL, options?: WorkerOptions) {
        super(url, options);
        this.addEventListener("message", (e: MessageEvent) => w.vorlikFromWorker.push(e.data));
      }
    };
  });
}

/// The flags and the free-counter column of the newest events table that the worker sent, as
/// [flags, freeKb] per row.
async function lastTableSent(page: Page): Promise<[number, number][]> {
  return page.evaluate(() => {
    const find = (v: unknown, depth: number): Uint32Array | null => {
      if (v instanceof Uint32Array || depth > 4 || v === null || typeof v !== "object") {
        return v instanceof Uint32Array ? v : null;
      }
      if ("table" in v && (v as { table: unknown }).table instanceof Uint32Array) {
        return (v as { table: Uint32Array }).table;
      }
      for (const child of Object.values(v)) {
        const t = find(child, depth + 1);
        if (t !== null) {
          return t;
        }
      }
      return null;
    };
    const sent = (window as unknown as { vorlikFromWorker: unknown[] }).vorlikFromWorker;
    for (let i = sent.length - 1; i >= 0; --i) {
      const table = find(sent[i], 0);
      if (table !== null) {
        const rows: [number, number][] = [];
        // abi's Column: Flags 1, FreeKb 3, of 7.
        for (let r = 0; r + 7 <= table.length; r += 7) {
          rows.push([table[r + 1], table[r + 3]]);
        }
        return rows;
      }
    }
    return [];
  });
}

test("the events table's data carries no counter that a free-after question hides", async ({ page }) => {
  test.setTimeout(120_000);
  const { questions, events } = cliRun();
  const first = questions.findIndex((q) => q.kind === "free-after");
  expect(first).toBeGreaterThanOrEqual(0);
  await recordWorkerMessages(page);
  await open(page, `#seed=${SEED}`);
  await fill(page, VALUES);
  await page.getByRole("checkbox", { name: "Quiz", exact: true }).check();
  await page.getByLabel("Questions (1 to 50)").fill(String(COUNT));
  await startRun(page, 1);
  const quiz = page.getByRole("region", { name: "Quiz" });
  // EventFlag.Free: the row's FreeKb holds the counter.
  const FREE = 8;
  for (let i = 0; i <= first; ++i) {
    await expect(quiz.locator("#quiz-progress")).toHaveText(new RegExp(`^Question ${i + 1} of ${COUNT}, `));
    const q = questions[i];
    const rows = await lastTableSent(page);
    expect(rows.length, `question ${q.number}`).toBe(q.shown_through);
    // The first free-after question still open hides the counter from its line on.
    const hiddenFrom = questions.slice(i).find((x) => x.kind === "free-after")?.line as number;
    for (const [k, [flags, free]] of rows.entries()) {
      const where = `question ${q.number} (${q.kind}), row ${k + 1}`;
      if (k + 1 >= hiddenFrom) {
        expect([flags & FREE, free], where).toEqual([0, 0]);
      } else {
        expect([flags & FREE, free], where).toEqual([FREE, events[k].free_kb]);
      }
    }
    if (i < first) {
      await answerRight(page, q);
      await expect(page.locator("#quiz-verdict")).toHaveText("Right.");
      await quiz.getByRole("button", { name: "Next question" }).click();
    }
  }
  // Answered, its counter comes back with the data of the run shown through the next
  // question's line (a later free-after question hides from a later line only).
  await answerRight(page, questions[first]);
  await expect(page.locator("#quiz-verdict")).toHaveText("Right.");
  const line = questions[first].line as number;
  await expect.poll(async () => {
    const [flags, free] = (await lastTableSent(page))[line - 1] ?? [0, 0];
    return [flags & FREE, free];
  }).toEqual([FREE, events[line - 1].free_kb]);
});
