/*
 * Presents a run's events as a flat table and narrows it by process and kind. The model copies no
 * events: each cell is worked out from the shared run when a view asks for it. The filter reads
 * the raw kind and pid through the model's own roles, so it depends neither on translated names
 * nor on the displayed columns.
 */
#include "ui/explorer/EventTableModel.h"

#include <QBrush>
#include <QColor>

#include "explore/TimelineStyle.h"
#include "trace/EventFields.h"
#include "ui/explorer/TimelineStyle.h"
#include "ui/explorer/KindNames.h"

namespace vorlik::ui {

namespace {

/// The background of the kinds a class looks for; none for the others.
std::optional<QColor> KindColour(EventKind kind) {
  const std::optional<explore::timeline::Rgb> colour = explore::timeline::KindRowColour(kind);
  if (!colour) {
    return std::nullopt;
  }
  return timeline::ToQColor(*colour);
}

} // namespace

EventTableModel::EventTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void EventTableModel::SetRun(std::shared_ptr<const ExplorerRun> run) {
  // The run must change between the two reset calls: views and proxies then drop their old indexes
  // and read the row count again.
  beginResetModel();
  Run_ = std::move(run);
  endResetModel();
}

int EventTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells have no children in a flat table.
  if (parent.isValid() || Run_ == nullptr) {
    return 0;
  }
  return static_cast<int>(Run_->Events.size());
}

int EventTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant EventTableModel::data(const QModelIndex& index, int role) const {
  if (Run_ == nullptr || !index.isValid()) {
    return {};
  }
  const int row = index.row();
  // Unchecked, so the index must belong to the current run; index() gives none beyond rowCount().
  const TraceEvent& e = Run_->Events[static_cast<std::size_t>(row)];
  switch (role) {
  case KindRole:
    return static_cast<int>(e.Kind);
  case PidRole:
    return KindHasPid(e.Kind) ? QVariant(e.Pid) : QVariant();
  case Qt::BackgroundRole: {
    const std::optional<QColor> colour = KindColour(e.Kind);
    return colour ? QVariant(QBrush(*colour)) : QVariant();
  }
  case Qt::ForegroundRole:
    // The row colour does not follow the palette, so the text on it is fixed as well.
    return KindColour(e.Kind) ? QVariant(QBrush(Qt::black)) : QVariant();
  case Qt::TextAlignmentRole:
    // Columns 0 to 5 except Kind (3) align right: the numeric ones.
    if (index.column() <= Size && index.column() != Kind) {
      return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
  case Qt::DisplayRole:
    break;
  default:
    return {};
  }
  switch (index.column()) {
  case Seq:
    return row + 1;
  case Clock:
    return e.Clock;
  case Pid:
    return KindHasPid(e.Kind) ? QVariant(e.Pid) : QVariant();
  case Kind:
    return KindDisplayName(e.Kind);
  case Segment:
    return trace::KindHasSegment(e.Kind) ? QVariant(e.Segment) : QVariant();
  case Size:
    return trace::KindHasSize(e.Kind) ? QVariant(e.SizeKb) : QVariant();
  case English:
    // The text list may be shorter than the events; rows past its end show an empty cell.
    return row < Run_->English.size() ? Run_->English[row] : QString();
  case Russian:
    return row < Run_->Russian.size() ? Run_->Russian[row] : QString();
  default:
    return {};
  }
}

QVariant EventTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
    // Row headers fall to the base class, which numbers them from 1, matching Seq.
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  switch (section) {
  case Seq:
    return tr("Seq");
  case Clock:
    return tr("Clock");
  case Pid:
    return tr("Process");
  case Kind:
    return tr("Kind");
  case Segment:
    return tr("Segment");
  case Size:
    return tr("Size, KB");
  case English:
    return tr("English");
  case Russian:
    return tr("Russian");
  default:
    return {};
  }
}

void EventFilterModel::SetPid(std::optional<int> pid) {
  Pid_ = pid;
  invalidateFilter();
}

void EventFilterModel::SetKind(std::optional<EventKind> kind) {
  Kind_ = kind;
  invalidateFilter();
}

bool EventFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  // Any column would do, as both roles ignore it.
  const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
  if (Kind_ && index.data(EventTableModel::KindRole).toInt() != static_cast<int>(*Kind_)) {
    return false;
  }
  if (Pid_) {
    const QVariant pid = index.data(EventTableModel::PidRole);
    // Without the validity check, an event with no pid would convert to 0 and pass a filter for
    // process 0.
    return pid.isValid() && pid.toInt() == *Pid_;
  }
  return true;
}

} // namespace vorlik::ui
