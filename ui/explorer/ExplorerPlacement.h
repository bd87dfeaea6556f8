#pragma once

#include <QRect>
#include <QSize>

namespace vorlik::ui {

// Where the explorer's window goes on the screen. The rectangles are window frames (title
// bar and borders included) in the screen's logical pixels; available is the screen's
// available geometry (without panels and docks).

/// wanted, no larger than available.
QSize FitSize(QSize wanted, const QRect& available);

/// frame moved, and shrunk only where it is larger than available, to lie within available.
QRect FitOnScreen(QRect frame, const QRect& available);

/// Whether frame covers the whole of other.
inline bool CoversEntirely(const QRect& frame, const QRect& other) {
  return frame.contains(other);
}

/// Where a window of frame's size goes beside main: at its right, else at its left, where
/// the screen has room for it; else against the screen's edge on the roomier side, narrowed
/// so that a strip of main (kKeepVisible pixels, or the whole of a narrower main) stays in
/// view. Vertically level with main, within available.
inline constexpr int kKeepVisible = 160;
QRect PlaceBeside(const QRect& frame, const QRect& main, const QRect& available);

} // namespace vorlik::ui
