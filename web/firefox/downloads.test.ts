// In Firefox ESR too, every download equals what vorlik-cli writes for the same runs, byte
// for byte, and the timeline's images are whole.
import { cliOutputs, csvOfRun, jsonlOfRun } from "../tests/support";
import { expect, fill, open, start, take, test } from "./support";

const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

test("the downloads equal vorlik-cli's output, run after run", async ({ ff }) => {
  const seed = 3790209704;
  const p = { n: 50, d: 41, m: 10, s: 9 };
  await open(ff, `#seed=${seed}`);
  for (const run of [1, 2]) {
    await fill(ff.page, [p.n, p.d, p.m, p.s]);
    await start(ff.page);
    await ff.page.waitForFunction((r) => document.getElementById("seed-line")?.textContent === `seed 3790209704, run ${r}`, {}, run);
    const expected = cliOutputs(seed, run, p);
    const log = await take(ff, "Log (vorlik.out)");
    expect(log.name).toBe("vorlik.out");
    expect(log.bytes.equals(expected.log)).toBe(true);
    const csv = await take(ff, "Statistics (CSV)");
    expect(csv.name).toBe(`vorlik-seed${seed}-run${run}-stats.csv`);
    expect(csv.bytes.equals(csvOfRun(expected.csv, run))).toBe(true);
    const jsonl = await take(ff, "Events (JSON Lines)");
    expect(jsonl.name).toBe(`vorlik-seed${seed}-run${run}-events.jsonl`);
    expect(jsonl.bytes.equals(jsonlOfRun(expected.jsonl, run))).toBe(true);
  }
  const svg = await take(ff, "Timeline (SVG)");
  expect(svg.name).toBe(`vorlik-seed${seed}-run2-timeline.svg`);
  expect(svg.bytes.toString("utf8")).toMatch(/^<svg [^>]*xmlns="http:\/\/www\.w3\.org\/2000\/svg"[\s\S]*<\/svg>$/);
  const png = await take(ff, "Timeline (PNG)");
  expect(png.name).toBe(`vorlik-seed${seed}-run2-timeline.png`);
  expect(png.bytes.subarray(0, 8).equals(PNG_SIGNATURE)).toBe(true);
  // The drawing at twice its size: 2000 px wide.
  expect(png.bytes.readUInt32BE(16)).toBe(2000);
});

test("the Russian page's log is the same code page 1251 file", async ({ ff }) => {
  await open(ff, "#seed=42&runs=3,200,20,8;7,1000,64,12", "ru");
  const line = (await ff.page.evaluate(() => document.getElementById("seed-line")?.textContent)) as string;
  const state = Number(/(\d+), запуск 1$/.exec(line)![1]);
  const log = await take(ff, "Журнал (vorlik.out)", "Загрузки");
  expect(log.bytes.equals(cliOutputs(state, 1, { n: 7, d: 1000, m: 64, s: 12 }).log)).toBe(true);
});
