// The page's tests in Debian's Firefox ESR, driven through WebDriver BiDi by puppeteer-core
// (web/firefox/support.ts); Playwright runs them and launches no browser of its own.
import { defineConfig } from "@playwright/test";

export default defineConfig({
  testDir: "firefox",
  testMatch: "*.test.ts",
  // Firefox's accessibility locator answers slowly on a page this size (seconds a control,
  // on a loaded machine): minutes a test.
  timeout: 600_000,
  fullyParallel: true,
  workers: 2,
  forbidOnly: true,
  reporter: [["list"]],
  outputDir: process.env.VORLIK_WEB_TEST_OUTPUT ?? "test-results",
});
