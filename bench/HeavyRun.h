#pragma once

#include <cstdint>

#include "engine/SimParams.h"

namespace vorlik::bench {

/// The heavy run that every benchmark times: 3,192 lines, with 157 shortages, 453 swaps,
/// 22 segment faults and 50 address errors. It is not the longest run there is; it stays
/// the same so that the benchmarks' figures can be compared over time.
inline constexpr std::uint32_t kHeavySeed = 3790209704u;
inline constexpr SimParams kHeavy{50, 41, 10, 9};

} // namespace vorlik::bench
