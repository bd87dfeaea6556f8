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
/// logs, the English lines and the timeline hold what is shown; the statistics and the
/// events, which tell the whole run, are empty.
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
  /// The event kinds' names, one per line; given without a run too.
  KindNames = 8,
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

/// Which end of a field's range vk_field_bound answers.
enum class Bound : int {
  Min = 0,
  Max = 1,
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

/// The shape of a quiz question's answer, as trace::AnswerType.
enum class AnswerType : int {
  Number = 0,
  /// "finished" or "removed".
  Word = 1,
  Segments = 2,
};

/// A segment's state in the memory map, as trace::SegmentState.
enum class SegmentState : int {
  InMemory = 0,
  OnDisk = 1,
  Deleted = 2,
};

} // namespace vorlik::web::abi
