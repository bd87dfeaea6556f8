// What the browser tests share: where chromium, the page and vorlik-cli are, a page fixture
// that fails on any console error, and helpers that drive the page as a user does.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { test as base, expect, type Download, type Page } from "@playwright/test";
import { RunInfo, RunStatus, Text } from "../src/abi";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "..", "..");

/// Debian's chromium: VORLIK_CHROMIUM, or the first chromium on PATH.
export function chromiumPath(): string {
  const given = process.env.VORLIK_CHROMIUM;
  if (given) {
    return given;
  }
  for (const dir of (process.env.PATH ?? "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = join(dir, name);
      if (dir !== "" && existsSync(candidate)) {
        return candidate;
      }
    }
  }
  throw new Error("No chromium found: install it (scripts/install-deps.sh) or set VORLIK_CHROMIUM");
}

/// The built page: VORLIK_HTML, or build-web/vorlik.html.
export const pagePath = process.env.VORLIK_HTML ?? join(root, "build-web", "vorlik.html");
export const pageUrl = pathToFileURL(pagePath).href;
/// The engine module inlined in the page, for the tests' own look at it.
export const wasmPath = process.env.VORLIK_WASM ?? join(root, "build-web", "web", "vorlik-engine.wasm");
/// The runner built natively: VORLIK_CLI, or build/cli/vorlik-cli.
export const cliPath = process.env.VORLIK_CLI ?? join(root, "build", "cli", "vorlik-cli");

export interface Params {
  n: number;
  d: number;
  m: number;
  s: number;
}

/// What vorlik-cli writes for runs runs of one parameter set from seed: the log of the last
/// run, the statistics CSV and the events JSON Lines of all of them.
export function cliOutputs(seed: number, runs: number, p: Params): { log: Buffer; csv: Buffer; jsonl: Buffer } {
  const dir = mkdtempSync(join(tmpdir(), "vorlik-web-"));
  try {
    execFileSync(cliPath, [
      "--seed", String(seed), "--runs", String(runs),
      "-n", String(p.n), "-d", String(p.d), "-m", String(p.m), "-s", String(p.s),
      "-o", join(dir, "vorlik.out"), "--stats", join(dir, "stats.csv"), "--events", join(dir, "events.jsonl"),
    ]);
    return {
      log: readFileSync(join(dir, "vorlik.out")),
      csv: readFileSync(join(dir, "stats.csv")),
      jsonl: readFileSync(join(dir, "events.jsonl")),
    };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/// The CSV header and the rows of run K only, as the page's export of that run holds them.
export function csvOfRun(csv: Buffer, run: number): Buffer {
  const lines = csv.toString("latin1").split("\r\n");
  const kept = [lines[0], ...lines.slice(1).filter((l) => l.startsWith(`${run},`))];
  return Buffer.from(kept.join("\r\n") + "\r\n", "latin1");
}

/// The JSON Lines of run K only.
export function jsonlOfRun(jsonl: Buffer, run: number): Buffer {
  const kept = jsonl.toString("latin1").split("\n").filter((l) => l.includes(`"run":${run},`));
  return Buffer.from(kept.join("\n") + "\n", "latin1");
}

export async function downloadBytes(download: Download): Promise<Buffer> {
  const stream = await download.createReadStream();
  const chunks: Buffer[] = [];
  for await (const chunk of stream) {
    chunks.push(chunk as Buffer);
  }
  return Buffer.concat(chunks);
}

/// Chromium drops a frame's download without a word when ten came before it and the first
/// of them less than a second ago (blink's LocalFrame::ShouldThrottleDownload), against pages
/// that flood the user with files; after a second it counts afresh from that download. No
/// person clicks that fast, but a test that takes every file of several runs does: take()
/// keeps the same count for each page and lets an eleventh download wait for the end of that
/// second. A download is counted once its event has come, later than the browser counted it.
const BURST_DOWNLOADS = 10;
const BURST_MS = 1000;
const bursts = new WeakMap<Page, { count: number; start: number }>();

async function awaitDownloadRoom(page: Page): Promise<void> {
  const burst = bursts.get(page);
  if (burst !== undefined && burst.count >= BURST_DOWNLOADS) {
    const left = burst.start + BURST_MS - performance.now();
    if (left >= 0) {
      await new Promise((resolve) => setTimeout(resolve, left + 1));
    }
  }
}

function countDownload(page: Page): void {
  const burst = bursts.get(page);
  if (burst === undefined || burst.count >= BURST_DOWNLOADS) {
    bursts.set(page, { count: 1, start: performance.now() });
  } else {
    burst.count++;
  }
}

/// The header's Downloads menu button, on the English page or the Russian one.
export const DOWNLOADS = /^(Downloads|Загрузки)$/;

/// Opens the Downloads menu, chooses its item by name and takes the file it downloads.
export async function take(page: Page, name: RegExp): Promise<{ name: string; bytes: Buffer }> {
  await awaitDownloadRoom(page);
  await page.getByRole("button", { name: DOWNLOADS }).click();
  const [download] = await Promise.all([
    page.waitForEvent("download"),
    page.getByRole("menu", { name: DOWNLOADS }).getByRole("menuitem", { name }).click(),
  ]);
  countDownload(page);
  return { name: download.suggestedFilename(), bytes: await downloadBytes(download) };
}

/// Presses a download button outside the Downloads menu (the experiment's summary) and takes
/// the file it downloads.
export async function takeButton(page: Page, name: RegExp): Promise<{ name: string; bytes: Buffer }> {
  await awaitDownloadRoom(page);
  const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name }).click()]);
  countDownload(page);
  return { name: download.suggestedFilename(), bytes: await downloadBytes(download) };
}

/// The form's labels on the English page (which open gives) and on the Russian one (the
/// window's, ui/Strings.h).
export const FIELD_LABELS = [
  "Number of processes",
  "Longest process duration (ms)",
  "Main memory size (KB)",
  "Largest segment size (KB)",
];
export const RU_FIELD_LABELS = [
  "Количество процессов",
  "Максимальная длительность процесса (мсек)",
  "Объем оперативной памяти (Кбайт)",
  "Максимальный размер сегмента (Кбайт)",
];

/// The Start button, on the English page or the Russian one.
export const START = /^(Start|Пуск)$/;

/// The form's labels in the language the page shows.
async function labels(page: Page): Promise<string[]> {
  return (await page.locator("html").getAttribute("lang")) === "ru" ? RU_FIELD_LABELS : FIELD_LABELS;
}

/// Types the four values into the labelled fields.
export async function fill(page: Page, values: (number | string)[]): Promise<void> {
  const names = await labels(page);
  for (let i = 0; i < 4; i++) {
    await page.getByLabel(names[i], { exact: true }).fill(String(values[i]));
  }
}

/// How many Starts and links the page has finished with (its <body data-done>).
async function doneCount(page: Page): Promise<number> {
  return Number((await page.locator("body").getAttribute("data-done")) ?? 0);
}

/// Does what starts something on the page (a Start, a link followed) and waits until the
/// page has finished with it, whether it showed a run or a message: the page's count of
/// finished Starts and links moves on by one, which nothing before can show.
export async function settle(page: Page, action: () => Promise<unknown>): Promise<void> {
  const before = await doneCount(page);
  await action();
  await expect(page.locator("body")).toHaveAttribute("data-done", String(before + 1));
}

/// Presses Start (or does what else starts a run, such as Enter in a field) and waits until
/// the page has finished with it.
export async function start(page: Page, press?: () => Promise<unknown>): Promise<void> {
  await settle(page, press ?? (() => page.getByRole("button", { name: START }).click()));
}

/// Presses Start and checks that the new run is shown, its seed line naming run `run`.
export async function startRun(page: Page, run: number, press?: () => Promise<unknown>): Promise<void> {
  await start(page, press);
  await expect(page.locator("#seed-line")).toHaveText(new RegExp(`^seed \\d+, run ${run}$`));
}

/// Opens the page (in English) afresh with a fragment and waits until it has opened the
/// fragment's seed and runs.
const english = new WeakSet<Page>();

export async function open(page: Page, fragment = ""): Promise<void> {
  if (!english.has(page)) {
    english.add(page);
    await page.addInitScript(() => {
      try {
        localStorage.getItem("vorlik.lang") ?? localStorage.setItem("vorlik.lang", "en");
      } catch {
        // about:blank has no storage
      }
    });
  }
  // A new fragment on the page already open would only change its hash: load it anew.
  if (page.url() !== "about:blank") {
    await page.goto("about:blank");
  }
  await page.goto(pageUrl + fragment);
  await opened(page);
}

/// Waits until a page just loaded has opened its fragment's seed and runs.
export async function opened(page: Page): Promise<void> {
  await expect(page.locator("body")).toHaveAttribute("data-done", "1");
  await expect(page.getByRole("button", { name: START })).toBeEnabled();
}

/// A page that fails the test on any console error or uncaught exception.
export const test = base.extend<{ page: Page }>({
  page: async ({ page }, use) => {
    const problems: string[] = [];
    page.on("console", (message) => {
      if (message.type() === "error") {
        problems.push(`console: ${message.text()}`);
      }
    });
    page.on("pageerror", (error) => problems.push(`uncaught: ${error.message}`));
    await use(page);
    expect(problems).toEqual([]);
  },
});

export { expect };

/// The engine module itself, outside the page: the same runs, asked what the trace library
/// says of them (the memory map by a full replay).
export class ReferenceEngine {
  private readonly exports: Record<string, (...args: number[]) => number> & { memory: WebAssembly.Memory };

  constructor() {
    const noop = () => 0;
    const module = new WebAssembly.Module(readFileSync(wasmPath));
    const instance = new WebAssembly.Instance(module, {
      env: { emscripten_notify_memory_growth: noop },
      wasi_snapshot_preview1: {
        proc_exit: () => {
          throw new Error("the engine stopped");
        },
        fd_write: noop, environ_sizes_get: noop, environ_get: noop, fd_close: noop, fd_seek: noop,
      },
    });
    this.exports = instance.exports as typeof this.exports;
    this.exports._initialize();
  }

  play(seed: number, runs: Params[]): void {
    this.exports.vk_seed(seed);
    for (const p of runs) {
      expect(this.exports.vk_run(p.n, p.d, p.m, p.s)).toBe(RunStatus.Ok);
    }
  }

  /// Seeds and plays runs as a replay link does: those before the last unshown (nothing of
  /// them is kept), the last shown.
  replay(seed: number, runs: Params[]): void {
    this.exports.vk_seed(seed);
    runs.forEach((p, i) => (i === runs.length - 1 ? this.playShown(p) : this.playUnshown(p)));
  }

  playShown(p: Params): void {
    expect(this.exports.vk_run(p.n, p.d, p.m, p.s)).toBe(RunStatus.Ok);
  }

  playUnshown(p: Params): void {
    expect(this.exports.vk_run_unshown(p.n, p.d, p.m, p.s)).toBe(RunStatus.Ok);
  }

  /// trace::MemoryMapAt of the last run played, after events[0] to events[index].
  memoryMapAt(index: number): {
    running: number; clock: number; freeKb: number; residentKb: number;
    processes: { pid: number; queued: boolean; segments: [number, number][] }[];
  } {
    const size = this.exports.vk_memory_map_at(index);
    const bytes = new Uint8Array(this.exports.memory.buffer, this.exports.vk_result(), size);
    return JSON.parse(Buffer.from(bytes).toString("utf8"));
  }

  events(): number {
    return this.exports.vk_run_info(RunInfo.EventCount);
  }

  /// The glossary that the page takes its shared words from, as the engine hands it over.
  glossary(): { kinds: [string, string][]; legend: [string, string][]; quiz: [string, string][]; timeline: [string, string][] } {
    return JSON.parse(this.text(Text.Glossary).toString("utf8"));
  }

  /// One of the last run's texts (vk_text).
  text(what: Text): Buffer {
    const size = this.exports.vk_text(what);
    return Buffer.from(new Uint8Array(this.exports.memory.buffer, this.exports.vk_result(), size));
  }
}
