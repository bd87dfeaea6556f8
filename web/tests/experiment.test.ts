// The experiment: a sweep on every core, opened from its control or a "#sweep=" link, whose
// summary is byte for byte vorlik-cli --sweep … --sweep-summary; its refusals, Cancel, the
// chart, both languages and the phone's layout.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { cliPath, expect, fill, open, settle, startRun, takeButton, test } from "./support";

/// What vorlik-cli --sweep writes as --sweep-summary.
function cliSummary(args: string[]): Buffer {
  const dir = mkdtempSync(join(tmpdir(), "vorlik-sweep-"));
  try {
    const file = join(dir, "summary.csv");
    execFileSync(cliPath, [...args, "--sweep-summary", file], { stdio: ["ignore", "ignore", "ignore"] });
    return readFileSync(file);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const dialog = (page: Page) => page.getByRole("dialog");

const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

/// axe's WCAG 2.1 AA violations on the page as it is.
async function axeViolations(page: Page): Promise<string[]> {
  await page.addScriptTag({ content: axeSource });
  return page.evaluate(async () => {
    const axe = (window as unknown as { axe: { run: (c: unknown, o: unknown) => Promise<{ violations: { id: string; nodes: { target: string[] }[] }[] }> } }).axe;
    const result = await axe.run(document, { runOnly: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] });
    return result.violations.map((v) => `${v.id}: ${v.nodes.slice(0, 3).map((n) => n.target.join(" ")).join(", ")}`);
  });
}

/// The box of a locator, which must be in a width × height window whole.
async function inWindow(page: Page, selector: string, width: number, height: number): Promise<void> {
  const box = await page.locator(selector).boundingBox();
  expect(box).not.toBeNull();
  expect(box!.x).toBeGreaterThanOrEqual(0);
  expect(box!.y).toBeGreaterThanOrEqual(0);
  expect(box!.x + box!.width).toBeLessThanOrEqual(width + 0.5);
  expect(box!.y + box!.height).toBeLessThanOrEqual(height + 0.5);
}

test.use({ viewport: { width: 1366, height: 768 } });

/// Presses Run and waits for the sweep's end: the summary's download, which no earlier state
/// offers, becomes enabled.
async function runSweep(page: Page, run: RegExp, summary: RegExp): Promise<void> {
  await expect(dialog(page).getByRole("button", { name: summary })).toBeDisabled();
  await dialog(page).getByRole("button", { name: run }).click();
  await expect(dialog(page).getByRole("button", { name: summary })).toBeEnabled({ timeout: 30_000 });
}

const LINK = "#sweep=m=20:200:20&seeds=100&seed=1&n=5&d=500&s=16";

test("the link opens the experiment ready to run, and its summary is vorlik-cli's", async ({ page }) => {
  await open(page, LINK);
  await expect(dialog(page)).toBeVisible();
  await expect(dialog(page).getByRole("heading", { name: "Experiment" })).toBeVisible();
  await expect(page.getByLabel("from", { exact: true })).toHaveValue("20");
  await expect(page.getByLabel("Seeds K")).toHaveValue("100");
  await expect(page.getByRole("button", { name: "Run", exact: true })).toBeFocused();
  await runSweep(page, /^Run$/, /^Summary \(CSV\)$/);
  const file = await takeButton(page, /^Summary \(CSV\)$/);
  expect(file.name).toBe("summary.csv");
  const expected = cliSummary(["--sweep", "m=20:200:20", "--seeds", "100", "--seed", "1", "-n", "5", "-d", "500", "-s", "16"]);
  expect(file.bytes.equals(expected)).toBe(true);
  // The chart: its title names the metric, the swept parameter, the others and the seeds,
  // and the value axis starts at 0.
  const title = "Swaps against memory, KB; processes: 5, max duration: 500 ms, max segment: 16 KB; seeds: 100 from 1";
  await expect(page.getByRole("img", { name: title })).toBeVisible();
  await expect(page.locator("#sweep-title")).toHaveText(title);
  await expect(page.locator("#sweep-chart text").filter({ hasText: /^0$/ })).toHaveCount(1);
  await expect(page.locator("#sweep-chart circle")).toHaveCount(10);
  await expect(dialog(page).getByRole("status")).toHaveText("10 points done");
  // Another metric redraws the chart under its own title; the share, last, too.
  await page.getByLabel("Plot").selectOption({ label: "share of runs overcommitted" });
  await expect(page.locator("#sweep-title")).toHaveText(/^Share of runs overcommitted against memory, KB; /);
  await expect(page.locator("#sweep-chart circle")).toHaveCount(10);
  await page.getByLabel("Plot").selectOption({ label: "swaps" });
  await expect(page.locator("#sweep-title")).toHaveText(title);
  // On a 1366×768 screen the fields and the whole chart share it, and axe finds nothing.
  await inWindow(page, "#experiment", 1366, 768);
  await inWindow(page, "#sweep-chart svg", 1366, 768);
  expect(await axeViolations(page)).toEqual([]);
});

// Typed into the fields of the view opened from its control, in Russian: the summary is the
// runner's for other parameters, a single seed, seeds that wrap past 2^32 and a single point.
test.describe("typed sweeps equal vorlik-cli's", () => {
  const cases = [
    { param: "Процессы", range: ["1", "50", "7"], fixed: { d: "41", m: "10", s: "9" }, seeds: "37", seed: "4294967290", grid: "n=1:50:7" },
    { param: "Макс. сегмент, КБ", range: ["8", "64", "8"], fixed: { n: "5", d: "300", m: "40" }, seeds: "1", seed: "0", grid: "s=8:64:8" },
    // One point: its runs are shared among the workers, whatever their number.
    { param: "Память, КБ", range: ["30", "30", "1"], fixed: { n: "8", d: "300", s: "12" }, seeds: "500", seed: "77", grid: "m=30:30:1" },
  ];
  const labels: Record<string, string> = { n: "Процессы", d: "Длительность, мс", m: "Память, КБ", s: "Сегмент, КБ" };
  for (const c of cases) {
    test(c.grid, async ({ page }) => {
      await open(page);
      await page.getByLabel("Language").selectOption("ru");
      await page.getByRole("button", { name: "Эксперимент" }).click();
      await expect(dialog(page).getByRole("heading", { name: "Эксперимент" })).toBeVisible();
      await page.getByLabel("Перебирать").selectOption({ label: c.param });
      await page.getByLabel("от", { exact: true }).fill(c.range[0]);
      await page.getByLabel("до", { exact: true }).fill(c.range[1]);
      await page.getByLabel("шаг", { exact: true }).fill(c.range[2]);
      for (const [letter, value] of Object.entries(c.fixed)) {
        await page.getByLabel(labels[letter], { exact: true }).fill(value);
      }
      await page.getByLabel("Зёрен K").fill(c.seeds);
      await page.getByLabel("первое зерно").fill(c.seed);
      await runSweep(page, /^Запустить$/, /^Сводка \(CSV\)$/);
      const file = await takeButton(page, /^Сводка \(CSV\)$/);
      const fixed = Object.entries(c.fixed).flatMap(([letter, value]) => [`-${letter}`, value]);
      const expected = cliSummary(["--sweep", c.grid, "--seeds", c.seeds, "--seed", c.seed, ...fixed]);
      expect(file.bytes.toString("latin1")).toBe(expected.toString("latin1"));
      await expect(page.locator("#sweep-title")).toHaveText(/ в зависимости от параметра «/);
    });
  }
});

test("a sweep's link on the open page opens the experiment and leaves a quiz under way as it is", async ({ page }) => {
  await open(page, "#seed=3790209704");
  await fill(page, [8, 120, 30, 12]);
  await page.getByRole("checkbox", { name: "Quiz", exact: true }).check();
  await startRun(page, 1);
  const quiz = page.getByRole("region", { name: "Quiz" });
  await expect(quiz.locator("#quiz-progress")).toHaveText(/^Question 1 of 10, /);
  const asked: string[] = [];
  page.on("dialog", (d) => {
    asked.push(d.message());
    void d.dismiss();
  });
  await settle(page, () => page.evaluate((hash) => (location.hash = hash), LINK));
  await expect(dialog(page).getByRole("heading", { name: "Experiment" })).toBeVisible();
  await expect(page.getByLabel("from", { exact: true })).toHaveValue("20");
  expect(asked).toEqual([]);
  await page.getByRole("button", { name: "Close", exact: true }).click();
  await expect(quiz.locator("#quiz-progress")).toHaveText(/^Question 1 of 10, /);
});

test("bad sweep links are refused with the window's messages, and nothing opens", async ({ page }) => {
  const cases = [
    { hash: "#sweep=m=200:20:20", message: "The range m=200:20:20 is empty: from must not be greater than to." },
    // The range's ends are the swept parameter's fields, as in the window.
    { hash: "#sweep=n=1:60:1", message: "To must be a whole number from 1 to 50." },
    { hash: "#sweep=m=0:20000:1", message: "The range m=0:20000:1 has 20001 points; a sweep may have 10000 at most." },
    { hash: "#sweep=x=1:2:1", message: "The range x=1:2:1 cannot be swept." },
    { hash: "#sweep=m=10:20:10,n=1:2:1", message: "The range m=10:20:10,n=1:2:1 cannot be swept." },
    { hash: "#sweep=m=10:20:0", message: "Step must be a whole number from 1 to 4294967295." },
    { hash: "#sweep=m=10:20:10&seeds=0", message: "Seeds must be a whole number from 1 to 1000000." },
    { hash: "#sweep=m=10:20:10&seed=-1", message: "First seed must be a whole number from 0 to 4294967295." },
    { hash: "#sweep=m=10:20:10&n=51", message: "Processes must be a whole number from 1 to 50." },
    { hash: "#sweep=m=10:20:10&x=1", message: 'unknown key "x".' },
    { hash: "#sweep=m=10:20:10&seeds=5&seeds=6", message: 'the key "seeds" appears twice.' },
  ];
  for (const c of cases) {
    await open(page, c.hash);
    await expect(page.locator("#fragment-message")).toHaveText(`This link cannot be played: ${c.message} Nothing was played.`);
    await expect(dialog(page)).toBeHidden();
  }
});

test("a field out of range is named, and Cancel stops a sweep at once", async ({ page }) => {
  await open(page);
  await page.getByRole("button", { name: "Experiment" }).click();
  await page.getByLabel("from", { exact: true }).fill("abc");
  await page.getByRole("button", { name: "Run", exact: true }).click();
  await expect(dialog(page).getByRole("alert")).toHaveText("From must be a whole number from 0 to 4294967295.");
  // The refusal is told again in the language switched to.
  await page.getByRole("button", { name: "Close", exact: true }).click();
  await page.getByLabel("Language").selectOption("ru");
  await page.getByRole("button", { name: "Эксперимент" }).click();
  await expect(dialog(page).getByRole("alert")).toHaveText("От: нужно целое число от 0 до 4294967295.");
  await page.getByRole("button", { name: "Закрыть", exact: true }).click();
  await page.getByLabel("Язык").selectOption("en");
  await page.getByRole("button", { name: "Experiment" }).click();
  await page.getByLabel("from", { exact: true }).fill("10");
  await page.getByLabel("Seeds K").fill("1000000");
  await page.getByRole("button", { name: "Run", exact: true }).click();
  await expect(page.locator("#sweep-message")).toHaveText("");
  const bar = dialog(page).getByRole("progressbar");
  await expect.poll(async () => Number(await bar.getAttribute("value")), { timeout: 30_000 }).toBeGreaterThan(0);
  await page.getByRole("button", { name: "Cancel", exact: true }).click();
  await expect(dialog(page).getByRole("status")).toHaveText(/^Cancelled after \d+ points?$/);
  await expect(page.getByRole("button", { name: "Run", exact: true })).toBeEnabled();
  await expect(page.getByRole("button", { name: "Summary (CSV)" })).toBeDisabled();
  // The next sweep plays on fresh workers.
  await page.getByLabel("Seeds K").fill("3");
  await runSweep(page, /^Run$/, /^Summary \(CSV\)$/);
  const file = await takeButton(page, /^Summary \(CSV\)$/);
  expect(file.bytes.equals(cliSummary(["--sweep", "m=10:200:10", "--seeds", "3", "--seed", "1"]))).toBe(true);
});

test.describe("on a 390×844 phone", () => {
  test.use({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });

  test("the experiment fills the screen without sideways scroll, with touch-sized controls", async ({ page }) => {
    await open(page, LINK);
    await expect(dialog(page)).toBeVisible();
    const box = (await dialog(page).boundingBox()) as { x: number; width: number };
    expect(box.x).toBeGreaterThanOrEqual(0);
    expect(box.x + box.width).toBeLessThanOrEqual(390);
    expect(await dialog(page).evaluate((d) => d.scrollWidth <= d.clientWidth)).toBe(true);
    for (const name of ["Run", "Cancel", "Summary (CSV)", "Close"]) {
      const b = (await page.getByRole("button", { name, exact: true }).boundingBox()) as { height: number };
      expect(b.height).toBeGreaterThanOrEqual(44);
    }
    await page.getByRole("button", { name: "Run", exact: true }).tap();
    await expect(page.getByRole("button", { name: "Summary (CSV)" })).toBeEnabled({ timeout: 30_000 });
    const file = await takeButton(page, /^Summary \(CSV\)$/);
    const expected = cliSummary(["--sweep", "m=20:200:20", "--seeds", "100", "--seed", "1", "-n", "5", "-d", "500", "-s", "16"]);
    expect(file.bytes.equals(expected)).toBe(true);
    const chart = (await page.locator("#sweep-chart svg").boundingBox()) as { x: number; width: number };
    expect(chart.x + chart.width).toBeLessThanOrEqual(390);
    expect(await axeViolations(page)).toEqual([]);
    await page.getByRole("button", { name: "Close", exact: true }).tap();
    await expect(dialog(page)).toBeHidden();
  });
});
