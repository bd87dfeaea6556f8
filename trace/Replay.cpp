/*
 * Plays every run from the seed up to the requested one, since each continues the random state.
 */
#include "trace/Replay.h"

#include "engine/SimContext.h"
#include "log/EventLog.h"

namespace vorlik::trace {

std::vector<TraceEvent> RecordRun(const RunInfo& info) {
  SimContext ctx;
  ctx.Random.Seed(info.Seed);
  EventLog log;
  TraceRecorder recorder;
  for (std::uint32_t run = 1; run <= info.Run; ++run) {
    log.Clear();
    // Only the last run's events survive.
    recorder.Events.clear();
    ctx.RunSimulation(info.Params, log, &recorder);
  }
  // A member isn't moved implicitly; without std::move it would be copied.
  return std::move(recorder.Events);
}

} // namespace vorlik::trace
