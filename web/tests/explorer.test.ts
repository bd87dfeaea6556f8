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
  await expect(table.getByRole("columnheader", { name: "Line" })).toBeVisible();
  const count = page.locator("#events-count");
  const total = Number(/of (\d+)/.exec((await count.textContent())!)![1]);
  expect(total).toBeGreaterThan(3000);
  // Only the rows in view are in the document.
  expect(await table.locator("tbody tr[data-event]").count()).toBeLessThan(200);
  // The engine filters, so the rows follow its answer.
  const column = (n: number) => async () => new Set(await table.locator(`tbody tr[data-event] td:nth-child(${n})`).allTextContents());
  await page.getByLabel("Process", { exact: true }).selectOption("3");
  await expect.poll(column(3)).toEqual(new Set(["3"]));
  await page.getByLabel("Kind", { exact: true }).selectOption({ label: "turn" });
  await expect.poll(column(4)).toEqual(new Set(["turn"]));
  await expect.poll(column(3)).toEqual(new Set(["3"]));
  await page.getByLabel("Process", { exact: true }).selectOption("");
  await page.getByLabel("Kind", { exact: true }).selectOption("");
  await expect(count).toHaveText(`${total} of ${total} events`);
  // Find jumps to a shown event whose lines hold the text, and hides nothing.
  const find = page.getByRole("searchbox", { name: "Find" });
  await find.fill("swapped out");
  await find.press("Enter");
  await expect(table.getByRole("row", { selected: true }).locator("td").nth(6)).toContainText("swapped out");
  await expect(count).toHaveText(`${total} of ${total} events`);
  // Hovering a turn shows its line in the page's language; a click selects it.
  const timeline = page.getByRole("img", { name: /^Timeline of the run/ });
  await timeline.evaluate((e) => e.scrollIntoView({ block: "start" }));
  // Along process 1's lane, from its label on.
  const label = (await timeline.getByText("P1", { exact: true }).first().boundingBox())!;
  const laneY = label.y + label.height / 2;
  const box = (await timeline.boundingBox())!;
  const tooltip = page.getByRole("tooltip");
  let x = 0;
  for (x = label.x + label.width + 2; x < box.x + 400 && !(await tooltip.isVisible()); x += 2) {
    await page.mouse.move(x, laneY);
  }
  await expect(tooltip).toBeVisible();
  const [number, englishLine] = /^(\d+)\. (.*)$/.exec((await tooltip.textContent())!)!.slice(1);
  expect(englishLine).toMatch(/process 1\b/i);
  await page.mouse.click(x - 2, laneY);
  await expect(page.locator("#map-caption")).toHaveText(new RegExp(`^After event ${number}:`));
});

test("with a filter on, the keys step over the shown rows only, and Find jumps among them and hides nothing", async ({ page }) => {
  await open(page, "#seed=3790209704");
  await fill(page, [8, 120, 30, 12]);
  await startRun(page, 1);
  const table = page.getByRole("table", { name: "Events" });
  const count = page.getByRole("status").filter({ hasText: / of \d+ events$/ });
  const total = Number(/of (\d+)/.exec((await count.textContent())!)![1]);
  const selected = table.getByRole("row", { selected: true });
  const cell = (n: number) => selected.locator("td").nth(n);
  const seq = async () => Number((await cell(0).textContent())!.replace(/\D/g, ""));
  const rows = table.locator("tbody tr[data-event]");

  await page.getByLabel("Process", { exact: true }).selectOption("3");
  await expect(count).not.toHaveText(`${total} of ${total} events`);
  const shown = Number(/^(\d+) of/.exec((await count.textContent())!)![1]);
  await expect.poll(async () => new Set(await rows.locator("td:nth-child(3)").allTextContents())).toEqual(new Set(["3"]));
  await page.getByRole("group", { name: "Timeline" }).focus();
  await page.keyboard.press("Home");
  await expect(rows.first()).toHaveAttribute("aria-selected", "true");
  // The first rows, by their numbers: the keys must visit these and nothing between.
  const expected = (await rows.locator("td:nth-child(1)").allTextContents()).slice(0, 12).map((t) => Number(t.replace(/\D/g, "")));
  expect(expected.length).toBe(12);
  await expect(cell(0)).toHaveText(String(expected[0]));
  for (const number of expected.slice(1)) {
    await page.keyboard.press("ArrowRight");
    await expect(cell(0)).toHaveText(String(number));
    await expect(cell(2)).toHaveText("3");
  }
  await page.keyboard.press("ArrowLeft");
  await expect(cell(0)).toHaveText(String(expected[10]));
  // Page Down: the next turn of process 3; End: its last shown event.
  await page.keyboard.press("PageDown");
  await expect.poll(seq).toBeGreaterThan(expected[10]);
  await expect(cell(3)).toHaveText("turn");
  await expect(cell(2)).toHaveText("3");
  await page.keyboard.press("End");
  await expect(rows.last()).toHaveAttribute("aria-selected", "true");
  await expect(cell(2)).toHaveText("3");
  const last = await seq();
  await page.keyboard.press("ArrowRight");
  await expect.poll(seq).toBe(last);
  await expect(page.getByRole("status").filter({ hasText: /^After event / })).toHaveText(new RegExp(`^After event ${last}:`));

  // Only the turns: Find, ignoring case, jumps to a shown turn and hides nothing; a text that
  // only hidden rows hold is not found.
  await page.getByLabel("Process", { exact: true }).selectOption("");
  await page.getByLabel("Kind", { exact: true }).selectOption({ label: "turn" });
  await expect.poll(async () => new Set(await rows.locator("td:nth-child(4)").allTextContents())).toEqual(new Set(["turn"]));
  const turns = await count.textContent();
  const find = page.getByRole("searchbox", { name: "Find" });
  await find.fill("PROCESS 3 GOT");
  await find.press("Enter");
  await expect(cell(3)).toHaveText("turn");
  await expect(cell(2)).toHaveText("3");
  const first = await seq();
  await find.press("Enter");
  await expect.poll(seq).not.toBe(first);
  await expect(cell(2)).toHaveText("3");
  await find.press("Shift+Enter");
  await expect.poll(seq).toBe(first);
  // The Russian line too, whatever the case of its letters.
  await find.fill("ПРОЦЕСС 5");
  await page.getByRole("button", { name: "Find next" }).click();
  await expect(cell(2)).toHaveText("5");
  await expect(cell(3)).toHaveText("turn");
  await expect(count).toHaveText(turns!);
  const at = await seq();
  await find.fill("segment");
  await find.press("Enter");
  await expect(page.getByRole("status").filter({ hasText: "No shown event has" })).toHaveText(
    'No shown event has "segment" in its lines.');
  expect(await seq()).toBe(at);
  await expect(count).toHaveText(turns!);
  expect(shown).toBeLessThan(total);
});

const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");

for (const language of ["en", "ru"]) {
  test(`axe finds no WCAG 2.1 AA violation (${language})`, async ({ page }) => {
    await page.addInitScript((l) => localStorage.setItem("vorlik.lang", l), language);
    // (open's own script keeps this choice)
    await open(page, "#seed=3790209704&runs=50,41,10,9");
    await page.getByLabel(language === "ru" ? "Количество процессов" : "Number of processes", { exact: true }).fill("x");
    await start(page);
    await expect(page.getByRole("alert").filter({ hasText: /\S/ }))
      .toHaveText(language === "ru" ? "Введите целое положительное число." : "Please enter a positive integer.");
    await page.addScriptTag({ content: axeSource });
    const violations = await page.evaluate(async () => {
      const axe = (window as unknown as { axe: { run: (c: unknown, o: unknown) => Promise<{ violations: { id: string; nodes: { target: string[] }[] }[] }> } }).axe;
      const result = await axe.run(document, { runOnly: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] });
      return result.violations.map((v) => `${v.id}: ${v.nodes.slice(0, 3).map((n) => n.target.join(" ")).join(", ")}`);
    });
    expect(violations).toEqual([]);
  });
}
