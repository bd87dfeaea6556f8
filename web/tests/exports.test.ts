// Every download equals what vorlik-cli writes for the same runs, byte for byte, through a
// sequence of Starts with rejected fields between them.
import { cliOutputs, csvOfRun, expect, fill, jsonlOfRun, open, start, startRun, take, test, type Params } from "./support";

interface Step {
  fields: (number | string)[];
  /** the message a rejected Start shows; none for a run */
  rejected?: string;
}

interface Case {
  seed: number;
  steps: Step[];
}

const P = (n: number, d: number, m: number, s: number) => ({ fields: [n, d, m, s] });

const cases: Case[] = [
  { seed: 1, steps: [P(5, 500, 100, 16), P(5, 500, 100, 16), P(5, 500, 100, 16)] },
  {
    seed: 3790209704,
    steps: [P(50, 41, 10, 9), { fields: [51, 41, 10, 9], rejected: "Please enter an integer between 1 and 50." }, P(50, 41, 10, 9)],
  },
  {
    seed: 42,
    steps: [
      P(3, 200, 20, 8),
      { fields: [3, "x", 20, 8], rejected: "Please enter a positive integer." },
      P(7, 1000, 64, 12),
      { fields: [3, 200, 20, 7], rejected: "Please enter an integer between 8 and 4294967295." },
      P(7, 1000, 64, 12),
    ],
  },
  { seed: 4294967295, steps: [P(1, 40, 0, 8), P(2, 4294967295, 4294967295, 4294967295)] },
];

for (const c of cases) {
  test(`seed ${c.seed}: downloads equal vorlik-cli's output`, async ({ page }) => {
    await open(page, `#seed=${c.seed}`);
    // The runner replays a sequence by its seed while every run had the first run's
    // parameters, and from the random state before the run after a change.
    let first: Params | null = null;
    let uniform = true;
    let runNumber = 0;
    let previous: Buffer | null = null;
    for (const step of c.steps) {
      await fill(page, step.fields);
      if (step.rejected !== undefined) {
        await start(page);
        await expect(page.getByRole("alert").filter({ hasText: step.rejected })).toBeVisible();
        const log = await take(page, /vorlik\.out/);
        expect(log.bytes.equals(previous as Buffer)).toBe(true);
        continue;
      }
      const p: Params = { n: Number(step.fields[0]), d: Number(step.fields[1]), m: Number(step.fields[2]), s: Number(step.fields[3]) };
      first ??= p;
      uniform = uniform && JSON.stringify(p) === JSON.stringify(first);
      runNumber = uniform ? runNumber + 1 : 1;
      await startRun(page, runNumber);
      const seedText = (await page.locator("#seed-line").textContent()) as string;
      const seed = Number(/seed (\d+)/.exec(seedText)![1]);
      if (uniform) {
        expect(seed).toBe(c.seed);
      }
      const expected = cliOutputs(seed, runNumber, p);
      const log = await take(page, /vorlik\.out/);
      expect(log.name).toBe("vorlik.out");
      expect(log.bytes.equals(expected.log)).toBe(true);
      previous = log.bytes;
      const csv = await take(page, /CSV/);
      expect(csv.name).toBe(`vorlik-seed${seed}-run${runNumber}-stats.csv`);
      expect(csv.bytes.equals(csvOfRun(expected.csv, runNumber))).toBe(true);
      const jsonl = await take(page, /JSON Lines/);
      expect(jsonl.name).toBe(`vorlik-seed${seed}-run${runNumber}-events.jsonl`);
      expect(jsonl.bytes.equals(jsonlOfRun(expected.jsonl, runNumber))).toBe(true);
      await expect(page.getByRole("textbox", { name: "Replay with vorlik-cli" })).toHaveValue(
        `vorlik-cli --seed ${seed} --runs ${runNumber} -n ${p.n} -d ${p.d} -m ${p.m} -s ${p.s}`);
    }
  });
}

test("the timeline downloads as SVG and PNG under the desktop's names", async ({ page }) => {
  await open(page, "#seed=6903&runs=8,300,40,16");
  await expect(page.getByText("seed 6903, run 1", { exact: true })).toBeVisible();
  const svg = await take(page, /SVG/);
  expect(svg.name).toBe("vorlik-seed6903-run1-timeline.svg");
  const text = svg.bytes.toString("utf8");
  expect(text.startsWith("<svg")).toBe(true);
  expect(text).toContain(">P8</text>");
  // The ruler and the legend, as the desktop's images carry them.
  expect(text).toContain(">Clock, ms</text>");
  expect(text).toContain(">0</text>");
  expect(text).toContain(">A turn on the processor (blue bar)</text>");
  const png = await take(page, /PNG/);
  expect(png.name).toBe("vorlik-seed6903-run1-timeline.png");
  expect(png.bytes.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]))).toBe(true);
});
