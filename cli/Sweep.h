#pragma once

#include <cstdint>

#include "cli/Options.h"

namespace vorlik::cli {

/// The most threads --jobs takes.
inline constexpr std::uint32_t kMaxSweepJobs = 1024;

/// Plays the sweep of options (a valid --sweep) from seed on, writes its --totals and
/// --sweep-summary files and, on a terminal, shows its progress on standard error. Returns
/// the exit status; a failure is reported on standard error.
int RunSweep(const Options& options, std::uint32_t seed);

} // namespace vorlik::cli
