#pragma once

#include <cstdint>
#include <vector>

#include <QFontMetrics>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include "trace/MemoryMap.h"
#include "ui/explorer/LineTextCache.h"

namespace vorlik::ui {

/// Where the memory map's parts go at one width: the ready queue's entries, wrapped over as
/// many lines as they need, and each process's segment blocks, wrapped over at most
/// kMaxBlockLines lines; the blocks that do not fit then are left out and counted, and the
/// row ends with "+N more".
struct MemoryMapLayout {
  static constexpr int kMaxBlockLines = 4;

  struct Row {
    int Top = 0;
    int Height = 0;
    std::vector<QRectF> Blocks; ///< the first Blocks.size() segments, in table order
    int More = 0;               ///< segments left out
    QRectF MoreRect;            ///< where "+N more" goes, when More > 0
  };

  int QueueTop = 0;
  std::vector<QRect> Chips; ///< one per live process, in queue order
  std::vector<Row> Rows;    ///< one per live process
  int LegendTop = 0;
  int Height = 0; ///< the whole map's
};

/// The layout of map in width pixels; scaleKb as in MemoryMapView::SetMap.
MemoryMapLayout LayOutMemoryMap(const trace::MemoryMap& map, std::uint64_t scaleKb,
                                const QFontMetrics& metrics, int width);

/// What a step from before to after changes in the memory map at width pixels (both with
/// scaleKb): full-width bands of the caption line, of the ready queue and of each process row
/// that differ, or the whole map when the parts move.
QRegion MemoryMapChangedRegion(const trace::MemoryMap& before, const trace::MemoryMap& after,
                               std::uint64_t scaleKb, const QFontMetrics& metrics, int width);

/// The memory map at the selected event: the ready queue in order with the process on the
/// processor marked, and for each live process its segment table as blocks proportional to
/// size, coloured by state and numbered by table position. Its height follows its width.
class MemoryMapView : public QWidget {
  Q_OBJECT

public:
  explicit MemoryMapView(QWidget* parent = nullptr);

  /// Shows map; scaleKb is the size that the widest row's blocks take up (the run's largest
  /// segment table), so that blocks keep their width from event to event.
  void SetMap(const trace::MemoryMap& map, std::uint64_t scaleKb);
  /// Shows nothing.
  void Clear();

  /// Why the state shown is out of the ordinary (MemoryStateNote and the like), or empty: a
  /// note marks the state line and is the map's tooltip.
  void SetStateNote(const QString& note);
  const QString& StateNote() const noexcept { return StateNote_; }

  /// Whether the caption hides the free-memory counter and the memory in use (a quiz's
  /// free-after question); the blocks stay.
  void SetCounterHidden(bool hidden);
  /// The caption above the map: the clock, the counter and the memory in use.
  QString Caption() const;

  const trace::MemoryMap& Map() const noexcept { return Map_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  /// Makes the widget as tall as the map needs at its width (the scroll area scrolls).
  void FitHeight();

  trace::MemoryMap Map_;
  std::uint64_t ScaleKb_ = 1;
  bool Empty_ = true;
  bool CounterHidden_ = false;
  QString StateNote_;
  /// The map's labels, kept laid out: a repaint draws them without shaping them again.
  LineTextCache Texts_;
};

} // namespace vorlik::ui
