/*
 * Writes a finished quiz as Moodle question-bank XML, appending to the caller's string.
 * AppendMoodleXml goes through the questions once; the counter shown carries over from one to the
 * next, so a question's text holds just the log lines not printed before, which needs questions
 * whose ShownThrough never falls. Answer type, kind and choice lists together decide between a
 * numerical entry and a multichoice one. Question texts, explanations, log lines and the student's
 * name go through Escaped, while markup, numbers and fractions are written straight.
 */
#include "trace/Moodle.h"

#include <array>
#include <string_view>

#include "trace/Decimal.h"

namespace vorlik::trace {

namespace {

using detail::Say;

/// text with &, < and > escaped: for XML character data and for HTML inside CDATA alike
/// (so that "]]>" can never appear in a CDATA section).
void Escaped(std::string& out, std::string_view text) {
  for (const char c : text) {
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
      out.push_back(c);
    }
  }
}

/// The shares of a mark that Moodle offers, 100 / k for k = 1 to 10.
constexpr std::array<std::string_view, 11> kShares = {
    "0", "100", "50", "33.33333", "25", "20", "16.66667", "14.28571", "12.5", "11.11111", "10",
};

void Feedback(std::string& out, std::string_view element) {
  Say(out, "    <", element, " format=\"html\"><text></text></", element, ">\n");
}

// fraction goes out unescaped, so it must be a plain number such as 100, 0 or -50. text is escaped
// here, so the caller must pass it raw.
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

void AppendMoodleXml(std::string& out, const Quiz& quiz, std::span<const TraceEvent> events,
                     Language lang) {
  const bool ru = lang == Language::Russian;
  out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n");
  const std::size_t width = detail::DecimalDigits(events.size());
  std::uint32_t shown = 0;
  for (const Question& q : quiz.Questions) {
    // A next-turn question has a number for its answer but also a list of processes, so the second
    // test sends it to multichoice.
    const bool number = q.Type == AnswerType::Number && q.PidChoices.empty();
    Say(out, "  <question type=\"", number ? "numerical" : "multichoice", "\">\n");
    out.append("    <name><text>");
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
    out.append("</text></name>\n    <questiontext format=\"html\">\n      <text><![CDATA[");
    if (q.ShownThrough > shown) {
      Say(out, "<p>", ru ? "Строки журнала " : "Log lines ", shown + 1, "–", q.ShownThrough,
          shown == 0 ? ""
                     : (ru ? " (предыдущие — в прежних вопросах)"
                           : " (the earlier ones are in the questions before)"),
          ":</p><pre>");
      for (; shown < q.ShownThrough && shown < events.size(); ++shown) {
        const std::size_t digits = detail::DecimalDigits(shown + 1);
        out.append(width - digits + 1, ' ');
        Say(out, shown + 1, "  ");
        Escaped(out, LogLineText(events[shown], lang));
        out.push_back('\n');
      }
      out.append("</pre>");
    } else {
      Say(out, "<p>",
          ru ? "Весь журнал — в прежних вопросах." : "The whole log is in the questions before.",
          "</p>");
    }
    out.append("<p>");
    Escaped(out, q.TextIn(lang));
    out.append("</p>]]></text>\n    </questiontext>\n    <generalfeedback format=\"html\">\n"
               "      <text><![CDATA[<p>");
    Escaped(out, q.ExplanationIn(lang));
    out.append("</p>]]></text>\n    </generalfeedback>\n"
               "    <defaultgrade>1</defaultgrade>\n    <penalty>0</penalty>\n"
               "    <hidden>0</hidden>\n");
    if (number) {
      // The answer is a plain integer in this branch, so it needs no escaping.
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
    const std::size_t rights = several ? q.Segments.size() : 1;
    // Three right segments give 33.33333 for a right choice and -33.33333 for a wrong one.
    // Single-answer kinds have rights at 1, hence 100 and 0. A count past the table's end falls
    // back to the entry for one.
    const std::string_view share = kShares[rights < kShares.size() ? rights : 1];
    const std::string wrong = several ? "-" + std::string(share) : "0";
    if (!q.PidChoices.empty()) {
      for (const std::int32_t pid : q.PidChoices) {
        std::string text;
        Say(text, ru ? "Процесс " : "Process ", pid);
        Answer(out, pid == q.Value ? "100" : "0", text);
      }
    } else if (q.Kind == QuestionKind::End) {
      for (const std::string_view end :
           {std::string_view("finished"), std::string_view("removed")}) {
        std::string text(end);
        if (ru) {
          text =
              end == "finished" ? "finished (завершил работу)" : "removed (удалён принудительно)";
        }
        // The comparison uses end, not text, because the Russian text carries a gloss that q.Text
        // does not have.
        Answer(out, end == q.Text ? "100" : "0", text);
      }
    } else {
      for (const SegmentRef& r : q.SegmentChoices) {
        bool right = false;
        // Fault-next questions come here too, with a single entry in q.Segments.
        for (const SegmentRef& s : q.Segments) {
          right = right || s == r;
        }
        Answer(out, right ? share : std::string_view(wrong), SegmentText(r, ru));
      }
    }
    out.append("  </question>\n");
  }
  out.append("</quiz>\n");
}

} // namespace vorlik::trace
