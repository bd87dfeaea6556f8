/*
 * Checks that an export name puts the seed before the run, though the braces give the run first.
 */
#include <gtest/gtest.h>

#include "explore/ExportNames.h"

namespace vorlik::explore {
namespace {

TEST(ExportNames, NameTheSeedAndTheRun) {
  EXPECT_EQ(ExportName({1, 42, {}}, kStatsSuffix), "vorlik-seed42-run1-stats.csv");
  EXPECT_EQ(ExportName({4294967295u, 4294967295u, {}}, kTimelineSvgSuffix),
            "vorlik-seed4294967295-run4294967295-timeline.svg");
}

} // namespace
} // namespace vorlik::explore
