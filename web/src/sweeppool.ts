// The experiment's pool of sweep workers, one per core (navigator.hardwareConcurrency): each
// takes the next point of the sweep when it is free, and the points' rows come back to the
// page, which puts them in grid order. Cancel ends the workers at once; the next sweep
// starts fresh ones.
import type { SimParams } from "./protocol";
import type { SweepPlanError, SweepReply, SweepRequest } from "./sweepprotocol";

declare const VORLIK_SWEEP_WORKER: string;

/// The most workers, whatever the browser reports.
const MAX_WORKERS = 64;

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

  /// Gives every worker the plan; answers the first one's reply (the same for all).
  async plan(grid: string, params: SimParams, seeds: number, firstSeed: number, metrics: number[], intervals: number): Promise<SweepPlanReply> {
    if (this.workers.length === 0) {
      await this.start();
    }
    const module = await this.module();
    const request: SweepRequest = { op: "plan", module, grid, params, seeds, firstSeed, metrics, intervals };
    const replies = await Promise.all(this.workers.map((w) => w.call(request)));
    return replies[0] as SweepPlanReply;
  }

  /// Plays points 0 to points - 1 of the plan, seeds runs each: onPoint hears each finished
  /// point (in the order they finish), onProgress the runs played so far. Rejects with
  /// SweepCancelled when cancelled.
  async play(
    points: number,
    seeds: number,
    onPoint: (index: number, row: string, figures: number[]) => void,
    onProgress: (runs: number) => void,
  ): Promise<void> {
    const generation = this.generation;
    let next = 0;
    let finished = 0;
    const partial = new Array<number>(this.workers.length).fill(0);
    const report = () => onProgress(finished * seeds + partial.reduce((a, b) => a + b, 0));
    const lane = async (k: number): Promise<void> => {
      const worker = this.workers[k];
      while (next < points) {
        const index = next++;
        const reply = (await worker.call({ op: "point", index, seeds }, (runs) => {
          partial[k] = runs;
          report();
        })) as Extract<SweepReply, { op: "point" }>;
        if (generation !== this.generation) {
          throw new SweepCancelled();
        }
        partial[k] = 0;
        ++finished;
        onPoint(reply.index, reply.row, reply.figures);
        report();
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
