#pragma once

#include <cstdint>
#include <string>

#include "engine/SimParams.h"

namespace vorlik::test {

/// Parameter sets that reach every kind of event between them: shortages, swaps of segments
/// on disk, faults, both deletion errors, offsets beyond a segment, and a free counter that
/// wraps.
inline const SimParams kVariedParams[] = {
    {5, 500, 100, 16}, {50, 41, 10, 9},    {50, 200, 0, 8},       {20, 80, 30, 64},
    {1, 40, 100, 8},   {12, 4000, 64, 33}, {7, 500, 2097152, 16}, {30, 60, 4294967295u, 9},
};

/// "seed S, N D M S": a run's seed and parameters, to name it in a failure.
inline std::string RunName(std::uint32_t seed, const SimParams& params) {
  return "seed " + std::to_string(seed) + ", " + std::to_string(params.ProcessCount) + " " +
         std::to_string(params.MaxDuration) + " " + std::to_string(params.MemorySize) + " " +
         std::to_string(params.MaxSegmentSize);
}

} // namespace vorlik::test
