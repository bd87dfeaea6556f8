// Grading a class's answers: each student's quiz rebuilt from the name, the rows that
// cannot be graded reported by line while the good ones still count.
#include <string>

#include <gtest/gtest.h>

#include "trace/Grade.h"
#include "trace/Quiz.h"
#include "trace/Replay.h"

namespace vorlik::test {
namespace {

constexpr SimParams kParams{3, 500, 40, 16};

trace::Quiz QuizOf(const std::string& name, std::uint32_t count) {
  const trace::RunInfo info{1, trace::StudentSeed(name), kParams};
  return trace::MakeQuiz(info, trace::RecordRun(info), count, name);
}

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    out += c == '"' ? "\"\"" : std::string(1, c);
  }
  return out + "\"";
}

TEST(Grade, ScoresEachStudentAgainstTheQuizOfTheName) {
  const std::string anna = "Иванова Анна";
  const std::string pat = "O'Brien, \"Pat\"";
  const trace::Quiz a = QuizOf(anna, 6);
  const trace::Quiz p = QuizOf(pat, 6);
  ASSERT_EQ(a.Questions.size(), 6u);
  ASSERT_EQ(p.Questions.size(), 6u);
  // Anna answers everything right, in any order; Pat gets 1 and 3 right, 2 wrong, skips
  // the rest.
  std::string csv = "\xEF\xBB\xBFstudent,question,answer\r\n";
  for (std::size_t i = a.Questions.size(); i-- > 0;) {
    csv += anna + "," + std::to_string(i + 1) + "," + Quoted(trace::AnswerText(a.Questions[i])) +
           "\r\n";
  }
  csv += "\r\n"; // an empty line is skipped
  std::string padded = " ";
  padded.append(trace::AnswerText(p.Questions[0])).append(" ");
  csv += Quoted(pat) + ",1," + Quoted(padded) + "\n";
  csv += Quoted(pat) + ",2,not an answer\n";
  csv += Quoted(pat) + ", 3 ," + Quoted(trace::AnswerText(p.Questions[2])) + "\n";
  const trace::GradeReport report = trace::GradeAnswers(csv, 6, kParams, 1);
  EXPECT_TRUE(report.Problems.empty()) << report.Problems[0].Message;
  ASSERT_EQ(report.Rows.size(), 2u);
  EXPECT_EQ(report.Rows[0].Student, anna);
  EXPECT_EQ(report.Rows[0].Seed, trace::StudentSeed(anna));
  EXPECT_EQ(report.Rows[0].Score, 6u);
  EXPECT_EQ(report.Rows[1].Score, 2u);
  EXPECT_EQ(report.Rows[1].Right, (std::vector<std::uint8_t>{1, 0, 1, 0, 0, 0}));
  std::string out;
  trace::AppendGradeCsv(out, report);
  EXPECT_EQ(out, "student,seed,score,out_of,q1,q2,q3,q4,q5,q6\r\n" + anna + "," +
                     std::to_string(trace::StudentSeed(anna)) + ",6,6,1,1,1,1,1,1\r\n" +
                     Quoted(pat) + "," + std::to_string(trace::StudentSeed(pat)) +
                     ",2,6,1,0,1,0,0,0\r\n");
}

// A name is graded as --student makes its run: trimmed and in NFC, so the spellings of one
// name are one student with the worksheet's seed.
TEST(Grade, NamesAreComparedNormalised) {
  const std::string composed = "\xD0\x81лкин";
  const trace::Quiz quiz = QuizOf(composed, 3);
  std::string csv = "student,question,answer\n";
  const std::string spellings[] = {composed, " \xD0\x95\xCC\x88лкин", composed + "\t"};
  for (std::size_t i = 0; i < quiz.Questions.size(); ++i) {
    csv += Quoted(spellings[i % 3]) + "," + std::to_string(i + 1) + "," +
           Quoted(trace::AnswerText(quiz.Questions[i])) + "\n";
  }
  const trace::GradeReport report = trace::GradeAnswers(csv, 3, kParams, 1);
  EXPECT_TRUE(report.Problems.empty());
  ASSERT_EQ(report.Rows.size(), 1u);
  EXPECT_EQ(report.Rows[0].Student, composed);
  EXPECT_EQ(report.Rows[0].Seed, trace::StudentSeed(composed));
  EXPECT_EQ(report.Rows[0].Score, quiz.Questions.size());
}

TEST(Grade, BadRowsAreReportedByLineAndTheGoodOnesCount) {
  const trace::Quiz q = QuizOf("Lee", 4);
  const std::string right = Quoted(trace::AnswerText(q.Questions[0]));
  const std::string csv = "student,question,answer\n" // 1
                          "Lee,1," +
                          right +
                          "\n" // 2: right
                          "Lee,1," +
                          right +
                          "\n"                    // 3: twice
                          "Lee,5,3\n"             // 4: no such question
                          "Lee,0,3\n"             // 5: no such question
                          "Lee,two,3\n"           // 6: not a number
                          "Lee,2\n"               // 7: two fields
                          ",2,3\n"                // 8: no name
                          "Lee,2,3,4\n"           // 9: four fields
                          "\"Lee,2,\"3\n"         // 10: text after a quote
                          "\"multi\nline\",2,3\n" // 11 and 12: a control in a name
                          "Lee,3,\"unclosed\n";   // 13
  const trace::GradeReport report = trace::GradeAnswers(csv, 4, kParams, 1);
  ASSERT_EQ(report.Rows.size(), 1u);
  EXPECT_EQ(report.Rows[0].Score, 1u);
  EXPECT_EQ(report.Rows[0].OutOf, 4u);
  std::vector<std::uint32_t> lines;
  for (const trace::GradeProblem& p : report.Problems) {
    lines.push_back(p.Line);
  }
  EXPECT_EQ(lines, (std::vector<std::uint32_t>{3, 4, 5, 6, 7, 8, 9, 10, 11, 13}));
  EXPECT_EQ(report.Problems[1].Message, "the quiz has no question 5 (it has 4)");
  EXPECT_EQ(report.Problems[0].Message, "question 1 of this student is answered twice");
}

TEST(Grade, AWrongHeaderGradesNothing) {
  constexpr std::string_view kHeader = "the header must be \"student,question,answer\"";
  constexpr std::string_view kCrOnly = "the line ends are CR only (as classic Mac OS wrote "
                                       "them); save the file with LF or CR LF line ends";
  const std::pair<const char*, std::string_view> cases[] = {
      {"", kHeader},
      {"name,question,answer\nLee,1,2\n", kHeader},
      {"student;question;answer\n", kHeader},
      {"student,question\nLee,1\n", kHeader},
      {"name,question\r\nLee,1\r", kHeader},
      // One long line to a reader of LF and CR LF: its line ends, not its header, are wrong.
      {"student,question,answer\rLee,1,2\rLee,2,3\r", kCrOnly},
      {"\xEF\xBB\xBFstudent,question,answer\rLee,1,2", kCrOnly},
  };
  for (const auto& [csv, message] : cases) {
    const trace::GradeReport report = trace::GradeAnswers(csv, 4, kParams, 1);
    EXPECT_TRUE(report.Rows.empty()) << csv;
    ASSERT_EQ(report.Problems.size(), 1u) << csv;
    EXPECT_EQ(report.Problems[0].Line, 1u);
    EXPECT_EQ(report.Problems[0].Message, message) << csv;
  }
}

} // namespace
} // namespace vorlik::test
