#include "trace/Replay.h"

#include "engine/SimContext.h"

namespace vorlik::trace {

std::vector<TraceEvent> RecordRun(const RunInfo& info) {
  if (info.Run == 0) {
    return {};
  }
  SimContext ctx;
  ctx.Random.Seed(info.Seed);
  // Only the events of the last run are kept, and no run's text is read.
  for (std::uint32_t run = 1; run < info.Run; ++run) {
    ctx.RunWithoutLog(info.Params);
  }
  TraceRecorder recorder;
  ctx.RunWithoutLog(info.Params, &recorder);
  return std::move(recorder.Events);
}

} // namespace vorlik::trace
