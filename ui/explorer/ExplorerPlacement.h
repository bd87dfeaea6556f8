#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace vorlik::ui {

// Where the explorer's and the experiment's windows go on the screen. The rectangles are
// window frames (title bar and borders included) in the screen's logical pixels; available
// is the screen's available geometry (without panels and docks).

/// wanted, no larger than available.
QSize FitSize(QSize wanted, const QRect& available);

/// frame moved, and shrunk only where it is larger than available, to lie within available.
QRect FitOnScreen(QRect frame, const QRect& available);

/// Whether frame covers the whole of other.
inline bool CoversEntirely(const QRect& frame, const QRect& other) {
  return frame.contains(other);
}

/// The title bar and borders around window's geometry; before the window is first shown,
/// when they are not known yet, those of a usual title bar and thin borders.
QMargins FrameMargins(const QWidget& window);

/// Two windows' frames, side by side.
struct SideBySide {
  QRect Main;
  QRect Other;
};

/// Where a window of frame's size goes beside main, and where main goes, so that neither
/// covers the other:
/// - at main's right, else at its left, where the screen has room for frame as it is (main
///   stays);
/// - else main moves against the screen's edge (the right one when it has more room at its
///   left, else the left one; its size stays), and frame takes the width left beside it, if
///   that is minWidth or more;
/// - else, on a screen too narrow for both, main stays, and frame goes against the screen's
///   edge on main's roomier side, narrowed so that a strip of main (kKeepVisible pixels, or
///   the whole of a narrower main) stays in view (its content scrolls).
/// Vertically level with main, within available.
inline constexpr int kKeepVisible = 160;
SideBySide PlaceBeside(const QRect& frame, const QRect& main, const QRect& available, int minWidth);

/// Moves window beside main by PlaceBeside, moving main where it says; minWidth is the
/// least width of window's geometry (its frame not included).
void PlaceWindowBeside(QWidget& window, QWidget& main, int minWidth);

} // namespace vorlik::ui
