#pragma once

#include <QFont>
#include <QRect>

class QWidget;

namespace vorlik::ui {

/// The font of the windows: 8-point "MS Sans Serif" where it is installed, otherwise the
/// desktop's default font.
QFont DialogFont();

/// Converts dialog units of a font to pixels: a horizontal unit is a quarter of the font's
/// average character width, a vertical unit an eighth of its character height.
class DialogUnits {
public:
  explicit DialogUnits(const QFont& font);

  int X(int units) const;
  int Y(int units) const;
  QRect Rect(int x, int y, int width, int height) const;

private:
  int AverageWidth_;
  int Height_;
};

/// How many pixels widget lacks to show its whole text at its current width; 0 when it fits.
int MissingWidth(const QWidget& widget);

} // namespace vorlik::ui
