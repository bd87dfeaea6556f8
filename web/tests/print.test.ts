// Printing the page: the print stylesheet shows the engine's handout of the shown run's quiz
// (the run's header, the log through the questions' lines, the questions and their answer
// boxes) and nothing else of the page: no control, no timeline, no answer.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { cliPath, expect, fill, open, startRun, test } from "./support";

interface CliQuestion {
  number: number;
  kind: string;
  line?: number;
  shown_through: number;
  text_en: string;
  explanation_en: string;
}

const SEED = 3790209704;
const VALUES = [6, 300, 60, 12];

function cliQuiz(count: number): CliQuestion[] {
  const dir = mkdtempSync(join(tmpdir(), "vorlik-print-"));
  try {
    const [n, d, m, s] = VALUES.map(String);
    const file = join(dir, "quiz.json");
    execFileSync(cliPath, ["--seed", String(SEED), "-n", n, "-d", d, "-m", m, "-s", s, "-o", "/dev/null",
      "--quiz", String(count), "--quiz-json", file]);
    return JSON.parse(readFileSync(file, "utf8")).questions;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/// The printed handout's rows of a style, as text.
function rows(page: Page, style: string) {
  return page.locator(`#print-handout .handout-${style}`);
}

/// The numbers of the printed log lines.
async function loggedLines(page: Page): Promise<number[]> {
  return (await rows(page, "log").allTextContents()).map((t) => /^\s*(\d+)  \S/.exec(t)).filter((m) => m !== null)
    .map((m) => Number((m as RegExpExecArray)[1]));
}

/// Every view and control of the page that a print leaves out.
const SCREEN_ONLY = ["#form", "#start", "#downloads", "#timeline", "#step-bar", "#log", "#events-table", "#map-table",
  "#why-text", "#quiz", "#lang"];

test("a print shows the handout of the run's quiz and nothing else, without answers", async ({ page }) => {
  test.setTimeout(120_000);
  const questions = cliQuiz(10);
  await open(page, `#seed=${SEED}`);
  await fill(page, VALUES);
  await startRun(page, 1);
  const handout = page.locator("#print-handout");
  // On screen the handout is not shown.
  await expect(handout).toBeHidden();

  // No quiz under way: the handout of the default quiz of 10, as vorlik-cli --quiz 10 --handout.
  await page.emulateMedia({ media: "print" });
  await expect(handout).toBeVisible();
  for (const selector of SCREEN_ONLY) {
    await expect(page.locator(selector), selector).toBeHidden();
  }
  await expect(rows(page, "title").first()).toHaveText("Worksheet");
  await expect(rows(page, "text").first()).toContainText(`Seed ${SEED}, run 1: ${VALUES[0]} processes, max duration ${VALUES[1]} ms`);
  await expect(rows(page, "text").first()).toContainText("quantum ");
  await expect(handout).toContainText("Questions: 10");
  const questionText = async () => (await rows(page, "question").allTextContents()).join(" ").replace(/\s+/g, " ");
  for (const q of questions) {
    const heading = q.line === undefined ? `Question ${q.number}:` : `Question ${q.number} (after line ${q.line}):`;
    expect(await questionText()).toContain(`${heading} ${q.text_en}`.replace(/\s+/g, " "));
  }
  await expect(rows(page, "box")).toHaveCount(questions.length);
  // Never an answer or its explanation.
  await expect(rows(page, "answer")).toHaveCount(0);
  const printed = (await handout.textContent()) ?? "";
  for (const q of questions) {
    expect(printed).not.toContain(q.explanation_en.slice(0, 40));
  }
  expect(printed).not.toContain("Answer key");
  const last = Math.max(...questions.map((q) => q.shown_through));
  expect(Math.max(...(await loggedLines(page)))).toBe(last);
  await expect(page.locator("#print-handout .handout-page").first()).toHaveCSS("break-after", "page");

  // A quiz under way prints only what it shows: the log through the open question's line,
  // and no later question.
  await page.emulateMedia({ media: "screen" });
  await page.getByRole("checkbox", { name: "Quiz", exact: true }).check();
  await page.getByLabel("Questions (1 to 50)").fill("10");
  await startRun(page, 2);
  const quizOf2 = cliQuizRun2();
  await expect(page.locator("#quiz-progress")).toHaveText(/^Question 1 of 10, /);
  await page.emulateMedia({ media: "print" });
  await expect(rows(page, "box")).toHaveCount(1);
  expect(await questionText()).toContain(quizOf2[0].text_en);
  expect(await questionText()).not.toContain(`Question 2`);
  expect(Math.max(...(await loggedLines(page)))).toBe(quizOf2[0].shown_through);
  await expect(page.locator("#quiz")).toBeHidden();

  // In Russian, the same handout in Russian.
  await page.emulateMedia({ media: "screen" });
  await page.getByLabel("Language").selectOption("ru");
  await page.emulateMedia({ media: "print" });
  await expect(rows(page, "title").first()).toHaveText("Задание");
  await expect(rows(page, "box").first()).toHaveText("Ответ");
});

/// The quiz of 10 about run 2 of the seed, as the runner asks it.
function cliQuizRun2(): CliQuestion[] {
  const dir = mkdtempSync(join(tmpdir(), "vorlik-print-"));
  try {
    const [n, d, m, s] = VALUES.map(String);
    const file = join(dir, "quiz.json");
    execFileSync(cliPath, ["--seed", String(SEED), "-n", n, "-d", d, "-m", m, "-s", s, "--runs", "2", "-o", "/dev/null",
      "--quiz", "10", "--quiz-json", file]);
    return JSON.parse(readFileSync(file, "utf8")).questions;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
