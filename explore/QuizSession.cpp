/*
 * Asks a quiz about a recorded run and uncovers the run as the answers come in. Start builds the
 * questions from the whole run and opens the first; Answer marks the open question and uncovers
 * the run through the next one's line; GoTo and Next move on and end the quiz after the last.
 * Reveal turns a question index into a limit on the RunSession, which is borrowed by pointer while
 * a quiz is active. Mask works out what the views must hide from the questions still unanswered.
 */
#include "explore/QuizSession.h"

#include <algorithm>

#include "explore/Glossary.h"

namespace vorlik::explore {

std::string ChoiceLabel(const AnswerChoice& choice, trace::Language lang) {
  switch (choice.What) {
  case AnswerChoice::Of::Process:
    return Fill(QuizTerm(QuizWord::Process).In(lang), {std::to_string(choice.Pid)});
  case AnswerChoice::Of::Segment:
    return Fill(QuizTerm(QuizWord::ProcessSegment).In(lang),
                {std::to_string(choice.Pid), std::to_string(choice.Segment)});
  case AnswerChoice::Of::End:
    break;
  }
  return std::string(
      QuizTerm(choice.End == trace::EndKind::Removed ? QuizWord::Removed : QuizWord::Finished)
          .In(lang));
}

// A text is hidden because its event is listed, or because it states totals of a listed process.
// KindHasPid comes first, so event.Pid counts only for kinds that carry one.
bool QuizMask::HidesWhy(std::size_t index, const TraceEvent& event) const {
  return std::binary_search(WhyOf.begin(), WhyOf.end(), index) ||
         (KindHasPid(event.Kind) && StatesTotals(event) &&
          std::binary_search(TotalsOf.begin(), TotalsOf.end(), event.Pid));
}

bool StatesTotals(const TraceEvent& event) {
  switch (event.Kind) {
  case EventKind::Turn:
  case EventKind::QuantumUsed:
  case EventKind::Finished:
  case EventKind::KillDone:
    return true;
  default:
    return false;
  }
}

void HideMasked(trace::Timeline& timeline, const QuizMask& mask) {
  // The size test keeps resize from growing the lane. With 20 entries and FreeFrom 11, entries 0
  // to 10 stay.
  if (mask.Free && mask.FreeFrom < timeline.Memory.size()) {
    timeline.Memory.resize(mask.FreeFrom);
  }
}

QuizMask QuizSession::Mask() const {
  QuizMask mask;
  if (!Active()) {
    return mask;
  }
  mask.Stats = true;
  for (std::size_t i = 0; i < Quiz_.Questions.size(); ++i) {
    const trace::Question& q = Quiz_.Questions[i];
    if (Marks_[i] != Mark::Unanswered) {
      continue;
    }
    if (q.Kind == trace::QuestionKind::FreeAfter) {
      // The questions go by line: the first one unanswered hides the counter from its line.
      mask.FreeFrom = mask.Free ? std::min<std::size_t>(mask.FreeFrom, q.Line - 1) : q.Line - 1;
      mask.Free = true;
      mask.WhyOf.push_back(q.Line - 1);
    } else if (!trace::IsLineQuestion(q.Kind)) {
      mask.TotalsOf.push_back(q.Pid);
    }
  }
  // HidesWhy uses binary_search, which needs both lists sorted; unique then drops neighbours that
  // repeat, so {9, 4, 4} becomes {4, 9}.
  std::sort(mask.WhyOf.begin(), mask.WhyOf.end());
  mask.WhyOf.erase(std::unique(mask.WhyOf.begin(), mask.WhyOf.end()), mask.WhyOf.end());
  std::sort(mask.TotalsOf.begin(), mask.TotalsOf.end());
  mask.TotalsOf.erase(std::unique(mask.TotalsOf.begin(), mask.TotalsOf.end()), mask.TotalsOf.end());
  return mask;
}

bool QuizSession::Start(RunSession& run, std::uint32_t count) {
  if (count < trace::kMinQuestions || count > trace::kMaxQuestions || !run.HasRun() ||
      run.WholeSize() == 0) {
    return false;
  }
  // The checks come first, so a refused start leaves a running quiz as it is. An accepted one
  // releases the earlier quiz's run before Run_ is replaced.
  Stop();
  // The quiz is made from the whole run, whatever was shown before.
  run.ShowThrough(std::nullopt);
  Run_ = &run;
  Quiz_ = trace::MakeQuiz(run.Info(), run.Shown(), count);
  Marks_.assign(Quiz_.Questions.size(), Mark::Unanswered);
  Current_.reset();
  Finished_ = false;
  GoTo(0);
  return true;
}

void QuizSession::Stop() {
  if (Run_ == nullptr) {
    return;
  }
  Run_->ShowThrough(std::nullopt);
  Run_ = nullptr;
  Current_.reset();
}

// Drops the pointer with no call on the run, so a limit already set there stays until something
// else lifts it, as SetRun does.
void QuizSession::Abandon() {
  Run_ = nullptr;
  Current_.reset();
}

Mark QuizSession::MarkOf(std::size_t index) const {
  return index < Marks_.size() ? Marks_[index] : Mark::Unanswered;
}

Mark QuizSession::Answer(std::size_t index, std::string_view typed) {
  if (index >= Marks_.size()) {
    return Mark::Unanswered;
  }
  // Tested before Active because marks outlive the quiz: an answered question still reports its
  // mark after Stop.
  if (Marks_[index] != Mark::Unanswered) {
    return Marks_[index];
  }
  if (!Active() || Current_ != index) {
    return Mark::Unanswered;
  }
  Marks_[index] = trace::IsRightAnswer(Quiz_.Questions[index], typed) ? Mark::Right : Mark::Wrong;
  // The run moves ahead while this question stays open, since GoTo is what advances Current_.
  // After the last question the index is past the end and the whole run is shown.
  Reveal(index + 1);
  return Marks_[index];
}

bool QuizSession::GoTo(std::size_t index) {
  if (!Active() || index > Quiz_.Questions.size()) {
    return false;
  }
  // Going back to an answered question passes this check too, and Reveal then sets the run back to
  // that question's limit.
  for (std::size_t k = 0; k < index; ++k) {
    if (Marks_[k] == Mark::Unanswered) {
      return false;
    }
  }
  if (index == Quiz_.Questions.size()) {
    Finished_ = true;
    Stop();
    return true;
  }
  Current_ = index;
  Reveal(index);
  return true;
}

bool QuizSession::Next() {
  return Current_ && GoTo(*Current_ + 1);
}

int QuizSession::Score() const {
  return static_cast<int>(std::count(Marks_.begin(), Marks_.end(), Mark::Right));
}

// Uses Run_ without a test, so callers must check Active first, as Answer and GoTo do.
void QuizSession::Reveal(std::size_t index) {
  if (index >= Quiz_.Questions.size()) {
    Run_->ShowThrough(std::nullopt);
    return;
  }
  Run_->ShowThrough(Quiz_.Questions[index].ShownThrough);
}

std::size_t QuizSession::ShownThrough(std::size_t index) const {
  return index < Quiz_.Questions.size() ? Quiz_.Questions[index].ShownThrough : Quiz_.Lines;
}

AnswerInput QuizSession::Input(std::size_t index) const {
  if (index >= Quiz_.Questions.size()) {
    return AnswerInput::Number;
  }
  const trace::Question& q = Quiz_.Questions[index];
  // PidChoices is looked at before Type, and Choices keeps the same order, so a question with
  // processes to choose from does not also offer segments.
  if (!q.PidChoices.empty() || q.Kind == trace::QuestionKind::End) {
    return AnswerInput::Choice;
  }
  if (q.Type == trace::AnswerType::Segments) {
    return AnswerInput::Segments;
  }
  return AnswerInput::Number;
}

bool QuizSession::OneChoice(std::size_t index) const {
  return Input(index) == AnswerInput::Choice ||
         (index < Quiz_.Questions.size() &&
          Quiz_.Questions[index].Kind == trace::QuestionKind::FaultNext);
}

std::vector<AnswerChoice> QuizSession::Choices(std::size_t index) const {
  std::vector<AnswerChoice> choices;
  if (index >= Quiz_.Questions.size()) {
    return choices;
  }
  const trace::Question& q = Quiz_.Questions[index];
  for (const std::int32_t pid : q.PidChoices) {
    choices.push_back(
        {.What = AnswerChoice::Of::Process, .Pid = pid, .Answer = std::to_string(pid)});
  }
  for (const std::string_view name : q.EndChoices) {
    // A name other than the one for Removed is taken as Finished; the choice's Answer keeps the
    // name as given.
    const trace::EndKind end = name == trace::EndName(trace::EndKind::Removed)
                                   ? trace::EndKind::Removed
                                   : trace::EndKind::Finished;
    choices.push_back({.What = AnswerChoice::Of::End, .End = end, .Answer = std::string(name)});
  }
  if (q.PidChoices.empty() && q.Type == trace::AnswerType::Segments) {
    for (const trace::SegmentRef& r : q.SegmentChoices) {
      choices.push_back({.What = AnswerChoice::Of::Segment,
                         .Pid = r.Pid,
                         .Segment = r.Segment,
                         .Answer = std::to_string(r.Pid) + ":" + std::to_string(r.Segment)});
    }
  }
  return choices;
}

std::string QuizSession::Heading(std::size_t index, trace::Language lang) const {
  if (index >= Quiz_.Questions.size()) {
    return {};
  }
  const trace::Question& q = Quiz_.Questions[index];
  const std::string number = std::to_string(q.Number);
  const std::string count = std::to_string(Quiz_.Questions.size());
  if (trace::IsLineQuestion(q.Kind)) {
    return Fill(QuizTerm(QuizWord::AfterLine).In(lang), {number, count, std::to_string(q.Line)});
  }
  return Fill(QuizTerm(QuizWord::AboutWholeRun).In(lang), {number, count});
}

std::string QuizSession::Explanation(std::size_t index, trace::Language lang) const {
  // MarkOf gives Unanswered for an index past the end, so this one test also guards the indexing
  // below.
  if (MarkOf(index) == Mark::Unanswered) {
    return {};
  }
  return Quiz_.Questions[index].ExplanationIn(lang);
}

std::string QuizSession::Key(std::size_t index) const {
  if (MarkOf(index) == Mark::Unanswered) {
    return {};
  }
  return trace::AnswerText(Quiz_.Questions[index]);
}

trace::Handout PrintHandout(const RunSession& run, const QuizSession& quiz, std::uint32_t count,
                            trace::Language lang) {
  if (quiz.Active()) {
    // The open index is zero-based, hence open + 1 below: with index 2 open, 3 is passed.
    const std::size_t open = quiz.Current().value_or(0);
    return trace::MakeHandout(quiz.Quiz(), run.Shown(), lang, open + 1);
  }
  if (!run.HasRun() || run.ShownSize() == 0) {
    return {};
  }
  if (count < trace::kMinQuestions || count > trace::kMaxQuestions) {
    count = trace::kDefaultQuestions;
  }
  const trace::Quiz asked = trace::MakeQuiz(run.Info(), run.Shown(), count);
  return trace::MakeHandout(asked, run.Shown(), lang);
}

} // namespace vorlik::explore
