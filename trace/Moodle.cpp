/*
 * Turns a built quiz into Moodle XML appended to the caller's string, keeping no state between
 * calls. AppendMoodleXml refuses an unfit quiz first, then writes the beginning, the questions and
 * the end; a caller that puts several quizzes or categories into one document calls those pieces
 * itself, in that order. AppendMoodleQuestions renders the log once, up to the furthest line
 * needed, and gives each question a prefix of it. Texts from the log, the quiz and the student's
 * name pass through Escaped, while fixed markup and numbers go straight to Say.
 */
#include "trace/Moodle.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "trace/Decimal.h"

namespace vorlik::trace {

namespace {

using detail::Say;

/// U+FFFD, the replacement character.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

/// text with &, < and > escaped: for XML character data and for HTML inside CDATA alike
/// (so that "]]>" can never appear in a CDATA section). Whatever XML 1.0 cannot carry (a
/// control other than tab and line ends, a surrogate, U+FFFE, U+FFFF, a byte that is not
/// UTF-8) becomes U+FFFD, so that the file always parses.
void Escaped(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      switch (c) {
      case '&':
        out.append("&amp;");
        break;
      case '<':
        out.append("&lt;");
        break;
      case '>':
        out.append("&gt;");
        break;
      default:
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
          out.append(kReplacement);
        } else {
          out.push_back(static_cast<char>(c));
        }
      }
      continue;
    }
    // One whole UTF-8 sequence, or one byte replaced.
    const std::size_t n = (c & 0xE0) == 0xC0   ? 2
                          : (c & 0xF0) == 0xE0 ? 3
                          : (c & 0xF8) == 0xF0 ? 4
                                               : 1;
    // 0x7F >> n keeps the payload bits of the lead byte: 5, 4 or 3 of them for n = 2, 3 or 4. The
    // bytes E2 82 AC give 2, then 0x82, then 0x20AC.
    char32_t cp = c & (0x7F >> n);
    bool valid = n > 1 && i + n <= text.size();
    for (std::size_t k = 1; valid && k < n; ++k) {
      const auto d = static_cast<unsigned char>(text[i + k]);
      valid = (d & 0xC0) == 0x80;
      cp = (cp << 6) | (d & 0x3F);
    }
    // The least code point each length may carry, indexed by n, so that an overlong form is
    // refused: C0 AF decodes to 0x2F, which is below 0x80.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!valid || cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.append(kReplacement); // a byte that is not UTF-8
      // Just one byte is skipped, so the bytes after a broken lead are looked at afresh and a good
      // character among them is kept.
      ++i;
      continue;
    }
    if (cp == 0xFFFE || cp == 0xFFFF) {
      out.append(kReplacement); // a character that XML cannot carry
      // The sequence is well formed here, so all its bytes become one replacement character.
      i += n;
      continue;
    }
    out.append(text.substr(i, n));
    i += n;
  }
}

/// The shares of a mark that Moodle offers, 100 / k for k = 1 to 10.
constexpr std::array<std::string_view, 11> kShares = {
    "0", "100", "50", "33.33333", "25", "20", "16.66667", "14.28571", "12.5", "11.11111", "10",
};

void Feedback(std::string& out, std::string_view element) {
  Say(out, "    <", element, " format=\"html\"><text></text></", element, ">\n");
}

// Escapes text but not fraction, which must already be a plain number: a share from kShares, its
// negative, or "0".
void Answer(std::string& out, std::string_view fraction, std::string_view text) {
  Say(out, "    <answer fraction=\"", fraction, "\" format=\"html\">\n      <text>");
  Escaped(out, text);
  out.append("</text>\n      <feedback format=\"html\"><text></text></feedback>\n    </answer>\n");
}

std::string SegmentText(const SegmentRef& r, bool ru) {
  std::string s;
  Say(s, ru ? "Процесс " : "Process ", r.Pid, ru ? ", сегмент " : ", segment ", r.Segment);
  return s;
}

} // namespace

std::string MoodleProblem(const Quiz& quiz) {
  for (const Question& q : quiz.Questions) {
    const std::size_t choices = q.Kind == QuestionKind::End ? 2
                                : !q.PidChoices.empty()     ? q.PidChoices.size()
                                                            : q.SegmentChoices.size();
    // The same test decides the form in AppendMoodleQuestions and must stay in step with it: a
    // Number question without process choices is numerical and needs no choices.
    const bool multichoice = !(q.Type == AnswerType::Number && q.PidChoices.empty());
    if (multichoice && choices < 2) {
      return "question " + std::to_string(q.Number) + " (" + std::string(QuestionKindName(q.Kind)) +
             ") would be a multiple choice with " + std::to_string(choices) +
             " choice, and Moodle's importer refuses one with fewer than two, rolling back the "
             "whole import";
    }
  }
  return {};
}

void BeginMoodleXml(std::string& out) {
  out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n");
}

void EndMoodleXml(std::string& out) {
  out.append("</quiz>\n");
}

void AppendMoodleCategory(std::string& out, std::span<const std::string> levels) {
  out.append("  <question type=\"category\">\n    <category><text>");
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (i != 0) {
      out.push_back('/');
    }
    std::string level;
    for (const char c : levels[i]) {
      // Doubling works on one level at a time, so the separators stay single: the levels "Lab" and
      // "1/2" give Lab/1//2.
      if (c == '/') {
        level.push_back('/');
      }
      level.push_back(c);
    }
    Escaped(out, level);
  }
  out.append("</text></category>\n    <info format=\"html\"><text></text></info>\n"
             "  </question>\n");
}

void AppendMoodleXml(std::string& out, const Quiz& quiz, std::span<const TraceEvent> events,
                     Language lang) {
  // Checked before the first byte is written; the same check in AppendMoodleQuestions would throw
  // after the beginning had been appended.
  if (const std::string why = MoodleProblem(quiz); !why.empty()) {
    throw MoodleError(why);
  }
  BeginMoodleXml(out);
  AppendMoodleQuestions(out, quiz, events, lang);
  EndMoodleXml(out);
}

void AppendMoodleQuestions(std::string& out, const Quiz& quiz, std::span<const TraceEvent> events,
                           Language lang) {
  if (const std::string why = MoodleProblem(quiz); !why.empty()) {
    throw MoodleError(why);
  }
  const bool ru = lang == Language::Russian;
  const std::size_t width = detail::DecimalDigits(events.size());
  const std::string header = RunHeaderText(quiz.Info, lang);
  // Every question shows the log from its first line: the lines are numbered and escaped
  // once, and each question takes the start of them it needs.
  std::uint32_t longest = 0;
  for (const Question& q : quiz.Questions) {
    longest = std::max(longest, std::min<std::uint32_t>(q.ShownThrough,
                                                        static_cast<std::uint32_t>(events.size())));
  }
  std::string log;
  // ends[k] is the length of log after its first k lines, with ends[0] = 0, so a question shown
  // through line k takes the first ends[k] bytes.
  std::vector<std::size_t> ends(longest + 1, 0);
  for (std::uint32_t line = 1; line <= longest; ++line) {
    detail::AppendLineNumber(log, line, width);
    Escaped(log, LogLineText(events[line - 1], lang));
    log.push_back('\n');
    ends[line] = log.size();
  }
  for (const Question& q : quiz.Questions) {
    const bool number = q.Type == AnswerType::Number && q.PidChoices.empty();
    Say(out, "  <question type=\"", number ? "numerical" : "multichoice", "\">\n");
    out.append("    <name><text>");
    // A number below 10 gets a leading zero, so that Q07 sorts before Q12 in a list ordered by
    // name.
    Say(out, "Q", q.Number < 10 ? "0" : "", q.Number, " ", QuestionKindName(q.Kind));
    if (IsLineQuestion(q.Kind)) {
      Say(out, ru ? ", строка " : ", line ", q.Line);
    } else {
      Say(out, ru ? ", процесс " : ", process ", q.Pid);
    }
    Say(out, ru ? ", зерно " : ", seed ", quiz.Info.Seed);
    if (!quiz.Student.empty()) {
      out.append(", ");
      Escaped(out, quiz.Student);
    }
    out.append("</text></name>\n    <questiontext format=\"html\">\n      <text><![CDATA[<p>");
    Escaped(out, header);
    if (!quiz.Student.empty()) {
      out.append(ru ? " Студент: " : " Student: ");
      Escaped(out, quiz.Student);
      out.push_back('.');
    }
    // The same clamp as in the loop that found longest, so through is a valid index into ends.
    const std::uint32_t through =
        std::min<std::uint32_t>(q.ShownThrough, static_cast<std::uint32_t>(events.size()));
    Say(out, "</p><p>", ru ? "Строки журнала 1–" : "Log lines 1–", through, ":</p><pre>");
    out.append(log, 0, ends[through]);
    out.append("</pre><p>");
    Escaped(out, q.TextIn(lang));
    out.append("</p>]]></text>\n    </questiontext>\n    <generalfeedback format=\"html\">\n"
               "      <text><![CDATA[<p>");
    Escaped(out, q.ExplanationIn(lang));
    out.append("</p>]]></text>\n    </generalfeedback>\n"
               "    <defaultgrade>1</defaultgrade>\n    <penalty>0</penalty>\n"
               "    <hidden>0</hidden>\n");
    if (number) {
      Say(out, "    <answer fraction=\"100\">\n      <text>", AnswerText(q),
          "</text>\n      <tolerance>0</tolerance>\n"
          "      <feedback format=\"html\"><text></text></feedback>\n    </answer>\n");
      out.append("  </question>\n");
      continue;
    }
    const bool several = q.Kind == QuestionKind::SwappedOut;
    Say(out, "    <single>", several ? "false" : "true", "</single>\n",
        "    <shuffleanswers>0</shuffleanswers>\n    <answernumbering>abc</answernumbering>\n");
    Feedback(out, "correctfeedback");
    Feedback(out, "partiallycorrectfeedback");
    Feedback(out, "incorrectfeedback");
    // MakeQuiz asks for 1 to 10 swaps, which keeps the index inside kShares. Three right segments
    // are worth 33.33333 each and a wrong one costs 33.33333, so ticking three right and three
    // wrong ones comes to zero. A question with one right answer gets 100 for it and 0 for the
    // others.
    const std::size_t rights = several ? q.Segments.size() : 1;
    const std::string_view share = kShares[rights < kShares.size() ? rights : 1];
    const std::string wrong = several ? "-" + std::string(share) : "0";
    if (!q.PidChoices.empty()) {
      for (const std::int32_t pid : q.PidChoices) {
        std::string text;
        Say(text, ru ? "Процесс " : "Process ", pid);
        Answer(out, pid == q.Value ? "100" : "0", text);
      }
    } else if (q.Kind == QuestionKind::End) {
      for (const std::string_view end : q.EndChoices) {
        std::string text(end);
        // Translation touches the shown text alone; the comparison with q.Text below uses the
        // untranslated name.
        if (ru) {
          text =
              end == "finished" ? "finished (завершил работу)" : "removed (удалён принудительно)";
        }
        Answer(out, end == q.Text ? "100" : "0", text);
      }
    } else {
      for (const SegmentRef& r : q.SegmentChoices) {
        // A choice is right when it is among the swaps, wherever it stands there: the order asked
        // for in the question's text is not marked here.
        bool right = false;
        for (const SegmentRef& s : q.Segments) {
          right = right || s == r;
        }
        Answer(out, right ? share : std::string_view(wrong), SegmentText(r, ru));
      }
    }
    out.append("  </question>\n");
  }
}

} // namespace vorlik::trace
