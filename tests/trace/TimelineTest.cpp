// The timeline's plain data.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "tests/trace/HandTrace.h"
#include "tests/trace/Runs.h"
#include "trace/Stats.h"
#include "trace/Timeline.h"

namespace vorlik::test {
namespace {

using trace::Mark;
using trace::MarkKind;
using trace::TurnSpan;
using K = EventKind;

// Event indices are seq - 1 of the hand trace's comments.
TEST(Timeline, HandTrace) {
  const std::vector<TraceEvent> events = HandTrace();
  // The builder needs the memory size as well as the events, to judge when the machine is
  // overcommitted.
  const trace::Timeline t = trace::BuildTimeline(kHandInfo.Params.MemorySize, events);
  ASSERT_EQ(t.Lanes.size(), 2u);
  const trace::Lane& p1 = t.Lanes[0];
  EXPECT_EQ(p1.Pid, 1);
  EXPECT_EQ(p1.CreateEvent, 2u);
  EXPECT_EQ(p1.EndEvent, 66u);
  EXPECT_EQ(p1.Created, 0u);
  EXPECT_EQ(p1.Ended, 344u);
  // A span holds its first and last event and then its start and end time: the first turn runs
  // from event 11 to event 15 and lasts 84 - 56 = 28 ticks.
  EXPECT_EQ(p1.Turns,
            (std::vector<TurnSpan>{{11, 15, 56, 84}, {29, 43, 172, 270}, {56, 61, 322, 344}}));
  // A mark holds its kind, event and time. The swaps at 104 and 116 fall between this process's
  // turns, which end at 84 and resume at 172, so marks are not bound to a turn.
  EXPECT_EQ(p1.Marks, (std::vector<Mark>{{MarkKind::Swap, 21, 104},
                                         {MarkKind::Swap, 22, 116},
                                         {MarkKind::SegmentFault, 30, 172},
                                         {MarkKind::Swap, 39, 232},
                                         {MarkKind::Swap, 40, 244},
                                         {MarkKind::Finished, 66, 344}}));
  const trace::Lane& p2 = t.Lanes[1];
  EXPECT_EQ(p2.End, trace::EndKind::Removed);
  EXPECT_EQ(p2.Turns, (std::vector<TurnSpan>{{46, 50, 286, 302}}));
  // A removed process keeps the mark of the error and gets the end mark as well, at the later
  // event.
  EXPECT_EQ(p2.Marks,
            (std::vector<Mark>{{MarkKind::AddressError, 47, 286}, {MarkKind::Removed, 54, 302}}));
  EXPECT_EQ(t.Shortages,
            (std::vector<Mark>{{MarkKind::Shortage, 20, 104}, {MarkKind::Shortage, 38, 232}}));
  // One memory point per event, so the indices below are event indices; point 22 has the same
  // time, 116, as the swap mark of event 22.
  ASSERT_EQ(t.Memory.size(), events.size());
  EXPECT_EQ(t.Memory[22], (trace::MemoryPoint{116, 6, 14, false}));
  EXPECT_EQ(t.Memory[42], (trace::MemoryPoint{256, 0, 25, false}));
  // The timeline reaches past the end of the last lane, 344, because events follow it.
  EXPECT_EQ(t.EndTime, 356u);
  EXPECT_EQ(t.MemoryKb, 20u);
  EXPECT_EQ(t.LargestTableKb, 18u); // process 1: 5 + 4 + 1 + 8
}

// A clock that wraps past 2^32 goes on at 2^32 and more; the counter above MemorySize is
// marked as overcommitted.
TEST(Timeline, UnwrapsTheClockAndMarksOvercommit) {
  // Time goes back twice, from 4294967290 to 5 and from 4294967295 to 3, and each step back adds
  // 2^32; the equal clocks 5 and 5 add nothing. The free counter 4294967291 is 2^32 - 5, five KB
  // below zero, and so above the memory size of 10.
  const std::vector<TraceEvent> events = {
      {.Kind = K::Create, .Clock = 4294967000u, .FreeKb = 10, .Pid = 1},
      {.Kind = K::Turn, .Clock = 4294967290u, .FreeKb = 4294967291u, .Pid = 1},
      {.Kind = K::QuantumUsed, .Clock = 5, .FreeKb = 4294967291u, .Pid = 1},
      {.Kind = K::Turn, .Clock = 5, .FreeKb = 10, .Pid = 1},
      {.Kind = K::KillDequeued, .Clock = 4294967295u, .FreeKb = 10, .Pid = 1},
      {.Kind = K::KillDone, .Clock = 3, .FreeKb = 10, .Pid = 1},
  };
  const trace::Timeline t = trace::BuildTimeline(10, events);
  // Built in 64 bits, since a 32-bit 1 cannot be shifted by 32.
  const std::uint64_t wrap = std::uint64_t{1} << 32;
  EXPECT_EQ(t.Times, (std::vector<std::uint64_t>{4294967000u, 4294967290u, wrap + 5, wrap + 5,
                                                 wrap + 4294967295u, 2 * wrap + 3}));
  ASSERT_EQ(t.Lanes.size(), 1u);
  // The first turn spans the wrap and still has its true length: 2^32 + 5 - 4294967290 = 11 ticks.
  EXPECT_EQ(t.Lanes[0].Turns, (std::vector<TurnSpan>{{1, 2, 4294967290u, wrap + 5},
                                                     {3, 4, wrap + 5, wrap + 4294967295u}}));
  // The lane ends at kill-done, not at the earlier kill-dequeued that closed the last turn.
  EXPECT_EQ(t.Lanes[0].Ended, 2 * wrap + 3);
  // The counter equals the memory size here, which is not above it. The flag belongs to each event
  // and clears again once the counter is back at 10.
  EXPECT_FALSE(t.Memory[0].Overcommitted);
  EXPECT_TRUE(t.Memory[1].Overcommitted);
  EXPECT_TRUE(t.Memory[2].Overcommitted);
  EXPECT_FALSE(t.Memory[3].Overcommitted);
}

// A trace cut short: the open turn and the lane both end at the last event, and a lane
// without kill-done has no end mark.
TEST(Timeline, ATraceCutShortEndsAtItsLastEvent) {
  // Nothing here ends the turn begun at event 1: the fault and the detach happen inside it, and
  // the trace stops at the select.
  const std::vector<TraceEvent> events = {
      {.Kind = K::Create, .Pid = 1},
      {.Kind = K::Turn, .Clock = 10, .Pid = 1},
      {.Kind = K::SegmentFault, .Clock = 10, .Pid = 1},
      {.Kind = K::Deattach, .Clock = 12, .Pid = 1},
      {.Kind = K::Select, .Clock = 20, .Pid = 1},
  };
  const trace::Timeline t = trace::BuildTimeline(100, events);
  ASSERT_EQ(t.Lanes.size(), 1u);
  const trace::Lane& lane = t.Lanes[0];
  EXPECT_EQ(lane.Turns, (std::vector<TurnSpan>{{1, 4, 10, 20}}));
  EXPECT_EQ(lane.EndEvent, 4u);
  EXPECT_EQ(lane.Ended, 20u);
  // The fault is the only mark; an end mark would claim an outcome that the trace does not show.
  EXPECT_EQ(lane.Marks, (std::vector<Mark>{{MarkKind::SegmentFault, 2, 10}}));
  EXPECT_EQ(t.EndTime, 20u);
}

// The timeline and the statistics follow the same definitions of turns and ends: over many
// runs each lane's turn lengths add up to the process's cpu, and its span to its turnaround.
TEST(Timeline, AgreesWithTheStatistics) {
  for (const RecordedRun& run : VariedRuns(4)) {
    const trace::RunStats stats = trace::ComputeStats(run.Info, run.Events);
    const trace::Timeline t = trace::BuildTimeline(run.Info.Params.MemorySize, run.Events);
    ASSERT_EQ(t.Lanes.size(), stats.Processes.size());
    for (std::size_t i = 0; i < t.Lanes.size(); ++i) {
      const trace::Lane& lane = t.Lanes[i];
      const trace::ProcessStats& s = stats.Processes[i];
      // Lanes and process statistics are paired by index, so a different order must stop the test
      // before unrelated processes are compared.
      ASSERT_EQ(lane.Pid, s.Pid);
      // Summed in 64 bits because the timeline's times are unwrapped; the casts below bring the
      // sums back to 32 bits, that is modulo 2^32, for the comparison with the statistics.
      std::uint64_t cpu = 0;
      std::uint32_t faults = 0;
      std::uint32_t swaps = 0;
      std::uint32_t errors = 0;
      for (const TurnSpan& turn : lane.Turns) {
        cpu += turn.End - turn.Start;
        EXPECT_EQ(run.Events[turn.Event].Kind, K::Turn);
      }
      for (const Mark& m : lane.Marks) {
        // The comparison counts as 0 or 1, so each line counts the marks of one kind.
        faults += m.Kind == MarkKind::SegmentFault;
        swaps += m.Kind == MarkKind::Swap;
        errors += m.Kind == MarkKind::AddressError;
      }
      EXPECT_EQ(static_cast<std::uint32_t>(cpu), s.Cpu);
      EXPECT_EQ(static_cast<std::uint32_t>(lane.Ended - lane.Created), s.Turnaround);
      EXPECT_EQ(lane.Turns.size(), s.Turns);
      EXPECT_EQ(faults, s.Faults);
      EXPECT_EQ(swaps, s.Swapped);
      EXPECT_EQ(errors, s.AddressErrors);
      // The end mark must be the last of its lane. This relies on runs recorded to their end: a
      // lane cut short has no end mark and may have no marks at all.
      EXPECT_EQ(lane.Marks.back().Kind,
                s.End == trace::EndKind::Removed ? MarkKind::Removed : MarkKind::Finished);
    }
    // Shortages belong to the machine and not to a lane, so they are checked once per run against
    // the totals.
    EXPECT_EQ(t.Shortages.size(), stats.Totals.Shortages);
  }
}

} // namespace
} // namespace vorlik::test
