/*
 * Works out where the explorer's window goes beside the main window, in whole frames including
 * title bar and borders. PlaceWindowBeside converts the widgets' geometry to frames, lets
 * PlaceBeside choose the rectangles, and converts the result back. QRect's right() and bottom()
 * are the last pixel inside, which is why 1 is added or taken off throughout.
 */
#include "ui/explorer/ExplorerPlacement.h"

#include <algorithm>

#include <QScreen>
#include <QWidget>

namespace vorlik::ui {

namespace {
/// The space between the two windows when they stand side by side.
constexpr int kGap = 8;
} // namespace

QSize FitSize(QSize wanted, const QRect& available) {
  return wanted.boundedTo(available.size());
}

QRect FitOnScreen(QRect frame, const QRect& available) {
  // Shrinking comes first: it keeps the upper bound of each clamp from falling below the lower
  // one, which std::clamp requires. On a screen from 0 to 1919, a frame 800 wide may start at 0 to
  // 1120.
  frame.setSize(FitSize(frame.size(), available));
  frame.moveLeft(std::clamp(frame.left(), available.left(), available.right() + 1 - frame.width()));
  frame.moveTop(std::clamp(frame.top(), available.top(), available.bottom() + 1 - frame.height()));
  return frame;
}

QMargins FrameMargins(const QWidget& window) {
  if (window.testAttribute(Qt::WA_WState_Created) && window.frameGeometry() != window.geometry()) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
  }
  // Used while the window has no native window yet, or its frame is reported equal to its
  // contents.
  return {4, 32, 4, 4};
}

SideBySide PlaceBeside(const QRect& frame, const QRect& main, const QRect& available,
                       int minWidth) {
  // Tries, in order, the free room right of main, the room left of it, moving main to a screen
  // edge and narrowing the other window, and finally overlapping main.
  SideBySide placed{main, QRect(QPoint(0, 0), FitSize(frame.size(), available))};
  QRect& other = placed.Other;
  const int w = other.width();
  const int roomRight = available.right() - main.right() - kGap;
  const int roomLeft = main.left() - available.left() - kGap;
  // With a screen 1920 wide, main 800 wide and w 1300, this gives 1112. If main starts at 100,
  // neither side has that room, so main moves to 0 and the other takes 808 to 1919.
  const int roomBeside = std::min(w, available.width() - main.width() - kGap);
  const int keep = std::min(main.width(), kKeepVisible);
  if (w <= roomRight) {
    other.moveLeft(main.right() + 1 + kGap);
  } else if (w <= roomLeft) {
    other.moveLeft(main.left() - kGap - w);
  } else if (roomBeside >= minWidth && roomLeft > roomRight) {
    // Main against the right edge, the other in the width at its left.
    placed.Main.moveRight(available.right());
    other.setWidth(roomBeside);
    other.moveRight(placed.Main.left() - 1 - kGap);
  } else if (roomBeside >= minWidth) {
    placed.Main.moveLeft(available.left());
    other.setWidth(roomBeside);
    other.moveLeft(placed.Main.right() + 1 + kGap);
  } else if (roomRight >= roomLeft) {
    // Against the right edge, leaving main's left strip in view.
    const int left = std::max(available.right() + 1 - w, main.left() + keep);
    // The left edge gives way when w would cover the strip, so the window gets narrower than w
    // rather than hiding main entirely.
    other.setLeft(left);
    other.setRight(available.right());
  } else {
    // Against the left edge, leaving main's right strip in view.
    other.moveLeft(available.left());
    other.setRight(std::min(available.left() + w - 1, main.right() - keep));
  }
  other.moveTop(
      std::clamp(placed.Main.top(), available.top(), available.bottom() + 1 - other.height()));
  return placed;
}

void PlaceWindowBeside(QWidget& window, QWidget& main, int minWidth) {
  const QMargins frame = FrameMargins(window);
  const QRect mainFrame = main.frameGeometry();
  // minWidth is a width of the contents, so the side margins are added to compare it with frames:
  // 600 with margins of 4 and 4 becomes 608.
  const SideBySide placed =
      PlaceBeside(window.geometry() + frame, mainFrame, main.screen()->availableGeometry(),
                  minWidth + frame.left() + frame.right());
  if (placed.Main.topLeft() != mainFrame.topLeft()) {
    main.move(placed.Main.topLeft()); // a window's position is its frame's
  }
  // setGeometry takes the rectangle without the frame, unlike move, so the margins come off again.
  window.setGeometry(placed.Other - frame);
}

} // namespace vorlik::ui
