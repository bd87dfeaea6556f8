// Quizzes: every answer against its definition on real runs, the fixed choice of the
// questions, the staged worksheet and the checking of typed answers.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/trace/Runs.h"
#include "trace/Explain.h"
#include "trace/Quiz.h"
#include "trace/Stats.h"

namespace vorlik::test {
namespace {

using trace::AnswerType;
using trace::Question;
using trace::QuestionKind;
using trace::SegmentRef;

// The search includes `from` itself, so callers pass the index after the line asked about. When
// none of the kinds occurs, the result is events.size(), which must be ruled out before it is used
// as an index.
std::size_t FirstAfter(const std::vector<TraceEvent>& events, std::size_t from,
                       std::initializer_list<EventKind> kinds) {
  for (std::size_t i = from; i < events.size(); ++i) {
    if (std::find(kinds.begin(), kinds.end(), events[i].Kind) != kinds.end()) {
      return i;
    }
  }
  return events.size();
}

// Picks the counter that a numeric process question asks for. A kind without a counter gives -1,
// so a comparison with a real count fails instead of passing by accident. QuestionKind::End
// belongs to that group, because its answer is a word that the caller compares itself.
std::int64_t StatOf(const trace::ProcessStats& p, QuestionKind kind) {
  switch (kind) {
  case QuestionKind::Turnaround:
    return p.Turnaround;
  case QuestionKind::Waiting:
    return p.Waiting;
  case QuestionKind::Cpu:
    return p.Cpu;
  case QuestionKind::Turns:
    return p.Turns;
  case QuestionKind::Faults:
    return p.Faults;
  default:
    return -1;
  }
}

/// The processes created through events[index] and not yet gone.
std::set<std::int32_t> InSystemAfter(const std::vector<TraceEvent>& events, std::size_t index) {
  // The event at index counts too, so index must be below events.size(). Passing the index of the
  // last shown line gives what a student can work out at that point.
  std::set<std::int32_t> pids;
  for (std::size_t i = 0; i <= index; ++i) {
    if (events[i].Kind == EventKind::Create) {
      pids.insert(events[i].Pid);
    } else if (events[i].Kind == EventKind::KillDone) {
      // Only KillDone takes a process out. One that has been marked for removal but not yet
      // dequeued still counts as being in the system.
      pids.erase(events[i].Pid);
    }
  }
  return pids;
}

// Each answer is what its definition says, computed here from the events and the
// statistics; the line questions do not show their answer; the order and the staging hold.
// Each is worth asking: a choice among two or more processes or segments that exist, never
// the same answer about the same event twice, and never right with every box ticked.
TEST(Quiz, AnswersFollowTheirDefinitions) {
  // Both totals gather over all the runs and are checked after the loop, since a single run need
  // not hold every kind of question or a process that was passed over.
  std::set<QuestionKind> seen;
  int passedOver = 0;
  for (const RecordedRun& run : VariedRuns(4)) {
    const auto& events = run.Events;
    const std::string name = RunName(run.Info.Seed, run.Info.Params);
    const trace::RunStats stats = trace::ComputeStats(run.Info, events);
    const trace::Quiz quiz = trace::MakeQuiz(run.Info, events, 50);
    ASSERT_LE(quiz.Questions.size(), 50u) << name;
    // A run of one process has no next-turn question and few distinct counters to ask.
    if (events.size() >= 60 && run.Info.Params.ProcessCount >= 2) {
      EXPECT_EQ(quiz.Questions.size(), 50u) << name;
    }
    EXPECT_EQ(quiz.Lines, events.size());
    std::uint32_t lastLine = 0;
    bool processPart = false;
    // Holds the indices of the turn events already asked about. Two questions at different lines
    // before the same turn would have the same answer, and comparing line numbers would not reveal
    // that.
    std::set<std::size_t> nextTurns;
    // Shared by the swapped-out and the fault questions of one quiz. The fault entries carry a
    // prefix, because both kinds write their answers as the same pid:segment text.
    std::set<std::string> answers;
    // The line of the latest free-after question, counted from 1, so that 0 can mean there has
    // been none yet.
    std::size_t lastFree = 0;
    for (std::size_t n = 0; n < quiz.Questions.size(); ++n) {
      const Question& q = quiz.Questions[n];
      const std::string where = name + ", question " + std::to_string(q.Number);
      seen.insert(q.Kind);
      EXPECT_EQ(q.Number, n + 1);
      // A round trip: the text printed as the answer must be accepted when it is typed back,
      // whatever the answer's type.
      EXPECT_TRUE(trace::IsRightAnswer(q, trace::AnswerText(q))) << where;
      EXPECT_FALSE(q.TextEn.empty() || q.TextRu.empty() || q.ExplanationEn.empty() ||
                   q.ExplanationRu.empty())
          << where;
      if (!trace::IsLineQuestion(q.Kind)) {
        // Never reset within a quiz, so a line question that follows any process question fails
        // the check below.
        processPart = true;
        EXPECT_EQ(q.ShownThrough, events.size()) << where;
        const auto p = std::find_if(stats.Processes.begin(), stats.Processes.end(),
                                    [&](const auto& s) { return s.Pid == q.Pid; });
        ASSERT_NE(p, stats.Processes.end()) << where;
        if (q.Kind == QuestionKind::End) {
          // How a process ended is answered by a word, held in Text. The other process questions
          // are answered by a number, held in Value.
          EXPECT_EQ(q.Text, trace::EndName(p->End)) << where;
        } else {
          EXPECT_EQ(q.Value, StatOf(*p, q.Kind)) << where;
        }
        continue;
      }
      EXPECT_FALSE(processPart) << where << ": a line question after the process questions";
      // Equal lines are allowed here, as different kinds may be asked after the same line. Only
      // going backwards is an error.
      EXPECT_GE(q.Line, lastLine) << where;
      lastLine = q.Line;
      EXPECT_EQ(q.ShownThrough, q.Line) << where;
      ASSERT_TRUE(q.Line >= 1 && q.Line <= events.size()) << where;
      const std::size_t l = q.Line - 1;
      switch (q.Kind) {
      case QuestionKind::NextTurn: {
        // A process gets the processor either by a fresh turn or by being resumed, so whichever
        // comes first decides the answer.
        const std::size_t t = FirstAfter(events, l + 1, {EventKind::Turn, EventKind::Resumed});
        ASSERT_LT(t, events.size()) << where;
        EXPECT_EQ(q.Value, events[t].Pid) << where;
        // The select that names it comes after the line.
        EXPECT_GT(t - 1, l) << where;
        EXPECT_NE(std::find(q.PidChoices.begin(), q.PidChoices.end(), events[t].Pid),
                  q.PidChoices.end())
            << where;
        // Asked with at least two processes in the system, and it offers those alone.
        const std::set<std::int32_t> present = InSystemAfter(events, l);
        EXPECT_GE(present.size(), 2u) << where;
        // The choices are capped at twelve: with 5 processes present all 5 are offered, with 15
        // only 12. The check above makes sure that the right one is among them even when the list
        // is cut.
        EXPECT_EQ(q.PidChoices.size(), std::min<std::size_t>(present.size(), 12)) << where;
        for (const std::int32_t pid : q.PidChoices) {
          EXPECT_TRUE(present.contains(pid)) << where << ": process " << pid;
        }
        // insert reports false when the index is already in the set, which is how a repeated turn
        // is found.
        EXPECT_TRUE(nextTurns.insert(t).second) << where << ": that turn was asked already";
        // The key explains the select, a process passed over after a removal included.
        const std::string select =
            trace::Explain(run.Info, events, t - 1, trace::Language::English);
        // The explanation must contain the text for event t - 1 word for word, so a change in the
        // wording of Explain has to reach the quiz through the same function.
        EXPECT_NE(q.ExplanationEn.find(select), std::string::npos) << where;
        passedOver += select.find("passed over") != std::string::npos ? 1 : 0;
        break;
      }
      case QuestionKind::FreeAfter:
        // The answer is the counter as it stands once the event of the line itself has taken
        // effect.
        EXPECT_EQ(q.Value, events[l].FreeKb) << where;
        // The counter changed, or was set, since the last free-after question.
        if (lastFree != 0) {
          bool set = false;
          for (std::size_t i = lastFree; i <= l; ++i) {
            set = set || events[i].FreeKb != events[i - 1].FreeKb ||
                  events[i].Kind == EventKind::SegmentCreated ||
                  events[i].Kind == EventKind::SegmentSwapped ||
                  events[i].Kind == EventKind::SegmentDeleted;
          }
          EXPECT_TRUE(set) << where << ": the counter of the question before";
        }
        lastFree = q.Line;
        break;
      case QuestionKind::SwappedOut: {
        // The question is put right after the shortage is reported, while the segments it swaps
        // out are still unseen.
        ASSERT_EQ(events[l].Kind, EventKind::Shortage) << where;
        std::vector<SegmentRef> swapped;
        // The victims are the unbroken row of SegmentSwapped events that follows the shortage. The
        // first event of another kind ends the row, so swaps of a later shortage are not counted
        // in.
        for (std::size_t i = l + 1;
             i < events.size() && events[i].Kind == EventKind::SegmentSwapped; ++i) {
          swapped.push_back({events[i].Pid, events[i].Segment});
        }
        // The vectors are compared in order, so the answer must list the segments in the order in
        // which they were swapped out.
        EXPECT_EQ(q.Segments, swapped) << where;
        for (const SegmentRef& r : swapped) {
          EXPECT_NE(std::find(q.SegmentChoices.begin(), q.SegmentChoices.end(), r),
                    q.SegmentChoices.end())
              << where;
        }
        // Ticking every choice is never right.
        EXPECT_GT(q.SegmentChoices.size(), swapped.size()) << where;
        EXPECT_TRUE(answers.insert(trace::AnswerText(q)).second) << where << ": asked already";
        break;
      }
      case QuestionKind::FaultNext: {
        const std::size_t f = FirstAfter(events, l + 1, {EventKind::SegmentFault});
        // A fault question needs a later fault to ask about. Stopping here also keeps events[f]
        // below within the vector.
        ASSERT_LT(f, events.size()) << where;
        ASSERT_EQ(q.Segments.size(), 1u) << where;
        EXPECT_EQ(q.Segments[0], (SegmentRef{events[f].Pid, events[f].Segment})) << where;
        EXPECT_NE(std::find(q.SegmentChoices.begin(), q.SegmentChoices.end(), q.Segments[0]),
                  q.SegmentChoices.end())
            << where;
        EXPECT_GE(q.SegmentChoices.size(), 2u) << where;
        // The prefix keeps this apart from a swapped-out answer. If 1:2 was swapped out and is
        // also the next to fault, both may be asked, but two fault questions with the answer 1:2
        // may not.
        EXPECT_TRUE(answers.insert("fault " + trace::AnswerText(q)).second)
            << where << ": asked already";
        break;
      }
      default:
        // Any other kind, such as those asked only of a variant, is a failure in a quiz on these
        // runs.
        ADD_FAILURE() << where;
      }
    }
  }
  // Guards the test itself: if some standard kind never came up in these runs, its branch above
  // would have checked nothing.
  EXPECT_EQ(seen.size(), trace::kStandardQuestionKindCount);
  EXPECT_GT(passedOver, 0);
}

// The questions come from the run's identity alone: the same run gives the same quiz, and
// another seed, run number or count another one.
TEST(Quiz, ChosenByAFixedRule) {
  const RecordedRun a = Record(kSmallRun);
  std::string first, again;
  trace::AppendQuizJson(first, trace::MakeQuiz(a.Info, a.Events, 10));
  trace::AppendQuizJson(again, trace::MakeQuiz(a.Info, a.Events, 10));
  EXPECT_EQ(first, again);
  // The same events under another identity give other questions.
  trace::RunInfo other = a.Info;
  // Only the run number changes while the events stay the same, so a difference in the questions
  // can come from the identity alone.
  other.Run = 2;
  std::string moved;
  trace::AppendQuizJson(moved, trace::MakeQuiz(other, a.Events, 10));
  // The comparison starts at the questions because the head of the JSON carries the run number and
  // would differ even if the same questions had been chosen.
  EXPECT_NE(first.substr(first.find("\"questions\"")), moved.substr(moved.find("\"questions\"")));
}

// A quiz of ten mixes its kinds and spreads its line questions over the run.
TEST(Quiz, MixesKindsOverTheRun) {
  // Twenty seeds are tried because the choice depends on the run, and one lucky run would prove
  // little.
  for (std::uint32_t seed = 0; seed < 20; ++seed) {
    const RecordedRun run = Record({1, seed, {5, 500, 60, 16}});
    const trace::Quiz quiz = trace::MakeQuiz(run.Info, run.Events, 10);
    ASSERT_EQ(quiz.Questions.size(), 10u);
    std::set<QuestionKind> kinds;
    std::vector<std::uint32_t> lines;
    for (const Question& q : quiz.Questions) {
      kinds.insert(q.Kind);
      if (trace::IsLineQuestion(q.Kind)) {
        lines.push_back(q.Line);
      }
    }
    EXPECT_GE(kinds.size(), 5u) << "seed " << seed;
    ASSERT_GE(lines.size(), 4u) << "seed " << seed;
    EXPECT_LT(lines.front(), quiz.Lines / 3) << "seed " << seed;
    EXPECT_GT(lines.back(), 2 * quiz.Lines / 3) << "seed " << seed;
    // A set drops duplicates, so equal sizes mean distinct lines. This is stricter than the order
    // check on the long quizzes, which lets two questions share a line.
    EXPECT_EQ(std::set<std::uint32_t>(lines.begin(), lines.end()).size(), lines.size())
        << "seed " << seed << ": two questions at one line";
  }
}

// Checks how typed text is read, on questions built by hand with only the type and the matching
// answer field filled in, so no run is needed.
TEST(Quiz, TypedAnswers) {
  Question number;
  number.Type = AnswerType::Number;
  number.Value = 42;
  Question end;
  end.Type = AnswerType::Text;
  end.Text = "removed";
  Question segments;
  segments.Type = AnswerType::Segments;
  // Deliberately not in ascending order: 1:2 stands before 1:1, so a checker that sorted the
  // segments first would wrongly accept the case with those two exchanged.
  segments.Segments = {{1, 2}, {1, 1}, {3, 0}};
  struct Case {
    const Question* Q;
    const char* Typed;
    bool Right;
  };
  // The long row of nines does not fit in 64 bits and must count as a wrong answer, neither
  // wrapping round to some number nor throwing. For segments, spaces and commas may both separate
  // the pairs, but a missing, repeated or incomplete pair makes the answer wrong.
  const Case cases[] = {
      {&number, "42", true},
      {&number, " 42\t", true},
      {&number, "+42", true},
      {&number, "042", true},
      {&number, "42.0", true}, // a zero fraction (MarkAnswer)
      {&number, "4 2", false},
      {&number, "", false},
      {&number, "-42", false},
      {&number, "99999999999999999999999", false},
      {&end, "removed", true},
      {&end, " Removed ", true},
      {&end, "REMOVED", true},
      {&end, "finished", false},
      {&end, "remove", false},
      {&segments, "1:2 1:1 3:0", true},
      {&segments, "1:2,1:1,3:0", true},
      {&segments, " 1:2 ,  1:1, 3:0 ", true},
      {&segments, "1:1 1:2 3:0", false}, // the order counts
      {&segments, "1:2 1:1", false},
      {&segments, "1:2 1:1 3:0 3:0", false},
      {&segments, "1:2 1:1 3", false},
      {&segments, "1-2 1:1 3:0", false},
      {&segments, "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trace::IsRightAnswer(*c.Q, c.Typed), c.Right) << "'" << c.Typed << "'";
  }
  EXPECT_EQ(trace::AnswerText(segments), "1:2 1:1 3:0");
}

// The seed of a student's run is computed from the name, so the hash has to stay fixed: changing
// it would give every student another run for the same name.
TEST(Quiz, StudentSeedsAndNames) {
  // FNV-1a's published test values.
  static_assert(trace::StudentSeed("") == 0x811C9DC5u);
  // Checked while compiling, so a broken hash stops the build. For one byte, 0x811C9DC5 XOR 0x61
  // is 0x811C9DA4, which multiplied by 16777619 modulo 2^32 gives the value here.
  static_assert(trace::StudentSeed("a") == 0xE40C292Cu);
  static_assert(trace::StudentSeed("foobar") == 0xBF9CF968u);
  // A single full stop at the end is enough to change the seed, so punctuation in a name matters.
  EXPECT_NE(trace::StudentSeed("Иванов И."), trace::StudentSeed("Иванов И"));
  struct Case {
    std::string Name;
    bool Valid;
  };
  // The pair of 200 and 201 letters pins the length limit as inclusive. The byte strings cover
  // control characters and malformed UTF-8, which must be refused before the name is used.
  const Case cases[] = {
      {"Ivanova A.", true},
      {"Иванова Анна", true},
      {"O'Brien, \"Pat\"", true},
      {"", false},
      {std::string(200, 'x'), true},
      {std::string(201, 'x'), false},
      {"tab\there", false},
      {"line\nend", false},
      {"\x7F", false},
      {"\xC3", false},             // cut short
      {"\xC0\xAF", false},         // overlong
      {"\xED\xA0\x80", false},     // a surrogate
      {"\xC2\x85", false},         // a C1 control
      {" Anna ", true},            // compared trimmed
      {"An\xEF\xBF\xBEna", false}, // a noncharacter, which XML cannot carry
      {"\xE2\x80\x8F", false},     // a bidirectional mark
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trace::IsStudentName(c.Name), c.Valid) << c.Name;
  }
}

// The worksheet shows each line of the log once, in order; each question comes right after
// the line it is asked after; the process questions after the whole log; the key only when
// asked for.
TEST(Quiz, WorksheetStagesTheLog) {
  const RecordedRun run = Record(kSmallRun);
  const trace::Quiz quiz = trace::MakeQuiz(run.Info, run.Events, 12, "Петров П.");
  // The same quiz is written without and with the key, and the staging must be the same in both.
  for (const bool answers : {false, true}) {
    std::string sheet;
    trace::AppendWorksheet(sheet, quiz, run.Events, trace::Language::English, answers);
    EXPECT_NE(sheet.find("Student: Петров П. (seed 1100 from the name)\n"), std::string::npos);
    // Both variables count what has been passed and so index what comes next: events[shown] is the
    // next log line expected and Questions[asked] the next question.
    std::uint32_t shown = 0;
    std::size_t asked = 0;
    std::size_t at = 0;
    while (at < sheet.size()) {
      const std::size_t end = sheet.find('\n', at);
      const std::string line = sheet.substr(at, end - at);
      at = end + 1;
      std::uint32_t number = 0;
      // Reading stops at the key because its explanations are indented as log lines are, and could
      // be taken for them.
      if (line.starts_with("Answer key")) {
        break;
      }
      if (line.starts_with("Question ") && line.find(": ") != std::string::npos &&
          line.find("Questions:") == std::string::npos) {
        ASSERT_LT(asked, quiz.Questions.size());
        // Holds only if the question stands after its own line and before the next one. For a
        // process question, ShownThrough is the length of the log, so the whole log must have gone
        // by.
        EXPECT_EQ(shown, quiz.Questions[asked].ShownThrough) << line;
        EXPECT_NE(line.find(quiz.Questions[asked].TextEn), std::string::npos) << line;
        // A log line starts with a space and its number. sscanf returns 1 only when it has read a
        // number, so other indented text is passed over.
        ++asked;
      } else if (line.starts_with(" ") && std::sscanf(line.c_str(), " %u  ", &number) == 1) {
        EXPECT_EQ(number, shown + 1) << line;
        EXPECT_NE(line.find(trace::LogLineText(run.Events[shown], trace::Language::English)),
                  std::string::npos)
            << line;
        shown = number;
      }
    }
    // The checks in the loop see only what is present. These two totals make sure that no question
    // and no line at the end of the log was left out.
    EXPECT_EQ(asked, quiz.Questions.size());
    EXPECT_EQ(shown, run.Events.size());
    // Works both ways: the key must be there when asked for and must be absent otherwise, so that
    // a student's sheet does not give the answers away.
    EXPECT_EQ(sheet.find("Answer key") != std::string::npos, answers);
    if (answers) {
      for (const Question& q : quiz.Questions) {
        // The leading line end ties the number to the start of a line. Without it, the search for
        // "1. " could also match inside "11. ".
        EXPECT_NE(sheet.find("\n" + std::to_string(q.Number) + ". " + trace::AnswerText(q) +
                             "\n   " + q.ExplanationEn + "\n"),
                  std::string::npos)
            << q.Number;
      }
    }
  }
  std::string russian;
  trace::AppendWorksheet(russian, quiz, run.Events, trace::Language::Russian, true);
  EXPECT_NE(russian.find("Инициализация памяти, доступно 20 Кбайт\n"), std::string::npos);
  EXPECT_NE(russian.find("Ответы\n"), std::string::npos);
}

// Pins the exact head, the ending and the line layout of the JSON, so that a renamed or reordered
// field is noticed. The quotes in the student's name check the escaping.
TEST(Quiz, JsonShape) {
  const RecordedRun run = Record({1, 138, {2, 500, 30, 16}});
  const trace::Quiz quiz = trace::MakeQuiz(run.Info, run.Events, 10, "A \"quoted\" name");
  std::string json;
  trace::AppendQuizJson(json, quiz);
  EXPECT_TRUE(json.starts_with("{\"format\":\"vorlik-quiz/1\",\"seed\":138,\"run\":1,"
                               "\"processes\":2,\"max_duration\":500,\"memory_kb\":30,"
                               "\"max_segment_kb\":16,\"student\":\"A \\\"quoted\\\" name\","
                               "\"lines\":76,\"questions\":[\n"))
      << json.substr(0, 200);
  EXPECT_TRUE(json.ends_with("}\n]}\n"));
  // One question per line.
  EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 2 + 10);
}

// A variant's quiz: its own kinds where its model has them, with the process kinds; each
// placed-at answer is the base of the segment that the next line creates, each
// scheduler-next answer the process that the next select gives a turn, offered among those
// in the system; the answers read as a student types them.
TEST(Quiz, AVariantAsksItsModelsQuestions) {
  // scheduler, quantum, dispatch, memory, fit
  const Model kModels[] = {
      {Scheduler::RoundRobin, std::nullopt, DispatchRule::Design, MemoryRule::Sound,
       FitRule::First},
      {Scheduler::RoundRobin, std::nullopt, DispatchRule::Design, MemoryRule::Sound, FitRule::Next},
      {Scheduler::RoundRobin, std::nullopt, DispatchRule::Design, MemoryRule::Sound, FitRule::Best},
      {Scheduler::RoundRobin, std::nullopt, DispatchRule::Design, MemoryRule::Sound,
       FitRule::Worst},
      {Scheduler::Fcfs, std::nullopt, DispatchRule::Design, MemoryRule::Design, FitRule::First},
      {Scheduler::Sjf, std::nullopt, DispatchRule::Design, MemoryRule::Design, FitRule::First},
      {Scheduler::Srtf, 10, DispatchRule::Design, MemoryRule::Design, FitRule::First},
      {Scheduler::Sjf, std::nullopt, DispatchRule::Sound, MemoryRule::Sound, FitRule::Best},
  };
  // Gathered over all the models, since no round-robin model may ask scheduler-next and no model
  // with the design's memory rule may ask placed-at.
  std::set<QuestionKind> seen;
  for (const Model& model : kModels) {
    ASSERT_TRUE(trace::VariantHasQuiz(model));
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      const SimParams params{6, 400, 50, 14};
      const RecordedRun run = Record({1, seed, params, Normalized(model, params)});
      const trace::Quiz quiz = trace::MakeQuiz(run.Info, run.Events, 30);
      const trace::RunStats stats = trace::ComputeStats(run.Info, run.Events);
      ASSERT_FALSE(quiz.Questions.empty());
      for (const Question& q : quiz.Questions) {
        const std::string where =
            "seed " + std::to_string(seed) + " " + std::string(NameOf(model.Sched)) + "/" +
            std::string(NameOf(model.Fit)) + ", question " + std::to_string(q.Number);
        seen.insert(q.Kind);
        EXPECT_TRUE(trace::IsRightAnswer(q, trace::AnswerText(q))) << where;
        switch (q.Kind) {
        case QuestionKind::PlacedAt: {
          ASSERT_EQ(model.Memory, MemoryRule::Sound) << where;
          ASSERT_LT(q.Line, run.Events.size()) << where;
          const TraceEvent& e = run.Events[q.Line];
          EXPECT_EQ(e.Kind, EventKind::SegmentCreated) << where;
          EXPECT_EQ(q.Value, e.BaseKb) << where;
          EXPECT_EQ(q.ShownThrough, q.Line) << where;
          EXPECT_NE(q.TextEn.find("segment " + std::to_string(e.Segment) + " of " +
                                  std::to_string(e.SizeKb) + " KB"),
                    std::string::npos)
              << where << ": " << q.TextEn;
          // A unit after the number is accepted, in Russian too, but the prefix of a process is
          // not: P12 names a process and not a base of 12 KB.
          EXPECT_TRUE(trace::IsRightAnswer(q, std::to_string(e.BaseKb) + " Кбайт")) << where;
          EXPECT_FALSE(trace::IsRightAnswer(q, "P" + std::to_string(e.BaseKb))) << where;
          break;
        }
        case QuestionKind::SchedulerNext: {
          ASSERT_NE(model.Sched, Scheduler::RoundRobin) << where;
          ASSERT_LT(q.Line + 1, run.Events.size()) << where;
          // The two events after the shown line must be the select and then the turn it leads to.
          // The answer is taken from the select, which the student has not seen yet.
          EXPECT_EQ(run.Events[q.Line].Kind, EventKind::Select) << where;
          EXPECT_EQ(run.Events[q.Line + 1].Kind, EventKind::Turn) << where;
          EXPECT_EQ(q.Value, run.Events[q.Line].Pid) << where;
          // Line - 1 is the index of the last shown event. The choices must equal the whole set,
          // because six processes at most stay below the cap of twelve.
          const std::set<std::int32_t> present = InSystemAfter(run.Events, q.Line - 1);
          EXPECT_EQ(std::set<std::int32_t>(q.PidChoices.begin(), q.PidChoices.end()), present)
              << where;
          EXPECT_GE(q.PidChoices.size(), 2u) << where;
          EXPECT_NE(q.TextEn.find(NameOf(model.Sched)), std::string::npos) << where;
          EXPECT_TRUE(trace::IsRightAnswer(q, "Process " + std::to_string(q.Value))) << where;
          // A number with a memory unit is wrong even when the number matches, since the question
          // asks for a process.
          EXPECT_FALSE(trace::IsRightAnswer(q, std::to_string(q.Value) + " KB")) << where;
          break;
        }
        case QuestionKind::Turnaround:
        case QuestionKind::Waiting:
        case QuestionKind::Cpu:
        case QuestionKind::Turns:
        case QuestionKind::Faults: {
          const auto p = std::find_if(stats.Processes.begin(), stats.Processes.end(),
                                      [&](const trace::ProcessStats& s) { return s.Pid == q.Pid; });
          ASSERT_NE(p, stats.Processes.end()) << where;
          EXPECT_EQ(q.Value, StatOf(*p, q.Kind)) << where;
          break;
        }
        default:
          // How a process ended is not in the list above, so that question also fails here, as do
          // the line questions of the standard quiz.
          ADD_FAILURE() << where << ": " << trace::QuestionKindName(q.Kind)
                        << " is not a variant's kind";
        }
      }
      // The same run, the same quiz.
      EXPECT_EQ(trace::MakeQuiz(run.Info, run.Events, 30).Questions.size(), quiz.Questions.size());
    }
  }
  // Without these two checks the test would still pass if the variants were asked nothing but
  // process questions.
  EXPECT_TRUE(seen.contains(QuestionKind::PlacedAt));
  EXPECT_TRUE(seen.contains(QuestionKind::SchedulerNext));
}

} // namespace
} // namespace vorlik::test
