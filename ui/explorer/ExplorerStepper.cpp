/*
 * Answers stepping and find requests over the rows that a proxy model lets through, by keeping an
 * explore::Stepper in line with them. The proxy's signals and SetRun only set Dirty_; each query
 * goes through Synced, which rebuilds the stepper if it is dirty and then passes the request on. A
 * burst of row changes therefore costs one rebuild, at the next query.
 */
#include "ui/explorer/ExplorerStepper.h"

#include <vector>

#include <QAbstractProxyModel>

namespace vorlik::ui {

ExplorerStepper::ExplorerStepper(const QAbstractProxyModel& shown) : Shown_(shown) {
  const auto dirty = [this] { Dirty_ = true; };
  Connections_[0] = QObject::connect(&Shown_, &QAbstractItemModel::modelReset, dirty);
  Connections_[1] = QObject::connect(&Shown_, &QAbstractItemModel::rowsInserted, dirty);
  Connections_[2] = QObject::connect(&Shown_, &QAbstractItemModel::rowsRemoved, dirty);
  Connections_[3] = QObject::connect(&Shown_, &QAbstractItemModel::layoutChanged, dirty);
  Connections_[4] = QObject::connect(&Shown_, &QAbstractItemModel::rowsMoved, dirty);
  Connections_[5] = QObject::connect(&Shown_, &QAbstractProxyModel::sourceModelChanged, dirty);
}

// The connected lambdas capture this and have no receiver object to end them, so they must be cut
// here, or a later proxy signal would write to a destroyed stepper.
ExplorerStepper::~ExplorerStepper() {
  for (const QMetaObject::Connection& c : Connections_) {
    QObject::disconnect(c);
  }
}

// Lines_ holds a plain pointer into the run that Run_ keeps alive, so the two must change
// together.
void ExplorerStepper::SetRun(std::shared_ptr<const ExplorerRun> run) {
  Run_ = std::move(run);
  Lines_.Run = Run_.get();
  Dirty_ = true;
}

void ExplorerStepper::Lines::AppendEnglish(std::size_t index, std::string& out) const {
  out += Run->English[static_cast<qsizetype>(index)].toStdString();
}

void ExplorerStepper::Lines::AppendRussian(std::size_t index, std::string& out) const {
  out += Run->Russian[static_cast<qsizetype>(index)].toStdString();
}

const explore::Stepper& ExplorerStepper::Synced() const {
  const QAbstractItemModel* source = Shown_.sourceModel();
  const int rows = Shown_.rowCount();
  // A run's events are stepped only while the proxy shows that run's rows.
  const bool runShown = Run_ != nullptr && source != nullptr &&
                        static_cast<std::size_t>(source->rowCount()) == Run_->Events.size();
  if (!Dirty_) {
    return Stepper_;
  }
  Dirty_ = false;
  // While the row counts differ, say 100 source rows for 120 events, a row can't stand for an
  // event index, so the stepper gets no events.
  if (!runShown) {
    Stepper_.SetRun({}, nullptr);
    return Stepper_;
  }
  Stepper_.SetRun(Run_->Events, &Lines_);
  if (rows == source->rowCount()) {
    return Stepper_; // every event is shown
  }
  // If the filter accepts source rows 0, 3 and 4, this becomes {0, 3, 4}: position is the proxy
  // row, value is the event index.
  std::vector<std::size_t> shown;
  shown.reserve(static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    shown.push_back(static_cast<std::size_t>(Shown_.mapToSource(Shown_.index(row, 0)).row()));
  }
  Stepper_.SetShown(std::move(shown));
  return Stepper_;
}

int ExplorerStepper::ShownCount() const {
  return static_cast<int>(Synced().ShownCount());
}

// proxyRow must lie in 0 to ShownCount() - 1; a negative one would turn into a huge index in the
// cast.
std::size_t ExplorerStepper::ShownEvent(int proxyRow) const {
  return Synced().ShownEvent(static_cast<std::size_t>(proxyRow));
}

// With events {0, 3, 4} shown, index 1 gives row 1 and index 5 gives 3, the shown count.
int ExplorerStepper::ShownLowerBound(std::size_t index) const {
  return static_cast<int>(Synced().ShownLowerBound(index));
}

std::optional<std::size_t> ExplorerStepper::Step(std::optional<std::size_t> selected,
                                                 int delta) const {
  return Synced().Step(selected, delta);
}

std::optional<std::size_t> ExplorerStepper::StepTurn(std::optional<std::size_t> selected,
                                                     int delta) const {
  return Synced().StepTurn(selected, delta);
}

std::optional<std::size_t> ExplorerStepper::First() const {
  return Synced().First();
}

std::optional<std::size_t> ExplorerStepper::Last() const {
  return Synced().Last();
}

// The needle becomes UTF-8, the encoding in which Lines appends the texts.
std::optional<std::size_t> ExplorerStepper::Find(std::optional<std::size_t> selected,
                                                 const QString& needle, bool forward) const {
  return Synced().Find(selected, needle.toStdString(), forward);
}

} // namespace vorlik::ui
