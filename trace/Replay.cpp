#include "trace/Replay.h"

#include <algorithm>

#include "engine/SimContext.h"
#include "engine/Variant.h"

namespace vorlik::trace {

namespace {

/// Plays runs 1 to info.Run, recording the last; false when cancel stopped it first. Only the
/// events of the last run are kept, and no run's text is made.
bool Play(const RunInfo& info, TraceRecorder& recorder, const std::atomic<bool>* cancel) {
  SimContext ctx;
  ctx.Random.Seed(info.Seed);
  for (std::uint32_t run = 1; run <= info.Run; ++run) {
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
      return false;
    }
    recorder.Events.clear();
    // A variant plays the workload of its standard run; the runs before it only move the
    // random sequence on.
    PlayRun(ctx, info.Params, info.Variant.value_or(Model{}), nullptr,
            run == info.Run ? &recorder : nullptr);
  }
  return true;
}

} // namespace

std::vector<TraceEvent> RecordRun(const RunInfo& info) {
  TraceRecorder recorder;
  Play(info, recorder, nullptr);
  return std::move(recorder.Events);
}

ReplayMatch CompareWithReplay(const RunInfo& info, std::span<const TraceEvent> events,
                              const std::atomic<bool>* cancel) {
  TraceRecorder recorder;
  if (!Play(info, recorder, cancel)) {
    return {.Cancelled = true};
  }
  const std::vector<TraceEvent>& replay = recorder.Events;
  const auto [mine, theirs] =
      std::mismatch(events.begin(), events.end(), replay.begin(), replay.end());
  if (mine == events.end() && theirs == replay.end()) {
    return {.Same = true};
  }
  return {.Different = static_cast<std::size_t>(mine - events.begin())};
}

} // namespace vorlik::trace
