/*
 * Lays a quiz out as pages of text rows, either with the log staged between questions and empty
 * answer boxes, or as a key with answers and explanations. Text is first wrapped into rows of
 * limited width; a page filler then places the rows by height and decides the page breaks from one
 * running height for the current page. Both documents take the same path: title and header, a
 * group of rows per question, then the footers. The footers have to come last, because they print
 * the total page count.
 */
#include "trace/Handout.h"

#include <algorithm>

#include "trace/Decimal.h"
#include "trace/Summary.h"

namespace vorlik::trace {

namespace {

using detail::Say;

/// The bytes of the UTF-8 sequence that begins at text[at] (1 for a stray byte).
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  // A lead below 0xC0 is ASCII or a continuation byte and counts as one. A sequence cut off by the
  // end of the text is clamped, so stepping by the result cannot pass the end.
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return std::min(n, text.size() - at);
}

std::string_view TrimmedRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') {
    s.remove_suffix(1);
  }
  return s;
}

/// Fills the pages of a handout from the top: a row that does not fit goes to a new page, and
/// a group kept together moves whole to a new page when it fits on one.
class PageFiller {
public:
  explicit PageFiller(Handout& handout) : Handout_(handout) {}

  void Add(HandoutRow row) {
    if (Handout_.Pages.empty() || Used_ + row.Height > kHandoutRows) {
      StartPage();
    }
    if (Used_ == 0 && row.Style == HandoutStyle::Blank) {
      return; // a page never starts with a gap
    }
    Used_ += row.Height;
    Handout_.Pages.back().Rows.push_back(std::move(row));
  }

  // Sums the heights before placing anything. With 70 rows used, a gap, a one-row question and a
  // box need 1 + 1 + 4 = 6, and 76 > 72 starts a page; Add then drops the gap, leaving 5 rows
  // used. A group taller than a whole page is not moved but flows on from the current position,
  // row by row.
  void Keep(std::vector<HandoutRow> rows) {
    std::uint32_t height = 0;
    for (const HandoutRow& row : rows) {
      height += row.Height;
    }
    if (!Handout_.Pages.empty() && Used_ + height > kHandoutRows && height <= kHandoutRows) {
      StartPage();
    }
    for (HandoutRow& row : rows) {
      Add(std::move(row));
    }
  }

  /// Starts a new page unless the current one is still empty.
  void Break() {
    if (Used_ != 0) {
      StartPage();
    }
  }

private:
  void StartPage() {
    Handout_.Pages.emplace_back();
    Used_ = 0;
  }

  Handout& Handout_;
  // Body rows taken on the last page; also 0 while there is no page, which is why Break adds
  // nothing then.
  std::uint32_t Used_ = 0;
};

void AddWrapped(std::vector<HandoutRow>& rows, HandoutStyle style, std::string_view text,
                std::uint32_t indent = 0) {
  for (std::string& line : WrapText(text, kHandoutColumns, indent)) {
    rows.push_back({style, std::move(line), 1});
  }
}

/// The title rows and the header, as every document of a quiz begins.
void AddHeader(PageFiller& pages, const Quiz& quiz, Language lang, std::string_view title) {
  std::string text(title);
  if (!quiz.Student.empty()) {
    Say(text, ": ", quiz.Student);
  }
  // The title is drawn twice as wide and tall as the body.
  for (std::string& line : WrapText(text, kHandoutColumns / 2)) {
    pages.Add({HandoutStyle::Title, std::move(line), kHandoutTitleRows});
  }
  std::vector<HandoutRow> rows;
  for (const std::string& line : HandoutHeader(quiz, lang)) {
    AddWrapped(rows, HandoutStyle::Text, line, 2);
  }
  rows.push_back({HandoutStyle::Blank, {}, 1});
  // Placed row by row rather than through Keep, so a long header may run on to the next page.
  for (HandoutRow& row : rows) {
    pages.Add(std::move(row));
  }
}

/// The question's own line: "Question 3 (after line 41): ...".
std::string QuestionLine(const Question& q, Language lang) {
  const bool ru = lang == Language::Russian;
  std::string out;
  Say(out, ru ? "Вопрос " : "Question ", q.Number);
  if (IsLineQuestion(q.Kind)) {
    Say(out, ru ? " (после строки " : " (after line ", q.Line, ")");
  }
  Say(out, ": ", q.TextIn(lang));
  return out;
}

/// Numbers each page's footer: who and which run it is about, and the page of the count.
void AddFooters(Handout& handout, const Quiz& quiz, Language lang) {
  const bool ru = lang == Language::Russian;
  // Valid only once every row is placed: a page added later would have no footer and make the
  // count wrong.
  const auto count = static_cast<std::uint32_t>(handout.Pages.size());
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string& footer = handout.Pages[i].Footer;
    if (!quiz.Student.empty()) {
      Say(footer, quiz.Student, " · ");
    }
    Say(footer, ru ? "зерно " : "seed ", quiz.Info.Seed, ru ? ", прогон " : ", run ", quiz.Info.Run,
        " · ", ru ? "стр. " : "page ", i + 1, ru ? " из " : " of ", count);
  }
}

std::string DocumentTitle(const Quiz& quiz, std::string_view title) {
  std::string out(title);
  if (!quiz.Student.empty()) {
    Say(out, ": ", quiz.Student);
  }
  return out;
}

} // namespace

// Width is counted in code points, not bytes, so Cyrillic text wraps at the same column as Latin.
// With 8 columns and an indent of 2, "alpha beta gamma" gives "alpha", "  beta" and "  gamma": the
// first row stops inside "beta" and goes back to the blank before it, and the later rows have only
// 6 columns left for text.
std::vector<std::string> WrapText(std::string_view text, std::uint32_t columns,
                                  std::uint32_t indent) {
  std::vector<std::string> rows;
  // At least 2 columns and an indent of at most half of them leave one code point or more for each
  // row, so every pass consumes text and the loop ends.
  columns = std::max<std::uint32_t>(columns, 2);
  indent = std::min(indent, columns / 2);
  // Each line of the text is a paragraph of its own.
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    std::string_view rest = text.substr(start, end - start);
    std::uint32_t width = columns;
    std::size_t prefix = 0;
    // The body runs before the test, so an empty paragraph still yields a row; a text ending in a
    // line feed therefore ends with an empty row.
    do {
      std::size_t at = 0;
      std::size_t blank = std::string_view::npos;
      for (std::uint32_t n = 0; at < rest.size() && n < width; ++n) {
        if (rest[at] == ' ') {
          blank = at;
        }
        at += SequenceLength(rest, at);
      }
      std::size_t cut = at;
      std::size_t next = at;
      // The row is full with text left over. If the next character is a blank, the row ends
      // exactly at a word and that blank is swallowed; otherwise the cut goes back to the last
      // blank seen. Without such a blank the word itself is split at the width.
      if (at < rest.size()) {
        if (rest[at] == ' ') {
          next = at + 1;
        } else if (blank != std::string_view::npos && blank > 0) {
          cut = blank;
          next = blank + 1;
        }
      }
      std::string row(prefix, ' ');
      row.append(next < rest.size() ? TrimmedRight(rest.substr(0, cut)) : rest.substr(0, cut));
      rows.push_back(std::move(row));
      rest.remove_prefix(next);
      // Blanks at a break are dropped, but those that open a paragraph stay, which MakeHandoutKey
      // relies on to indent explanations.
      while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
      }
      prefix = indent;
      width = columns - indent;
    } while (!rest.empty());
    if (end == std::string_view::npos) {
      return rows;
    }
    start = end + 1;
  }
}

std::vector<std::string> HandoutHeader(const Quiz& quiz, Language lang) {
  const bool ru = lang == Language::Russian;
  std::vector<std::string> lines;
  if (!quiz.Student.empty()) {
    lines.push_back((ru ? "Студент: " : "Student: ") + quiz.Student);
  }
  lines.push_back(RunHeaderText(quiz.Info, lang));
  std::string line;
  Say(line, ru ? "Повтор: " : "Replay: ", ReplayCommand(quiz.Info));
  lines.push_back(std::move(line));
  // The string was moved from, so its content is unspecified until it is cleared.
  line.clear();
  Say(line, ru ? "Вопросов: " : "Questions: ", static_cast<std::uint32_t>(quiz.Questions.size()));
  lines.push_back(std::move(line));
  line.clear();
  Say(line, ru ? "Код настроек: " : "Settings code: ", SettingsCode(SettingsOf(quiz, lang)));
  lines.push_back(std::move(line));
  return lines;
}

Handout MakeHandout(const Quiz& quiz, std::span<const TraceEvent> events, Language lang) {
  return MakeHandout(quiz, events, lang, quiz.Questions.size());
}

Handout MakeHandout(const Quiz& quiz, std::span<const TraceEvent> events, Language lang,
                    std::size_t questions) {
  const bool ru = lang == Language::Russian;
  const std::string_view title = ru ? "Задание" : "Worksheet";
  Handout handout;
  handout.Title = DocumentTitle(quiz, title);
  PageFiller pages(handout);
  AddHeader(pages, quiz, lang, title);
  // Taken from the whole log, even when only some questions are printed, so the line numbers keep
  // one width in partial and full handouts.
  const std::size_t width = detail::DecimalDigits(events.size());
  std::uint32_t shown = 0;
  bool first = true;
  for (const Question& q :
       std::span(quiz.Questions).first(std::min(questions, quiz.Questions.size()))) {
    // Clamped so that indexing events below stays in range.
    const auto through =
        static_cast<std::uint32_t>(std::min<std::size_t>(q.ShownThrough, events.size()));
    if (through > shown) {
      // The lines up to this question begin a page, so that the previous question's page
      // shows none of them.
      if (!first) {
        pages.Break();
      }
      std::string heading;
      Say(heading, ru ? "Протокол, строки " : "Log, lines ", shown + 1, "–", through);
      pages.Add({HandoutStyle::Heading, std::move(heading), 1});
      std::vector<HandoutRow> rows;
      for (; shown < through; ++shown) {
        std::string line;
        detail::AppendLineNumber(line, shown + 1, width);
        Say(line, LogLineText(events[shown], lang));
        rows.clear();
        // Continuation rows hang under the text: a log of 120 events has 3-digit numbers and so an
        // indent of 6.
        AddWrapped(rows, HandoutStyle::Log, line, static_cast<std::uint32_t>(width + 3));
        // Kept as a group, so a wrapped log line is not split between two pages.
        pages.Keep(std::move(rows));
      }
    }
    // Set even when the question showed no log lines, so that the next lines still start a page of
    // their own.
    first = false;
    std::vector<HandoutRow> rows{{HandoutStyle::Blank, {}, 1}};
    AddWrapped(rows, HandoutStyle::Question, QuestionLine(q, lang));
    rows.push_back({HandoutStyle::Box, ru ? "Ответ" : "Answer", kHandoutBoxRows});
    pages.Keep(std::move(rows));
  }
  AddFooters(handout, quiz, lang);
  return handout;
}

Handout MakeHandoutKey(const Quiz& quiz, Language lang) {
  const bool ru = lang == Language::Russian;
  const std::string_view title = ru ? "Ответы" : "Answer key";
  Handout handout;
  handout.Title = DocumentTitle(quiz, title);
  PageFiller pages(handout);
  AddHeader(pages, quiz, lang, title);
  for (const Question& q : quiz.Questions) {
    std::vector<HandoutRow> rows;
    AddWrapped(rows, HandoutStyle::Question, QuestionLine(q, lang));
    std::string answer(ru ? "Ответ: " : "Answer: ");
    answer += AnswerText(q);
    AddWrapped(rows, HandoutStyle::Answer, answer, 2);
    // The explanation indented under its answer, each of its lines.
    std::string explanation = "  ";
    // Two blanks are added after each line feed because WrapText treats every line as a new
    // paragraph, whose first row gets no indent from it.
    for (const char c : q.ExplanationIn(lang)) {
      explanation.push_back(c);
      if (c == '\n') {
        explanation += "  ";
      }
    }
    AddWrapped(rows, HandoutStyle::Text, explanation, 2);
    rows.push_back({HandoutStyle::Blank, {}, 1});
    pages.Keep(std::move(rows));
  }
  AddFooters(handout, quiz, lang);
  return handout;
}

} // namespace vorlik::trace
