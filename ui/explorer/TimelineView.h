#pragma once

#include <memory>
#include <optional>

#include <QAbstractScrollArea>
#include <QPixmap>
#include <QRegion>

#include "ui/explorer/ExplorerRun.h"
#include "ui/explorer/ExplorerSelection.h"
#include "ui/explorer/TimelinePainter.h"

class QHelpEvent;

namespace vorlik::ui {

/// The timeline on screen: pans with its scroll bars, zooms with Ctrl+wheel (and ZoomIn,
/// ZoomOut, FitAll), shows a tooltip for the mark under the pointer and selects the event
/// that is clicked.
class TimelineView : public QAbstractScrollArea {
  Q_OBJECT

public:
  TimelineView(ExplorerSelection& selection, QWidget* parent = nullptr);

  /// Shows run (null for none) fitted whole; the view keeps it until the next SetRun.
  void SetRun(std::shared_ptr<const ExplorerRun> run);

  /// Zoom by a step around the selected event, which stays where it is on screen (or comes
  /// into view); around the middle without a selection.
  void ZoomIn() { ZoomKeepingSelection(2.0); }
  void ZoomOut() { ZoomKeepingSelection(0.5); }
  /// Fits the whole run into the width; the fit follows resizes until the next zoom.
  void FitAll();

  double PxPerTime() const noexcept { return PxPerTime_; }
  bool Fitted() const noexcept { return Fitted_; }
  /// The frame that the viewport shows now.
  TimelineFrame Frame() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

private:
  /// Shows the tooltip of the event under the pointer, or hides it.
  void HelpEvent(QHelpEvent* event);
  /// Zooms by factor, keeping the time under x where it is.
  void ZoomAround(double factor, int x);
  void ZoomKeepingSelection(double factor);
  /// The x of the selected event in the viewport, if it is in view.
  std::optional<int> SelectedX() const;
  void UpdateScrollBars();
  /// Scrolls so that the selected event's time is in view.
  void FollowSelection();
  /// The base picture must be painted again (the run, the zoom, a scroll or the size changed).
  void Invalidate() {
    BaseValid_ = false;
    viewport()->update();
  }

  ExplorerSelection& Selection_;
  std::shared_ptr<const ExplorerRun> Run_;
  double PxPerTime_ = 1;
  bool Fitted_ = true;
  /// The timeline without the selection, as last painted; a step of the selection repaints
  /// only the selection over it.
  QPixmap Base_;
  bool BaseValid_ = false;
  /// Where the last paint drew the selection over the base.
  QRegion Painted_;
};

} // namespace vorlik::ui
