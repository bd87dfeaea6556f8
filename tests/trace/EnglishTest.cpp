// The English lines of the events.
#include <string>

#include <gtest/gtest.h>

#include "tests/trace/Runs.h"
#include "trace/English.h"

namespace vorlik::test {
namespace {

using K = EventKind;
using C = AddressErrorCause;

// One event is turned into one line without its neighbours, so a row needs just the fields that
// its line prints. Designated initializers leave the rest at their defaults, and C++ requires them
// in the order of their declaration in TraceEvent, which is why Clock, Role and Cause stand before
// Pid here.
TEST(English, LineOfEachKind) {
  struct Case {
    // The lowest pid in the table is written as -2147483647 - 1, because the literal 2147483648
    // does not fit an int and the minus sign would be applied after it.
    TraceEvent Event;
    // The text without a line end, which AppendEnglishLog adds.
    const char* Line;
  };
  // Segment is the table position and Shown the number printed; the position is added when they
  // differ, as with 5 and 4. A load names the role of the segment when the event has one and
  // leaves it out otherwise. The values 3000000000 and 2147483648 do not fit a signed 32-bit
  // integer and must not come out negative, while the lowest pid must keep its sign. The six
  // causes of an address error have wordings of their own, and Placed and PlacedLoad share one.
  const Case cases[] = {
      {{.Kind = K::MemoryInit, .MemoryKb = 3000000000u},
       "Memory initialized, 3000000000 KB available"},
      {{.Kind = K::WorkArea, .AreaBytes = 102400},
       "Work area of the segment manager and task dispatcher: 0 - 102400"},
      {{.Kind = K::Create, .Pid = 3, .Duration = 120, .CodeKb = 5, .DataKb = 7, .StackKb = 1},
       "Creating the segment table and process control block of process 3 (duration 120, code "
       "5 KB, data 7 KB, stack 1 KB)"},
      {{.Kind = K::Queued, .Pid = 3}, "Process 3 added to the ready queue"},
      {{.Kind = K::Select, .Pid = 3}, "Process 3 selected to run"},
      {{.Kind = K::Turn, .Clock = 56, .Pid = 3}, "Process 3 got the processor at time 56"},
      {{.Kind = K::QuantumUsed, .Clock = 2147483648u, .Pid = 3},
       "Process 3 used up its time quantum at time 2147483648"},
      {{.Kind = K::Finished, .Clock = 200, .Pid = 3}, "Process 3 finished its work at time 200"},
      {{.Kind = K::Deattach, .Pid = 3}, "Process 3 taken off the processor"},
      {{.Kind = K::SegmentRequest, .Pid = 3}, "Process 3 requested a new segment"},
      {{.Kind = K::Shortage, .Pid = 3, .SizeKb = 7},
       "Not enough main memory for the 7 KB requested by process 3"},
      {{.Kind = K::SegmentCreated, .Pid = 3, .Segment = 4, .Shown = 4, .SizeKb = 5},
       "New segment 4 created for process 3, size 5 KB"},
      {{.Kind = K::SegmentCreated, .Pid = 3, .Segment = 5, .Shown = 4, .SizeKb = 5},
       "New segment 4 created for process 3, size 5 KB (table position 5)"},
      {{.Kind = K::SegmentLoaded, .Role = SegmentRole::Code, .Pid = 3, .Segment = 0},
       "Segment 0 of process 3 loaded into memory (code segment)"},
      {{.Kind = K::SegmentLoaded, .Role = SegmentRole::Data, .Pid = 3, .Segment = 1},
       "Segment 1 of process 3 loaded into memory (data segment)"},
      {{.Kind = K::SegmentLoaded, .Role = SegmentRole::Stack, .Pid = 3, .Segment = 2},
       "Segment 2 of process 3 loaded into memory (stack segment)"},
      {{.Kind = K::SegmentLoaded, .Pid = 3, .Segment = 4},
       "Segment 4 of process 3 loaded into memory"},
      {{.Kind = K::SegmentSwapped, .Pid = 3, .Segment = 4, .SizeKb = 5},
       "Segment 4 of process 3 swapped out to disk (5 KB)"},
      {{.Kind = K::DeleteRequest, .Pid = 3, .Segment = 4},
       "Process 3 deleted segment 4; the segment is marked for deletion"},
      {{.Kind = K::SegmentDeleted, .Pid = 3, .Segment = 4, .SizeKb = 5},
       "Segment 4 of process 3 removed from memory (5 KB)"},
      {{.Kind = K::Read, .Pid = 2, .Segment = 1, .Offset = 900},
       "Process 2 reads segment 1 at offset 900"},
      {{.Kind = K::Write, .Pid = 2, .Segment = 1, .Offset = 0},
       "Process 2 writes segment 1 at offset 0"},
      {{.Kind = K::SegmentFault, .Pid = 2, .Segment = 1},
       "Segment fault: process 2 accessed segment 1, which is on disk"},
      {{.Kind = K::Resumed, .Pid = 2}, "Process 2 got the processor back"},
      {{.Kind = K::AddressError, .Cause = C::ReadOffset, .Pid = 2, .Segment = 1, .Offset = 9000},
       "Address error in process 2: read beyond the end of segment 1 (offset 9000)"},
      {{.Kind = K::AddressError, .Cause = C::ReadMissing, .Pid = 2, .Segment = 6, .Offset = 12},
       "Address error in process 2: read of segment 6, which does not exist or was deleted "
       "(offset 12)"},
      {{.Kind = K::AddressError, .Cause = C::WriteOffset, .Pid = 2, .Segment = 0, .Offset = 5200},
       "Address error in process 2: write beyond the end of segment 0 (offset 5200)"},
      {{.Kind = K::AddressError, .Cause = C::WriteMissing, .Pid = 2, .Segment = 3, .Offset = 1},
       "Address error in process 2: write to segment 3, which does not exist or was deleted "
       "(offset 1)"},
      {{.Kind = K::AddressError, .Cause = C::DeleteMissing, .Pid = 2, .Segment = 7},
       "Address error in process 2: attempt to delete segment 7, which does not exist (error 1)"},
      {{.Kind = K::AddressError, .Cause = C::DeleteDeleted, .Pid = 2, .Segment = 3},
       "Address error in process 2: attempt to delete segment 3, which is already deleted (error "
       "2)"},
      {{.Kind = K::RemovalMarked, .Pid = 2}, "Process 2 will be removed from the system by force"},
      {{.Kind = K::KillDequeued, .Pid = 2}, "Process 2 removed from the ready queue"},
      {{.Kind = K::KillSegments, .Pid = 2}, "Freeing all segments of process 2"},
      {{.Kind = K::KillTable, .Pid = 2}, "Deleting the segment table of process 2"},
      {{.Kind = K::KillRemoval, .Pid = 2}, "Process 2 leaves the removal queue"},
      {{.Kind = K::KillDone, .Pid = -2147483647 - 1}, "Process -2147483648 terminated"},
      {{.Kind = K::AllFinished}, "All processes have finished"},
      {{.Kind = K::Placed, .Pid = 2, .Segment = 3, .BaseKb = 14},
       "Segment 3 of process 2 placed at address 14 KB"},
      {{.Kind = K::PlacedLoad, .Pid = 1, .Segment = 4, .BaseKb = 0},
       "Segment 4 of process 1 placed at address 0 KB"},
      {{.Kind = K::Fragmentation, .FreeKb = 20, .Pid = 1, .SizeKb = 12, .HoleKb = 9},
       "Fragmentation: 20 KB free, largest hole 9 KB, too small for the 12 KB requested"},
  };
  for (const Case& c : cases) {
    // EXPECT lets the loop go on, so one run of the test shows all the lines whose wording has
    // changed.
    EXPECT_EQ(trace::EnglishLine(c.Event), c.Line);
  }
}

// Every line of many runs is one line of printable ASCII; a log is the lines with the line
// end asked for.
TEST(English, LinesOfManyRunsArePrintableAscii) {
  // Whole runs bring combinations of fields that the table above does not list; here the lines are
  // checked for their form, not their wording.
  for (const RecordedRun& run : VariedRuns(3)) {
    for (const TraceEvent& e : run.Events) {
      const std::string line = trace::EnglishLine(e);
      // An empty line would pass the loop over its characters without a single check, so it is
      // refused first.
      ASSERT_FALSE(line.empty());
      for (const char c : line) {
        // The range runs from the blank to the tilde, so a tab, a line end or a byte of a
        // non-ASCII letter fails. Where char is signed such a byte is negative and fails the first
        // comparison; where it is unsigned it is above 0x7F and fails the second.
        ASSERT_TRUE(c >= 0x20 && c < 0x7F) << line;
      }
    }
  }
  const RecordedRun run = Record(kSmallRun);
  std::string log;
  // Two events are enough to show that the line end follows the last line too. The first gives the
  // memory in KB and the second the same amount in bytes: 20 × 1024 = 20480.
  trace::AppendEnglishLog(log, std::span(run.Events).first(2), "\r\n");
  EXPECT_EQ(log, "Memory initialized, 20 KB available\r\n"
                 "Work area of the segment manager and task dispatcher: 0 - 20480\r\n");
}

} // namespace
} // namespace vorlik::test
