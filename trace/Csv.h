#pragma once

#include <array>
#include <string>
#include <string_view>

#include "trace/Stats.h"

namespace vorlik::trace {

/// The CSV files of the statistics (RFC 4180 by default): a header row, then one record per
/// line. Records end in CR LF, the line break RFC 4180 prescribes (and the one Python's csv
/// module writes). A file of several runs is the header once followed by the rows of each
/// run, so the rows of run K are the same bytes whether written alone or among others.

/// The line end of every CSV record.
inline constexpr std::string_view kCsvLineEnd = "\r\n";

/// How a CSV file is written: the field delimiter, the decimal separator of the figures that
/// have decimals, and whether the file begins with a UTF-8 byte-order mark. Records end in
/// CR LF in every dialect, and a text field is quoted where it needs to be.
struct CsvDialect {
  std::string_view Name;       ///< as --csv-dialect takes it
  char Delimiter = ',';        ///< between fields
  char DecimalSeparator = '.'; ///< in 2.5000
  bool ByteOrderMark = false;  ///< the file begins with EF BB BF

  friend bool operator==(const CsvDialect&, const CsvDialect&) = default;
};

/// RFC 4180: commas, a decimal dot and no byte-order mark, for scripts and for spreadsheets
/// in an English locale. The default of every file.
inline constexpr CsvDialect kRfc4180Csv{"rfc4180", ',', '.', false};
/// For a spreadsheet in a Russian locale (LibreOffice Calc, Excel): semicolons, a decimal
/// comma, and a byte-order mark, by which such a program knows the text is UTF-8. Each
/// figure then reads as a number, not as text.
inline constexpr CsvDialect kRussianCsv{"ru", ';', ',', true};

/// Every dialect, the default first.
inline constexpr std::array<CsvDialect, 2> kCsvDialects = {kRfc4180Csv, kRussianCsv};

/// The dialects' names, in the order of kCsvDialects.
inline constexpr std::array<std::string_view, kCsvDialects.size()> kCsvDialectNames = [] {
  std::array<std::string_view, kCsvDialects.size()> names{};
  for (std::size_t i = 0; i < kCsvDialects.size(); ++i) {
    names[i] = kCsvDialects[i].Name;
  }
  return names;
}();

/// The byte-order mark that a file of dialect begins with, or an empty text.
std::string_view CsvFileStart(const CsvDialect& dialect);

/// Appends text as one field: as it is, or between double quotes (each quote doubled) when it
/// holds the delimiter, a double quote, CR or LF.
void AppendCsvText(std::string& out, std::string_view text,
                   const CsvDialect& dialect = kRfc4180Csv);

/// As AppendCsvText, but a text that begins with "=", "+", "-", "@", a tab or a CR gets a
/// leading "'", so that a spreadsheet shows it as text instead of taking it for a formula
/// (a name such as "=HYPERLINK(...)"). For the cells of outside text: names and answers.
void AppendSpreadsheetCsvText(std::string& out, std::string_view text,
                              const CsvDialect& dialect = kRfc4180Csv);

/// The beginning of a statistics file: CsvFileStart, then the header "run,pid,created,ended,
/// end,turns,cpu,waiting,turnaround,segments,deleted,reads,writes,faults,swapped,
/// address_errors" (with the dialect's delimiter) and its line end.
std::string StatsCsvHeader(const CsvDialect& dialect = kRfc4180Csv);

/// Appends one row per process of stats, by pid, each with its line end.
void AppendStatsCsvRows(std::string& out, const RunStats& stats,
                        const CsvDialect& dialect = kRfc4180Csv);

/// The model's columns, which a file of runs under a model other than the standard one (or of
/// a sweep over policies) has: the scheduler's name, the quantum in force, the dispatch after
/// a removal, the memory and the fit (empty without sound memory).
inline constexpr std::array<std::string_view, 5> kModelColumns = {
    "scheduler", "quantum", "dispatch", "memory_model", "fit"};

/// The beginning of a totals file: CsvFileStart, then the header "run,seed,processes,
/// max_duration,memory_kb,max_segment_kb,lines,end_clock,finished,removed,turns,faults,swaps,
/// shortages,address_errors,peak_used_kb,overcommitted" (with the dialect's delimiter), with
/// models followed by kModelColumns, and its line end.
std::string TotalsCsvHeader(const CsvDialect& dialect = kRfc4180Csv, bool models = false);

/// Appends the one row of the totals of stats, with its line end; with models, followed by
/// the model of stats.Info (the standard one for a run without a Variant).
void AppendTotalsCsvRow(std::string& out, const RunStats& stats,
                        const CsvDialect& dialect = kRfc4180Csv, bool models = false);

/// Appends the delimiter and the model's fields (kModelColumns) of model with params.
void AppendModelCsvFields(std::string& out, const Model& model, const SimParams& params,
                          const CsvDialect& dialect = kRfc4180Csv);

/// The most bytes one row of AppendTotalsCsvRow takes in any dialect, without the model.
inline constexpr std::size_t kTotalsCsvRowMax = 17 * (10 + 1) + 1;
/// The most bytes that AppendModelCsvFields takes: five delimiters, "srtf", a quantum of 7
/// digits, "design" or "sound" twice and "worst".
inline constexpr std::size_t kModelCsvFieldsMax = 5 + 4 + 7 + 6 + 6 + 5;

} // namespace vorlik::trace
