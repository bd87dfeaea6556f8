#pragma once

#include <atomic>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/Trace.h"
#include "trace/RunInfo.h"

namespace vorlik::trace {

/// The events of run info.Run after the random source was seeded with info.Seed, under
/// info.Variant's policies when it has one: the replay that the run record promises.
std::vector<TraceEvent> RecordRun(const RunInfo& info);

/// How a run's events compare with the replay that their run record promises.
struct ReplayMatch {
  bool Same = false;         ///< the replay plays these very events
  bool Cancelled = false;    ///< stopped through the cancel flag before it was known
  std::size_t Different = 0; ///< when not Same: the index of the first event that differs
};

/// Plays the replay of info (runs 1 to info.Run from info.Seed) and compares it with
/// events. cancel, when given, is looked at between runs, so that a replay of a late run
/// can be stopped from another thread.
ReplayMatch CompareWithReplay(const RunInfo& info, std::span<const TraceEvent> events,
                              const std::atomic<bool>* cancel = nullptr);

} // namespace vorlik::trace
