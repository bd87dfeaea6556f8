// The experiment's sweep in the page against vorlik-cli --sweep on the same cores, in one
// run: 100 points of 100 seeds (m=2:200:2), with the default parameters and with the heavy
// ones (50, 41, -, 9), and 10 points of 1000 seeds with the heavy ones. vorlik-cli: the wall time of the whole command (best of 5), one thread
// per online core. The page: from Run to the summary ready (performance.measure
// "vorlik:sweep"), one worker per core (navigator.hardwareConcurrency), with the view open
// (its workers started); best and median of 5. Not a test: it prints figures and checks
// nothing. Build both presets first, then
//   node bench/web/sweep-bench.mjs
// VORLIK_HTML, VORLIK_CLI and VORLIK_CHROMIUM override the paths, as in the web tests.
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { availableParallelism, tmpdir } from "node:os";
import { delimiter, dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
const require = createRequire(join(root, "web", "package.json"));
const { chromium } = require("@playwright/test");

const html = process.env.VORLIK_HTML ?? join(root, "build-web", "vorlik.html");
const cli = process.env.VORLIK_CLI ?? join(root, "build", "cli", "vorlik-cli");
const sets = [
  { name: "m=2:200:2 --seeds 100, default parameters (5, 500, -, 16)", grid: "m=2:200:2", seeds: 100, n: 5, d: 500, s: 16 },
  { name: "m=2:200:2 --seeds 100, heavy parameters (50, 41, -, 9)", grid: "m=2:200:2", seeds: 100, n: 50, d: 41, s: 9 },
  // Fewer points than workers: each point's runs are shared among them.
  { name: "m=20:200:20 --seeds 1000, heavy parameters (10 points)", grid: "m=20:200:20", seeds: 1000, n: 50, d: 41, s: 9 },
];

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

/// vorlik-cli's best wall time in ms, and its summary.
function native(p, dir) {
  const file = join(dir, "summary.csv");
  const args = ["--sweep", p.grid, "--seeds", String(p.seeds), "--seed", "1", "-n", String(p.n), "-d", String(p.d),
    "-s", String(p.s), "--sweep-summary", file];
  let best = Infinity;
  for (let i = 0; i < 6; i++) {
    const start = process.hrtime.bigint();
    const done = spawnSync(cli, args);
    if (done.status !== 0) {
      throw new Error(`vorlik-cli failed: ${done.stderr}`);
    }
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    best = i === 0 ? best : Math.min(best, ms); // the first warms the caches
  }
  return { ms: best, summary: readFileSync(file, "latin1") };
}

const browser = await chromium.launch({
  executablePath: chromiumPath(),
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"],
  chromiumSandbox: process.getuid?.() !== 0,
});
const dir = mkdtempSync(join(tmpdir(), "vorlik-sweep-bench-"));
try {
  const context = await browser.newContext({ locale: "en-GB", acceptDownloads: true });
  const page = await context.newPage();
  const cores = await page.evaluate(() => navigator.hardwareConcurrency);
  console.log(`${availableParallelism()} cores here, the page's pool ${cores} workers`);
  for (const p of sets) {
    const link = `#sweep=${p.grid}&seeds=${p.seeds}&seed=1&n=${p.n}&d=${p.d}&s=${p.s}`;
    await page.goto("about:blank");
    await page.goto(pathToFileURL(html).href + link);
    const run = page.getByRole("button", { name: "Run", exact: true });
    const summary = page.getByRole("button", { name: "Summary (CSV)" });
    await run.waitFor();
    const times = [];
    for (let i = 0; i < 6; i++) {
      const count = await page.evaluate(() => performance.getEntriesByName("vorlik:sweep").length);
      await run.click();
      await page.waitForFunction((n) => performance.getEntriesByName("vorlik:sweep").length > n, count);
      const ms = await page.evaluate(() => performance.getEntriesByName("vorlik:sweep").at(-1).duration);
      if (i > 0) {
        times.push(ms); // the first compiles the engine's code at its best
      }
      await summary.waitFor({ state: "visible" });
    }
    const [download] = await Promise.all([page.waitForEvent("download"), summary.click()]);
    const bytes = readFileSync(await download.path(), "latin1");
    const cliRun = native(p, dir);
    const best = Math.min(...times);
    const median = [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)];
    console.log(`${p.name}:`);
    console.log(`  vorlik-cli --sweep:  ${cliRun.ms.toFixed(1)} ms (best of 5, the whole command)`);
    console.log(`  page (chromium):     ${best.toFixed(1)} ms best, ${median.toFixed(1)} ms median of 5 ` +
      `(${(cliRun.ms / best).toFixed(2)}x vorlik-cli's speed at best, ${(cliRun.ms / median).toFixed(2)}x at the median)`);
    if (bytes !== cliRun.summary) {
      console.log("  the summaries differ");
    }
  }
} finally {
  rmSync(dir, { recursive: true, force: true });
  await browser.close();
}
