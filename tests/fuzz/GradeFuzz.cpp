// The grading of an answers file, which comes from outside: any bytes after the header
// give a report whose problems name lines of the input and whose scores stay within their
// quizzes, and the check of a student's name agrees with a plain UTF-8 reference.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/FuzzSupport.h"
#include "trace/Grade.h"
#include "trace/Quiz.h"
#include "trace/Roster.h"

namespace {

// Valid UTF-8 with no C0 control, DEL, C1 control, line or paragraph separator, zero-width
// or bidirectional mark or noncharacter, and 1 to 200 bytes once normalised.
bool ReferenceName(std::string_view s) {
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
  const std::size_t size = vorlik::trace::NormalizeName(s).size();
  return size >= 1 && size <= 200;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  vorlik::fuzz::Check(vorlik::trace::IsStudentName(bytes) == ReferenceName(bytes),
                      "the name check agrees with the reference");
  // A small run, so that many names stay cheap.
  const vorlik::SimParams params{2, 200, 20, 8};
  const std::string csv = "student,question,answer\n" + std::string(bytes);
  const vorlik::trace::GradeReport report = vorlik::trace::GradeAnswers(csv, 5, params, 1);
  const auto lines = static_cast<std::uint32_t>(std::count(csv.begin(), csv.end(), '\n') + 1);
  for (const vorlik::trace::GradeProblem& p : report.Problems) {
    vorlik::fuzz::Check(p.Line >= 2 && p.Line <= lines && !p.Message.empty(),
                        "a problem names a line of the answers");
  }
  for (const vorlik::trace::GradeRow& row : report.Rows) {
    vorlik::fuzz::Check(row.Score <= row.OutOf && row.OutOf <= 5 && row.Right.size() == row.OutOf,
                        "a score stays within its quiz");
    vorlik::fuzz::Check(row.Seed == vorlik::trace::StudentSeed(row.Student),
                        "the seed is the name's");
  }
  std::string out;
  vorlik::trace::AppendGradeCsv(out, report);
  return 0;
}
