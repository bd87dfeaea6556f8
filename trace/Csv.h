#pragma once

#include <string>
#include <string_view>

#include "trace/Stats.h"

namespace vorlik::trace {

/// The CSV files of the statistics (RFC 4180): a header row, then one record per line,
/// fields separated by commas. No field needs quoting (numbers and fixed words only).
/// Records end in CR LF, the line break RFC 4180 prescribes (and the one Python's csv
/// module writes). A file of several runs is the header once followed by the rows of each
/// run, so the rows of run K are the same bytes whether written alone or among others.

/// The line end of every CSV record.
inline constexpr std::string_view kCsvLineEnd = "\r\n";

/// "run,pid,created,ended,end,turns,cpu,waiting,turnaround,segments,deleted,reads,writes,
/// faults,swapped,address_errors" with its line end.
std::string_view StatsCsvHeader();

/// Appends one row per process of stats, by pid, each with its line end.
void AppendStatsCsvRows(std::string& out, const RunStats& stats);

/// "run,seed,processes,max_duration,memory_kb,max_segment_kb,lines,end_clock,finished,
/// removed,turns,faults,swaps,shortages,address_errors,peak_used_kb,overcommitted" with its
/// line end.
std::string_view TotalsCsvHeader();

/// Appends the one row of the totals of stats, with its line end.
void AppendTotalsCsvRow(std::string& out, const RunStats& stats);

} // namespace vorlik::trace
