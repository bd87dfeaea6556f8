// The page's two layouts: one screen at 1366×768 with every pane in view, and one column on
// a phone; the step bar by its names; the explorer's keys only in the explorer; one
// selection across the log, the table and the timeline; the timeline's ruler and zoom.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { expect, open, test } from "./support";

const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

const HEAVY = "#seed=3790209704&runs=50,41,10,9";

/// The box of a locator, which must be in the window whole.
async function inWindow(box: { x: number; y: number; width: number; height: number } | null, width: number, height: number) {
  expect(box).not.toBeNull();
  expect(box!.x).toBeGreaterThanOrEqual(0);
  expect(box!.y).toBeGreaterThanOrEqual(0);
  expect(box!.x + box!.width).toBeLessThanOrEqual(width + 0.5);
  expect(box!.y + box!.height).toBeLessThanOrEqual(height + 0.5);
}

test.describe("at 1366×768", () => {
  test.use({ viewport: { width: 1366, height: 768 } });

  for (const language of ["en", "ru"] as const) {
    test(`the run fills the window without a page scroll, every pane in view (${language})`, async ({ page }) => {
      const ru = language === "ru";
      await page.addInitScript((l) => localStorage.setItem("vorlik.lang", l), language);
      await open(page, HEAVY);
      await expect(page.getByText(ru ? "начальное число 3790209704, запуск 1" : "seed 3790209704, run 1", { exact: true })).toBeVisible();
      const scroll = await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
      expect(scroll).toEqual([1366, 768]);
      const timeline = await page.getByRole("group", { name: ru ? "Диаграмма" : "Timeline" }).boundingBox();
      expect(timeline!.height).toBeGreaterThanOrEqual(200);
      await inWindow(timeline, 1366, 768);
      for (const pane of [
        page.getByLabel(ru ? "Журнал" : "Log", { exact: true }),
        page.getByRole("region", { name: ru ? "События" : "Events" }),
        page.getByRole("table", { name: ru ? "Карта памяти" : "Memory map" }),
        page.getByRole("region", { name: ru ? "Почему?" : "Why?" }),
        page.getByRole("region", { name: ru ? "Статистика" : "Statistics" }),
        page.getByRole("button", { name: ru ? "Следующее событие" : "Next event" }),
        page.getByRole("slider", { name: ru ? "Событие" : "Event" }),
        page.getByRole("button", { name: ru ? "Пуск" : "Start", exact: true }),
        page.getByRole("button", { name: ru ? "Загрузки" : "Downloads", exact: true }),
        page.getByRole("combobox", { name: ru ? "Язык" : "Language" }),
      ]) {
        await expect(pane).toBeVisible();
        await inWindow(await pane.boundingBox(), 1366, 768);
      }
      // The downloads drop down from the header, whole in the window.
      await page.getByRole("button", { name: ru ? "Загрузки" : "Downloads", exact: true }).click();
      await expect(page.getByRole("menuitem")).toHaveCount(5);
      for (const item of await page.getByRole("menuitem").all()) {
        await inWindow(await item.boundingBox(), 1366, 768);
      }
      await expect(page.getByRole("menuitem", { name: /vorlik\.out/ })).toBeFocused();
      await page.keyboard.press("Escape");
      // A pane scrolls on its own: the page stays where it is.
      await page.getByRole("region", { name: ru ? "События" : "Events" }).evaluate((box) => (box.scrollTop = 0));
      expect(await page.evaluate(() => window.scrollY)).toBe(0);
    });
  }

  test("the step bar steps over the shown rows, plays at the chosen speed and moves by the slider", async ({ page }) => {
    await open(page, "#seed=3790209704&runs=8,120,30,12");
    const selected = page.getByRole("table", { name: "Events" }).getByRole("row", { selected: true });
    const seq = async () => Number((await selected.locator("td").first().textContent())!.replace(/\D/g, ""));
    const total = await seq();
    expect(total).toBeGreaterThan(100);
    await page.getByRole("button", { name: "First event" }).click();
    await expect.poll(seq).toBe(1);
    await page.getByRole("button", { name: "Next event" }).click();
    await expect.poll(seq).toBe(2);
    await page.getByRole("button", { name: "Previous event" }).click();
    await expect.poll(seq).toBe(1);
    await page.getByRole("button", { name: "Last event" }).click();
    await expect.poll(seq).toBe(total);
    // With a filter on, the buttons go over the rows the table shows.
    await page.getByLabel("Process", { exact: true }).selectOption("3");
    const rows = page.getByRole("table", { name: "Events" }).locator("tbody tr[data-event]");
    await expect.poll(async () => new Set(await rows.locator("td:nth-child(3)").allTextContents())).toEqual(new Set(["3"]));
    await page.getByRole("button", { name: "First event" }).click();
    await expect(rows.first()).toHaveAttribute("aria-selected", "true");
    const numbers = (await rows.locator("td:nth-child(1)").allTextContents()).slice(0, 3).map((t) => Number(t.replace(/\D/g, "")));
    await page.getByRole("button", { name: "Next event" }).click();
    await expect.poll(seq).toBe(numbers[1]);
    await page.getByRole("button", { name: "Next event" }).click();
    await expect.poll(seq).toBe(numbers[2]);
    // The slider runs over the shown rows: its first position is the first shown event.
    const slider = page.getByRole("slider", { name: "Event" });
    await slider.fill("0");
    await expect.poll(seq).toBe(numbers[0]);
    await expect(slider).toHaveAttribute("aria-valuetext", /^event 1 of \d+ shown$/);
    await page.getByLabel("Process", { exact: true }).selectOption("");
    // The desktop's speeds; Play turns into Pause and back.
    const speed = page.getByLabel("Play speed");
    expect(await speed.locator("option").allTextContents()).toEqual(["2 events/s", "10 events/s", "50 events/s", "250 events/s"]);
    await expect(speed).toHaveValue("10");
    await speed.selectOption({ label: "250 events/s" });
    await page.getByRole("button", { name: "First event" }).click();
    await expect.poll(seq).toBe(1);
    await page.getByRole("button", { name: "Play", exact: true }).click();
    await expect(page.getByRole("button", { name: "Pause", exact: true })).toBeVisible();
    await expect.poll(seq).toBeGreaterThan(20);
    await page.getByRole("button", { name: "Pause", exact: true }).click();
    await expect(page.getByRole("button", { name: "Play", exact: true })).toBeVisible();
    const paused = await seq();
    await page.waitForTimeout(200); // would be some 50 events at this speed
    expect(await seq()).toBe(paused);
  });

  test("a click on a log line selects its event, and a step marks the line", async ({ page }) => {
    await open(page, "#seed=3790209704&runs=8,120,30,12");
    const log = page.getByLabel("Log", { exact: true });
    await page.getByRole("button", { name: "First event" }).click();
    await expect(page.getByRole("status").filter({ hasText: /^After event / })).toHaveText(/^After event 1:/);
    // The third line of the log, by its place in the box.
    const box = (await log.boundingBox())!;
    await log.evaluate((pre) => (pre.scrollTop = 0));
    await page.mouse.click(box.x + 40, box.y + 1 + 6 + 2 * 17 + 8);
    await expect(page.getByRole("status").filter({ hasText: /^After event / })).toHaveText(/^After event 3:/);
    const selected = page.getByRole("table", { name: "Events" }).getByRole("row", { selected: true });
    await expect(selected.locator("td").first()).toHaveText(/3$/);
    await expect(page.getByRole("region", { name: "Why?" })).toHaveText(/^Line 3: /);
    // The last event: the log scrolls to its line.
    await page.getByRole("button", { name: "Last event" }).click();
    await expect.poll(() => log.evaluate((pre) => pre.scrollTop + pre.clientHeight >= pre.scrollHeight - 40)).toBe(true);
    await page.getByRole("button", { name: "First event" }).click();
    await expect.poll(() => log.evaluate((pre) => pre.scrollTop)).toBe(0);
  });

  test("the explorer's keys act only in the explorer; elsewhere Space scrolls as the browser does", async ({ page }) => {
    await page.setViewportSize({ width: 1366, height: 768 });
    await open(page, "#seed=3790209704&runs=8,120,30,12");
    const selected = page.getByRole("table", { name: "Events" }).getByRole("row", { selected: true });
    const seq = async () => Number((await selected.locator("td").first().textContent())!.replace(/\D/g, ""));
    const last = await seq();
    // Outside the explorer (the statistics pane) the keys are the browser's: nothing moves,
    // nothing plays, and Space scrolls the pane under the focus.
    const stats = page.getByRole("region", { name: "Statistics" });
    await stats.focus();
    await page.keyboard.press("Home");
    await page.keyboard.press("ArrowLeft");
    await page.keyboard.press("Space");
    await expect.poll(() => stats.evaluate((box) => box.scrollTop)).toBeGreaterThan(0);
    await expect(page.getByRole("button", { name: "Play", exact: true })).toBeVisible();
    expect(await seq()).toBe(last);
    // In the step bar and the table they step.
    await page.getByRole("button", { name: "Previous event" }).focus();
    await page.keyboard.press("Home");
    await expect.poll(seq).toBe(1);
    await page.getByRole("region", { name: "Events" }).focus();
    await page.keyboard.press("ArrowRight");
    await expect.poll(seq).toBe(2);
  });

  test("the timeline has a clock ruler in ms, and zooms and pans keeping the selection in view", async ({ page }) => {
    await open(page, HEAVY);
    const drawing = page.getByRole("img", { name: /^Timeline of the run/ });
    await expect(drawing.getByText("Clock, ms", { exact: true })).toBeVisible();
    const ticks = async () => (await drawing.locator("text").allTextContents()).filter((t) => /^\d+$/.test(t)).map(Number);
    const whole = await ticks();
    // Round ticks from 0, evenly spaced, up to the run's end (911 ms).
    expect(whole[0]).toBe(0);
    const step = whole[1] - whole[0];
    expect([1, 2, 5].map((m) => m * 10 ** Math.floor(Math.log10(step)))).toContain(step);
    expect(whole.every((v, i) => v === i * step)).toBe(true);
    expect(whole[whole.length - 1]).toBeLessThanOrEqual(911);
    expect(whole[whole.length - 1] + step).toBeGreaterThan(911);
    // Zooming in narrows the ticks about the selected event (the last, at the end).
    await page.getByRole("button", { name: "Zoom in" }).click();
    await page.getByRole("button", { name: "Zoom in" }).click();
    await expect.poll(async () => (await ticks())[0]).toBeGreaterThan(600);
    // A step to the first event brings the start into view.
    await page.getByRole("button", { name: "First event" }).click();
    await expect.poll(async () => (await ticks())[0]).toBe(0);
    const zoomed = await ticks();
    expect(zoomed[zoomed.length - 1]).toBeLessThan(400);
    // The keys with the focus on the timeline: Shift+Right pans on, 0 shows the whole run.
    await page.getByRole("group", { name: "Timeline" }).focus();
    await page.keyboard.press("Shift+ArrowRight");
    await expect.poll(async () => (await ticks())[0]).toBeGreaterThan(0);
    await page.keyboard.press("0");
    await expect.poll(ticks).toEqual(whole);
    // + twice: a quarter of the run, on finer ticks.
    await page.keyboard.press("+");
    await page.keyboard.press("+");
    await expect.poll(async () => {
      const now = await ticks();
      return now.length > 1 ? now[1] - now[0] : step;
    }).toBeLessThan(step);
    await page.getByRole("button", { name: "Fit the whole run" }).click();
    await expect.poll(ticks).toEqual(whole);
    // Ctrl with the wheel (a touchpad's pinch) zooms about the pointer; a drag pans.
    const box = (await drawing.boundingBox())!;
    await page.mouse.move(box.x + box.width / 2, box.y + 60);
    await page.keyboard.down("Control");
    await page.mouse.wheel(0, -400);
    await page.keyboard.up("Control");
    await expect.poll(async () => (await ticks())[0]).toBeGreaterThan(0);
    const before = (await ticks())[0];
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2 + 300, box.y + 60, { steps: 5 });
    await page.mouse.up();
    await expect.poll(async () => (await ticks())[0]).toBeLessThan(before);
  });
});

test.describe("on a 390×844 phone", () => {
  test.use({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });

  test("one column with no sideways scroll, Why right under the timeline, and touch-sized steps", async ({ page }) => {
    await open(page, HEAVY);
    await expect(page.getByText("seed 3790209704, run 1", { exact: true })).toBeVisible();
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(390);
    const timeline = (await page.getByRole("group", { name: "Timeline" }).boundingBox())!;
    const why = (await page.getByRole("region", { name: "Why?" }).boundingBox())!;
    const events = (await page.getByRole("region", { name: "Events" }).boundingBox())!;
    // One column: Why follows the timeline (and its legend) before the map and the events.
    expect(why.y).toBeGreaterThan(timeline.y + timeline.height - 1);
    expect(events.y).toBeGreaterThan(why.y);
    for (const name of ["First event", "Previous event", "Play", "Next event", "Last event"]) {
      const button = page.getByRole("button", { name, exact: true });
      const box = (await button.boundingBox())!;
      expect(box.width).toBeGreaterThanOrEqual(44);
      expect(box.height).toBeGreaterThanOrEqual(44);
    }
    // A tap steps; the step bar stays at the foot of the screen while the page scrolls.
    await page.getByRole("button", { name: "First event" }).tap();
    await expect(page.getByRole("region", { name: "Why?" })).toHaveText(/^Line 1: /);
    await page.getByRole("button", { name: "Next event" }).tap();
    await expect(page.getByRole("region", { name: "Why?" })).toHaveText(/^Line 2: /);
    await page.evaluate(() => window.scrollTo(0, 400));
    const bar = (await page.getByRole("button", { name: "Next event" }).boundingBox())!;
    await inWindow(bar, 390, 844);
    // Space and End with the focus outside the explorer scroll the page, and play nothing.
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.getByRole("heading", { name: "Vorlik", level: 1 }).click();
    await page.keyboard.press("Space");
    await expect.poll(() => page.evaluate(() => window.scrollY)).toBeGreaterThan(0);
    await page.keyboard.press("End");
    await expect.poll(() => page.evaluate(() => window.scrollY + window.innerHeight >= document.documentElement.scrollHeight - 2)).toBe(true);
    await expect(page.getByRole("button", { name: "Play", exact: true })).toBeVisible();
    await expect(page.getByRole("region", { name: "Why?" })).toHaveText(/^Line 2: /);
    // The timeline's text stays readable: no label under 11 px.
    const sizes = await page.getByRole("img", { name: /^Timeline of the run/ }).locator("text").evaluateAll((texts) =>
      texts.map((t) => parseFloat(getComputedStyle(t).fontSize)));
    expect(Math.min(...sizes)).toBeGreaterThanOrEqual(11);
  });

  test("axe finds no WCAG 2.1 AA violation in the phone's layout", async ({ page }) => {
    await open(page, HEAVY);
    await expect(page.getByText("seed 3790209704, run 1", { exact: true })).toBeVisible();
    await page.addScriptTag({ content: axeSource });
    const violations = await page.evaluate(async () => {
      const axe = (window as unknown as { axe: { run: (c: unknown, o: unknown) => Promise<{ violations: { id: string; nodes: { target: string[] }[] }[] }> } }).axe;
      const result = await axe.run(document, { runOnly: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] });
      return result.violations.map((v) => `${v.id}: ${v.nodes.slice(0, 3).map((n) => n.target.join(" ")).join(", ")}`);
    });
    expect(violations).toEqual([]);
  });
});
