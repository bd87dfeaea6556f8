#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "engine/Model.h"
#include "explore/Compare.h"
#include "trace/AddressMap.h"
#include "trace/MemoryMap.h"
#include "ui/explorer/ExplorerRun.h"

class QLabel;
class QPushButton;
class QSlider;
class QTableWidget;

namespace vorlik {

namespace ui {
class AddressMapView;
class CompareTimeline;
class MemoryMapView;
} // namespace ui

/// The explorer's Compare view: the run shown (the left) beside the same workload played
/// under a second model (the right): their timelines one above the other on one clock
/// ruler, their memory at one clock side by side (by address where the memory has
/// addresses), and their totals side by side with the difference and the better side
/// marked (explore::CompareTotals). A click on a timeline or the clock slider moves the
/// clock of both. A top-level window of its own, owned by the explorer.
class CCompareWindow : public QWidget {
  Q_OBJECT

public:
  explicit CCompareWindow(QWidget* parent = nullptr);
  ~CCompareWindow() override;

  /// Compares left, a run that its origin replays, with its workload under right.
  void Compare(std::shared_ptr<const ui::ExplorerRun> left, const Model& right);

  /// What the second-model button does: asks for a model, starting from current; none when
  /// the user cancels. By default the Model dialog over this window.
  void SetChooseModel(std::function<std::optional<Model>(const Model& current)> choose) {
    ChooseModel_ = std::move(choose);
  }
  /// Asks for the second model and compares with it.
  void ChooseSecondModel();

  const ui::ExplorerRun* Left() const noexcept { return Left_.get(); }
  const ui::ExplorerRun* Right() const noexcept { return Right_.get(); }
  const Model& SecondModel() const noexcept { return Second_; }
  const std::vector<explore::CompareRow>& Rows() const noexcept { return Rows_; }

  /// Moves the clock of both sides to time (the last event time at or before it); the maps
  /// show each side after its last event at or before that clock.
  void SetClock(std::uint64_t time);
  std::uint64_t Clock() const noexcept { return Clock_; }
  /// Each side's event at the clock (explore::EventAtClock).
  std::optional<std::size_t> LeftEvent() const noexcept { return LeftEvent_; }
  std::optional<std::size_t> RightEvent() const noexcept { return RightEvent_; }

private:
  struct Side;
  void ShowTotals();
  void ShowMaps();

  std::shared_ptr<const ui::ExplorerRun> Left_;
  std::shared_ptr<const ui::ExplorerRun> Right_;
  Model Second_;
  std::vector<explore::CompareRow> Rows_;
  explore::ClockRange Range_;
  std::vector<std::uint64_t> Times_; ///< every event time of both sides, once, ascending
  std::uint64_t Clock_ = 0;
  std::optional<std::size_t> LeftEvent_;
  std::optional<std::size_t> RightEvent_;
  std::function<std::optional<Model>(const Model&)> ChooseModel_;

  std::unique_ptr<Side> LeftSide_;
  std::unique_ptr<Side> RightSide_;
  QPushButton* SecondButton_;
  QSlider* ClockSlider_;
  QLabel* ClockLabel_;
  QTableWidget* Totals_;
};

} // namespace vorlik
