#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Trace.h"
#include "trace/Explain.h"
#include "trace/Quiz.h"

namespace vorlik::trace {

/// How a row of a handout page is drawn.
enum class HandoutStyle : std::uint8_t {
  Title,    ///< the name or the document's title, large and bold
  Text,     ///< the header's lines, explanations
  Heading,  ///< "Log, lines 21-50", bold
  Log,      ///< a numbered log line (or its continuation)
  Question, ///< a question, bold
  Answer,   ///< the key's answer, bold
  Box,      ///< an empty answer box with its label (Text) in its corner
  Blank,    ///< nothing
};

/// The body rows of a page, each as tall as one line of the monospaced body font.
inline constexpr std::uint32_t kHandoutRows = 72;
/// The characters of a row: every text is wrapped to this many code points, so that the page
/// is decided here and the drawing only places what it is given.
inline constexpr std::uint32_t kHandoutColumns = 100;
/// The rows a title and an answer box take.
inline constexpr std::uint32_t kHandoutTitleRows = 2;
inline constexpr std::uint32_t kHandoutBoxRows = 4;

/// One row of a page: Height body rows tall.
struct HandoutRow {
  HandoutStyle Style = HandoutStyle::Text;
  std::string Text; ///< UTF-8, at most kHandoutColumns code points
  std::uint32_t Height = 1;

  friend bool operator==(const HandoutRow&, const HandoutRow&) = default;
};

/// One A4 page: its rows from the top, at most kHandoutRows tall together, and the footer.
struct HandoutPage {
  std::vector<HandoutRow> Rows;
  std::string Footer;

  friend bool operator==(const HandoutPage&, const HandoutPage&) = default;
};

/// A printable document laid out in pages; HandoutPdf (handout/) draws it.
struct Handout {
  std::string Title; ///< the document's title, for its metadata
  std::vector<HandoutPage> Pages;

  friend bool operator==(const Handout&, const Handout&) = default;
};

/// The header of a handout and its key, in lang: the student (when the quiz has one), the
/// run's header (RunHeaderText: the seed and run, the parameters, the quantum and the
/// costs), the replay command, the number of questions and the settings code. Each line
/// unwrapped.
std::vector<std::string> HandoutHeader(const Quiz& quiz, Language lang);

/// The student's handout of quiz in lang: the header, then the log staged per question, as
/// the worksheet stages it: the lines since the previous question (numbered, wrapped), the
/// question and an empty answer box. A question that shows new lines starts a new page, so
/// that no page shows a line past the question it leads to; the question and its box stay
/// together on one page. No answer and no explanation appears in it.
Handout MakeHandout(const Quiz& quiz, std::span<const TraceEvent> events, Language lang);

/// As MakeHandout, with only the first questions of quiz (and the log through the last of
/// them): the handout of a quiz under way, printed while later questions are not open yet.
/// The header still counts every question of the quiz.
Handout MakeHandout(const Quiz& quiz, std::span<const TraceEvent> events, Language lang,
                    std::size_t questions);

/// The answer key of quiz in lang: the header, then each question with its answer and its
/// explanation, kept together on a page where they fit.
Handout MakeHandoutKey(const Quiz& quiz, Language lang);

/// text split into rows of at most columns code points (UTF-8): at the last blank that fits,
/// or within a word that does not; the rows after the first begin with indent blanks.
/// An empty text gives one empty row.
std::vector<std::string> WrapText(std::string_view text, std::uint32_t columns,
                                  std::uint32_t indent = 0);

} // namespace vorlik::trace
