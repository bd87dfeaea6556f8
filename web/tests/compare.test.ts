// Compare: two runs of the history, or the shown run's workload under another model, one
// above the other on one clock ruler, their memory at one clock, and their totals side by
// side with the differences marked.
import { execFileSync } from "node:child_process";
import type { Locator, Page } from "@playwright/test";
import { cliPath, expect, fill, open, start, startRun, test } from "./support";

const PARAMS = ["-n", "8", "-d", "300", "-m", "30", "-s", "12"];

/// The totals of runs 1 to runs from seed, as vorlik-cli --totals writes them, by column.
function cliTotals(seed: number, runs: number): Record<string, string>[] {
  const csv = execFileSync(cliPath, ["--seed", String(seed), "--runs", String(runs), ...PARAMS, "--totals", "-", "-o", "/dev/null"])
    .toString("utf8").trim().split(/\r?\n/);
  const head = csv[0].split(",");
  return csv.slice(1).map((line) => Object.fromEntries(line.split(",").map((v, i) => [head[i], v])));
}

/// The events of a run as vorlik-cli --events writes them.
function cliEvents(seed: number, model: string[]): { seq: number; clock: number }[] {
  return execFileSync(cliPath, ["--seed", String(seed), ...PARAMS, ...model, "--events", "-", "-o", "/dev/null"])
    .toString("utf8").trim().split("\n").map((l) => JSON.parse(l)).filter((e) => e.type === "event");
}

/// The totals table's rows as [caption, A, B, difference].
async function totals(dialog: Locator): Promise<string[][]> {
  const rows = dialog.getByRole("table").getByRole("row");
  const out: string[][] = [];
  for (const row of await rows.all()) {
    out.push((await row.locator("th, td").allTextContents()).map((s) => s.trim()));
  }
  return out.slice(1);
}

async function openHistory(page: Page, count: number, ru = false): Promise<void> {
  await page.getByText(ru ? `История (${count})` : `History (${count})`, { exact: true }).click();
}

test("two runs of the history side by side: their totals as vorlik-cli counts them, the differences marked", async ({ page }) => {
  await open(page, "#seed=6903");
  await fill(page, [8, 300, 30, 12]);
  await startRun(page, 1);
  await startRun(page, 2);
  await openHistory(page, 2);
  await page.getByRole("button", { name: "Compare the two ticked runs" }).click();
  await expect(page.getByRole("status").filter({ hasText: "Tick two runs to compare them." })).toBeVisible();
  await page.getByRole("checkbox", { name: /^Compare: seed 6903, run 1:/ }).check();
  await page.getByRole("checkbox", { name: /^Compare: seed 6903, run 2:/ }).check();
  await page.getByRole("button", { name: "Compare the two ticked runs" }).click();
  const dialog = page.getByRole("dialog", { name: "Compare" });
  await expect(dialog.getByRole("img", { name: "A: seed 6903, run 1; standard model" })).toBeVisible();
  await expect(dialog.getByRole("img", { name: "B: seed 6903, run 2; standard model" })).toBeVisible();
  const [one, two] = cliTotals(6903, 2);
  const rows = await totals(dialog);
  const byCaption = new Map(rows.map((r) => [r[0], r]));
  for (const [caption, column] of [["log lines", "lines"], ["end clock, ms", "end_clock"], ["swaps", "swaps"], ["segment faults", "faults"], ["processes finished", "finished"]]) {
    const row = byCaption.get(caption)!;
    expect(row[1].replace(/ ✓.*$/, ""), caption).toBe(one[column]);
    expect(row[2].replace(/ ✓.*$/, ""), caption).toBe(two[column]);
    const difference = Number(two[column]) - Number(one[column]);
    expect(row[3], caption).toBe(difference === 0 ? "=" : `≠ ${difference > 0 ? "+" : ""}${difference}`);
  }
  // Fewer swaps is better: the side with them is marked so in words.
  const swaps = byCaption.get("swaps")!;
  expect(swaps[Number(one.swaps) < Number(two.swaps) ? 1 : 2]).toMatch(/✓ better$/);
  // Both timelines on one ruler: the drawings are alike in width and ticks.
  const svgs = dialog.locator("svg.compare-svg");
  await expect(svgs).toHaveCount(2);
  const ticks = await svgs.evaluateAll((all) => all.map((s) => [...s.querySelectorAll("text")].map((t) => t.textContent).filter((x) => /^\d+$/.test(x ?? "")).slice(0, 6).join(" ")));
  expect(ticks[0]).toBe(ticks[1]);
  await dialog.getByRole("button", { name: "Close" }).click();
  await expect(dialog).toBeHidden();
});

test("the shown run under another model: one workload, its memory at one clock on both sides", async ({ page }) => {
  await open(page, "#seed=6903&runs=8,300,30,12");
  await page.getByRole("button", { name: "Model..." }).click();
  const modelDialog = page.getByRole("dialog", { name: "Model of the next Starts" });
  await modelDialog.getByLabel("Scheduler:", { exact: true }).selectOption("sjf");
  await modelDialog.getByLabel("Memory:", { exact: true }).selectOption("sound");
  await modelDialog.getByRole("button", { name: "Apply" }).click();
  await openHistory(page, 1);
  await page.getByRole("button", { name: "Compare the shown run under the chosen model" }).click();
  const dialog = page.getByRole("dialog", { name: "Compare" });
  await expect(dialog.getByRole("img", { name: /^B: seed 6903, run 1; model: scheduler sjf, dispatch after a removal design, memory sound, fit first$/ })).toBeVisible();
  const standard = cliEvents(6903, []);
  const variant = cliEvents(6903, ["--scheduler", "sjf", "--memory-model", "sound"]);
  const rows = new Map((await totals(dialog)).map((r) => [r[0], r]));
  // A variant's log has its model's line before the events' lines.
  expect(rows.get("log lines")!.slice(1, 3)).toEqual([String(standard.length), String(variant.length + 1)]);
  expect(rows.get("end clock, ms")![2].replace(/ ✓.*$/, "")).toBe(String(variant[variant.length - 1].clock));
  // The clock of the maps: each side shows the last of its events at or before it.
  const time = Math.floor(variant[variant.length - 1].clock / 2);
  await dialog.getByLabel("Clock of the memory maps, ms").fill(String(time));
  const lastAt = (events: { seq: number; clock: number }[]) => events.filter((e) => e.clock <= time).at(-1)!.seq;
  const captions = dialog.locator(".compare-map .addr-caption");
  await expect(captions.nth(0)).toHaveText(new RegExp(`^After event ${lastAt(standard)}: clock `));
  await expect(captions.nth(1)).toHaveText(new RegExp(`^After event ${lastAt(variant)}: free \\d+ KB, largest hole \\d+ KB$`));
  // The sound memory's side is an address map.
  await expect(dialog.getByRole("img", { name: "Main memory from 0 to 30 KB" })).toBeVisible();
});

test("Compare under the model the shown run has already asks for another model", async ({ page }) => {
  await open(page, "#seed=5&runs=5,500,100,16");
  await openHistory(page, 1);
  await page.getByRole("button", { name: "Compare the shown run under the chosen model" }).click();
  await expect(page.getByRole("status").filter({ hasText: "Choose another model (Model...)" })).toBeVisible();
  await expect(page.getByRole("dialog", { name: "Compare" })).toBeHidden();
});

test.describe("on a phone, in Russian", () => {
  test.use({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });

  test("Compare speaks Russian and fits the phone's width", async ({ page }) => {
    await open(page, "#seed=6903&runs=8,300,30,12");
    await page.getByLabel("Language").selectOption("ru");
    await fill(page, [8, 300, 30, 12]);
    await start(page);
    await openHistory(page, 2, true);
    await page.getByRole("checkbox", { name: /^Сравнить: начальное число 6903, запуск 1:/ }).check();
    await page.getByRole("checkbox", { name: /^Сравнить: начальное число 6903, запуск 2:/ }).check();
    await page.getByRole("button", { name: "Сравнить два отмеченных запуска" }).click();
    const dialog = page.getByRole("dialog", { name: "Сравнение" });
    await expect(dialog.getByRole("img", { name: "A: начальное число 6903, запуск 1; стандартная модель" })).toBeVisible();
    await expect(dialog.getByRole("columnheader", { name: "Разница" })).toBeVisible();
    const box = (await dialog.boundingBox())!;
    expect(box.x).toBeGreaterThanOrEqual(0);
    expect(box.x + box.width).toBeLessThanOrEqual(390);
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(390);
  });
});
