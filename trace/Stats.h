#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/Trace.h"
#include "trace/RunInfo.h"

namespace vorlik::trace {

/// How a process left the system.
enum class EndKind : std::uint8_t { Finished, Removed };

/// "finished" or "removed".
constexpr std::string_view EndName(EndKind end) {
  return end == EndKind::Removed ? "removed" : "finished";
}

/// One process of a run, computed from the events alone. All arithmetic is unsigned modulo
/// 2^32, as the engine's own.
struct ProcessStats {
  std::int32_t Pid = 0;
  std::uint32_t Created = 0;       ///< clock of its create event
  std::uint32_t Ended = 0;         ///< clock of its kill-done event (0 without one)
  EndKind End = EndKind::Finished; ///< Removed iff it has a removal-marked event
  std::uint32_t Turns = 0;         ///< its turn events
  /// Over its turns: the clock of the turn's end minus the clock of the turn event. A turn
  /// ends at the process's first following quantum-used, finished or kill-dequeued event;
  /// a turn with no such event after it adds nothing.
  std::uint32_t Cpu = 0;
  std::uint32_t Waiting = 0;    ///< Turnaround - Cpu
  std::uint32_t Turnaround = 0; ///< Ended - Created
  std::uint32_t Segments = 0;   ///< its segment-created events
  std::uint32_t Deleted = 0;    ///< its segment-deleted events
  std::uint32_t Reads = 0;
  std::uint32_t Writes = 0;
  std::uint32_t Faults = 0;        ///< its segment-fault events
  std::uint32_t Swapped = 0;       ///< segment-swapped events of its segments (taken from it)
  std::uint32_t AddressErrors = 0; ///< its address-error events

  friend bool operator==(const ProcessStats&, const ProcessStats&) = default;
};

/// The totals of one run.
struct RunTotals {
  std::uint32_t Lines = 0;    ///< lines of the log: the events, and a variant's model line
  std::uint32_t EndClock = 0; ///< clock of all-finished (0 without one)
  std::uint32_t Finished = 0; ///< processes whose End is Finished
  std::uint32_t Removed = 0;  ///< processes whose End is Removed
  std::uint32_t Turns = 0;
  std::uint32_t Faults = 0;
  std::uint32_t Swaps = 0;
  std::uint32_t Shortages = 0;
  std::uint32_t AddressErrors = 0;
  /// The largest MemorySize - FreeKb over the events with FreeKb <= MemorySize; 0 if none.
  std::uint32_t PeakUsedKb = 0;
  /// Some event has FreeKb > MemorySize: the counter wrapped below zero, or a swap gave back
  /// the size of a segment that was already on disk or deleted.
  bool Overcommitted = false;

  friend bool operator==(const RunTotals&, const RunTotals&) = default;
};

/// The statistics of one run: a row per process, by pid, and the totals.
struct RunStats {
  RunInfo Info;
  std::vector<ProcessStats> Processes; ///< ascending pid
  RunTotals Totals;
  /// Exact sums over the processes, for the means.
  std::uint64_t TurnaroundSum = 0;
  std::uint64_t WaitingSum = 0;

  /// Mean turnaround and waiting time over the processes; 0 for a run without processes.
  double MeanTurnaround() const;
  double MeanWaiting() const;
};

/// The statistics of the run info from its events, in log order. The parameter columns
/// (and the MemorySize that PeakUsedKb and Overcommitted compare with) come from info;
/// everything else from the events. A process has a row from its create event on; the events
/// of a pid that has none before them count in the totals only.
RunStats ComputeStats(const RunInfo& info, std::span<const TraceEvent> events);

/// As ComputeStats, reusing the storage of out (for callers that compute many runs).
void ComputeStats(const RunInfo& info, std::span<const TraceEvent> events, RunStats& out);

} // namespace vorlik::trace
