// Browser tests of the page, in Debian's chromium (never a downloaded browser).
import { defineConfig } from "@playwright/test";
import { chromiumPath } from "./tests/support";

export default defineConfig({
  testDir: "tests",
  testMatch: "*.test.ts",
  timeout: 60_000,
  fullyParallel: true,
  workers: 3,
  forbidOnly: true,
  reporter: [["list"]],
  outputDir: process.env.VORLIK_WEB_TEST_OUTPUT ?? "test-results",
  use: {
    headless: true,
    acceptDownloads: true,
    launchOptions: {
      executablePath: chromiumPath(),
      args: [
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
      ],
    },
    // The sandbox needs an ordinary user; as root chromium runs only without it.
    chromiumSandbox: process.getuid?.() !== 0,
  },
});
