// The Moodle writer: questions that stand alone, category records, XML that always parses
// whatever a name holds, and the refusal of a quiz that Moodle's importer would roll back.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/trace/Runs.h"
#include "trace/ClassDir.h"
#include "trace/Moodle.h"
#include "trace/Quiz.h"
#include "trace/Unicode.h"

namespace vorlik::test {
namespace {

using trace::Language;

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

// Each question holds the run's header and every log line from 1 through its own, so that
// it can be shown alone; nothing refers to another question.
TEST(Moodle, EachQuestionStandsAlone) {
  const RecordedRun run = Record({1, 138, {2, 500, 30, 16}});
  const trace::Quiz quiz = trace::MakeQuiz(run.Info, run.Events, 8, "Anna");
  ASSERT_EQ(trace::MoodleProblem(quiz), "");
  for (const Language lang : {Language::English, Language::Russian}) {
    std::string xml;
    trace::AppendMoodleXml(xml, quiz, run.Events, lang);
    const std::string header = trace::RunHeaderText(run.Info, lang);
    EXPECT_EQ(Count(xml, "<p>" + header), quiz.Questions.size());
    EXPECT_EQ(Count(xml, "previous"), 0u);
    EXPECT_EQ(Count(xml, "прежних"), 0u);
    std::size_t at = 0;
    for (const trace::Question& q : quiz.Questions) {
      at = xml.find("<questiontext", at);
      const std::size_t end = xml.find("</questiontext>", at);
      const std::string text = xml.substr(at, end - at);
      std::string last = " ";
      last += std::to_string(q.ShownThrough);
      last += "  ";
      EXPECT_NE(text.find("  1  "), std::string::npos) << q.Number;
      EXPECT_NE(text.find(last), std::string::npos) << q.Number;
      // One line end per log line, and the two of the element's own layout.
      EXPECT_EQ(Count(text, "\n"), q.ShownThrough + 2) << q.Number;
      at = end;
    }
  }
  EXPECT_EQ(trace::RunHeaderText(run.Info, Language::English),
            "Seed 138, run 1: 2 processes, max duration 500 ms, memory 30 KB, max segment 16 "
            "KB; quantum 25; costs: create 12, kill 12, select 8, take off the processor 8, load "
            "a segment 12, swap out 12, new segment 6, delete a segment 6, read 8, write 12.");
}

// A text that XML cannot carry never reaches the file: U+FFFE, controls and bytes that
// are not UTF-8 become U+FFFD, and ]]> cannot close a CDATA section early.
TEST(Moodle, TheFileAlwaysParses) {
  const RecordedRun run = Record({1, 138, {2, 500, 30, 16}});
  trace::Quiz quiz = trace::MakeQuiz(run.Info, run.Events, 3);
  quiz.Student = "A\xEF\xBF\xBE\x01]]>\xC3 \xEF\xBF\xBF&";
  std::string xml;
  trace::AppendMoodleXml(xml, quiz, run.Events, Language::English);
  std::vector<char32_t> cps;
  ASSERT_TRUE(trace::DecodeUtf8(xml, cps));
  for (const char32_t cp : cps) {
    EXPECT_FALSE(cp == 0xFFFE || cp == 0xFFFF || (cp < 0x20 && cp != '\n'))
        << static_cast<unsigned>(cp);
  }
  EXPECT_NE(xml.find("A\xEF\xBF\xBD\xEF\xBF\xBD]]&gt;\xEF\xBF\xBD \xEF\xBF\xBD&amp;"),
            std::string::npos);
  EXPECT_EQ(Count(xml, "]]>"), 2 * quiz.Questions.size()); // the CDATA ends only
}

TEST(Moodle, ACategoryPathDoublesItsSlashes) {
  std::string xml;
  const std::array<std::string, 4> levels = {"$course$", "top", "Lab", "05 A/B <x> & y"};
  trace::AppendMoodleCategory(xml, levels);
  EXPECT_EQ(xml,
            "  <question type=\"category\">\n"
            "    <category><text>$course$/top/Lab/05 A//B &lt;x&gt; &amp; y</text></category>\n"
            "    <info format=\"html\"><text></text></info>\n"
            "  </question>\n");
}

// A multiple choice with one choice makes Moodle's importer roll back the whole import, so
// the writer refuses the quiz and writes nothing.
TEST(Moodle, RefusesAMultipleChoiceOfOneChoice) {
  const RecordedRun run = Record({1, 138, {2, 500, 30, 16}});
  trace::Quiz quiz = trace::MakeQuiz(run.Info, run.Events, 8);
  trace::Question* multi = nullptr;
  for (trace::Question& q : quiz.Questions) {
    if (!q.SegmentChoices.empty() || !q.PidChoices.empty()) {
      multi = &q;
      break;
    }
  }
  ASSERT_NE(multi, nullptr);
  if (!multi->SegmentChoices.empty()) {
    multi->SegmentChoices.resize(1);
  } else {
    multi->PidChoices.resize(1);
  }
  std::string named = "question ";
  named += std::to_string(multi->Number);
  named += " (";
  named += trace::QuestionKindName(multi->Kind);
  named += ")";
  EXPECT_NE(trace::MoodleProblem(quiz).find(named), std::string::npos)
      << trace::MoodleProblem(quiz);
  std::string xml = "kept";
  EXPECT_THROW(trace::AppendMoodleXml(xml, quiz, run.Events, Language::Russian),
               trace::MoodleError);
  EXPECT_EQ(xml, "kept");
}

TEST(ClassDir, SafeFileNames) {
  struct Case {
    std::string Name;
    std::string Safe;
  };
  const Case cases[] = {
      {"Иванова Анна", "Иванова_Анна"},
      {"../../etc/passwd", "_.._etc_passwd"},
      {".hidden", "hidden"},
      {"...", "student"},
      {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
      {"name.", "name"},
      {"tab\there\x01", "tab_here_"},
      {std::string(70, 'x'), std::string(60, 'x')},
      {std::string(59, 'x') + "Ё", std::string(59, 'x')}, // cut at a character's boundary
      {"\xC3", "_"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trace::SafeFileName(c.Name), c.Safe) << c.Name;
  }
  const trace::RosterEntry anna{7, "Anna", 0};
  EXPECT_EQ(trace::StudentFileStem(anna, 2), "07-Anna");
  EXPECT_EQ(trace::StudentFileStem(anna, 3), "007-Anna");
  const trace::RosterReadResult r = trace::ReadRoster(std::string(120, '\n') + "Anna\n");
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(trace::LineDigits(r.Students), 3u);
}

} // namespace
} // namespace vorlik::test
