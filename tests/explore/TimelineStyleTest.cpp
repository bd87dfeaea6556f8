// The timeline's style: the marks that the legend tells apart by shape or colour stay apart.
#include <gtest/gtest.h>

#include "explore/TimelineStyle.h"

namespace vorlik::explore::timeline {
namespace {

TEST(TimelineStyle, TellsEachMarkKindApart) {
  for (std::size_t a = 0; a < kMarkKindCount; ++a) {
    for (std::size_t b = a + 1; b < kMarkKindCount; ++b) {
      EXPECT_FALSE(kMarkStyles[a].Shape == kMarkStyles[b].Shape &&
                   kMarkStyles[a].Colour == kMarkStyles[b].Colour)
          << a << " and " << b;
    }
  }
  EXPECT_EQ(StyleOf(trace::MarkKind::SegmentFault).Shape, MarkShape::TriangleDown);
  EXPECT_EQ(StyleOf(trace::MarkKind::SegmentFault).Colour, (Rgb{0xE0, 0xA8, 0x00}));
}

} // namespace
} // namespace vorlik::explore::timeline
