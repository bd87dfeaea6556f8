#include "engine/SimContext.h"

#include <algorithm>
#include <cassert>
#include <memory>

#include "engine/TraceLines.h"

namespace vorlik {

using enum EventKind;

void SimContext::Create() {
  assert(KillPending == 0 && Queue.size() == static_cast<std::size_t>(LiveCount));
  auto process = std::make_unique<Process>();
  LastId = LastId + 1;
  process->Init(LastId, Params, Random);
  // Counted from here, queued only at the end: its own segments cannot be swapped out
  // while they are created.
  LiveCount = LiveCount + 1;
  Line<EventKind::Create>({.Pid = process->Id,
                           .Duration = process->Duration,
                           .CodeKb = process->CodeSize,
                           .DataKb = process->DataSize,
                           .StackKb = process->StackSize});
  process->Segments.clear();
  process->Segments.reserve(4);
  process->SegCount = 0;
  MAlloc(*process, process->CodeSize, true);
  LoadSegm(*process, 0, SegmentRole::Code);
  MAlloc(*process, process->DataSize, true);
  LoadSegm(*process, 1, SegmentRole::Data);
  MAlloc(*process, process->StackSize, true);
  LoadSegm(*process, 2, SegmentRole::Stack);
  const std::int32_t id = process->Id;
  Queue.push_back(std::move(process));
  Line<Queued>({.Pid = id});
  Clock = Clock + Costs.CreateCost;
}

void SimContext::Execute() {
  assert(Current != nullptr && KillPending == 0);
  Process& process = *Current;
  const std::uint32_t start = process.Elapsed;
  Line<Turn>({.Pid = process.Id});
  while (process.Elapsed - start < Costs.Quantum && KillPending == 0 &&
         process.Elapsed < process.Duration) {
    process.Step(*this);
  }
  if (KillPending != 0) {
    Kill();
    KillPending = 0;
    return;
  }
  if (process.Elapsed < process.Duration) {
    Line<QuantumUsed>({.Pid = process.Id});
    Deattach();
    return;
  }
  Line<Finished>({.Pid = process.Id});
  Kill();
}

void SimContext::RunSimulation(const SimParams& params, EventLog& log, TraceObserver* observer) {
  Run(params, &log, observer);
}

void SimContext::RunWithoutLog(const SimParams& params, TraceObserver* observer) {
  Run(params, nullptr, observer);
}

void SimContext::Run(const SimParams& params, EventLog* log, TraceObserver* observer) {
  assert(params.ProcessCount >= kMinProcessCount && params.ProcessCount <= kMaxProcessCount &&
         params.MaxDuration >= kMinMaxDuration && params.MaxSegmentSize >= kMinMaxSegmentSize);
  Log = log;
  Observer = observer;
  BatchFill_ = 0;
  BatchLimit_ =
      observer != nullptr ? std::clamp<std::size_t>(observer->BatchSize(), 1, kMaxBatch) : 1;
  // A run cut short (memory exhausted, the output file) still hands over what it reported;
  // gathering ends with the run either way, and the observer is let go, since it may not
  // outlive the run.
  struct EndOfBatching {
    SimContext& Ctx;
    ~EndOfBatching() {
      Ctx.BatchLimit_ = 1;
      if (Ctx.BatchFill_ != 0) {
        try {
          Ctx.FlushEvents();
        } catch (...) {
          Ctx.BatchFill_ = 0; // the error already on its way out is the one reported
        }
      }
      Ctx.Observer = nullptr;
    }
  } endOfBatching{*this};
  Params = params;
  Reset();
  std::uint32_t remaining = Params.ProcessCount;
  Quiet<MemoryInit>({.MemoryKb = Params.MemorySize});
  Line<WorkArea>({.AreaBytes = Params.MemorySize * 1024u});
  Create();
  remaining -= 1;
  while (LiveCount != 0) {
    Select();
    Execute();
    // Drawn after every turn, whether or not a process may still be admitted.
    const std::uint32_t d = Random.Next();
    if (remaining != 0 && (d % 2 == 0 || LiveCount == 0)) {
      Create();
      remaining -= 1;
    }
  }
  Line<AllFinished>({});
  // Handed over here rather than by the guard, so that a failing observer is reported.
  if (BatchFill_ != 0) {
    FlushEvents();
  }
  if (Log != nullptr) {
    Log->WriteOutput();
  }
}

} // namespace vorlik
