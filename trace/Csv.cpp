/*
 * Turns run statistics into CSV text appended to the caller's string: one table has a row per
 * process, the other a row of totals per run. A header is taken once and rows follow it, so both
 * need the same dialect and, for totals, the same models flag, or the columns no longer line up.
 * Numbers are formatted in stack buffers and then appended; the end's name passes through
 * AppendCsvText, while the model's names go out unquoted.
 */
#include "trace/Csv.h"

#include <span>

#include "trace/Decimal.h"

namespace vorlik::trace {

namespace {

using detail::WriteSigned;
using detail::WriteText;
using detail::WriteUnsigned;

// The order must match the values written by AppendStatsCsvRows; nothing checks it, and a swap
// would put figures under the wrong names.
constexpr std::string_view kStatsColumns[] = {
    "run",        "pid",      "created", "ended", "end",    "turns",  "cpu",     "waiting",
    "turnaround", "segments", "deleted", "reads", "writes", "faults", "swapped", "address_errors"};
constexpr std::string_view kTotalsColumns[] = {
    "run",   "seed",      "processes",      "max_duration", "memory_kb",    "max_segment_kb",
    "lines", "end_clock", "finished",       "removed",      "turns",        "faults",
    "swaps", "shortages", "address_errors", "peak_used_kb", "overcommitted"};

// 17 columns of at most 10 digits (kMaxDecimal less the sign), 16 delimiters and CR LF give 170 +
// 16 + 2 = 188. A column added without raising the bound stops the build.
static_assert(kTotalsCsvRowMax == std::size(kTotalsColumns) * (detail::kMaxDecimal - 1) +
                                      (std::size(kTotalsColumns) - 1) + kCsvLineEnd.size());

std::string Header(std::span<const std::string_view> columns, const CsvDialect& dialect) {
  std::string h(CsvFileStart(dialect));
  for (const std::string_view c : columns) {
    // Compares texts, not positions, so a later column named like the first would lose its
    // delimiter.
    if (c != columns.front()) {
      h.push_back(dialect.Delimiter);
    }
    h.append(c);
  }
  h.append(kCsvLineEnd);
  return h;
}

/// Writes the delimiter and v for each value.
template <class... V> char* Fields(char* p, char delimiter, V... values) {
  ((*p++ = delimiter, p = WriteUnsigned(p, values)), ...);
  return p;
}

} // namespace

std::string_view CsvFileStart(const CsvDialect& dialect) {
  return dialect.ByteOrderMark ? "\xEF\xBB\xBF" : "";
}

void AppendCsvText(std::string& out, std::string_view text, const CsvDialect& dialect) {
  const char special[] = {dialect.Delimiter, '"', '\r', '\n'};
  // The array has no terminating null, hence the explicit length. Only the dialect's own delimiter
  // forces quotes: a;b is quoted under kRussianCsv but not under kRfc4180Csv.
  if (text.find_first_of(std::string_view(special, std::size(special))) == std::string_view::npos) {
    out.append(text);
    return;
  }
  out.push_back('"');
  for (const char c : text) {
    if (c == '"') {
      out.push_back('"');
    }
    out.push_back(c);
  }
  out.push_back('"');
}

void AppendSpreadsheetCsvText(std::string& out, std::string_view text, const CsvDialect& dialect) {
  if (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos) {
    AppendCsvText(out, text, dialect);
    return;
  }
  // The apostrophe goes in before quoting, so it lands inside any quotes.
  std::string safe = "'";
  safe.append(text);
  AppendCsvText(out, safe, dialect);
}

std::string StatsCsvHeader(const CsvDialect& dialect) {
  return Header(kStatsColumns, dialect);
}

std::string TotalsCsvHeader(const CsvDialect& dialect, bool models) {
  std::string h = Header(kTotalsColumns, dialect);
  if (!models) {
    return h;
  }
  // Header has already ended the record, so its CR LF is cut off to let the model's columns join
  // the same line.
  h.resize(h.size() - kCsvLineEnd.size());
  for (const std::string_view c : kModelColumns) {
    h.push_back(dialect.Delimiter);
    h.append(c);
  }
  h.append(kCsvLineEnd);
  return h;
}

void AppendModelCsvFields(std::string& out, const Model& model, const SimParams& params,
                          const CsvDialect& dialect) {
  const char d = dialect.Delimiter;
  out.push_back(d);
  out.append(NameOf(model.Sched));
  out.push_back(d);
  detail::AppendUnsigned(out, QuantumOf(model, params));
  out.push_back(d);
  out.append(NameOf(model.Dispatch));
  out.push_back(d);
  out.append(NameOf(model.Memory));
  out.push_back(d);
  // The delimiter is already written, so without sound memory the field stays empty and the row
  // keeps its column count.
  if (model.Memory == MemoryRule::Sound) {
    out.append(NameOf(model.Fit));
  }
}

void AppendStatsCsvRows(std::string& out, const RunStats& stats, const CsvDialect& dialect) {
  // The fields before and after the end's name: 15 of at most 11 characters, their
  // delimiters and the line end.
  constexpr std::size_t kPartMax = 15 * (detail::kMaxDecimal + 1) + 2;
  const char d = dialect.Delimiter;
  for (const ProcessStats& s : stats.Processes) {
    char part[kPartMax];
    char* p = WriteUnsigned(part, stats.Info.Run);
    *p++ = d;
    p = WriteSigned(p, s.Pid);
    p = Fields(p, d, s.Created, s.Ended);
    *p++ = d;
    out.append(part, p);
    AppendCsvText(out, EndName(s.End), dialect);
    // Reuses the buffer, whose first part is already in out. Fields starts with a delimiter, which
    // separates the turns from the end's name.
    p = Fields(part, d, s.Turns, s.Cpu, s.Waiting, s.Turnaround, s.Segments, s.Deleted, s.Reads,
               s.Writes, s.Faults, s.Swapped, s.AddressErrors);
    p = WriteText(p, kCsvLineEnd);
    out.append(part, p);
  }
}

void AppendTotalsCsvRow(std::string& out, const RunStats& stats, const CsvDialect& dialect,
                        bool models) {
  const RunInfo& i = stats.Info;
  const RunTotals& t = stats.Totals;
  char row[kTotalsCsvRowMax];
  char* p = WriteUnsigned(row, i.Run);
  p = Fields(p, dialect.Delimiter, i.Seed, i.Params.ProcessCount, i.Params.MaxDuration,
             i.Params.MemorySize, i.Params.MaxSegmentSize, t.Lines, t.EndClock, t.Finished,
             t.Removed, t.Turns, t.Faults, t.Swaps, t.Shortages, t.AddressErrors, t.PeakUsedKb,
             t.Overcommitted ? 1u : 0u);
  // The model's fields go straight to out, as row has room for the 17 plain columns only; the line
  // end has to wait for them.
  if (models) {
    out.append(row, p);
    AppendModelCsvFields(out, i.Variant.value_or(Model{}), i.Params, dialect);
    out.append(kCsvLineEnd);
    return;
  }
  p = WriteText(p, kCsvLineEnd);
  out.append(row, p);
}

} // namespace vorlik::trace
