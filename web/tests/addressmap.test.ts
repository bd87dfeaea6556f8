// The address map of a run with sound memory: at each selected event the segments at the
// addresses the log gave them, the holes between them, and the largest hole marked.
import { execFileSync } from "node:child_process";
import type { Page } from "@playwright/test";
import { cliPath, expect, open, settle, test } from "./support";

const ITEM = /^at (\d+) KB: (?:hole, (\d+) KB|P(\d+), segment (\d+), (\d+) KB)( \(the largest hole\))?$/;

interface Block {
  base: number;
  size: number;
  pid: number;
  segment: number;
  largest: boolean;
}

async function blocks(page: Page): Promise<Block[]> {
  const items = await page.getByRole("region", { name: "Addresses" }).getByRole("listitem").allTextContents();
  return items.map((text) => {
    const m = ITEM.exec(text);
    expect(m, text).not.toBeNull();
    const hole = m![2] !== undefined;
    return {
      base: Number(m![1]),
      size: Number(hole ? m![2] : m![5]),
      pid: hole ? 0 : Number(m![3]),
      segment: hole ? 0 : Number(m![4]),
      largest: m![6] !== undefined,
    };
  });
}

/// The blocks lie one after another from 0 to the memory's end, and the largest hole, the
/// lowest of equals, is the one marked.
function expectTiled(list: Block[], memoryKb: number): void {
  let next = 0;
  for (const b of list) {
    expect(b.base).toBe(next);
    next = b.base + b.size;
  }
  expect(next).toBe(memoryKb);
  const holes = list.filter((b) => b.pid === 0);
  const largest = holes.reduce<Block | null>((best, b) => (best === null || b.size > best.size ? b : best), null);
  expect(list.filter((b) => b.largest)).toEqual(largest === null ? [] : [largest]);
}

for (const fit of ["first", "best", "worst"]) {
  test(`with sound memory and ${fit} fit, each placement stands at the address its event gives`, async ({ page }) => {
    const params = ["-n", "8", "-d", "300", "-m", "30", "-s", "12"];
    const events = execFileSync(cliPath, ["--seed", "6903", ...params, "--memory-model", "sound", "--fit", fit, "--events", "-", "-o", "/dev/null"])
      .toString("utf8").trim().split("\n").map((line) => JSON.parse(line) as Record<string, number | string>)
      .filter((e) => (e.kind === "segment-created" || e.kind === "segment-loaded") && e.base_kb !== undefined);
    // A segment of no size holds no range: the placements that do.
    const sizes = new Map<string, number>();
    for (const e of events) {
      if (e.kind === "segment-created") {
        sizes.set(`${e.pid}:${e.segment}`, Number(e.size_kb));
      }
    }
    const placements = events.filter((e) => (sizes.get(`${e.pid}:${e.segment}`) ?? 0) > 0);
    expect(placements.length).toBeGreaterThan(3);
    const link = fit === "first" ? "memory-model:sound" : `memory-model:sound,fit:${fit}`;
    await open(page, `#seed=6903&runs=8,300,30,12&model=${link}`);
    const region = page.getByRole("region", { name: "Addresses" });
    await expect(region).toBeVisible();
    expectTiled(await blocks(page), 30);
    const caption = region.locator(".addr-caption");
    for (const e of [placements[0], placements[Math.floor(placements.length / 2)], placements[placements.length - 1]]) {
      await page.getByRole("slider", { name: "Event" }).fill(String(Number(e.seq) - 1));
      // The caption names the event whose map it is.
      await expect(caption).toHaveText(new RegExp(`^After event ${e.seq}: `));
      await expect(region.getByRole("listitem").filter({ hasText: new RegExp(`^at ${e.base_kb} KB: P${e.pid}, segment ${e.segment}, `) })).toHaveCount(1);
      expectTiled(await blocks(page), 30);
    }
  });
}

test("a run of the standard model has no address map", async ({ page }) => {
  await open(page, "#seed=6903&runs=8,300,30,12&model=memory-model:sound");
  await expect(page.getByRole("region", { name: "Addresses" })).toBeVisible();
  await settle(page, () => page.evaluate(() => (location.hash = "#seed=6903&runs=8,300,30,12")));
  await expect(page.locator("#model-line")).toBeHidden();
  await expect(page.getByRole("region", { name: "Addresses" })).toBeHidden();
});

test.describe("on a phone, in Russian", () => {
  test.use({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });

  test("the address map speaks Russian and fits the screen", async ({ page }) => {
    await open(page, "#seed=6903&runs=8,300,30,12&model=memory-model:sound,fit:next");
    await page.getByLabel("Language").selectOption("ru");
    const region = page.getByRole("region", { name: "Адреса" });
    await expect(region).toBeVisible();
    await expect(region.locator(".addr-caption")).toHaveText(/^После события \d+: свободно \d+ Кбайт в дырах \(\d+\), наибольшая дыра \d+ Кбайт$/);
    await expect(region.getByRole("listitem").first()).toHaveText(/^с 0 Кбайт: (дыра|P\d+, сегмент \d+), \d+ Кбайт/);
    await expect(region.getByRole("img", { name: "Оперативная память от 0 до 30 Кбайт" })).toBeVisible();
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(390);
  });
});
