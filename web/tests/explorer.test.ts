// The run explorer's views: stepping with the keys, the memory map at each step, the table's
// filters, and accessibility.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { ReferenceEngine, expect, fill, open, start, startRun, test } from "./support";

const STATES = ["in memory", "on disk", "deleted"];

test("stepping with the keys; the memory map at each step is MemoryMapAt's", async ({ page }) => {
  await open(page, "#seed=3790209704");
  await fill(page, [50, 41, 10, 9]);
  await startRun(page, 1);
  const reference = new ReferenceEngine();
  reference.play(3790209704, [{ n: 50, d: 41, m: 10, s: 9 }]);
  const count = reference.events();

  const caption = page.locator("#map-caption");
  const check = async (index: number) => {
    const map = reference.memoryMapAt(index);
    const running = map.running === 0 ? "none" : `P${map.running}`;
    await expect(caption).toHaveText(
      `After event ${index + 1}: clock ${map.clock}, free ${map.freeKb} KB, in memory ${map.residentKb} KB, running: ${running}`);
    const rows = page.getByRole("table", { name: "Memory map" }).locator("tbody tr");
    const shown = await rows.evaluateAll((trs) => trs.map((tr) => [
      tr.querySelector("th")!.textContent,
      tr.querySelectorAll("td")[0].textContent,
      [...tr.querySelectorAll("li")].map((li) => li.getAttribute("title")),
    ]));
    expect(shown).toEqual(map.processes.map((p) => [
      `P${p.pid}`,
      p.pid === map.running ? "running" : p.queued ? "ready" : "being created",
      p.segments.map(([size, state], n) => `segment ${n}: ${size} KB, ${STATES[state]}`),
    ]));
  };

  const timeline = page.getByRole("group", { name: "Timeline" });
  await timeline.focus();
  await page.keyboard.press("Home");
  await check(0);
  for (let i = 1; i <= 6; i++) {
    await page.keyboard.press("ArrowRight");
    await check(i);
  }
  await page.keyboard.press("ArrowLeft");
  await check(5);
  // Page Down goes to the next turn, Page Up back to the one before.
  await page.keyboard.press("PageDown");
  const selectedRow = page.getByRole("row", { selected: true });
  await expect(selectedRow.locator("td").nth(3)).toHaveText("turn");
  const at = Number((await selectedRow.locator("td").first().textContent())!.replace(/\D/g, ""));
  await check(at - 1);
  await page.keyboard.press("PageDown");
  await expect(page.locator("#map-caption")).not.toHaveText(new RegExp(`^After event ${at}:`));
  await expect(selectedRow.locator("td").nth(3)).toHaveText("turn");
  await page.keyboard.press("PageUp");
  await check(at - 1);
  // Jumps far back and forth cross the replayer's checkpoints.
  await page.keyboard.press("End");
  await check(count - 1);
  for (const i of [1000, 64, 63, 2000]) {
    await page.getByRole("searchbox", { name: "Find" }).fill("");
    await page.evaluate((index) => {
      const row = document.querySelector(`tr[data-event="${index}"]`) as HTMLElement | null;
      if (row === null) {
        const scroll = document.getElementById("events-scroll") as HTMLElement;
        scroll.scrollTop = index * 22;
      }
    }, i);
    await page.locator(`#events-body tr[data-event="${i}"]`).click();
    await check(i);
  }
  // Space plays from the selected event and pauses.
  await timeline.focus();
  await page.keyboard.press("Space");
  await expect(page.getByRole("button", { name: "Pause" })).toBeVisible();
  await page.keyboard.press("Space");
  await expect(page.getByRole("button", { name: "Play" })).toBeVisible();
});

test("the events table filters by process and kind, and finds text", async ({ page }) => {
  await open(page, "#seed=3790209704");
  await fill(page, [50, 41, 10, 9]);
  await startRun(page, 1);
  const table = page.getByRole("table", { name: "Events" });
  await expect(table.getByRole("columnheader", { name: "Russian" })).toBeVisible();
  const count = page.locator("#events-count");
  const total = Number(/of (\d+)/.exec((await count.textContent())!)![1]);
  expect(total).toBeGreaterThan(3000);
  // Only the rows in view are in the document.
  expect(await table.locator("tbody tr[data-event]").count()).toBeLessThan(200);
  await page.getByLabel("Process", { exact: true }).selectOption("3");
  const pids = await table.locator("tbody tr[data-event] td:nth-child(3)").allTextContents();
  expect(new Set(pids)).toEqual(new Set(["3"]));
  await page.getByLabel("Kind", { exact: true }).selectOption({ label: "turn" });
  const kinds = await table.locator("tbody tr[data-event] td:nth-child(4)").allTextContents();
  expect(new Set(kinds)).toEqual(new Set(["turn"]));
  await page.getByLabel("Process", { exact: true }).selectOption("");
  await page.getByLabel("Kind", { exact: true }).selectOption("");
  await page.getByRole("searchbox", { name: "Find" }).fill("swapped out");
  const english = await table.locator("tbody tr[data-event] td:nth-child(7)").allTextContents();
  expect(english.length).toBeGreaterThan(0);
  for (const line of english) {
    expect(line).toContain("swapped out");
  }
  // Hovering a turn shows its Russian and English lines; a click selects it.
  const timeline = page.getByRole("img", { name: /^Timeline of the run/ });
  await timeline.evaluate((e) => e.scrollIntoView({ block: "start" }));
  const box = (await timeline.boundingBox())!;
  const scale = box.width / 1000; // the drawing is 1000 units wide; lanes are 18 high from 8
  const tooltip = page.getByRole("tooltip");
  let x = 0;
  for (x = 57; x < 400 && !(await tooltip.isVisible()); x += 2) {
    await page.mouse.move(box.x + x * scale, box.y + (8 + 9) * scale);
  }
  await expect(tooltip).toBeVisible();
  const [number, russian, englishLine] = /^(\d+)\. (.*)\n(.*)$/.exec((await tooltip.textContent())!)!.slice(1);
  expect(russian).toMatch(/[Пп]роцесса? 1\b/);
  expect(englishLine).toMatch(/process 1\b/i);
  await page.mouse.click(box.x + (x - 2) * scale, box.y + (8 + 9) * scale);
  await expect(page.locator("#map-caption")).toHaveText(new RegExp(`^After event ${number}:`));
});

const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");

for (const language of ["en", "ru"]) {
  test(`axe finds no WCAG 2.1 AA violation (${language})`, async ({ page }) => {
    await page.addInitScript((l) => localStorage.setItem("vorlik.lang", l), language);
    // (open's own script keeps this choice)
    await open(page, "#seed=3790209704&runs=50,41,10,9");
    await page.getByLabel("Количество процессов", { exact: true }).fill("x");
    await start(page);
    await expect(page.getByRole("alert").filter({ hasText: /\S/ })).toHaveText("Please enter a positive integer.");
    await page.addScriptTag({ content: axeSource });
    const violations = await page.evaluate(async () => {
      const axe = (window as unknown as { axe: { run: (c: unknown, o: unknown) => Promise<{ violations: { id: string; nodes: { target: string[] }[] }[] }> } }).axe;
      const result = await axe.run(document, { runOnly: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] });
      return result.violations.map((v) => `${v.id}: ${v.nodes.slice(0, 3).map((n) => n.target.join(" ")).join(", ")}`);
    });
    expect(violations).toEqual([]);
  });
}
