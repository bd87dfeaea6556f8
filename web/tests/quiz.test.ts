// The quiz: the questions of vorlik-cli --quiz-json for the shown run, one at a time, with the
// run shown only through each question's line, the answers marked and the score at the end.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { cliPath, expect, fill, open, start, startRun, test } from "./support";

type Segment = { pid: number; segment: number };
interface CliQuestion {
  number: number;
  kind: string;
  shown_through: number;
  text_en: string;
  text_ru: string;
  answer: number | string | Segment[];
  explanation_en: string;
  explanation_ru: string;
  choices?: (number | string | Segment)[];
}

function cliQuiz(seed: number, values: number[], count: number): { lines: number; questions: CliQuestion[] } {
  const dir = mkdtempSync(join(tmpdir(), "vorlik-quiz-"));
  try {
    const [n, d, m, s] = values.map(String);
    const file = join(dir, "quiz.json");
    execFileSync(cliPath, ["--seed", String(seed), "-n", n, "-d", d, "-m", m, "-s", s,
      "-o", "/dev/null", "--quiz", String(count), "--quiz-json", file]);
    return JSON.parse(readFileSync(file, "utf8"));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

function answerText(answer: CliQuestion["answer"]): string {
  return Array.isArray(answer) ? answer.map((a) => `${a.pid}:${a.segment}`).join(" ") : String(answer);
}

/// The number of log lines the page shows.
async function logLines(page: Page): Promise<number> {
  return page.locator("#log").evaluate((log) => (log.textContent ?? "").split("\n").length - 1);
}

/// Gives q's right answer, or a wrong one.
async function answer(page: Page, q: CliQuestion, right: boolean): Promise<void> {
  const box = page.locator("#quiz-answer");
  if (q.kind === "fault-next") {
    // one segment: a single choice
    const [a] = right ? (q.answer as Segment[]) : [(q.choices as Segment[]).find((c) =>
      !(q.answer as Segment[]).some((r) => r.pid === c.pid && r.segment === c.segment)) as Segment];
    await box.getByRole("radio", { name: `Process ${a.pid}, segment ${a.segment}`, exact: true }).check();
  } else if (Array.isArray(q.answer)) {
    const ticks = right ? q.answer : [(q.choices as Segment[]).find((c) =>
      !(q.answer as Segment[]).some((a) => a.pid === c.pid && a.segment === c.segment)) as Segment];
    for (const a of ticks) {
      await box.getByRole("checkbox", { name: `Process ${a.pid}, segment ${a.segment}`, exact: true }).check();
    }
  } else if (q.kind === "end" || q.choices !== undefined) {
    const values = (q.choices as (number | string)[]).map(String);
    const value = right ? String(q.answer) : values.find((v) => v !== String(q.answer)) as string;
    await box.getByRole("radio", { name: q.kind === "end" ? value : `Process ${value}`, exact: true }).check();
  } else {
    await box.getByLabel("Answer").fill(right ? ` ${q.answer} ` : String(Number(q.answer) + 1));
  }
  await page.getByRole("button", { name: "Answer", exact: true }).click();
}

test("the quiz asks vorlik-cli's questions, hides everything after each line, and scores", async ({ page }) => {
  const seed = 3790209704;
  const values = [8, 120, 30, 12];
  const expected = cliQuiz(seed, values, 10);
  expect(expected.questions.length).toBe(10);
  await open(page, `#seed=${seed}`);
  await fill(page, values);
  await page.getByRole("checkbox", { name: "Quiz", exact: true }).check();
  await startRun(page, 1);

  const quiz = page.getByRole("region", { name: "Quiz" });
  const downloads = page.getByRole("group", { name: "Downloads" }).getByRole("button");
  const wrongAt = 1; // one wrong answer, to see the mark and the key
  for (const [i, q] of expected.questions.entries()) {
    await expect(quiz.locator("#quiz-progress")).toHaveText(new RegExp(`^Question ${i + 1} of ${expected.questions.length}, `));
    await expect(quiz.locator("#quiz-question")).toHaveText(q.text_en);
    // Nothing after the question's line: the log, the selection's reach, the statistics
    // and the downloads.
    await expect.poll(() => logLines(page)).toBe(q.shown_through);
    await page.getByRole("group", { name: "Timeline" }).focus();
    await page.keyboard.press("End");
    await expect(page.locator("#selected-event")).toHaveText(new RegExp(`^${q.shown_through}\\. `));
    await expect(page.locator("#map-caption")).toHaveText(new RegExp(`^After event ${q.shown_through}:`));
    await expect(page.locator("#stats-body tr")).toHaveCount(0);
    for (const button of await downloads.all()) {
      await expect(button).toBeDisabled();
    }
    await expect(page.getByRole("link", { name: "Link to this run" })).toBeHidden();
    await expect(page.getByLabel("Replay with vorlik-cli")).toBeHidden();
    await expect(page.locator("#events-body tr[data-event]").last()).toHaveAttribute("data-event", String(q.shown_through - 1));

    await answer(page, q, i !== wrongAt);
    await expect(quiz.getByRole("status").first()).toHaveText(
      i !== wrongAt ? "Right." : `Wrong: the answer is ${answerText(q.answer)}.`);
    await expect(quiz.locator("#quiz-explanation")).toHaveText(q.explanation_en);
    if (i === 0) {
      // The other language's texts, from the same question.
      await page.getByLabel("Language").selectOption("ru");
      await expect(page.locator("#quiz-question")).toHaveText(q.text_ru);
      await expect(page.locator("#quiz-explanation")).toHaveText(q.explanation_ru);
      await expect(page.locator("#quiz-verdict")).toHaveText("Верно.");
      await page.getByLabel("Язык").selectOption("en");
    }
    await quiz.getByRole("button", { name: i + 1 < expected.questions.length ? "Next question" : "Show the score" }).click();
  }
  await expect(quiz.locator("#quiz-score")).toHaveText(`Score: ${expected.questions.length - 1} of ${expected.questions.length}.`);
  await expect.poll(() => logLines(page)).toBe(expected.lines);
  for (const button of await downloads.all()) {
    await expect(button).toBeEnabled();
  }
  await expect(page.locator("#stats-body tr")).toHaveCount(values[0]);
  await expect(page.getByRole("link", { name: "Link to this run" })).toBeVisible();
});

test("a bad question count gets the window's message and costs no run", async ({ page }) => {
  await open(page, "#seed=42");
  await page.getByRole("checkbox", { name: "Quiz", exact: true }).check();
  const count = page.getByLabel("Questions (1 to 50)");
  for (const [text, message] of [
    ["0", "Please enter an integer between 1 and 50."],
    ["51", "Please enter an integer between 1 and 50."],
    ["x", "Please enter a positive integer."],
  ]) {
    await count.fill(text);
    await start(page);
    await expect(page.locator("#quiz-count-message")).toHaveText(message);
    await expect(count).toBeFocused();
    await expect(page.getByRole("region", { name: "Quiz" })).toBeHidden();
    await expect(page.getByText("seed 42, no run yet")).toBeVisible();
  }
  await count.fill(" 3 ");
  await startRun(page, 1);
  await expect(page.locator("#quiz-count-message")).toBeEmpty();
  await expect(page.locator("#quiz-progress")).toHaveText(/^Question 1 of 3, /);
});

const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");

test("axe finds no WCAG 2.1 AA violation while a question is open", async ({ page }) => {
  await open(page, "#seed=3790209704");
  await fill(page, [8, 120, 30, 12]);
  await page.getByRole("checkbox", { name: "Quiz", exact: true }).check();
  await startRun(page, 1);
  await expect(page.locator("#quiz-question")).not.toBeEmpty();
  await page.addScriptTag({ content: axeSource });
  const violations = await page.evaluate(async () => {
    const axe = (window as unknown as { axe: { run: (c: unknown, o: unknown) => Promise<{ violations: { id: string; nodes: { target: string[] }[] }[] }> } }).axe;
    const result = await axe.run(document, { runOnly: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] });
    return result.violations.map((v) => `${v.id}: ${v.nodes.slice(0, 3).map((n) => n.target.join(" ")).join(", ")}`);
  });
  expect(violations).toEqual([]);
});

test("the quiz's inputs: a single choice for one answer, ticks that show and change their order, no empty answer", async ({ page }) => {
  const seed = 3790209704;
  const values = [8, 120, 30, 12];
  const expected = cliQuiz(seed, values, 10).questions;
  await open(page, `#seed=${seed}`);
  await fill(page, values);
  await page.getByRole("checkbox", { name: "Quiz", exact: true }).check();
  await startRun(page, 1);
  const quiz = page.getByRole("region", { name: "Quiz" });
  const answerButton = quiz.getByRole("button", { name: "Answer", exact: true });
  const verdict = page.locator("#quiz-verdict");
  const progress = quiz.locator("#quiz-progress");
  const name = (s: Segment) => `Process ${s.pid}, segment ${s.segment}`;
  const items = (list: Segment[]) => list.map((s) => new RegExp(`^${name(s)}\\s`));
  // Typed answers written as the grader reads them: a unit, a decimal comma.
  const typedAs: Record<string, (answer: string) => string> = {
    "free-after": (a) => `${a} Кбайт`,
    turnaround: (a) => `${a},0`,
  };
  const seen = new Set<string>();
  for (const [i, q] of expected.entries()) {
    await expect(progress).toHaveText(new RegExp(`^Question ${i + 1} of `));
    const segments = Array.isArray(q.answer) ? q.answer : [];
    if (q.kind === "fault-next" || q.kind === "next-turn" || q.kind === "end") {
      // One answer: a single choice, none chosen at first; nothing chosen is not taken.
      seen.add("single");
      const radios = quiz.getByRole("radio");
      await expect(radios).toHaveCount(q.choices!.length);
      await expect(quiz.getByRole("checkbox")).toHaveCount(0);
      for (const radio of await radios.all()) {
        await expect(radio).not.toBeChecked();
      }
      await answerButton.click();
      await expect(quiz.getByRole("alert")).toHaveText("Give an answer first: an empty one is not taken.");
      await expect(verdict).toBeEmpty();
      await answer(page, q, true);
      await expect(quiz.getByRole("alert")).toBeEmpty();
    } else if (segments.length >= 2) {
      // Ticked in reverse, each tick shows its place; the order list puts them right
      // (for 3: 3 2 1 -> 3 1 2 -> 1 3 2 -> 1 2 3).
      seen.add("order");
      for (const s of [...segments].reverse()) {
        await quiz.getByRole("checkbox", { name: name(s), exact: true }).check();
      }
      const order = quiz.getByRole("list", { name: "Order of the ticked segments" });
      await expect(order.getByRole("listitem")).toHaveText(items([...segments].reverse()));
      for (const [place, s] of [...segments].reverse().entries()) {
        await expect(quiz.getByRole("checkbox", { name: name(s), exact: true })).toHaveAccessibleDescription(String(place + 1));
      }
      for (let k = 0; k + 1 < segments.length; k++) {
        for (let step = segments.length - 1; step > k; step--) {
          await order.getByRole("button", { name: `${name(segments[k])}: earlier` }).click();
        }
      }
      await expect(order.getByRole("listitem")).toHaveText(items(segments));
      await expect(quiz.getByRole("checkbox", { name: name(segments[0]), exact: true })).toHaveAccessibleDescription("1");
      await answerButton.click();
    } else if (typedAs[q.kind] !== undefined) {
      seen.add("typed");
      await quiz.getByLabel("Answer", { exact: true }).fill(typedAs[q.kind](String(q.answer)));
      await answerButton.click();
    } else {
      await answer(page, q, true);
    }
    await expect(verdict, `question ${i + 1} (${q.kind})`).toHaveText("Right.");
    await quiz.getByRole("button", { name: i + 1 < expected.length ? "Next question" : "Show the score" }).click();
  }
  expect([...seen].sort()).toEqual(["order", "single", "typed"]);
  // The finished quiz shows only the score and the run.
  await expect(quiz.getByText(`Score: ${expected.length} of ${expected.length}.`)).toBeVisible();
  await expect(answerButton).toBeHidden();
  await expect(quiz.getByRole("radio")).toHaveCount(0);
  await expect(quiz.getByRole("textbox")).toBeHidden();
});
