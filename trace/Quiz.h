#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Model.h"
#include "engine/Trace.h"
#include "trace/ClassFile.h"
#include "trace/Explain.h"
#include "trace/RunInfo.h"

namespace vorlik::trace {

/// What a question asks. NextTurn to FaultNext, PlacedAt and SchedulerNext are asked after
/// a line of the log, the others about a whole process, after the whole log. The first ten
/// are the standard model's; PlacedAt and SchedulerNext are a variant's (trace::RunInfo's
/// Variant), whose quiz asks them with the process kinds Turnaround to Faults.
enum class QuestionKind : std::uint8_t {
  NextTurn,   ///< the pid of the first turn or resumed event after the line
  FreeAfter,  ///< free_kb of the line's event
  SwappedOut, ///< the line is a shortage: the (pid, segment) of the swaps right after it
  FaultNext,  ///< the (pid, segment) of the first segment fault after the line
  End,        ///< "finished" or "removed"
  Turnaround, ///< the statistics' values of the process
  Waiting,
  Cpu,
  Turns,
  Faults,
  /// Sound memory (MemoryRule::Sound): base_kb of the segment-created event right after the
  /// line, which the question names with its size.
  PlacedAt,
  /// A scheduler other than round robin (fcfs, sjf, srtf): the pid of the select right after
  /// the line, which starts a turn, with two or more processes to choose from.
  SchedulerNext,
};

inline constexpr std::size_t kQuestionKindCount =
    static_cast<std::size_t>(QuestionKind::SchedulerNext) + 1;
/// The kinds that the standard model's quizzes ask (NextTurn to Faults).
inline constexpr std::size_t kStandardQuestionKindCount =
    static_cast<std::size_t>(QuestionKind::Faults) + 1;

inline constexpr std::array<std::string_view, kQuestionKindCount> kQuestionKindNames = {
    "next-turn", "free-after", "swapped-out", "fault-next", "end",       "turnaround",
    "waiting",   "cpu",        "turns",       "faults",     "placed-at", "scheduler-next",
};

constexpr std::string_view QuestionKindName(QuestionKind kind) {
  return kQuestionKindNames[static_cast<std::size_t>(kind)];
}

/// True for the kinds asked after a line; false for those about a whole process.
constexpr bool IsLineQuestion(QuestionKind kind) {
  return kind <= QuestionKind::FaultNext || kind == QuestionKind::PlacedAt ||
         kind == QuestionKind::SchedulerNext;
}

/// True when a variant's run under model gets a quiz: one with sound memory (PlacedAt) or
/// a scheduler other than round robin (SchedulerNext). The other variants get none.
constexpr bool VariantHasQuiz(const Model& model) {
  return model.Memory == MemoryRule::Sound || model.Sched != Scheduler::RoundRobin;
}

/// A segment of a process.
struct SegmentRef {
  std::int32_t Pid = 0;
  std::uint32_t Segment = 0;

  friend bool operator==(const SegmentRef&, const SegmentRef&) = default;
};

/// The shape of an answer.
enum class AnswerType : std::uint8_t {
  Number,   ///< Value: a pid or a count
  Text,     ///< Text: "finished" or "removed"
  Segments, ///< Segments, in order (one for fault-next)
};

/// One question of a quiz, with its answer and the explanation of the answer.
struct Question {
  std::uint32_t Number = 0; ///< from 1, in the order of the worksheet
  QuestionKind Kind = QuestionKind::FreeAfter;
  std::uint32_t Line = 0; ///< the line it is asked after (line kinds); 0 otherwise
  std::int32_t Pid = 0;   ///< the process it is about (process kinds); 0 otherwise
  /// The last log line shown before it: Line, or the last line of the log.
  std::uint32_t ShownThrough = 0;
  std::string TextEn;
  std::string TextRu;
  AnswerType Type = AnswerType::Number;
  std::int64_t Value = 0;
  std::string Text;
  std::vector<SegmentRef> Segments;
  /// What a multiple choice offers, the right ones among them: processes for next-turn
  /// (those in the system at the line, at least two), segments for fault-next (at least two)
  /// and swapped-out (always some that are not swapped out). Their order is a permutation
  /// drawn from the quiz's inputs and the question's number alone. end offers "finished" and
  /// "removed" (EndChoices, in such an order too); the numbers offer nothing.
  std::vector<std::int32_t> PidChoices;
  std::vector<SegmentRef> SegmentChoices;
  std::vector<std::string_view> EndChoices;
  /// The answer's reasons, naming the lines that decide it.
  std::string ExplanationEn;
  std::string ExplanationRu;

  const std::string& TextIn(Language lang) const {
    return lang == Language::Russian ? TextRu : TextEn;
  }
  const std::string& ExplanationIn(Language lang) const {
    return lang == Language::Russian ? ExplanationRu : ExplanationEn;
  }
};

/// A quiz about one run.
struct Quiz {
  RunInfo Info;
  std::string Student;     ///< the name the seed came from; empty: none
  std::uint32_t Lines = 0; ///< the lines of the run's log
  std::uint32_t Count = 0; ///< the questions asked for (a short run may give fewer)
  std::vector<Question> Questions;
};

/// The number of questions a quiz may ask.
inline constexpr std::uint32_t kMinQuestions = 1;
inline constexpr std::uint32_t kMaxQuestions = 50;
/// The number of questions that the explorers offer first.
inline constexpr std::uint32_t kDefaultQuestions = 10;

/// The quiz of count questions (1 to 50) about the run info with its events. The questions
/// are chosen by a fixed rule from the seed, the run number, the parameters and count
/// alone, so the same run always gives the same quiz; the engine's random source is not
/// touched. The rule mixes the kinds, spreads the line questions over the run and prefers
/// questions whose answer is not yet shown at their line (the turn after a turn has ended,
/// the counter after a line that does not print it, the fault that comes some lines after
/// its segment went to disk). Every question is worth asking: a multiple choice offers two
/// choices or more, a checkbox question is never right with every box ticked, and no two
/// questions ask the same of one event. A run with fewer possible questions gives fewer. The
/// line questions come first, by line; the process questions follow, by pid. A variant's run
/// (info.Variant; VariantHasQuiz) is asked its model's kinds, PlacedAt and SchedulerNext,
/// with the process kinds Turnaround to Faults, chosen by the same rule with the model among
/// its inputs; its lines are numbered by its events, as its worksheet prints them.
Quiz MakeQuiz(const RunInfo& info, std::span<const TraceEvent> events, std::uint32_t count);

/// As MakeQuiz, with the student's name recorded in the quiz (info.Seed should be
/// StudentSeed(student)).
Quiz MakeQuiz(const RunInfo& info, std::span<const TraceEvent> events, std::uint32_t count,
              std::string_view student);

/// The seed of a student's run: FNV-1a (32 bits) of the name's UTF-8 bytes, exactly as
/// given: offset basis 2166136261, and for each byte b, h = (h XOR b) * 16777619 modulo 2^32.
constexpr std::uint32_t StudentSeed(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (const char c : name) {
    h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  return h;
}

/// True for a name that a quiz can carry: one that NameProblem (trace/Roster.h) accepts.
/// The name a quiz carries and the seed come from NormalizeName(name).
bool IsStudentName(std::string_view name);

/// The value of a quiz document's "format".
inline constexpr std::string_view kQuizFormat = "vorlik-quiz/1";

/// Appends the quiz as one JSON document (UTF-8, ending in LF):
///   {"format":"vorlik-quiz/1","seed":S,"run":K,"processes":N,"max_duration":D,
///    "memory_kb":M,"max_segment_kb":G[,"model":{...}][,"student":"NAME"],"lines":L,
///    "questions":[
///   {"number":1,"kind":"...","line":L,"shown_through":L,"text_en":"...","text_ru":"...",
///    "answer":A,"explanation_en":"...","explanation_ru":"...","choices":[...]},
///   ...
///   ]}
/// one question per line; "line" only for the line kinds, "pid" only for the process
/// kinds, "choices" only for the kinds that offer some. A is an integer, a string, or a list
/// of {"pid":P,"segment":S} objects (one for fault-next).
void AppendQuizJson(std::string& out, const Quiz& quiz);

/// Appends the worksheet of quiz in lang (UTF-8, LF line ends): a header naming the run
/// (and the student) and the settings code of the quiz (SettingsCode, trace/ClassFile.h),
/// then for each question the log lines since the previous one, numbered, through its
/// line, and the question; the process questions come after the whole log. With answers,
/// the answer key follows: each answer with its explanation.
void AppendWorksheet(std::string& out, const Quiz& quiz, std::span<const TraceEvent> events,
                     Language lang, bool answers);

/// Appends the answer key of quiz alone, in lang (UTF-8, LF line ends): the worksheet's
/// header, then each answer with its explanation, as AppendWorksheet with answers ends.
void AppendAnswerKey(std::string& out, const Quiz& quiz, Language lang);

/// The settings of quiz as its settings code gives them: its parameters, the questions
/// asked for, its run number (the runs of the command) and lang.
ClassSettings SettingsOf(const Quiz& quiz, Language lang);

/// A run's header on one line in lang, with no line end: the seed and the run number, the
/// parameters, the quantum and every operation's cost, so that a text that carries it
/// stands alone.
std::string RunHeaderText(const RunInfo& info, Language lang);

/// The answer as the key shows it and a student types it: "3", "removed", "1:2 1:1".
std::string AnswerText(const Question& q);

/// True when typed is the right answer to q, read as MarkAnswer (trace/Answer.h) reads it:
/// numbers as integers ("12", "12,0", "24 KB", "P2"); the end as its word in either
/// language, in any case; segments as pid:segment items separated by blanks, commas or
/// semicolons, all of them in the key's order.
bool IsRightAnswer(const Question& q, std::string_view typed);

} // namespace vorlik::trace
