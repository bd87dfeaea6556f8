#include "trace/Grade.h"

#include <algorithm>
#include <unordered_map>

#include "trace/Csv.h"
#include "trace/Decimal.h"
#include "trace/Quiz.h"
#include "trace/Replay.h"
#include "trace/Roster.h"

namespace vorlik::trace {

namespace {

/// One record of a CSV text and the line where it begins.
struct Record {
  std::uint32_t Line = 0;
  std::vector<std::string> Fields;
  bool BadQuote = false;
};

/// Reads the next record from text at at; false at the end.
bool NextRecord(std::string_view text, std::size_t& at, std::uint32_t& line, Record& r) {
  if (at >= text.size()) {
    return false;
  }
  r.Line = line;
  r.Fields.assign(1, std::string());
  r.BadQuote = false;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '\n' || (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) {
      at += c == '\r' ? 2 : 1;
      ++line;
      return true;
    }
    if (c == ',') {
      r.Fields.emplace_back();
      ++at;
      continue;
    }
    if (c == '"' && r.Fields.back().empty()) {
      // A quoted field: "" is a quote; it may hold commas and line ends.
      ++at;
      bool closed = false;
      while (at < text.size()) {
        if (text[at] == '"') {
          if (at + 1 < text.size() && text[at + 1] == '"') {
            r.Fields.back().push_back('"');
            at += 2;
            continue;
          }
          ++at;
          closed = true;
          break;
        }
        line += text[at] == '\n' ? 1 : 0;
        r.Fields.back().push_back(text[at++]);
      }
      const bool ends = at >= text.size() || text[at] == ',' || text[at] == '\n' ||
                        (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n');
      r.BadQuote = r.BadQuote || !closed || !ends;
      continue;
    }
    r.Fields.back().push_back(c);
    ++at;
  }
  ++line;
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
    s.remove_suffix(1);
  }
  return s;
}

bool ParseNumber(std::string_view s, std::uint32_t& v) {
  s = Trim(s);
  if (s.empty() || s.size() > 9) {
    return false;
  }
  v = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') {
      return false;
    }
    v = v * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return true;
}

} // namespace

GradeReport GradeAnswers(std::string_view csv, std::uint32_t count, const SimParams& params,
                         std::uint32_t run) {
  GradeReport report;
  if (csv.starts_with("\xEF\xBB\xBF")) {
    csv.remove_prefix(3);
  }
  std::size_t at = 0;
  std::uint32_t line = 1;
  Record r;
  if (!NextRecord(csv, at, line, r) || r.BadQuote || r.Fields.size() != 3 ||
      r.Fields[0] != "student" || r.Fields[1] != "question" || r.Fields[2] != "answer") {
    // A file whose lines end in CR alone reads as one long line.
    const bool crOnly =
        csv.find('\r') != std::string_view::npos && csv.find('\n') == std::string_view::npos;
    report.Problems.push_back(
        {1, crOnly ? "the line ends are CR only (as classic Mac OS wrote them); save the file "
                     "with LF or CR LF line ends"
                   : "the header must be \"student,question,answer\""});
    return report;
  }
  struct Student {
    trace::Quiz Questions;
    std::vector<bool> Answered;
  };
  std::vector<Student> students;
  std::unordered_map<std::string, std::size_t> byName;
  while (NextRecord(csv, at, line, r)) {
    if (r.Fields.size() == 1 && r.Fields[0].empty() && !r.BadQuote) {
      continue; // an empty line
    }
    const auto fail = [&](std::string message) {
      report.Problems.push_back({r.Line, std::move(message)});
    };
    if (r.BadQuote) {
      fail("a quoted field is not closed where it should be");
      continue;
    }
    if (r.Fields.size() != 3) {
      const std::size_t n = r.Fields.size();
      fail("the row has " + std::to_string(n) + (n == 1 ? " field" : " fields") + " instead of 3");
      continue;
    }
    // Compared as --student compares it, so the seed is the worksheet's.
    const std::string name = NormalizeName(r.Fields[0]);
    if (!IsStudentName(r.Fields[0])) {
      fail(name.empty() ? "the student's name is empty"
                        : "the student's name is not valid UTF-8 text without control "
                          "characters (1 to 200 bytes)");
      continue;
    }
    std::uint32_t number = 0;
    if (!ParseNumber(r.Fields[1], number)) {
      fail("the question is not a number");
      continue;
    }
    auto found = byName.find(name);
    if (found == byName.end()) {
      const RunInfo info{run, StudentSeed(name), params};
      Student s{MakeQuiz(info, RecordRun(info), count, name), {}};
      s.Answered.assign(s.Questions.Questions.size(), false);
      found = byName.emplace(name, students.size()).first;
      students.push_back(std::move(s));
      GradeRow row;
      row.Student = name;
      row.Seed = info.Seed;
      row.OutOf = static_cast<std::uint32_t>(students.back().Questions.Questions.size());
      row.Right.assign(row.OutOf, 0);
      report.Rows.push_back(std::move(row));
    }
    Student& s = students[found->second];
    GradeRow& row = report.Rows[found->second];
    if (number < 1 || number > s.Questions.Questions.size()) {
      fail("the quiz has no question " + std::to_string(number) + " (it has " +
           std::to_string(s.Questions.Questions.size()) + ")");
      continue;
    }
    if (s.Answered[number - 1]) {
      fail("question " + std::to_string(number) + " of this student is answered twice");
      continue;
    }
    s.Answered[number - 1] = true;
    if (IsRightAnswer(s.Questions.Questions[number - 1], r.Fields[2])) {
      row.Right[number - 1] = 1;
      ++row.Score;
    }
  }
  return report;
}

void AppendGradeCsv(std::string& out, const GradeReport& report) {
  std::uint32_t columns = 0;
  for (const GradeRow& row : report.Rows) {
    columns = std::max(columns, row.OutOf);
  }
  out.append("student,seed,score,out_of");
  for (std::uint32_t q = 1; q <= columns; ++q) {
    out.append(",q");
    detail::AppendUnsigned(out, q);
  }
  out.append(kCsvLineEnd);
  for (const GradeRow& row : report.Rows) {
    AppendCsvText(out, row.Student);
    out.push_back(',');
    detail::AppendUnsigned(out, row.Seed);
    out.push_back(',');
    detail::AppendUnsigned(out, row.Score);
    out.push_back(',');
    detail::AppendUnsigned(out, row.OutOf);
    for (std::uint32_t q = 0; q < columns; ++q) {
      out.push_back(',');
      if (q < row.Right.size()) {
        out.push_back(row.Right[q] != 0 ? '1' : '0');
      }
    }
    out.append(kCsvLineEnd);
  }
}

} // namespace vorlik::trace
