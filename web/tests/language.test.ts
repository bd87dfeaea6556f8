// One language at a time: the Russian page says nothing in English and the English page
// nothing in Russian, the counts take their plural forms, and the browser's list of
// languages decides the first one.
import type { Browser, Page } from "@playwright/test";
import { expect, fill, open, opened, pageUrl, start, test } from "./support";

/// Every text a user meets on the page, the visible ones and the accessible names, but the
/// language switch's own entries (each names its language in that language).
async function pageTexts(page: Page): Promise<string> {
  return page.evaluate(() => {
    const texts: string[] = [document.title];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
      const parent = node.parentElement;
      if (parent !== null && parent.closest("#lang, script, style, [hidden]") === null) {
        texts.push(node.textContent ?? "");
      }
    }
    for (const node of document.querySelectorAll("[aria-label], [title], input[placeholder]")) {
      texts.push(node.getAttribute("aria-label") ?? "", node.getAttribute("title") ?? "", node.getAttribute("placeholder") ?? "");
    }
    return texts.join("\n");
  });
}

/// The Latin words that a Russian page may say: names of files, formats, programs and keys,
/// and the Russian log's own operation names.
const LATIN_ALLOWED = /\b(Create|MAlloc|LoadSegm|Select|Execute|MWrite|MRead|Deattach|MFree|Kill|INT_AdrErr|INT_SegmErr|SwapSegm)\b|vorlik(\.out|-cli)?|Vorlik|CSV|JSON Lines|SVG|PNG|Enter|Shift|Page Up|Page Down|Home|End|Esc|--[a-z-]+|\b[a-z]\b|P\d+/g;

for (const language of ["ru", "en"] as const) {
  test(`the ${language === "ru" ? "Russian" : "English"} page is in one language: labels, buttons, columns, messages, the log and the quiz`, async ({ page }) => {
    await page.addInitScript((l) => localStorage.setItem("vorlik.lang", l), language);
    await open(page, "#seed=3790209704&runs=8,120,30,12");
    const check = async (where: string) => {
      const texts = await pageTexts(page);
      if (language === "en") {
        expect(texts.match(/[А-Яа-яЁё]+/g) ?? [], where).toEqual([]);
      } else {
        expect(texts.replace(LATIN_ALLOWED, "").match(/[A-Za-z]{2,}/g) ?? [], where).toEqual([]);
      }
    };
    await expect(page.locator("#stats-body tr")).toHaveCount(8);
    await check("a run shown");
    // A field's message.
    await fill(page, [0, 120, 30, 12]);
    await start(page);
    await expect(page.getByRole("alert").filter({ hasText: /\S/ })).toHaveText(
      language === "ru" ? "Введите целое число от 1 до 50." : "Please enter an integer between 1 and 50.");
    await check("a field refused");
    // A quiz's question.
    await fill(page, [8, 120, 30, 12]);
    await page.getByRole("checkbox", { name: language === "ru" ? "Опрос" : "Quiz", exact: true }).check();
    await start(page);
    await expect(page.locator("#quiz-progress")).toHaveText(language === "ru" ? /^Вопрос 1 из 10/ : /^Question 1 of 10/);
    await check("a quiz question open");
  });
}

test("the counts take their plural forms in both languages", async ({ page }) => {
  await open(page, "#seed=3790209704&runs=8,120,30,12");
  const totals = page.getByText(/, end clock /);
  await expect(totals).toHaveText(
    "442 lines, end clock 607; 1 finished, 7 removed; 4 faults, 35 swaps, 20 shortages, 7 address errors; peak used 30 KB");
  await page.getByLabel("Language").selectOption("ru");
  // one (1 завершился), few (4 отказа, 442 строки) and many (35 откачек, 20 нехваток)
  await expect(page.getByText(/, конечное время /)).toHaveText(
    "442 строки, конечное время 607; 1 завершился, 7 удалены; 4 отказа сегмента, 35 откачек, 20 нехваток, " +
    "7 ошибок адресации; наибольшая занятость 30 КБ");
  await page.getByLabel("Процесс", { exact: true }).selectOption("1");
  await expect(page.locator("#events-count")).toHaveText(/^\d+ из 442 событий$/);
  // A run of one fault, one swap, one shortage and one address error: the singular.
  // (the switch again: the new page need not yet see the choice stored by the last one)
  await open(page, "#seed=85&runs=2,150,16,8");
  await page.getByLabel(/^(Язык|Language)$/).selectOption("ru");
  await expect(page.getByText(/, конечное время /)).toContainText(
    "1 отказ сегмента, 1 откачка, 1 нехватка, 1 ошибка адресации;");
  await page.getByLabel("Язык").selectOption("en");
  await expect(page.getByText(/, end clock /)).toContainText("1 fault, 1 swap, 1 shortage, 1 address error;");
});

/// Opens the page in a browser whose languages are languages, with no choice remembered.
async function openWith(browser: Browser, languages: string[]): Promise<Page> {
  const context = await browser.newContext({ locale: languages[0] });
  await context.addInitScript((list) => {
    Object.defineProperty(navigator, "languages", { get: () => list });
    Object.defineProperty(navigator, "language", { get: () => list[0] });
  }, languages);
  const page = await context.newPage();
  await page.goto(`${pageUrl}#seed=5`);
  await opened(page);
  return page;
}

test("the first of the browser's languages that the page has decides", async ({ browser }) => {
  const cases: [string[], "ru" | "en"][] = [
    [["uk-UA", "uk", "ru-RU", "ru", "en"], "ru"],
    [["be", "ru"], "ru"],
    [["kk-KZ", "en-US", "ru"], "en"],
    [["de-DE", "fr"], "en"],
    [["en-GB", "ru"], "en"],
    [["ru"], "ru"],
  ];
  for (const [languages, expected] of cases) {
    const page = await openWith(browser, languages);
    await expect(page.locator("html"), languages.join(",")).toHaveAttribute("lang", expected);
    await expect(page.getByRole("button", { name: expected === "ru" ? "Пуск" : "Start", exact: true })).toBeVisible();
    await page.context().close();
  }
});
