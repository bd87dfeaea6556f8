#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Trace.h"
#include "explore/RunSession.h"
#include "trace/Handout.h"
#include "trace/Quiz.h"
#include "trace/Stats.h"
#include "trace/Timeline.h"

namespace vorlik::explore {

/// How a question is answered.
enum class AnswerInput : std::uint8_t {
  Choice,   ///< one of Choices()
  Segments, ///< some of Choices(), ticked in order
  Number,   ///< a typed whole number
};

/// One thing a question offers to choose.
struct AnswerChoice {
  enum class Of : std::uint8_t { Process, Segment, End } What = Of::Process;
  std::int32_t Pid = 0;      ///< Process, Segment
  std::uint32_t Segment = 0; ///< Segment
  trace::EndKind End{};      ///< End
  std::string Answer;        ///< what the choice types: "3", "1:2", "finished"
};

/// What choice says in lang: "Process 3", "Process 1, segment 2", "finished" (the
/// glossary's quiz words).
std::string ChoiceLabel(const AnswerChoice& choice, trace::Language lang);

/// What the views of a quiz's run hide while a question waits for its answer, so that none
/// shows the answer or gives it away at a glance. Plain values, so that every front end can
/// ask them; empty (nothing hidden) outside a quiz.
struct QuizMask {
  /// The statistics, their table and their totals: hidden from the start of the quiz to its
  /// end (they would state the process questions' answers, or figures of a cut run).
  bool Stats = false;
  /// The free-memory counter and the memory in use at and after event FreeFrom (the map's
  /// caption, the memory lane): free-after, from its line's event.
  bool Free = false;
  std::size_t FreeFrom = 0;
  /// The events whose Why text is hidden, ascending: free-after, its line's event.
  std::vector<std::size_t> WhyOf;
  /// The processes whose totals are hidden, ascending: the Why texts of their events that
  /// state them (StatesTotals). A question about the whole process.
  std::vector<std::int32_t> TotalsOf;

  /// True when the counter (and the memory in use) of events[index] is hidden.
  bool HidesFree(std::size_t index) const { return Free && index >= FreeFrom; }
  /// True when the Why text of event, events[index], is hidden.
  bool HidesWhy(std::size_t index, const TraceEvent& event) const;
  /// True when something is hidden.
  bool Any() const { return Stats || Free || !WhyOf.empty() || !TotalsOf.empty(); }

  friend bool operator==(const QuizMask&, const QuizMask&) = default;
};

/// True for the events whose Why text states a total of their process: the time it has used
/// so far (turn, quantum used, finished) or its turnaround (kill-done).
bool StatesTotals(const TraceEvent& event);

/// timeline without what mask hides: the memory lane ends before the first event whose
/// counter is hidden.
void HideMasked(trace::Timeline& timeline, const QuizMask& mask);

/// The mark of a question.
enum class Mark : std::int8_t { Unanswered = -1, Wrong = 0, Right = 1 };

/// A quiz about the run of a RunSession, as both explorers ask it (trace::MakeQuiz, the
/// questions of "vorlik-cli --quiz N"). While question i is open the run is shown only
/// through its line; each question takes one answer, the first; once it is answered, its
/// explanation and key may be read and the run is shown through the next question's line
/// (whole after the last). At the end the whole run returns.
class QuizSession {
public:
  /// Starts a quiz of count questions (trace::kMinQuestions to kMaxQuestions) about the run
  /// of run, shown whole, and opens the first question. False (and nothing changes) for a
  /// count outside the range, or no run, or one without events. run must outlive the quiz
  /// (until Stop).
  bool Start(RunSession& run, std::uint32_t count);
  /// Ends the quiz: the whole run is shown again. The quiz and its marks stay readable.
  void Stop();
  /// Forgets the session without touching it, for when it shows another run now.
  void Abandon();
  /// True from Start to Stop, the end of the last question or Abandon.
  bool Active() const { return Run_ != nullptr; }

  const trace::Quiz& Quiz() const { return Quiz_; }
  std::size_t QuestionCount() const { return Quiz_.Questions.size(); }
  /// The open question; none before the start and after the end.
  std::optional<std::size_t> Current() const { return Current_; }
  /// True once the last question has been left: the score is final.
  bool Finished() const { return Finished_; }

  /// Answers question index with typed (trace::IsRightAnswer) and, for the open question,
  /// shows the run through the next one's line. A question takes one answer: a later one
  /// gives the first one's mark. Unanswered for a question that is not open or answered.
  Mark Answer(std::size_t index, std::string_view typed);
  Mark MarkOf(std::size_t index) const;
  /// Opens question index (QuestionCount(): the end, with the whole run) once every
  /// question before it is answered; false when refused.
  bool GoTo(std::size_t index);
  /// GoTo the question after the open one.
  bool Next();
  /// The number of right answers so far.
  int Score() const;

  /// The line that the run is shown through for question index (its ShownThrough).
  std::size_t ShownThrough(std::size_t index) const;
  /// How question index is answered, and what it offers.
  AnswerInput Input(std::size_t index) const;
  /// True when question index takes exactly one of its choices, however they are offered: a
  /// process, an end, or the one segment of the first fault after the line.
  bool OneChoice(std::size_t index) const;
  std::vector<AnswerChoice> Choices(std::size_t index) const;
  /// "Question 3 of 10, after line 41" or "Question 9 of 10, about the whole run", in lang.
  std::string Heading(std::size_t index, trace::Language lang) const;
  /// What the views hide now: from the start to the end of the quiz the statistics, and
  /// whatever gives away the answer of a question not yet answered: the open one, the next
  /// once the open one is answered (the run is then shown through the next one's line), and
  /// any later one whose answer the run shown already holds (a process that has ended, a
  /// counter asked about again at the same line). Empty when the quiz is not active.
  QuizMask Mask() const;

  /// The explanation of question index in lang, and its answer as the key gives it; empty
  /// until it is answered.
  std::string Explanation(std::size_t index, trace::Language lang) const;
  std::string Key(std::size_t index) const;

private:
  /// Shows the run through what question index may see: its line, or whole at the end.
  void Reveal(std::size_t index);

  RunSession* Run_ = nullptr;
  trace::Quiz Quiz_;
  std::vector<Mark> Marks_;
  std::optional<std::size_t> Current_;
  bool Finished_ = false;
};

/// The handout that a print of the explorer shows, in lang, with no answer in it. While quiz
/// is active: its questions through the open one, with the log staged through their lines
/// (nothing that the run does not show yet). Otherwise: the handout of a quiz of count
/// questions about the shown run (trace::kDefaultQuestions for a count out of range), as
/// "vorlik-cli --quiz count --handout" writes it for that run. Empty without a run.
trace::Handout PrintHandout(const RunSession& run, const QuizSession& quiz, std::uint32_t count,
                            trace::Language lang);

} // namespace vorlik::explore
