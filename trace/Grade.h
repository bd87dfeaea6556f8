#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SimParams.h"
#include "engine/Trace.h"
#include "trace/RunInfo.h"

namespace vorlik::trace {

/// One student's result.
struct GradeRow {
  std::string Student;
  std::uint32_t Seed = 0; ///< StudentSeed(Student)
  std::uint32_t Score = 0;
  std::uint32_t OutOf = 0;         ///< the questions of the student's quiz
  std::vector<std::uint8_t> Right; ///< 1 or 0 per question, in order; unanswered is 0
};

/// A row of the answers that could not be graded.
struct GradeProblem {
  std::uint32_t Line = 0; ///< the line of the answers file where the row begins, from 1
  std::string Message;
};

struct GradeReport {
  std::vector<GradeRow> Rows; ///< one per student, in the order of their first good row
  std::vector<GradeProblem> Problems;
};

/// Grades a class's answers: a CSV (RFC 4180, LF or CR LF line ends, an optional UTF-8
/// byte-order mark) whose header is "student,question,answer" and whose rows each give one
/// answer of one student. Each student's quiz is rebuilt from the name alone: the seed is
/// StudentSeed(NormalizeName(name)), the run is run number run with params, and the quiz
/// asks count questions, as the runner's --student makes it. Answers compare as IsRightAnswer says.
/// A row is a problem (and is left out) when it has not three fields, its name is empty or
/// not a valid student name, its question is not a number of that student's quiz, or it
/// answers a question the student has answered already; a header that is not the one
/// above is a problem of line 1 and nothing is graded. Empty lines are skipped.
GradeReport GradeAnswers(std::string_view csv, std::uint32_t count, const SimParams& params,
                         std::uint32_t run);

/// Appends the report as CSV with CR LF line ends: the header
/// "student,seed,score,out_of,q1,...,qN" (N the longest quiz), then one row per student,
/// whose question columns hold 1 or 0 (empty beyond the student's quiz). Names are quoted
/// where RFC 4180 needs it.
void AppendGradeCsv(std::string& out, const GradeReport& report);

} // namespace vorlik::trace
