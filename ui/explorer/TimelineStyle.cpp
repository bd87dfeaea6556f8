/*
 * Draws the timeline's marks and state bands, and builds the legend's symbols and texts from the
 * same pieces. DrawMark takes colour and shape from explore's StyleOf, and PaintLegendSymbol calls
 * it and DrawStateBand, so a change to either shows in the legend too. Both helpers leave their
 * own pen or brush on the painter; PaintLegendSymbol wraps its work in save and restore, so its
 * caller's painter comes back unchanged. The texts go through one translation context, looked up
 * when they are asked for.
 */
#include "ui/explorer/TimelineStyle.h"

#include <QCoreApplication>
#include <QPainter>

#include "ui/explorer/TimelinePainter.h"

namespace vorlik::ui::timeline {

namespace {

// The context here must equal the one in the QT_TRANSLATE_NOOP around each literal. That macro
// only marks the text for extraction and yields it unchanged; the lookup happens here, and a
// differing context would find no translation and show the source text.
QString Tr(const char* text) {
  return QCoreApplication::translate("vorlik::ui::TimelineLegend", text);
}

} // namespace

QColor MarkColour(trace::MarkKind kind) {
  return ToQColor(explore::timeline::StyleOf(kind).Colour);
}

void DrawMark(QPainter& p, trace::MarkKind kind, QPointF c, bool selected) {
  using explore::timeline::MarkShape;
  // Half the mark's extent: shapes span 8 pixels, or 11 when selected, before the pen's width is
  // added.
  const double r = selected ? 5.5 : 4.0;
  const QColor colour = MarkColour(kind);
  // The outline separates the mark from the bar beneath it: a darker shade of its own colour, or
  // the thicker cursor colour when selected.
  p.setPen(QPen(selected ? kCursorColour : colour.darker(140), selected ? 2.0 : 1.0));
  p.setBrush(colour);
  switch (explore::timeline::StyleOf(kind).Shape) {
  case MarkShape::TriangleDown: {
    // Painter y grows downwards, so the apex at c.y() + r is the lowest point and the triangle
    // points down.
    const QPointF pts[3] = {{c.x() - r, c.y() - r}, {c.x() + r, c.y() - r}, {c.x(), c.y() + r}};
    p.drawPolygon(pts, 3);
    return;
  }
  case MarkShape::Diamond: {
    const QPointF pts[4] = {
        {c.x(), c.y() - r}, {c.x() + r, c.y()}, {c.x(), c.y() + r}, {c.x() - r, c.y()}};
    p.drawPolygon(pts, 4);
    return;
  }
  case MarkShape::Cross:
    // A cross has no area for the brush to fill, so the outline pen would be all that shows. It is
    // replaced by a thicker one in the mark's own colour; when selected, the whole cross takes the
    // cursor's colour.
    p.setPen(QPen(selected ? kCursorColour : colour, 2.2));
    p.drawLine(QPointF(c.x() - r, c.y() - r), QPointF(c.x() + r, c.y() + r));
    p.drawLine(QPointF(c.x() - r, c.y() + r), QPointF(c.x() + r, c.y() - r));
    return;
  case MarkShape::Disc:
    p.drawEllipse(c, r, r);
    return;
  case MarkShape::Square:
    p.drawRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
    return;
  }
}

void DrawStateBand(QPainter& p, const QRectF& band, const QColor& colour) {
  p.fillRect(band, QBrush(colour, Qt::BDiagPattern));
  p.setPen(QPen(colour, 1.5));
  // The line marks where the state begins and reaches 2 pixels past the band at both ends. It also
  // keeps a very short state visible: a band of zero width gets no hatching but still gets this
  // line.
  p.drawLine(QPointF(band.left(), band.top() - 2), QPointF(band.left(), band.bottom() + 2));
}

void PaintLegendSymbol(QPainter& p, LegendSymbol symbol, const QRectF& box) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c = box.center();
  // The line samples stop 2 pixels short of the box on both sides, so neighbouring symbols do not
  // touch.
  const auto line = [&](const QColor& colour, Qt::PenStyle style) {
    p.setPen(QPen(colour, 2, style));
    p.drawLine(QPointF(box.left() + 2, c.y()), QPointF(box.right() - 2, c.y()));
  };
  switch (symbol) {
  case LegendSymbol::Life:
    p.fillRect(QRectF(box.left() + 2, c.y() - 2, box.width() - 4, 4), kLifeColour);
    break;
  case LegendSymbol::Turn:
    // The bar is kLaneHeight - 2 = 12 pixels high, 6 on either side of the centre, whatever the
    // height of the box.
    p.fillRect(
        QRectF(box.left() + 2, c.y() - (kLaneHeight - 2) / 2.0, box.width() - 4, kLaneHeight - 2),
        kTurnColour);
    break;
  case LegendSymbol::SegmentFault:
    DrawMark(p, trace::MarkKind::SegmentFault, c, false);
    break;
  case LegendSymbol::Swap:
    DrawMark(p, trace::MarkKind::Swap, c, false);
    break;
  case LegendSymbol::AddressError:
    DrawMark(p, trace::MarkKind::AddressError, c, false);
    break;
  case LegendSymbol::Finished:
    DrawMark(p, trace::MarkKind::Finished, c, false);
    break;
  case LegendSymbol::Removed:
    DrawMark(p, trace::MarkKind::Removed, c, false);
    break;
  case LegendSymbol::Shortage:
    DrawMark(p, trace::MarkKind::Shortage, c, false);
    break;
  case LegendSymbol::Free:
    line(kFreeColour, Qt::SolidLine);
    break;
  case LegendSymbol::InMemory:
    line(kResidentColour, Qt::SolidLine);
    break;
  case LegendSymbol::MemorySize:
    line(kReferenceColour, Qt::DashLine);
    break;
  case LegendSymbol::Wrapped:
    DrawStateBand(p, QRectF(box.left() + 4, c.y() - 3, box.width() - 8, 6), kWrapColour);
    break;
  case LegendSymbol::Overfull:
    DrawStateBand(p, QRectF(box.left() + 4, c.y() - 3, box.width() - 8, 6), kOverfullColour);
    break;
  case LegendSymbol::Selected:
    // Back to front: the lane tint, the mark, then the cursor line. The tint is one lane stride
    // high, 16 pixels, and spans the box without an inset, as a lane has no ends here. Swap merely
    // serves as a sample kind.
    p.fillRect(QRectF(box.left(), c.y() - kLaneStride / 2.0, box.width(), kLaneStride),
               kSelectedLaneColour);
    DrawMark(p, trace::MarkKind::Swap, c, true);
    // DrawMark has left its own pen on the painter, so the cursor's pen must be set after it.
    p.setPen(QPen(kCursorColour, 1.5));
    p.drawLine(QPointF(c.x(), box.top()), QPointF(c.x(), box.bottom()));
    break;
  }
  p.restore();
}

// The cases return directly and there is no default, so a value outside the enumeration falls
// through to an empty string.
QString LegendText(LegendSymbol symbol) {
  switch (symbol) {
  case LegendSymbol::Life:
    return Tr(
        QT_TRANSLATE_NOOP("vorlik::ui::TimelineLegend",
                          "A process's life, from its admission to its end (thin grey-blue bar)"));
  case LegendSymbol::Turn:
    return Tr(
        QT_TRANSLATE_NOOP("vorlik::ui::TimelineLegend", "A turn on the processor (blue bar)"));
  case LegendSymbol::SegmentFault:
    return Tr(QT_TRANSLATE_NOOP(
        "vorlik::ui::TimelineLegend",
        "Segment fault: the process met one of its segments on disk (amber triangle)"));
  case LegendSymbol::Swap:
    return Tr(QT_TRANSLATE_NOOP(
        "vorlik::ui::TimelineLegend",
        "One of the process's segments was swapped out to disk (orange diamond)"));
  case LegendSymbol::AddressError:
    return Tr(QT_TRANSLATE_NOOP("vorlik::ui::TimelineLegend",
                                "Address error: the process will be removed (red cross)"));
  case LegendSymbol::Finished:
    return Tr(QT_TRANSLATE_NOOP("vorlik::ui::TimelineLegend",
                                "The end of a process that finished its work (green disc)"));
  case LegendSymbol::Removed:
    return Tr(QT_TRANSLATE_NOOP("vorlik::ui::TimelineLegend",
                                "The end of a process removed by force (purple square)"));
  case LegendSymbol::Shortage:
    return Tr(QT_TRANSLATE_NOOP(
        "vorlik::ui::TimelineLegend",
        "Memory shortage: a request found the counter too low (violet triangle, at the "
        "foot of the memory lane)"));
  case LegendSymbol::Free:
    return Tr(
        QT_TRANSLATE_NOOP("vorlik::ui::TimelineLegend",
                          "Free (counter): the segment manager's free-memory counter (blue line)"));
  case LegendSymbol::InMemory:
    return Tr(QT_TRANSLATE_NOOP(
        "vorlik::ui::TimelineLegend",
        "In memory: the sizes of the live processes' segments in memory (green line)"));
  case LegendSymbol::MemorySize:
    return Tr(QT_TRANSLATE_NOOP("vorlik::ui::TimelineLegend",
                                "The machine's memory size (grey dashed line)"));
  case LegendSymbol::Wrapped:
    return Tr(QT_TRANSLATE_NOOP(
        "vorlik::ui::TimelineLegend",
        "Counter wrapped: the counter is above the memory size, wrapped below zero or "
        "raised by swaps of segments already on disk or deleted (red hatched band)"));
  case LegendSymbol::Overfull:
    return Tr(QT_TRANSLATE_NOOP(
        "vorlik::ui::TimelineLegend",
        "Overfull: more is in memory than the machine has, since creating a segment "
        "never fails (purple hatched band)"));
  case LegendSymbol::Selected:
    return Tr(QT_TRANSLATE_NOOP(
        "vorlik::ui::TimelineLegend",
        "The selected event: its lane tinted yellow, its mark outlined and its time "
        "marked by an orange-red line"));
  }
  return {};
}

// The two tests are independent, so a state can earn both paragraphs, the counter's first. With
// memoryKb 640, freeKb 700 and residentKb 650 both appear; with all three at 640 the note is
// empty, because equality is ordinary. As freeKb is unsigned, a counter that went below zero
// arrives as a large number and passes the same test as one raised too high.
QString MemoryStateNote(std::uint32_t freeKb, std::uint32_t residentKb, std::uint32_t memoryKb) {
  QString note;
  if (freeKb > memoryKb) {
    note += QLatin1Char('\n');
    // The number is filled in after translation, so a translated sentence may put %1 wherever its
    // grammar needs it.
    note += Tr(QT_TRANSLATE_NOOP(
                   "vorlik::ui::TimelineLegend",
                   "The counter is above the memory size of %1 KB. It is bookkeeping, not the "
                   "memory in use: creating a segment never fails, so the counter wraps below zero "
                   "when nothing is left to swap out, and the swap-out takes every table position "
                   "whatever its state, giving back the size of a segment already on disk or "
                   "deleted once more."))
                .arg(memoryKb);
  }
  if (residentKb > memoryKb) {
    note += QLatin1Char('\n');
    note += Tr(QT_TRANSLATE_NOOP(
                   "vorlik::ui::TimelineLegend",
                   "More is in memory than the machine's %1 KB: only the counter decides whether "
                   "memory is short, and creating a segment never fails."))
                .arg(memoryKb);
  }
  return note;
}

} // namespace vorlik::ui::timeline
