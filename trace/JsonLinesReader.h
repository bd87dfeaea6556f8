#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Trace.h"
#include "trace/RunInfo.h"

namespace vorlik::trace {

/// The bounds of a trace that ReadJsonLines accepts. A file beyond them is refused rather
/// than read: it cannot come from a run of the simulator and would only exhaust memory.
inline constexpr std::size_t kTraceMaxBytes = std::size_t{256} << 20; ///< 256 MiB
inline constexpr std::size_t kTraceMaxLineBytes = 4096;
inline constexpr std::size_t kTraceMaxEvents = 2'000'000; ///< over all the runs of a file
/// A run of the simulator has a few thousand events and a few thousand new segments at most;
/// the explorer's memory map keeps snapshots of the segment tables, so a run beyond these is
/// refused.
inline constexpr std::size_t kTraceMaxRunEvents = 100'000;
inline constexpr std::size_t kTraceMaxRunSegments = 10'000; ///< segment-created events

/// One run of a trace file: its run record and its events, in seq order.
struct TraceFileRun {
  RunInfo Info;
  std::size_t Line = 0; ///< the line of its run record, from 1
  std::vector<TraceEvent> Events;
};

/// What reading a trace gave: its runs, in file order, or the first fault found. Error
/// says what is wrong, without the file's name or the line; ErrorLine is the line it is on,
/// from 1, or 0 when the fault is not in a line (the file could not be read, it is too
/// large or it holds no run). On a fault Runs is empty.
struct TraceReadResult {
  std::vector<TraceFileRun> Runs;
  std::size_t ErrorLine = 0;
  std::string Error;

  bool Ok() const noexcept { return Error.empty(); }
  /// "FILE:LINE: Error", or "FILE: Error" without a line.
  std::string Message(std::string_view file) const;
};

/// Reads a trace in the format that AppendJsonLines writes (docs/trace.md): for each run a
/// run record, then its events with seq 1, 2, 3 ... Blanks between a record's tokens are
/// allowed, and so are members in any order, a CR before each LF, a last line without LF
/// and empty lines. Everything else that the writer never writes is refused: other JSON
/// values, escapes, unknown or repeated members, members that the record's kind does not
/// carry, missing ones, numbers out of range, parameters that no run accepts, a pid outside
/// 1 to the run's process count, a new segment beyond its process's table, an event of
/// another run, a seq out of order, a run number given twice, a run without events, and
/// anything beyond the bounds above.
TraceReadResult ReadJsonLines(std::string_view text);

/// Reads the file at path (kTraceMaxBytes at most; "-" is standard input) and then
/// ReadJsonLines. A file that cannot be read is refused with the system's reason.
TraceReadResult ReadJsonLinesFile(const std::string& path);

/// The run of result numbered run in its run record; null when there is none.
const TraceFileRun* FindRun(const TraceReadResult& result, std::uint32_t run);

} // namespace vorlik::trace
