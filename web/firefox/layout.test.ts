// In Firefox ESR too, the page's two layouts: one screen at 1366×768 with every pane in
// view, and one column on a 390×844 phone with touch-sized steps and no sideways scroll.
import type { Page } from "puppeteer-core";
import { byRole, expect, open, test } from "./support";

const HEAVY = "#seed=3790209704&runs=50,41,10,9";

interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

/// The box, in the window's coordinates, of the element of role named name.
async function box(page: Page, role: string, name: string): Promise<Box> {
  const handle = await (await byRole(page, role, name, 10_000)).waitHandle();
  return handle.evaluate((e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
}

function inWindow(b: Box, width: number, height: number): void {
  expect(b.x).toBeGreaterThanOrEqual(0);
  expect(b.y).toBeGreaterThanOrEqual(0);
  expect(b.x + b.width).toBeLessThanOrEqual(width + 0.5);
  expect(b.y + b.height).toBeLessThanOrEqual(height + 0.5);
}

for (const language of ["en", "ru"] as const) {
  test(`at 1366×768 the run fills the window without a page scroll, every pane in view (${language})`, async ({ ff }) => {
    const ru = language === "ru";
    await ff.page.setViewport({ width: 1366, height: 768 });
    await open(ff, HEAVY, language);
    const scroll = await ff.page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
    expect(scroll).toEqual([1366, 768]);
    const timeline = await box(ff.page, "group", ru ? "Диаграмма" : "Timeline");
    expect(timeline.height).toBeGreaterThanOrEqual(200);
    inWindow(timeline, 1366, 768);
    for (const [role, name] of [
      ["region", ru ? "События" : "Events"],
      ["table", ru ? "Карта памяти" : "Memory map"],
      ["region", ru ? "Почему?" : "Why?"],
      ["button", ru ? "Следующее событие" : "Next event"],
      ["slider", ru ? "Событие" : "Event"],
      ["button", ru ? "Пуск" : "Start"],
      ["combobox", ru ? "Язык" : "Language"],
    ]) {
      inWindow(await box(ff.page, role, name), 1366, 768);
    }
    // The statistics' pane, whose heading is its fold button: Firefox's accessibility
    // locator finds neither by that name, so the pane is taken by its heading's text.
    const stats = await ff.page.$$eval("::-p-aria([role=\"heading\"])", (headings, title) =>
      headings.filter((h) => h.textContent === title).map((h) => {
        const r = (h.parentElement as HTMLElement).getBoundingClientRect();
        return { x: r.x, y: r.y, width: r.width, height: r.height };
      }), ru ? "Статистика" : "Statistics");
    expect(stats).toHaveLength(1);
    inWindow(stats[0], 1366, 768);
  });
}

test("on a 390×844 phone one column with no sideways scroll, Why under the timeline, touch-sized steps", async ({ ff }) => {
  await ff.page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
  await open(ff, HEAVY);
  expect(await ff.page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(390);
  const timeline = await box(ff.page, "group", "Timeline");
  const why = await box(ff.page, "region", "Why?");
  const events = await box(ff.page, "region", "Events");
  expect(why.y).toBeGreaterThan(timeline.y + timeline.height - 1);
  expect(events.y).toBeGreaterThan(why.y);
  for (const name of ["First event", "Previous event", "Play", "Next event", "Last event"]) {
    const b = await box(ff.page, "button", name);
    expect(b.width).toBeGreaterThanOrEqual(44);
    expect(b.height).toBeGreaterThanOrEqual(44);
  }
  // A step by the bar's button reaches Why; the bar stays at the foot of the screen.
  await (await byRole(ff.page, "button", "First event")).click();
  await ff.page.waitForFunction(() => /^Line 1: /.test(document.getElementById("why-text")?.textContent ?? ""));
  await ff.page.evaluate(() => window.scrollTo(0, 400));
  inWindow(await box(ff.page, "button", "Next event"), 390, 844);
});
