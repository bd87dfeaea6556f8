#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/Process.h"
#include "engine/SimParams.h"
#include "engine/Trace.h"

namespace vorlik {

/// One action of a process's script, as the process drew it: the kind, the segment number
/// (the size in KB for NewSegment; a deletion's number already raised to 3) and, for a read
/// or a write, the byte offset.
struct WorkAction {
  ProcessAction Kind = ProcessAction::Read;
  std::uint32_t SegArg = 0;
  std::uint32_t Offset = 0;

  friend bool operator==(const WorkAction&, const WorkAction&) = default;
};

/// One process of a workload: what the standard run drew for it.
struct WorkProcess {
  std::int32_t Id = 0;
  std::uint64_t Arrival = 0; ///< the clock at its admission, counted without the 32-bit wrap
  std::uint32_t Duration = 0;
  std::uint32_t CodeSize = 0;
  std::uint32_t DataSize = 0;
  std::uint32_t StackSize = 0;
  /// The actions it took in the standard run, in order. A replay that needs more draws them
  /// from the process's own stream (ExtensionSeed), by the standard rules for a fresh step.
  std::vector<WorkAction> Actions;
  std::uint32_t ExtensionSeed = 0;
};

/// The workload of one run: its parameters and its processes in the order of admission.
struct Workload {
  SimParams Params;
  std::vector<WorkProcess> Processes;
};

/// The seed of the stream that continues the script of process pid once its recorded actions
/// are used up: a mix of the random state at the start of the run and the pid, so that it
/// depends on the seed, the run number and the process alone.
std::uint32_t ExtensionSeedOf(std::uint32_t runStartState, std::int32_t pid);

/// Builds the workload of a run from its events, as they arrive (an observer of the standard
/// run). Every action of a process shows in its events: a request and the created segment's
/// size; a deletion or its address error; a read or write, its address error, or a segment
/// fault and the repeat that gives its offset.
class WorkloadRecorder final : public TraceObserver {
public:
  /// runStartState: the random state when the recorded run starts.
  WorkloadRecorder(const SimParams& params, std::uint32_t runStartState);

  void OnEvent(const TraceEvent& event) override;
  void OnEvents(std::span<const TraceEvent> events) override;
  std::size_t BatchSize() const override { return 128; }

  /// The recorded workload; complete once the run has returned.
  const Workload& Result() const { return Work_; }
  Workload Take() { return std::move(Work_); }

private:
  WorkProcess* Find(std::int32_t pid);

  Workload Work_;
  std::uint32_t StartState_ = 0;
  std::uint64_t Clock_ = 0;     ///< unwrapped
  std::uint32_t LastClock_ = 0; ///< the last event's 32-bit clock
  std::int32_t RequestPid_ = 0; ///< a NewSegment request waiting for its created segment
};

/// The workload of run number run (1 for the first) of the standard runs from seed with
/// params, as if each run before it had been played with the same params.
Workload RecordWorkload(std::uint32_t seed, const SimParams& params, std::uint32_t run = 1);

} // namespace vorlik
