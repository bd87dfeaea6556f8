#include "engine/Workload.h"

#include <cassert>
#include <memory>

#include "engine/SimContext.h"

namespace vorlik {

std::uint32_t ExtensionSeedOf(std::uint32_t runStartState, std::int32_t pid) {
  // One round of a 32-bit finaliser (murmur3's) over the state and the pid.
  std::uint32_t h = runStartState ^ (static_cast<std::uint32_t>(pid) * 0x9E3779B9u);
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

WorkloadRecorder::WorkloadRecorder(const SimParams& params, std::uint32_t runStartState)
    : StartState_(runStartState) {
  Work_.Params = params;
}

WorkProcess* WorkloadRecorder::Find(std::int32_t pid) {
  // Ids are 1, 2, 3 ... in the order of admission.
  const auto at = static_cast<std::size_t>(pid - 1);
  return pid >= 1 && at < Work_.Processes.size() ? &Work_.Processes[at] : nullptr;
}

void WorkloadRecorder::OnEvents(std::span<const TraceEvent> events) {
  for (const TraceEvent& e : events) {
    OnEvent(e);
  }
}

void WorkloadRecorder::OnEvent(const TraceEvent& e) {
  // Each event advances the clock by less than 2^32, so the wrap is undone by the step.
  Clock_ += static_cast<std::uint32_t>(e.Clock - LastClock_);
  LastClock_ = e.Clock;
  using enum EventKind;
  if (e.Kind == Create) {
    WorkProcess p;
    p.Id = e.Pid;
    p.Arrival = Clock_;
    p.Duration = e.Duration;
    p.CodeSize = e.CodeKb;
    p.DataSize = e.DataKb;
    p.StackSize = e.StackKb;
    p.ExtensionSeed = ExtensionSeedOf(StartState_, e.Pid);
    Work_.Processes.push_back(std::move(p));
    return;
  }
  WorkProcess* p = KindHasPid(e.Kind) ? Find(e.Pid) : nullptr;
  if (p == nullptr) {
    return;
  }
  switch (e.Kind) {
  case SegmentRequest:
    RequestPid_ = e.Pid;
    return;
  case SegmentCreated:
    // The segments that Create makes come with no request.
    if (RequestPid_ == e.Pid) {
      p->Actions.push_back({ProcessAction::NewSegment, e.SizeKb, 0});
      RequestPid_ = 0;
    }
    return;
  case DeleteRequest:
    p->Actions.push_back({ProcessAction::DeleteSegment, e.Segment, 0});
    return;
  case Read:
  case Write:
    // Also the repeat after a segment fault, which is the access's one outcome.
    p->Actions.push_back(
        {e.Kind == Read ? ProcessAction::Read : ProcessAction::Write, e.Segment, e.Offset});
    return;
  case AddressError:
    switch (e.Cause) {
    case AddressErrorCause::ReadOffset:
    case AddressErrorCause::ReadMissing:
      p->Actions.push_back({ProcessAction::Read, e.Segment, e.Offset});
      return;
    case AddressErrorCause::WriteOffset:
    case AddressErrorCause::WriteMissing:
      p->Actions.push_back({ProcessAction::Write, e.Segment, e.Offset});
      return;
    case AddressErrorCause::DeleteMissing:
    case AddressErrorCause::DeleteDeleted:
      p->Actions.push_back({ProcessAction::DeleteSegment, e.Segment, 0});
      return;
    case AddressErrorCause::TooLarge: // a variant's; the standard run has none
    case AddressErrorCause::None:
      return;
    }
    return;
  default:
    return;
  }
}

Workload RecordWorkload(std::uint32_t seed, const SimParams& params, std::uint32_t run) {
  assert(run >= 1);
  auto ctx = std::make_unique<SimContext>();
  ctx->Random.Seed(seed);
  for (std::uint32_t k = 1; k < run; ++k) {
    ctx->RunWithoutLog(params);
  }
  WorkloadRecorder recorder(params, ctx->Random.State());
  ctx->RunWithoutLog(params, &recorder);
  return recorder.Take();
}

} // namespace vorlik
