// Takes docs/web.png and docs/web-phone.png, the pictures of the web page that the README
// shows: seed 6903 with 8 processes, 300 ms, 40 KB and 16 KB, in English, in headless
// chromium, at 1366×768 and on a 390×844 phone (scrolled to the timeline). Build the page
// first (cmake --preset web && cmake --build --preset web), or run scripts/screenshot-web.sh.
import { existsSync } from "node:fs";
import { createRequire } from "node:module";
import { delimiter, dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const require = createRequire(join(root, "web", "package.json"));
const { chromium } = require("@playwright/test");

const chromiumPath = process.env.VORLIK_CHROMIUM ??
  (process.env.PATH ?? "").split(delimiter).map((d) => join(d, "chromium")).find((p) => existsSync(p));
if (chromiumPath === undefined) {
  throw new Error("no chromium on PATH");
}
const html = process.env.VORLIK_HTML ?? join(root, "build-web", "vorlik.html");

const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"],
  chromiumSandbox: process.getuid?.() !== 0,
});
try {
  for (const [name, options] of [
    ["web.png", { viewport: { width: 1366, height: 768 } }],
    ["web-phone.png", { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }],
  ]) {
    const out = join(root, "docs", name);
    const context = await browser.newContext(options);
    const page = await context.newPage();
    await page.addInitScript(() => localStorage.setItem("vorlik.lang", "en"));
    await page.goto(`${pathToFileURL(html).href}#seed=6903&runs=8,300,40,16`);
    await page.getByText("seed 6903, run 1", { exact: true }).waitFor();
    await page.locator("#timeline").focus();
    for (let i = 0; i < 3; i++) {
      await page.keyboard.press("PageDown");
    }
    await page.keyboard.press("Home");
    for (let i = 0; i < 60; i++) {
      await page.keyboard.press("ArrowRight");
    }
    await page.getByText(/^After event 61:/).waitFor();
    await page.getByRole("button", { name: "Zoom in" }).click();
    await page.mouse.move(0, 0);
    if (options.isMobile) {
      await page.getByRole("heading", { name: "Timeline" }).evaluate((h) => h.scrollIntoView({ block: "start" }));
    }
    await page.waitForTimeout(200);
    await page.screenshot({ path: out, fullPage: false });
    console.log(`wrote ${out}`);
    await context.close();
  }
} finally {
  await browser.close();
}
