/*
 * Draws a run's timeline (clock ruler, process lanes, memory plot) within a TimelineFrame and
 * answers questions about that picture. Painting, selection and hit testing all convert between
 * time and x through the XMap that MapOf builds, so a click finds what was drawn there.
 * PaintTimelineBase draws all that does not depend on the selection; PaintTimelineSelection draws
 * over it, and TimelineSelectionRegion gives the pixels that this second layer touches. No state
 * is kept between calls: each result follows from the run and the frame passed in.
 */
#include "ui/explorer/TimelinePainter.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QPolygonF>

#include "ui/explorer/TimelineStyle.h"

namespace vorlik::ui {

using namespace timeline;

namespace {

/// Maps times to x and back within a frame.
struct XMap {
  // The x at which the time First falls, just right of the label column.
  double Left;
  double First;
  // Pixels per unit of time; above zero when made by MapOf.
  double Px;
  // With Left 100, First 2000 and Px 0.5, time 2100 lands at 150. The subtraction is done in
  // double, so a time before First gives an x left of Left instead of an unsigned wrap.
  double X(std::uint64_t t) const { return Left + (static_cast<double>(t) - First) * Px; }
  double Time(double x) const { return First + (x - Left) / Px; }
};

// A scale that is zero or negative becomes 1, since Time divides by it.
XMap MapOf(const TimelineFrame& f) {
  return {static_cast<double>(f.Area.left() + kLabelWidth), f.FirstTime,
          f.PxPerTime > 0 ? f.PxPerTime : 1.0};
}

int LanesTop(const TimelineFrame& f) {
  return f.Area.top() + kRulerHeight;
}

// QRect::bottom() is the last row inside the rectangle, hence the + 1 to stand flush with the
// area's foot.
QRect MemoryRect(const TimelineFrame& f) {
  return {f.Area.left(), f.Area.bottom() + 1 - kMemoryHeight, f.Area.width(), kMemoryHeight};
}

/// A tick step of 1, 2 or 5 times a power of ten that leaves at least minPx between ticks.
double TickStep(double pxPerTime, double minPx) {
  // The least time between ticks. At 0.25 pixels per unit and 80 pixels, raw is 320: step grows to
  // 100, 200 is too small, and 500 is returned, 125 pixels apart. The step never falls below 1, as
  // the clock counts whole units.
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

/// The span of the unwrapped time in which the 32-bit clock runs once.
constexpr double kClockSpan = 4294967296.0;

void PaintRuler(QPainter& p, const TimelineFrame& f) {
  const QRect ruler(f.Area.left(), f.Area.top(), f.Area.width(), kRulerHeight);
  p.fillRect(ruler, QColor(0xF2, 0xF2, 0xF2));
  p.setPen(QColor(0x60, 0x60, 0x60));
  p.drawText(QRect(ruler.left() + 4, ruler.top(), kLabelWidth - 4, kRulerHeight),
             Qt::AlignLeft | Qt::AlignVCenter,
             QCoreApplication::translate("vorlik::ui::Timeline", "Clock, ms"));
  for (const RulerTick& tick : TimelineRulerTicks(f)) {
    if (tick.Wrap) {
      p.setPen(QPen(kWrapColour, 1.5));
      p.drawLine(QPointF(tick.X, ruler.top()), QPointF(tick.X, ruler.bottom()));
      p.drawText(QRectF(tick.X + 3, ruler.top(), 160, kRulerHeight - 2),
                 Qt::AlignLeft | Qt::AlignVCenter,
                 QCoreApplication::translate("vorlik::ui::Timeline", "0: the clock wrapped"));
      // Ordinary ticks set no pen of their own, so the ruler's grey is put back after a wrap.
      p.setPen(QColor(0x60, 0x60, 0x60));
      continue;
    }
    p.drawLine(QPointF(tick.X, ruler.bottom() - 4), QPointF(tick.X, ruler.bottom()));
    p.drawText(QRectF(tick.X + 2, ruler.top(), 90, kRulerHeight - 2),
               Qt::AlignLeft | Qt::AlignVCenter, QString::number(tick.Clock));
  }
}

void PaintLanes(QPainter& p, const ExplorerRun& run, const TimelineFrame& f, const XMap& m) {
  // LanesHeight can fall below zero in a frame too low for the ruler and the memory lane, and the
  // height is then 0.
  const QRect lanes(f.Area.left(), LanesTop(f), f.Area.width(), std::max(0, f.LanesHeight()));
  p.save();
  p.setClipRect(lanes);
  const double tLeft = m.Time(m.Left);
  const double tRight = m.Time(f.Area.right());
  // Starts at the first lane that the scroll position leaves in view; if it is partly scrolled
  // out, its top lies above the viewport and the clip cuts it.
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
    if (x1 >= x0) {
      p.fillRect(QRectF(x0, mid - 2, std::max(1.0, x1 - x0), 4), kLifeColour);
    }
    // Finds the first turn that ends at or after the left edge, which spares a walk over all
    // earlier turns. This and the break below need the turns in time order.
    const auto visible = std::lower_bound(
        lane.Turns.begin(), lane.Turns.end(), tLeft,
        [](const trace::TurnSpan& s, double t) { return static_cast<double>(s.End) < t; });
    for (auto it = visible; it != lane.Turns.end(); ++it) {
      if (static_cast<double>(it->Start) > tRight) {
        break;
      }
      const double a = std::max(m.X(it->Start), m.Left - 1);
      const double b = m.X(it->End);
      // At least a pixel wide, so that short turns still show when zoomed out.
      p.fillRect(QRectF(a, top + 2, std::max(1.0, b - a), kLaneHeight - 2), kTurnColour);
    }
    for (const trace::Mark& mark : lane.Marks) {
      const double x = m.X(mark.Time);
      // A mark centred up to 6 pixels outside the plot is still drawn, as part of it reaches in.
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
  // The value at the top of the plot. A wrapped counter is a huge number that would press both
  // lines flat against the foot, so such points do not count. All points are scanned, not just
  // those in view, so the scale holds still while the view moves; at least 1, as y divides by it.
  std::uint64_t top = std::max<std::uint64_t>(tl.MemoryKb, 1);
  for (const trace::MemoryPoint& point : tl.Memory) {
    if (!point.Overcommitted) {
      top = std::max<std::uint64_t>(top, point.FreeKb);
    }
    top = std::max<std::uint64_t>(top, point.ResidentKb);
  }
  const double plotTop = lane.top() + 32;
  const double plotBottom = lane.bottom() - 8;
  // Zero falls on plotBottom and top on plotTop. With the plot from 32 to 112 and a top of 1000
  // KB, 250 KB lies at 112 - 20 = 92.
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
  // Unlike the lanes' clip, this one leaves out the label column, so lines may start left of the
  // plot.
  p.setClipRect(QRectF(left - 1, lane.top() + 1, right - left + 2, lane.height() - 1));

  // The reference: the whole memory.
  p.setPen(QPen(kReferenceColour, 1, Qt::DashLine));
  p.drawLine(QPointF(left, y(tl.MemoryKb)), QPointF(right, y(tl.MemoryKb)));

  // Both step lines, the free one broken where the counter has wrapped.
  const std::size_t n = tl.Memory.size();
  // A reading holds until the next one, and the last until the end of the run.
  const auto stepEnd = [&](std::size_t i) {
    return i + 1 < n ? m.X(tl.Memory[i + 1].Time) : m.X(tl.EndTime);
  };
  QPolygonF free;
  QPolygonF resident;
  // Where the run of wrapped points began; negative when none is open.
  double wrapStart = -1;
  // Draws the open band up to end, at least 2 pixels wide, and marks it closed by the negative
  // start.
  const auto drawWrap = [&](double end) {
    DrawStateBand(p, QRectF(wrapStart, plotTop - 10, std::max(2.0, end - wrapStart), 6),
                  kWrapColour);
    wrapStart = -1;
  };
  // Where more is in memory than the machine has (and the counter has not wrapped, whose
  // band would stand there): the same band in its own colour.
  double overStart = -1;
  const auto drawOver = [&](double end) {
    DrawStateBand(p, QRectF(overStart, plotTop - 10, std::max(2.0, end - overStart), 6),
                  kOverfullColour);
    overStart = -1;
  };
  // Draws the free line gathered so far and empties it, so the next piece starts apart and a gap
  // shows where the counter had wrapped.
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
    // Skips steps that end left of the view, but never the last point, whose step runs to the end
    // of the run.
    if (x1 < left - 2 && i + 1 < n) {
      continue;
    }
    if (point.Overcommitted) {
      flushFree();
      if (wrapStart < 0) {
        // Clamped to 0 because a negative start means that no band is open; the part cut off lies
        // outside the clip.
        wrapStart = std::max(x0, 0.0);
      }
    } else {
      // The first point that is not wrapped closes the band at its own start, where the free line
      // resumes.
      if (wrapStart >= 0) {
        drawWrap(x0);
      }
      // Two points per reading make the level part of the step; the polyline joins them to the
      // next reading by a vertical line.
      free << QPointF(x0, y(point.FreeKb)) << QPointF(x1, y(point.FreeKb));
    }
    // When the counter wraps while this band is open, the condition turns false and the band
    // closes there, so the two never overlap.
    if (point.ResidentKb > tl.MemoryKb && !point.Overcommitted) {
      if (overStart < 0) {
        overStart = std::max(x0, 0.0);
      }
    } else if (overStart >= 0) {
      drawOver(x0);
    }
    resident << QPointF(x0, y(point.ResidentKb)) << QPointF(x1, y(point.ResidentKb));
    // With the points in time order, all later ones lie further right, outside the clip.
    if (x0 > right + 2) {
      break;
    }
  }
  flushFree();
  // A band still open after the loop runs to the plot's edge or to the end of the last step. With
  // no points none is open, so n - 1 is not computed.
  if (wrapStart >= 0) {
    drawWrap(std::min(right, stepEnd(n - 1)));
  }
  if (overStart >= 0) {
    drawOver(std::min(right, stepEnd(n - 1)));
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
  // Placed from the right edge leftwards, so the entries are taken in reverse and read in array
  // order. Each takes its text, a line sample of 18 pixels with a gap of 4, and 14 pixels before
  // its neighbour.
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
  // The same place as plotBottom + 3 in PaintMemory, where plotBottom is 8 above the lane's
  // bottom. The two must change together, or a selected mark would stand beside its plain one.
  return MemoryRect(f).bottom() - 8 + 3;
}

/// Where the selected event's process lane stands: the lanes' viewport and the lane's top.
struct SelectedLane {
  // Points into the run's lanes, so it holds only while they are unchanged.
  const trace::Lane* Lane = nullptr;
  QRect Viewport;
  int Top = 0;
};

/// The lane of the selected event's process; none (Lane null) for an event of no process.
SelectedLane FindSelectedLane(const ExplorerRun& run, const TimelineFrame& frame,
                              std::size_t selected) {
  const std::int32_t pid = run.Events[selected].Pid;
  const auto& lanes = run.Timeline.Lanes;
  const auto lane = std::find_if(lanes.begin(), lanes.end(),
                                 [pid](const trace::Lane& l) { return l.Pid == pid; });
  // Pid 0 stands for no process, whatever lanes there are.
  if (lane == lanes.end() || pid == 0) {
    return {};
  }
  const QRect viewport(frame.Area.left(), LanesTop(frame), frame.Area.width(),
                       std::max(0, frame.LanesHeight()));
  // The top is computed as in PaintLanes and can lie outside the viewport when the lane is
  // scrolled out; callers clip to Viewport.
  return {&*lane, viewport,
          viewport.top() + static_cast<int>(lane - lanes.begin()) * kLaneStride - frame.ScrollY};
}

} // namespace

std::vector<RulerTick> TimelineRulerTicks(const TimelineFrame& frame) {
  const XMap m = MapOf(frame);
  // Round ticks stand at least 80 pixels apart, so that their numbers do not run together.
  const double step = TickStep(m.Px, 80);
  const double tLeft = std::max(0.0, m.Time(m.Left));
  const double tRight = m.Time(frame.Area.left() + kLabelWidth + frame.PlotWidth());
  // A wrap's label needs room: the last round tick before it is left out when too near.
  const double room = 120 / m.Px;
  std::vector<RulerTick> ticks;
  // Each pass covers one period of the 32-bit clock, starting with the period that holds the left
  // edge.
  for (double base = std::floor(tLeft / kClockSpan) * kClockSpan; base <= tRight;
       base += kClockSpan) {
    // Time 0 is the start of the run and no wrap, so it gets an ordinary tick.
    if (base > 0 && base >= tLeft) {
      ticks.push_back({m.X(static_cast<std::uint64_t>(base)), 0, true});
    }
    // Steps are counted from the period's start and not from 0, so the labels are round numbers of
    // the wrapped clock. With a step of 500 and the left edge 1200 past a wrap, ceil(2.4) = 3 puts
    // the first tick at 1500.
    const double from = base + std::max(0.0, std::ceil((tLeft - base) / step)) * step;
    for (double t = from; t <= tRight && t + room < base + kClockSpan; t += step) {
      if (t == base && base > 0) {
        continue; // the wrap's tick
      }
      // t - base stays below one clock period, so it fits the 32-bit label.
      ticks.push_back(
          {m.X(static_cast<std::uint64_t>(t)), static_cast<std::uint32_t>(t - base), false});
    }
  }
  return ticks;
}

// The 4 is the gap between the last lane and the memory lane.
int TimelineFullHeight(const ExplorerRun& run) {
  return kRulerHeight + static_cast<int>(run.Timeline.Lanes.size()) * kLaneStride + 4 +
         kMemoryHeight;
}

double FitAllPxPerTime(const ExplorerRun& run, int plotWidth) {
  // Both the end time and the plot width are at least 1, so the scale is positive and finite even
  // for an empty run. A width of 800 and an end of 4000 give 0.2.
  const double end = static_cast<double>(std::max<std::uint64_t>(run.Timeline.EndTime, 1));
  return std::max(1.0, static_cast<double>(plotWidth)) / end;
}

void PaintTimelineBase(QPainter& painter, const ExplorerRun& run, const TimelineFrame& frame) {
  painter.save();
  painter.setClipRect(frame.Area);
  painter.fillRect(frame.Area, Qt::white);
  const XMap m = MapOf(frame);
  PaintRuler(painter, frame);
  PaintLanes(painter, run, frame, m);
  PaintMemory(painter, run, frame, m);
  painter.restore();
}

void PaintTimelineSelection(QPainter& painter, const ExplorerRun& run, const TimelineFrame& frame) {
  // No selection, or one past the run's events, draws nothing; TimelineSelectionRegion makes the
  // same test.
  if (!frame.Selected || *frame.Selected >= run.Timeline.Times.size()) {
    return;
  }
  const std::size_t selected = *frame.Selected;
  const XMap m = MapOf(frame);
  painter.save();
  // Intersected, so a narrower clip set by the caller stays in force.
  painter.setClipRect(frame.Area, Qt::IntersectClip);

  // The selected event's process: its lane tinted, and the event's mark drawn over.
  if (const SelectedLane lane = FindSelectedLane(run, frame, selected); lane.Lane != nullptr) {
    const QRect& viewport = lane.Viewport;
    const int top = lane.Top;
    painter.save();
    // Keeps a lane that is partly scrolled out from painting over the ruler or the memory lane.
    painter.setClipRect(viewport, Qt::IntersectClip);
    // The label cell tinted and the lane edged, so that its bars keep their colour.
    const QColor tint(0xFF, 0xD0, 0x00);
    painter.fillRect(QRect(viewport.left(), top, kLabelWidth - 2, kLaneStride),
                     QColor(0xFF, 0xD0, 0x00, 0x90));
    painter.setPen(QPen(tint.darker(130), 1));
    painter.drawLine(viewport.left(), top, viewport.right(), top);
    painter.drawLine(viewport.left(), top + kLaneStride - 1, viewport.right(),
                     top + kLaneStride - 1);
    for (const trace::Mark& mark : lane.Lane->Marks) {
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
  if (x >= m.Left - 1 && x <= frame.Area.right()) {
    painter.setPen(QPen(kCursorColour, 1));
    painter.drawLine(QPointF(x, frame.Area.top()), QPointF(x, frame.Area.bottom()));
  }
  painter.restore();
}

// Must cover all that PaintTimelineSelection draws: anything that reaches beyond this region would
// stay behind when the selection moves on. It repeats that function's parts in order, the lane,
// the shortage marks and the cursor.
QRegion TimelineSelectionRegion(const ExplorerRun& run, const TimelineFrame& frame) {
  if (!frame.Selected || *frame.Selected >= run.Timeline.Times.size()) {
    return {};
  }
  const std::size_t selected = *frame.Selected;
  const XMap m = MapOf(frame);
  // A selected mark reaches its radius and its pen beyond its centre; the cursor, a line at a
  // fraction of a pixel, touches the pixels on either side.
  constexpr int kMarkReach = 9;
  QRegion region;
  if (const SelectedLane lane = FindSelectedLane(run, frame, selected); lane.Lane != nullptr) {
    const QRect& viewport = lane.Viewport;
    const int top = lane.Top;
    const int middle = top + kLaneStride / 2;
    // The whole lane, or the mark's height of 19 pixels if that is more, cut to the viewport as
    // the painting is.
    region += QRect(viewport.left(), std::min(top, middle - kMarkReach), viewport.width(),
                    std::max(kLaneStride, 2 * kMarkReach + 1))
                  .intersected(viewport);
  }
  // A square of 20 pixels about a point. An x of 100.7 gives columns 91 to 110, which takes in the
  // reach of 9 to either side of the fraction.
  const auto around = [&](double x, double y) {
    return QRect(static_cast<int>(std::floor(x)) - kMarkReach,
                 static_cast<int>(std::floor(y)) - kMarkReach, 2 * kMarkReach + 2,
                 2 * kMarkReach + 2);
  };
  for (const trace::Mark& mark : run.Timeline.Shortages) {
    if (mark.Event == selected) {
      region += around(m.X(mark.Time), ShortageY(frame));
    }
  }
  const double x = m.X(run.Timeline.Times[selected]);
  // Five columns about the cursor: an x of 100.7 gives 98 to 102.
  region += QRect(static_cast<int>(std::floor(x)) - 2, frame.Area.top(), 5, frame.Area.height());
  return region.intersected(frame.Area);
}

// Tries the memory lane first, then the process lanes; within a lane a mark wins over a turn, and
// a turn over the creation point, so the small targets are not hidden by the bars under them.
std::optional<std::size_t> TimelineHitTest(const ExplorerRun& run, const TimelineFrame& frame,
                                           QPoint pos) {
  const XMap m = MapOf(frame);
  // Marks at the plot's edge reach into the label column, so 6 pixels of it still count.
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
      // Equal distances go to the later mark, which PaintLanes draws on top.
      if (d <= bestDistance) {
        bestDistance = d;
        best = mark.Event;
      }
    }
    return best;
  };
  const QRect memory = MemoryRect(frame);
  if (memory.contains(pos)) {
    // Only the strip at the lane's foot, where the shortage marks stand, looks for them; a miss
    // goes on to the event by time.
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
    // Finds the first event after t and steps back one. For times 10, 20 and 30, t = 25 stops at
    // 30 and gives index 1, as does t = 20; t = 5 is before them all and gives 0. Of events at one
    // time, the last is chosen.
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
  // The inverse of the lane's top in PaintLanes: the scroll offset is added back before dividing.
  const int laneIndex = (pos.y() - lanesTop + frame.ScrollY) / kLaneStride;
  if (laneIndex < 0 || static_cast<std::size_t>(laneIndex) >= run.Timeline.Lanes.size()) {
    return std::nullopt;
  }
  const trace::Lane& lane = run.Timeline.Lanes[static_cast<std::size_t>(laneIndex)];
  if (const auto hit = nearestMark(lane.Marks)) {
    return hit;
  }
  const double t = m.Time(pos.x());
  // One and a half pixels expressed in time, so that a turn drawn a single pixel wide can still be
  // hit.
  const double slop = 1.5 / m.Px;
  for (const trace::TurnSpan& turn : lane.Turns) {
    if (static_cast<double>(turn.Start) - slop <= t && t <= static_cast<double>(turn.End) + slop) {
      return turn.Event;
    }
  }
  if (std::abs(m.X(lane.Created) - pos.x()) <= kSlop) {
    return lane.CreateEvent;
  }
  return std::nullopt;
}

// Builds the text line by line and leaves out what the run does not hold for the index. Events are
// numbered from 1 on screen, while index counts from 0.
QString EventToolTip(const ExplorerRun& run, std::size_t index, bool withMemory) {
  if (index >= run.Events.size()) {
    return {};
  }
  const qsizetype i = static_cast<qsizetype>(index);
  QString text = QCoreApplication::translate("vorlik::ui::Timeline", "Event %1, clock %2")
                     .arg(index + 1)
                     .arg(run.Events[index].Clock);
  if (index < run.Timeline.Times.size() &&
      static_cast<double>(run.Timeline.Times[index]) >= kClockSpan) {
    // Whole clock periods before the event: a time of 9000000000 is about 2.1 periods, so 2 wraps.
    const auto wraps =
        static_cast<int>(static_cast<double>(run.Timeline.Times[index]) / kClockSpan);
    // translate fills in %n from wraps and leaves %1 for the arg call below. The two source texts
    // keep the English right when no translation is loaded.
    const QString since =
        wraps == 1 ? QCoreApplication::translate(
                         "vorlik::ui::Timeline",
                         " (after the 32-bit clock wrapped past zero %n time: %1 since the start)",
                         nullptr, wraps)
                   : QCoreApplication::translate(
                         "vorlik::ui::Timeline",
                         " (after the 32-bit clock wrapped past zero %n times: %1 since the start)",
                         nullptr, wraps);
    text += since.arg(static_cast<qulonglong>(run.Timeline.Times[index]));
  }
  // The descriptions can be fewer than the events; an event without one gets no line for that
  // language.
  if (i < run.English.size()) {
    text += QLatin1Char('\n') + run.English[i];
  }
  if (i < run.Russian.size()) {
    text += QLatin1Char('\n') + run.Russian[i];
  }
  // The memory points are indexed by event here, so the figures are those of this very event.
  if (withMemory && index < run.Timeline.Memory.size()) {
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
    text += MemoryStateNote(point.FreeKb, point.ResidentKb, run.Timeline.MemoryKb);
  }
  return text;
}

} // namespace vorlik::ui
