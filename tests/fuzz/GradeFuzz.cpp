// The grading of an answers file, which comes from outside: any bytes after the header
// (of either delimiter, with a roster or without, read in chunks of any size) give a
// report whose problems name lines of the input and whose scores stay within their
// quizzes, as reading the text at once does; the check of a student's name agrees with a
// plain UTF-8 reference.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/FuzzSupport.h"
#include "trace/Grade.h"
#include "trace/Quiz.h"
#include "trace/Roster.h"
#include "trace/Roster.h"

namespace {

// Valid UTF-8 that, once normalised (its blanks at the ends trimmed), is 1 to 200 bytes with
// no C0 control, DEL, C1 control, line or paragraph separator, zero-width or bidirectional
// mark or noncharacter.
bool ReferenceName(std::string_view raw) {
  for (std::size_t i = 0; i < raw.size();) {
    if (!vorlik::fuzz::NextCodePoint(raw, i)) {
      return false;
    }
  }
  const std::string normal = vorlik::trace::NormalizeName(raw);
  const std::string_view s = normal;
  for (std::size_t i = 0; i < s.size();) {
    const auto cp = vorlik::fuzz::NextCodePoint(s, i);
    if (!cp || *cp < 0x20 || (*cp >= 0x7F && *cp < 0xA0) || *cp == 0x2028 || *cp == 0x2029 ||
        *cp == 0xAD || *cp == 0x61C || *cp == 0x180E || (*cp >= 0x200B && *cp <= 0x200F) ||
        (*cp >= 0x202A && *cp <= 0x202E) || (*cp >= 0x2060 && *cp <= 0x2064) ||
        (*cp >= 0x2066 && *cp <= 0x206F) || *cp == 0xFEFF || (*cp >= 0xFDD0 && *cp <= 0xFDEF) ||
        (*cp & 0xFFFE) == 0xFFFE) {
      return false;
    }
  }
  return !s.empty() && s.size() <= 200;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  vorlik::fuzz::Check(vorlik::trace::IsStudentName(bytes) == ReferenceName(bytes),
                      "the name check agrees with the reference");
  // A small run, so that many names stay cheap. The first byte chooses the header's
  // delimiter, a roster and the size of the chunks the stream is read in.
  const vorlik::SimParams params{2, 200, 20, 8};
  const std::uint8_t choice = size == 0 ? 0 : data[0];
  const char delimiter = (choice & 1) != 0 ? ';' : ',';
  std::string csv = std::string("student") + delimiter + "question" + delimiter + "answer\n";
  csv.append(bytes.substr(size == 0 ? 0 : 1));
  static const vorlik::trace::RosterReadResult roster =
      vorlik::trace::ReadRoster("Anna\n\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB8\xD0\xBD\nLee\n");
  const vorlik::trace::GradeSettings settings{5, params, 1,
                                              (choice & 2) != 0 ? &roster.Students : nullptr};
  const std::size_t chunk = 1 + (choice >> 2);
  std::size_t at = 0;
  const vorlik::trace::AnswerSource source = [&](char* buffer, std::size_t room) {
    const std::size_t n = std::min({room, chunk, csv.size() - at});
    std::copy_n(csv.data() + at, n, buffer);
    at += n;
    return n;
  };
  const vorlik::trace::GradeReport report = vorlik::trace::GradeAnswers(source, settings);
  const vorlik::trace::GradeReport whole = vorlik::trace::GradeAnswers(csv, settings);
  vorlik::fuzz::Check(report.Rows.size() == whole.Rows.size() &&
                          report.Problems.size() == whole.Problems.size() &&
                          report.Encoding == whole.Encoding,
                      "reading in chunks reads as reading at once");
  vorlik::fuzz::Check(report.Delimiter == delimiter, "the header gives the delimiter");
  const auto lines = static_cast<std::uint32_t>(std::count(csv.begin(), csv.end(), '\n') + 1);
  for (const vorlik::trace::GradeProblem& p : report.Problems) {
    vorlik::fuzz::Check(p.Line >= 2 && p.Line <= lines && !p.Message.empty(),
                        "a problem names a line of the answers");
  }
  for (const vorlik::trace::GradeRow& row : report.Rows) {
    vorlik::fuzz::Check(row.Score <= row.OutOf && row.OutOf <= 5 && row.Right.size() == row.OutOf &&
                            row.Answers.size() == row.OutOf,
                        "a score stays within its quiz");
    vorlik::fuzz::Check(row.Seed == vorlik::trace::StudentSeed(row.Student),
                        "the seed is the name's");
    vorlik::fuzz::Check(settings.Students == nullptr ||
                            settings.Students->Find(row.Student) != nullptr,
                        "with a roster, only its students are graded");
    for (const vorlik::trace::GradedAnswer& a : row.Answers) {
      vorlik::fuzz::Check(a.Text.size() <= vorlik::trace::kMaxShownAnswer + 3,
                          "a shown answer is cut");
    }
  }
  std::string out;
  vorlik::trace::AppendGradeCsv(out, report, vorlik::trace::kRussianCsv, true);
  vorlik::trace::AppendGradeDetailCsv(out, report);
  vorlik::trace::AppendClassReport(out, report, "fuzz");
  return 0;
}
