/*
 * Writes a colour as CSS text, its form chosen by opacity.
 */
#include "explore/TimelineStyle.h"

#include <cstdio>

namespace vorlik::explore::timeline {

std::string CssColour(Rgb c) {
  char text[40];
  if (c.A == 255) {
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.R, c.G, c.B);
    return text;
  }
  // Thousandths, rounded, without trailing zeros: 0x50 gives 0.314.
  const unsigned thousandths = (c.A * 1000u + 127u) / 255u;
  // A is at most 254 here, giving 996, so the leading "0." holds.
  std::snprintf(text, sizeof text, "rgba(%u,%u,%u,0.%03u", unsigned{c.R}, unsigned{c.G},
                unsigned{c.B}, thousandths);
  std::string out = text;
  while (out.back() == '0') {
    out.pop_back();
  }
  // An A of 0 leaves "0." here, which becomes "0".
  if (out.back() == '.') {
    out.pop_back();
  }
  return out + ")";
}

} // namespace vorlik::explore::timeline
