// The experiment's pool of sweep workers, one per core (navigator.hardwareConcurrency): each
// takes the next piece of the sweep (a point, or some of its runs) when it is free, and the
// points' rows come back to the page, which puts them in grid order. Cancel ends the workers at once; the next sweep
// starts fresh ones.
import type { SimParams } from "./protocol";
import type { SweepPlanError, SweepReply, SweepRequest } from "./sweepprotocol";

declare const VORLIK_SWEEP_WORKER: string;

/// The most workers, whatever the browser reports.
const MAX_WORKERS = 64;
/// Pieces of work per worker that a sweep of few points is split into, at the least.
const PIECES_PER_WORKER = 4;

interface Waiting {
  resolve: (reply: SweepReply) => void;
  reject: (error: Error) => void;
  progress?: (runs: number) => void;
}

class SweepWorker {
  readonly worker: Worker;
  private waiting: Waiting | null = null;

  constructor(url: string) {
    this.worker = new Worker(url);
    this.worker.onmessage = (event: MessageEvent<SweepReply>) => {
      const reply = event.data;
      const waiting = this.waiting;
      if (waiting === null) {
        return;
      }
      if (reply.op === "progress") {
        waiting.progress?.(reply.runs);
        return;
      }
      this.waiting = null;
      if (reply.op === "failed") {
        waiting.reject(new Error(reply.error));
      } else {
        waiting.resolve(reply);
      }
    };
    this.worker.onerror = (event: ErrorEvent) => {
      event.preventDefault();
      this.fail(new Error(event.message || "A sweep worker stopped."));
    };
  }

  call(request: SweepRequest, progress?: (runs: number) => void): Promise<SweepReply> {
    return new Promise((resolve, reject) => {
      this.waiting = { resolve, reject, progress };
      this.worker.postMessage(request);
    });
  }

  fail(error: Error): void {
    const waiting = this.waiting;
    this.waiting = null;
    waiting?.reject(error);
  }
}

/// The outcome of planning a sweep on the pool.
export type SweepPlanReply = Extract<SweepReply, { op: "plan" }>;

/// The sweep's limits and the parameters' letters, as the engine has them.
export type SweepLimits = Omit<Extract<SweepReply, { op: "limits" }>, "op">;

export class SweepCancelled extends Error {}

export class SweepPool {
  private workers: SweepWorker[] = [];
  private url: string | null = null;
  private generation = 0;

  /// module: the engine's compiled module, which every worker instantiates.
  constructor(private readonly module: () => Promise<WebAssembly.Module>) {}

  /// The number of workers: one per core.
  static size(): number {
    const cores = Math.floor(navigator.hardwareConcurrency || 1);
    return Math.max(1, Math.min(MAX_WORKERS, cores));
  }

  /// Starts the workers if they are not running; answers the limits.
  async start(): Promise<SweepLimits> {
    const module = await this.module();
    if (this.workers.length === 0) {
      this.url ??= URL.createObjectURL(new Blob([VORLIK_SWEEP_WORKER], { type: "text/javascript" }));
      for (let i = 0; i < SweepPool.size(); i++) {
        this.workers.push(new SweepWorker(this.url));
      }
    }
    const replies = await Promise.all(this.workers.map((w) => w.call({ op: "limits", module })));
    const { op: _op, ...limits } = replies[0] as Extract<SweepReply, { op: "limits" }>;
    return limits;
  }

  /// Gives every worker the plan; answers the first one's reply, with the texts.
  async plan(grid: string, params: SimParams, seeds: number, firstSeed: number, metrics: number[], intervals: number): Promise<SweepPlanReply> {
    if (this.workers.length === 0) {
      await this.start();
    }
    const module = await this.module();
    // The first worker makes the texts; the others only need the plan.
    const replies = await Promise.all(
      this.workers.map((w, k) =>
        w.call({ op: "plan", module, grid, params, seeds, firstSeed, metrics: k === 0 ? metrics : [], intervals }),
      ),
    );
    return replies[0] as SweepPlanReply;
  }

  /// Plays points 0 to points - 1 of the plan, seeds runs each: onPoint hears each finished
  /// point (in the order they finish), onProgress the runs played so far. Rejects with
  /// SweepCancelled when cancelled. A point is split into pieces when there are fewer points
  /// than a few per worker, so that every core has work to the end, as the runner's threads
  /// share the runs; the worker that plays a point's last piece writes its row from the sums
  /// of all of them.
  async play(
    points: number,
    seeds: number,
    onPoint: (index: number, row: string, figures: number[]) => void,
    onProgress: (runs: number) => void,
  ): Promise<void> {
    const generation = this.generation;
    const perPoint = Math.max(1, Math.min(seeds, Math.ceil((PIECES_PER_WORKER * this.workers.length) / points)));
    const pieceRuns = Math.ceil(seeds / perPoint);
    const pieces = Math.ceil(seeds / pieceRuns); // per point
    const states = new Map<number, Uint8Array[]>();
    let next = 0;
    let played = 0;
    const partial = new Array<number>(this.workers.length).fill(0);
    const report = () => onProgress(played + partial.reduce((a, b) => a + b, 0));
    const lane = async (k: number): Promise<void> => {
      const worker = this.workers[k];
      while (next < points * pieces) {
        const piece = next++;
        const index = Math.floor(piece / pieces);
        const first = (piece % pieces) * pieceRuns;
        const count = Math.min(pieceRuns, seeds - first);
        const reply = await worker.call({ op: "piece", index, first, count, whole: pieces === 1 }, (runs) => {
          partial[k] = runs;
          report();
        });
        if (generation !== this.generation) {
          throw new SweepCancelled();
        }
        partial[k] = 0;
        played += count;
        report();
        if (reply.op === "row") {
          onPoint(reply.index, reply.row, reply.figures);
          continue;
        }
        if (reply.op !== "piece") {
          continue;
        }
        const done = states.get(index) ?? [];
        done.push(reply.state);
        states.set(index, done);
        if (done.length < pieces) {
          continue;
        }
        states.delete(index);
        const row = (await worker.call({ op: "row", index, states: done })) as Extract<SweepReply, { op: "row" }>;
        if (generation !== this.generation) {
          throw new SweepCancelled();
        }
        onPoint(row.index, row.row, row.figures);
      }
    };
    await Promise.all(this.workers.map((_, k) => lane(k)));
  }

  /// Stops every worker at once; what they were playing is dropped.
  cancel(): void {
    ++this.generation;
    for (const w of this.workers) {
      w.worker.terminate();
      w.fail(new SweepCancelled());
    }
    this.workers = [];
  }

  get running(): boolean {
    return this.workers.length > 0;
  }
}

export type { SweepPlanError };
