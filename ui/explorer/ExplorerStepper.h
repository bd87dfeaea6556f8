#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include <QString>

#include "ui/explorer/ExplorerRun.h"

class QAbstractProxyModel;

namespace vorlik::ui {

/// Stepping and find over the events that a filter shows. The proxy's source has one row per
/// event of the run, in order (row = event index), and the proxy keeps that order. Each move
/// answers the event to select from the selected one (none: no selection), or none to leave
/// the selection as it is; nothing is selected here.
class ExplorerStepper {
public:
  explicit ExplorerStepper(const QAbstractProxyModel& shown) : Shown_(shown) {}

  /// The run whose turns and lines are searched; null: every move answers none.
  void SetRun(std::shared_ptr<const ExplorerRun> run) { Run_ = std::move(run); }

  /// The shown (filter-accepted) rows: how many, and the event of one.
  int ShownCount() const;
  std::size_t ShownEvent(int proxyRow) const;
  /// The first shown row whose event is at or after index (ShownCount when none).
  int ShownLowerBound(std::size_t index) const;

  /// delta shown events on from selected, clamped to the shown ones; from no selection, the
  /// first shown event.
  std::optional<std::size_t> Step(std::optional<std::size_t> selected, int delta) const;
  /// The previous (delta < 0) or next shown turn event.
  std::optional<std::size_t> StepTurn(std::optional<std::size_t> selected, int delta) const;
  /// The first and the last shown event.
  std::optional<std::size_t> First() const;
  std::optional<std::size_t> Last() const;
  /// The next (or previous) shown event whose English or Russian line holds needle, ignoring
  /// case, from the one after (before) selected on and around the end; none when no shown
  /// event has it or needle is empty.
  std::optional<std::size_t> Find(std::optional<std::size_t> selected, const QString& needle,
                                  bool forward) const;

private:
  bool IsShown(std::size_t event) const;

  const QAbstractProxyModel& Shown_;
  std::shared_ptr<const ExplorerRun> Run_;
};

} // namespace vorlik::ui
