// What the Firefox tests share: Debian's firefox-esr driven through WebDriver BiDi by
// puppeteer-core (Playwright drives only its own patched Firefox), one browser per test
// worker, a page that fails the test on any console error, with its downloads going into a
// directory of its own, and helpers that drive the page by its accessible names.
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, join } from "node:path";
import { test as base, expect } from "@playwright/test";
import puppeteer, { type Browser, type Locator, type Page } from "puppeteer-core";
import { FIELD_LABELS, RU_FIELD_LABELS, pageUrl } from "../tests/support";

/// Debian's Firefox ESR: VORLIK_FIREFOX, or the first firefox-esr on PATH.
export function firefoxPath(): string {
  const given = process.env.VORLIK_FIREFOX;
  if (given) {
    return given;
  }
  for (const dir of (process.env.PATH ?? "").split(delimiter)) {
    const candidate = join(dir, "firefox-esr");
    if (dir !== "" && existsSync(candidate)) {
      return candidate;
    }
  }
  throw new Error("No firefox-esr found: install it (scripts/install-deps.sh) or set VORLIK_FIREFOX");
}

/// A page in Firefox and the directory that its downloads go into.
export interface FirefoxPage {
  page: Page;
  downloads: string;
}

export const test = base.extend<{ ff: FirefoxPage }, { firefox: Browser }>({
  firefox: [
    async ({}, use) => {
      const browser = await puppeteer.launch({
        browser: "firefox",
        executablePath: firefoxPath(),
        headless: true,
        // A loaded machine starts Firefox slowly.
        timeout: 60_000,
        protocolTimeout: 60_000,
      });
      await use(browser);
      await browser.close();
    },
    { scope: "worker" },
  ],
  ff: async ({ firefox }, use) => {
    const downloads = mkdtempSync(join(tmpdir(), "vorlik-firefox-"));
    const context = await firefox.createBrowserContext({ downloadBehavior: { policy: "allow", downloadPath: downloads } });
    const page = await context.newPage();
    // A loaded machine is slow; a test's own limit still holds.
    page.setDefaultTimeout(60_000);
    const problems: string[] = [];
    page.on("console", (message) => {
      if (message.type() === "error") {
        problems.push(`console: ${message.text()}`);
      }
    });
    page.on("pageerror", (error) => problems.push(`uncaught: ${String(error)}`));
    try {
      await use({ page, downloads });
    } finally {
      await context.close();
      rmSync(downloads, { recursive: true, force: true });
    }
    expect(problems).toEqual([]);
  },
});

export { expect };

/// The element of role with the accessible name name (exactly), as a locator. Firefox's
/// accessibility locator finds a name, but a name and a role together it may never answer
/// on a large page; so the nodes of that name are taken from it and the one of role kept,
/// its role read as the accessibility tree reads it (the role attribute, else the tag's).
export async function byRole(page: Page, role: string, name: string, timeout = 60_000): Promise<Locator<Element>> {
  const until = Date.now() + timeout;
  for (;;) {
    for (const handle of await page.$$(`::-p-aria([name=${JSON.stringify(name)}])`)) {
      const found = await handle.evaluate((e, wanted) => {
        const explicit = e.getAttribute("role")?.split(" ")[0];
        const input = e instanceof HTMLInputElement ? e.type : "";
        const implicit: Record<string, string> = {
          BUTTON: "button", TABLE: "table", SELECT: "combobox", H1: "heading", H2: "heading",
          H3: "heading", H4: "heading", A: "link",
        };
        const inputs: Record<string, string> = { range: "slider", checkbox: "checkbox", radio: "radio", text: "textbox" };
        return (explicit ?? (e.tagName === "INPUT" ? inputs[input] : implicit[e.tagName])) === wanted;
      }, role);
      if (found) {
        return handle.asLocator();
      }
    }
    if (Date.now() > until) {
      throw new Error(`no ${role} named "${name}"`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/// How many Starts and links the page has finished with (its <body data-done>).
async function doneCount(page: Page): Promise<number> {
  return page.evaluate(() => Number(document.body.dataset.done ?? 0));
}

/// Does what starts something on the page and waits until the page has finished with it:
/// its count of finished Starts and links moves on by one, which nothing before can show.
export async function settle(page: Page, action: () => Promise<unknown>): Promise<void> {
  const before = await doneCount(page);
  await action();
  await page.waitForFunction((n) => Number(document.body.dataset.done ?? 0) === n, {}, before + 1);
}

/// Opens the page afresh in lang with a fragment and waits until it has opened it.
export async function open(ff: FirefoxPage, fragment = "", lang: "en" | "ru" = "en"): Promise<void> {
  await ff.page.evaluateOnNewDocument((l) => {
    try {
      localStorage.setItem("vorlik.lang", l);
    } catch {
      // about:blank has no storage
    }
  }, lang);
  await ff.page.goto("about:blank");
  await ff.page.goto(pageUrl + fragment);
  await ff.page.waitForFunction(() => document.body.dataset.done === "1" && !(document.getElementById("start") as HTMLButtonElement).disabled);
}

/// Types the four values into the fields labelled in lang.
export async function fill(page: Page, values: (number | string)[], lang: "en" | "ru" = "en"): Promise<void> {
  const labels = lang === "ru" ? RU_FIELD_LABELS : FIELD_LABELS;
  for (let i = 0; i < 4; i++) {
    await (await byRole(page, "textbox", labels[i])).fill(String(values[i]));
  }
}

/// Presses the Start button (named name) and waits until the page has finished with it.
export async function start(page: Page, name = "Start"): Promise<void> {
  await settle(page, async () => (await byRole(page, "button", name)).click());
}

/// Opens the Downloads menu (named menu, in the page's language), chooses its item named
/// name and takes the one file it saves, once Firefox has finished writing it (no ".part"
/// file left).
export async function take(ff: FirefoxPage, name: string, menu = "Downloads"): Promise<{ name: string; bytes: Buffer }> {
  for (const file of readdirSync(ff.downloads)) {
    rmSync(join(ff.downloads, file), { force: true });
  }
  await (await byRole(ff.page, "button", menu)).click();
  await (await byRole(ff.page, "menuitem", name)).click();
  let files: string[] = [];
  await expect
    .poll(() => {
      files = readdirSync(ff.downloads);
      return files.length === 1 && !files[0].endsWith(".part");
    }, { timeout: 30_000, intervals: [50] })
    .toBe(true);
  return { name: files[0], bytes: readFileSync(join(ff.downloads, files[0])) };
}
