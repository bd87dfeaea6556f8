#pragma once

namespace vorlik::ui {

/// How long the explorer's views wait after their last paint before they paint ahead what a
/// step is about to show: a frame, less than the time between two repeated keys. The work
/// then holds up no paint, not even another window's (a Start repaints several).
constexpr int kAheadDelayMs = 16;

} // namespace vorlik::ui
