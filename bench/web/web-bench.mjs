// The web page's speed, side by side with vorlik-cli's on the same machine in one run:
// - the engine's lines per second on the heavy sequence (seed 3790209704; 50, 41, 10, 9),
//   in the page's worker in headless chromium and natively in vorlik-cli;
// - opening the file to an interactive form (Start enabled once the engine is loaded and the
//   link's seed set), a Start of the heavy run to its views painted, and one step, as the
//   page measures them (performance.measure): a step is the work of its key's handler, of
//   showing the memory map and of the frame that paints it, without the wait for the
//   worker's answer or the display's next frame;
// - zooming and panning the heavy run's timeline with the wheel, one wheel event a frame:
//   the frames' intervals and how often the timeline was drawn anew;
// - a replay link of K heavy runs followed on the open page, to its last run painted, beside
//   vorlik-cli --runs K.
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

/// vorlik-cli --runs k on the heavy parameters, wall time in ms, the best of three.
function cliRuns(k) {
  const args = ["--seed", String(seed), "--runs", String(k), "-n", "50", "-d", "41", "-m", "10", "-s", "9", "-o", "/dev/null"];
  let best = Infinity;
  for (let i = 0; i < 3; i++) {
    const start = process.hrtime.bigint();
    const done = spawnSync(cli, args);
    if (done.status !== 0) {
      throw new Error(`vorlik-cli failed: ${done.stderr}`);
    }
    best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e6);
  }
  return best;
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
  // When Start is first enabled again after the page disabled it to load: the form is
  // interactive. Watched from outside the page's code, so any build can be measured.
  await context.addInitScript(() => {
    new MutationObserver((_, observer) => {
      const start = document.getElementById("start");
      if (start !== null && start.hasAttribute("data-bench-disabled") && !start.disabled) {
        observer.disconnect();
        performance.mark("bench:interactive");
      } else if (start?.disabled) {
        start.setAttribute("data-bench-disabled", "");
      }
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ["disabled"] });
  });
  const page = await context.newPage();
  const url = pathToFileURL(html).href;

  // Opening: the best of a few fresh loads.
  let open = Infinity;
  for (let i = 0; i < 5; i++) {
    await page.goto("about:blank");
    await page.goto(`${url}#seed=${seed}`);
    await page.getByRole("button", { name: "Пуск", exact: true }).waitFor();
    await page.waitForFunction(() => performance.getEntriesByName("bench:interactive").length > 0);
    open = Math.min(open, await page.evaluate(() => performance.getEntriesByName("bench:interactive")[0].startTime));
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
    await page.waitForFunction(() => performance.getEntriesByName("bench:interactive").length > 0);
    // The engine's warm-up, which follows the opening, done: a person takes longer than it
    // to fill the fields (a build that warms up before opening sets no mark).
    await page.waitForFunction(() => performance.getEntriesByName("vorlik:warm").length > 0, null, { timeout: 5000 })
      .catch(() => {});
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

  // Zoom and pan on the heavy run: a wheel event at the start of every frame, as a fast
  // hand gives, zooming in about the middle, panning, then zooming out again.
  const gesture = await page.evaluate(() => new Promise((resolve) => {
    const box = document.getElementById("timeline");
    const rect = box.getBoundingClientRect();
    let draws = 0;
    new MutationObserver(() => draws++).observe(box, { childList: true });
    const stamps = [];
    const frames = 180;
    const wheel = (i) => {
      const common = { bubbles: true, cancelable: true, clientX: rect.left + rect.width / 2, clientY: rect.top + 40 };
      return i < 60 ? new WheelEvent("wheel", { ...common, ctrlKey: true, deltaY: -25 })
        : i < 120 ? new WheelEvent("wheel", { ...common, deltaX: 40 })
        : new WheelEvent("wheel", { ...common, ctrlKey: true, deltaY: 25 });
    };
    const frame = (time) => {
      stamps.push(time);
      if (stamps.length > frames) {
        setTimeout(() => resolve({ stamps, draws }), 100);
        return;
      }
      box.dispatchEvent(wheel(stamps.length - 1));
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }));

  // A replay link of K heavy runs, followed on the open page: from the new address to the
  // frame that shows its last run (the page's body[data-done] moves on after that frame).
  const replays = [];
  for (const k of [300, 1000]) {
    let best = Infinity;
    for (let i = 0; i < 3; i++) {
      const follow = (hash) => page.evaluate((h) => new Promise((resolve) => {
        const before = document.body.dataset.done;
        const t0 = performance.now();
        new MutationObserver((_, observer) => {
          if (document.body.dataset.done !== before) {
            observer.disconnect();
            resolve(performance.now() - t0);
          }
        }).observe(document.body, { attributes: true, attributeFilter: ["data-done"] });
        location.hash = h;
      }), hash);
      await follow(`#seed=${i + 1}`);
      best = Math.min(best, await follow(`#seed=${seed}&runs=${Array(k).fill("50,41,10,9").join(";")}`));
    }
    replays.push({ k, page: best, cli: cliRuns(k) });
  }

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
  const intervals = gesture.stamps.slice(1).map((t, i) => t - gesture.stamps[i]);
  const sorted = [...intervals].sort((a, b) => a - b);
  const elapsed = gesture.stamps[gesture.stamps.length - 1] - gesture.stamps[0];
  console.log(`zoom and pan on the heavy run: ${(1000 * intervals.length / elapsed).toFixed(0)} frames/s, ` +
    `frame ${median(intervals).toFixed(1)} ms median, ${sorted[Math.floor(0.95 * sorted.length)].toFixed(1)} ms p95, ` +
    `${sorted[sorted.length - 1].toFixed(1)} ms at most; ${gesture.draws} timeline draws in ${intervals.length} frames`);
  for (const r of replays) {
    console.log(`replay link of ${r.k} heavy runs: page ${r.page.toFixed(0)} ms, vorlik-cli --runs ${r.k} ` +
      `${r.cli.toFixed(0)} ms (${(r.page / r.cli).toFixed(2)}x; best of 3)`);
  }
  // What each run more costs, without what both pay once (the page: reading the link and
  // showing the last run; the runner: starting the process).
  const [a, b] = replays;
  const perPage = (1000 * (b.page - a.page)) / (b.k - a.k);
  const perCli = (1000 * (b.cli - a.cli)) / (b.k - a.k);
  console.log(`  each run from ${a.k} to ${b.k}: page ${perPage.toFixed(1)} µs, vorlik-cli ${perCli.toFixed(1)} µs ` +
    `(${(perPage / perCli).toFixed(2)}x)`);
  console.log(`Start on the heavy run to its views painted: ${median(starts).toFixed(1)} ms (median of 5)`);
  console.log(`one step: ${median(steps).toFixed(1)} ms median, ${Math.max(...steps).toFixed(1)} ms at most (${steps.length} steps)`);
} finally {
  await browser.close();
}
