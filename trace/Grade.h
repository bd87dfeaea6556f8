#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Model.h"
#include "engine/SimParams.h"
#include "engine/Trace.h"
#include "trace/Answer.h"
#include "trace/Csv.h"
#include "trace/Roster.h"
#include "trace/RunInfo.h"

namespace vorlik::trace {

/// One answer of a student as graded.
struct GradedAnswer {
  bool Given = false;     ///< a row answered it
  std::uint32_t Line = 0; ///< the row's line, when given
  AnswerMark Mark = AnswerMark::Blank;
  std::string Text; ///< as given, cut to kMaxShownAnswer bytes (see GradeAnswers)
};

/// One student's result.
struct GradeRow {
  std::string Student;    ///< normalised (NormalizeName)
  std::uint32_t Seed = 0; ///< StudentSeed(Student)
  std::uint32_t Score = 0;
  std::uint32_t OutOf = 0;         ///< the questions of the student's quiz
  std::vector<std::uint8_t> Right; ///< 1 or 0 per question, in order; unanswered is 0
  /// Per question: the kind, the key's answer and what was given.
  std::vector<QuestionKind> Kinds;
  std::vector<std::string> Expected;
  std::vector<GradedAnswer> Answers;
  bool Absent = false; ///< on the roster, with no answer (no row, or empty answers only)
};

/// A row of the answers that could not be graded.
struct GradeProblem {
  std::uint32_t Line = 0; ///< the line of the answers file where the row begins, from 1
  std::string Message;
};

/// A name of the answers that is not on the roster.
struct UnknownName {
  std::string Name;       ///< normalised
  std::uint32_t Line = 0; ///< its first row
  std::string Closest;    ///< the roster's nearest name
};

/// How the answers file was read.
enum class AnswersEncoding : std::uint8_t {
  Utf8,        ///< UTF-8 without a byte-order mark (ASCII included)
  Utf8WithBom, ///< UTF-8 after a byte-order mark
  Cp1251,      ///< code page 1251, as a spreadsheet in a Russian locale saves text
};

/// "UTF-8", "UTF-8 with a byte-order mark", "CP1251".
std::string_view AnswersEncodingName(AnswersEncoding encoding);

struct GradeReport {
  /// One per student: with a roster, every student of it in its order (the absent ones
  /// too); without one, in the order of their first good row.
  std::vector<GradeRow> Rows;
  std::vector<GradeProblem> Problems;
  std::vector<UnknownName> Unknown; ///< in the order of their first row
  AnswersEncoding Encoding = AnswersEncoding::Utf8;
  char Delimiter = 0; ///< ',' or ';' as the header has it; 0: the header was not read
  /// False when the reading stopped short (a bound passed, see GradeAnswers): the rows
  /// then grade only part of the file and must not be taken for marks.
  bool Complete = true;
};

/// The bounds of an answers file: its rows (the header aside) and the bytes of one field.
inline constexpr std::uint32_t kMaxAnswerRows = 100'000;
inline constexpr std::size_t kMaxAnswerField = std::size_t{1} << 20;
/// The most bytes of a given answer that a report keeps (the whole is graded).
inline constexpr std::size_t kMaxShownAnswer = 200;

/// What decides each student's quiz besides the name, and the roster the names must be on.
struct GradeSettings {
  std::uint32_t Questions = 10;
  SimParams Params;
  std::uint32_t Run = 1;
  const Roster* Students = nullptr; ///< null: any valid name is graded
  /// The model of a variant's runs, in its normal form; none for the standard model.
  std::optional<Model> Variant = std::nullopt;
};

/// Reads up to size bytes of the answers into buffer and returns how many; 0 at the end.
using AnswerSource = std::function<std::size_t(char* buffer, std::size_t size)>;

/// Grades a class's answers, read from source as a stream: a CSV whose header is
/// "student,question,answer" in any case, with "," or ";" between the fields (the header
/// decides), quotes as RFC 4180 has them, LF or CR LF line ends, in UTF-8 (with or
/// without a byte-order mark) or code page 1251 (decided by the first row that holds a
/// byte beyond ASCII: one that is not valid UTF-8 makes the file CP1251). Each row gives
/// one answer of one student. Each student's quiz is rebuilt from the name, normalised as
/// NormalizeName does: the seed is StudentSeed of it, the run is settings.Run with
/// settings.Params, and the quiz asks settings.Questions questions, as the runner's
/// --student makes it. Answers are marked as MarkAnswer says.
///
/// A row is a problem (and is left out) when it has not three fields (empty fields after
/// the third are ignored), its name is not a valid student name, its question is not a
/// number of that student's quiz, it answers a question the student has answered already,
/// or (with a roster) its name is not on the roster: that is one problem, at the name's
/// first row, naming the roster's closest name. With a roster, its students with no answer
/// (no row, or rows with empty answers only, as the class's answers template has them) are
/// Absent. A header that is not the one above is a
/// problem of line 1 and nothing is graded. Empty lines, and lines of empty fields only,
/// are skipped. Past kMaxAnswerRows rows, or at a field longer than kMaxAnswerField bytes,
/// the reading stops with a problem of that line and the report is not Complete.
GradeReport GradeAnswers(const AnswerSource& source, const GradeSettings& settings);

/// As above, from text in memory.
GradeReport GradeAnswers(std::string_view csv, const GradeSettings& settings);

/// As above, without a roster.
GradeReport GradeAnswers(std::string_view csv, std::uint32_t count, const SimParams& params,
                         std::uint32_t run);

/// Appends the report as CSV (CR LF line ends, in dialect): the header
/// "student,seed,score,out_of,q1,...,qN" (N the longest quiz), then one row per student,
/// whose question columns hold 1 or 0 (empty beyond the student's quiz). With withStatus,
/// a last column "status" says "present" or "absent" (an absent student's questions are
/// empty). Names are written as AppendSpreadsheetCsvText writes them.
void AppendGradeCsv(std::string& out, const GradeReport& report,
                    const CsvDialect& dialect = kRfc4180Csv, bool withStatus = false);

/// Appends one CSV row per student and question (CR LF line ends, in dialect): the header
/// "student,seed,question,kind,given,expected,mark,note", then for each question the
/// answer as given (empty when none), the key's answer, 1 or 0, and what the answer was:
/// right, wrong, unreadable, blank, unanswered or absent. Text cells are written as
/// AppendSpreadsheetCsvText writes them.
void AppendGradeDetailCsv(std::string& out, const GradeReport& report,
                          const CsvDialect& dialect = kRfc4180Csv);

/// Appends the class report as UTF-8 text with LF line ends (docs/quiz.md): the counts, the
/// share right per question number and per kind, the distribution of the scores, and the
/// absent and unknown names. settings names the settings graded with.
void AppendClassReport(std::string& out, const GradeReport& report, std::string_view settings);

} // namespace vorlik::trace
