#pragma once

#include <cstdint>

#include "engine/Model.h"
#include "engine/SimContext.h"
#include "engine/Trace.h"
#include "trace/Stats.h"
#include "trace/Sweep.h"

/// What a sweep plays and the playing of its runs on one thread, which the runner's pool of
/// threads and the web page's workers share. Standard library only, without threads.
namespace vorlik::trace {

/// What a sweep plays: at each point of Grid (Base's other parameters, Policy's other
/// policies), Seeds runs, seeded FirstSeed, FirstSeed + 1, ... modulo 2^32. Each is run 1
/// after its seed, so that `vorlik-cli --seed S` with the point's parameters and model
/// replays it.
struct SweepPlan {
  SweepGrid Grid;
  SimParams Base;
  Model Policy; ///< the policies that the grid does not sweep
  std::uint32_t FirstSeed = 0;
  std::uint32_t Seeds = 100; ///< 1 or more

  std::uint64_t RunCount() const { return static_cast<std::uint64_t>(Grid.PointCount()) * Seeds; }
  /// The seed of a point's run number seed (from 0).
  std::uint32_t Seed(std::uint64_t seed) const {
    return static_cast<std::uint32_t>(FirstSeed + seed % Seeds);
  }
  /// The factor of the points' 95% intervals: StudentT975(Seeds - 1), or 0 for one seed.
  double T975() const { return Seeds > 1 ? StudentT975(Seeds - 1) : 0; }
};

/// One simulation's worth of storage, reused from run to run by one thread. A sweep's runs
/// write no text: only their events are recorded.
struct SweepWorkspace {
  SimContext Context;
  TraceRecorder Recorder;
  RunStats Stats;
};

/// True when the files of plan carry the model's columns: when it sweeps a policy or a point
/// plays a model other than the standard one. A sweep of the standard model alone writes
/// the files it always wrote.
bool SweepShowsModels(const SweepPlan& plan);

/// Plays run 1 after seed with params under model in w and leaves its statistics in w.Stats.
void PlaySweepRun(SweepWorkspace& w, const SimParams& params, std::uint32_t seed,
                  const Model& model = {});

/// Plays the runs first to first + count - 1 (below plan.Seeds) of point (below the grid's
/// PointCount) in w and adds their totals to runs. A point's runs may be played in pieces,
/// in any order: the sums are exact.
void PlaySweepRuns(SweepWorkspace& w, const SweepPlan& plan, std::uint64_t point,
                   std::uint32_t first, std::uint32_t count, PointAccumulator& runs);

} // namespace vorlik::trace
