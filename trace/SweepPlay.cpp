/*
 * Plays a sweep's runs in a workspace that the caller owns. A point's parameters and model are
 * worked out once; each run is then seeded, simulated into the recorder and reduced to statistics
 * from the recorded events. Every run overwrites the last one's statistics, so they must be read
 * before the next run.
 */
#include "trace/SweepPlay.h"

#include "engine/Variant.h"

namespace vorlik::trace {

bool SweepShowsModels(const SweepPlan& plan) {
  if (plan.Grid.SweepsPolicy()) {
    return true;
  }
  // The parameters take part in the test, so points are tried until one differs.
  for (std::uint64_t p = 0; p < plan.Grid.PointCount(); ++p) {
    if (!IsDesignModel(plan.Grid.PointModel(plan.Policy, p), plan.Grid.Point(plan.Base, p))) {
      return true;
    }
  }
  return false;
}

void PlaySweepRun(SweepWorkspace& w, const SimParams& params, std::uint32_t seed,
                  const Model& model) {
  w.Context.Random.Seed(seed);
  // ComputeStats reads the whole list, so no event of an earlier run may stay in it.
  w.Recorder.Events.clear();
  RunInfo info{1, seed, params};
  if (IsDesignModel(model, params)) {
    w.Context.RunWithoutLog(params, &w.Recorder);
  } else {
    info.Variant = Normalized(model, params);
    PlayRun(w.Context, params, model, nullptr, &w.Recorder);
  }
  ComputeStats(info, w.Recorder.Events, w.Stats);
}

void PlaySweepRuns(SweepWorkspace& w, const SweepPlan& plan, std::uint64_t point,
                   std::uint32_t first, std::uint32_t count, PointAccumulator& runs) {
  const SimParams params = plan.Grid.Point(plan.Base, point);
  const Model model = plan.Grid.PointModel(plan.Policy, point);
  for (std::uint32_t r = first; r < first + count; ++r) {
    PlaySweepRun(w, params, plan.Seed(r), model);
    runs.Add(w.Stats.Totals);
  }
}

} // namespace vorlik::trace
