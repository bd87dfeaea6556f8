// Two runs side by side: each total's texts, its signed difference from exact integer sums,
// which side is better, and one clock ruler over two timelines.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explore/Compare.h"
#include "trace/Sweep.h"

namespace vorlik::explore {
namespace {

// The result points into rows, so the vector must outlive it. A missing id records a failure
// without stopping the test and falls back to the first row, which needs rows to be non-empty.
const CompareRow& RowOf(const std::vector<CompareRow>& rows, std::string_view id) {
  for (const CompareRow& row : rows) {
    if (row.Id == id) {
      return row;
    }
  }
  ADD_FAILURE() << "no row " << id;
  return rows.front();
}

/// Stats of a run of processes processes with the given totals and sums.
trace::RunStats Stats(std::size_t processes, trace::RunTotals totals,
                      std::uint64_t turnaroundSum = 0, std::uint64_t waitingSum = 0) {
  trace::RunStats s;
  // The mean rows divide a sum by the number of processes, so only the size of this vector matters
  // here, not what its entries hold.
  s.Processes.resize(processes);
  s.Totals = totals;
  s.TurnaroundSum = turnaroundSum;
  s.WaitingSum = waitingSum;
  return s;
}

TEST(Compare, RowsAreTheSweepsTotalsThenTheRunsOwn) {
  const std::vector<CompareRow> rows = CompareTotals(trace::RunStats{}, trace::RunStats{});
  // An assertion rather than an expectation, because the loop below indexes rows by metric and
  // must not run past a shorter result.
  ASSERT_EQ(rows.size(), trace::kSweepMetrics.size() + 3);
  for (std::size_t m = 0; m < trace::kSweepMetrics.size(); ++m) {
    EXPECT_EQ(rows[m].Id, trace::kSweepMetrics[m].Name);
    // The glossary names a total as the experiment window's chart does.
    EXPECT_EQ(rows[m].Caption.English, trace::kSweepMetrics[m].Words);
    EXPECT_EQ(rows[m].Caption.Context, "vorlik::trace::SweepMetric");
  }
  // These indices are literal: the three extra rows follow the sweep's metrics, so a metric added
  // to or removed from kSweepMetrics moves them and these lines must follow.
  EXPECT_EQ(rows[10].Id, "overcommitted");
  EXPECT_EQ(rows[11].Id, "mean_turnaround");
  EXPECT_EQ(rows[12].Id, "mean_waiting");
  EXPECT_EQ(rows[12].Caption.Russian, "среднее время ожидания, мс");
}

TEST(Compare, EachRowSaysItsValuesTheirDifferenceAndTheBetterSide) {
  struct Case {
    const char* Name;
    trace::RunStats Left;
    trace::RunStats Right;
    std::string_view Id;
    std::string LeftText, RightText, Difference;
    bool Differs;
    Side BetterSide;
  };
  // The difference is right minus left, so 400 against 380 gives "-20". The better side depends on
  // the row: a lower end_clock wins but a higher finished wins, while turns, peak_used_kb and
  // lines may differ with no better side. Means are compared by value: 30/2 and 60/4 are both 15,
  // so they do not differ although sums and counts do. A run of no processes has mean 0 instead of
  // a division by zero. The last case needs a signed type wider than 32 bits for -4294967295.
  const Case cases[] = {
      {"equal", Stats(2, {.EndClock = 400}), Stats(2, {.EndClock = 400}), "end_clock", "400", "400",
       "0", false, Side::None},
      {"an earlier end", Stats(2, {.EndClock = 400}), Stats(2, {.EndClock = 380}), "end_clock",
       "400", "380", "-20", true, Side::Right},
      {"more finished", Stats(3, {.Finished = 3}), Stats(3, {.Finished = 1}), "finished", "3", "1",
       "-2", true, Side::Left},
      {"fewer swaps on the left", Stats(1, {.Swaps = 0}), Stats(1, {.Swaps = 7}), "swaps", "0", "7",
       "+7", true, Side::Left},
      {"turns are neither better nor worse", Stats(1, {.Turns = 4}), Stats(1, {.Turns = 9}),
       "turns", "4", "9", "+5", true, Side::None},
      {"peak used likewise", Stats(1, {.PeakUsedKb = 40}), Stats(1, {.PeakUsedKb = 20}),
       "peak_used_kb", "40", "20", "-20", true, Side::None},
      {"overcommitted on the left", Stats(1, {.Overcommitted = true}), Stats(1, {}),
       "overcommitted", "1", "0", "-1", true, Side::Right},
      // 10/3 - 25/2 = -55/6: the difference of the exact means, not of their rounded texts.
      {"means over different counts", Stats(2, {}, 25), Stats(3, {}, 10), "mean_turnaround",
       "12.50", "3.33", "-9.17", true, Side::Right},
      {"equal means over different counts", Stats(2, {}, 0, 30), Stats(4, {}, 0, 60),
       "mean_waiting", "15.00", "15.00", "0", false, Side::None},
      {"a mean of no processes is 0", Stats(0, {}, 0, 0), Stats(2, {}, 0, 1), "mean_waiting",
       "0.00", "0.50", "+0.50", true, Side::Left},
      {"a half rounds up", Stats(2, {}, 0, 1), Stats(2, {}, 0, 2), "mean_waiting", "0.50", "1.00",
       "+0.50", true, Side::Left},
      {"the largest counts", Stats(1, {.Lines = 4294967295u}), Stats(1, {.Lines = 0}), "lines",
       "4294967295", "0", "-4294967295", true, Side::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Kept in a named variable because RowOf returns a reference into it.
    const std::vector<CompareRow> rows = CompareTotals(c.Left, c.Right);
    const CompareRow& row = RowOf(rows, c.Id);
    EXPECT_EQ(row.LeftText, c.LeftText);
    EXPECT_EQ(row.RightText, c.RightText);
    EXPECT_EQ(row.DifferenceText, c.Difference);
    EXPECT_EQ(row.Differs, c.Differs);
    EXPECT_EQ(row.BetterSide, c.BetterSide);
  }
}

trace::Timeline TimelineOf(std::vector<std::uint64_t> times) {
  trace::Timeline t;
  // Takes the last time as the end, so callers pass times in ascending order. It must be read
  // before the move on the next line empties the vector; without events the end is 0.
  t.EndTime = times.empty() ? 0 : times.back();
  t.Times = std::move(times);
  return t;
}

TEST(Compare, OneRulerSpansBothTimelines) {
  struct Case {
    const char* Name;
    std::vector<std::uint64_t> Left, Right;
    ClockRange Range;
  };
  // The range starts at 0 even where the first event is later, as with 5 in the last case, and
  // ends at the later of the two ends. 4294967400 is above the 32-bit maximum, so a narrowed clock
  // would fail here.
  const Case cases[] = {
      {"no events", {}, {}, {0, 0}},
      {"one side without events", {}, {0, 12, 300}, {0, 300}},
      {"the right ends later", {0, 50, 400}, {0, 900}, {0, 900}},
      {"the left ends later", {5, 4294967400ull}, {0, 20}, {0, 4294967400ull}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(CommonClockRange(TimelineOf(c.Left), TimelineOf(c.Right)), c.Range);
    // Swapping the sides must give the same range.
    EXPECT_EQ(CommonClockRange(TimelineOf(c.Right), TimelineOf(c.Left)), c.Range);
  }
}

TEST(Compare, TheEventAtAClockIsTheLastOneNotAfterIt) {
  // Repeated times show which index is chosen: 10 sits at indices 0 and 1, 24 at 2 to 4, and 60 at
  // 5. Clock 23 therefore gives 1, clock 24 gives 4, and a clock past the end stays at 5. Before
  // the first event there is no index at all.
  const trace::Timeline t = TimelineOf({10, 10, 24, 24, 24, 60});
  struct Case {
    std::uint64_t Time;
    std::optional<std::size_t> Event;
  };
  const Case cases[] = {{0, std::nullopt}, {9, std::nullopt}, {10, 1}, {23, 1},
                        {24, 4},           {59, 4},           {60, 5}, {100000, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(EventAtClock(t, c.Time), c.Event) << c.Time;
  }
  EXPECT_EQ(EventAtClock(TimelineOf({}), 5), std::nullopt);
}

} // namespace
} // namespace vorlik::explore
