// The numbering of runs since the seed.
#include <gtest/gtest.h>

#include "trace/RunNumbering.h"

namespace vorlik::test {
namespace {

using trace::RunInfo;

// Runs count from the seed while the parameters stay; after a change the random state
// before the run is the seed of a one-run replay.
TEST(RunNumbering, NumbersRunsFromTheSeed) {
  trace::RunNumbering numbering;
  numbering.Seeded(6903);
  const SimParams other{5, 500, 100, 17};
  const auto first = numbering.Next(SimParams{}, 6903);
  EXPECT_EQ(first.Info, (RunInfo{1, 6903, SimParams{}}));
  EXPECT_FALSE(first.FromState);
  EXPECT_EQ(numbering.Next(SimParams{}, 111).Info.Run, 2u);
  const auto changed = numbering.Next(other, 222);
  EXPECT_EQ(changed.Info, (RunInfo{1, 222, other}));
  EXPECT_TRUE(changed.FromState);
  // Back to the first parameters: the count from the seed no longer replays.
  EXPECT_EQ(numbering.Next(SimParams{}, 333).Info, (RunInfo{1, 333, SimParams{}}));
  numbering.Seeded(7);
  EXPECT_EQ(numbering.Next(other, 7).Info, (RunInfo{1, 7, other}));
  EXPECT_EQ(numbering.Next(other, 8).Info, (RunInfo{2, 7, other}));
}

} // namespace
} // namespace vorlik::test
