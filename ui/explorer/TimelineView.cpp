/*
 * Shows a run's timeline in a scroll area, with zoom, selection by click and tooltips. The zoom
 * and the two scroll bars hold the position, and Frame turns them into the geometry that painting
 * and hit testing share. Painting keeps the base picture in a pixmap and lays the selection over
 * it, so a moved selection costs only small repaints. Code that changes the run, zoom, scroll
 * position or size must call Invalidate, since the paint code itself compares only the pixmap's
 * size.
 */
#include "ui/explorer/TimelineView.h"

#include <algorithm>
#include <cmath>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

namespace vorlik::ui {

namespace {
/// The zoom's limits: at most 64 pixels per clock unit, and never so far that the whole run
/// outgrows what a scroll bar can reach.
constexpr double kMaxPxPerTime = 64;
// Scroll bars count in int, whose largest value is about 2.147e9. A run ending at time 1e9 is
// therefore held to 2 pixels per unit instead of 64.
constexpr double kMaxContentPx = 2.0e9;
} // namespace

TimelineView::TimelineView(ExplorerSelection& selection, QWidget* parent)
    : QAbstractScrollArea(parent), Selection_(selection) {
  setObjectName("timeline");
  setFocusPolicy(Qt::StrongFocus);
  // Room for the ruler, the memory lane and three process lanes: 20 + 110 + 48 = 178 pixels.
  setMinimumHeight(timeline::kRulerHeight + timeline::kMemoryHeight + 3 * timeline::kLaneStride);
  viewport()->setMouseTracking(true);
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setSingleStep(timeline::kLaneStride);
  connect(&Selection_, &ExplorerSelection::Changed, this, [this] {
    // A scroll to follow the selection repaints the whole picture; otherwise the old
    // selection and the new one alone are painted over the kept base.
    FollowSelection();
    // Painted_ remembers where the old selection was drawn, which can no longer be computed once
    // Selection_ has moved on. Frame is taken after FollowSelection so that the new region matches
    // the final scroll position.
    viewport()->update(Run_ == nullptr ? QRegion(viewport()->rect())
                                       : Painted_ | TimelineSelectionRegion(*Run_, Frame()));
  });
}

// A null run is allowed: the scroll ranges collapse to zero and painting only fills the
// background.
void TimelineView::SetRun(std::shared_ptr<const ExplorerRun> run) {
  Run_ = std::move(run);
  Invalidate();
  FitAll();
  verticalScrollBar()->setValue(0);
}

void TimelineView::FitAll() {
  Fitted_ = true;
  if (Run_ != nullptr) {
    PxPerTime_ = FitAllPxPerTime(*Run_, Frame().PlotWidth());
  }
  UpdateScrollBars();
  horizontalScrollBar()->setValue(0);
  Invalidate();
}

// The horizontal scroll bar counts pixels, so its value means another time once PxPerTime_
// changes: 300 is time 200 at 1.5 pixels per unit, but 100 at 3.
TimelineFrame TimelineView::Frame() const {
  TimelineFrame frame;
  frame.Area = viewport()->rect();
  frame.PxPerTime = PxPerTime_;
  frame.FirstTime = horizontalScrollBar()->value() / PxPerTime_;
  frame.ScrollY = verticalScrollBar()->value();
  frame.Selected = Selection_.Current();
  return frame;
}

void TimelineView::UpdateScrollBars() {
  if (Run_ == nullptr) {
    horizontalScrollBar()->setRange(0, 0);
    verticalScrollBar()->setRange(0, 0);
    return;
  }
  const TimelineFrame frame = Frame();
  const double content = static_cast<double>(Run_->Timeline.EndTime) * PxPerTime_;
  const double overflow = std::max(0.0, content - frame.PlotWidth());
  horizontalScrollBar()->setRange(0, static_cast<int>(std::min(overflow, kMaxContentPx)));
  // A viewport narrower than the labels and margin has a negative plot width, hence the floor of
  // 1.
  horizontalScrollBar()->setPageStep(std::max(1, frame.PlotWidth()));
  const int lanes = static_cast<int>(Run_->Timeline.Lanes.size()) * timeline::kLaneStride + 4;
  verticalScrollBar()->setRange(0, std::max(0, lanes - frame.LanesHeight()));
  verticalScrollBar()->setPageStep(std::max(1, frame.LanesHeight()));
}

// Keeps the time under x in place. With FirstTime 100, zoom 2 and x 264, plotX is 200 and the time
// 200; a factor of 1.25 gives zoom 2.5 and scroll value 200 * 2.5 - 200 = 300, so the left edge is
// 120 and time 200 is again 200 pixels in.
void TimelineView::ZoomAround(double factor, int x) {
  if (Run_ == nullptr) {
    return;
  }
  const TimelineFrame before = Frame();
  const double plotX = std::max(0, x - timeline::kLabelWidth);
  const double time = before.FirstTime + plotX / PxPerTime_;
  const double fit = FitAllPxPerTime(*Run_, before.PlotWidth());
  const double end = static_cast<double>(std::max<std::uint64_t>(Run_->Timeline.EndTime, 1));
  // A very short run may need more than 64 pixels per unit to fill the plot. The upper limit is
  // raised to fit then, because std::clamp needs ordered bounds.
  const double most = std::max(fit, std::min(kMaxPxPerTime, kMaxContentPx / end));
  PxPerTime_ = std::clamp(PxPerTime_ * factor, fit, most);
  // Zooming fully out counts as fitted again, so later resizes refit the run.
  Fitted_ = PxPerTime_ <= fit;
  // The range must grow first, or setValue would cut the new position to the old range.
  UpdateScrollBars();
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(time * PxPerTime_ - plotX)));
  Invalidate();
}

std::optional<int> TimelineView::SelectedX() const {
  const std::optional<std::size_t> selected = Selection_.Current();
  if (Run_ == nullptr || !selected || *selected >= Run_->Timeline.Times.size()) {
    return std::nullopt;
  }
  const double x = timeline::kLabelWidth +
                   static_cast<double>(Run_->Timeline.Times[*selected]) * PxPerTime_ -
                   horizontalScrollBar()->value();
  if (x < timeline::kLabelWidth || x > timeline::kLabelWidth + Frame().PlotWidth()) {
    return std::nullopt;
  }
  return static_cast<int>(std::lround(x));
}

void TimelineView::ZoomKeepingSelection(double factor) {
  ZoomAround(factor, SelectedX().value_or(timeline::kLabelWidth + Frame().PlotWidth() / 2));
  // If the selection was out of view, the zoom went around the middle of the plot, so it still has
  // to be scrolled to.
  FollowSelection();
}

void TimelineView::FollowSelection() {
  const std::optional<std::size_t> selected = Selection_.Current();
  // Events is read below with the same index, so this check relies on one time per event.
  if (Run_ == nullptr || !selected || *selected >= Run_->Timeline.Times.size()) {
    return;
  }
  const TimelineFrame frame = Frame();
  const double x = static_cast<double>(Run_->Timeline.Times[*selected]) * PxPerTime_;
  const double left = horizontalScrollBar()->value();
  if (x < left || x > left + frame.PlotWidth()) {
    // Centres the event; near the start the negative result is clamped to 0 by the scroll bar.
    horizontalScrollBar()->setValue(static_cast<int>(x - frame.PlotWidth() / 2.0));
  }
  // The selected process's lane comes into view too.
  const std::int32_t pid = Run_->Events[*selected].Pid;
  const auto& lanes = Run_->Timeline.Lanes;
  const auto lane = std::find_if(lanes.begin(), lanes.end(),
                                 [pid](const trace::Lane& l) { return l.Pid == pid; });
  if (lane != lanes.end()) {
    const int top = static_cast<int>(lane - lanes.begin()) * timeline::kLaneStride;
    QScrollBar* v = verticalScrollBar();
    if (top < v->value()) {
      v->setValue(top);
    } else if (top + timeline::kLaneStride > v->value() + frame.LanesHeight()) {
      // Scrolls just far enough to show the lane's bottom: with top 160 and 70 visible pixels, to
      // 106.
      v->setValue(top + timeline::kLaneStride - frame.LanesHeight());
    }
  }
}

void TimelineView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  if (Run_ == nullptr) {
    painter.fillRect(viewport()->rect(), palette().base());
    return;
  }
  const TimelineFrame frame = Frame();
  const qreal ratio = viewport()->devicePixelRatioF();
  // The pixmap is sized in device pixels to stay sharp: 800 x 600 at ratio 1.5 becomes 1200 x 900,
  // still painted in logical coordinates.
  const QSize size = viewport()->size() * ratio;
  if (!BaseValid_ || Base_.size() != size) {
    Base_ = QPixmap(size);
    Base_.setDevicePixelRatio(ratio);
    QPainter base(&Base_);
    base.setFont(viewport()->font());
    PaintTimelineBase(base, *Run_, frame);
    BaseValid_ = true;
  }
  painter.drawPixmap(0, 0, Base_);
  // The selection is painted in each rectangle of the region on its own: lines clipped to
  // one rectangle are drawn at once, and against the whole region pixel by pixel.
  for (const QRect& rect : event->region()) {
    painter.save();
    painter.setClipRect(rect);
    PaintTimelineSelection(painter, *Run_, frame);
    painter.restore();
  }
  Painted_ = TimelineSelectionRegion(*Run_, frame);
}

void TimelineView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  Invalidate();
  if (Fitted_) {
    FitAll();
    return;
  }
  UpdateScrollBars();
}

void TimelineView::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    // A usual wheel notch is 120, so two notches up zoom by 1.5625 and one down by 0.8.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) {
      ZoomAround(std::pow(1.25, steps), static_cast<int>(event->position().x()));
    }
    event->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(event);
}

void TimelineView::mousePressEvent(QMouseEvent* event) {
  if (Run_ == nullptr || event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  if (const auto hit = TimelineHitTest(*Run_, Frame(), event->position().toPoint())) {
    Selection_.Select(*hit);
  }
  event->accept();
}

bool TimelineView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    HelpEvent(static_cast<QHelpEvent*>(event));
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void TimelineView::HelpEvent(QHelpEvent* event) {
  if (Run_ == nullptr) {
    QToolTip::hideText();
    return;
  }
  const TimelineFrame frame = Frame();
  const auto hit = TimelineHitTest(*Run_, frame, event->pos());
  if (!hit) {
    QToolTip::hideText();
    event->ignore();
    return;
  }
  // QRect's bottom is top + height - 1, so for a height of 300 the memory lane is rows 190 to 299,
  // exactly 110.
  const bool onMemory = event->pos().y() > frame.Area.bottom() - timeline::kMemoryHeight;
  QToolTip::showText(event->globalPos(), EventToolTip(*Run_, *hit, onMemory), viewport());
}

void TimelineView::scrollContentsBy(int, int) {
  Invalidate();
}

} // namespace vorlik::ui
