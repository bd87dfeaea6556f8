// The main form's field rules and messages, and what a rejected Start leaves alone.
import { FIELD_LABELS, cliOutputs, expect, fill, open, opened, pageUrl, start, startRun, take, test } from "./support";

const POSITIVE = "Please enter a positive integer.";
const cases: { field: number; text: string; message: string }[] = [
  { field: 0, text: "", message: POSITIVE },
  { field: 0, text: "-1", message: POSITIVE },
  { field: 0, text: "0", message: "Please enter an integer between 1 and 50." },
  { field: 0, text: "51", message: "Please enter an integer between 1 and 50." },
  { field: 1, text: "39", message: "Please enter an integer between 40 and 4294967295." },
  { field: 1, text: "4294967296", message: POSITIVE },
  { field: 1, text: "5 0", message: POSITIVE },
  { field: 2, text: "1e3", message: POSITIVE },
  { field: 2, text: "١٠", message: POSITIVE },
  { field: 3, text: "7", message: "Please enter an integer between 8 and 4294967295." },
];

test("a bad field shows the window's message, takes the focus and loses nothing", async ({ page }) => {
  await open(page, "#seed=7");
  await fill(page, [4, 300, 50, 10]);
  await startRun(page, 1);
  const log = await take(page, /vorlik\.out/);
  const logText = await page.locator("#log").textContent();
  const link = await page.getByRole("link", { name: "Link to this run" }).getAttribute("href");
  for (const c of cases) {
    const values: (number | string)[] = [4, 300, 50, 10];
    values[c.field] = c.text;
    await fill(page, values);
    await start(page, () => page.getByLabel(FIELD_LABELS[1], { exact: true }).press("Enter"));
    const field = page.getByLabel(FIELD_LABELS[c.field], { exact: true });
    const alerts = page.getByRole("alert").filter({ hasText: /\S/ });
    await expect(alerts).toHaveCount(1);
    await expect(alerts).toHaveText(c.message);
    await expect(field).toBeFocused();
    // The message belongs to its field.
    await expect(field).toHaveAccessibleDescription(c.message);
    const selected = await field.evaluate((input: HTMLInputElement) => [input.selectionStart, input.selectionEnd, input.value.length]);
    expect(selected).toEqual([0, c.text.length, c.text.length]);
    // No run took place, and nothing shown or downloadable changed.
    await expect(page.getByText("seed 7, run 1", { exact: true })).toBeVisible();
    expect(await page.locator("#log").textContent()).toBe(logText);
    expect(await page.getByRole("link", { name: "Link to this run" }).getAttribute("href")).toBe(link);
    expect((await take(page, /vorlik\.out/)).bytes.equals(log.bytes)).toBe(true);
  }
  // Blanks and tabs around the digits are accepted, as in the window; the message goes.
  await fill(page, [" 4\t", "300", "50", "10"]);
  await startRun(page, 2);
  await expect(page.getByRole("alert").filter({ hasText: /\S/ })).toHaveCount(0);
});

test("the defaults are the window's, and Enter in a field starts a run", async ({ page }) => {
  await open(page, "#seed=5");
  const values = await Promise.all(FIELD_LABELS.map((l) => page.getByLabel(l, { exact: true }).inputValue()));
  expect(values).toEqual(["5", "500", "100", "16"]);
  await expect(page.getByText("seed 5, no run yet")).toBeVisible();
  await startRun(page, 1, () => page.getByLabel(FIELD_LABELS[3], { exact: true }).press("Enter"));
  await expect(page.getByText("seed 5, run 1", { exact: true })).toBeVisible();
  await expect(page.locator("#log")).toContainText("All processes have finished");
});

test("a second Start with changed parameters shows its own run, of a new seed", async ({ page }) => {
  await open(page, "#seed=42");
  await fill(page, [3, 200, 20, 8]);
  await startRun(page, 1);
  await expect(page.locator("#seed-line")).toHaveText("seed 42, run 1");
  // Run 1 again, of the seed the random state gives: the line reads the same but for the seed.
  await fill(page, [7, 1000, 64, 12]);
  await startRun(page, 1);
  const line = (await page.locator("#seed-line").textContent()) as string;
  expect(line).not.toBe("seed 42, run 1");
  const seed = Number(/^seed (\d+), run 1$/.exec(line)![1]);
  const expected = cliOutputs(seed, 1, { n: 7, d: 1000, m: 64, s: 12 });
  expect((await take(page, /vorlik\.out/)).bytes.equals(expected.log)).toBe(true);
  await expect(page.locator("#stats-body tr")).toHaveCount(7);
  await expect(page.getByRole("textbox", { name: "Replay with vorlik-cli" })).toHaveValue(
    `vorlik-cli --seed ${seed} --runs 1 -n 7 -d 1000 -m 64 -s 12`);
});

test("without a seed the clock's seed is shown and replays", async ({ page }) => {
  await open(page);
  const line = (await page.getByText(/^seed \d+, no run yet$/).textContent()) as string;
  const seed = Number(/seed (\d+)/.exec(line)![1]);
  // hour x second x day of the month, UTC
  expect(seed).toBeLessThanOrEqual(23 * 59 * 31);
  await expect(page.getByText(/from the clock/)).toBeVisible();
  await startRun(page, 1);
  await expect(page.getByText(`seed ${seed}, run 1`, { exact: true })).toBeVisible();
});

test("the page follows the browser's language; the switch overrides it and is remembered", async ({ browser }) => {
  const context = await browser.newContext({ locale: "ru-RU" });
  const page = await context.newPage();
  const errors: string[] = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
  await page.goto(`${pageUrl}#seed=11`);
  await opened(page);
  await expect(page.getByText("начальное число 11, запусков ещё не было")).toBeVisible();
  await start(page);
  await expect(page.getByRole("heading", { name: "Журнал" })).toBeVisible();
  await expect(page.getByRole("button", { name: "Загрузки", exact: true })).toBeEnabled();
  await page.getByRole("button", { name: "Загрузки", exact: true }).click();
  await expect(page.getByRole("menuitem", { name: /vorlik\.out/ })).toBeVisible();
  await page.keyboard.press("Escape");
  // The form's labels are the window's, its messages in Russian too.
  await page.getByLabel("Количество процессов", { exact: true }).fill("0");
  await start(page);
  await expect(page.getByRole("alert").filter({ hasText: /\S/ })).toHaveText("Введите целое число от 1 до 50.");
  await page.getByLabel(/^(Язык|Language)$/).selectOption("en");
  await expect(page.getByRole("heading", { name: "Log" })).toBeVisible();
  // The message shown goes over to the new language too.
  await expect(page.getByRole("alert").filter({ hasText: /\S/ })).toHaveText("Please enter an integer between 1 and 50.");
  await expect(page.getByText("seed 11, run 1", { exact: true })).toBeVisible();
  // A reload keeps English, and the address brings the run back.
  await page.reload();
  await expect(page.getByText("seed 11, run 1", { exact: true })).toBeVisible();
  await expect(page.getByRole("button", { name: "Start", exact: true })).toBeVisible();
  expect(errors).toEqual([]);
  await context.close();
});
