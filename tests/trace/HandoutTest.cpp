// The handout's layout: the wrapping of its rows, the staging of the log per question over
// the pages, and the key's answers kept out of the handout.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/trace/Runs.h"
#include "trace/Decimal.h"
#include "trace/Handout.h"
#include "trace/Quiz.h"

namespace vorlik::test {
namespace {

using trace::Handout;
using trace::HandoutRow;
using trace::HandoutStyle;
using trace::Language;

std::size_t CodePoints(const std::string& s) {
  std::size_t n = 0;
  for (const char c : s) {
    n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }
  return n;
}

std::string Joined(const Handout& h) {
  std::string out;
  for (const trace::HandoutPage& page : h.Pages) {
    for (const HandoutRow& row : page.Rows) {
      out += row.Text;
      out += '\n';
    }
  }
  return out;
}

TEST(Handout, WrapsAtBlanksWithinTheColumns) {
  struct Case {
    std::string Text;
    std::uint32_t Columns;
    std::uint32_t Indent;
    std::vector<std::string> Rows;
  };
  const Case cases[] = {
      {"", 10, 0, {""}},
      {"short", 10, 0, {"short"}},
      {"exactly10!", 10, 0, {"exactly10!"}},
      {"one two three four", 10, 0, {"one two", "three four"}},
      {"one two three four", 10, 2, {"one two", "  three", "  four"}},
      // a blank right after the columns, and blanks that would begin a row
      {"abcdefghij   klm", 10, 0, {"abcdefghij", "klm"}},
      // a word longer than a row is cut within it
      {"abcdefghijklmnopqrstuvwxyz", 10, 0, {"abcdefghij", "klmnopqrst", "uvwxyz"}},
      // code points, not bytes: ten Cyrillic letters fit in ten columns
      {"абвгдеёжзи йк", 10, 0, {"абвгдеёжзи", "йк"}},
      {"абв где ёжз", 8, 0, {"абв где", "ёжз"}},
      // each line of the text is a paragraph of its own
      {"first\nsecond line here", 8, 1, {"first", "second", " line", " here"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trace::WrapText(c.Text, c.Columns, c.Indent), c.Rows) << c.Text;
  }
}

// On real runs in both languages: every row fits its page, the log appears once and in
// order, no page shows a line past a question on it, each staged question begins a page, a
// question and its box share a page; the key holds every answer and explanation, the
// handout none.
TEST(Handout, StagesTheLogPerQuestion) {
  for (const RecordedRun& run : VariedRuns(2)) {
    const std::string name = RunName(run.Info.Seed, run.Info.Params);
    const trace::Quiz quiz = trace::MakeQuiz(run.Info, run.Events, 10, "Анна Ёлкина");
    const std::size_t width = trace::detail::DecimalDigits(run.Events.size());
    for (const Language lang : {Language::English, Language::Russian}) {
      const Handout handout = trace::MakeHandout(quiz, run.Events, lang);
      const Handout key = trace::MakeHandoutKey(quiz, lang);
      ASSERT_FALSE(handout.Pages.empty()) << name;
      EXPECT_EQ(handout.Title,
                lang == Language::English ? "Worksheet: Анна Ёлкина" : "Задание: Анна Ёлкина");
      EXPECT_EQ(handout.Pages[0].Rows[0].Style, HandoutStyle::Title);

      std::uint32_t nextLine = 1;
      std::size_t question = 0;
      std::uint32_t shown = 0;
      for (std::size_t p = 0; p < handout.Pages.size(); ++p) {
        const trace::HandoutPage& page = handout.Pages[p];
        const std::string pageName = name + ", page " + std::to_string(p + 1);
        EXPECT_TRUE(page.Footer.starts_with("Анна Ёлкина · ")) << page.Footer;
        std::string pageOf = std::to_string(p + 1);
        pageOf += lang == Language::English ? " of " : " из ";
        pageOf += std::to_string(handout.Pages.size());
        EXPECT_TRUE(page.Footer.ends_with(pageOf)) << page.Footer;
        std::uint32_t height = 0;
        std::uint32_t lastOnPage = 0;
        for (std::size_t r = 0; r < page.Rows.size(); ++r) {
          const HandoutRow& row = page.Rows[r];
          height += row.Height;
          EXPECT_LE(CodePoints(row.Text), row.Style == HandoutStyle::Title
                                              ? trace::kHandoutColumns / 2
                                              : trace::kHandoutColumns)
              << pageName << ": " << row.Text;
          if (row.Style == HandoutStyle::Heading && p > 0) {
            // The lines up to a question begin a page, except those on the header's page.
            EXPECT_EQ(r, 0u) << pageName << ": " << row.Text;
          }
          if (row.Style == HandoutStyle::Log && row.Text.find_first_not_of(' ') < width + 2) {
            EXPECT_EQ(std::stoul(row.Text), nextLine) << pageName << ": " << row.Text;
            lastOnPage = nextLine++;
          }
          if (row.Style == HandoutStyle::Question && row.Text.find(':') != std::string::npos &&
              (row.Text.starts_with("Question ") || row.Text.starts_with("Вопрос "))) {
            ASSERT_LT(question, quiz.Questions.size()) << pageName;
            const trace::Question& q = quiz.Questions[question++];
            std::string number = lang == Language::English ? "Question " : "Вопрос ";
            number += std::to_string(q.Number);
            EXPECT_TRUE(row.Text.starts_with(number) &&
                        (row.Text[number.size()] == ' ' || row.Text[number.size()] == ':'))
                << row.Text;
            EXPECT_LE(lastOnPage, q.ShownThrough) << pageName << ", question " << q.Number;
            EXPECT_EQ(nextLine - 1, std::min<std::size_t>(q.ShownThrough, run.Events.size()))
                << pageName << ", question " << q.Number;
            shown = q.ShownThrough;
            // Its box follows on the same page, after the rest of the question's text.
            std::size_t box = r + 1;
            while (box < page.Rows.size() && page.Rows[box].Style == HandoutStyle::Question) {
              ++box;
            }
            ASSERT_LT(box, page.Rows.size()) << pageName;
            EXPECT_EQ(page.Rows[box].Style, HandoutStyle::Box) << pageName;
          }
        }
        EXPECT_LE(height, trace::kHandoutRows) << pageName;
      }
      EXPECT_EQ(question, quiz.Questions.size()) << name;
      EXPECT_EQ(nextLine - 1, std::min<std::size_t>(shown, run.Events.size())) << name;

      const std::string handoutText = Joined(handout);
      const std::string keyText = Joined(key);
      for (const std::string& line : trace::HandoutHeader(quiz, lang)) {
        EXPECT_NE(handoutText.find(trace::WrapText(line, trace::kHandoutColumns)[0]),
                  std::string::npos)
            << name << ": " << line;
      }
      for (const trace::Question& q : quiz.Questions) {
        const std::string explanation =
            trace::WrapText("  " + q.ExplanationIn(lang), trace::kHandoutColumns)[0];
        EXPECT_NE(keyText.find(explanation), std::string::npos) << name << ": " << explanation;
        EXPECT_EQ(handoutText.find(explanation), std::string::npos) << name << ": " << explanation;
        const std::string answer =
            (lang == Language::English ? "Answer: " : "Ответ: ") + trace::AnswerText(q);
        EXPECT_NE(keyText.find(answer.substr(0, trace::kHandoutColumns)), std::string::npos)
            << name << ": " << answer;
      }
      EXPECT_EQ(handoutText.find(lang == Language::English ? "Answer: " : "Ответ: "),
                std::string::npos)
          << name;
      for (const trace::HandoutPage& page : key.Pages) {
        std::uint32_t height = 0;
        for (const HandoutRow& row : page.Rows) {
          height += row.Height;
        }
        EXPECT_LE(height, trace::kHandoutRows) << name;
      }
    }
  }
}

} // namespace
} // namespace vorlik::test
