// The aids the desktop explorer gives, in the page: the help, the quantum and costs, the
// memory map's legend, the statistics' definitions, units and sorting, the rows coloured by
// kind, the selected row told to a screen reader, and the Downloads menu; in both layouts
// and both languages, with nothing for axe to find.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import type { Page } from "@playwright/test";
import { cliOutputs, csvOfRun, downloadBytes, expect, open, test } from "./support";

const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

const RUN = "#seed=6903&runs=8,300,40,16";

async function openIn(page: Page, language: "en" | "ru", fragment = RUN): Promise<void> {
  await page.addInitScript((l) => localStorage.setItem("vorlik.lang", l), language);
  await open(page, fragment);
  await expect(page.locator("#seed-line")).toHaveText(/(run|запуск) \d+$/);
}

async function axeViolations(page: Page): Promise<string[]> {
  await page.addScriptTag({ content: axeSource });
  return page.evaluate(async () => {
    const axe = (window as unknown as { axe: { run: (c: unknown, o: unknown) => Promise<{ violations: { id: string; nodes: { target: string[] }[] }[] }> } }).axe;
    const result = await axe.run(document, { runOnly: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] });
    return result.violations.map((v) => `${v.id}: ${v.nodes.slice(0, 3).map((n) => n.target.join(" ")).join(", ")}`);
  });
}

// The engine's figures (the desktop's test of its costs label has the same), in the words
// of each language.
const COSTS = [
  {
    fragment: "#seed=1&runs=2,500,100,16",
    en: "Quantum 25 ms; costs, ms: create 12, kill 12, select 8, deattach 8, load 12, swap 12, new segment 6, delete 6, read 8, write 12",
    ru: "Квант 25 мсек; затраты, мсек: создание 12, удаление процесса 12, выбор 8, снятие 8, загрузка 12, откачка 12, новый сегмент 6, удаление сегмента 6, чтение 8, запись 12",
    why: "(500 / 20)",
  },
  {
    fragment: "#seed=1&runs=2,59,100,16",
    en: "Quantum 2 ms; costs, ms: create 1, kill 1, select 0, deattach 0, load 1, swap 1, new segment 0, delete 0, read 0, write 1",
    ru: "Квант 2 мсек; затраты, мсек: создание 1, удаление процесса 1, выбор 0, снятие 0, загрузка 1, откачка 1, новый сегмент 0, удаление сегмента 0, чтение 0, запись 1",
    why: "(59 / 20)",
  },
];

for (const language of ["en", "ru"] as const) {
  const ru = language === "ru";

  test(`the header gives the run's quantum and costs, and opens on where they come from (${language})`, async ({ page }) => {
    for (const [i, c] of COSTS.entries()) {
      if (i === 0) {
        await openIn(page, language, c.fragment);
      } else {
        await page.evaluate((f) => (location.hash = f), c.fragment);
      }
      const line = page.getByText(ru ? c.ru : c.en, { exact: true });
      await expect(line).toBeVisible();
      await expect(line).toHaveAttribute("title", /\(\d+ \/ 20\)/);
      // Opened (by a click or a tap), all of it, and where the figures come from.
      await line.click();
      const opened = page.getByText(ru ? /Квант — наибольшая длительность/ : /The quantum is the longest duration/);
      await expect(opened).toContainText(c.why);
      await expect(opened).toContainText(ru ? c.ru.split(": ")[1] : c.en.split(": ")[1]);
      await line.click();
      await expect(opened).toBeHidden();
    }
  });

  test(`the statistics define each column with its unit, and sort by any column (${language})`, async ({ page }) => {
    await openIn(page, language);
    const stats = page.getByRole("table", { name: ru ? "Статистика" : "Statistics" });
    await expect(stats.locator("tbody tr")).toHaveCount(8);
    const cpu = stats.getByRole("button", { name: ru ? "Процессор" : "CPU", exact: true });
    await expect(cpu).toHaveAttribute("title", ru
      ? /^Время внутри его квантов: .*\nЕдиница: мс времени системы$/
      : /^The clock time inside its turns: .*\nUnit: ms of the simulated clock$/);
    await expect(stats.getByRole("button", { name: ru ? "Процесс" : "Process", exact: true })).toHaveAttribute("title",
      ru ? "Номер процесса, с 1 в порядке допуска" : "The process's number, from 1 in order of admission");
    const column = (n: number) => stats.locator(`tbody tr td:nth-of-type(${n})`).allTextContents();
    const numbers = async (n: number) => (await column(n)).map(Number);
    // A click (or a tap) sorts, ascending then descending, and shows the definition.
    await cpu.click();
    await expect(stats.getByRole("columnheader", { name: ru ? "Процессор" : "CPU" })).toHaveAttribute("aria-sort", "ascending");
    const ascending = await numbers(5);
    expect(ascending).toEqual([...ascending].sort((a, b) => a - b));
    await expect(page.getByText(ru ? /^Процессор: Время внутри его квантов/ : /^CPU: The clock time inside its turns/)).toHaveText(
      ru ? /Единица: мс времени системы\.$/ : /Unit: ms of the simulated clock\.$/);
    await cpu.click();
    await expect(stats.getByRole("columnheader", { name: ru ? "Процессор" : "CPU" })).toHaveAttribute("aria-sort", "descending");
    expect(await numbers(5)).toEqual([...ascending].reverse());
    // The keyboard: the focus on a header defines it, Enter sorts by it.
    const turns = stats.getByRole("button", { name: ru ? "Кванты" : "Turns", exact: true });
    await turns.focus();
    await expect(page.getByText(ru ? /^Кванты: Сколько/ : /^Turns: How many/)).toHaveText(ru
      ? "Кванты: Сколько квантов он получил на процессоре. Единица: количество."
      : "Turns: How many turns it had on the processor. Unit: a count.");
    await page.keyboard.press("Enter");
    await expect(stats.getByRole("columnheader", { name: ru ? "Кванты" : "Turns" })).toHaveAttribute("aria-sort", "ascending");
    await expect(stats.getByRole("columnheader", { name: ru ? "Процессор" : "CPU" })).not.toHaveAttribute("aria-sort", /./);
    const byTurns = await numbers(4);
    expect(byTurns).toEqual([...byTurns].sort((a, b) => a - b));
    // The processes keep their order within equal values, and the next run keeps the sort.
    const pids = (await stats.locator("tbody th").allTextContents()).map(Number);
    for (let i = 1; i < pids.length; i++) {
      if (byTurns[i] === byTurns[i - 1]) {
        expect(pids[i]).toBeGreaterThan(pids[i - 1]);
      }
    }
  });

  test(`Help opens from the header and with F1, in the page's language, follows its own links, and gives the focus back (${language})`, async ({ page }) => {
    await openIn(page, language);
    const help = page.getByRole("button", { name: ru ? "Справка" : "Help", exact: true });
    await help.click();
    const dialog = page.getByRole("dialog", { name: ru ? "Справка" : "Help" });
    await expect(dialog.getByRole("heading", { name: ru ? "Как работает моделируемая система" : "How the simulated system works" })).toBeVisible();
    // The text is docs/model.md's, or its translation's: its tables too.
    await expect(dialog.getByRole("columnheader", { name: ru ? "Затрата" : "Cost", exact: true }).first()).toBeVisible();
    if (!ru) {
      // Russian only in the log's lines that it quotes.
      const prose = await dialog.evaluate((d) => {
        const texts: string[] = [];
        const walker = document.createTreeWalker(d, NodeFilter.SHOW_TEXT);
        for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
          if (node.parentElement?.closest("pre, code") === null) {
            texts.push(node.textContent ?? "");
          }
        }
        return texts.join(" ");
      });
      expect(prose).toContain("round-robin dispatcher");
      expect(prose.match(/[А-Яа-яЁё]+/g)).toBeNull();
    }
    // A link to a heading scrolls there, and leaves the address (the run's link) alone.
    const address = page.url();
    const target = ru ? "Случайные действия и их вероятности" : "Random actions and their odds";
    await dialog.getByRole("link", { name: target }).click();
    await expect(dialog.getByRole("heading", { name: target })).toBeInViewport();
    expect(page.url()).toBe(address);
    await page.keyboard.press("Escape");
    await expect(dialog).toBeHidden();
    await expect(help).toBeFocused();
    // F1 anywhere, and Close.
    await page.getByRole("heading", { name: "Vorlik", level: 1 }).click();
    await page.keyboard.press("F1");
    await expect(dialog).toBeVisible();
    await dialog.getByRole("button", { name: ru ? "Закрыть" : "Close" }).click();
    await expect(dialog).toBeHidden();
    await expect(page.locator("#fragment-message")).toBeEmpty();
  });
}

test("the memory map's legend names the segments' states in the map's own colours, the desktop's", async ({ page }) => {
  await openIn(page, "en");
  const legend = page.getByRole("list", { name: "Segment states" }).getByRole("listitem");
  await expect(legend).toHaveText(["in memory", "on disk", "deleted"]);
  const swatch = (i: number) => legend.nth(i).locator(".seg").evaluate((s) => getComputedStyle(s).backgroundColor);
  // The desktop's colours: green in memory, blue on disk.
  expect(await swatch(0)).toBe("rgb(123, 196, 127)");
  expect(await swatch(1)).toBe("rgb(157, 180, 208)");
  // The first event with a segment on disk: its block in the map has the legend's colour.
  await page.getByLabel("Kind", { exact: true }).selectOption({ label: "segment-swapped" });
  await expect(page.locator("#events-count")).toHaveText(/^(?!411 )\d+ of 411 events$/);
  await page.getByRole("button", { name: "First event" }).click();
  const onDisk = page.getByRole("table", { name: "Memory map" }).getByTitle(/, on disk$/).first();
  expect(await onDisk.evaluate((s) => getComputedStyle(s).backgroundColor)).toBe(await swatch(1));
  await page.getByLabel("Language").selectOption("ru");
  await expect(page.getByRole("list", { name: "Состояния сегментов" }).getByRole("listitem")).toHaveText(["в памяти", "на диске", "удалён"]);
});

test("the rows of the kinds a class looks for take the desktop's colours and the timeline's mark; the selected row is told", async ({ page }) => {
  await openIn(page, "en");
  const table = page.getByRole("table", { name: "Events" });
  const rows = table.locator("tbody tr[data-event]");
  const kind = page.getByLabel("Kind", { exact: true });
  const cases = [
    { kind: "segment-swapped", colour: "rgb(255, 213, 160)", marked: true },
    { kind: "address-error", colour: "rgb(255, 176, 176)", marked: true },
    { kind: "removal-marked", colour: "rgb(232, 184, 240)", marked: true },
    { kind: "read", colour: "rgba(0, 0, 0, 0)", marked: false },
  ];
  for (const c of cases) {
    await kind.selectOption({ label: c.kind });
    await expect.poll(async () => [...new Set(await rows.locator("td:nth-child(4)").allTextContents())]).toEqual([c.kind]);
    const unselected = rows.and(page.locator('[aria-selected="false"]')).first();
    expect(await unselected.evaluate((r) => getComputedStyle(r).backgroundColor)).toBe(c.colour);
    await expect(unselected.locator("td:nth-child(4) svg path")).toHaveCount(c.marked ? 1 : 0);
  }
  await kind.selectOption("");
  // The selection rests: the status names the row, as the accessibility tree marks it.
  await page.getByRole("button", { name: "First event" }).click();
  await expect(page.getByRole("status").filter({ hasText: /^Selected event / })).toHaveText(/^Selected event 1 of 411: Memory initialized, 40 KB available$/);
  await expect(table.getByRole("row", { selected: true }).locator("td").first()).toHaveText(/1$/);
  await page.getByRole("button", { name: "Next event" }).click();
  await expect(page.getByRole("status").filter({ hasText: /^Selected event / })).toHaveText(/^Selected event 2 of 411: /);
});

test("the Downloads menu is a menu button: Enter, Space and the arrows open it, Escape closes it, Enter downloads", async ({ page }) => {
  await openIn(page, "en");
  const button = page.getByRole("button", { name: "Downloads", exact: true });
  const menu = page.getByRole("menu", { name: "Downloads" });
  const item = (name: RegExp) => menu.getByRole("menuitem", { name });
  await button.focus();
  await page.keyboard.press("Enter");
  await expect(button).toHaveAttribute("aria-expanded", "true");
  await expect(item(/vorlik\.out/)).toBeFocused();
  for (const [key, name] of [["ArrowUp", /PNG/], ["ArrowDown", /vorlik\.out/], ["ArrowDown", /CSV/], ["End", /PNG/], ["Home", /vorlik\.out/]] as const) {
    await page.keyboard.press(key);
    await expect(item(name)).toBeFocused();
  }
  await page.keyboard.press("Escape");
  await expect(menu).toBeHidden();
  await expect(button).toBeFocused();
  await expect(button).toHaveAttribute("aria-expanded", "false");
  await page.keyboard.press("ArrowUp");
  await expect(item(/PNG/)).toBeFocused();
  await page.keyboard.press("Escape");
  await page.keyboard.press("Space");
  await expect(item(/vorlik\.out/)).toBeFocused();
  await page.keyboard.press("ArrowDown");
  const [download] = await Promise.all([page.waitForEvent("download"), page.keyboard.press("Enter")]);
  expect(download.suggestedFilename()).toBe("vorlik-seed6903-run1-stats.csv");
  const expected = csvOfRun(cliOutputs(6903, 1, { n: 8, d: 300, m: 40, s: 16 }).csv, 1);
  expect((await downloadBytes(download)).equals(expected)).toBe(true);
  await expect(menu).toBeHidden();
  await expect(button).toBeFocused();
  // A click elsewhere closes it too.
  await button.click();
  await expect(menu).toBeVisible();
  await page.getByRole("heading", { name: "Vorlik", level: 1 }).click();
  await expect(menu).toBeHidden();
});

/// The names that the axe test finds its way by, in each language.
const WORDS = {
  en: {
    downloads: "Downloads", waiting: "Waiting", waitingDefined: /^Waiting: Turnaround − CPU/,
    costs: /^Quantum \d+ ms.*write \d+$/, costsWhy: /The quantum is the longest duration/, kind: "Kind", turn: "turn",
    someEvents: /^(?!411 )\d+ of 411 events$/, first: "First event", map: "Memory map", running: "running", help: "Help",
  },
  ru: {
    downloads: "Загрузки", waiting: "Ожидание", waitingDefined: /^Ожидание: Оборот − Процессор/,
    costs: /^Квант \d+ мсек.*запись \d+$/, costsWhy: /Квант — наибольшая длительность/, kind: "Вид", turn: "начало кванта",
    someEvents: /^(?!411 )\d+ из 411 событий$/, first: "Первое событие", map: "Карта памяти", running: "выполняется", help: "Справка",
  },
};

for (const layout of [
  { name: "at 1366×768", use: { viewport: { width: 1366, height: 768 } } },
  { name: "on a 390×844 phone", use: { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true } },
]) {
  test.describe(layout.name, () => {
    test.use(layout.use);

    for (const language of ["en", "ru"] as const) {
      const w = WORDS[language];
      test(`axe finds nothing with the menu, the help or a sorted and defined column open (${language})`, async ({ page }) => {
        await openIn(page, language);
        await page.getByRole("button", { name: w.downloads, exact: true }).click();
        await expect(page.getByRole("menu", { name: w.downloads })).toBeVisible();
        expect(await axeViolations(page)).toEqual([]);
        await page.keyboard.press("Escape");
        await page.getByRole("button", { name: w.waiting, exact: true }).click();
        await expect(page.getByText(w.waitingDefined)).toBeVisible();
        await page.getByText(w.costs).click();
        await expect(page.getByText(w.costsWhy)).toBeVisible();
        expect(await axeViolations(page)).toEqual([]);
        // A process on the processor, marked in the map in the desktop's colour.
        // (the first turn: the stepping keys go over the kind shown)
        await page.getByLabel(w.kind, { exact: true }).selectOption({ label: w.turn });
        await expect(page.locator("#events-count")).toHaveText(w.someEvents);
        await page.getByRole("button", { name: w.first }).click();
        const running = page.getByRole("table", { name: w.map }).getByRole("cell", { name: w.running, exact: true });
        await expect(running).toBeVisible();
        expect(await running.evaluate((c) => getComputedStyle(c).backgroundColor)).toBe("rgb(240, 144, 48)");
        expect(await axeViolations(page)).toEqual([]);
        await page.getByRole("button", { name: w.help, exact: true }).click();
        await expect(page.getByRole("dialog", { name: w.help })).toBeVisible();
        expect(await axeViolations(page)).toEqual([]);
      });
    }
  });
}

test.describe("at 320 px wide", () => {
  test.use({ viewport: { width: 320, height: 640 }, hasTouch: true, isMobile: true });

  test("the header with its aids scrolls no way sideways; a tap defines a statistic", async ({ page }) => {
    await openIn(page, "ru");
    await expect(page.getByText(/^Квант 15 мсек.*запись 7$/)).toBeVisible();
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(320);
    await page.getByRole("button", { name: "Ожидание", exact: true }).tap();
    await expect(page.getByText(/^Ожидание: Оборот − Процессор/)).toBeVisible();
    await page.getByRole("button", { name: "Загрузки", exact: true }).tap();
    await expect(page.getByRole("menuitem", { name: /vorlik\.out/ })).toBeVisible();
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(320);
  });
});
