// A worker of the experiment's pool: it instantiates the engine's module (compiled once by
// the engine's worker and handed over) and plays the pieces of the sweep's points that the
// page gives it, one at a time, with trace's sweep code (web/bindings/WebSweep.cpp); the
// one that plays a point's last piece writes its row from the sums of all its pieces.
import { SweepLimit } from "./abi";
import type { SweepReply, SweepRequest } from "./sweepprotocol";
import { engineImports, type EngineErrors } from "./wasi";

interface Exports {
  memory: WebAssembly.Memory;
  _initialize(): void;
  vk_sweep_input(size: number): number;
  vk_sweep_limit(which: number): number;
  vk_sweep_letter(p: number): number;
  vk_sweep_result(): number;
  vk_sweep_result_size(): number;
  vk_sweep_plan(n: number, d: number, m: number, s: number, seeds: number, firstSeed: number): number;
  vk_sweep_header(): number;
  vk_sweep_clear(): void;
  vk_sweep_play(point: number, first: number, count: number): number;
  vk_sweep_state(): number;
  vk_sweep_merge(): number;
  vk_sweep_row(point: number): number;
  vk_sweep_title(metric: number, lang: number): number;
  vk_swept_ticks(maxIntervals: number): number;
}

const scope = self as unknown as DedicatedWorkerGlobalScope;
const utf8 = new TextDecoder("utf-8");
let engine: Exports | null = null;
/// What the instance wrote to standard error (an abort's message).
const errors: EngineErrors = { text: "" };

function instantiate(module: WebAssembly.Module): Exports {
  const imports = engineImports(() => (engine as Exports).memory, errors);
  engine = new WebAssembly.Instance(module, imports).exports as unknown as Exports;
  engine._initialize();
  return engine;
}

function result(e: Exports, size: number): Uint8Array {
  return new Uint8Array(e.memory.buffer, e.vk_sweep_result(), size).slice();
}

function ticks(e: Exports, size: number): number[] {
  return size === 0 ? [] : Array.from(new Float64Array(result(e, size).buffer));
}

/// Runs of a piece played between two progress reports: few enough that a heavy piece still
/// reports often.
const PIECE_RUNS = 50;

function handle(request: SweepRequest): SweepReply {
  switch (request.op) {
    case "limits": {
      const e = engine ?? instantiate(request.module);
      return {
        op: "limits",
        maxPoints: e.vk_sweep_limit(SweepLimit.MaxPoints),
        maxSeeds: e.vk_sweep_limit(SweepLimit.MaxSeeds),
        defaultSeeds: e.vk_sweep_limit(SweepLimit.DefaultSeeds),
        metrics: e.vk_sweep_limit(SweepLimit.Metrics),
        letters: [0, 1, 2, 3].map((p) => String.fromCharCode(e.vk_sweep_letter(p))),
      };
    }
    case "plan": {
      const e = engine ?? instantiate(request.module);
      const text = new TextEncoder().encode(request.grid);
      new Uint8Array(e.memory.buffer, e.vk_sweep_input(text.length), text.length).set(text);
      const p = request.params;
      const points = e.vk_sweep_plan(p.processCount, p.maxDuration, p.memorySize, p.maxSegmentSize, request.seeds, request.firstSeed);
      if (points < 0) {
        return { op: "plan", points, error: JSON.parse(utf8.decode(result(e, e.vk_sweep_result_size()))) };
      }
      return {
        op: "plan",
        points,
        header: utf8.decode(result(e, e.vk_sweep_header())),
        titles: request.metrics.map((m) => [0, 1].map((l) => utf8.decode(result(e, e.vk_sweep_title(m, l))))),
        sweptTicks: ticks(e, e.vk_swept_ticks(request.intervals)),
      };
    }
    case "piece": {
      const e = engine as Exports;
      const { index, first, count } = request;
      e.vk_sweep_clear();
      for (let done = 0; done < count; done += PIECE_RUNS) {
        const n = Math.min(PIECE_RUNS, count - done);
        if (e.vk_sweep_play(index, first + done, n) !== 0) {
          throw new Error(`No runs ${first + done} to ${first + done + n - 1} of point ${index} in the sweep.`);
        }
        if (done + n < count) {
          scope.postMessage({ op: "progress", runs: done + n } satisfies SweepReply);
        }
      }
      return request.whole ? row(e, index) : { op: "piece", state: result(e, e.vk_sweep_state()) };
    }
    case "row": {
      const e = engine as Exports;
      e.vk_sweep_clear();
      for (const state of request.states) {
        new Uint8Array(e.memory.buffer, e.vk_sweep_input(state.length), state.length).set(state);
        if (e.vk_sweep_merge() !== 0) {
          throw new Error(`The sums of point ${request.index} do not fit the engine's.`);
        }
      }
      return row(e, request.index);
    }
  }
}

/// The row of point index from the runs under way, then its figures.
function row(e: Exports, index: number): SweepReply {
  // The row, then its figures as doubles from the next multiple of 8 bytes on.
  const size = e.vk_sweep_row(index);
  const all = result(e, e.vk_sweep_result_size());
  const at = (size + 7) & ~7;
  return {
    op: "row",
    index,
    row: utf8.decode(all.subarray(0, size)),
    figures: Array.from(new Float64Array(all.buffer, at, (all.length - at) / 8)),
  };
}

scope.onmessage = (event: MessageEvent<SweepRequest>) => {
  try {
    const reply = handle(event.data);
    scope.postMessage(reply);
  } catch (e) {
    scope.postMessage({ op: "failed", error: e instanceof Error ? e.message : String(e) } satisfies SweepReply);
  }
};
