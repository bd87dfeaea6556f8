// Answers read as students write them: units, decimal commas, the word for a process,
// blanks around a colon, the end words in both languages; what cannot be read is
// "unreadable", never a silent wrong.
#include <string>

#include <gtest/gtest.h>

#include "trace/Answer.h"
#include "trace/Quiz.h"

namespace vorlik::test {
namespace {

using trace::AnswerMark;
using trace::AnswerType;
using trace::Question;
using trace::QuestionKind;

Question NumberQuestion(QuestionKind kind, std::int64_t value) {
  Question q;
  q.Kind = kind;
  q.Type = AnswerType::Number;
  q.Value = value;
  return q;
}

TEST(Answer, ReadsWhatStudentsWrite) {
  const Question free = NumberQuestion(QuestionKind::FreeAfter, 24);
  const Question next = NumberQuestion(QuestionKind::NextTurn, 2);
  const Question cpu = NumberQuestion(QuestionKind::Cpu, 12);
  Question finished;
  finished.Kind = QuestionKind::End;
  finished.Type = AnswerType::Text;
  finished.Text = "finished";
  Question removed = finished;
  removed.Text = "removed";
  Question swapped;
  swapped.Kind = QuestionKind::SwappedOut;
  swapped.Type = AnswerType::Segments;
  swapped.Segments = {{5, 3}, {1, 0}};
  struct Case {
    const Question* Q;
    std::string Typed;
    AnswerMark Mark;
  };
  const Case cases[] = {
      // Numbers: a zero fraction after a comma or a point; a unit for the counter.
      {&cpu, "12", AnswerMark::Right},
      {&cpu, "12,0", AnswerMark::Right},
      {&cpu, "12.00", AnswerMark::Right},
      {&cpu, " 12 ", AnswerMark::Right},
      {&cpu,
       "\xC2\xA0"
       "12",
       AnswerMark::Right}, // a no-break space, as spreadsheets write
      {&cpu, "12,5", AnswerMark::Wrong},
      {&cpu, "13", AnswerMark::Wrong},
      {&cpu, "99999999999999999999999", AnswerMark::Wrong},
      {&cpu, "12 KB", AnswerMark::Wrong}, // a unit the question does not have
      {&cpu, "twelve", AnswerMark::Unreadable},
      {&cpu, "12 13", AnswerMark::Unreadable},
      {&cpu, "12,", AnswerMark::Unreadable},
      {&cpu, "", AnswerMark::Blank},
      {&cpu, " \t", AnswerMark::Blank},
      {&free, "24 KB", AnswerMark::Right},
      {&free, "24kb", AnswerMark::Right},
      {&free, "24 Кбайт", AnswerMark::Right},
      {&free, "24 КБАЙТ", AnswerMark::Right},
      {&free, "24 Кб", AnswerMark::Right},
      {&free, "24,0 KB", AnswerMark::Right},
      {&free, "24 MB", AnswerMark::Unreadable},
      {&free, "P24", AnswerMark::Wrong},
      // A process: its number, or with the word for it.
      {&next, "2", AnswerMark::Right},
      {&next, "P2", AnswerMark::Right},
      {&next, "p 2", AnswerMark::Right},
      {&next, "Process 2", AnswerMark::Right},
      {&next, "процесс 2", AnswerMark::Right},
      {&next, "Процесс 2", AnswerMark::Right},
      {&next, "П2", AnswerMark::Right},
      {&next, "P3", AnswerMark::Wrong},
      {&next, "2 KB", AnswerMark::Wrong},
      {&next, "P2 KB", AnswerMark::Unreadable},
      {&next, "Q2", AnswerMark::Unreadable},
      // The end words in either language, in any case, ё or е.
      {&finished, "finished", AnswerMark::Right},
      {&finished, "FINISHED", AnswerMark::Right},
      {&finished, "завершил работу", AnswerMark::Right},
      {&finished, "Завершил  работу", AnswerMark::Right},
      {&finished, "removed", AnswerMark::Wrong},
      {&finished, "удалён", AnswerMark::Wrong},
      {&finished, "done", AnswerMark::Unreadable},
      {&removed, "removed", AnswerMark::Right},
      {&removed, "Удалён", AnswerMark::Right},
      {&removed, "удален", AnswerMark::Right},
      {&removed, "УДАЛЁН", AnswerMark::Right},
      {&removed, "удалён принудительно", AnswerMark::Right},
      {&removed, "finished", AnswerMark::Wrong},
      // Segments: blanks around the colon, commas or semicolons between the items.
      {&swapped, "5:3 1:0", AnswerMark::Right},
      {&swapped, "5 : 3, 1 : 0", AnswerMark::Right},
      {&swapped, "5:3;1:0", AnswerMark::Right},
      {&swapped, "1:0 5:3", AnswerMark::Wrong}, // the order counts
      {&swapped, "5:3", AnswerMark::Wrong},
      {&swapped, "5:3 1:0 1:0", AnswerMark::Wrong},
      {&swapped, "5:3 1", AnswerMark::Unreadable},
      {&swapped, "5-3 1:0", AnswerMark::Unreadable},
      {&swapped, ",", AnswerMark::Unreadable},
      // Bytes that are not UTF-8 cannot be read.
      {&cpu, "12\xFF", AnswerMark::Unreadable},
      {&removed, "\xD1", AnswerMark::Unreadable},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trace::MarkAnswer(*c.Q, c.Typed), c.Mark)
        << "'" << c.Typed << "' is " << trace::AnswerMarkName(trace::MarkAnswer(*c.Q, c.Typed));
    EXPECT_EQ(trace::IsRightAnswer(*c.Q, c.Typed), c.Mark == AnswerMark::Right) << c.Typed;
  }
}

} // namespace
} // namespace vorlik::test
