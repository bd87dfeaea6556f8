#pragma once

#include <cstdint>
#include <vector>

#include "engine/SimContext.h"
#include "engine/Trace.h"
#include "log/EventLog.h"
#include "tests/support/VariedParams.h"
#include "trace/Replay.h"
#include "trace/RunInfo.h"

namespace vorlik::test {

/// The events of a real run.
struct RecordedRun {
  trace::RunInfo Info;
  std::vector<TraceEvent> Events;
};

/// Plays run info.Run after seeding with info.Seed and records its events.
inline RecordedRun Record(const trace::RunInfo& info) {
  return {info, trace::RecordRun(info)};
}

/// A few runs of each varied set: seeds 0 to seeds - 1, run 1.
inline std::vector<RecordedRun> VariedRuns(std::uint32_t seeds) {
  std::vector<RecordedRun> runs;
  for (const SimParams& params : kVariedParams) {
    for (std::uint32_t seed = 0; seed < seeds; ++seed) {
      runs.push_back(Record({1, seed, params}));
    }
  }
  return runs;
}

/// A small run read by hand: seed 1100; 3 processes, MaxDuration 300 (quantum 15; select,
/// deattach and read 5; create, kill, load, swap and write 7; new segment and delete 3),
/// MemorySize 20, MaxSegmentSize 16. 82 lines: process 1 takes two turns and faults on its
/// code segment, which creating process 2 swapped out with its other two; process 2 has
/// Duration 0; process 3 creates segments 3 and 4, deletes 3 and is removed for deleting it
/// again; the free counter wraps when process 2's data segment is created.
inline const trace::RunInfo kSmallRun{1, 1100, {3, 300, 20, 16}};

} // namespace vorlik::test
