#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <QRect>
#include <QRegion>

#include "ui/explorer/ExplorerRun.h"

class QPainter;
class QPoint;

namespace vorlik::ui {

/// The geometry of the timeline: a ruler on top, one lane per process below it, and the
/// memory lane at the bottom; a label column at the left.
namespace timeline {
inline constexpr int kLabelWidth = 64;
inline constexpr int kRightMargin = 10;
inline constexpr int kRulerHeight = 20;
inline constexpr int kLaneHeight = 14;
inline constexpr int kLaneStride = 16;
inline constexpr int kMemoryHeight = 110;
} // namespace timeline

/// Which part of a run's timeline is drawn where.
struct TimelineFrame {
  QRect Area;                          ///< where the whole timeline goes
  double FirstTime = 0;                ///< time at the left edge of the plot
  double PxPerTime = 1;                ///< zoom: pixels per unit of the simulated clock
  int ScrollY = 0;                     ///< pixels of the process lanes scrolled off at the top
  std::optional<std::size_t> Selected; ///< the selected event: the cursor is drawn there

  /// The width of the plot, left of which the labels stand.
  int PlotWidth() const { return Area.width() - timeline::kLabelWidth - timeline::kRightMargin; }
  /// The height of the process lanes' viewport between the ruler and the memory lane.
  int LanesHeight() const {
    return Area.height() - timeline::kRulerHeight - timeline::kMemoryHeight;
  }
};

/// A tick of the ruler: the run's 32-bit clock at x. A Wrap tick stands where the clock
/// wraps past 2^32 back to 0.
struct RulerTick {
  double X = 0;
  std::uint32_t Clock = 0;
  bool Wrap = false;

  friend bool operator==(const RulerTick&, const RulerTick&) = default;
};

/// The ruler's ticks across frame, at round steps of the clock from each wrap on.
std::vector<RulerTick> TimelineRulerTicks(const TimelineFrame& frame);

/// The height that shows every lane of run without scrolling.
int TimelineFullHeight(const ExplorerRun& run);

/// The zoom that fits the whole run into plotWidth pixels.
double FitAllPxPerTime(const ExplorerRun& run, int plotWidth);

/// The timeline of run in frame is its base with the selection over it; the screen, PNG and
/// SVG exports all paint with these two functions.
/// The parts that do not depend on the selection (the screen keeps them in a pixmap).
void PaintTimelineBase(QPainter& painter, const ExplorerRun& run, const TimelineFrame& frame);
/// The selection over the base: the selected process's lane tinted, the selected event's
/// mark emphasised and the cursor at its time.
void PaintTimelineSelection(QPainter& painter, const ExplorerRun& run, const TimelineFrame& frame);

/// Where PaintTimelineSelection paints over the base for frame's selection: after the
/// selection moves, repainting this region for the old and the new selection shows the new
/// one as a whole repaint would.
QRegion TimelineSelectionRegion(const ExplorerRun& run, const TimelineFrame& frame);

/// The event under pos: a mark, a turn bar (its turn event), a shortage, or on the memory
/// lane the event at that time; none elsewhere.
std::optional<std::size_t> TimelineHitTest(const ExplorerRun& run, const TimelineFrame& frame,
                                           QPoint pos);

/// The tooltip of event index: its number, English and Russian lines, and on the memory lane
/// the memory it leaves.
QString EventToolTip(const ExplorerRun& run, std::size_t index, bool withMemory);

} // namespace vorlik::ui
