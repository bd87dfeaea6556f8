#pragma once

#include <cstdint>

#include "engine/SimParams.h"

namespace vorlik::bench {

/// The heaviest run known, which every benchmark times: about 3,200 lines of shortages,
/// swaps and faults.
inline constexpr std::uint32_t kHeavySeed = 3790209704u;
inline constexpr SimParams kHeavy{50, 41, 10, 9};

} // namespace vorlik::bench
