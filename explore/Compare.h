#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "explore/Glossary.h"
#include "trace/Stats.h"
#include "trace/Timeline.h"

/// Two runs side by side: their totals row by row, and one clock ruler for both timelines.
/// Plain data, so that the window and the web page show the same rows.
namespace vorlik::explore {

/// Which way a total is better.
enum class Better : std::uint8_t {
  Neither, ///< more is not better nor worse (lines, turns, the peak of memory used)
  Lower,   ///< fewer faults, an earlier end, shorter waits, ...
  Higher,  ///< more processes finished
};

/// Which side of a comparison a row favours.
enum class Side : std::uint8_t { None, Left, Right };

/// One total of a comparison. Values are exact fractions Sum / Count (Count 1 for a count,
/// the number of processes for a mean), so that the texts are the same on every front-end.
struct CompareRow {
  std::string_view Id; ///< the total's column name: "end_clock", "mean_waiting", ...
  Term Caption;        ///< what the row is called, with its unit: "end clock, ms"
  Better Direction = Better::Neither;
  std::uint64_t LeftSum = 0;
  std::uint64_t LeftCount = 1;
  std::uint64_t RightSum = 0;
  std::uint64_t RightCount = 1;
  std::string LeftText; ///< "412", or a mean with two decimals: "12.50"
  std::string RightText;
  std::string DifferenceText; ///< right minus left, signed: "+3", "-1.25"; "0" when equal
  bool Differs = false;       ///< the two values are not equal
  /// The side with the better value: None when they are equal or Direction is Neither.
  Side BetterSide = Side::None;

  double Left() const { return LeftCount == 0 ? 0 : double(LeftSum) / double(LeftCount); }
  double Right() const { return RightCount == 0 ? 0 : double(RightSum) / double(RightCount); }
};

/// The rows comparing the totals of left and right: the ten totals of a sweep's summary
/// (trace::kSweepMetrics, in their order), whether the free counter was overcommitted (0 or
/// 1), and the mean turnaround and waiting time.
std::vector<CompareRow> CompareTotals(const trace::RunStats& left, const trace::RunStats& right);

/// A range of timeline times (ms, unwrapped), Begin <= End.
struct ClockRange {
  std::uint64_t Begin = 0;
  std::uint64_t End = 0;

  friend bool operator==(const ClockRange&, const ClockRange&) = default;
};

/// The range that one clock ruler spans for both timelines: from the earlier first event to
/// the later last event. A timeline without events adds nothing; two give {0, 0}.
ClockRange CommonClockRange(const trace::Timeline& left, const trace::Timeline& right);

/// The last event of timeline at or before time, so that a memory map shows the state at
/// that clock; none when its first event comes later (or it has none).
std::optional<std::size_t> EventAtClock(const trace::Timeline& timeline, std::uint64_t time);

} // namespace vorlik::explore
