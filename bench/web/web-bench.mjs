// The web page's speed, side by side with vorlik-cli's on the same machine in one run:
// - the engine's lines per second on the heavy sequence (seed 3790209704; 50, 41, 10, 9),
//   in the page's worker in headless chromium and natively in vorlik-cli;
// - opening the file to an interactive form, a Start of the heavy run to its views painted,
//   and one step, as the page measures them (performance.measure): a step is the work of
//   its key's handler, of showing the memory map and of the frame that paints it, without
//   the wait for the worker's answer or the display's next frame.
// Not a test: it prints figures and checks nothing. Build both presets first, then
//   node bench/web/web-bench.mjs [RUNS]
// VORLIK_HTML, VORLIK_CLI and VORLIK_CHROMIUM override the paths, as in the web tests.
import { execFileSync, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { delimiter, dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
const require = createRequire(join(root, "web", "package.json"));
const { chromium } = require("@playwright/test");

const runs = Number(process.argv[2] ?? 20000);
const seed = 3790209704;
const heavy = { processCount: 50, maxDuration: 41, memorySize: 10, maxSegmentSize: 9 };
const html = process.env.VORLIK_HTML ?? join(root, "build-web", "vorlik.html");
const cli = process.env.VORLIK_CLI ?? join(root, "build", "cli", "vorlik-cli");

function chromiumPath() {
  if (process.env.VORLIK_CHROMIUM) {
    return process.env.VORLIK_CHROMIUM;
  }
  for (const dir of (process.env.PATH ?? "").split(delimiter)) {
    const candidate = join(dir, "chromium");
    if (dir !== "" && existsSync(candidate)) {
      return candidate;
    }
  }
  throw new Error("no chromium on PATH");
}

/// vorlik-cli's lines per second: the runs timed without trace outputs, their lines counted
/// by a second, untimed invocation with --totals.
function nativeSpeed() {
  const dir = mkdtempSync(join(tmpdir(), "vorlik-bench-"));
  try {
    const args = ["--seed", String(seed), "--runs", String(runs), "-n", "50", "-d", "41", "-m", "10", "-s", "9"];
    execFileSync(cli, [...args, "-o", "/dev/null"]); // warm the caches
    let best = Infinity;
    for (let i = 0; i < 3; i++) {
      const start = process.hrtime.bigint();
      const done = spawnSync(cli, [...args, "-o", "/dev/null"]);
      if (done.status !== 0) {
        throw new Error(`vorlik-cli failed: ${done.stderr}`);
      }
      best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e9);
    }
    execFileSync(cli, [...args, "-o", "/dev/null", "--totals", join(dir, "totals.csv")]);
    const rows = readFileSync(join(dir, "totals.csv"), "latin1").trim().split("\r\n").slice(1);
    const lines = rows.reduce((sum, row) => sum + Number(row.split(",")[6]), 0);
    return { lines, seconds: best };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync"];
const browser = await chromium.launch({
  executablePath: chromiumPath(),
  args,
  chromiumSandbox: process.getuid?.() !== 0,
});
try {
  // In Russian: the form's labels below are the window's Russian ones.
  const context = await browser.newContext({ locale: "ru-RU" });
  const page = await context.newPage();
  const url = pathToFileURL(html).href;

  // Opening: the best of a few fresh loads.
  let open = Infinity;
  for (let i = 0; i < 5; i++) {
    await page.goto("about:blank");
    await page.goto(`${url}#seed=${seed}`);
    await page.getByRole("button", { name: "Пуск", exact: true }).waitFor();
    await page.waitForFunction(() => performance.getEntriesByName("vorlik:open").length > 0);
    open = Math.min(open, await page.evaluate(() => performance.getEntriesByName("vorlik:open")[0].duration));
  }

  // Start on the heavy run, then steps.
  const labels = ["Количество процессов", "Максимальная длительность процесса (мсек)",
    "Объем оперативной памяти (Кбайт)", "Максимальный размер сегмента (Кбайт)"];
  const values = [50, 41, 10, 9];
  for (let i = 0; i < 4; i++) {
    await page.getByLabel(labels[i], { exact: true }).fill(String(values[i]));
  }
  const starts = [];
  for (let i = 0; i < 5; i++) {
    // A fresh page each time: a goto that changes only the fragment would keep the page.
    await page.goto("about:blank");
    await page.goto(`${url}#seed=${seed}`);
    for (let k = 0; k < 4; k++) {
      await page.getByLabel(labels[k], { exact: true }).fill(String(values[k]));
    }
    // Open, and Playwright's own script in the page's world set up: its first
    // waitForFunction compiles that script on the page's main thread (some 10-15 ms),
    // which is not the page's work and must not fall inside the timed Start.
    await page.waitForFunction(() => performance.getEntriesByName("vorlik:open").length > 0);
    await page.getByRole("button", { name: "Пуск", exact: true }).click();
    await page.waitForFunction(() => performance.getEntriesByName("vorlik:start").length > 0);
    starts.push(await page.evaluate(() => performance.getEntriesByName("vorlik:start")[0].duration));
  }
  await page.locator("#timeline").focus();
  const stepCount = () => page.evaluate(() => performance.getEntriesByName("vorlik:step").length);
  const before = await stepCount();
  for (let i = 0; i < 40; i++) {
    const count = await stepCount();
    await page.keyboard.press(i === 0 ? "Home" : i % 10 === 0 ? "PageDown" : "ArrowRight");
    await page.waitForFunction((n) => performance.getEntriesByName("vorlik:step").length > n, count);
  }
  const steps = await page.evaluate(
    (n) => performance.getEntriesByName("vorlik:step").slice(n).map((e) => e.duration), before);

  // The engine's speed in the page's worker, then natively, one after the other.
  // The best of three, as for vorlik-cli.
  let web = { lines: 0, seconds: Infinity };
  for (let i = 0; i < 3; i++) {
    const one = await page.evaluate(([s, r, p]) => window.vorlikBench(s, r, p), [seed, runs, heavy]);
    if (one.seconds < web.seconds) {
      web = one;
    }
  }
  const native = nativeSpeed();

  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const webRate = web.lines / web.seconds;
  const nativeRate = native.lines / native.seconds;
  console.log(`heavy sequence: ${runs} runs, ${native.lines} lines`);
  console.log(`  vorlik-cli (native):     ${(nativeRate / 1e6).toFixed(1)} M lines/s`);
  console.log(`  page (chromium, worker): ${(webRate / 1e6).toFixed(1)} M lines/s (${(webRate / nativeRate).toFixed(2)}x)`);
  if (web.lines !== native.lines) {
    console.log(`  the line counts differ: page ${web.lines}, vorlik-cli ${native.lines}`);
  }
  console.log(`open to interactive form: ${open.toFixed(0)} ms (best of 5)`);
  console.log(`Start on the heavy run to its views painted: ${median(starts).toFixed(1)} ms (median of 5)`);
  console.log(`one step: ${median(steps).toFixed(1)} ms median, ${Math.max(...steps).toFixed(1)} ms at most (${steps.length} steps)`);
} finally {
  await browser.close();
}
