#include "trace/SweepPlay.h"

namespace vorlik::trace {

void PlaySweepRun(SweepWorkspace& w, const SimParams& params, std::uint32_t seed) {
  w.Context.Random.Seed(seed);
  w.Recorder.Events.clear();
  w.Context.RunWithoutLog(params, &w.Recorder);
  ComputeStats(RunInfo{1, seed, params}, w.Recorder.Events, w.Stats);
}

void PlaySweepRuns(SweepWorkspace& w, const SweepPlan& plan, std::uint64_t point,
                   std::uint32_t first, std::uint32_t count, PointAccumulator& runs) {
  const SimParams params = plan.Grid.Point(plan.Base, point);
  for (std::uint32_t r = first; r < first + count; ++r) {
    PlaySweepRun(w, params, plan.Seed(r));
    runs.Add(w.Stats.Totals);
  }
}

} // namespace vorlik::trace
