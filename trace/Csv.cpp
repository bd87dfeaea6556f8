/*
 * Turns the statistics of a run into CSV text: one row per process, or a single row of totals.
 * Each row is built in a stack buffer by writers that return the advanced end pointer, then
 * appended to the caller's string in one go. The headers are handed out separately, so rows of
 * several runs can follow one header.
 */
#include "trace/Csv.h"

#include "trace/Decimal.h"

namespace vorlik::trace {

namespace {

using detail::WriteSigned;
using detail::WriteText;
using detail::WriteUnsigned;

constexpr std::string_view kStatsHeader =
    "run,pid,created,ended,end,turns,cpu,waiting,turnaround,segments,deleted,reads,writes,"
    "faults,swapped,address_errors\r\n";
constexpr std::string_view kTotalsHeader =
    "run,seed,processes,max_duration,memory_kb,max_segment_kb,lines,end_clock,finished,"
    "removed,turns,faults,swaps,shortages,address_errors,peak_used_kb,overcommitted\r\n";

// The headers spell out their line end; this keeps it equal to the one the rows write.
static_assert(kStatsHeader.ends_with(kCsvLineEnd) && kTotalsHeader.ends_with(kCsvLineEnd));

/// Writes ",v" for each value.
template <class... V> char* Fields(char* p, V... values) {
  ((*p++ = ',', p = WriteUnsigned(p, values)), ...);
  return p;
}

} // namespace

std::string_view StatsCsvHeader() {
  return kStatsHeader;
}

std::string_view TotalsCsvHeader() {
  return kTotalsHeader;
}

void AppendStatsCsvRows(std::string& out, const RunStats& stats) {
  // 16 fields of at most 11 characters, their commas and the line end.
  constexpr std::size_t kRowMax = 16 * (detail::kMaxDecimal + 1) + 2;
  for (const ProcessStats& s : stats.Processes) {
    char row[kRowMax];
    char* p = WriteUnsigned(row, stats.Info.Run);
    *p++ = ',';
    p = WriteSigned(p, s.Pid);
    p = Fields(p, s.Created, s.Ended);
    *p++ = ',';
    // The end name is text, yet it must fit the same per-field width, because the buffer has no
    // other allowance for it.
    p = WriteText(p, EndName(s.End));
    p = Fields(p, s.Turns, s.Cpu, s.Waiting, s.Turnaround, s.Segments, s.Deleted, s.Reads, s.Writes,
               s.Faults, s.Swapped, s.AddressErrors);
    p = WriteText(p, kCsvLineEnd);
    out.append(row, p);
  }
}

void AppendTotalsCsvRow(std::string& out, const RunStats& stats) {
  constexpr std::size_t kRowMax = 17 * (detail::kMaxDecimal + 1) + 2;
  const RunInfo& i = stats.Info;
  const RunTotals& t = stats.Totals;
  char row[kRowMax];
  char* p = WriteUnsigned(row, i.Run);
  // The order must match kTotalsHeader column by column.
  p = Fields(p, i.Seed, i.Params.ProcessCount, i.Params.MaxDuration, i.Params.MemorySize,
             i.Params.MaxSegmentSize, t.Lines, t.EndClock, t.Finished, t.Removed, t.Turns, t.Faults,
             t.Swaps, t.Shortages, t.AddressErrors, t.PeakUsedKb, t.Overcommitted ? 1u : 0u);
  p = WriteText(p, kCsvLineEnd);
  out.append(row, p);
}

} // namespace vorlik::trace
