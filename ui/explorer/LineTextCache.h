#pragma once

#include <QFont>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QTextLayout>

class QPainter;

namespace vorlik::ui {

/// Draws short one-line texts as QPainter::drawText(rect, flags, text) draws them, pixel for
/// pixel, but keeps each text laid out (by its font): a text drawn again, as a view's labels
/// are at each repaint, is drawn without being shaped again. A text or flags beyond one line
/// aligned in its rectangle, left to right (a line break, a tab, a mnemonic, wrapping, spaces at
/// an end, a right-to-left painter) go to QPainter::drawText.
class LineTextCache {
public:
  void Draw(QPainter& painter, const QRectF& rect, int flags, const QString& text);

private:
  struct Key {
    QString Text;
    QFont Font;

    friend bool operator==(const Key&, const Key&) = default;
    friend size_t qHash(const Key& key, size_t seed = 0) {
      return qHashMulti(seed, key.Text, key.Font);
    }
  };
  struct Entry {
    QTextLayout Layout;
    qreal Width = 0;
    qreal Height = 0;
  };

  /// Room for the labels of a view several times over; cleared when full.
  static constexpr qsizetype kMaxTexts = 512;
  QHash<Key, Entry*> Texts_;

public:
  LineTextCache() = default;
  LineTextCache(const LineTextCache&) = delete;
  LineTextCache& operator=(const LineTextCache&) = delete;
  ~LineTextCache();
};

} // namespace vorlik::ui
