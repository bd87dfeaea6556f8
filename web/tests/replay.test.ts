// The fragment: replay links, bad links and a long replay cancelled.
import { cliOutputs, expect, fill, open, settle, startRun, take, test } from "./support";

test("the link to a run replays it, whatever parameters each Start had", async ({ page, context }) => {
  await open(page, "#seed=123");
  await fill(page, [5, 500, 100, 16]);
  await startRun(page, 1);
  await fill(page, [9, 300, 40, 10]);
  await startRun(page, 1);
  await fill(page, [2, 100, 8, 8]);
  await startRun(page, 1);
  const seedLine = await page.getByText(/^seed \d+, run \d+$/).textContent();
  const log = await take(page, /vorlik\.out/);
  const events = await take(page, /JSON Lines/);
  const href = (await page.getByRole("link", { name: "Link to this run" }).getAttribute("href")) as string;
  expect(href.endsWith("#seed=123&runs=5,500,100,16;9,300,40,10;2,100,8,8")).toBe(true);

  const again = await context.newPage();
  await open(again, href.slice(href.indexOf("#")));
  await expect(again.getByText(seedLine as string, { exact: true })).toBeVisible();
  expect((await take(again, /vorlik\.out/)).bytes.equals(log.bytes)).toBe(true);
  expect((await take(again, /JSON Lines/)).bytes.equals(events.bytes)).toBe(true);
  // The fields show the last run's parameters, and the next Start goes on from there.
  await expect(again.getByLabel("Number of processes", { exact: true })).toHaveValue("2");
  await again.close();

  // Following the link on the page itself plays it too; then a Start continues the sequence.
  await settle(page, () => page.getByRole("link", { name: "Link to this run" }).click());
  await expect(page.getByText(seedLine as string, { exact: true })).toBeVisible();
  await fill(page, [5, 500, 100, 16]);
  await startRun(page, 1);
  const href2 = (await page.getByRole("link", { name: "Link to this run" }).getAttribute("href")) as string;
  expect(href2.endsWith(";5,500,100,16")).toBe(true);
});

test("a replay of one parameter set is run K of the seed, as vorlik-cli --runs K", async ({ page }) => {
  await open(page, "#seed=99&runs=6,400,60,12;6,400,60,12;6,400,60,12;6,400,60,12");
  await expect(page.getByText("seed 99, run 4", { exact: true })).toBeVisible();
  const expected = cliOutputs(99, 4, { n: 6, d: 400, m: 60, s: 12 });
  expect((await take(page, /vorlik\.out/)).bytes.equals(expected.log)).toBe(true);
});

const badFragments: [string, RegExp][] = [
  ["#seed=abc", /seed must be a whole number/],
  ["#seed=4294967296", /seed must be a whole number/],
  ["#seed=-1", /seed must be a whole number/],
  ["#seed=1&colour=red", /unknown key "colour"/],
  ["#seed=1&seed=2", /appears twice/],
  ["#runs=5,500,100,16", /runs need a seed/],
  ["#seed=1&runs=5,500,100", /run 1 needs four numbers/],
  ["#seed=1&runs=5,500,100,16;51,500,100,16", /run 2, Number of processes: Please enter an integer between 1 and 50\./],
  ["#seed=1&runs=5,39,100,16", /Please enter an integer between 40 and 4294967295\./],
  ["#seed=1&runs=5,500,1e2,16", /Please enter a positive integer\./],
  ["#seed=1&runs=", /no runs given/],
  [`#seed=1&runs=${Array(1001).fill("5,500,100,16").join(";")}`, /more than 1000 runs \(1001\)/],
];

test("a bad link gets a clear message and plays nothing", async ({ page }) => {
  for (const [fragment, message] of badFragments) {
    await page.goto("about:blank");
    await open(page, fragment);
    const alert = page.getByRole("alert").filter({ hasText: "This link cannot be played" });
    await expect(alert).toContainText(message);
    await expect(page.getByText(/^seed \d+, no run yet$/)).toBeVisible();
    await expect(page.locator("#log")).not.toContainText("All processes have finished");
    // The page stays usable: a Start plays run 1 of the clock's seed.
    await startRun(page, 1);
  }
  // A bad link followed later leaves the run shown as it was.
  const seedLine = (await page.getByText(/^seed \d+, run 1$/).textContent()) as string;
  const log = await take(page, /vorlik\.out/);
  await settle(page, () => page.evaluate(() => (location.hash = "#seed=1&runs=0,0,0,0")));
  await expect(page.getByRole("alert").filter({ hasText: "This link cannot be played" })).toBeVisible();
  await expect(page.getByText(seedLine, { exact: true })).toBeVisible();
  expect((await take(page, /vorlik\.out/)).bytes.equals(log.bytes)).toBe(true);
  // The refusal is told again in the other language.
  await page.getByLabel("Language").selectOption("ru");
  await expect(page.getByRole("alert").filter({ hasText: "Эту ссылку нельзя воспроизвести" }))
    .toContainText("запуск 1, Количество процессов: Введите целое число от 1 до 50.");
});

test("a long replay shows its progress and stops at Cancel", async ({ page }) => {
  await open(page, "#seed=1");
  const runs = Array(1000).fill("50,41,10,9").join(";");
  // Cancel is pressed as soon as the progress shows, before the replay can end.
  await settle(page, () => page.evaluate((fragment) => {
    const progress = document.getElementById("progress") as HTMLElement;
    new MutationObserver((_, observer) => {
      if (!progress.hidden) {
        observer.disconnect();
        (document.querySelector("#cancel") as HTMLButtonElement).click();
      }
    }).observe(progress, { attributes: true });
    location.hash = fragment;
  }, `#seed=3790209704&runs=${runs}`));
  const message = page.getByText(/^Replay cancelled after \d+ of 1000 runs\.$/);
  await expect(message).toBeVisible();
  const played = Number(/after (\d+)/.exec((await message.textContent()) as string)![1]);
  expect(played).toBeGreaterThan(0);
  expect(played).toBeLessThan(1000);
  await expect(page.getByRole("group", { name: /^Replaying/ })).toHaveCount(0);
  // The last run played is shown, and its link replays exactly the runs played.
  await expect(page.getByText(`seed 3790209704, run ${played}`, { exact: true })).toBeVisible();
  const href = (await page.getByRole("link", { name: "Link to this run" }).getAttribute("href")) as string;
  expect(href.split(";").length).toBe(played);
  expect((await take(page, /vorlik\.out/)).bytes.equals(
    cliOutputs(3790209704, played, { n: 50, d: 41, m: 10, s: 9 }).log)).toBe(true);
});
