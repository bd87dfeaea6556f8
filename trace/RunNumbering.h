#pragma once

#include <cstdint>

#include "engine/SimParams.h"
#include "trace/RunInfo.h"

namespace vorlik::trace {

/// Where a run came from: `vorlik-cli --seed Info.Seed --runs Info.Run` with Info.Params
/// replays it, and its exports hold run Info.Run.
struct RunOrigin {
  RunInfo Info;
  /// Info.Seed is not the seed that was set but the random source's state before this run,
  /// since the parameters changed after the seed was set (see RunNumbering).
  bool FromState = false;
};

/// Numbers the Starts since the random source was seeded. The runner plays all K runs of
/// --runs K with one set of parameters, so "seed S, run K" replays run K only while every
/// run since the seed had the same parameters. After a change the random source's state
/// before the run serves as the seed of a one-run replay (seeding sets the state itself).
class RunNumbering {
public:
  /// The random source was seeded with seed; the next run is run 1.
  void Seeded(std::uint32_t seed) noexcept {
    Seed_ = seed;
    Count_ = 0;
    Uniform_ = true;
  }

  /// A run is about to start with params while the random source's state is stateBefore;
  /// returns where it comes from.
  RunOrigin Next(const SimParams& params, std::uint32_t stateBefore) noexcept {
    if (Count_ == 0) {
      First_ = params;
    }
    ++Count_;
    Uniform_ = Uniform_ && params == First_ && Count_ != 0;
    if (Uniform_) {
      return {RunInfo{Count_, Seed_, params}, false};
    }
    return {RunInfo{1, stateBefore, params}, true};
  }

private:
  std::uint32_t Seed_ = 0;
  std::uint32_t Count_ = 0;
  bool Uniform_ = true;
  SimParams First_;
};

} // namespace vorlik::trace
