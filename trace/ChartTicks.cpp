#include "trace/ChartTicks.h"

#include <algorithm>
#include <cmath>

namespace vorlik::trace {

namespace {
/// How far a quotient may fall short of a whole number and still count as one: the error
/// of a decimal step such as 0.2 in binary.
constexpr double kSlack = 1e-9;
} // namespace

AxisTicks NiceTicks(double low, double high, int maxIntervals, bool fromZero) {
  if (fromZero) {
    low = 0;
  }
  if (!(high > low)) {
    high = low + 1;
  }
  maxIntervals = std::max(1, maxIntervals);
  // The power of ten just below the span of one interval, then 1, 2, 5, 10, 20, ... of it.
  int exponent = static_cast<int>(std::floor(std::log10((high - low) / maxIntervals)));
  static constexpr int kMantissas[] = {1, 2, 5};
  for (;; ++exponent) {
    for (const int mantissa : kMantissas) {
      // 10^-k is exact in decimal only when divided, not multiplied: 1 / 10 is nearer 0.1.
      const double step = exponent >= 0 ? mantissa * std::pow(10.0, exponent)
                                        : mantissa / std::pow(10.0, -exponent);
      const double first = std::floor(low / step + kSlack);
      const double last = std::ceil(high / step - kSlack);
      if (last - first <= maxIntervals) {
        return {first == 0 ? 0.0 : first * step, last * step, step, std::max(0, -exponent)};
      }
    }
  }
}

AxisTicks SweptTicks(std::uint32_t from, std::uint32_t step, std::uint32_t count,
                     int maxIntervals) {
  const double last = from + static_cast<double>(step) * (std::max<std::uint32_t>(count, 1) - 1);
  if (count <= static_cast<std::uint32_t>(std::max(1, maxIntervals)) + 1) {
    return {static_cast<double>(from), last, static_cast<double>(step), 0};
  }
  return NiceTicks(from, last, maxIntervals, false);
}

} // namespace vorlik::trace
