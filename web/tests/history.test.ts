// The history of the session: each run shown since the page opened, with its replay link,
// which plays that run again.
import { cliOutputs, expect, fill, open, settle, start, startRun, take, test } from "./support";

test("the history lists every run shown, each link replaying its run, by keyboard too", async ({ page }) => {
  await open(page, "#seed=77");
  const history = page.getByRole("group").filter({ has: page.getByText(/^History \(\d+\)$/) });
  await expect(page.getByText("History (0)", { exact: true })).toBeVisible();
  await fill(page, [5, 500, 100, 16]);
  await startRun(page, 1);
  await startRun(page, 2);
  await fill(page, [9, 300, 40, 10]);
  await startRun(page, 1);
  // Opened from the keyboard.
  await page.getByText("History (3)", { exact: true }).focus();
  await page.keyboard.press("Enter");
  const links = history.getByRole("link");
  await expect(links).toHaveText([
    "seed 77, run 1: 5, 500, 100, 16",
    "seed 77, run 2: 5, 500, 100, 16",
    /^seed \d+, run 1: 9, 300, 40, 10$/,
  ]);
  await expect(links.nth(2)).toHaveAttribute("aria-current", "true");
  expect(await links.nth(1).getAttribute("href")).toMatch(/#seed=77&runs=5,500,100,16;5,500,100,16$/);
  // The second run again, by Enter on its link: it is shown, and marked as the shown one;
  // the list folds away.
  await links.nth(1).focus();
  await settle(page, () => page.keyboard.press("Enter"));
  await expect(page.locator("#seed-line")).toHaveText("seed 77, run 2");
  await expect(links.first()).toBeHidden();
  expect((await take(page, /vorlik\.out/)).bytes.equals(cliOutputs(77, 2, { n: 5, d: 500, m: 100, s: 16 }).log)).toBe(true);
  await page.getByText("History (3)", { exact: true }).click();
  await expect(links).toHaveCount(3);
  await expect(links.nth(1)).toHaveAttribute("aria-current", "true");
  // Escape folds the list away.
  await links.nth(1).focus();
  await page.keyboard.press("Escape");
  await expect(links.first()).toBeHidden();
  await expect(page.getByText("History (3)", { exact: true })).toBeFocused();
  // A run under another model joins it, its caption naming the model.
  await page.getByRole("button", { name: "Model…" }).click();
  const dialog = page.getByRole("dialog");
  await dialog.getByLabel("Scheduler", { exact: true }).selectOption("fcfs");
  await dialog.getByRole("button", { name: "Apply" }).click();
  await start(page);
  await page.getByText("History (4)", { exact: true }).click();
  await expect(links.nth(3)).toHaveText(/^seed 77, run 3: 5, 500, 100, 16; model: scheduler fcfs/);
  expect(await links.nth(3).getAttribute("href")).toMatch(/&model=scheduler:fcfs$/);
});

test("the history speaks Russian on a Russian page", async ({ page }) => {
  await open(page, "#seed=5&runs=3,200,20,8");
  await page.getByLabel("Language").selectOption("ru");
  await page.getByText("История (1)", { exact: true }).click();
  await expect(page.getByRole("link", { name: /^начальное число 5, запуск 1: 3, 200, 20, 8$/ })).toBeVisible();
  await page.getByRole("button", { name: "Сравнить два отмеченных запуска" }).click();
  await expect(page.getByRole("status").filter({ hasText: "Отметьте два запуска" })).toBeVisible();
});
