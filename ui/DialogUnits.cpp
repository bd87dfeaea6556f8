#include "ui/DialogUnits.h"

#include <algorithm>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>

namespace vorlik::ui {

QFont DialogFont() {
  const QString family = QStringLiteral("MS Sans Serif");
  if (!QFontDatabase::families().contains(family)) {
    return QApplication::font();
  }
  QFont font(family);
  font.setPointSize(8);
  return font;
}

namespace {

/// The average character width as dialog units define it: the mean advance of the 52 Latin
/// letters, rounded.
int AverageCharWidth(const QFontMetrics& metrics) {
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return std::max(1, (metrics.horizontalAdvance(letters) / 26 + 1) / 2);
}

/// units × base / divisor, rounded to the nearest pixel.
int Scale(int units, int base, int divisor) {
  return (units * base + divisor / 2) / divisor;
}

} // namespace

DialogUnits::DialogUnits(const QFont& font)
    : AverageWidth_(AverageCharWidth(QFontMetrics(font))),
      Height_(std::max(1, QFontMetrics(font).height())) {}

int DialogUnits::X(int units) const {
  return Scale(units, AverageWidth_, 4);
}

int DialogUnits::Y(int units) const {
  return Scale(units, Height_, 8);
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
  return {X(x), Y(y), X(width), Y(height)};
}

int MissingWidth(const QWidget& widget) {
  return std::max(0, widget.sizeHint().width() - widget.width());
}

} // namespace vorlik::ui
