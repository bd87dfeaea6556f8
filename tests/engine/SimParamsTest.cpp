// The table of the parameters: the accepted ranges at their edges, and the letters.
#include <gtest/gtest.h>

#include "engine/SimParams.h"

namespace vorlik {
namespace {

TEST(ParamSpecs, AcceptTheRangesAndNothingBeyond) {
  // Each refused row breaks one limit and keeps the other values valid, so a failure points to one
  // check: 0 and 51 processes, duration 39, segment size 7.
  const struct {
    SimParams Params;
    bool InRange;
  } cases[] = {
      {{}, true},
      {{1, 40, 0, 8}, true},
      {{50, kU32Max, kU32Max, kU32Max}, true},
      {{0, 500, 100, 16}, false},
      {{51, 500, 100, 16}, false},
      {{5, 39, 100, 16}, false},
      {{5, 500, 100, 7}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParamsInRange(c.Params), c.InRange)
        << c.Params.ProcessCount << " " << c.Params.MaxDuration << " " << c.Params.MemorySize << " "
        << c.Params.MaxSegmentSize;
  }
}

TEST(ParamSpecs, FindEachByItsLetter) {
  for (const ParamSpec& spec : kParamSpecs) {
    // Comparing addresses requires a pointer into kParamSpecs itself, not to a copy; two specs
    // sharing a letter would fail here for one of them.
    EXPECT_EQ(FindParamSpec(spec.Letter), &spec);
  }
  EXPECT_EQ(FindParamSpec('x'), nullptr);
  EXPECT_EQ(FindParamSpec('m')->Member, &SimParams::MemorySize);
}

} // namespace
} // namespace vorlik
