// The handout PDFs as a reader gets them: A4 pages, as many as the layout made, the same
// bytes every time, and text that poppler extracts: the header and every question in the
// handout, the answers and explanations only in the key.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "handout/HandoutPdf.h"
#include "tests/support/FileHelpers.h"
#include "trace/Handout.h"
#include "trace/Quiz.h"
#include "trace/Replay.h"

namespace vorlik::test {
namespace {

using trace::Language;

/// The standard output of command.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return out;
  }
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    out.append(buffer, n);
  }
  ::pclose(pipe);
  return out;
}

/// text with every run of blanks, line ends and form feeds made one blank, so that rows
/// wrapped in the PDF compare with the texts they came from.
std::string Collapsed(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\f' || c == '\t';
    if (!blank) {
      out.push_back(c);
    } else if (!out.empty() && out.back() != ' ') {
      out.push_back(' ');
    }
  }
  return out;
}

class HandoutPdf : public ::testing::Test {
protected:
  /// The PDF's text, of one page when page is not 0.
  std::string TextOf(const std::string& pdf, int page = 0) {
    const std::string file = (Dir.Path() / "h.pdf").string();
    WriteFile(file, pdf);
    std::string command = std::string("'") + VORLIK_PDFTOTEXT + "' -q -enc UTF-8 ";
    if (page != 0) {
      command += "-f " + std::to_string(page) + " -l " + std::to_string(page) + " ";
    }
    return Output(command + "'" + file + "' -");
  }
  std::string InfoOf(const std::string& pdf) {
    const std::string file = (Dir.Path() / "i.pdf").string();
    WriteFile(file, pdf);
    return Output(std::string("'") + VORLIK_PDFINFO + "' '" + file + "'");
  }

  TempDirectory Dir{"vorlik-handout"};
};

TEST_F(HandoutPdf, IsSelectableTextOnA4PagesAndKeepsTheAnswersInTheKey) {
  const std::string student = "Ёлкина Анна";
  const trace::RunInfo info{1, trace::StudentSeed(student), {5, 500, 100, 16}};
  const std::vector<TraceEvent> events = trace::RecordRun(info);
  const trace::Quiz quiz = trace::MakeQuiz(info, events, 10, student);
  for (const Language lang : {Language::English, Language::Russian}) {
    const std::string langName = lang == Language::English ? "en" : "ru";
    const trace::Handout layout = trace::MakeHandout(quiz, events, lang);
    const trace::Handout keyLayout = trace::MakeHandoutKey(quiz, lang);
    const std::string pdf = handout::HandoutPdf(layout);
    const std::string key = handout::HandoutPdf(keyLayout);
    ASSERT_TRUE(pdf.starts_with("%PDF-")) << langName;
    EXPECT_EQ(handout::HandoutPdf(layout), pdf) << langName;
    EXPECT_EQ(handout::HandoutPdf(keyLayout), key) << langName;

    for (const auto& [bytes, pages] :
         {std::pair{&pdf, layout.Pages.size()}, std::pair{&key, keyLayout.Pages.size()}}) {
      const std::string info = InfoOf(*bytes);
      EXPECT_NE(info.find("Page size:       595.276 x 841.89 pts (A4)"), std::string::npos) << info;
      EXPECT_NE(info.find("Pages:           " + std::to_string(pages) + "\n"), std::string::npos)
          << info;
    }
    ASSERT_GT(layout.Pages.size(), 2u);

    const std::string text = Collapsed(TextOf(pdf));
    const std::string keyText = Collapsed(TextOf(key));
    for (const std::string& line : trace::HandoutHeader(quiz, lang)) {
      EXPECT_NE(text.find(Collapsed(line)), std::string::npos) << langName << ": " << line;
      EXPECT_NE(keyText.find(Collapsed(line)), std::string::npos) << langName << ": " << line;
    }
    for (const trace::Question& q : quiz.Questions) {
      const std::string question = Collapsed(q.TextIn(lang));
      EXPECT_NE(text.find(question), std::string::npos) << langName << ": " << question;
      EXPECT_NE(keyText.find(question), std::string::npos) << langName << ": " << question;
      const std::string explanation = Collapsed(q.ExplanationIn(lang));
      EXPECT_NE(keyText.find(explanation), std::string::npos) << langName << ": " << explanation;
      EXPECT_EQ(text.find(explanation), std::string::npos) << langName << ": " << explanation;
      const std::string answer =
          (lang == Language::English ? "Answer: " : "Ответ: ") + trace::AnswerText(q);
      EXPECT_NE(keyText.find(answer), std::string::npos) << langName << ": " << answer;
    }
    EXPECT_EQ(text.find(lang == Language::English ? "Answer: " : "Ответ: "), std::string::npos);

    // Each page carries its own footer: the pages come in the layout's order.
    for (std::size_t p = 1; p <= layout.Pages.size(); p += layout.Pages.size() - 1) {
      const std::string page = Collapsed(TextOf(pdf, static_cast<int>(p)));
      EXPECT_NE(page.find(Collapsed(layout.Pages[p - 1].Footer)), std::string::npos)
          << langName << ", page " << p << ": " << page;
    }
  }
}

} // namespace
} // namespace vorlik::test
