// State in the address: after each Start the address is the link that replays what is
// shown, a link opened on the open page plays (cancelling a replay under way), a quiz under
// way ends only when the user agrees, and Copy link on a file page copies the fragment.
import { cliOutputs, expect, fill, open, opened, settle, start, startRun, take, test } from "./support";

test("a reload brings back the runs shown, as the address links them", async ({ page }) => {
  await open(page, "#seed=77");
  await fill(page, [5, 500, 100, 16]);
  await startRun(page, 1);
  await fill(page, [9, 300, 40, 10]);
  await startRun(page, 1);
  expect(new URL(page.url()).hash).toBe("#seed=77&runs=5,500,100,16;9,300,40,10");
  const seedLine = (await page.getByText(/^seed \d+, run 1$/).textContent()) as string;
  const log = await take(page, /vorlik\.out/);
  await page.reload();
  await opened(page);
  await expect(page.getByText(seedLine, { exact: true })).toBeVisible();
  expect((await take(page, /vorlik\.out/)).bytes.equals(log.bytes)).toBe(true);
  // Back from another page brings them back too.
  await page.goto("about:blank");
  await page.goBack();
  await opened(page);
  await expect(page.getByText(seedLine, { exact: true })).toBeVisible();
});

test("a hash edited on the open page plays the new link, and the address stays its link", async ({ page }) => {
  await open(page, "#seed=77");
  await fill(page, [5, 500, 100, 16]);
  await startRun(page, 1);
  await settle(page, () => page.evaluate(() => (location.hash = "#seed=99&runs=6,400,60,12;6,400,60,12")));
  await expect(page.getByText("seed 99, run 2", { exact: true })).toBeVisible();
  expect((await take(page, /vorlik\.out/)).bytes.equals(cliOutputs(99, 2, { n: 6, d: 400, m: 60, s: 12 }).log)).toBe(true);
  const href = (await page.getByRole("link", { name: "Link to this run" }).getAttribute("href")) as string;
  expect(href.endsWith("#seed=99&runs=6,400,60,12;6,400,60,12")).toBe(true);
  // A Start goes on from the link's runs, and the address follows.
  await start(page);
  expect(new URL(page.url()).hash).toBe("#seed=99&runs=6,400,60,12;6,400,60,12;6,400,60,12");
});

test("a link opened during a replay cancels it and plays", async ({ page }) => {
  await open(page, "#seed=1");
  const runs = Array(1000).fill("50,41,10,9").join(";");
  // The second link is opened as soon as the first one's progress shows.
  await page.evaluate((fragment) => {
    const progress = document.getElementById("progress") as HTMLElement;
    new MutationObserver((_, observer) => {
      if (!progress.hidden) {
        observer.disconnect();
        location.hash = "#seed=5&runs=3,200,20,8";
      }
    }).observe(progress, { attributes: true });
    location.hash = fragment;
  }, `#seed=3790209704&runs=${runs}`);
  await expect(page.getByText("seed 5, run 1", { exact: true })).toBeVisible();
  expect(new URL(page.url()).hash).toBe("#seed=5&runs=3,200,20,8");
  expect((await take(page, /vorlik\.out/)).bytes.equals(cliOutputs(5, 1, { n: 3, d: 200, m: 20, s: 8 }).log)).toBe(true);
});

test("Start or a link during a quiz asks before it ends the quiz", async ({ page }) => {
  await open(page, "#seed=3790209704");
  await fill(page, [8, 120, 30, 12]);
  await page.getByRole("checkbox", { name: "Quiz", exact: true }).check();
  await startRun(page, 1);
  const quiz = page.getByRole("region", { name: "Quiz" });
  await expect(quiz.locator("#quiz-progress")).toHaveText(/^Question 1 of 10, /);
  const address = page.url();
  const asked: string[] = [];
  // Declined: the quiz goes on, with its run.
  page.once("dialog", (dialog) => {
    asked.push(dialog.message());
    void dialog.dismiss();
  });
  await start(page);
  expect(asked).toEqual(["This ends the quiz under way. Go on?"]);
  await expect(quiz.locator("#quiz-progress")).toHaveText(/^Question 1 of 10, /);
  await expect(page.getByText("seed 3790209704, run 1", { exact: true })).toBeVisible();
  // A link declined leaves the address as it was.
  page.once("dialog", (dialog) => void dialog.dismiss());
  await settle(page, () => page.evaluate(() => (location.hash = "#seed=5")));
  expect(page.url()).toBe(address);
  await expect(quiz.locator("#quiz-progress")).toHaveText(/^Question 1 of 10, /);
  // Accepted: the link plays and the quiz is gone.
  page.once("dialog", (dialog) => void dialog.accept());
  await settle(page, () => page.evaluate(() => (location.hash = "#seed=5&runs=3,200,20,8")));
  await expect(page.getByText("seed 5, run 1", { exact: true })).toBeVisible();
  await expect(quiz).toBeHidden();
});

test("Copy link on a page opened as a file copies the fragment and says how to replay it", async ({ page, context }) => {
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  await open(page, "#seed=77");
  await fill(page, [5, 500, 100, 16]);
  await startRun(page, 1);
  await page.getByRole("button", { name: "Copy link" }).click();
  await expect(page.getByText(/^Copied #seed=77&runs=5,500,100,16\. .*same file.*web address/)).toBeVisible();
  expect(await page.evaluate(() => navigator.clipboard.readText())).toBe("#seed=77&runs=5,500,100,16");
});
