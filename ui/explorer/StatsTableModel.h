#pragma once

#include <memory>

#include <QAbstractTableModel>

#include "trace/Stats.h"

namespace vorlik::ui {

/// The per-process statistics of a run, one row per process by pid; numbers stay numbers,
/// so that a sorting proxy orders them as such.
class StatsTableModel : public QAbstractTableModel {
  Q_OBJECT

public:
  enum Column {
    Pid,
    Created,
    Ended,
    End,
    Turns,
    Cpu,
    Waiting,
    Turnaround,
    Segments,
    Deleted,
    Reads,
    Writes,
    Faults,
    Swapped,
    AddressErrors,
    ColumnCount
  };

  explicit StatsTableModel(QObject* parent = nullptr);

  /// Shows stats (null for none), which the model keeps until the next SetStats.
  void SetStats(std::shared_ptr<const trace::RunStats> stats);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  std::shared_ptr<const trace::RunStats> Stats_;
};

} // namespace vorlik::ui
