/*
 * Draws a run as a clock ruler, one lane per process and a memory plot, and finds the event under
 * a point. Painting and hit testing take their time scale from the same MapOf, so an event is
 * found where it was drawn. PaintTimelineBase draws what does not depend on the selection;
 * PaintTimelineSelection then adds the tinted lane, the larger marks and the cursor, so it has to
 * run second. The ruler sits at the top of the area and the memory plot at its bottom, while the
 * lanes scroll between them.
 */
#include "ui/explorer/TimelinePainter.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QPolygonF>

namespace vorlik::ui {

using namespace timeline;

namespace {

const QColor kTurnColour(0x3A, 0x7B, 0xD5);
const QColor kLifeColour(0xB8, 0xC4, 0xD0);
const QColor kFreeColour(0x1F, 0x5F, 0xBF);
const QColor kResidentColour(0x2E, 0x9E, 0x4F);
const QColor kReferenceColour(0x80, 0x80, 0x80);
const QColor kWrapColour(0xD0, 0x20, 0x20);
const QColor kCursorColour(0xE0, 0x40, 0x00);

QColor MarkColour(trace::MarkKind kind) {
  switch (kind) {
  case trace::MarkKind::SegmentFault:
    return {0xE0, 0xA8, 0x00};
  case trace::MarkKind::Swap:
    return {0xF0, 0x78, 0x10};
  case trace::MarkKind::AddressError:
    return {0xD0, 0x10, 0x10};
  case trace::MarkKind::Finished:
    return {0x20, 0x90, 0x30};
  case trace::MarkKind::Removed:
    return {0x90, 0x10, 0x90};
  case trace::MarkKind::Shortage:
    return {0x80, 0x30, 0xC0};
  }
  return Qt::black;
}

/// Maps times to x and back within a frame.
struct XMap {
  double Left;
  double First;
  double Px;
  // The subtraction is done in double, so a time before First gives a position left of the plot;
  // unsigned arithmetic would wrap. With Left 60, First 1000 and Px 0.5, time 1200 lands at 160,
  // and Time(160) gives 1200 back.
  double X(std::uint64_t t) const { return Left + (static_cast<double>(t) - First) * Px; }
  double Time(double x) const { return First + (x - Left) / Px; }
};

// A scale that is zero or negative becomes 1, so Time does not divide by zero.
XMap MapOf(const TimelineFrame& f) {
  return {static_cast<double>(f.Area.left() + kLabelWidth), f.FirstTime,
          f.PxPerTime > 0 ? f.PxPerTime : 1.0};
}

int LanesTop(const TimelineFrame& f) {
  return f.Area.top() + kRulerHeight;
}

QRect MemoryRect(const TimelineFrame& f) {
  // QRect::bottom() is the last row inside the rectangle, hence the + 1 to make the lane end
  // exactly with the area.
  return {f.Area.left(), f.Area.bottom() + 1 - kMemoryHeight, f.Area.width(), kMemoryHeight};
}

/// A mark's shape, centred on c: a downward triangle for a fault, a diamond for a swap, a
/// cross for an address error, a disc for a finished end, a square for a removal.
void DrawMark(QPainter& p, trace::MarkKind kind, QPointF c, bool selected) {
  // A selected mark is drawn over the plain one at the same centre, and its larger radius covers
  // it.
  const double r = selected ? 5.5 : 4.0;
  const QColor colour = MarkColour(kind);
  p.setPen(QPen(selected ? kCursorColour : colour.darker(140), selected ? 2.0 : 1.0));
  p.setBrush(colour);
  switch (kind) {
  case trace::MarkKind::SegmentFault:
  case trace::MarkKind::Shortage: {
    const QPointF pts[3] = {{c.x() - r, c.y() - r}, {c.x() + r, c.y() - r}, {c.x(), c.y() + r}};
    p.drawPolygon(pts, 3);
    return;
  }
  case trace::MarkKind::Swap: {
    const QPointF pts[4] = {
        {c.x(), c.y() - r}, {c.x() + r, c.y()}, {c.x(), c.y() + r}, {c.x() - r, c.y()}};
    p.drawPolygon(pts, 4);
    return;
  }
  case trace::MarkKind::AddressError:
    // Lines are not filled by the brush, so the pen has to carry the mark's own colour here.
    p.setPen(QPen(selected ? kCursorColour : colour, 2.2));
    p.drawLine(QPointF(c.x() - r, c.y() - r), QPointF(c.x() + r, c.y() + r));
    p.drawLine(QPointF(c.x() - r, c.y() + r), QPointF(c.x() + r, c.y() - r));
    return;
  case trace::MarkKind::Finished:
    p.drawEllipse(c, r, r);
    return;
  case trace::MarkKind::Removed:
    p.drawRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
    return;
  }
}

/// A tick step of 1, 2 or 5 times a power of ten that leaves at least minPx between ticks.
double TickStep(double pxPerTime, double minPx) {
  // The smallest step in clock units that is wide enough. At 0.5 pixels per unit and 80 pixels
  // wanted, raw is 160: 1, 2, 5, 10, 20, 50 and 100 are too small, and 200 is returned, which is
  // 100 pixels. The result is at least 1, so there are no fractional ticks.
  const double raw = minPx / pxPerTime;
  double step = 1;
  while (step < raw) {
    if (step * 2 >= raw) {
      return step * 2;
    }
    if (step * 5 >= raw) {
      return step * 5;
    }
    step *= 10;
  }
  return step;
}

void PaintRuler(QPainter& p, const TimelineFrame& f, const XMap& m) {
  const QRect ruler(f.Area.left(), f.Area.top(), f.Area.width(), kRulerHeight);
  p.fillRect(ruler, QColor(0xF2, 0xF2, 0xF2));
  p.setPen(QColor(0x60, 0x60, 0x60));
  p.drawText(QRect(ruler.left() + 4, ruler.top(), kLabelWidth - 4, kRulerHeight),
             Qt::AlignLeft | Qt::AlignVCenter,
             QCoreApplication::translate("vorlik::ui::Timeline", "Clock"));
  const double step = TickStep(m.Px, 80);
  // Rounds the left edge up to a multiple of the step: from time 450 with a step of 200 the first
  // tick is 600. Ticks thus stay on round times while the view moves.
  const double first = std::max(0.0, std::ceil(m.Time(m.Left) / step) * step);
  const double right = f.Area.right() - kRightMargin;
  // The step is a whole number, so the casts of t lose nothing.
  for (double t = first; m.X(static_cast<std::uint64_t>(t)) <= right; t += step) {
    const double x = m.X(static_cast<std::uint64_t>(t));
    p.drawLine(QPointF(x, ruler.bottom() - 4), QPointF(x, ruler.bottom()));
    p.drawText(QRectF(x + 2, ruler.top(), 90, kRulerHeight - 2), Qt::AlignLeft | Qt::AlignVCenter,
               QString::number(static_cast<qulonglong>(t)));
  }
}

void PaintLanes(QPainter& p, const ExplorerRun& run, const TimelineFrame& f, const XMap& m) {
  const QRect lanes(f.Area.left(), LanesTop(f), f.Area.width(), std::max(0, f.LanesHeight()));
  p.save();
  p.setClipRect(lanes);
  const double tLeft = m.Time(m.Left);
  const double tRight = m.Time(f.Area.right());
  // Skips the lanes that are scrolled out above; the first one drawn may still be partly cut off,
  // which the clip takes care of.
  const int first = std::max(0, f.ScrollY / kLaneStride);
  const std::size_t n = run.Timeline.Lanes.size();
  for (std::size_t i = static_cast<std::size_t>(first); i < n; ++i) {
    const int top = lanes.top() + static_cast<int>(i) * kLaneStride - f.ScrollY;
    if (top > lanes.bottom()) {
      break;
    }
    const trace::Lane& lane = run.Timeline.Lanes[i];
    const QRect row(lanes.left(), top, lanes.width(), kLaneStride);
    if (i % 2 == 1) {
      p.fillRect(row, QColor(0xF7, 0xF9, 0xFB));
    }
    p.setPen(Qt::black);
    p.drawText(QRect(row.left() + 4, top, kLabelWidth - 6, kLaneStride),
               Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate("vorlik::ui::Timeline", "P%1").arg(lane.Pid));
    const double mid = top + kLaneStride / 2.0;
    // The life from creation to end, then the turns over it.
    const double x0 = std::max(m.X(lane.Created), m.Left - 1);
    const double x1 = std::min(m.X(lane.Ended), static_cast<double>(f.Area.right()) + 1);
    // False when the whole life lies to one side of the view.
    if (x1 >= x0) {
      p.fillRect(QRectF(x0, mid - 2, std::max(1.0, x1 - x0), 4), kLifeColour);
    }
    // Finds the first turn that ends at or after the left edge, which needs the turns ordered by
    // their ends. With turns 0-10, 20-30 and 40-50 and a left edge of 25, drawing starts at 20-30,
    // which is still partly visible.
    const auto visible = std::lower_bound(
        lane.Turns.begin(), lane.Turns.end(), tLeft,
        [](const trace::TurnSpan& s, double t) { return static_cast<double>(s.End) < t; });
    for (auto it = visible; it != lane.Turns.end(); ++it) {
      if (static_cast<double>(it->Start) > tRight) {
        break;
      }
      const double a = std::max(m.X(it->Start), m.Left - 1);
      const double b = m.X(it->End);
      // At least one pixel wide, so that short turns do not vanish when zoomed out.
      p.fillRect(QRectF(a, top + 2, std::max(1.0, b - a), kLaneHeight - 2), kTurnColour);
    }
    for (const trace::Mark& mark : lane.Marks) {
      const double x = m.X(mark.Time);
      // A mark reaches past its centre, so one whose time is just outside the view may still show
      // in part.
      if (x < m.Left - 6 || x > f.Area.right() + 6) {
        continue;
      }
      DrawMark(p, mark.Kind, QPointF(x, mid), false);
    }
  }
  p.restore();
}

void PaintMemory(QPainter& p, const ExplorerRun& run, const TimelineFrame& f, const XMap& m) {
  const QRect lane = MemoryRect(f);
  p.fillRect(lane, QColor(0xFA, 0xFA, 0xFA));
  p.setPen(QColor(0xC0, 0xC0, 0xC0));
  p.drawLine(lane.topLeft(), lane.topRight());
  p.setPen(Qt::black);
  p.drawText(QRect(lane.left() + 4, lane.top() + 4, kLabelWidth - 6, 16),
             Qt::AlignLeft | Qt::AlignVCenter,
             QCoreApplication::translate("vorlik::ui::Timeline", "Memory"));

  const trace::Timeline& tl = run.Timeline;
  // Finds the largest value to plot, at least 1 so that y can divide by it. The free counter of an
  // overcommitted point is left out: having wrapped, it would be huge and press the other values
  // flat against the foot. The whole run is scanned, not just the visible part, so the vertical
  // scale holds still while scrolling.
  std::uint64_t top = std::max<std::uint64_t>(tl.MemoryKb, 1);
  for (const trace::MemoryPoint& point : tl.Memory) {
    if (!point.Overcommitted) {
      top = std::max<std::uint64_t>(top, point.FreeKb);
    }
    top = std::max<std::uint64_t>(top, point.ResidentKb);
  }
  const double plotTop = lane.top() + 32;
  const double plotBottom = lane.bottom() - 8;
  // Kilobytes to y, upside down as y grows downwards: 0 is at plotBottom and top is at plotTop.
  const auto y = [&](std::uint64_t kb) {
    return plotBottom - (plotBottom - plotTop) * static_cast<double>(kb) / static_cast<double>(top);
  };
  const double left = m.Left;
  const double right = f.Area.right() - kRightMargin;
  // The scale: the top of the plot and its foot.
  p.setPen(QColor(0x60, 0x60, 0x60));
  p.drawText(QRectF(lane.left() + 4, plotTop - 4, kLabelWidth * 2, 16),
             Qt::AlignLeft | Qt::AlignVCenter,
             QCoreApplication::translate("vorlik::ui::Timeline", "%1 KB").arg(top));
  p.drawText(QRectF(lane.left() + 4, plotBottom - 8, kLabelWidth * 2, 16),
             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("0"));

  p.save();
  p.setClipRect(QRectF(left - 1, lane.top() + 1, right - left + 2, lane.height() - 1));

  // The reference: the whole memory.
  p.setPen(QPen(kReferenceColour, 1, Qt::DashLine));
  p.drawLine(QPointF(left, y(tl.MemoryKb)), QPointF(right, y(tl.MemoryKb)));

  // Both step lines, the free one broken where the counter has wrapped.
  const std::size_t n = tl.Memory.size();
  // A value holds until the next point's time, and the last one until the end of the run.
  const auto stepEnd = [&](std::size_t i) {
    return i + 1 < n ? m.X(tl.Memory[i + 1].Time) : m.X(tl.EndTime);
  };
  QPolygonF free;
  QPolygonF resident;
  // Where the run of wrapped points began; negative when none is open.
  double wrapStart = -1;
  // Hatches the span above the plot, with a stroke at its start, and closes the span by making
  // wrapStart negative again.
  const auto drawWrap = [&](double end) {
    p.fillRect(QRectF(wrapStart, plotTop - 10, std::max(2.0, end - wrapStart), 6),
               QBrush(kWrapColour, Qt::BDiagPattern));
    p.setPen(QPen(kWrapColour, 1.5));
    p.drawLine(QPointF(wrapStart, plotTop - 12), QPointF(wrapStart, plotTop - 2));
    wrapStart = -1;
  };
  // Draws the piece collected so far and starts a new one, which leaves a gap in the free line for
  // a wrapped span.
  const auto flushFree = [&] {
    if (free.size() > 1) {
      p.setPen(QPen(kFreeColour, 1.5));
      p.drawPolyline(free);
    }
    free.clear();
  };
  for (std::size_t i = 0; i < n; ++i) {
    const trace::MemoryPoint& point = tl.Memory[i];
    const double x0 = m.X(point.Time);
    const double x1 = stepEnd(i);
    // Steps that end left of the view are skipped, but not the last point, so the resident line
    // has something to draw whenever there are points.
    if (x1 < left - 2 && i + 1 < n) {
      continue;
    }
    if (point.Overcommitted) {
      flushFree();
      if (wrapStart < 0) {
        // A start left of the widget would be negative and read as no open span, so it is limited
        // to 0.
        wrapStart = std::max(x0, 0.0);
      }
    } else {
      if (wrapStart >= 0) {
        drawWrap(x0);
      }
      // Two points per step give the level stretch, and the polyline adds the vertical jump: 100
      // KB at time 0 and 60 KB at time 10 become (0, 100), (10, 100), (10, 60).
      free << QPointF(x0, y(point.FreeKb)) << QPointF(x1, y(point.FreeKb));
    }
    resident << QPointF(x0, y(point.ResidentKb)) << QPointF(x1, y(point.ResidentKb));
    // Tested after the point has been added, so the lines run on past the right edge and do not
    // stop short of it.
    if (x0 > right + 2) {
      break;
    }
  }
  flushFree();
  // A span still open here reaches the right edge or the end of the run, whichever comes first. An
  // open span implies at least one point, so n - 1 is valid.
  if (wrapStart >= 0) {
    drawWrap(std::min(right, stepEnd(n - 1)));
  }
  p.setPen(QPen(kResidentColour, 1.5));
  p.drawPolyline(resident);

  for (const trace::Mark& mark : tl.Shortages) {
    const double x = m.X(mark.Time);
    if (x < left - 6 || x > right + 6) {
      continue;
    }
    DrawMark(p, trace::MarkKind::Shortage, QPointF(x, plotBottom + 3), false);
  }
  p.restore();

  // The legend, right-aligned on the lane's first line.
  struct Entry {
    QColor Colour;
    Qt::PenStyle Style;
    QString Text;
  };
  const Entry entries[] = {
      {kFreeColour, Qt::SolidLine,
       QCoreApplication::translate("vorlik::ui::Timeline", "free (counter)")},
      {kResidentColour, Qt::SolidLine,
       QCoreApplication::translate("vorlik::ui::Timeline", "in memory")},
      {kReferenceColour, Qt::DashLine,
       QCoreApplication::translate("vorlik::ui::Timeline", "memory size %1 KB").arg(tl.MemoryKb)},
      {kWrapColour, Qt::SolidLine,
       QCoreApplication::translate("vorlik::ui::Timeline", "counter wrapped")},
  };
  const QFontMetrics metrics = p.fontMetrics();
  double x = right;
  // Placed from the right edge leftwards, so the entries are taken in reverse to read in the order
  // of the array. For each, the text comes first, then its line sample to the left of it.
  for (auto it = std::rbegin(entries); it != std::rend(entries); ++it) {
    const int w = metrics.horizontalAdvance(it->Text);
    x -= w;
    p.setPen(Qt::black);
    p.drawText(QPointF(x, lane.top() + 15), it->Text);
    x -= 22;
    p.setPen(QPen(it->Colour, 2, it->Style));
    p.drawLine(QPointF(x, lane.top() + 11), QPointF(x + 18, lane.top() + 11));
    x -= 14;
  }
}

/// The y of the shortage marks on the memory lane.
double ShortageY(const TimelineFrame& f) {
  // Has to match the height at which PaintMemory draws these marks, plotBottom + 3, or a selected
  // mark would appear beside the plain one.
  return MemoryRect(f).bottom() - 8 + 3;
}

} // namespace

// The height at which no lane needs scrolling, with 4 pixels between the last lane and the memory
// plot.
int TimelineFullHeight(const ExplorerRun& run) {
  return kRulerHeight + static_cast<int>(run.Timeline.Lanes.size()) * kLaneStride + 4 +
         kMemoryHeight;
}

double FitAllPxPerTime(const ExplorerRun& run, int plotWidth) {
  // A run that ends at time 0 counts as one unit long, which avoids a division by zero. As an
  // example, 800 pixels for an end time of 4000 give 0.2 pixels per unit.
  const double end = static_cast<double>(std::max<std::uint64_t>(run.Timeline.EndTime, 1));
  return std::max(1.0, static_cast<double>(plotWidth)) / end;
}

void PaintTimelineBase(QPainter& painter, const ExplorerRun& run, const TimelineFrame& frame) {
  painter.save();
  // Keeps the parts inside the area; the restore at the end gives the caller its painter state
  // back.
  painter.setClipRect(frame.Area);
  painter.fillRect(frame.Area, Qt::white);
  const XMap m = MapOf(frame);
  PaintRuler(painter, frame, m);
  PaintLanes(painter, run, frame, m);
  PaintMemory(painter, run, frame, m);
  painter.restore();
}

void PaintTimelineSelection(QPainter& painter, const ExplorerRun& run, const TimelineFrame& frame) {
  // The index is checked against Times and then used on Events too, so Events must be at least as
  // long as Times.
  if (!frame.Selected || *frame.Selected >= run.Timeline.Times.size()) {
    return;
  }
  const std::size_t selected = *frame.Selected;
  const XMap m = MapOf(frame);
  painter.save();
  painter.setClipRect(frame.Area);

  // The selected event's process: its lane tinted, and the event's mark drawn over.
  const std::int32_t pid = run.Events[selected].Pid;
  const auto& lanes = run.Timeline.Lanes;
  const auto lane = std::find_if(lanes.begin(), lanes.end(),
                                 [pid](const trace::Lane& l) { return l.Pid == pid; });
  // An event with pid 0 tints no lane; its shortage mark and the cursor are still drawn.
  if (lane != lanes.end() && pid != 0) {
    const QRect viewport(frame.Area.left(), LanesTop(frame), frame.Area.width(),
                         std::max(0, frame.LanesHeight()));
    const int top =
        viewport.top() + static_cast<int>(lane - lanes.begin()) * kLaneStride - frame.ScrollY;
    painter.save();
    // The lane may be scrolled partly or wholly out of sight; without this clip its tint would
    // spill over the ruler or the memory plot.
    painter.setClipRect(viewport);
    painter.fillRect(QRect(viewport.left(), top, viewport.width(), kLaneStride),
                     QColor(0xFF, 0xD0, 0x00, 0x50));
    for (const trace::Mark& mark : lane->Marks) {
      if (mark.Event == selected) {
        DrawMark(painter, mark.Kind, QPointF(m.X(mark.Time), top + kLaneStride / 2.0), true);
      }
    }
    painter.restore();
  }
  for (const trace::Mark& mark : run.Timeline.Shortages) {
    if (mark.Event == selected) {
      DrawMark(painter, trace::MarkKind::Shortage, QPointF(m.X(mark.Time), ShortageY(frame)), true);
    }
  }

  // The cursor at the event's time.
  const double x = m.X(run.Timeline.Times[selected]);
  // A selected event outside the visible times has no cursor, and the label column stays free of
  // it.
  if (x >= m.Left - 1 && x <= frame.Area.right()) {
    painter.setPen(QPen(kCursorColour, 1));
    painter.drawLine(QPointF(x, frame.Area.top()), QPointF(x, frame.Area.bottom()));
  }
  painter.restore();
}

void PaintTimeline(QPainter& painter, const ExplorerRun& run, const TimelineFrame& frame) {
  PaintTimelineBase(painter, run, frame);
  PaintTimelineSelection(painter, run, frame);
}

// Tries the targets from the most exact to the broadest. On the memory plot that is a shortage
// mark, then the event in force at that time; on a lane it is a mark, then a turn, then the lane's
// start. The ruler and the space between targets give no event.
std::optional<std::size_t> TimelineHitTest(const ExplorerRun& run, const TimelineFrame& frame,
                                           QPoint pos) {
  const XMap m = MapOf(frame);
  // The six pixels left of the plot let a mark at the very start of the view be hit on its left
  // half.
  if (!frame.Area.contains(pos) || pos.x() < m.Left - 6) {
    return std::nullopt;
  }
  constexpr double kSlop = 5;
  const auto nearestMark =
      [&](const std::vector<trace::Mark>& marks) -> std::optional<std::size_t> {
    std::optional<std::size_t> best;
    double bestDistance = kSlop;
    for (const trace::Mark& mark : marks) {
      const double d = std::abs(m.X(mark.Time) - pos.x());
      // Marks up to and including 5 pixels away count. On a tie the later mark wins, which is also
      // the one painted on top.
      if (d <= bestDistance) {
        bestDistance = d;
        best = mark.Event;
      }
    }
    return best;
  };
  const QRect memory = MemoryRect(frame);
  if (memory.contains(pos)) {
    // Shortage marks sit near the lane's foot, so a point higher up goes straight to the search by
    // time.
    if (pos.y() >= memory.bottom() - 14) {
      if (const auto hit = nearestMark(run.Timeline.Shortages)) {
        return hit;
      }
    }
    const std::vector<std::uint64_t>& times = run.Timeline.Times;
    if (times.empty()) {
      return std::nullopt;
    }
    // The last event at or before the time under the pointer: its step is drawn there.
    const double t = m.Time(pos.x());
    // With times 10, 20, 20, 30 and a pointer at 25, the search stops at index 3 and the step back
    // gives 2, the last of the two events at 20. Before the first time there is no step back, and
    // the first event is returned. Times must be in ascending order.
    auto it = std::upper_bound(times.begin(), times.end(), t, [](double v, std::uint64_t e) {
      return v < static_cast<double>(e);
    });
    if (it != times.begin()) {
      --it;
    }
    return static_cast<std::size_t>(it - times.begin());
  }
  const int lanesTop = LanesTop(frame);
  if (pos.y() < lanesTop || pos.y() >= lanesTop + frame.LanesHeight()) {
    return std::nullopt;
  }
  // The inverse of the placement in PaintLanes: undoes the scrolling, then divides by the stride.
  // Below the last lane the index is out of range and nothing is hit.
  const int laneIndex = (pos.y() - lanesTop + frame.ScrollY) / kLaneStride;
  if (laneIndex < 0 || static_cast<std::size_t>(laneIndex) >= run.Timeline.Lanes.size()) {
    return std::nullopt;
  }
  const trace::Lane& lane = run.Timeline.Lanes[static_cast<std::size_t>(laneIndex)];
  if (const auto hit = nearestMark(lane.Marks)) {
    return hit;
  }
  const double t = m.Time(pos.x());
  // One and a half pixels expressed in clock units, 3 units at 0.5 pixels per unit, so that a turn
  // drawn a single pixel wide can still be hit.
  const double slop = 1.5 / m.Px;
  for (const trace::TurnSpan& turn : lane.Turns) {
    if (static_cast<double>(turn.Start) - slop <= t && t <= static_cast<double>(turn.End) + slop) {
      return turn.Event;
    }
  }
  // Comes last, so a mark or turn close to the creation time takes precedence over it.
  if (std::abs(m.X(lane.Created) - pos.x()) <= kSlop) {
    return lane.CreateEvent;
  }
  return std::nullopt;
}

// Each part is added if its list reaches this index, so a run with texts in one language or none
// still gets a tooltip; an index past the events gives an empty one. Events are numbered from 1
// for the reader.
QString EventToolTip(const ExplorerRun& run, std::size_t index, bool withMemory) {
  if (index >= run.Events.size()) {
    return {};
  }
  const qsizetype i = static_cast<qsizetype>(index);
  QString text = QCoreApplication::translate("vorlik::ui::Timeline", "Event %1, clock %2")
                     .arg(index + 1)
                     .arg(run.Events[index].Clock);
  if (i < run.English.size()) {
    text += QLatin1Char('\n') + run.English[i];
  }
  if (i < run.Russian.size()) {
    text += QLatin1Char('\n') + run.Russian[i];
  }
  if (withMemory && index < run.Timeline.Memory.size()) {
    // Takes the point at the event's own index, which relies on Memory holding its points in event
    // order, one for each.
    const trace::MemoryPoint& point = run.Timeline.Memory[index];
    text += QLatin1Char('\n');
    text += point.Overcommitted
                ? QCoreApplication::translate("vorlik::ui::Timeline",
                                              "Free-memory counter %1 KB: wrapped past zero")
                      .arg(point.FreeKb)
                : QCoreApplication::translate("vorlik::ui::Timeline", "Free-memory counter %1 KB")
                      .arg(point.FreeKb);
    text += QCoreApplication::translate("vorlik::ui::Timeline", ", in memory %1 KB")
                .arg(point.ResidentKb);
  }
  return text;
}

} // namespace vorlik::ui
