#pragma once

#include <memory>
#include <optional>

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include "engine/Trace.h"
#include "ui/explorer/ExplorerRun.h"

namespace vorlik::ui {

/// The events of a run as a table, one row per event in log order (row = seq - 1).
class EventTableModel : public QAbstractTableModel {
  Q_OBJECT

public:
  enum Column { Seq, Clock, Pid, Kind, Segment, Size, English, Russian, ColumnCount };
  /// Raw values for filters and sorting: the row's EventKind and pid as ints.
  static constexpr int KindRole = Qt::UserRole + 1;
  static constexpr int PidRole = Qt::UserRole + 2;

  explicit EventTableModel(QObject* parent = nullptr);

  /// Shows run, which the model keeps until the next SetRun; null shows nothing.
  void SetRun(std::shared_ptr<const ExplorerRun> run);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  std::shared_ptr<const ExplorerRun> Run_;
};

/// Shows the events of one process and of one kind, or all.
class EventFilterModel : public QSortFilterProxyModel {
  Q_OBJECT

public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  void SetPid(std::optional<int> pid);
  void SetKind(std::optional<EventKind> kind);

protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
  std::optional<int> Pid_;
  std::optional<EventKind> Kind_;
};

} // namespace vorlik::ui
