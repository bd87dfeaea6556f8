#include "explore/Compare.h"

#include <algorithm>
#include <array>

#include "trace/Summary.h"
#include "trace/Sweep.h"

namespace vorlik::explore {
namespace {

/// Which way each of kSweepMetrics is better, in its order.
constexpr std::array<Better, trace::kSweepMetrics.size()> kSweepDirections = {
    Better::Neither, // lines
    Better::Lower,   // end clock: the same work done sooner
    Better::Higher,  // finished
    Better::Lower,   // removed
    Better::Neither, // turns
    Better::Lower,   // faults
    Better::Lower,   // swaps
    Better::Lower,   // shortages
    Better::Lower,   // address errors
    Better::Neither, // peak used: more in memory is neither waste nor saving
};

std::string Count(std::uint64_t n) {
  return std::to_string(n);
}

CompareRow Row(std::string_view id, TotalWord word, Better direction, std::uint64_t leftSum,
               std::uint64_t leftCount, std::uint64_t rightSum, std::uint64_t rightCount) {
  CompareRow row;
  row.Id = id;
  row.Caption = TotalTerm(word);
  row.Direction = direction;
  row.LeftSum = leftSum;
  row.LeftCount = leftCount;
  row.RightSum = rightSum;
  row.RightCount = rightCount;
  const bool means = leftCount != 1 || rightCount != 1;
  row.LeftText = means ? trace::FormatMean(leftSum, leftCount) : Count(leftSum);
  row.RightText = means ? trace::FormatMean(rightSum, rightCount) : Count(rightSum);

  // right - left = (rs * lc - ls * rc) / (lc * rc), in integers: the sums of a run stay
  // below 2^39 and the counts at 50 or fewer, so the products fit in 64 bits. A mean of no
  // processes counts as 0, as FormatMean writes it.
  const std::uint64_t lc = std::max<std::uint64_t>(leftCount, 1);
  const std::uint64_t rc = std::max<std::uint64_t>(rightCount, 1);
  const std::uint64_t l = leftCount == 0 ? 0 : leftSum * rc;
  const std::uint64_t r = rightCount == 0 ? 0 : rightSum * lc;
  row.Differs = l != r;
  if (!row.Differs) {
    row.DifferenceText.push_back('0');
  } else {
    const std::uint64_t magnitude = r > l ? r - l : l - r;
    const std::string number = means ? trace::FormatMean(magnitude, lc * rc) : Count(magnitude);
    row.DifferenceText.reserve(number.size() + 1);
    row.DifferenceText.push_back(r > l ? '+' : '-');
    row.DifferenceText.append(number);
  }
  if (row.Differs && direction != Better::Neither) {
    const bool rightHigher = r > l;
    row.BetterSide = rightHigher == (direction == Better::Higher) ? Side::Right : Side::Left;
  }
  return row;
}

} // namespace

std::vector<CompareRow> CompareTotals(const trace::RunStats& left, const trace::RunStats& right) {
  std::vector<CompareRow> rows;
  rows.reserve(trace::kSweepMetrics.size() + 3);
  for (std::size_t m = 0; m < trace::kSweepMetrics.size(); ++m) {
    const trace::SweepMetric& metric = trace::kSweepMetrics[m];
    rows.push_back(Row(metric.Name, static_cast<TotalWord>(m), kSweepDirections[m],
                       left.Totals.*metric.Field, 1, right.Totals.*metric.Field, 1));
  }
  rows.push_back(Row("overcommitted", TotalWord::Overcommitted, Better::Lower,
                     left.Totals.Overcommitted ? 1 : 0, 1, right.Totals.Overcommitted ? 1 : 0, 1));
  rows.push_back(Row("mean_turnaround", TotalWord::MeanTurnaround, Better::Lower,
                     left.TurnaroundSum, left.Processes.size(), right.TurnaroundSum,
                     right.Processes.size()));
  rows.push_back(Row("mean_waiting", TotalWord::MeanWaiting, Better::Lower, left.WaitingSum,
                     left.Processes.size(), right.WaitingSum, right.Processes.size()));
  return rows;
}

ClockRange CommonClockRange(const trace::Timeline& left, const trace::Timeline& right) {
  std::optional<ClockRange> range;
  for (const trace::Timeline* t : {&left, &right}) {
    if (t->Times.empty()) {
      continue;
    }
    const ClockRange own{t->Times.front(), t->EndTime};
    range =
        range ? ClockRange{std::min(range->Begin, own.Begin), std::max(range->End, own.End)} : own;
  }
  return range.value_or(ClockRange{});
}

std::optional<std::size_t> EventAtClock(const trace::Timeline& timeline, std::uint64_t time) {
  // Times never go back, so the events at or before time are a prefix.
  const auto after = std::upper_bound(timeline.Times.begin(), timeline.Times.end(), time);
  if (after == timeline.Times.begin()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(after - timeline.Times.begin() - 1);
}

} // namespace vorlik::explore
