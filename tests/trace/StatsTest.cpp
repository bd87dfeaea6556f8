// The statistics and their CSV rows.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/trace/HandTrace.h"
#include "tests/trace/Runs.h"
#include "trace/Csv.h"
#include "trace/Stats.h"

namespace vorlik::test {
namespace {

using trace::EndKind;
using trace::ProcessStats;
using trace::RunTotals;
using K = EventKind;

// The hand trace, counted by hand (seq numbers in brackets):
// process 1: turns at 56 [12], 172 [30] and 322 [57], ended by quantum-used at 84 [16] and
//   270 [44] and finished at 344 [62]: cpu 28 + 98 + 22 = 148; the segments swapped while
//   process 2 was created [22, 23] and by its own request [40, 41] count as its own;
// process 2: its one turn at 286 [47] ends at kill-dequeued 302 [51]: cpu 16; removed.
TEST(Stats, HandTraceCountedByHand) {
  const ProcessStats expected[] = {
      // pid created ended end turns cpu waiting turnaround segments deleted reads writes
      // faults swapped address_errors
      {1, 0, 344, EndKind::Finished, 3, 148, 196, 344, 4, 1, 2, 2, 1, 4, 0},
      {2, 92, 302, EndKind::Removed, 1, 16, 194, 210, 3, 0, 0, 0, 0, 0, 1},
  };
  const trace::RunStats stats = trace::ComputeStats(kHandInfo, HandTrace());
  ASSERT_EQ(stats.Processes.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(stats.Processes[i], expected[i]) << "pid " << expected[i].Pid;
  }
  // lines end_clock finished removed turns faults swaps shortages address_errors peak
  // overcommitted
  const RunTotals totals{68, 356, 1, 1, 4, 1, 4, 2, 1, 20, false};
  EXPECT_EQ(stats.Totals, totals);
  EXPECT_EQ(stats.Info, kHandInfo);
  EXPECT_DOUBLE_EQ(stats.MeanTurnaround(), 277.0);
  EXPECT_DOUBLE_EQ(stats.MeanWaiting(), 195.0);
}

// The small run of seed 1100, read off its log (line numbers in brackets; clocks from the
// costs): process 1 turns at 33 [12] to its quantum at 52 [16] and at 111 [31] to its finish
// at 142 [38], with 3 writes, 1 read, the fault [32] and the 3 swaps of its segments made
// while process 2 was created [22-24]; process 2 (Duration 0) turns and finishes at 154
// [45, 46]; process 3 turns at 194 [61] and is removed at 241 [77] after its second deletion
// of segment 3 [74]. The run ends at 248 [82]. The free counter is 0 after process 2's code
// segment [19] (peak 20 KB) and wraps at its data segment [25].
TEST(Stats, SmallRealRunCountedByHand) {
  const ProcessStats expected[] = {
      // pid created ended end turns cpu waiting turnaround segments deleted reads writes
      // faults swapped address_errors
      {1, 0, 142, EndKind::Finished, 2, 50, 92, 142, 3, 0, 1, 3, 1, 3, 0},
      {2, 57, 154, EndKind::Finished, 1, 0, 97, 97, 3, 0, 0, 0, 0, 0, 0},
      {3, 161, 241, EndKind::Removed, 1, 47, 33, 80, 5, 1, 0, 0, 0, 0, 1},
  };
  const RecordedRun run = Record(kSmallRun);
  const trace::RunStats stats = trace::ComputeStats(run.Info, run.Events);
  ASSERT_EQ(stats.Processes.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(stats.Processes[i], expected[i]) << "pid " << expected[i].Pid;
  }
  // lines end_clock finished removed turns faults swaps shortages address_errors peak
  // overcommitted
  const RunTotals totals{82, 248, 2, 1, 4, 1, 3, 1, 1, 20, true};
  EXPECT_EQ(stats.Totals, totals);
  EXPECT_EQ(stats.TurnaroundSum, 319u);
  EXPECT_EQ(stats.WaitingSum, 222u);
}

TEST(Stats, CsvOfTheHandTrace) {
  const trace::RunStats stats = trace::ComputeStats(kHandInfo, HandTrace());
  std::string csv(trace::StatsCsvHeader());
  trace::AppendStatsCsvRows(csv, stats);
  EXPECT_EQ(csv, "run,pid,created,ended,end,turns,cpu,waiting,turnaround,segments,deleted,"
                 "reads,writes,faults,swapped,address_errors\r\n"
                 "1,1,0,344,finished,3,148,196,344,4,1,2,2,1,4,0\r\n"
                 "1,2,92,302,removed,1,16,194,210,3,0,0,0,0,0,1\r\n");
  std::string totals(trace::TotalsCsvHeader());
  trace::AppendTotalsCsvRow(totals, stats);
  EXPECT_EQ(totals, "run,seed,processes,max_duration,memory_kb,max_segment_kb,lines,end_clock,"
                    "finished,removed,turns,faults,swaps,shortages,address_errors,peak_used_kb,"
                    "overcommitted\r\n"
                    "1,77,2,500,20,16,68,356,1,1,4,1,4,2,1,20,0\r\n");
}

// The extremes of every column: the largest unsigned values, the most negative pid, and
// differences that wrap.
TEST(Stats, CsvWritesFullRangeNumbers) {
  trace::RunStats stats;
  stats.Info = {4294967295u, 4294967295u, {50, 4294967295u, 4294967295u, 4294967295u}};
  stats.Processes.push_back({-2147483647 - 1, 4294967295u, 0, EndKind::Removed, 4294967295u, 1,
                             4294967295u, 1, 0, 0, 0, 0, 0, 0, 4294967295u});
  stats.Totals.Overcommitted = true;
  std::string csv;
  trace::AppendStatsCsvRows(csv, stats);
  EXPECT_EQ(csv, "4294967295,-2147483648,4294967295,0,removed,4294967295,1,4294967295,1,0,0,0,"
                 "0,0,0,4294967295\r\n");
  csv.clear();
  trace::AppendTotalsCsvRow(csv, stats);
  EXPECT_EQ(csv, "4294967295,4294967295,50,4294967295,4294967295,4294967295,0,0,0,0,0,0,0,0,0,"
                 "0,1\r\n");
}

// Cases of the definitions that a small trace shows best.
TEST(Stats, TurnsEndAtTheProcessOwnNextEnd) {
  struct Case {
    const char* Name;
    std::vector<TraceEvent> Events;
    std::uint32_t Cpu;
  };
  const Case cases[] = {
      {"another process's end does not end the turn",
       {{.Kind = K::Create, .Pid = 1},
        {.Kind = K::Turn, .Clock = 10, .Pid = 1},
        {.Kind = K::QuantumUsed, .Clock = 20, .Pid = 2},
        {.Kind = K::KillDequeued, .Clock = 50, .Pid = 1}},
       40},
      {"the first end counts, a later one not",
       {{.Kind = K::Create, .Pid = 1},
        {.Kind = K::Turn, .Clock = 10, .Pid = 1},
        {.Kind = K::Finished, .Clock = 30, .Pid = 1},
        {.Kind = K::KillDequeued, .Clock = 50, .Pid = 1}},
       20},
      {"deattach and resumed do not end a turn",
       {{.Kind = K::Create, .Pid = 1},
        {.Kind = K::Turn, .Clock = 10, .Pid = 1},
        {.Kind = K::Deattach, .Clock = 12, .Pid = 1},
        {.Kind = K::Resumed, .Clock = 14, .Pid = 1},
        {.Kind = K::QuantumUsed, .Clock = 40, .Pid = 1}},
       30},
      {"two turns before one end both end there",
       {{.Kind = K::Create, .Pid = 1},
        {.Kind = K::Turn, .Clock = 10, .Pid = 1},
        {.Kind = K::Turn, .Clock = 20, .Pid = 1},
        {.Kind = K::QuantumUsed, .Clock = 30, .Pid = 1}},
       30},
      {"a turn with no end adds nothing",
       {{.Kind = K::Create, .Pid = 1},
        {.Kind = K::Turn, .Clock = 10, .Pid = 1},
        {.Kind = K::QuantumUsed, .Clock = 15, .Pid = 1},
        {.Kind = K::Turn, .Clock = 20, .Pid = 1}},
       5},
      {"a turn across the clock's wrap",
       {{.Kind = K::Create, .Pid = 1},
        {.Kind = K::Turn, .Clock = 4294967290u, .Pid = 1},
        {.Kind = K::QuantumUsed, .Clock = 6, .Pid = 1}},
       12},
  };
  for (const Case& c : cases) {
    const trace::RunStats stats = trace::ComputeStats({}, c.Events);
    const auto row = std::find_if(stats.Processes.begin(), stats.Processes.end(),
                                  [](const ProcessStats& p) { return p.Pid == 1; });
    ASSERT_NE(row, stats.Processes.end()) << c.Name;
    EXPECT_EQ(row->Cpu, c.Cpu) << c.Name;
  }
}

TEST(Stats, TurnaroundAndWaitingWrap) {
  const std::vector<TraceEvent> events = {
      {.Kind = K::Create, .Clock = 4294967000u, .Pid = 3},
      {.Kind = K::Turn, .Clock = 4294967100u, .Pid = 3},
      {.Kind = K::Finished, .Clock = 4294967290u, .Pid = 3},
      {.Kind = K::KillDone, .Clock = 200, .Pid = 3},
  };
  const trace::RunStats stats = trace::ComputeStats({}, events);
  ASSERT_EQ(stats.Processes.size(), 1u);
  EXPECT_EQ(stats.Processes[0].Turnaround, 496u);
  EXPECT_EQ(stats.Processes[0].Cpu, 190u);
  EXPECT_EQ(stats.Processes[0].Waiting, 306u);
}

// peak_used_kb and overcommitted over the free counter of the events, with MemorySize 100.
TEST(Stats, PeakAndOvercommit) {
  struct Case {
    std::vector<std::uint32_t> Free;
    std::uint32_t Peak;
    bool Overcommitted;
  };
  const Case cases[] = {
      {{100, 40, 70}, 60, false},
      {{100, 0}, 100, false},
      {{100, 101, 30}, 70, true},            // a swap gave back more than was taken
      {{100, 4294967291u, 50}, 50, true},    // the counter wrapped below zero
      {{4294967295u, 4294967290u}, 0, true}, // no event at or below MemorySize
      {{}, 0, false},
  };
  for (const Case& c : cases) {
    std::vector<TraceEvent> events;
    for (const std::uint32_t f : c.Free) {
      events.push_back({.Kind = K::Select, .FreeKb = f, .Pid = 1});
    }
    const trace::RunStats stats = trace::ComputeStats({1, 0, {1, 500, 100, 16}}, events);
    EXPECT_EQ(stats.Totals.PeakUsedKb, c.Peak) << testing::PrintToString(c.Free);
    EXPECT_EQ(stats.Totals.Overcommitted, c.Overcommitted) << testing::PrintToString(c.Free);
  }
}

// Rows come from create events and stand in pid order; a pid's events before its create
// event, or without one, count in the totals only.
TEST(Stats, RowsByPidFromCreateEvents) {
  const std::vector<TraceEvent> events = {
      {.Kind = K::SegmentSwapped, .Pid = 7}, {.Kind = K::Create, .Pid = 100000},
      {.Kind = K::Create, .Pid = -2},        {.Kind = K::SegmentSwapped, .Pid = -2},
      {.Kind = K::Create, .Pid = 7},         {.Kind = K::Create, .Pid = 3},
      {.Kind = K::SegmentFault, .Pid = 5},   {.Kind = K::RemovalMarked, .Pid = 100000},
      {.Kind = K::AllFinished, .Clock = 9},
  };
  const trace::RunStats stats = trace::ComputeStats({}, events);
  std::vector<std::int32_t> pids;
  for (const ProcessStats& p : stats.Processes) {
    pids.push_back(p.Pid);
  }
  ASSERT_EQ(pids, (std::vector<std::int32_t>{-2, 3, 7, 100000}));
  EXPECT_EQ(stats.Processes[0].Swapped, 1u);
  EXPECT_EQ(stats.Processes[2].Swapped, 0u);
  EXPECT_EQ(stats.Processes[3].End, EndKind::Removed);
  EXPECT_EQ(stats.Totals.Swaps, 2u);
  EXPECT_EQ(stats.Totals.Faults, 1u);
  EXPECT_EQ(stats.Totals.Removed, 1u);
  EXPECT_EQ(stats.Totals.Finished, 3u);
  EXPECT_EQ(stats.Totals.EndClock, 9u);
}

TEST(Stats, ReusedResultHoldsOnlyTheNewRun) {
  trace::RunStats stats;
  trace::ComputeStats(kHandInfo, HandTrace(), stats);
  const std::vector<TraceEvent> small = {{.Kind = K::Create, .Clock = 5, .Pid = 1},
                                         {.Kind = K::KillDone, .Clock = 9, .Pid = 1}};
  trace::ComputeStats({2, 77, {}}, small, stats);
  ASSERT_EQ(stats.Processes.size(), 1u);
  EXPECT_EQ(stats.Processes[0].Turnaround, 4u);
  EXPECT_EQ(stats.TurnaroundSum, 4u);
  EXPECT_EQ(stats.Totals.Lines, 2u);
  EXPECT_EQ(stats.Info.Run, 2u);
}

} // namespace
} // namespace vorlik::test
