// The page's one way to the engine: a small typed proxy over the worker's messages.
import type { Move } from "./abi";
import type {
  AddressMapData,
  AxisTicks,
  BenchResult,
  CompareData,
  CompareMapData,
  EngineInit,
  EngineLaunch,
  FieldCheck,
  FieldText,
  HandoutData,
  MemoryMapData,
  ModelChoice,
  MoveResult,
  Request,
  Response,
  QuizMarkResult,
  QuizStart,
  RunOutcome,
  RunRecord,
  RunResult,
  SimParams,
  WireRunResult,
} from "./protocol";

/// A run's lines as the page keeps them: one string a line.
function unwire(wire: WireRunResult): RunResult {
  const { russianText, englishText, ...rest } = wire;
  const lines = (text: string) => (text === "" ? [] : text.split("\n"));
  return { ...rest, russian: lines(russianText), english: lines(englishText) };
}

/// Replies that carry a run (a run's, a replay's, a quiz's start, answer or next question)
/// hold it either as the value or as its result.
function unwireReply(value: unknown): unknown {
  if (value === null || typeof value !== "object") {
    return value;
  }
  if ("russianText" in value) {
    return unwire(value as WireRunResult);
  }
  const result = (value as { result?: unknown }).result;
  if (result !== null && typeof result === "object" && "russianText" in result) {
    return { ...value, result: unwire(result as WireRunResult) };
  }
  return value;
}

/// The requests that may change the shown run (or the engine's instance).
const SHOWN_RUN_OPS = new Set<Request["op"]>(["init", "run", "replay", "quiz", "quizAnswer", "quizNext", "bench"]);

export class EngineProxy {
  private readonly worker: Worker;
  /// The engine's module has been compiled and handed to the worker.
  private readonly ready: Promise<void>;
  private nextId = 1;
  /// Counts the requests that may change the shown run: a map fetched before one is stale.
  private shownEpoch = 0;
  /// The memory map that came with the last move, until the map view asks for it.
  private prefetched: { epoch: number; index: number; map: MemoryMapData | null } | null = null;
  private readonly pending = new Map<
    number,
    { resolve: (v: unknown) => void; reject: (e: Error) => void; progress?: (n: number) => void }
  >();

  constructor() {
    // The worker and its module, started in the page's head; the module reaches the worker
    // before any request.
    const launch = (window as unknown as { vorlikLaunch: EngineLaunch }).vorlikLaunch;
    this.worker = launch.worker;
    this.ready = launch.ready.then(() => {
      if (launch.failure !== null) {
        throw new Error(launch.failure);
      }
    });
    this.worker.onmessage = (event: MessageEvent<Response>) => {
      const reply = event.data;
      if ("progress" in reply) {
        this.pending.get(reply.id)?.progress?.(reply.progress);
        // The worker goes on once the progress is shown; a timer lets a Cancel that the
        // progress prompted (in this task or its microtasks) reach it first.
        setTimeout(() => this.worker.postMessage({ id: -1, request: { op: "progressShown" } }), 0);
        return;
      }
      const waiting = this.pending.get(reply.id);
      if (waiting === undefined) {
        return;
      }
      this.pending.delete(reply.id);
      if (reply.ok) {
        waiting.resolve(unwireReply(reply.value));
      } else {
        waiting.reject(new Error(reply.error));
      }
    };
    // A worker that cannot start or dies fails every request, so that none waits forever.
    this.worker.onerror = (event: ErrorEvent) => {
      event.preventDefault();
      const error = new Error(event.message || "The engine's worker stopped.");
      for (const waiting of this.pending.values()) {
        waiting.reject(error);
      }
      this.pending.clear();
    };
  }

  private call<T>(request: Request, progress?: (n: number) => void): Promise<T> {
    if (SHOWN_RUN_OPS.has(request.op)) {
      ++this.shownEpoch;
      this.prefetched = null;
    }
    const id = this.nextId++;
    return new Promise<T>((resolve, reject) => {
      this.pending.set(id, { resolve: resolve as (v: unknown) => void, reject, progress });
      this.worker.postMessage({ id, request });
    });
  }

  /** Loads the engine; returns what the page takes from it once. */
  async init(): Promise<EngineInit> {
    await this.ready;
    return this.call({ op: "init" });
  }
  /** Readies the engine's code for the next Start, in the worker's idle time: for a page
   * that has opened. */
  warmUp(): Promise<void> {
    return this.call({ op: "warmUp" });
  }
  /** The window's rule for each field's text, with the messages in lang. */
  checkFields(fields: FieldText[], lang: "en" | "ru"): Promise<FieldCheck[]> {
    return this.call({ op: "checkFields", fields, lang });
  }
  seed(seed: number): Promise<void> {
    return this.call({ op: "seed", seed });
  }
  seedFromUtc(hour: number, second: number, day: number): Promise<number> {
    return this.call({ op: "seedFromUtc", hour, second, day });
  }
  /** Plays a run under model (null: the standard model). */
  run(params: SimParams, model: ModelChoice | null = null): Promise<RunOutcome> {
    return this.call({ op: "run", params, model });
  }
  /** Replays runs from seed, the last one under model (null: the standard model). */
  replay(seed: number, runs: SimParams[], progress: (n: number) => void, model: ModelChoice | null = null): Promise<RunOutcome> {
    return this.call({ op: "replay", seed, runs, model }, progress);
  }
  /** A model's link form read by the engine: the model, or the reason it is none, in lang. */
  parseModel(text: string, lang: "en" | "ru"): Promise<{ model: ModelChoice } | { error: string }> {
    return this.call({ op: "parseModel", text, lang });
  }
  cancel(): Promise<void> {
    return this.call({ op: "cancel" });
  }
  /** The memory map after the shown run's event index (the one the last move brought, if
   * it is that event's). */
  memoryMap(index: number): Promise<MemoryMapData | null> {
    const prefetched = this.prefetched;
    this.prefetched = null;
    if (prefetched !== null && prefetched.index === index && prefetched.epoch === this.shownEpoch) {
      return Promise.resolve(prefetched.map);
    }
    return this.call({ op: "memoryMap", index });
  }
  /** Main memory as addresses after the shown run's event index; null for a run whose
   * memory has none. */
  addressMap(index: number): Promise<AddressMapData | null> {
    return this.call({ op: "addressMap", index });
  }
  /** Replays two runs from their records and compares them. */
  compare(left: RunRecord, right: RunRecord): Promise<CompareData> {
    return this.call({ op: "compare", left, right });
  }
  /** Compare's side (0 left, 1 right) at a time of the common clock. */
  compareMap(side: number, time: number): Promise<CompareMapData | null> {
    return this.call({ op: "compareMap", side, time });
  }
  memoryMapAt(index: number): Promise<MemoryMapData | null> {
    return this.call({ op: "memoryMapAt", index });
  }
  /** Why the shown run's event index happened, in lang. */
  explain(index: number, lang: "en" | "ru"): Promise<string> {
    return this.call({ op: "explain", index, lang });
  }
  /** Shows the events of process pid and kind kind (null: any) to the stepper; returns
   * their indices. */
  filter(pid: number | null, kind: number | null): Promise<Uint32Array> {
    return this.call({ op: "filter", pid, kind });
  }
  /** The event that a move over the shown events selects from selected (-1: none); -1 to
   * leave the selection as it is. Find looks for needle. */
  async move(move: Move, selected: number, arg: number, needle?: string): Promise<number> {
    const epoch = this.shownEpoch;
    const { to, map } = await this.call<MoveResult>({ op: "move", move, selected, arg, needle });
    if (to >= 0 && epoch === this.shownEpoch) {
      this.prefetched = { epoch, index: to, map };
    }
    return to;
  }
  /** Round ticks of a time axis from low to high in at most intervals intervals. */
  ticks(low: number, high: number, intervals: number): Promise<AxisTicks> {
    return this.call({ op: "ticks", low, high, intervals });
  }
  /** Opens a quiz of count questions about the shown run, showing it through the first;
   * a refusal's message is in lang. */
  quiz(count: number, lang: "en" | "ru"): Promise<QuizStart> {
    return this.call({ op: "quiz", count, lang });
  }
  /** Answers the open question; the run is then shown through the next one's line. */
  quizAnswer(index: number, typed: string): Promise<QuizMarkResult> {
    return this.call({ op: "quizAnswer", index, typed });
  }
  /** Opens the next question (the run as shown then), or null when refused. */
  quizNext(): Promise<RunResult | null> {
    return this.call({ op: "quizNext" });
  }
  /** The handout to print, in lang: during a quiz through the open question, otherwise of a
   * quiz of count questions about the shown run; null without a run. */
  handout(count: number, lang: "en" | "ru"): Promise<HandoutData | null> {
    return this.call({ op: "handout", count, lang });
  }
  /** The engine's compiled module, which the experiment's workers instantiate. */
  module(): Promise<WebAssembly.Module> {
    return this.call({ op: "module" });
  }
  bench(seed: number, runs: number, params: SimParams): Promise<BenchResult> {
    return this.call({ op: "bench", seed, runs, params });
  }
}
