// The words that the page shares with the desktop explorer are the glossary's (explore's,
// which a unit test holds to the window's Russian catalogue), in both languages: the kinds'
// names, the timeline's legend and lanes, the quiz's words, the Model dialog's, the history's
// and the address map's; and the form's labels are the window's.
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { AddressWord, HistoryWord, LegendSymbol, ModelWord, QuizWord, TimelineWord } from "../src/abi";
import { RU_FIELD_LABELS, ReferenceEngine, expect, fill, open, start, test } from "./support";

/// What the page's legend shows, in its order: everything its timeline draws.
const DRAWN: LegendSymbol[] = [
  LegendSymbol.Life, LegendSymbol.Turn, LegendSymbol.SegmentFault, LegendSymbol.Swap,
  LegendSymbol.AddressError, LegendSymbol.Finished, LegendSymbol.Removed, LegendSymbol.Shortage,
  LegendSymbol.Free, LegendSymbol.Wrapped,
];

const plain = (text: string) => text.replace(/&(.)/g, "$1");

for (const [language, column] of [["en", 0], ["ru", 1]] as const) {
  test(`the page's shared words are the glossary's (${language})`, async ({ page }) => {
    const glossary = new ReferenceEngine().glossary();
    const word = (terms: [string, string][], i: number) => plain(terms[i][column]);
    await page.addInitScript((l) => localStorage.setItem("vorlik.lang", l), language);
    await open(page, "#seed=3790209704");
    await fill(page, [8, 120, 30, 12]);
    const quizToggle = page.getByRole("checkbox", { name: word(glossary.quiz, QuizWord.Quiz), exact: true });
    await quizToggle.check();
    await start(page);
    await expect(page.getByText(language === "ru" ? "начальное число 3790209704, запуск 1" : "seed 3790209704, run 1", { exact: true })).toBeVisible();

    const legend = page.getByRole("list", { name: language === "ru" ? "Обозначения" : "Legend" }).getByRole("listitem");
    expect(await legend.allTextContents()).toEqual(DRAWN.map((s) => word(glossary.legend, s)));
    const kinds = await page.getByLabel(language === "ru" ? "Вид" : "Kind", { exact: true }).locator("option").allTextContents();
    const kindTerms = glossary.kinds.map((_, k) => word(glossary.kinds, k));
    expect(kinds.length).toBeGreaterThan(2);
    for (const kind of kinds.slice(1)) {
      expect(kindTerms).toContain(kind);
    }
    const lanes = await page.getByRole("img", { name: language === "ru" ? /^Диаграмма запуска/ : /^Timeline of the run/ })
      .locator("text").allTextContents();
    // The ruler's name and its ticks, the lanes' labels, the memory lane's, then the
    // processes' numbers on the turns wide enough for them.
    const words = lanes.filter((text) => !/^\d+(\.\d+)?$/.test(text));
    expect(words.length).toBeLessThan(lanes.length);
    const lane = (pid: number) => word(glossary.timeline, TimelineWord.ProcessLane).replace("%1", String(pid));
    const memory = words.indexOf(word(glossary.timeline, TimelineWord.Memory));
    expect(memory).toBeGreaterThan(1);
    expect(words.slice(0, memory + 1)).toEqual([
      word(glossary.timeline, TimelineWord.ClockAxis),
      ...Array.from({ length: memory - 1 }, (_, i) => lane(i + 1)),
      word(glossary.timeline, TimelineWord.Memory),
    ]);
    for (const pid of words.slice(memory + 1)) {
      expect(words.slice(1, memory)).toContain(pid);
    }

    const quiz = page.getByRole("region", { name: word(glossary.quiz, QuizWord.Quiz) });
    await expect(quiz.getByRole("button", { name: word(glossary.quiz, QuizWord.Answer), exact: true })).toBeVisible();
    const [before, after] = word(glossary.quiz, QuizWord.AfterLine).split("%3");
    await expect(quiz.getByText(new RegExp(`^${before.replace("%1", "1").replace("%2", "10")}\\d+${after}$`))).toBeVisible();
  });
}

for (const [language, column] of [["en", 0], ["ru", 1]] as const) {
  test(`the Model dialog, the history and the address map say the window's words, the glossary's (${language})`, async ({ page }) => {
    const glossary = new ReferenceEngine().glossary();
    const word = (terms: [string, string][], i: number, ...args: (string | number)[]) =>
      args.reduce<string>((text, arg, k) => text.replace(`%${k + 1}`, String(arg)), plain(terms[i][column]));
    await page.addInitScript((l) => localStorage.setItem("vorlik.lang", l), language);
    await open(page, "#seed=6903&runs=8,300,30,12&model=memory-model:sound");
    await expect(page.getByRole("region", { name: word(glossary.address, AddressWord.Title) })).toBeVisible();
    await expect(page.getByText(word(glossary.history, HistoryWord.Count, 1), { exact: true })).toBeVisible();
    await page.getByRole("button", { name: word(glossary.model, ModelWord.Open), exact: true }).click();
    const dialog = page.getByRole("dialog", { name: word(glossary.model, ModelWord.Title) });
    const choices: [ModelWord, ModelWord[]][] = [
      [ModelWord.Scheduler, [ModelWord.SchedulerRr, ModelWord.SchedulerFcfs, ModelWord.SchedulerSjf, ModelWord.SchedulerSrtf]],
      [ModelWord.Dispatch, [ModelWord.DispatchDesign, ModelWord.DispatchSound]],
      [ModelWord.Memory, [ModelWord.MemoryDesign, ModelWord.MemorySound]],
      [ModelWord.Fit, [ModelWord.FitFirst, ModelWord.FitNext, ModelWord.FitBest, ModelWord.FitWorst]],
    ];
    for (const [label, texts] of choices) {
      const options = await dialog.getByLabel(word(glossary.model, label), { exact: true }).locator("option").allTextContents();
      expect(options.map((o) => o.replace(/^.*? — /, ""))).toEqual(texts.map((t) => word(glossary.model, t)));
    }
    await expect(dialog.getByRole("button", { name: word(glossary.model, ModelWord.StandardModel), exact: true })).toBeVisible();
  });
}

test("the desktop's words, not the page's old ones, in Russian", async ({ page }) => {
  await page.addInitScript(() => localStorage.setItem("vorlik.lang", "ru"));
  await open(page, "#seed=3790209704&runs=8,120,30,12");
  // The page's own words, without the log's lines: the legend, the statistics, the filters
  // and the quiz's switch.
  const stats = page.getByRole("table", { name: "Статистика" });
  await expect(stats.getByRole("row")).toHaveCount(9);
  const texts = [
    ...(await page.getByRole("list", { name: "Обозначения" }).getByRole("listitem").allTextContents()),
    ...(await stats.getByRole("columnheader").allTextContents()),
    (await page.getByText(/^\d+ строк[аи]?, конечное время/).textContent()) ?? "",
    ...(await page.getByLabel("Вид", { exact: true }).locator("option").allTextContents()),
    ...(await page.getByText("Опрос", { exact: true }).allTextContents()),
  ].join("\n");
  // (the totals in the plural forms their counts take)
  for (const word of ["Отказ сегмента", "откачан", "Отказы", "Откачано", "4 отказа сегмента", "35 откачек", "Опрос",
    "отказ сегмента", "откачка сегмента"]) {
    expect(texts).toContain(word);
  }
  for (const word of ["отсутстви", "Отсутстви", "выгруж", "Выгруж", "Тест"]) {
    expect(texts).not.toContain(word);
  }
});

test("the form's labels are the window's (ui/Strings.h)", async ({ page }) => {
  const strings = readFileSync(join(dirname(fileURLToPath(import.meta.url)), "..", "..", "ui", "Strings.h"), "utf8");
  const labels = ["kProcessCountLabel", "kDurationLabel", "kMemoryLabel", "kSegmentLabel"].map((name) =>
    new RegExp(`${name} = QStringLiteral\\("([^"]*)"\\)`).exec(strings)?.[1]);
  expect(labels).toEqual(RU_FIELD_LABELS);
  await page.addInitScript(() => localStorage.setItem("vorlik.lang", "ru"));
  await open(page, "#seed=1");
  for (const label of labels) {
    await expect(page.getByLabel(label as string, { exact: true })).toBeVisible();
  }
});
