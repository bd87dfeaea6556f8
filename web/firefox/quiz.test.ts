// In Firefox ESR too, the quiz asks vorlik-cli's questions about the shown run, takes each
// kind of answer, and scores.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "puppeteer-core";
import { cliPath } from "../tests/support";
import { byRole, expect, fill, open, start, test } from "./support";

type Segment = { pid: number; segment: number };
interface CliQuestion {
  kind: string;
  text_en: string;
  answer: number | string | Segment[];
  choices?: (number | string | Segment)[];
}

function cliQuiz(seed: number, values: number[], count: number): CliQuestion[] {
  const dir = mkdtempSync(join(tmpdir(), "vorlik-firefox-quiz-"));
  try {
    const [n, d, m, s] = values.map(String);
    const file = join(dir, "quiz.json");
    execFileSync(cliPath, ["--seed", String(seed), "-n", n, "-d", d, "-m", m, "-s", s,
      "-o", "/dev/null", "--quiz", String(count), "--quiz-json", file]);
    return JSON.parse(readFileSync(file, "utf8")).questions;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/// Gives q's right answer the way a student does: a choice, ticks in order, or a number.
async function answer(page: Page, q: CliQuestion): Promise<void> {
  if (q.kind === "fault-next") {
    const [a] = q.answer as Segment[];
    await (await byRole(page, "radio", `Process ${a.pid}, segment ${a.segment}`)).click();
  } else if (Array.isArray(q.answer)) {
    for (const a of q.answer) {
      await (await byRole(page, "checkbox", `Process ${a.pid}, segment ${a.segment}`)).click();
    }
  } else if (q.kind === "end" || q.choices !== undefined) {
    await (await byRole(page, "radio", q.kind === "end" ? String(q.answer) : `Process ${q.answer}`)).click();
  } else {
    await (await byRole(page, "textbox", "Answer")).fill(String(q.answer));
  }
  await (await byRole(page, "button", "Answer")).click();
}

const text = (page: Page, id: string) => page.evaluate((i) => document.getElementById(i)?.textContent ?? "", id);

test("the quiz asks vorlik-cli's questions and scores every right answer", async ({ ff }) => {
  const seed = 3790209704;
  const values = [8, 120, 30, 12];
  const questions = cliQuiz(seed, values, 10);
  await open(ff, `#seed=${seed}`);
  await fill(ff.page, values);
  await (await byRole(ff.page, "checkbox", "Quiz")).click();
  await start(ff.page);
  for (const [i, q] of questions.entries()) {
    await ff.page.waitForFunction((t) => document.getElementById("quiz-question")?.textContent === t, {}, q.text_en);
    expect(await text(ff.page, "quiz-progress")).toMatch(new RegExp(`^Question ${i + 1} of ${questions.length}, `));
    await answer(ff.page, q);
    await ff.page.waitForFunction(() => document.getElementById("quiz-verdict")?.textContent !== "");
    expect(await text(ff.page, "quiz-verdict")).toBe("Right.");
    await (await byRole(ff.page, "button", i + 1 < questions.length ? "Next question" : "Show the score")).click();
  }
  await ff.page.waitForFunction(() => document.getElementById("quiz-score")?.textContent !== "");
  expect(await text(ff.page, "quiz-score")).toBe(`Score: ${questions.length} of ${questions.length}.`);
  // The whole run is shown again, its downloads offered.
  expect(await (await byRole(ff.page, "button", "Downloads")).map((b) => (b as HTMLButtonElement).disabled).wait()).toBe(false);
});
