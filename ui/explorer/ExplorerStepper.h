#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include <QMetaObject>
#include <QString>

#include "explore/Stepper.h"
#include "ui/explorer/ExplorerRun.h"

class QAbstractProxyModel;

namespace vorlik::ui {

/// The explorer's stepping and find (explore::Stepper) over the events that a filter shows.
/// The proxy's source has one row per event of the run, in order (row = event index), and
/// the proxy keeps that order; the stepper follows the proxy's rows as they change. Each
/// move answers the event to select from the selected one (none: no selection), or none to
/// leave the selection as it is; nothing is selected here.
class ExplorerStepper {
public:
  explicit ExplorerStepper(const QAbstractProxyModel& shown);
  ~ExplorerStepper();
  ExplorerStepper(const ExplorerStepper&) = delete;
  ExplorerStepper& operator=(const ExplorerStepper&) = delete;

  /// The run whose turns and lines are searched; null: every move answers none.
  void SetRun(std::shared_ptr<const ExplorerRun> run);

  /// The shown (filter-accepted) rows: how many, and the event of one.
  int ShownCount() const;
  std::size_t ShownEvent(int proxyRow) const;
  /// The first shown row whose event is at or after index (ShownCount when none).
  int ShownLowerBound(std::size_t index) const;

  /// As explore::Stepper's moves.
  std::optional<std::size_t> Step(std::optional<std::size_t> selected, int delta) const;
  std::optional<std::size_t> StepTurn(std::optional<std::size_t> selected, int delta) const;
  std::optional<std::size_t> First() const;
  std::optional<std::size_t> Last() const;
  std::optional<std::size_t> Find(std::optional<std::size_t> selected, const QString& needle,
                                  bool forward) const;

private:
  /// The lines of the run, as find reads them.
  class Lines : public explore::EventLines {
  public:
    const ExplorerRun* Run = nullptr;
    void AppendEnglish(std::size_t index, std::string& out) const override;
    void AppendRussian(std::size_t index, std::string& out) const override;
  };

  /// Brings the stepper's shown events up to the proxy's rows.
  const explore::Stepper& Synced() const;

  const QAbstractProxyModel& Shown_;
  std::shared_ptr<const ExplorerRun> Run_;
  Lines Lines_;
  mutable explore::Stepper Stepper_;
  mutable bool Dirty_ = true;
  QMetaObject::Connection Connections_[6];
};

} // namespace vorlik::ui
