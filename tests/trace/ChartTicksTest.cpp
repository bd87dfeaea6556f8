// The ticks of the experiment chart's axes: round numbers for a figure, the swept values.
#include <cstdint>

#include <gtest/gtest.h>

#include "trace/ChartTicks.h"

namespace vorlik::test {
namespace {

using trace::AxisTicks;

void ExpectTicks(const AxisTicks& got, const AxisTicks& want, const char* what) {
  EXPECT_DOUBLE_EQ(got.Min, want.Min) << what;
  EXPECT_DOUBLE_EQ(got.Max, want.Max) << what;
  EXPECT_DOUBLE_EQ(got.Step, want.Step) << what;
  EXPECT_EQ(got.Decimals, want.Decimals) << what;
}

TEST(ChartTicks, NiceTicksAreOneTwoOrFiveTimesAPowerOfTen) {
  struct Case {
    const char* What;
    double Low;
    double High;
    int Intervals;
    bool FromZero;
    AxisTicks Ticks;
  };
  const Case cases[] = {
      // A count whose band dips below 0: the axis starts at 0 all the same.
      {"count", -0.8, 16.6, 6, true, {0, 20, 5, 0}},
      {"count in 8", 0, 16.6, 9, true, {0, 18, 2, 0}},
      {"exact multiple", 0, 200, 5, true, {0, 200, 50, 0}},
      {"share", 0, 0.37, 6, true, {0, 0.4, 0.1, 1}},
      {"all zero", 0, 0, 6, true, {0, 1, 0.2, 1}},
      {"not from zero", 12.3, 48.1, 5, false, {10, 50, 10, 0}},
      {"across zero", -3.2, 7.5, 5, false, {-5, 10, 5, 0}},
      // 0.6 / 0.2 is 2.9999999999999996 in binary, and still the tick 3.
      {"decimal steps", 0.6, 1.0, 2, false, {0.6, 1.0, 0.2, 1}},
      {"hundredths", 0.013, 0.052, 4, false, {0, 0.06, 0.02, 2}},
      {"32-bit clock", 0, 4294967295.0, 6, true, {0, 5e9, 1e9, 0}},
      {"one interval", 3, 9, 1, false, {0, 10, 10, 0}},
      {"high below low", 5, 2, 4, false, {5, 6, 0.5, 1}},
  };
  for (const Case& c : cases) {
    ExpectTicks(trace::NiceTicks(c.Low, c.High, c.Intervals, c.FromZero), c.Ticks, c.What);
  }
}

TEST(ChartTicks, SweptTicksFallOnTheSweptValues) {
  struct Case {
    const char* What;
    std::uint32_t From;
    std::uint32_t Step;
    std::uint32_t Count;
    AxisTicks Ticks;
  };
  const Case cases[] = {
      {"three values", 20, 45, 3, {20, 110, 45, 0}},
      {"one value", 7, 1, 1, {7, 7, 1, 0}},
      {"as many as intervals allow", 10, 10, 11, {10, 110, 10, 0}},
      // Too many values for a tick each: round ticks, multiples of the step.
      {"twenty values", 10, 10, 20, {0, 200, 20, 0}},
      {"ten thousand values", 1, 1, 10000, {0, 10000, 1000, 0}},
      {"to the top of 32 bits", 0, 4294967295u, 2, {0, 4294967295.0, 4294967295.0, 0}},
  };
  for (const Case& c : cases) {
    ExpectTicks(trace::SweptTicks(c.From, c.Step, c.Count, 10), c.Ticks, c.What);
  }
}

} // namespace
} // namespace vorlik::test
