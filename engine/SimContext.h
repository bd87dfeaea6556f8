#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Process.h"
#include "engine/RandomSource.h"
#include "engine/SimParams.h"
#include "engine/Trace.h"
#include "log/EventLog.h"

namespace vorlik {

/// The ready queue; it owns its processes. Between operations its length is LiveCount.
using ProcessQueue = std::vector<std::unique_ptr<Process>>;

/// The state of the simulated system and its operations: dispatcher (Select, Deattach,
/// Kill, INT_AdrErr), segment manager (MAlloc, MFree, LoadSegm, SwapSegm), memory accesses
/// (MRead, MWrite, INT_SegmErr) and the run (Create, Execute, RunSimulation).
///
/// The application owns one instance for its whole life; its random source goes on from
/// run to run. The operations report every event as a line of the event log; nothing in
/// them throws but std::bad_alloc (memory exhausted) and OutputFileError (the log's file).
/// Fields are public so that tests can set up a state and drive one operation on it.
class SimContext {
public:
  SimContext() = default;
  SimContext(const SimContext&) = delete;
  SimContext& operator=(const SimContext&) = delete;

  ProcessQueue Queue;
  Process* Current = nullptr; ///< the process that Select took last; owns nothing
  std::int32_t LiveCount = 0;
  std::int32_t KillPending = 0; ///< Id of the process marked for forced removal; 0 = none
  std::int32_t NextIndex = 0;
  std::int32_t LastId = 0;
  std::int32_t CurrentIndex = 0;
  std::uint32_t Clock = 0;      ///< wraps modulo 2^32
  std::uint32_t FreeMemory = 0; ///< KB; a subtraction below 0 wraps
  TimeCosts Costs;
  SimParams Params;
  RandomSource Random;
  /// The log of the run in progress; set by RunSimulation (or a test) before any operation.
  /// Null for a run whose text nothing reads (RunWithoutLog): its lines are not formatted.
  EventLog* Log = nullptr;
  /// Receives one typed event per log line; none when nothing observes the run. Set by
  /// RunSimulation for the length of the run (or by a test).
  TraceObserver* Observer = nullptr;

  /// Prepares a new run from Params: counters and Clock 0, FreeMemory = MemorySize, costs
  /// recomputed. Releases processes that a run cut short (memory exhausted) left behind.
  /// The random source goes on.
  void Reset();

  // Dispatcher.
  /// Gives the processor to the entry at NextIndex (the last entry when NextIndex lies
  /// beyond the end) and moves NextIndex on cyclically. Needs a non-empty queue.
  void Select();
  /// Takes Current off the processor; it keeps its place in the queue.
  void Deattach();
  /// Removes Current (at CurrentIndex) and releases it. NextIndex is not adjusted, so the
  /// process that moves into the freed position is passed over until NextIndex wraps.
  void Kill();
  /// Address error of process: logs it with the detail text of cause (segment n; offset for
  /// reads and writes) and marks the process for forced removal at the end of its turn; the
  /// caller goes on normally.
  void INT_AdrErr(Process& process, AddressErrorCause cause, std::uint32_t n,
                  std::uint32_t offset = 0);

  // Segment manager.
  /// Creates a segment of size KB for process. atCreation: the process is being admitted
  /// and is not in the queue; otherwise it is Current and gives up and retakes the
  /// processor around the request. When memory is short, segments of the queued processes
  /// are swapped out first; the segment is created even if that does not suffice.
  void MAlloc(Process& process, std::uint32_t size, bool atCreation);
  /// Deletes segment n of Current, or reports an invalid n through INT_AdrErr.
  void MFree(Process& process, std::uint32_t n);
  /// Marks segment n in memory and logs the load, with the suffix of role (Create's code,
  /// data and stack loads; None otherwise); ignores an n outside the table.
  void LoadSegm(Process& process, std::uint32_t n, SegmentRole role = SegmentRole::None);
  /// Moves segment n out to disk, returning its size to FreeMemory whatever its state;
  /// ignores an n outside the table.
  void SwapSegm(Process& process, std::uint32_t n);

  // Memory accesses.
  /// Reads at offset of segment n: logs it, raises INT_SegmErr for a segment on disk, or
  /// INT_AdrErr for a missing or deleted segment or an offset beyond it.
  void MRead(Process& process, std::uint32_t n, std::uint32_t offset);
  /// As MRead, for a write.
  void MWrite(Process& process, std::uint32_t n, std::uint32_t offset);
  /// Segment fault: loads segment n, gives the processor back to process and repeats the
  /// interrupted access at once (process.Step re-entered).
  void INT_SegmErr(Process& process, std::uint32_t n);

  // The run.
  /// Admits a new process with its code, data and stack segments at the end of the queue.
  void Create();
  /// The turn of Current, just selected: steps until its quantum is used, it has run its
  /// whole Duration or it is marked for removal; then ends the turn.
  void Execute();
  /// Plays out a whole run with params into log and ends by writing the log's output file
  /// (nothing is written when the log has no file open). params must lie within the
  /// accepted ranges (kMinProcessCount and the others). observer, when given, receives one
  /// event per log line of the run.
  void RunSimulation(const SimParams& params, EventLog& log, TraceObserver* observer = nullptr);
  /// Plays out the same run as RunSimulation, event for event and draw for draw, but formats
  /// no line: for the runs whose text nothing reads (the runs before the last of --runs K, a
  /// sweep's). observer, when given, receives the events as RunSimulation gives them.
  void RunWithoutLog(const SimParams& params, TraceObserver* observer = nullptr);

private:
  /// The one body of RunSimulation and RunWithoutLog; log may be null.
  void Run(const SimParams& params, EventLog* log, TraceObserver* observer);
  /// The swap-out of MAlloc under shortage.
  void SwapOut(std::uint32_t size);
  /// The one body of MRead and MWrite.
  void Access(ProcessAction action, Process& process, std::uint32_t n, std::uint32_t offset);
  /// Reports an event of kind K: stamps it with Clock and FreeMemory, gathers it for the
  /// observer if there is one, appends its line to the log, then refreshes the display
  /// (engine/TraceLines.h).
  template <EventKind K> void Line(TraceEvent e);
  /// As Line, without the refresh.
  template <EventKind K> void Quiet(TraceEvent e);
  /// Hands the gathered events to the observer; kept out of line so that a run without one
  /// never pays for it.
  [[gnu::noinline]] void FlushEvents();

  /// Events gathered for the observer: at most BatchLimit_ (1 outside RunSimulation, so that
  /// an operation driven on its own reports at once).
  static constexpr std::size_t kMaxBatch = 128;
  std::array<TraceEvent, kMaxBatch> Batch_{};
  std::size_t BatchFill_ = 0;
  std::size_t BatchLimit_ = 1;
};

} // namespace vorlik
