// The messages between the page and the engine's worker, and the plain data they carry.
import type { AnswerInput, MarkKind, MarkShape, Move } from "./abi";

/// The four parameters of a run, in the form's order.
export interface SimParams {
  processCount: number;
  maxDuration: number;
  memorySize: number;
  maxSegmentSize: number;
}

export interface TimelineLane {
  pid: number;
  createEvent: number;
  endEvent: number;
  created: number;
  ended: number;
  end: "finished" | "removed";
  /** [start, end, turn event, end event] */
  turns: [number, number, number, number][];
  /** [MarkKind, event, time] */
  marks: [number, number, number][];
}

export interface TimelineData {
  memoryKb: number;
  endTime: number;
  lanes: TimelineLane[];
  memory: { time: number[]; freeKb: number[]; overcommitted: number[] };
  /** [event, time] */
  shortages: [number, number][];
  times: number[];
  /** the ruler's ticks over the whole run, for the downloads (the page adds them) */
  ticks?: AxisTicks;
}

export interface StatsData {
  meanTurnaround: string;
  meanWaiting: string;
  totals: Record<string, number | boolean>;
  /** pid, created, ended, end, turns, cpu, waiting, turnaround, segments, deleted, reads,
   * writes, faults, swapped, address errors */
  processes: (number | string)[][];
}

export interface MemoryMapData {
  running: number;
  clock: number;
  /** null while a quiz hides the counter and the memory in use here */
  freeKb: number | null;
  residentKb: number | null;
  /** segments: [size KB, SegmentState] */
  processes: { pid: number; queued: boolean; segments: [number, number][] }[];
}

/// Main memory as addresses after an event of a run whose memory has them.
export interface AddressMapData {
  memoryKb: number;
  freeKb: number;
  largestHoleKb: number;
  /** the index in blocks of the largest hole (the lowest of equals); null without a hole */
  largestHole: number | null;
  /** by address: [base KB, size KB, pid, segment], pid 0 for a hole */
  blocks: [number, number, number, number][];
}

/// A run record, as Compare replays it: the run's number after its seed, its parameters and
/// its model (null: the standard one).
export interface RunRecord {
  run: number;
  seed: number;
  params: SimParams;
  model: ModelChoice | null;
}

/// Two runs side by side (explore's Compare): the common clock range, each run's timeline,
/// and the totals row by row.
export interface CompareData {
  range: [number, number];
  sides: { run: number; seed: number; caption: [string, string]; addresses: boolean; timeline: TimelineData }[];
  /** the view's words, [English, Russian] */
  words: { compare: [string, string]; total: [string, string]; difference: [string, string]; better: [string, string] };
  /** better: 0 neither, 1 left, 2 right */
  rows: { id: string; caption: [string, string]; left: string; right: string; difference: string; differs: boolean; better: number }[];
}

/// A side's memory at a clock of Compare: the last event at or before it (null: before its
/// first), the memory map after it, and the address map for a run whose memory has addresses.
export interface CompareMapData {
  event: number | null;
  map: MemoryMapData | null;
  addresses: AddressMapData | null;
}

/// One run as the engine's worker hands it over: where it comes from, its exports' bytes
/// and the data of the views.
export interface RunResult {
  run: number;
  seed: number;
  fromState: boolean;
  params: SimParams;
  /** vorlik.out: code page 1251, CR LF */
  log: Uint8Array;
  /** the log's lines in UTF-8, without line ends */
  russian: string[];
  english: string[];
  /** Column.Count 32-bit columns per event (abi.ts's Column) */
  table: Uint32Array;
  statsCsv: Uint8Array;
  eventsJsonl: Uint8Array;
  replayCommand: string;
  timeline: TimelineData;
  /** the names suggested for the downloads */
  names: { statsCsv: string; eventsJsonl: string; timelineSvg: string; timelinePng: string };
  /** null while a quiz hides part of the run */
  stats: StatsData | null;
  largestTableKb: number;
  /** a quiz shows the run only through a line: nothing whole (statistics, downloads) */
  partial: boolean;
  /** the quantum and the costs in ms, as the engine derives them (abi's RunInfo.Quantum to
   * RunInfo.WriteCost), and the longest duration they come from */
  costs: number[];
  maxDuration: number;
  /** a variant's model in its normal form; null for the standard model */
  model: ModelChoice | null;
  /** the model's link form (empty for the standard model) and its caption, [English, Russian] */
  modelLink: string;
  modelCaption: [string, string];
  /** its memory has addresses (sound memory): the address map applies */
  addresses: boolean;
}

/// A run on its way from the worker: each language's lines as one text ("\n" between
/// lines), which moves far quicker than thousands of strings; the page splits them.
export type WireRunResult = Omit<RunResult, "russian" | "english"> & { russianText: string; englishText: string };

/// A model of the run's policies, each by its enum's number (engine/Model.h, named in
/// Policies), the quantum null where the duration gives it.
export interface ModelChoice {
  scheduler: number;
  quantum: number | null;
  dispatch: number;
  memory: number;
  fit: number;
}

/// The policies' names in their enums' order, and the range of a chosen quantum.
export interface Policies {
  scheduler: string[];
  dispatch: string[];
  memory: string[];
  fit: string[];
  /** the same names in Russian */
  ru: { scheduler: string[]; dispatch: string[]; memory: string[]; fit: string[] };
  /** per scheduler, whether it takes a quantum (rr, srtf) */
  takesQuantum: boolean[];
  /** per memory rule, whether it has addresses for a fit (sound) */
  takesFit: boolean[];
  quantumMin: number;
  quantumMax: number;
}

/// The timeline's style, the desktop's: per MarkKind a shape and a colour, the LaneColour
/// colours, the memory map's MapColour colours, and per EventKind the colour of its rows in
/// the events table with the MarkKind drawn beside them (null for a plain row).
export interface TimelineStyle {
  /** colours as CSS writes them */
  marks: { shape: MarkShape; colour: string }[];
  lanes: string[];
  map: string[];
  rows: ({ colour: string; mark: MarkKind | null } | null)[];
}

/// A term of the glossary: [English, Russian].
export type Term = [string, string];

/// The glossary that both explorers show: the kinds' names in EventKind order, the legend
/// in LegendSymbol order, the quiz's words in QuizWord order, the timeline's in
/// TimelineWord order, the step bar's in StepWord order, the experiment's, the comparison's,
/// the address map's, the Model dialog's and the history's in the order of their enums
/// (abi's ExperimentWord, CompareWord, AddressWord, ModelWord, HistoryWord), the aids' in
/// AidWord order; the statistics' headers and definitions by column, with each column's
/// StatsUnit.
export interface Glossary {
  kinds: Term[];
  legend: Term[];
  quiz: Term[];
  timeline: Term[];
  step: Term[];
  experiment: Term[];
  compare: Term[];
  address: Term[];
  model: Term[];
  history: Term[];
  /// The sweep's metrics, then the share of runs overcommitted.
  metrics: Term[];
  aids: Term[];
  statsHeaders: Term[];
  statsDefinitions: Term[];
  statsUnits: number[];
}

/// The glossary's groups of terms.
export type TermGroup = Exclude<keyof Glossary, "statsUnits">;

/// A number field's accepted range and first value, as the window's.
export interface FieldBounds {
  min: number;
  max: number;
  first: number;
}

/// What the engine tells once it is loaded.
export interface EngineInit {
  glossary: Glossary;
  style: TimelineStyle;
  /** per abi's Field */
  fields: FieldBounds[];
  /** Play's speeds in events per second, slowest first, and the one it starts with */
  speeds: { speeds: number[]; first: number };
  policies: Policies;
}

/// Round ticks of an axis: min, min + step, ... up to max, each shown with decimals decimals.
export interface AxisTicks {
  min: number;
  max: number;
  step: number;
  decimals: number;
}

/// A quiz question as the page may see it before it is answered: no answer in it.
export interface QuizQuestion {
  number: number;
  kind: string;
  line: number;
  pid: number;
  shownThrough: number;
  /** "Question 3 of 10, after line 41" */
  headingEn: string;
  headingRu: string;
  input: AnswerInput;
  /** exactly one of the choices is the answer (a single choice) */
  oneChoice: boolean;
  /** what each choice types, and its label */
  choices: { answer: string; labelEn: string; labelRu: string }[];
  textEn: string;
  textRu: string;
}

export interface QuizStart {
  error?: string;
  questions: QuizQuestion[];
  result?: RunResult;
}

export interface QuizMark {
  right: boolean;
  answer: string;
  explanationEn: string;
  explanationRu: string;
  score: number;
}

/// The event a move selects (-1: none), with the memory map after it.
export interface MoveResult {
  to: number;
  map: MemoryMapData | null;
}

/// An answer's mark, and the run as it is shown after it.
export interface QuizMarkResult {
  mark: QuizMark;
  result: RunResult;
}

/// A printable handout (trace's Handout): its title, and per page its rows, each
/// [style, height in rows, text], and its footer.
export interface HandoutData {
  title: string;
  pages: { rows: [string, number, string][]; footer: string }[];
}

export type Request =
  | { op: "init" }
  | { op: "seed"; seed: number }
  | { op: "seedFromUtc"; hour: number; second: number; day: number }
  | { op: "run"; params: SimParams; model?: ModelChoice | null }
  | { op: "replay"; seed: number; runs: SimParams[]; model?: ModelChoice | null }
  | { op: "parseModel"; text: string; lang: "en" | "ru" }
  | { op: "cancel" }
  | { op: "progressShown" }
  | { op: "memoryMap"; index: number }
  | { op: "memoryMapAt"; index: number }
  | { op: "addressMap"; index: number }
  | { op: "compare"; left: RunRecord; right: RunRecord }
  | { op: "compareMap"; side: number; time: number }
  | { op: "explain"; index: number; lang: "en" | "ru" }
  | { op: "filter"; pid: number | null; kind: number | null }
  | { op: "move"; move: Move; selected: number; arg: number; needle?: string }
  | { op: "ticks"; low: number; high: number; intervals: number }
  | { op: "checkFields"; fields: FieldText[]; lang: "en" | "ru" }
  | { op: "quiz"; count: number; lang: "en" | "ru" }
  | { op: "quizAnswer"; index: number; typed: string }
  | { op: "quizNext" }
  | { op: "handout"; count: number; lang: "en" | "ru" }
  | { op: "warmUp" }
  | { op: "bench"; seed: number; runs: number; params: SimParams }
  | { op: "module" };

/// The engine as the page's head started it (launch.ts): its worker, a promise kept once the
/// worker has the module, and the worker's failure before the proxy took it over, if any.
export interface EngineLaunch {
  worker: Worker;
  ready: Promise<void>;
  failure: string | null;
}

/// The engine's module, the page's first message to the worker: compiled, or as bytes where
/// a compiled module cannot be posted.
export type EngineModule = { module: WebAssembly.Module } | { bytes: Uint8Array<ArrayBuffer> };

/// A number field's text and its accepted range.
export interface FieldText {
  text: string;
  min: number;
  max: number;
}

/// The window's verdict on a field's text: its value, or the message.
export interface FieldCheck {
  value: number | null;
  message: string;
}

/// What a run, or a replay, ended with.
export interface RunOutcome {
  result?: RunResult;
  /** the engine's message when the (last) run failed */
  error?: string;
  /** replays: the runs played (failed ones included), and whether Cancel stopped it */
  played?: number;
  cancelled?: boolean;
}

export interface BenchResult {
  lines: number;
  seconds: number;
}

export type Response =
  | { id: number; ok: true; value: unknown }
  | { id: number; ok: false; error: string }
  | { id: number; progress: number };
