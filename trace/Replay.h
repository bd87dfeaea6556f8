#pragma once

#include <vector>

#include "engine/Trace.h"
#include "trace/RunInfo.h"

namespace vorlik::trace {

/// The events of run info.Run after the random source was seeded with info.Seed: the
/// replay that the seed and the run number promise.
std::vector<TraceEvent> RecordRun(const RunInfo& info);

} // namespace vorlik::trace
