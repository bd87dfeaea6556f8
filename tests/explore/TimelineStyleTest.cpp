// The timeline's style: the marks that the legend tells apart by shape or colour stay apart.
#include <gtest/gtest.h>

#include "explore/TimelineStyle.h"

namespace vorlik::explore::timeline {
namespace {

TEST(TimelineStyle, TellsEachMarkKindApart) {
  // b starts after a, so each pair is compared once. Two kinds may share a shape or a colour, but
  // not both.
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

TEST(TimelineStyle, WritesCssColours) {
  // A colour given without a fourth value is written as lower-case hex. With one, the alpha is
  // divided by 255 and rounded to three decimals without trailing zeros: 0x50 is 80, giving 0.314,
  // and 51 gives 0.2.
  const struct {
    Rgb Colour;
    const char* Css;
  } cases[] = {
      {{0xE0, 0xA8, 0x00}, "#e0a800"},
      {{0, 0, 0}, "#000000"},
      {{0xFF, 0xD0, 0x00, 0x50}, "rgba(255,208,0,0.314)"},
      {{1, 2, 3, 0}, "rgba(1,2,3,0)"},
      {{1, 2, 3, 51}, "rgba(1,2,3,0.2)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CssColour(c.Colour), c.Css);
  }
}

} // namespace
} // namespace vorlik::explore::timeline
