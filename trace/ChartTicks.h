#pragma once

#include <cstdint>

/// The ticks of a chart's axes: round numbers for a figure's values, and the swept values
/// of a sweep's parameter. Standard library only, so that any front end can draw the same
/// axes.
namespace vorlik::trace {

/// Ticks at Min, Min + Step, ... up to Max, inclusive.
struct AxisTicks {
  double Min = 0;
  double Max = 1;
  double Step = 1;
  int Decimals = 0; ///< the decimals that show every tick exactly: 1 for a Step of 0.5

  friend bool operator==(const AxisTicks&, const AxisTicks&) = default;
};

/// Round ticks for values from low to high ("nice numbers"): Step is 1, 2 or 5 times a
/// power of ten, the least that spans the values in at most maxIntervals intervals
/// (maxIntervals >= 1); Min and Max are the multiples of Step next below low and above
/// high. fromZero (a figure that is never negative) puts Min at 0, whatever low is. Equal
/// values (or high below low) get an interval of 1 above low.
AxisTicks NiceTicks(double low, double high, int maxIntervals, bool fromZero);

/// The ticks of a swept parameter whose count values are from, from + step, ...: on the
/// values themselves when there are at most maxIntervals + 1 of them, else NiceTicks of the
/// values' range.
AxisTicks SweptTicks(std::uint32_t from, std::uint32_t step, std::uint32_t count, int maxIntervals);

} // namespace vorlik::trace
