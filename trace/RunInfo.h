#pragma once

#include <cstdint>

#include "engine/SimParams.h"

namespace vorlik::trace {

/// Which run a trace belongs to: the K-th run (1 for the first) after the random source was
/// seeded with Seed, with Params. Together they replay the run exactly.
struct RunInfo {
  std::uint32_t Run = 1;
  std::uint32_t Seed = 0;
  SimParams Params;

  friend bool operator==(const RunInfo& a, const RunInfo& b) {
    return a.Run == b.Run && a.Seed == b.Seed && a.Params.ProcessCount == b.Params.ProcessCount &&
           a.Params.MaxDuration == b.Params.MaxDuration &&
           a.Params.MemorySize == b.Params.MemorySize &&
           a.Params.MaxSegmentSize == b.Params.MaxSegmentSize;
  }
};

} // namespace vorlik::trace
