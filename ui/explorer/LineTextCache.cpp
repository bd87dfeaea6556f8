#include "ui/explorer/LineTextCache.h"

#include <QPainter>
#include <QTextOption>

namespace vorlik::ui {

namespace {

/// Whether drawText lays text out in flags as one line aligned in its rectangle, the way Draw
/// does: only alignment flags, and none of the characters that it replaces or acts upon.
bool OneAlignedLine(int flags, const QString& text) {
  if ((flags & ~static_cast<int>(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)) != 0 ||
      (flags & (Qt::AlignJustify | Qt::AlignAbsolute | Qt::AlignBaseline)) != 0) {
    return false;
  }
  for (const QChar c : text) {
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') ||
        c == QChar(0x9c) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
      return false;
    }
  }
  // Spaces at either end count in its width or not as the layout's flags say: left to drawText.
  return !text.isEmpty() && !text.front().isSpace() && !text.back().isSpace();
}

} // namespace

LineTextCache::~LineTextCache() {
  qDeleteAll(Texts_);
}

void LineTextCache::Draw(QPainter& painter, const QRectF& rect, int flags, const QString& text) {
  // Right to left, drawText mirrors the alignment first: left to it.
  if (!OneAlignedLine(flags, text) || painter.pen().style() == Qt::NoPen ||
      painter.layoutDirection() != Qt::LeftToRight) {
    painter.drawText(rect, flags, text);
    return;
  }
  Key key{text, painter.font()};
  Entry* entry = Texts_.value(key);
  if (entry == nullptr) {
    if (Texts_.size() >= kMaxTexts) {
      qDeleteAll(Texts_);
      Texts_.clear();
    }
    // As drawText lays it out: one line as long as it comes, at the top, left-aligned (the
    // rectangle aligns it), left to right.
    entry = new Entry;
    entry->Layout.setText(text);
    entry->Layout.setFont(key.Font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    entry->Layout.setTextOption(option);
    entry->Layout.setCacheEnabled(true);
    entry->Layout.beginLayout();
    QTextLine line = entry->Layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    entry->Layout.endLayout();
    entry->Width = line.naturalTextWidth();
    entry->Height = line.ascent() + line.descent(); // the line's own height, not rounded up
    Texts_.insert(std::move(key), entry);
  }
  qreal yoff = 0;
  if (flags & Qt::AlignBottom) {
    yoff = rect.height() - entry->Height;
  } else if (flags & Qt::AlignVCenter) {
    yoff = (rect.height() - entry->Height) / 2;
  }
  const QTextLine line = entry->Layout.lineAt(0);
  const qreal advance = line.horizontalAdvance();
  qreal boundsX = 0;
  qreal xoff = 0;
  if (flags & Qt::AlignRight) {
    boundsX = rect.width() - entry->Width;
    xoff = rect.width() - advance;
  } else if (flags & Qt::AlignHCenter) {
    boundsX = (rect.width() - entry->Width) / 2;
    xoff = (rect.width() - advance) / 2;
  }
  const QRectF bounds(rect.x() + boundsX, rect.y() + yoff, entry->Width, entry->Height);
  const bool clip = !rect.contains(bounds);
  if (clip) {
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
  }
  line.draw(&painter, QPointF(rect.x() + xoff, rect.y() + yoff));
  if (clip) {
    painter.restore();
  }
}

} // namespace vorlik::ui
