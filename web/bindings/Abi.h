#pragma once

// The numbers that cross between the page and its engine module, named once. The page's
// side (web/src/abi.ts) is generated from this file by web/gen-abi.mjs, so both sides read
// the same values: keep every enum here in the form `enum class Name : int { A = 0, ... };`
// with an explicit value for each entry, and a `///` comment before it for the generated
// file.

namespace vorlik::web::abi {

/// What vk_run answers.
enum class RunStatus : int {
  Ok = 0,
  OutOfMemory = 1,
  Failed = 2,
  /// The parameters lie outside the accepted ranges.
  BadParams = 3,
};

/// The shown run's texts (vk_text). While a quiz shows the run only through a line, the
/// logs, the English lines and the timeline hold what is shown (the timeline's memory lane
/// without the counters the quiz hides); the statistics and the events, which tell the whole
/// run, are empty.
enum class Text : int {
  /// The log as the window writes it (code page 1251, CR LF): the bytes of vorlik.out.
  Log = 0,
  /// The log in UTF-8, CR LF kept.
  LogUtf8 = 1,
  /// The English lines, each ending in LF.
  English = 2,
  /// The statistics CSV: the header and this run's rows.
  StatsCsv = 3,
  /// The events as JSON Lines.
  EventsJsonl = 4,
  /// The vorlik-cli command that replays the run.
  ReplayCommand = 5,
  /// The timeline (JSON).
  Timeline = 6,
  /// The statistics with the means (JSON).
  Stats = 7,
  /// The glossary (JSON): the terms both explorers show, in English and Russian, by group in
  /// the order of KindTerm's EventKind, LegendSymbol, QuizWord, TimelineWord, StepWord,
  /// ExperimentWord, CompareWord, AddressWord, ModelWord and HistoryWord, then the sweep's
  /// metrics; without a run too.
  Glossary = 9,
  /// The timeline's style (JSON): per MarkKind its MarkShape and colour, and the
  /// LaneColour colours, each colour as CSS writes it; without a run too.
  TimelineStyle = 10,
  /// The names suggested for the run's exports.
  StatsCsvName = 11,
  EventsJsonlName = 12,
  TimelineSvgName = 13,
  TimelinePngName = 14,
  /// The model of a variant's run in its link form (explore::FormatModelLink); empty for
  /// the standard model.
  ModelLink = 15,
  /// The line that names a variant's model (explore::ModelCaption); empty for the standard.
  ModelCaptionEn = 16,
  ModelCaptionRu = 17,
  /// A variant's model (JSON, as vk_parse_model gives it); empty for the standard model.
  Model = 18,
  /// The policies' names and the quantum's range (JSON): scheduler, dispatch, memory and fit
  /// names in their enums' order, the same in Russian under ru (explore::PolicyName),
  /// takesQuantum per scheduler and takesFit per memory rule (engine/Model.h's UsesQuantum
  /// and KeepsAddresses), quantumMin and quantumMax; without a run too.
  Policies = 19,
  /// Each shown event's Russian line (trace::AppendLogLine), each ending in CR LF: the log's
  /// lines one to an event, for a variant's log, whose model line and placement lines belong
  /// to no event.
  RussianLines = 20,
};

/// Facts of the shown run (vk_run_info).
enum class RunInfo : int {
  /// Its run number.
  Run = 0,
  Seed = 1,
  /// 1 when its seed is the random state before it rather than the seed set.
  FromState = 2,
  /// The number of events shown.
  EventCount = 3,
  /// The largest segment table in KB, of the events shown.
  LargestTableKb = 4,
  /// 1 while a quiz hides the run's end.
  Partial = 5,
  /// The run's quantum and the cost of each operation in ms, as the engine derives them from
  /// its longest duration, in the order of AidWord::Costs's %1 to %11.
  Quantum = 6,
  CreateCost = 7,
  KillCost = 8,
  SelectCost = 9,
  DeattachCost = 10,
  LoadSegmCost = 11,
  SwapSegmCost = 12,
  SegCreateCost = 13,
  SegDeleteCost = 14,
  ReadCost = 15,
  WriteCost = 16,
  /// The longest duration that the quantum comes from (AidWord::CostsWhy's %1).
  MaxDuration = 17,
  /// 1 when the run's memory has addresses (a variant with sound memory): vk_address_map
  /// answers.
  Addresses = 18,
};

/// The 32-bit columns of vk_event_table, one row per shown event.
enum class Column : int {
  Kind = 0,
  /// EventFlag bits.
  Flags = 1,
  Clock = 2,
  FreeKb = 3,
  Pid = 4,
  Segment = 5,
  SizeKb = 6,
  /// The number of columns.
  Count = 7,
};

/// The bits of an event's Flags column: which of its columns hold a value.
enum class EventFlag : int {
  Pid = 1,
  Segment = 2,
  Size = 4,
  /// FreeKb holds the counter; without it (while a quiz hides the counter there) FreeKb is 0.
  Free = 8,
};

/// The kinds of a timeline's marks, as trace::MarkKind.
enum class MarkKind : int {
  SegmentFault = 0,
  Swap = 1,
  AddressError = 2,
  Finished = 3,
  Removed = 4,
  Shortage = 5,
};

/// A move of the selection over the events that the filter shows (vk_move), each answering
/// the event to select or none.
enum class Move : int {
  /// By arg shown events.
  Step = 0,
  /// To the previous (arg < 0) or next shown turn.
  Turn = 1,
  First = 2,
  Last = 3,
  /// To the next (arg > 0) or previous shown event whose lines hold the text given through
  /// vk_input, ignoring case, around the end.
  Find = 4,
};

/// The shapes of a timeline's marks, as explore::timeline::MarkShape.
enum class MarkShape : int {
  TriangleDown = 0,
  Diamond = 1,
  Cross = 2,
  Disc = 3,
  Square = 4,
};

/// The timeline's other colours, as explore::timeline::LaneColours holds them.
enum class LaneColour : int {
  Turn = 0,
  Life = 1,
  Free = 2,
  InMemory = 3,
  Reference = 4,
  Wrap = 5,
  Cursor = 6,
  SelectedLane = 7,
  Overfull = 8,
  /// The number of colours.
  Count = 9,
};

/// What the timeline's legend shows, in its order, as explore::timeline::LegendSymbol.
enum class LegendSymbol : int {
  Life = 0,
  Turn = 1,
  SegmentFault = 2,
  Swap = 3,
  AddressError = 4,
  Finished = 5,
  Removed = 6,
  Shortage = 7,
  Free = 8,
  InMemory = 9,
  MemorySize = 10,
  Wrapped = 11,
  Overfull = 12,
  Selected = 13,
};

/// The quiz's words in the glossary, as explore::QuizWord.
enum class QuizWord : int {
  Quiz = 0,
  QuizAction = 1,
  Questions = 2,
  Answer = 3,
  NextQuestion = 4,
  AfterLine = 5,
  AboutWholeRun = 6,
  Process = 7,
  ProcessSegment = 8,
  Finished = 9,
  Removed = 10,
  Right = 11,
  Wrong = 12,
  Score = 13,
  Ended = 14,
  /// "Hidden until the question is answered.": what a question waiting for its answer hides.
  Hidden = 15,
  /// "The statistics are hidden until the quiz ends."
  StatsHidden = 16,
  /// "Choose an answer": the list of choices, none chosen.
  Choose = 17,
};

/// The timeline's words in the glossary, as explore::TimelineWord.
enum class TimelineWord : int {
  ProcessLane = 0,
  Memory = 1,
  Kb = 2,
  FreeCounter = 3,
  InMemory = 4,
  MemorySize = 5,
  CounterWrapped = 6,
  ClockAxis = 7,
};

/// The step bar's and the zoom's words in the glossary, as explore::StepWord.
enum class StepWord : int {
  FirstEvent = 0,
  PreviousEvent = 1,
  NextEvent = 2,
  LastEvent = 3,
  PlaySpeed = 4,
  EventsPerSec = 5,
  Event = 6,
  ZoomIn = 7,
  ZoomOut = 8,
  FitWholeRun = 9,
};

/// The number fields that vk_field_bound tells the range of.
enum class Field : int {
  ProcessCount = 0,
  MaxDuration = 1,
  MemorySize = 2,
  MaxSegmentSize = 3,
  /// A quiz's question count.
  QuizQuestions = 4,
  /// The number of fields.
  Count = 5,
};

/// Which end of a field's range, or its first value, vk_field_bound answers.
enum class Bound : int {
  Min = 0,
  Max = 1,
  Default = 2,
};

/// The words of the aids in the glossary, as explore::AidWord.
enum class AidWord : int {
  Costs = 0,
  CostsWhy = 1,
  InMemory = 2,
  OnDisk = 3,
  Deleted = 4,
  UnitClock = 5,
  UnitCount = 6,
};

/// The unit of a statistics column's values, as explore::StatsUnit.
enum class StatsUnit : int {
  None = 0,
  Clock = 1,
  Count = 2,
};

/// The memory map's colours in the timeline's style, as explore::timeline::MapColours.
enum class MapColour : int {
  InMemory = 0,
  OnDisk = 1,
  Deleted = 2,
  DeletedHatch = 3,
  Running = 4,
  /// The number of colours.
  Count = 5,
};

/// The language of a text (vk_explain, the glossary).
enum class Lang : int {
  English = 0,
  Russian = 1,
};

/// A quiz question's texts (vk_quiz_text); the explanations and the answer once answered.
enum class QuizText : int {
  QuestionEn = 0,
  QuestionRu = 1,
  ExplanationEn = 2,
  ExplanationRu = 3,
  /// The right answer as the key gives it.
  Answer = 4,
};

/// How a quiz question is answered, as explore::AnswerInput.
enum class AnswerInput : int {
  /// One of its choices.
  Choice = 0,
  /// Some of its choices, ticked in order.
  Segments = 1,
  /// A typed whole number.
  Number = 2,
};

/// The mark of a quiz question, as explore::Mark.
enum class QuizMark : int {
  /// Not answered, or no such question open.
  Unanswered = -1,
  Wrong = 0,
  Right = 1,
};

/// A segment's state in the memory map, as trace::SegmentState.
enum class SegmentState : int {
  InMemory = 0,
  OnDisk = 1,
  Deleted = 2,
};

/// What is wrong with a sweep (vk_sweep_plan), as trace::SweepGridError, then the page's own
/// limits: the seeds, the parameters that stay, and a second swept parameter.
enum class SweepError : int {
  None = 0,
  Malformed = 1,
  ZeroStep = 2,
  Empty = 3,
  OutOfRange = 4,
  LargeStep = 5,
  SameParam = 6,
  TooManyPoints = 7,
  /// The seeds lie outside 1 to SweepLimit::MaxSeeds.
  Seeds = 8,
  /// A parameter that stays lies outside its range.
  Params = 9,
  /// Two parameters swept: the page charts one.
  TwoAxes = 10,
};

/// A sweep's limits (vk_sweep_limit).
enum class SweepLimit : int {
  MaxPoints = 0,
  MaxSeeds = 1,
  /// The seeds per point that vorlik-cli --sweep plays without --seeds.
  DefaultSeeds = 2,
  /// The metrics of a point (trace::kSweepMetrics), whose mean, sd and ci95 vk_sweep_row
  /// gives, before the share of runs overcommitted.
  Metrics = 3,
};

/// The experiment's words in the glossary, as explore::ExperimentWord.
enum class ExperimentWord : int {
  Experiment = 0,
  Run = 1,
  Cancel = 2,
  SweepProcesses = 3,
  SweepDuration = 4,
  SweepMemory = 5,
  SweepSegment = 6,
  Sweep = 7,
  From = 8,
  To = 9,
  Step = 10,
  Processes = 11,
  Duration = 12,
  Memory = 13,
  Segment = 14,
  Seeds = 15,
  FirstSeed = 16,
  Plot = 17,
  Mean = 18,
  Interval = 19,
  NotANumber = 20,
  NameDuration = 21,
  NameMemory = 22,
  NameSegment = 23,
  NameFrom = 24,
  NameTo = 25,
  NameStep = 26,
  NameSeeds = 27,
  NameFirstSeed = 28,
  EmptyRange = 29,
  RangeBeyond = 30,
  TooManyPoints = 31,
  CannotSweep = 32,
  Playing = 33,
  OutOfMemory = 34,
  Against = 35,
  FixedProcesses = 36,
  FixedDuration = 37,
  FixedMemory = 38,
  FixedSegment = 39,
  Title = 40,
  Close = 41,
};

/// The comparison's words in the glossary, as explore::CompareWord.
enum class CompareWord : int {
  Compare = 0,
  Total = 1,
  Difference = 2,
  Better = 3,
  Side = 4,
  Clock = 5,
  Totals = 6,
  Before = 7,
};

/// The address map's words in the glossary, as explore::AddressWord.
enum class AddressWord : int {
  Title = 0,
  Free = 1,
  Segment = 2,
  Hole = 3,
  LargestHole = 4,
  Block = 5,
  After = 6,
  Bar = 7,
};

/// The Model dialog's words in the glossary, as explore::ModelWord.
enum class ModelWord : int {
  Title = 0,
  SchedulerRr = 1,
  SchedulerFcfs = 2,
  SchedulerSjf = 3,
  SchedulerSrtf = 4,
  OwnQuantum = 5,
  Ms = 6,
  Quantum = 7,
  QuantumNote = 8,
  DispatchDesign = 9,
  DispatchSound = 10,
  MemoryDesign = 11,
  MemorySound = 12,
  FitFirst = 13,
  FitNext = 14,
  FitBest = 15,
  FitWorst = 16,
  Scheduler = 17,
  Dispatch = 18,
  Memory = 19,
  Fit = 20,
  StandardModel = 21,
  Standard = 22,
  Open = 23,
  QuantumField = 24,
  Intro = 25,
  Apply = 26,
  Cancel = 27,
  Following = 28,
  BadModel = 29,
};

/// The history's words in the glossary, as explore::HistoryWord.
enum class HistoryWord : int {
  Count = 0,
  Empty = 1,
  Entry = 2,
  CompareTicked = 3,
  CompareModel = 4,
  NeedTwo = 5,
  NeedOtherModel = 6,
  Tick = 7,
};

} // namespace vorlik::web::abi
