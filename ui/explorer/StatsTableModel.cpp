/*
 * Serves a run's per-process statistics to Qt's item views as a flat, read-only table. A row is an
 * index into Stats_->Processes and a column is a value of the Column enum, which data and
 * headerData both switch on, so a new column needs a case in each. SetStats swaps the shared
 * statistics inside a model reset; with a null pointer the table keeps its columns but has no
 * rows.
 */
#include "ui/explorer/StatsTableModel.h"

#include "ui/explorer/ExplorerTexts.h"

namespace vorlik::ui {

StatsTableModel::StatsTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void StatsTableModel::SetStats(std::shared_ptr<const trace::RunStats> stats) {
  // The swap has to lie between the two calls: views drop their indexes at the reset, and an old
  // index could otherwise name a row that the new run lacks.
  beginResetModel();
  Stats_ = std::move(stats);
  endResetModel();
}

int StatsTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a flat table have no children.
  if (parent.isValid() || Stats_ == nullptr) {
    return 0;
  }
  return static_cast<int>(Stats_->Processes.size());
}

int StatsTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant StatsTableModel::data(const QModelIndex& index, int role) const {
  if (Stats_ == nullptr || !index.isValid()) {
    return {};
  }
  if (role == Qt::TextAlignmentRole) {
    return index.column() == End ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                 : QVariant(Qt::AlignRight | Qt::AlignVCenter);
  }
  if (role != Qt::DisplayRole) {
    return {};
  }
  // The row is not checked here, so the index must come from this model since its last reset.
  const trace::ProcessStats& s = Stats_->Processes[static_cast<std::size_t>(index.row())];
  switch (index.column()) {
  case Pid:
    return s.Pid;
  case Created:
    return s.Created;
  case Ended:
    return s.Ended;
  case End:
    // Any kind other than Removed reads as finished.
    return s.End == trace::EndKind::Removed ? tr("removed") : tr("finished");
  case Turns:
    return s.Turns;
  case Cpu:
    return s.Cpu;
  case Waiting:
    return s.Waiting;
  case Turnaround:
    return s.Turnaround;
  case Segments:
    return s.Segments;
  case Deleted:
    return s.Deleted;
  case Reads:
    return s.Reads;
  case Writes:
    return s.Writes;
  case Faults:
    return s.Faults;
  case Swapped:
    return s.Swapped;
  case AddressErrors:
    return s.AddressErrors;
  default:
    return {};
  }
}

// Measures the translated words that data returns for the End column, so the two places must use
// the same strings. On a tie it returns "finished".
QString StatsTableModel::WidestEnd(const QFontMetrics& metrics) {
  const QString removed = tr("removed");
  const QString finished = tr("finished");
  return metrics.horizontalAdvance(removed) > metrics.horizontalAdvance(finished) ? removed
                                                                                  : finished;
}

QVariant StatsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::ToolTipRole) {
    const QString unit = texts::StatsColumnUnit(section);
    const QString definition = texts::StatsColumnDefinition(section);
    return unit.isEmpty() ? definition : definition + QLatin1Char('\n') + unit;
  }
  // Row headers and other roles fall to the base class, which numbers the rows from 1.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  switch (section) {
  case Pid:
    return tr("Process");
  case Created:
    return tr("Created");
  case Ended:
    return tr("Ended");
  case End:
    return tr("End");
  case Turns:
    return tr("Turns");
  case Cpu:
    return tr("CPU");
  case Waiting:
    return tr("Waiting");
  case Turnaround:
    return tr("Turnaround");
  case Segments:
    return tr("Segments");
  case Deleted:
    return tr("Deleted");
  case Reads:
    return tr("Reads");
  case Writes:
    return tr("Writes");
  case Faults:
    return tr("Faults");
  case Swapped:
    return tr("Swapped");
  case AddressErrors:
    return tr("Address errors");
  default:
    return {};
  }
}

} // namespace vorlik::ui
