#pragma once

#include <cstdint>

#include <QWidget>

#include "trace/MemoryMap.h"

namespace vorlik::ui {

/// The memory map at the selected event: the ready queue in order with the process on the
/// processor marked, and for each live process its segment table as blocks proportional to
/// size, coloured by state and numbered by table position.
class MemoryMapView : public QWidget {
  Q_OBJECT

public:
  explicit MemoryMapView(QWidget* parent = nullptr);

  /// Shows map; scaleKb is the size that the widest row's blocks take up (the run's largest
  /// segment table), so that blocks keep their width from event to event.
  void SetMap(const trace::MemoryMap& map, std::uint64_t scaleKb);
  /// Shows nothing.
  void Clear();

  const trace::MemoryMap& Map() const noexcept { return Map_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  trace::MemoryMap Map_;
  std::uint64_t ScaleKb_ = 1;
  bool Empty_ = true;
};

} // namespace vorlik::ui
