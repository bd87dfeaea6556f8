#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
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

/// What the events of a run prove about it, beyond their syntax. A run of the simulator
/// passes every check; a run cut short (by `head -n`, say) lacks its last event; a run
/// that breaks one of the engine's rules cannot have come from it.
enum class RunVerdict : std::uint8_t {
  Complete,     ///< every check holds, and the run ends with its all-finished event
  Incomplete,   ///< every check holds so far, but the run breaks off before all-finished
  Inconsistent, ///< not a run of Vorlik: an event breaks one of the checks
};

/// The checks: the clock never goes back (a fall of 2^31 or more is the 32-bit clock
/// wrapping, which the timeline unwraps, and counts as going on); processes are created in
/// turn, 1, 2, 3 ..., and a process acts only between its create event and its kill-done;
/// all-finished comes once every process of the run was created and has ended, and nothing
/// comes after it.
struct RunCheck {
  RunVerdict Verdict = RunVerdict::Complete;
  /// The first offending line of the file, from 1: the event that breaks a check, or the
  /// run's last line when it breaks off; 0 when complete.
  std::size_t Line = 0;
  std::string Problem; ///< what is wrong there, as the reader's messages say it

  friend bool operator==(const RunCheck&, const RunCheck&) = default;
};

/// One run of a trace file: its run record and its events, in seq order.
struct TraceFileRun {
  RunInfo Info;
  std::size_t Line = 0; ///< the line of its run record, from 1
  std::vector<TraceEvent> Events;
  RunCheck Check; ///< what its events prove
};

/// One run of a trace file as listed while reading, without its events: 64 bytes (40 before
/// a run record could name a variant's model), so that
/// the list of the most runs a file can hold (over a million) stays small.
struct TraceRunEntry {
  RunInfo Info;
  std::uint32_t Line = 0;   ///< the line of its run record, from 1
  std::uint32_t Events = 0; ///< within kTraceMaxRunEvents
  std::uint64_t Offset = 0; ///< the byte offset of that line in the file

  friend bool operator==(const TraceRunEntry&, const TraceRunEntry&) = default;
};

/// What a streaming read keeps, and how it reports and stops. The reader calls Progress on
/// its own thread after each block it reads, and looks at Cancel before each block; either
/// may be used from another thread (Cancel is atomic; Progress must be safe to call there).
struct TraceReadOptions {
  /// Keep the events of every run (as ReadJsonLines(text) does); else only those of the
  /// run numbered KeepRun, or of the file's first run when KeepRun is 0.
  bool KeepAll = false;
  std::uint32_t KeepRun = 0;
  /// List every run of the file in TraceReadResult::Index.
  bool IndexRuns = false;
  const std::atomic<bool>* Cancel = nullptr;
  /// Bytes read so far, and the file's size (0 when it is not known: standard input).
  std::function<void(std::uint64_t bytesRead, std::uint64_t totalBytes)> Progress;
};

/// What reading a trace gave: its runs, in file order, or the first fault found. Error
/// says what is wrong, without the file's name or the line; ErrorLine is the line it is on,
/// from 1, or 0 when the fault is not in a line (the file could not be read, it is too
/// large, it holds no run, or the read was cancelled: Cancelled). On a fault Runs and Index
/// are empty.
struct TraceReadResult {
  std::vector<TraceFileRun> Runs; ///< the runs kept (TraceReadOptions)
  /// Every run, when TraceReadOptions::IndexRuns; a deque, which grows without copying.
  std::deque<TraceRunEntry> Index;
  std::size_t RunCount = 0; ///< the runs of the file
  std::size_t ErrorLine = 0;
  std::string Error;
  bool Cancelled = false; ///< the read was stopped through TraceReadOptions::Cancel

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
/// anything beyond the bounds above. A UTF-8 byte-order mark before the first line is
/// skipped. Each run kept carries its RunCheck.
TraceReadResult ReadJsonLines(std::string_view text);
TraceReadResult ReadJsonLines(std::string_view text, const TraceReadOptions& options);

/// Reads the file at path as ReadJsonLines does, as a stream: it holds one block of the
/// file and the runs it keeps, never the whole text. "-" is standard input, whatever it
/// is; any other path must be a regular file (kTraceMaxBytes at most), and anything else
/// (a FIFO, a device) is refused before it is opened for reading, so that nothing blocks.
/// A file that cannot be read is refused with the system's reason. With the default
/// options only the first run's events are kept.
TraceReadResult ReadJsonLinesFile(const std::string& path, const TraceReadOptions& options = {});

/// Reads the one run that entry (from the Index of a read of the same file) lists, from
/// its line on, with its events and its check; the rest of the file is not read. A file
/// that no longer holds that run there is refused.
TraceReadResult ReadJsonLinesRun(const std::string& path, const TraceRunEntry& entry,
                                 const TraceReadOptions& options = {});

/// The run of result numbered run in its run record; null when there is none.
const TraceFileRun* FindRun(const TraceReadResult& result, std::uint32_t run);

} // namespace vorlik::trace
