// The engine compiled to WebAssembly, outside the browser: for a broad spread of seeds and
// parameters its log and exports equal vorlik-cli's byte for byte. (The browser tests check
// that the page hands these bytes over unchanged.)
import { Text } from "../src/abi";
import { ReferenceEngine, cliOutputs, csvOfRun, expect, jsonlOfRun, test, type Params } from "./support";

/// A fixed spread of cases: small and large values of every parameter, each bound included.
function cases(): { seed: number; p: Params }[] {
  let state = 12345;
  const next = (bound: number) => {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    return state % bound;
  };
  const out: { seed: number; p: Params }[] = [
    { seed: 0, p: { n: 1, d: 40, m: 0, s: 8 } },
    { seed: 4294967295, p: { n: 50, d: 4294967295, m: 4294967295, s: 4294967295 } },
    { seed: 3790209704, p: { n: 50, d: 41, m: 10, s: 9 } },
    { seed: 1, p: { n: 50, d: 40, m: 2147483648, s: 8 } },
  ];
  for (let i = 0; i < 96; i++) {
    out.push({
      seed: (next(65536) * 65536 + next(65536)) >>> 0,
      p: { n: 1 + next(50), d: 40 + next(i % 3 === 0 ? 100000 : 2000), m: next(i % 4 === 0 ? 5000 : 300), s: 8 + next(60) },
    });
  }
  return out;
}

test("the engine in WebAssembly writes vorlik-cli's bytes", () => {
  const engine = new ReferenceEngine();
  for (const { seed, p } of cases()) {
    engine.play(seed, [p]);
    const expected = cliOutputs(seed, 1, p);
    const label = `seed ${seed}, ${p.n} ${p.d} ${p.m} ${p.s}`;
    expect(engine.text(Text.Log).equals(expected.log), `log, ${label}`).toBe(true);
    expect(engine.text(Text.StatsCsv).equals(expected.csv), `CSV, ${label}`).toBe(true);
    expect(engine.text(Text.EventsJsonl).equals(expected.jsonl), `JSON Lines, ${label}`).toBe(true);
  }
});

test("a replay's runs before the last, played unshown, lead to vorlik-cli's run K and leave nothing shown", () => {
  const engine = new ReferenceEngine();
  for (const { seed, p, runs } of [
    { seed: 3790209704, p: { n: 50, d: 41, m: 10, s: 9 }, runs: 7 },
    { seed: 99, p: { n: 6, d: 400, m: 60, s: 12 }, runs: 4 },
    { seed: 4294967295, p: { n: 1, d: 40, m: 0, s: 8 }, runs: 2 },
  ]) {
    // A shown run, then an unshown one: the first is no longer offered.
    engine.play(seed, [p]);
    engine.playUnshown(p);
    expect(engine.events()).toBe(0);
    expect(engine.text(Text.Log).length).toBe(0);
    engine.replay(seed, Array(runs).fill(p));
    const expected = cliOutputs(seed, runs, p);
    const label = `seed ${seed}, run ${runs}`;
    expect(engine.text(Text.Log).equals(expected.log), `log, ${label}`).toBe(true);
    expect(engine.text(Text.StatsCsv).equals(csvOfRun(expected.csv, runs)), `CSV, ${label}`).toBe(true);
    expect(engine.text(Text.EventsJsonl).equals(jsonlOfRun(expected.jsonl, runs)), `JSON Lines, ${label}`).toBe(true);
  }
});
