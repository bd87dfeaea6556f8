// The engine's worker: owns the WebAssembly instance and answers the page's requests, so that
// no run blocks the page. Bytes leave the module through views of its memory only.
import type {
  AxisTicks,
  BenchResult,
  EngineInit,
  EngineModule,
  FieldCheck,
  FieldText,
  Glossary,
  HandoutData,
  MemoryMapData,
  ModelChoice,
  MoveResult,
  Policies,
  QuizMarkResult,
  QuizQuestion,
  QuizStart,
  Request,
  Response,
  RunOutcome,
  RunResult,
  WireRunResult,
  SimParams,
  StatsData,
  TimelineData,
  TimelineStyle,
} from "./protocol";
import { Bound, Field, Lang, Move, QuizMark, QuizText, RunInfo, RunStatus, Text } from "./abi";
import { engineImports, type EngineErrors } from "./wasi";

interface Exports {
  memory: WebAssembly.Memory;
  _initialize(): void;
  vk_result(): number;
  vk_result_size(): number;
  vk_seed(seed: number): void;
  vk_random_state(): number;
  vk_seed_from_utc(hour: number, second: number, day: number): number;
  vk_run(n: number, d: number, m: number, s: number): number;
  vk_run_unshown(n: number, d: number, m: number, s: number): number;
  vk_bench(runs: number, n: number, d: number, m: number, s: number, count: number): number;
  vk_run_info(what: number): number;
  vk_text(what: number): number;
  vk_event_table(): number;
  vk_filter(pid: number, kind: number): number;
  vk_move(move: Move, selected: number, arg: number): number;
  vk_memory_map(index: number): number;
  vk_memory_map_at(index: number): number;
  vk_explain(index: number, lang: number): number;
  vk_input(size: number): number;
  vk_field_bound(field: number, which: number): number;
  vk_play_speed(index: number): number;
  vk_ticks(low: number, high: number, maxIntervals: number): number;
  vk_field(min: number, max: number, lang: number): number;
  vk_quiz(count: number, lang: number): number;
  vk_quiz_question(index: number): number;
  vk_quiz_text(index: number, what: number): number;
  vk_quiz_answer(index: number): number;
  vk_quiz_next(): number;
  vk_quiz_score(): number;
  vk_handout(count: number, lang: number): number;
  vk_model(scheduler: number, quantum: number, dispatch: number, memory: number, fit: number): number;
  vk_parse_model(lang: number): number;
  vk_address_map(index: number): number;
  vk_compare(): number;
  vk_compare_map(side: number, time: number): number;
}

const scope = self as unknown as DedicatedWorkerGlobalScope;
/// The engine's module, compiled by the page while the worker started; it comes before any
/// request (EngineProxy).
let compiled: WebAssembly.Module | null = null;
let engine: Exports;
/// What the instance wrote to standard error (an abort's message).
const errors: EngineErrors = { text: "" };
const utf8 = new TextDecoder("utf-8");

function instantiate(): void {
  if (compiled === null) {
    throw new Error("The engine's module has not arrived.");
  }
  const imports = engineImports(() => engine.memory, errors);
  engine = new WebAssembly.Instance(compiled, imports).exports as unknown as Exports;
  engine._initialize();
}

function resultBytes(size: number): Uint8Array {
  return new Uint8Array(engine.memory.buffer, engine.vk_result(), size).slice();
}

function text(what: Text): Uint8Array {
  return resultBytes(engine.vk_text(what));
}

function textString(what: Text): string {
  return utf8.decode(text(what));
}

function statsOrNull(json: string): StatsData | null {
  return json === "" ? null : (JSON.parse(json) as StatsData);
}

function checkFields(fields: FieldText[], lang: Lang): FieldCheck[] {
  return fields.map(({ text, min, max }) => {
    const units = new Uint16Array(text.length);
    for (let i = 0; i < text.length; i++) {
      units[i] = text.charCodeAt(i);
    }
    // As bytes: the buffer need not lie on an even address.
    const bytes = new Uint8Array(units.buffer);
    new Uint8Array(engine.memory.buffer, engine.vk_input(bytes.length), bytes.length).set(bytes);
    const value = engine.vk_field(min, max, lang);
    return value < 0
      ? { value: null, message: utf8.decode(resultBytes(engine.vk_result_size())) }
      : { value, message: "" };
  });
}

function quizText(index: number, what: QuizText): string {
  return utf8.decode(resultBytes(engine.vk_quiz_text(index, what)));
}

function quiz(count: number, lang: Lang): QuizStart {
  const n = engine.vk_quiz(count, lang);
  if (n < 0) {
    return { error: utf8.decode(resultBytes(engine.vk_result_size())), questions: [] };
  }
  const questions: QuizQuestion[] = [];
  for (let i = 0; i < n; i++) {
    const q = JSON.parse(utf8.decode(resultBytes(engine.vk_quiz_question(i)))) as QuizQuestion;
    questions.push({ ...q, textEn: quizText(i, QuizText.QuestionEn), textRu: quizText(i, QuizText.QuestionRu) });
  }
  return { questions, result: collect(shownParams as SimParams) };
}

/// Text for the engine's next call that reads it (vk_input), as UTF-8.
function input(text: string): void {
  const bytes = new TextEncoder().encode(text);
  new Uint8Array(engine.memory.buffer, engine.vk_input(bytes.length), bytes.length).set(bytes);
}

function quizAnswer(index: number, typed: string): QuizMarkResult {
  input(typed);
  const mark = engine.vk_quiz_answer(index) as QuizMark;
  return {
    mark: {
      right: mark === QuizMark.Right,
      answer: quizText(index, QuizText.Answer),
      explanationEn: quizText(index, QuizText.ExplanationEn),
      explanationRu: quizText(index, QuizText.ExplanationRu),
      score: engine.vk_quiz_score(),
    },
    // An answer shows the run through the next question's line.
    result: collect(shownParams as SimParams),
  };
}

/// The parameters of the session's run, for gathering it again as a quiz goes on.
let shownParams: SimParams | null = null;

/// The run's quantum and costs, in the order of the glossary's costs text.
const COSTS = [
  RunInfo.Quantum, RunInfo.CreateCost, RunInfo.KillCost, RunInfo.SelectCost, RunInfo.DeattachCost,
  RunInfo.LoadSegmCost, RunInfo.SwapSegmCost, RunInfo.SegCreateCost, RunInfo.SegDeleteCost,
  RunInfo.ReadCost, RunInfo.WriteCost,
];

/// The shown run for the page, as WireRunResult: the page's proxy splits its lines and so
/// makes it the RunResult the page sees.
function collect(params: SimParams): RunResult {
  shownParams = params;
  // Without the last line end; CR LF becomes "\n" for the page's one split.
  // A variant's log has lines of no event (its model, its placements): the views take one
  // line an event.
  const variant = textString(Text.Model) !== "";
  const russianText = textString(variant ? Text.RussianLines : Text.LogUtf8).slice(0, -2).replaceAll("\r\n", "\n");
  const englishText = textString(Text.English).slice(0, -1);
  const table = new Uint32Array(resultBytes(engine.vk_event_table()).buffer);
  const timeline = JSON.parse(textString(Text.Timeline)) as TimelineData;
  timeline.ticks = ticks(0, Math.max(1, timeline.endTime), EXPORT_TICKS);
  const wire: WireRunResult = {
    run: engine.vk_run_info(RunInfo.Run),
    seed: engine.vk_run_info(RunInfo.Seed),
    fromState: engine.vk_run_info(RunInfo.FromState) !== 0,
    params,
    log: text(Text.Log),
    russianText,
    englishText,
    table,
    statsCsv: text(Text.StatsCsv),
    eventsJsonl: text(Text.EventsJsonl),
    replayCommand: textString(Text.ReplayCommand),
    timeline,
    names: {
      statsCsv: textString(Text.StatsCsvName),
      eventsJsonl: textString(Text.EventsJsonlName),
      timelineSvg: textString(Text.TimelineSvgName),
      timelinePng: textString(Text.TimelinePngName),
    },
    stats: statsOrNull(textString(Text.Stats)),
    largestTableKb: engine.vk_run_info(RunInfo.LargestTableKb),
    partial: engine.vk_run_info(RunInfo.Partial) !== 0,
    costs: COSTS.map((what) => engine.vk_run_info(what)),
    maxDuration: engine.vk_run_info(RunInfo.MaxDuration),
    model: modelOrNull(textString(Text.Model)),
    modelLink: textString(Text.ModelLink),
    modelCaption: [textString(Text.ModelCaptionEn), textString(Text.ModelCaptionRu)],
    addresses: engine.vk_run_info(RunInfo.Addresses) !== 0,
  };
  return wire as unknown as RunResult;
}

function modelOrNull(json: string): ModelChoice | null {
  return json === "" ? null : (JSON.parse(json) as ModelChoice);
}

/// The standard model: every policy the first of its enum.
const STANDARD_MODEL: ModelChoice = { scheduler: 0, quantum: null, dispatch: 0, memory: 0, fit: 0 };

/// Sets the model of the following runs (the standard one for none).
function setModel(model: ModelChoice | null | undefined): void {
  const m = model ?? STANDARD_MODEL;
  if (engine.vk_model(m.scheduler, m.quantum ?? -1, m.dispatch, m.memory, m.fit) !== 1) {
    throw new Error("The model lies outside the accepted ranges.");
  }
}

/// A model's link form read by the engine: the model, or the reason it is none, in lang.
function parseModel(text: string, lang: Lang): { model: ModelChoice } | { error: string } {
  input(text);
  const ok = engine.vk_parse_model(lang) === 1;
  const result = utf8.decode(resultBytes(engine.vk_result_size()));
  return ok ? { model: JSON.parse(result) as ModelChoice } : { error: result };
}

/// Plays one run, shown (its events kept for the views) or not; a failure inside the engine
/// costs the instance, so a fresh one goes on from the random state the failed run left.
function playOne(params: SimParams, shown = true): { ok: boolean; error?: string } {
  errors.text = "";
  try {
    const status = (shown ? engine.vk_run : engine.vk_run_unshown)(
      params.processCount,
      params.maxDuration,
      params.memorySize,
      params.maxSegmentSize,
    );
    if (status !== RunStatus.Ok) {
      return { ok: false, error: utf8.decode(resultBytes(engine.vk_result_size())) };
    }
    return { ok: true };
  } catch (e) {
    const message = e instanceof Error ? e.message : String(e);
    let state = 0;
    try {
      state = engine.vk_random_state() >>> 0;
    } catch {
      // the old instance cannot answer: start over from 0
    }
    instantiate();
    engine.vk_seed(state);
    return { ok: false, error: message };
  }
}

/// Plays a heavy run three times in an instance of its own and gathers it, its memory map
/// and why its last event happened, as a Start would, so that the code of the next Start is
/// compiled at its best already. The page asks for it once it has opened; each piece is a
/// task of its own, so that a request waits for one piece at most. The session's instance,
/// its random source and its shown run are not touched.
async function warmUp(): Promise<void> {
  const session = engine;
  const params = shownParams;
  let warm: Exports | null = null;
  const heavy = { processCount: 50, maxDuration: 41, memorySize: 10, maxSegmentSize: 9 };
  const pieces: (() => void)[] = [];
  for (let i = 0; i < 3; i++) {
    pieces.push(() => {
      playOne(heavy);
      collect(heavy);
    });
    pieces.push(() => {
      const last = engine.vk_run_info(RunInfo.EventCount) - 1;
      memoryMap(engine.vk_memory_map(last));
      engine.vk_explain(last, i % 2 === 0 ? Lang.English : Lang.Russian);
    });
  }
  try {
    for (const piece of pieces) {
      await yieldToMessages();
      try {
        if (warm === null) {
          instantiate();
          warm = engine;
          warm.vk_seed(3790209704);
        }
        engine = warm;
        piece();
      } finally {
        engine = session;
        shownParams = params;
      }
    }
  } catch {
    // only speed was at stake
  }
}

let cancelRequested = false;
/// Goes on with a replay once the page has shown its progress (the "progressShown" request).
let resumeReplay: (() => void) | null = null;

/// Waits for the page to take a progress report: a Cancel pressed at the sight of it comes
/// first, so it is never outrun by the rest of a fast replay.
function progressShown(): Promise<void> {
  return new Promise((resolve) => {
    resumeReplay = resolve;
  });
}

/// Lets queued messages (a Cancel) in between runs, without the delay of a timer.
function yieldToMessages(): Promise<void> {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });
}

/// The runs of a replay long enough to report its progress after its first run.
const LONG_REPLAY = 100;

/// Replays a link's runs from seed, the last one under model: the model changes nothing of
/// the runs that follow, so the runs before the last play the standard model, at its speed.
/// Only the last run is shown, and the last of each slice of about 30 ms, after which a
/// Cancel may stop the replay; the others play as the runner plays the runs before the last
/// of --runs K, without their lines or events.
async function replay(id: number, seed: number, runs: SimParams[], model?: ModelChoice | null): Promise<RunOutcome> {
  engine.vk_seed(seed);
  setModel(null);
  cancelRequested = false;
  let lastError: string | undefined;
  let sliceStart = performance.now();
  for (let i = 0; i < runs.length; i++) {
    const last = i === runs.length - 1;
    // A long replay reports at once, after its first run, that it is under way.
    const sliceEnds = !last && ((i === 0 && runs.length > LONG_REPLAY) || performance.now() - sliceStart > 30);
    if (last) {
      setModel(model);
    }
    const outcome = playOne(runs[i], last || sliceEnds);
    lastError = outcome.ok ? undefined : outcome.error;
    if (last) {
      break;
    }
    if (sliceEnds) {
      const reply: Response = { id, progress: i + 1 };
      scope.postMessage(reply);
      await progressShown();
      sliceStart = performance.now();
      if (cancelRequested) {
        // The run played last is the one shown, if it did not fail.
        const result = lastError === undefined ? collect(runs[i]) : undefined;
        return { result, error: lastError, played: i + 1, cancelled: true };
      }
    }
  }
  // A run before the last may have failed: the last is shown all the same, if it did not.
  const result = lastError === undefined && runs.length > 0 ? collect(runs[runs.length - 1]) : undefined;
  return { result, error: lastError, played: runs.length, cancelled: false };
}

/// The most intervals of the downloads' ruler.
const EXPORT_TICKS = 10;

/// Play's speeds, the desktop's.
function playSpeeds(): { speeds: number[]; first: number } {
  const speeds: number[] = [];
  for (let i = 0, speed = engine.vk_play_speed(0); speed > 0; speed = engine.vk_play_speed(++i)) {
    speeds.push(speed);
  }
  return { speeds, first: engine.vk_play_speed(-1) };
}

function ticks(low: number, high: number, intervals: number): AxisTicks {
  const [min, max, step, decimals] = new Float64Array(resultBytes(engine.vk_ticks(low, high, intervals)).buffer);
  return { min, max, step, decimals };
}

function memoryMap(size: number): MemoryMapData | null {
  return size === 0 ? null : (JSON.parse(utf8.decode(resultBytes(size))) as MemoryMapData);
}

function bench(seed: number, runs: number, p: SimParams): BenchResult {
  engine.vk_seed(seed);
  engine.vk_bench(Math.min(runs, 200), p.processCount, p.maxDuration, p.memorySize, p.maxSegmentSize, 0);
  engine.vk_seed(seed);
  const start = performance.now();
  engine.vk_bench(runs, p.processCount, p.maxDuration, p.memorySize, p.maxSegmentSize, 0);
  const seconds = (performance.now() - start) / 1000;
  engine.vk_seed(seed);
  const lines = engine.vk_bench(runs, p.processCount, p.maxDuration, p.memorySize, p.maxSegmentSize, 1);
  return { lines, seconds };
}

async function handle(id: number, request: Request): Promise<unknown> {
  switch (request.op) {
    case "init": {
      instantiate();
      const init: EngineInit = {
        glossary: JSON.parse(textString(Text.Glossary)) as Glossary,
        style: JSON.parse(textString(Text.TimelineStyle)) as TimelineStyle,
        speeds: playSpeeds(),
        policies: JSON.parse(textString(Text.Policies)) as Policies,
        fields: Array.from({ length: Field.Count }, (_, f) => ({
          min: engine.vk_field_bound(f, Bound.Min),
          max: engine.vk_field_bound(f, Bound.Max),
          first: engine.vk_field_bound(f, Bound.Default),
        })),
      };
      return init;
    }
    case "seed":
      engine.vk_seed(request.seed);
      return null;
    case "seedFromUtc":
      return engine.vk_seed_from_utc(request.hour, request.second, request.day) >>> 0;
    case "run": {
      setModel(request.model);
      const outcome = playOne(request.params);
      const result: RunOutcome = outcome.ok
        ? { result: collect(request.params) }
        : { error: outcome.error };
      return result;
    }
    case "replay":
      return replay(id, request.seed, request.runs, request.model);
    case "parseModel":
      return parseModel(request.text, request.lang === "ru" ? Lang.Russian : Lang.English);
    case "cancel":
      cancelRequested = true;
      return null;
    case "progressShown":
      resumeReplay?.();
      resumeReplay = null;
      return null;
    case "memoryMap":
      return memoryMap(engine.vk_memory_map(request.index));
    case "memoryMapAt":
      return memoryMap(engine.vk_memory_map_at(request.index));
    case "compare": {
      const numbers = new Float64Array(22);
      [request.left, request.right].forEach((r, i) => {
        const m = r.model ?? STANDARD_MODEL;
        numbers.set([r.run, r.seed, r.params.processCount, r.params.maxDuration, r.params.memorySize, r.params.maxSegmentSize,
          m.scheduler, m.quantum ?? -1, m.dispatch, m.memory, m.fit], 11 * i);
      });
      const bytes = new Uint8Array(numbers.buffer);
      new Uint8Array(engine.memory.buffer, engine.vk_input(bytes.length), bytes.length).set(bytes);
      if (engine.vk_compare() !== 1) {
        throw new Error("The runs to compare lie outside the accepted ranges.");
      }
      return JSON.parse(utf8.decode(resultBytes(engine.vk_result_size())));
    }
    case "compareMap": {
      const size = engine.vk_compare_map(request.side, request.time);
      return size === 0 ? null : JSON.parse(utf8.decode(resultBytes(size)));
    }
    case "addressMap": {
      const size = engine.vk_address_map(request.index);
      return size === 0 ? null : JSON.parse(utf8.decode(resultBytes(size)));
    }
    case "explain":
      return utf8.decode(resultBytes(engine.vk_explain(request.index, request.lang === "ru" ? Lang.Russian : Lang.English)));
    case "filter": {
      const count = engine.vk_filter(request.pid ?? -1, request.kind ?? -1);
      return new Uint32Array(resultBytes(count * Uint32Array.BYTES_PER_ELEMENT).buffer);
    }
    case "move": {
      input(request.needle ?? "");
      const to = engine.vk_move(request.move, request.selected, request.arg);
      // The map at the event to select comes along: the memory map view asks for it next.
      const reply: MoveResult = { to, map: to < 0 ? null : memoryMap(engine.vk_memory_map(to)) };
      return reply;
    }
    case "ticks":
      return ticks(request.low, request.high, request.intervals);
    case "checkFields":
      return checkFields(request.fields, request.lang === "ru" ? Lang.Russian : Lang.English);
    case "quiz":
      return quiz(request.count, request.lang === "ru" ? Lang.Russian : Lang.English);
    case "quizAnswer":
      return quizAnswer(request.index, request.typed);
    case "quizNext":
      return engine.vk_quiz_next() === 1 ? collect(shownParams as SimParams) : null;
    case "handout": {
      const size = engine.vk_handout(request.count, request.lang === "ru" ? Lang.Russian : Lang.English);
      return size === 0 ? null : (JSON.parse(utf8.decode(resultBytes(size))) as HandoutData);
    }
    case "warmUp":
      return warmUp();
    case "bench":
      return bench(request.seed, request.runs, request.params);
    case "module":
      // The compiled engine, for the experiment's workers to instantiate.
      if (compiled === null) {
        instantiate();
      }
      return compiled;
  }
}

scope.onmessage = (event: MessageEvent<{ id: number; request: Request } | EngineModule>) => {
  if ("module" in event.data) {
    compiled = event.data.module;
    return;
  }
  if ("bytes" in event.data) {
    compiled = new WebAssembly.Module(event.data.bytes);
    return;
  }
  const { id, request } = event.data;
  handle(id, request).then(
    (value) => {
      const reply: Response = { id, ok: true, value };
      // A run's bytes move to the page rather than being copied.
      const result = request.op === "quizNext" ? (value as RunResult | null) ?? undefined
        : (value as RunOutcome | QuizMarkResult | null)?.result;
      const transfer = result === undefined ? [] :
        [result.log.buffer, result.table.buffer, result.statsCsv.buffer, result.eventsJsonl.buffer];
      scope.postMessage(reply, transfer);
    },
    (e: unknown) => {
      const reply: Response = { id, ok: false, error: e instanceof Error ? e.message : String(e) };
      scope.postMessage(reply);
    },
  );
};
