#include "ui/explorer/ExplorerPlacement.h"

#include <algorithm>

namespace vorlik::ui {

namespace {
/// The space between the two windows when they stand side by side.
constexpr int kGap = 8;
} // namespace

QSize FitSize(QSize wanted, const QRect& available) {
  return wanted.boundedTo(available.size());
}

QRect FitOnScreen(QRect frame, const QRect& available) {
  frame.setSize(FitSize(frame.size(), available));
  frame.moveLeft(std::clamp(frame.left(), available.left(), available.right() + 1 - frame.width()));
  frame.moveTop(std::clamp(frame.top(), available.top(), available.bottom() + 1 - frame.height()));
  return frame;
}

QRect PlaceBeside(const QRect& frame, const QRect& main, const QRect& available) {
  QRect placed(QPoint(0, 0), FitSize(frame.size(), available));
  const int w = placed.width();
  const int roomRight = available.right() - main.right() - kGap;
  const int roomLeft = main.left() - available.left() - kGap;
  const int keep = std::min(main.width(), kKeepVisible);
  if (w <= roomRight) {
    placed.moveLeft(main.right() + 1 + kGap);
  } else if (w <= roomLeft) {
    placed.moveLeft(main.left() - kGap - w);
  } else if (roomRight >= roomLeft) {
    // Against the right edge, leaving main's left strip in view.
    const int left = std::max(available.right() + 1 - w, main.left() + keep);
    placed.setLeft(left);
    placed.setRight(available.right());
  } else {
    // Against the left edge, leaving main's right strip in view.
    placed.moveLeft(available.left());
    placed.setRight(std::min(available.left() + w - 1, main.right() - keep));
  }
  placed.moveTop(std::clamp(main.top(), available.top(), available.bottom() + 1 - placed.height()));
  return placed;
}

} // namespace vorlik::ui
