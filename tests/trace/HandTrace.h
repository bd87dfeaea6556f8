/*
 * Holds one complete run as literal data: its seed and parameters, and its 68 events from the
 * start of memory to the end of the last process. Tests pass both to an explainer and compare the
 * texts with answers worked out by hand, so the two must describe the same run. The events hang
 * together through the clock, the free-memory counter and their positions. A changed size or cost
 * therefore alters the later events, and an added event moves all later line numbers, which the
 * expected texts also quote.
 */
#pragma once

#include <vector>

#include "engine/Trace.h"
#include "trace/RunInfo.h"

namespace vorlik::test {

/// A two-process run written out by hand (MaxDuration 500: quantum 25, select and deattach
/// 8, create, load, swap and kill 12, read 8, write 12, new segment and delete 6), small
/// enough to check every derived number by hand, with the cases that the definitions
/// single out:
/// - process 1 has three turns, ended by quantum-used, quantum-used and finished;
/// - process 2 is removed by force, so its one turn ends at kill-dequeued;
/// - creating process 2 swaps out segments of process 1, which count for process 1;
/// - process 1 faults on a segment on disk, and its own request later swaps its segment 2
///   out a second time while it is already on disk;
/// - process 1 deletes segment 3.
/// Numbers in the comments are seq, the line number in the run's log.
inline const trace::RunInfo kHandInfo{1, 77, {2, 500, 20, 16}};

// Builds a new vector on each call, in log order, so element i is line i + 1. Clock is the time
// before the event's own cost is added: the select at 48 costs 8, so the turn starts at 56, and
// its actions of 8, 12 and 8 bring it to 84. The faulting write at 200 is charged twice and leads
// to 224. Leaving the processor adds 8, and the two swaps from 232 add 12 each, which gives 256.
// From there the select's 8 and the request's 6 give 270, where the quantum is found used up.
inline std::vector<TraceEvent> HandTrace() {
  using K = EventKind;
  using R = SegmentRole;
  // FreeKb is the counter after the event. Process 1 takes 5, 4 and 1 from 20, leaving 10, and
  // process 2's code takes 9, leaving 1. Swapping out 1 and 4 gives 6, and the 3 KB data segment
  // leaves 3. Loading segment 1 back does not change it, so swapping 1 and 4 again gives 8, the
  // new segment takes all 8, and its deletion returns them. Removing a process leaves the counter
  // alone. Fields not named keep their defaults, and those named must follow the order of their
  // declaration, as C++20 demands.
  return {
      {.Kind = K::MemoryInit, .FreeKb = 20, .MemoryKb = 20}, // 1
      {.Kind = K::WorkArea, .FreeKb = 20, .AreaBytes = 20480},
      {.Kind = K::Create,
       .FreeKb = 20,
       .Pid = 1,
       .Duration = 60,
       .CodeKb = 5,
       .DataKb = 4,
       .StackKb = 1},
      {.Kind = K::SegmentCreated, .FreeKb = 15, .Pid = 1, .Segment = 0, .Shown = 0, .SizeKb = 5},
      {.Kind = K::SegmentLoaded, .Role = R::Code, .FreeKb = 15, .Pid = 1, .Segment = 0}, // 5
      {.Kind = K::SegmentCreated,
       .Clock = 12,
       .FreeKb = 11,
       .Pid = 1,
       .Segment = 1,
       .Shown = 1,
       .SizeKb = 4},
      {.Kind = K::SegmentLoaded,
       .Role = R::Data,
       .Clock = 12,
       .FreeKb = 11,
       .Pid = 1,
       .Segment = 1},
      {.Kind = K::SegmentCreated,
       .Clock = 24,
       .FreeKb = 10,
       .Pid = 1,
       .Segment = 2,
       .Shown = 2,
       .SizeKb = 1},
      {.Kind = K::SegmentLoaded,
       .Role = R::Stack,
       .Clock = 24,
       .FreeKb = 10,
       .Pid = 1,
       .Segment = 2},
      {.Kind = K::Queued, .Clock = 36, .FreeKb = 10, .Pid = 1}, // 10
      {.Kind = K::Select, .Clock = 48, .FreeKb = 10, .Pid = 1},
      {.Kind = K::Turn, .Clock = 56, .FreeKb = 10, .Pid = 1},
      {.Kind = K::Read, .Clock = 56, .FreeKb = 10, .Pid = 1, .Segment = 1, .Offset = 100},
      {.Kind = K::Write, .Clock = 64, .FreeKb = 10, .Pid = 1, .Segment = 0, .Offset = 10},
      {.Kind = K::Read, .Clock = 76, .FreeKb = 10, .Pid = 1, .Segment = 2, .Offset = 5}, // 15
      {.Kind = K::QuantumUsed, .Clock = 84, .FreeKb = 10, .Pid = 1},
      {.Kind = K::Deattach, .Clock = 84, .FreeKb = 10, .Pid = 1},
      {.Kind = K::Create,
       .Clock = 92,
       .FreeKb = 10,
       .Pid = 2,
       .Duration = 100,
       .CodeKb = 9,
       .DataKb = 3,
       .StackKb = 0},
      {.Kind = K::SegmentCreated,
       .Clock = 92,
       .FreeKb = 1,
       .Pid = 2,
       .Segment = 0,
       .Shown = 0,
       .SizeKb = 9},
      {.Kind = K::SegmentLoaded,
       .Role = R::Code,
       .Clock = 92,
       .FreeKb = 1,
       .Pid = 2,
       .Segment = 0}, // 20
      {.Kind = K::Shortage, .Clock = 104, .FreeKb = 1, .Pid = 2, .SizeKb = 3},
      {.Kind = K::SegmentSwapped, .Clock = 104, .FreeKb = 2, .Pid = 1, .Segment = 2, .SizeKb = 1},
      {.Kind = K::SegmentSwapped, .Clock = 116, .FreeKb = 6, .Pid = 1, .Segment = 1, .SizeKb = 4},
      {.Kind = K::SegmentCreated,
       .Clock = 128,
       .FreeKb = 3,
       .Pid = 2,
       .Segment = 1,
       .Shown = 1,
       .SizeKb = 3},
      {.Kind = K::SegmentLoaded,
       .Role = R::Data,
       .Clock = 128,
       .FreeKb = 3,
       .Pid = 2,
       .Segment = 1}, // 25
      {.Kind = K::SegmentCreated,
       .Clock = 140,
       .FreeKb = 3,
       .Pid = 2,
       .Segment = 2,
       .Shown = 2,
       .SizeKb = 0},
      {.Kind = K::SegmentLoaded,
       .Role = R::Stack,
       .Clock = 140,
       .FreeKb = 3,
       .Pid = 2,
       .Segment = 2},
      {.Kind = K::Queued, .Clock = 152, .FreeKb = 3, .Pid = 2},
      {.Kind = K::Select, .Clock = 164, .FreeKb = 3, .Pid = 1},
      {.Kind = K::Turn, .Clock = 172, .FreeKb = 3, .Pid = 1}, // 30
      {.Kind = K::SegmentFault, .Clock = 172, .FreeKb = 3, .Pid = 1, .Segment = 1},
      {.Kind = K::Deattach, .Clock = 172, .FreeKb = 3, .Pid = 1},
      {.Kind = K::SegmentLoaded, .Clock = 180, .FreeKb = 3, .Pid = 1, .Segment = 1},
      {.Kind = K::Select, .Clock = 192, .FreeKb = 3, .Pid = 1},
      {.Kind = K::Resumed, .Clock = 200, .FreeKb = 3, .Pid = 1}, // 35
      {.Kind = K::Write, .Clock = 200, .FreeKb = 3, .Pid = 1, .Segment = 1, .Offset = 7},
      {.Kind = K::SegmentRequest, .Clock = 224, .FreeKb = 3, .Pid = 1},
      {.Kind = K::Deattach, .Clock = 224, .FreeKb = 3, .Pid = 1},
      {.Kind = K::Shortage, .Clock = 232, .FreeKb = 3, .Pid = 1, .SizeKb = 8},
      {.Kind = K::SegmentSwapped,
       .Clock = 232,
       .FreeKb = 4,
       .Pid = 1,
       .Segment = 2,
       .SizeKb = 1}, // 40
      {.Kind = K::SegmentSwapped, .Clock = 244, .FreeKb = 8, .Pid = 1, .Segment = 1, .SizeKb = 4},
      {.Kind = K::SegmentCreated,
       .Clock = 256,
       .FreeKb = 0,
       .Pid = 1,
       .Segment = 3,
       .Shown = 3,
       .SizeKb = 8},
      {.Kind = K::Select, .Clock = 256, .FreeKb = 0, .Pid = 1},
      {.Kind = K::QuantumUsed, .Clock = 270, .FreeKb = 0, .Pid = 1},
      {.Kind = K::Deattach, .Clock = 270, .FreeKb = 0, .Pid = 1}, // 45
      {.Kind = K::Select, .Clock = 278, .FreeKb = 0, .Pid = 2},
      {.Kind = K::Turn, .Clock = 286, .FreeKb = 0, .Pid = 2},
      {.Kind = K::AddressError,
       .Cause = AddressErrorCause::ReadOffset,
       .Clock = 286,
       .FreeKb = 0,
       .Pid = 2,
       .Segment = 1,
       .Offset = 4000},
      {.Kind = K::RemovalMarked, .Clock = 286, .FreeKb = 0, .Pid = 2},
      {.Kind = K::Deattach, .Clock = 286, .FreeKb = 0, .Pid = 2}, // 50
      {.Kind = K::KillDequeued, .Clock = 302, .FreeKb = 0, .Pid = 2},
      {.Kind = K::KillSegments, .Clock = 302, .FreeKb = 0, .Pid = 2},
      {.Kind = K::KillTable, .Clock = 302, .FreeKb = 0, .Pid = 2},
      {.Kind = K::KillRemoval, .Clock = 302, .FreeKb = 0, .Pid = 2},
      {.Kind = K::KillDone, .Clock = 302, .FreeKb = 0, .Pid = 2}, // 55
      {.Kind = K::Select, .Clock = 314, .FreeKb = 0, .Pid = 1},
      {.Kind = K::Turn, .Clock = 322, .FreeKb = 0, .Pid = 1},
      {.Kind = K::DeleteRequest, .Clock = 322, .FreeKb = 0, .Pid = 1, .Segment = 3},
      {.Kind = K::Deattach, .Clock = 322, .FreeKb = 0, .Pid = 1},
      {.Kind = K::SegmentDeleted,
       .Clock = 330,
       .FreeKb = 8,
       .Pid = 1,
       .Segment = 3,
       .SizeKb = 8}, // 60
      {.Kind = K::Select, .Clock = 330, .FreeKb = 8, .Pid = 1},
      {.Kind = K::Finished, .Clock = 344, .FreeKb = 8, .Pid = 1},
      {.Kind = K::KillDequeued, .Clock = 344, .FreeKb = 8, .Pid = 1},
      {.Kind = K::KillSegments, .Clock = 344, .FreeKb = 8, .Pid = 1},
      {.Kind = K::KillTable, .Clock = 344, .FreeKb = 8, .Pid = 1}, // 65
      {.Kind = K::KillRemoval, .Clock = 344, .FreeKb = 8, .Pid = 1},
      {.Kind = K::KillDone, .Clock = 344, .FreeKb = 8, .Pid = 1},
      {.Kind = K::AllFinished, .Clock = 356, .FreeKb = 8}, // 68
  };
}

} // namespace vorlik::test
