#include "engine/SimContext.h"

#include <memory>

#include "engine/LogFormats.h"

namespace vorlik {

using namespace formats;

void SimContext::Create() {
  auto process = std::make_unique<Process>();
  LastId = LastId + 1;
  process->Init(LastId, Params, Random);
  // Counted from here, queued only at the end: its own segments cannot be swapped out
  // while they are created.
  LiveCount = LiveCount + 1;
  Line(kCreateStart, process->Id, kCrLf);
  process->Segments.clear();
  process->Segments.reserve(4);
  process->SegCount = 0;
  MAlloc(*process, process->CodeSize, true);
  LoadSegm(*process, 0, kCodeSuffix);
  MAlloc(*process, process->DataSize, true);
  LoadSegm(*process, 1, kDataSuffix);
  MAlloc(*process, process->StackSize, true);
  LoadSegm(*process, 2, kStackSuffix);
  const std::int32_t id = process->Id;
  Queue.push_back(std::move(process));
  Line(kCreateQueued, id, kCrLf);
  Clock = Clock + Costs.CreateCost;
}

void SimContext::Execute() {
  Process& process = *Current;
  const std::uint32_t start = process.Elapsed;
  Line(kExecuteStart, process.Id, Clock, kCrLf);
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
    Line(kExecuteQuantum, process.Id, Clock, kCrLf);
    Deattach();
    return;
  }
  Line(kExecuteFinished, process.Id, Clock, kCrLf);
  Kill();
}

void SimContext::RunSimulation(const SimParams& params, EventLog& log, TraceObserver* observer) {
  Log = &log;
  Observer = observer;
  Params = params;
  Reset();
  std::uint32_t remaining = Params.ProcessCount;
  Quiet(kHeaderMemory, Params.MemorySize, kCrLf);
  Line(kHeaderArea, Params.MemorySize * 1024u, kCrLf);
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
  Line(kAllFinished, kCrLf);
  Log->WriteOutput();
}

} // namespace vorlik
