/*
 * Answers where the selection should go when moving through the filtered events. A position is
 * either an event index or a proxy row: Step and Find turn the selected event into a row by binary
 * search, move in rows and map the result back to an event. Turn steps work the other way, walking
 * the run's turn list and testing each turn against the filter. The proxy and Run_ must describe
 * the same run, as event indexes are used for both.
 */
#include "ui/explorer/ExplorerStepper.h"

#include <algorithm>

#include <QAbstractProxyModel>

namespace vorlik::ui {

int ExplorerStepper::ShownCount() const {
  return Shown_.rowCount();
}

std::size_t ExplorerStepper::ShownEvent(int proxyRow) const {
  return static_cast<std::size_t>(Shown_.mapToSource(Shown_.index(proxyRow, 0)).row());
}

int ExplorerStepper::ShownLowerBound(std::size_t index) const {
  // The filter keeps the events' order, so the shown rows are sorted by event.
  int low = 0;
  // high starts at the count, which is therefore the answer when no shown event is at or after
  // index.
  int high = ShownCount();
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (ShownEvent(mid) < index) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low;
}

bool ExplorerStepper::IsShown(std::size_t event) const {
  const QAbstractItemModel* source = Shown_.sourceModel();
  // mapFromSource gives an invalid index for a row the filter hides.
  return source != nullptr &&
         Shown_.mapFromSource(source->index(static_cast<int>(event), 0)).isValid();
}

std::optional<std::size_t> ExplorerStepper::Step(std::optional<std::size_t> selected,
                                                 int delta) const {
  const int count = ShownCount();
  if (Run_ == nullptr || count == 0) {
    return std::nullopt;
  }
  if (!selected) {
    return ShownEvent(0);
  }
  const int at = ShownLowerBound(*selected);
  const bool onShown = at < count && ShownEvent(at) == *selected;
  int target;
  // A selection the filter hides lies between rows at - 1 and at. With events 2, 5 and 9 shown and
  // 6 selected, at is 2: +1 counts from row 1 and gives event 9, -1 gives row 1, event 5.
  if (delta > 0) {
    target = (onShown ? at : at - 1) + delta;
  } else {
    target = at + delta;
  }
  return ShownEvent(std::clamp(target, 0, count - 1));
}

std::optional<std::size_t> ExplorerStepper::StepTurn(std::optional<std::size_t> selected,
                                                     int delta) const {
  if (Run_ == nullptr || Run_->Turns.empty()) {
    return std::nullopt;
  }
  const std::size_t from = selected.value_or(0);
  const std::vector<std::size_t>& turns = Run_->Turns;
  if (delta > 0) {
    for (auto it = std::upper_bound(turns.begin(), turns.end(), from); it != turns.end(); ++it) {
      if (IsShown(*it)) {
        return *it;
      }
    }
    return std::nullopt;
  }
  // This is the first turn at or after from, so stepping back before the test leaves out the
  // selected turn itself.
  auto it = std::lower_bound(turns.begin(), turns.end(), from);
  while (it != turns.begin()) {
    --it;
    if (IsShown(*it)) {
      return *it;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> ExplorerStepper::First() const {
  if (ShownCount() > 0) {
    return ShownEvent(0);
  }
  return std::nullopt;
}

std::optional<std::size_t> ExplorerStepper::Last() const {
  if (ShownCount() > 0) {
    return ShownEvent(ShownCount() - 1);
  }
  return std::nullopt;
}

std::optional<std::size_t> ExplorerStepper::Find(std::optional<std::size_t> selected,
                                                 const QString& needle, bool forward) const {
  const int count = ShownCount();
  if (Run_ == nullptr || needle.isEmpty() || count == 0) {
    return std::nullopt;
  }
  // Rows are searched from the one after the selection (or before it), around the end.
  int forwardFrom = 0;
  int backwardFrom = count - 1;
  if (selected) {
    const int at = ShownLowerBound(*selected);
    const bool onShown = at < count && ShownEvent(at) == *selected;
    forwardFrom = onShown ? at + 1 : at;
    backwardFrom = at - 1;
  }
  // Each shown row is tried once, a shown selection last. backwardFrom can be -1, and % keeps the
  // sign in C++: with 3 rows, -1 % 3 is -1, and adding 3 gives row 2.
  for (int k = 0; k < count; ++k) {
    const int row =
        forward ? (forwardFrom + k) % count : ((backwardFrom - k) % count + count) % count;
    const std::size_t event = ShownEvent(row);
    const qsizetype i = static_cast<qsizetype>(event);
    if (Run_->English[i].contains(needle, Qt::CaseInsensitive) ||
        Run_->Russian[i].contains(needle, Qt::CaseInsensitive)) {
      return event;
    }
  }
  return std::nullopt;
}

} // namespace vorlik::ui
