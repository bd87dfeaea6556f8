// The quiz session: one answer per question, the run shown through the open question's line
// until it is answered, and the score.
#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explore/QuizSession.h"
#include "tests/trace/Runs.h"

namespace vorlik::explore {
namespace {

/// A run with a quiz of every kind of question.
struct QuizFixture : ::testing::Test {
  QuizFixture() : Run(test::Record({1, 7, {10, 500, 60, 16}})) {
    Session.SetRun(trace::RunOrigin{Run.Info, false}, Run.Events);
  }
  /// A wrong answer to q: the right one, changed.
  static std::string WrongAnswer(const trace::Question& q) {
    if (q.Type == trace::AnswerType::Text) {
      return q.Text == "finished" ? "removed" : "finished";
    }
    if (q.Type == trace::AnswerType::Number) {
      return std::to_string(q.Value + 1);
    }
    return "0:0";
  }

  test::RecordedRun Run;
  RunSession Session;
  QuizSession Quiz;
};

TEST_F(QuizFixture, AsksTheRunnersQuestions) {
  ASSERT_TRUE(Quiz.Start(Session, 12));
  const trace::Quiz expected = trace::MakeQuiz(Run.Info, Run.Events, 12);
  ASSERT_EQ(Quiz.QuestionCount(), expected.Questions.size());
  for (std::size_t i = 0; i < expected.Questions.size(); ++i) {
    EXPECT_EQ(Quiz.Quiz().Questions[i].TextEn, expected.Questions[i].TextEn);
    EXPECT_EQ(Quiz.ShownThrough(i), expected.Questions[i].ShownThrough);
  }
}

TEST_F(QuizFixture, ShowsTheRunThroughTheOpenQuestionUntilAnswered) {
  ASSERT_TRUE(Quiz.Start(Session, 20));
  const std::size_t count = Quiz.QuestionCount();
  ASSERT_GT(count, 2u);
  int right = 0;
  for (std::size_t i = 0; i < count; ++i) {
    ASSERT_EQ(Quiz.Current(), i);
    const trace::Question& q = Quiz.Quiz().Questions[i];
    EXPECT_EQ(Session.ShownSize(), q.ShownThrough) << "question " << i;
    // Nothing of the answer before it is given, and no later question may be answered.
    EXPECT_EQ(Quiz.Explanation(i, trace::Language::English), "");
    EXPECT_EQ(Quiz.Key(i), "");
    if (i + 1 < count) {
      EXPECT_EQ(Quiz.Answer(i + 1, trace::AnswerText(Quiz.Quiz().Questions[i + 1])),
                Mark::Unanswered);
      EXPECT_FALSE(Quiz.GoTo(i + 1));
    }
    const bool answerRight = i % 2 == 0;
    const Mark mark = Quiz.Answer(i, answerRight ? trace::AnswerText(q) : WrongAnswer(q));
    EXPECT_EQ(mark, answerRight ? Mark::Right : Mark::Wrong) << "question " << i;
    right += answerRight ? 1 : 0;
    // One answer per question: a second one gives the first one's mark.
    EXPECT_EQ(Quiz.Answer(i, answerRight ? WrongAnswer(q) : trace::AnswerText(q)), mark);
    EXPECT_EQ(Quiz.Key(i), trace::AnswerText(q));
    EXPECT_EQ(Quiz.Explanation(i, trace::Language::Russian), q.ExplanationRu);
    // Answered: the run through the next question's line, or whole after the last.
    EXPECT_EQ(Session.ShownSize(),
              i + 1 < count ? Quiz.Quiz().Questions[i + 1].ShownThrough : Run.Events.size());
    EXPECT_EQ(Quiz.Score(), right);
    ASSERT_TRUE(Quiz.Next());
  }
  EXPECT_TRUE(Quiz.Finished());
  EXPECT_FALSE(Quiz.Active());
  EXPECT_EQ(Quiz.Current(), std::nullopt);
  EXPECT_FALSE(Session.Limited());
  EXPECT_EQ(Quiz.Score(), right);
}

/// The text of a handout's pages, one row after another (the footers left out), with each
/// run of blanks as one: the log's numbers take the width of the lines shown, and so does
/// its wrapping.
std::string TextOf(const trace::Handout& handout) {
  std::string text;
  for (const trace::HandoutPage& page : handout.Pages) {
    for (const trace::HandoutRow& row : page.Rows) {
      for (const char c : row.Text + '\n') {
        const bool blank = c == ' ' || c == '\n';
        if (!blank || (!text.empty() && text.back() != ' ')) {
          text.push_back(blank ? ' ' : c);
        }
      }
    }
  }
  return text;
}

std::ptrdiff_t BoxesOf(const trace::Handout& handout) {
  std::ptrdiff_t boxes = 0;
  for (const trace::HandoutPage& page : handout.Pages) {
    boxes += std::count_if(page.Rows.begin(), page.Rows.end(), [](const trace::HandoutRow& r) {
      return r.Style == trace::HandoutStyle::Box;
    });
  }
  return boxes;
}

// What a print shows: without a quiz, the handout of the quiz the count asks for; during a
// quiz, the handout of the questions through the open one only, whose text begins the whole
// quiz's handout, so that no later line or question is printed before it is shown.
TEST_F(QuizFixture, PrintsTheHandoutThroughTheOpenQuestion) {
  const trace::Language en = trace::Language::English;
  const auto handoutOf = [&](std::uint32_t count) {
    return trace::MakeHandout(trace::MakeQuiz(Run.Info, Run.Events, count), Run.Events, en);
  };
  EXPECT_EQ(PrintHandout(Session, Quiz, 7, en), handoutOf(7));
  for (const std::uint32_t outOfRange : {0u, trace::kMaxQuestions + 1}) {
    EXPECT_EQ(PrintHandout(Session, Quiz, outOfRange, en), handoutOf(trace::kDefaultQuestions));
  }
  EXPECT_TRUE(PrintHandout(RunSession{}, Quiz, 7, en).Pages.empty());

  ASSERT_TRUE(Quiz.Start(Session, 12));
  const trace::Handout whole = handoutOf(12);
  const std::string wholeText = TextOf(whole);
  for (std::size_t i = 0; i < Quiz.QuestionCount(); ++i) {
    for (const bool answered : {false, true}) {
      // Answered, the run is shown through the next question's line; the print still ends
      // with the open question.
      const trace::Handout printed = PrintHandout(Session, Quiz, 7, en);
      const std::string text = TextOf(printed);
      EXPECT_TRUE(wholeText.starts_with(text)) << "question " << i << ":\n" << text;
      EXPECT_EQ(BoxesOf(printed), static_cast<std::ptrdiff_t>(i + 1)) << "question " << i;
      EXPECT_EQ(printed.Pages.back().Rows.back().Style, trace::HandoutStyle::Box);
      if (!answered) {
        Quiz.Answer(i, trace::AnswerText(Quiz.Quiz().Questions[i]));
      }
    }
    ASSERT_TRUE(Quiz.Next());
  }
  // After the quiz, the whole quiz's handout again.
  EXPECT_EQ(PrintHandout(Session, Quiz, 12, en), whole);
}

TEST_F(QuizFixture, StopShowsTheWholeRun) {
  ASSERT_TRUE(Quiz.Start(Session, 5));
  EXPECT_TRUE(Session.Limited());
  Quiz.Stop();
  EXPECT_FALSE(Quiz.Active());
  EXPECT_FALSE(Quiz.Finished());
  EXPECT_FALSE(Session.Limited());
  EXPECT_EQ(Quiz.Answer(0, "1"), Mark::Unanswered);
}

TEST_F(QuizFixture, RefusesWhatItCannotAsk) {
  EXPECT_FALSE(Quiz.Start(Session, 0));
  EXPECT_FALSE(Quiz.Start(Session, trace::kMaxQuestions + 1));
  RunSession empty;
  EXPECT_FALSE(Quiz.Start(empty, 10));
  EXPECT_FALSE(Quiz.Active());
  EXPECT_FALSE(Session.Limited());
}

// The choices type exactly the answers that the runner's --grade accepts.
TEST_F(QuizFixture, ChoicesTypeTheAnswers) {
  ASSERT_TRUE(Quiz.Start(Session, trace::kMaxQuestions));
  bool sawChoice = false;
  bool sawSegments = false;
  bool sawEnd = false;
  for (std::size_t i = 0; i < Quiz.QuestionCount(); ++i) {
    const trace::Question& q = Quiz.Quiz().Questions[i];
    const std::vector<AnswerChoice> choices = Quiz.Choices(i);
    switch (Quiz.Input(i)) {
    case AnswerInput::Number:
      EXPECT_TRUE(choices.empty());
      break;
    case AnswerInput::Choice: {
      sawChoice = true;
      int right = 0;
      for (const AnswerChoice& c : choices) {
        right += trace::IsRightAnswer(q, c.Answer) ? 1 : 0;
        sawEnd = sawEnd || c.What == AnswerChoice::Of::End;
      }
      EXPECT_EQ(right, 1) << "question " << i;
      EXPECT_TRUE(Quiz.OneChoice(i));
      break;
    }
    case AnswerInput::Segments: {
      sawSegments = true;
      // One segment to tick only where the key is always one segment.
      EXPECT_EQ(Quiz.OneChoice(i), q.Kind == trace::QuestionKind::FaultNext) << "question " << i;
      for (const trace::SegmentRef& r : q.Segments) {
        const std::string answer = std::to_string(r.Pid) + ":" + std::to_string(r.Segment);
        EXPECT_TRUE(std::any_of(choices.begin(), choices.end(),
                                [&](const AnswerChoice& c) { return c.Answer == answer; }))
            << "question " << i << " offers " << answer;
      }
      break;
    }
    }
  }
  EXPECT_TRUE(sawChoice);
  EXPECT_TRUE(sawSegments);
  EXPECT_TRUE(sawEnd);
}

TEST_F(QuizFixture, LabelsTheChoicesAndTheQuestions) {
  using trace::Language;
  const AnswerChoice process{.What = AnswerChoice::Of::Process, .Pid = 3, .Answer = "3"};
  const AnswerChoice segment{
      .What = AnswerChoice::Of::Segment, .Pid = 1, .Segment = 2, .Answer = "1:2"};
  const AnswerChoice removed{
      .What = AnswerChoice::Of::End, .End = trace::EndKind::Removed, .Answer = "removed"};
  EXPECT_EQ(ChoiceLabel(process, Language::English), "Process 3");
  EXPECT_EQ(ChoiceLabel(segment, Language::Russian), "Процесс 1, сегмент 2");
  EXPECT_EQ(ChoiceLabel(removed, Language::Russian), "удалён принудительно (removed)");
  ASSERT_TRUE(Quiz.Start(Session, trace::kMaxQuestions));
  const std::size_t last = Quiz.QuestionCount() - 1;
  const trace::Question& first = Quiz.Quiz().Questions[0];
  ASSERT_TRUE(trace::IsLineQuestion(first.Kind));
  ASSERT_FALSE(trace::IsLineQuestion(Quiz.Quiz().Questions[last].Kind));
  const std::string count = std::to_string(Quiz.QuestionCount());
  EXPECT_EQ(Quiz.Heading(0, Language::English),
            "Question 1 of " + count + ", after line " + std::to_string(first.Line));
  EXPECT_EQ(Quiz.Heading(last, Language::Russian),
            "Вопрос " + count + " из " + count + ", обо всём прогоне");
}

/// The phrases of the Why texts that state a process's totals.
constexpr const char* kTotalsPhrases[] = {"turnaround is", "its total of", "has now used",
                                          "used so far"};

// While a question waits for its answer, nothing the session shows under its mask gives the
// answer away, nor that of a later question: through every kind, on runs of every shape, the
// counter at and after a free-after line is hidden wherever it shows (the map, the memory
// lane) and so is that line's Why; the Why texts of a process asked about state none of its
// totals; the statistics are hidden from the start to the end. The hidden parts did hold the
// answers.
TEST(QuizMask, HidesEveryAnswerUntilItIsAnswered) {
  std::set<trace::QuestionKind> kinds;
  bool leakedUnmasked = false;
  for (const test::RecordedRun& run : test::VariedRuns(2)) {
    RunSession session(trace::RunOrigin{run.Info, false}, run.Events);
    QuizSession quiz;
    EXPECT_FALSE(quiz.Mask().Any());
    ASSERT_TRUE(quiz.Start(session, trace::kMaxQuestions));
    // What the session shows now, against the questions from the first one not answered.
    const auto check = [&](std::size_t from) {
      const QuizMask mask = quiz.Mask();
      EXPECT_TRUE(mask.Stats);
      const std::span<const TraceEvent> shown = session.Shown();
      trace::Timeline timeline = session.Timeline();
      HideMasked(timeline, mask);
      for (std::size_t k = from; k < quiz.QuestionCount(); ++k) {
        const trace::Question& q = quiz.Quiz().Questions[k];
        const std::string where = test::RunName(run.Info.Seed, run.Info.Params) + ", question " +
                                  std::to_string(q.Number) + " (" +
                                  std::string(trace::QuestionKindName(q.Kind)) + ")";
        for (std::size_t j = 0; j < shown.size(); ++j) {
          const bool whyShown = !mask.HidesWhy(j, shown[j]);
          if (q.Kind == trace::QuestionKind::FreeAfter && j + 1 >= q.Line) {
            EXPECT_FALSE(whyShown || !mask.HidesFree(j) || j < timeline.Memory.size())
                << where << ": the counter of line " << j + 1;
            const std::string why = session.Explain(j, trace::Language::English);
            leakedUnmasked =
                leakedUnmasked || why.find(std::to_string(q.Value)) != std::string::npos;
          }
          if (!trace::IsLineQuestion(q.Kind) && shown[j].Pid == q.Pid &&
              KindHasPid(shown[j].Kind)) {
            const std::string why = session.Explain(j, trace::Language::English);
            for (const char* phrase : kTotalsPhrases) {
              const bool states = why.find(phrase) != std::string::npos;
              EXPECT_FALSE(states && whyShown) << where << ", line " << j + 1 << ": " << why;
              leakedUnmasked = leakedUnmasked || states;
            }
          }
        }
      }
    };
    for (std::size_t i = 0; i < quiz.QuestionCount(); ++i) {
      kinds.insert(quiz.Quiz().Questions[i].Kind);
      check(i);
      ASSERT_NE(quiz.Answer(i, trace::AnswerText(quiz.Quiz().Questions[i])), Mark::Unanswered);
      // Answered, the run shows up to the next question.
      check(i + 1);
      quiz.Next();
    }
    EXPECT_TRUE(quiz.Finished());
    EXPECT_FALSE(quiz.Mask().Any());
  }
  EXPECT_EQ(kinds.size(), trace::kStandardQuestionKindCount);
  EXPECT_TRUE(leakedUnmasked);
}

} // namespace
} // namespace vorlik::explore

namespace vorlik::explore {
namespace {

// The explorer and the page mark typed answers through the session, so they read an
// answer as the grader does: "12,0", "24 KB", "5 : 3" are right where the key is 12, 24,
// 5:3.
TEST_F(QuizFixture, ReadsAnswersAsTheGraderDoes) {
  ASSERT_TRUE(Quiz.Start(Session, 20));
  for (std::size_t i = 0; i < Quiz.QuestionCount(); ++i) {
    const trace::Question& q = Quiz.Quiz().Questions[i];
    std::string typed = trace::AnswerText(q);
    if (q.Kind == trace::QuestionKind::FreeAfter) {
      typed += " Кбайт";
    } else if (q.Kind == trace::QuestionKind::NextTurn) {
      typed = "P" + typed;
    } else if (q.Type == trace::AnswerType::Number) {
      typed += ",0";
    } else if (q.Type == trace::AnswerType::Text) {
      typed = q.Text == "finished" ? "Завершил работу" : "удалён";
    } else {
      for (std::size_t at = typed.find(':'); at != std::string::npos;
           at = typed.find(':', at + 3)) {
        typed.replace(at, 1, " : ");
      }
    }
    EXPECT_EQ(Quiz.Answer(i, typed), Mark::Right) << "'" << typed << "'";
    ASSERT_TRUE(Quiz.Next());
  }
  EXPECT_EQ(Quiz.Score(), Quiz.QuestionCount());
}

} // namespace
} // namespace vorlik::explore
