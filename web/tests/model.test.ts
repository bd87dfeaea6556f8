// The Model dialog: it sets the model of the following Starts, the run line names the model,
// the address carries it, a bad model in a link is refused, and a variant's downloads equal
// what vorlik-cli writes with the same options.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { cliPath, csvOfRun, expect, fill, jsonlOfRun, open, opened, start, take, test, type Params } from "./support";

/// What vorlik-cli writes for runs runs from seed under the model options: the last run's
/// log, and the events and the statistics of every run.
function cliVariant(seed: number, runs: number, p: Params, model: string[]): { log: Buffer; jsonl: Buffer; csv: Buffer } {
  const dir = mkdtempSync(join(tmpdir(), "vorlik-web-"));
  try {
    execFileSync(cliPath, [
      "--seed", String(seed), "--runs", String(runs),
      "-n", String(p.n), "-d", String(p.d), "-m", String(p.m), "-s", String(p.s), ...model,
      "-o", join(dir, "vorlik.out"), "--events", join(dir, "events.jsonl"), "--stats", join(dir, "stats.csv"),
    ]);
    return {
      log: readFileSync(join(dir, "vorlik.out")),
      jsonl: readFileSync(join(dir, "events.jsonl")),
      csv: readFileSync(join(dir, "stats.csv")),
    };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/// Chooses a model in the dialog (English), by the labels of its choices, and applies it.
async function chooseModel(page: Page, choice: { scheduler?: RegExp; quantum?: string; memory?: RegExp; fit?: RegExp; dispatch?: RegExp }): Promise<void> {
  await page.getByRole("button", { name: "Model…" }).click();
  const dialog = page.getByRole("dialog", { name: "Model of the following runs" });
  await expect(dialog).toBeVisible();
  const pick = async (label: string, option: RegExp | undefined) => {
    if (option === undefined) {
      return;
    }
    const select = dialog.getByLabel(label, { exact: true });
    const labels = await select.locator("option").allTextContents();
    await select.selectOption({ label: labels.find((l) => option.test(l)) as string });
  };
  await pick("Scheduler", choice.scheduler);
  await pick("Dispatch after a removal", choice.dispatch);
  await pick("Memory", choice.memory);
  await pick("Placement (sound memory)", choice.fit);
  if (choice.quantum !== undefined) {
    await dialog.getByLabel(/^Quantum, ms/).fill(choice.quantum);
  }
  await dialog.getByRole("button", { name: "Apply" }).click();
}

const cases = [
  {
    name: "sjf with sound memory and best fit",
    choice: { scheduler: /^sjf/, memory: /^sound/, fit: /^best/ },
    options: ["--scheduler", "sjf", "--memory-model", "sound", "--fit", "best"],
    link: "scheduler:sjf,memory-model:sound,fit:best",
    caption: "model: scheduler sjf, dispatch after a removal design, memory sound, fit best",
  },
  {
    name: "srtf with a quantum and sound dispatch",
    choice: { scheduler: /^srtf/, quantum: "7", dispatch: /^sound/ },
    options: ["--scheduler", "srtf", "--quantum", "7", "--dispatch", "sound"],
    link: "scheduler:srtf,quantum:7,dispatch:sound",
    caption: "model: scheduler srtf, quantum 7 ms, dispatch after a removal sound, memory design",
  },
];

for (const c of cases) {
  test(`the model ${c.name}: its runs equal vorlik-cli's, and a reload brings them back`, async ({ page }) => {
    const p: Params = { n: 8, d: 300, m: 30, s: 12 };
    await open(page, "#seed=6903");
    await fill(page, [p.n, p.d, p.m, p.s]);
    await chooseModel(page, c.choice);
    await expect(page.getByRole("status").filter({ hasText: /^Following runs: / })).not.toHaveText(/standard/);
    for (const run of [1, 2]) {
      await start(page);
      await expect(page.locator("#seed-line")).toHaveText(`seed 6903, run ${run}`);
      await expect(page.locator("#model-line")).toHaveText(c.caption);
      const expected = cliVariant(6903, run, p, c.options);
      expect((await take(page, /vorlik\.out/)).bytes.equals(expected.log)).toBe(true);
      const jsonl = await take(page, /JSON Lines/);
      expect(jsonl.bytes.equals(jsonlOfRun(expected.jsonl, run))).toBe(true);
      const csv = await take(page, /CSV/);
      expect(csv.bytes.equals(csvOfRun(expected.csv, run))).toBe(true);
      // The log pane has a line an event, as the table has: the log's model line belongs to
      // no event.
      const events = jsonl.bytes.toString("utf8").trim().split("\n").length - 1;
      const lines = ((await page.getByLabel("Log", { exact: true }).textContent()) as string).trimEnd().split("\n");
      expect(lines.length).toBe(events);
      expect(lines[0]).not.toMatch(/^Модель/);
      await expect(page.getByRole("textbox", { name: "Replay with vorlik-cli" })).toHaveValue(
        `vorlik-cli --seed 6903 --runs ${run} -n 8 -d 300 -m 30 -s 12 ${c.options.join(" ")}`);
    }
    const hash = `#seed=6903&runs=8,300,30,12;8,300,30,12&model=${c.link}`;
    expect(new URL(page.url()).hash).toBe(hash);
    const href = (await page.getByRole("link", { name: "Link to this run" }).getAttribute("href")) as string;
    expect(href.endsWith(hash)).toBe(true);
    const log = await take(page, /vorlik\.out/);
    await page.reload();
    await opened(page);
    await expect(page.locator("#model-line")).toHaveText(c.caption);
    expect((await take(page, /vorlik\.out/)).bytes.equals(log.bytes)).toBe(true);
    // The link's model is the one of the following Starts.
    await start(page);
    await expect(page.locator("#seed-line")).toHaveText("seed 6903, run 3");
    expect((await take(page, /vorlik\.out/)).bytes.equals(cliVariant(6903, 3, p, c.options).log)).toBe(true);
  });
}

test("the standard model again: the runs, the link and the caption are the standard ones", async ({ page }) => {
  await open(page, "#seed=5&runs=5,500,100,16&model=scheduler:fcfs");
  await expect(page.locator("#model-line")).toHaveText(/^model: scheduler fcfs/);
  await page.getByRole("button", { name: "Model…" }).click();
  const dialog = page.getByRole("dialog", { name: "Model of the following runs" });
  await expect(dialog.getByLabel("Scheduler", { exact: true })).toHaveValue("fcfs");
  // fcfs takes no quantum, and the design's memory no placement.
  await expect(dialog.getByLabel(/^Quantum, ms/)).toBeDisabled();
  await expect(dialog.getByLabel("Placement (sound memory)", { exact: true })).toBeDisabled();
  await dialog.getByRole("button", { name: "Standard model" }).click();
  await dialog.getByRole("button", { name: "Apply" }).click();
  await expect(dialog).toBeHidden();
  await start(page);
  await expect(page.locator("#model-line")).toBeHidden();
  expect(new URL(page.url()).hash).toBe("#seed=5&runs=5,500,100,16;5,500,100,16");
  const expected = execFileSync(cliPath, ["--seed", "5", "--runs", "2", "-o", "-"]);
  expect((await take(page, /vorlik\.out/)).bytes.equals(expected)).toBe(true);
});

test("a quantum outside its range is refused in the dialog by the window's rule", async ({ page }) => {
  await open(page, "#seed=5");
  await page.getByRole("button", { name: "Model…" }).click();
  const dialog = page.getByRole("dialog", { name: "Model of the following runs" });
  for (const [text, message] of [
    ["0", "Please enter an integer between 1 and 1000000."],
    ["x", "Please enter a positive integer."],
  ]) {
    await dialog.getByLabel(/^Quantum, ms/).fill(text);
    await dialog.getByRole("button", { name: "Apply" }).click();
    await expect(dialog.getByRole("alert")).toHaveText(message);
    await expect(dialog).toBeVisible();
  }
  await dialog.getByRole("button", { name: "Cancel" }).click();
  await expect(dialog).toBeHidden();
  await expect(page.getByRole("status").filter({ hasText: /^Following runs: / })).toHaveText(
    "Following runs: the standard model.");
});

const badModels: [string, string][] = [
  ["model=", "the model is empty"],
  ["model=scheduler:xx", "the model's scheduler \"xx\" is none of rr, fcfs, sjf, srtf"],
  ["model=policy:rr", "the model has no \"policy\""],
  ["model=fit:best", "only memory-model:sound has"],
  ["model=quantum:0", "the model's quantum \"0\" is not a whole number of ms from 1–1000000"],
  ["model=scheduler:sjf,quantum:5", "sjf keeps the processor until the process ends"],
  ["model=scheduler:sjf,scheduler:rr", "the model names scheduler twice"],
  ["model=scheduler:sjf&model=scheduler:rr", "the key \"model\" appears twice"],
];

test("a bad model in a link is refused clearly, and nothing is played", async ({ page }) => {
  for (const [part, reason] of badModels) {
    await open(page, `#seed=5&runs=5,500,100,16&${part}`);
    await expect(page.locator("#fragment-message")).toContainText("This link cannot be played:");
    await expect(page.locator("#fragment-message")).toContainText(reason);
    await expect(page.locator("#seed-line")).toHaveText(/no run yet$/);
  }
});

test.describe("on a phone, in Russian", () => {
  test.use({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });

  test("the dialog speaks Russian and its model plays as vorlik-cli plays it", async ({ page }) => {
    await open(page, "#seed=42");
    await page.getByLabel("Language").selectOption("ru");
    await page.getByRole("button", { name: "Модель…" }).click();
    const dialog = page.getByRole("dialog", { name: "Модель следующих запусков" });
    await expect(dialog).toBeVisible();
    // The dialog and its choices fit the phone's width.
    const frame = (await dialog.boundingBox())!;
    expect(frame.x).toBeGreaterThanOrEqual(0);
    expect(frame.x + frame.width).toBeLessThanOrEqual(390);
    for (const select of await dialog.getByRole("combobox").all()) {
      const box = (await select.boundingBox())!;
      expect(box.x + box.width).toBeLessThanOrEqual(frame.x + frame.width);
    }
    await dialog.getByLabel(/^Квант, мсек/).fill("0");
    await dialog.getByRole("button", { name: "Применить" }).click();
    await expect(dialog.getByRole("alert")).toHaveText("Введите целое число от 1 до 1000000.");
    await dialog.getByLabel(/^Квант, мсек/).fill("10");
    const memory = dialog.getByLabel("Память", { exact: true });
    await memory.selectOption("sound");
    await dialog.getByLabel("Размещение (память с адресами)", { exact: true }).selectOption("worst");
    await dialog.getByRole("button", { name: "Применить" }).click();
    await expect(dialog).toBeHidden();
    await start(page);
    await expect(page.locator("#model-line")).toHaveText(
      "модель: планировщик «круговой», квант 10 мсек, выбор после удаления «исходный», память «с адресами», размещение «наихудшая»");
    const expected = cliVariant(42, 1, { n: 5, d: 500, m: 100, s: 16 }, ["--quantum", "10", "--memory-model", "sound", "--fit", "worst"]);
    expect((await take(page, /vorlik\.out/)).bytes.equals(expected.log)).toBe(true);
    // No sideways scroll on the phone.
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(390);
    // A bad model in a link is told in Russian.
    await page.evaluate(() => (location.hash = "#seed=5&model=fit:best"));
    await expect(page.locator("#fragment-message")).toContainText("модель: размещение (fit) в модели");
    // The dialog's choices carry no English.
    await page.getByRole("button", { name: "Модель…" }).click();
    const words = (await dialog.evaluate((d) => d.textContent ?? "")).match(/[A-Za-z]{2,}/g);
    expect(words).toEqual(null);
  });
});

test("a quiz under a model: asked where it has questions of its own, refused where it has none", async ({ page }) => {
  await open(page, "#seed=5");
  const choose = async (label: string, value: string) => {
    await page.getByRole("button", { name: "Model…" }).click();
    const dialog = page.getByRole("dialog", { name: "Model of the following runs" });
    await dialog.getByRole("button", { name: "Standard model" }).click();
    await dialog.getByLabel(label, { exact: true }).selectOption(value);
    await dialog.getByRole("button", { name: "Apply" }).click();
  };
  await page.getByRole("checkbox", { name: "Quiz", exact: true }).check();
  await choose("Dispatch after a removal", "sound");
  await start(page);
  await expect(page.locator("#seed-line")).toHaveText("seed 5, run 1");
  await expect(page.getByRole("alert").filter({ hasText: /\S/ })).toHaveText(
    "A model's questions ask where sound memory places a segment or whom a scheduler other than rr runs next: choose such a model, or the standard one, to take the quiz.");
  await expect(page.getByRole("region", { name: "Statistics" })).toBeVisible();
  // sjf has questions of its own: whom it runs next.
  await choose("Scheduler", "sjf");
  await start(page);
  await expect(page.locator("#quiz-progress")).toHaveText(/^Question 1 of \d+/);
});

test("Why explains a variant's events as vorlik-cli --explain does with the same model", async ({ page }) => {
  const model = ["--scheduler", "sjf", "--memory-model", "sound", "--fit", "best"];
  const out = execFileSync(cliPath, ["--seed", "6903", "-n", "8", "-d", "300", "-m", "30", "-s", "12", ...model,
    "--print", "--explain", "--lang", "en", "-o", "/dev/null"]).toString("utf8").split("\n");
  // Each numbered line is followed by its explanation; the model's line has neither.
  const explanations: string[] = [];
  out.forEach((line, i) => {
    if (/^ *\d+  /.test(line)) {
      explanations.push(out[i + 1].trim());
    }
  });
  expect(explanations.length).toBeGreaterThan(20);
  await open(page, "#seed=6903&runs=8,300,30,12&model=scheduler:sjf,memory-model:sound,fit:best");
  const pane = page.getByRole("region", { name: "Why?" });
  await page.getByRole("group", { name: "Timeline" }).focus();
  await page.keyboard.press("Home");
  await expect(pane).toHaveText(`Line 1: ${explanations[0]}`);
  for (let i = 1; i <= 15; i++) {
    await page.keyboard.press("ArrowRight");
    await expect(pane).toHaveText(`Line ${i + 1}: ${explanations[i]}`);
  }
  await page.keyboard.press("End");
  await expect(pane).toHaveText(`Line ${explanations.length}: ${explanations[explanations.length - 1]}`);
});
