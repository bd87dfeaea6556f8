// Grading a class's answers: each student's quiz rebuilt from the name, the rows that
// cannot be graded reported by line while the good ones still count.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "log/Cp1251.h"
#include "trace/Grade.h"
#include "trace/Quiz.h"
#include "trace/Replay.h"
#include "trace/Roster.h"
#include "trace/Unicode.h"

namespace vorlik::test {
namespace {

// Shared by the quizzes built here and by the calls that grade them. With other parameters the
// same name would lead to another run and so to other answers.
constexpr SimParams kParams{3, 500, 40, 16};

// Takes the same path as a student's quiz: the name gives the seed, the seed and parameters give
// the run, and the run gives the questions. The count must equal the one passed to GradeAnswers.
trace::Quiz QuizOf(const std::string& name, std::uint32_t count) {
  const trace::RunInfo info{1, trace::StudentSeed(name), kParams};
  return trace::MakeQuiz(info, trace::RecordRun(info), count, name);
}

// Writes a CSV field in quotes with inner quotes doubled, so a comma or quote in it stays part of
// the field: O'Brien, "Pat" becomes "O'Brien, ""Pat""".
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
  // Adds the rows from question 6 down to 1. The test and the decrement are one step, so the
  // unsigned i is never used after passing zero.
  for (std::size_t i = a.Questions.size(); i-- > 0;) {
    csv += anna + "," + std::to_string(i + 1) + "," + Quoted(trace::AnswerText(a.Questions[i])) +
           "\r\n";
  }
  csv += "\r\n"; // an empty line is skipped
  // Spaces around an answer must not cost the point, nor those around the question number 3 below.
  std::string padded = " ";
  padded.append(trace::AnswerText(p.Questions[0])).append(" ");
  csv += Quoted(pat) + ",1," + Quoted(padded) + "\n";
  csv += Quoted(pat) + ",2,not an answer\n";
  csv += Quoted(pat) + ", 3 ," + Quoted(trace::AnswerText(p.Questions[2])) + "\n";
  const trace::GradeReport report = trace::GradeAnswers(csv, 6, kParams, 1);
  // The message reads Problems[0] only when the check fails, and then the list has an entry.
  EXPECT_TRUE(report.Problems.empty()) << report.Problems[0].Message;
  ASSERT_EQ(report.Rows.size(), 2u);
  // Rows keep the order in which students first appear. Sorting by bytes would put Pat first, as
  // Cyrillic letters in UTF-8 come after "O".
  EXPECT_EQ(report.Rows[0].Student, anna);
  EXPECT_EQ(report.Rows[0].Seed, trace::StudentSeed(anna));
  EXPECT_EQ(report.Rows[0].Score, 6u);
  EXPECT_EQ(report.Rows[1].Score, 2u);
  // A skipped question gives 0 just like a wrong one, so the score is the sum of this list.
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
      {"student;question\n", kHeader},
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

namespace vorlik::test {
namespace {

/// UTF-8 text in code page 1251, as a spreadsheet in a Russian locale saves it.
std::string ToCp1251(std::string_view utf8) {
  std::vector<char32_t> points;
  EXPECT_TRUE(trace::DecodeUtf8(utf8, points));
  std::string out;
  for (const char32_t cp : points) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    const auto* at = std::find(kCp1251High.begin(), kCp1251High.end(), static_cast<char16_t>(cp));
    EXPECT_NE(at, kCp1251High.end()) << static_cast<std::uint32_t>(cp);
    out.push_back(static_cast<char>(0x80 + (at - kCp1251High.begin())));
  }
  return out;
}

/// How a student writes the key's answer.
enum class Spelling { AsTheKey, English, Russian, Blank };

std::string Spelled(const trace::Question& q, Spelling how) {
  const std::string key = trace::AnswerText(q);
  if (how == Spelling::Blank) {
    return {};
  }
  if (how == Spelling::AsTheKey) {
    return key;
  }
  const bool ru = how == Spelling::Russian;
  switch (q.Type) {
  case trace::AnswerType::Number:
    if (q.Kind == trace::QuestionKind::NextTurn) {
      return (ru ? "процесс " : "P") + key;
    }
    if (q.Kind == trace::QuestionKind::FreeAfter) {
      return key + (ru ? " Кбайт" : " KB");
    }
    return key + (ru ? ",0" : ".00");
  case trace::AnswerType::Text:
    return q.Text == "finished" ? (ru ? "Завершил работу" : "FINISHED")
                                : (ru ? "удален" : "Removed");
  case trace::AnswerType::Segments: {
    std::string out;
    for (const trace::SegmentRef& s : q.Segments) {
      out += (out.empty() ? ""
              : ru        ? "; "
                          : ", ") +
             std::to_string(s.Pid) + " : " + std::to_string(s.Segment);
    }
    return out;
  }
  }
  return key;
}

/// The report in short: "NAME SCORE/OUT_OF" or "NAME absent" per row, then "line L: MESSAGE"
/// per problem, then the encoding and the delimiter.
std::string Summary(const trace::GradeReport& r) {
  std::string out;
  for (const trace::GradeRow& row : r.Rows) {
    out.append(row.Student);
    if (row.Absent) {
      out.append(" absent; ");
      continue;
    }
    out.append(" ").append(std::to_string(row.Score)).append("/");
    out.append(std::to_string(row.OutOf)).append("; ");
  }
  for (const trace::GradeProblem& p : r.Problems) {
    out += "line " + std::to_string(p.Line) + ": " + p.Message + "; ";
  }
  return out + std::string(trace::AnswersEncodingName(r.Encoding)) + " " + r.Delimiter;
}

// Each name variant, answer spelling, encoding and delimiter, graded against a roster of
// two: every written name is either the roster's (and then all its answers count) or an
// error that names the closest roster name; nobody is graded against another's run.
TEST(Grade, ReadsEachSpellingEncodingAndDelimiterAgainstTheRoster) {
  const std::string alena = "Алёна Ёлкина";
  const std::string anna = "Anna";
  const trace::RosterReadResult read = trace::ReadRoster(alena + "\n" + anna + "\n");
  ASSERT_TRUE(read.Ok());
  const trace::GradeSettings settings{4, kParams, 1, &read.Students};
  enum class Encoding { Utf8, Utf8Bom, Cp1251 };
  struct Written {
    std::string Name; ///< as written in the file
    std::string Quiz; ///< whose quiz the answers are the key of
    Spelling How;
  };
  struct Case {
    const char* What;
    Encoding Enc;
    std::string Header; ///< with its delimiter
    std::vector<Written> Rows;
    std::string Expected;
  };
  const std::string bothRight = alena + " 4/4; " + anna + " 4/4; ";
  const Case cases[] = {
      {"UTF-8, commas",
       Encoding::Utf8,
       "student,question,answer",
       {{alena, alena, Spelling::AsTheKey}, {anna, anna, Spelling::English}},
       bothRight + "UTF-8 ,"},
      {"a byte-order mark, semicolons, the header in another case",
       Encoding::Utf8Bom,
       "Student;Question;Answer",
       {{alena, alena, Spelling::Russian}, {anna, anna, Spelling::English}},
       bothRight + "UTF-8 with a byte-order mark ;"},
      {"CP1251, semicolons",
       Encoding::Cp1251,
       "student;question;answer",
       {{alena, alena, Spelling::Russian}, {anna, anna, Spelling::AsTheKey}},
       bothRight + "CP1251 ;"},
      {"CP1251, commas, the header in capitals",
       Encoding::Cp1251,
       "STUDENT , QUESTION , ANSWER",
       {{anna, anna, Spelling::English}, {alena, alena, Spelling::Russian}},
       bothRight + "CP1251 ,"},
      {"blanks around a name, a decomposed ё",
       Encoding::Utf8,
       "student,question,answer",
       {{" Але\xCC\x88на \xD0\x95\xCC\x88лкина\xC2\xA0", alena, Spelling::English},
        {"Anna ", anna, Spelling::Russian}},
       bothRight + "UTF-8 ,"},
      {"a change of case",
       Encoding::Utf8,
       "student,question,answer",
       {{"anna", anna, Spelling::AsTheKey}, {alena, alena, Spelling::AsTheKey}},
       alena + " 4/4; " + anna +
           " absent; line 2: the name \"anna\" is not on the roster; the closest name there is "
           "\"Anna\" (line 2); no row of this name is graded; UTF-8 ,"},
      {"е for ё",
       Encoding::Cp1251,
       "student;question;answer",
       {{"Алена Елкина", alena, Spelling::AsTheKey}},
       alena + " absent; " + anna +
           " absent; line 2: the name \"Алена Елкина\" is not on the roster; the closest name "
           "there is \"" +
           alena + "\" (line 1); no row of this name is graded; CP1251 ;"},
      {"the answers template, filled in for one",
       Encoding::Utf8Bom,
       "student,question,answer",
       {{alena, alena, Spelling::Blank}, {anna, anna, Spelling::AsTheKey}},
       alena + " absent; " + anna + " 4/4; UTF-8 with a byte-order mark ,"},
      {"a name on no roster",
       Encoding::Utf8,
       "student,question,answer",
       {{"Zed", anna, Spelling::AsTheKey}, {anna, anna, Spelling::AsTheKey}},
       alena + " absent; " + anna +
           " 4/4; line 2: the name \"Zed\" is not on the roster; the closest name there is "
           "\"Anna\" (line 2); no row of this name is graded; UTF-8 ,"},
  };
  for (const Case& c : cases) {
    const char d = c.Header.find(';') != std::string::npos ? ';' : ',';
    std::string csv = c.Header + "\r\n";
    for (const Written& w : c.Rows) {
      const trace::Quiz quiz = QuizOf(w.Quiz, 4);
      ASSERT_EQ(quiz.Questions.size(), 4u);
      for (const trace::Question& q : quiz.Questions) {
        csv +=
            Quoted(w.Name) + d + std::to_string(q.Number) + d + Quoted(Spelled(q, w.How)) + "\r\n";
      }
      // Blank lines, and lines of empty fields as spreadsheets save them, are skipped.
      csv += std::string("\r\n") + d + d + "\r\n";
    }
    if (c.Enc == Encoding::Cp1251) {
      csv = ToCp1251(csv);
    }
    if (c.Enc == Encoding::Utf8Bom) {
      csv = "\xEF\xBB\xBF" + csv;
    }
    EXPECT_EQ(Summary(trace::GradeAnswers(csv, settings)), c.Expected) << c.What;
  }
}

// The bounds of a file that is not an answers file stop the reading at the line where they
// are passed, and the report says it is not complete.
TEST(Grade, StopsAtItsBounds) {
  const std::string longField(trace::kMaxAnswerField + 1, '7');
  struct Case {
    std::string Csv;
    std::uint32_t Line;
    std::string Message;
  };
  const Case cases[] = {
      {std::string(trace::kMaxAnswerField + 10, '\0'), 1,
       "the line is longer than 1,048,576 bytes; this is not an answers file"},
      {"student,question,answer\nLee,1,2\nLee,2,\"" + longField + "\"\n", 3,
       "a field is longer than 1,048,576 bytes; the answers are not read past it"},
      {"student,question,answer\n" + std::string(trace::kMaxAnswerRows + 1, '\n'),
       trace::kMaxAnswerRows + 2,
       "the answers have more than 100,000 rows; they are not read past this line"},
  };
  for (const Case& c : cases) {
    const trace::GradeReport report = trace::GradeAnswers(c.Csv, 4, kParams, 1);
    EXPECT_FALSE(report.Complete);
    ASSERT_EQ(report.Problems.size(), 1u);
    EXPECT_EQ(report.Problems[0].Line, c.Line);
    EXPECT_EQ(report.Problems[0].Message, c.Message);
  }
  // A field of exactly the bound is read; the file is read as a stream, in chunks.
  std::string csv = "student,question,answer\nLee,1," + longField.substr(1) + "\n";
  std::size_t at = 0;
  const trace::AnswerSource source = [&](char* buffer, std::size_t size) {
    const std::size_t n = std::min<std::size_t>({size, 1000, csv.size() - at});
    std::copy_n(csv.data() + at, n, buffer);
    at += n;
    return n;
  };
  const trace::GradeReport report = trace::GradeAnswers(source, {4, kParams, 1, nullptr});
  EXPECT_TRUE(report.Complete);
  EXPECT_TRUE(report.Problems.empty());
  ASSERT_EQ(report.Rows.size(), 1u);
  EXPECT_EQ(report.Rows[0].Answers[0].Mark, trace::AnswerMark::Wrong);
  EXPECT_EQ(report.Rows[0].Answers[0].Text.size(), trace::kMaxShownAnswer + 3); // and "…"
}

// The detail and the marks write outside text so that a spreadsheet keeps it as text, and
// the detail names what each answer was.
TEST(Grade, DetailAndSpreadsheetSafeCells) {
  const std::string name = "=HYPERLINK(\"http://x\")";
  const trace::Quiz q = QuizOf(name, 3);
  ASSERT_EQ(q.Questions.size(), 3u);
  const std::string csv = "student,question,answer\n" + Quoted(name) + ",1," +
                          Quoted(trace::AnswerText(q.Questions[0])) + "\n" + Quoted(name) +
                          ",2,-1\n" + Quoted(name) + ",3,@what\n";
  const trace::GradeReport report = trace::GradeAnswers(csv, 3, kParams, 1);
  ASSERT_TRUE(report.Problems.empty());
  const std::string seed = std::to_string(trace::StudentSeed(name));
  const std::string cell = "\"'=HYPERLINK(\"\"http://x\"\")\"";
  std::string marks;
  trace::AppendGradeCsv(marks, report);
  EXPECT_EQ(marks, "student,seed,score,out_of,q1,q2,q3\r\n" + cell + "," + seed + ",1,3,1,0,0\r\n");
  std::string detail;
  trace::AppendGradeDetailCsv(detail, report, trace::kRussianCsv);
  const auto kind = [&](int i) {
    return std::string(trace::QuestionKindName(q.Questions[i].Kind));
  };
  const auto expected = [&](int i) { return trace::AnswerText(q.Questions[i]); };
  // "-1" reads as a number, and is no list of segments.
  const std::string secondNote =
      q.Questions[1].Type == trace::AnswerType::Number ? "wrong" : "unreadable";
  EXPECT_EQ(detail, "\xEF\xBB\xBFstudent;seed;question;kind;given;expected;mark;note\r\n" + cell +
                        ";" + seed + ";1;" + kind(0) + ";" + expected(0) + ";" + expected(0) +
                        ";1;right\r\n" + cell + ";" + seed + ";2;" + kind(1) + ";'-1;" +
                        expected(1) + ";0;" + secondNote + "\r\n" + cell + ";" + seed + ";3;" +
                        kind(2) + ";'@what;" + expected(2) + ";0;unreadable\r\n");
}

} // namespace
} // namespace vorlik::test
