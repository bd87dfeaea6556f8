#pragma once

#include <cstdint>

#include <optional>

#include "engine/Model.h"
#include "engine/SimParams.h"

namespace vorlik::trace {

/// Which run a trace belongs to: the K-th run (1 for the first) after the random source was
/// seeded with Seed, with Params. Together they replay the run exactly.
struct RunInfo {
  std::uint32_t Run = 1;
  std::uint32_t Seed = 0;
  SimParams Params;
  /// The model of a variant's run (engine/Variant.h), in its normal form (Normalized); none
  /// for the standard model.
  std::optional<Model> Variant = std::nullopt;

  friend bool operator==(const RunInfo&, const RunInfo&) = default;
};

} // namespace vorlik::trace
