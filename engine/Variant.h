#pragma once

#include <array>
#include <optional>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Model.h"
#include "engine/Process.h"
#include "engine/RandomSource.h"
#include "engine/SimParams.h"
#include "engine/Trace.h"
#include "engine/Workload.h"
#include "log/EventLog.h"

namespace vorlik {

/// A segment of a variant's process: the standard descriptor and, under sound memory, the
/// address of its range while it is in memory.
struct VariantSegment {
  std::uint8_t InMemory = 0;
  std::uint8_t Valid = 0;
  std::uint32_t SizeKb = 0;
  std::uint32_t BaseKb = 0; ///< sound memory, while in memory
};

/// A process of a variant's run: the standard control block, playing its script from the
/// workload instead of drawing from the run's random sequence.
struct VariantProcess {
  std::int32_t Id = 0;
  std::uint32_t SegArg = 0;
  std::uint32_t Offset = 0;
  std::uint32_t Duration = 0;
  std::uint32_t Elapsed = 0;
  std::uint32_t CodeSize = 0;
  std::uint32_t StackSize = 0;
  std::uint32_t DataSize = 0;
  std::int32_t Pending = -1;
  std::vector<VariantSegment> Segments;
  std::uint32_t SegCount = 0;
  /// Sound memory: how many of Segments are in memory, so that a swap-out's walk passes over
  /// a table with none without reading it.
  std::uint32_t Resident = 0;
  std::uint64_t Arrival = 0;
  /// Marked for removal while it was admitted (a segment larger than the memory); its first
  /// turn ends before any action.
  bool Doomed = false;
  const WorkProcess* Script = nullptr;
  std::size_t NextAction = 0; ///< the next recorded action of Script
  RandomSource Extension;     ///< draws the actions beyond the recorded ones
};

/// A range of main memory that a segment holds (sound memory).
struct MemoryRange {
  std::uint32_t BaseKb = 0;
  std::uint32_t SizeKb = 0;
  std::int32_t Pid = 0;
  std::uint32_t Segment = 0;
};

/// Plays a workload under a Model: the standard operations with the policy at each point
/// where a policy decides, reporting through the same events and log lines as the standard
/// engine (SimContext), plus the lines only a variant has (engine/VariantFormats.h). With
/// every policy the standard one, the log is the standard engine's log of the recorded run,
/// after the model's line.
///
/// Processes arrive at their recorded clock: after each turn every process whose arrival
/// has come is admitted; with the queue empty the clock moves on to the next arrival.
class VariantContext {
public:
  VariantContext() = default;
  VariantContext(const VariantContext&) = delete;
  VariantContext& operator=(const VariantContext&) = delete;

  /// Plays work under model into log (may be null: no text is formatted), ending with the
  /// log's WriteOutput; observer, when given, receives one event per standard line, one at a
  /// time, and may look at this context's state meanwhile.
  void Run(const Workload& work, const Model& model, EventLog* log,
           TraceObserver* observer = nullptr);

  // The state, readable by observers and tests.
  std::vector<std::unique_ptr<VariantProcess>> Queue;
  VariantProcess* Current = nullptr;
  std::int32_t LiveCount = 0;
  std::int32_t KillPending = 0;
  std::int32_t NextIndex = 0;
  std::int32_t CurrentIndex = 0;
  std::uint64_t Clock = 0;      ///< unwrapped; the lines print its low 32 bits
  std::uint32_t FreeMemory = 0; ///< the standard counter, or the free KB of sound memory
  /// Sound memory: the ranges in memory, by address. Zero-sized segments hold none.
  std::vector<MemoryRange> Used;
  std::uint32_t NextFitKb = 0; ///< the end of the last placement (FitRule::Next)
  Model Policy;
  SimParams Params;
  TimeCosts Costs;
  std::uint32_t Quantum = 0;

  /// Sound memory: the largest hole, KB.
  std::uint32_t LargestHole() const;

private:
  bool Sound() const { return Policy.Memory == MemoryRule::Sound; }
  void Reset(const Workload& work, const Model& model);
  void Create(const WorkProcess& script);
  void Execute();
  void Step(VariantProcess& p);
  /// The next action of p's script, its segment number and offset put into p.
  ProcessAction NextActionOf(VariantProcess& p);
  void Select();
  void SelectSame();
  void Deattach();
  void Kill();
  void INT_AdrErr(VariantProcess& p, AddressErrorCause cause, std::uint32_t n,
                  std::uint32_t offset = 0);
  void TooLarge(VariantProcess& p, std::uint32_t size);
  void MAlloc(VariantProcess& p, std::uint32_t size, bool atCreation);
  void MFree(VariantProcess& p, std::uint32_t n);
  void LoadSegm(VariantProcess& p, std::uint32_t n, SegmentRole role = SegmentRole::None);
  void SwapSegm(VariantProcess& p, std::uint32_t n);
  void Access(ProcessAction action, VariantProcess& p, std::uint32_t n, std::uint32_t offset);
  void INT_SegmErr(VariantProcess& p, std::uint32_t n);
  void SwapOutDesign(std::uint32_t size);
  /// Sound memory: makes room for size by the standard walk over what is in memory, then
  /// (at creation) over the new process's own segments; logs the shortage.
  void MakeRoom(std::uint32_t size, VariantProcess* creating);
  /// Sound memory: puts into base the base that the fit rule gives a segment of size; false
  /// when no hole holds it.
  bool FindHole(std::uint32_t size, std::uint32_t& base) const;
  /// Sound memory: puts segment n of p into memory at base.
  void Place(VariantProcess& p, std::uint32_t n, std::uint32_t base);
  /// Sound memory: frees the range of segment n of p, if it is in memory; FreedHoleKb_ is
  /// then the size of the hole around it.
  void Release(VariantProcess& p, std::uint32_t n);

  template <EventKind K> void Line(TraceEvent e);
  void Stamp(TraceEvent& e) const;

  EventLog* Log_ = nullptr;
  TraceObserver* Observer_ = nullptr;
  /// What sjf and srtf compare, by queue position: the Duration, or for srtf the time left
  /// (Duration - Elapsed) as the last turn ended.
  std::vector<std::uint32_t> Keys_;
  /// The records of processes that left, kept for the next ones with the room of their
  /// tables, so that a run allocates only as its queue first grows.
  std::vector<std::unique_ptr<VariantProcess>> Spare_;
  std::uint32_t FreedHoleKb_ = 0;
};

/// Appends the first line of a variant's log, which names model's policies (with params'
/// quantum where model chooses none), with its CR LF. No refresh.
void AppendModelLine(EventLog& log, const Model& model, const SimParams& params);

/// Plays work under model into log (see VariantContext::Run).
void RunVariant(const Workload& work, const Model& model, EventLog* log,
                TraceObserver* observer = nullptr);

class SimContext;

/// The next run of ctx's random sequence under model: the standard run itself when every
/// policy of model is the standard (IsDesignModel), otherwise the standard run played
/// without a log to record its workload, which model then plays into log. Either way the
/// random sequence moves on as the standard run moves it. log may be null: no text is
/// formatted and no file written.
void PlayRun(SimContext& ctx, const SimParams& params, const Model& model, EventLog* log,
             TraceObserver* observer = nullptr);

} // namespace vorlik
