/*
 * Moves a selection through the events that a filter lets through, and finds text in their lines.
 * The visible events are either the whole run (All_, where a row is the event index) or the
 * ascending list Shown_; ShownCount, ShownEvent and ShownLowerBound hide that difference from the
 * moves. Step, StepTurn and Find return the event to select and leave the selection itself to the
 * caller. SetRun must come first, since a filter is applied to the events it stores.
 */
#include "explore/Stepper.h"

#include <algorithm>

#include "explore/TextFold.h"

namespace vorlik::explore {

std::vector<std::size_t> ShownEvents(std::span<const TraceEvent> events,
                                     const EventFilter& filter) {
  std::vector<std::size_t> shown;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (filter.Accepts(events[i])) {
      shown.push_back(i);
    }
  }
  return shown;
}

void Stepper::SetFilter(const EventFilter& filter) {
  if (filter.All()) {
    ShowAll();
    return;
  }
  SetShown(ShownEvents(Events_, filter));
}

void Stepper::SetRun(std::span<const TraceEvent> events, const EventLines* lines) {
  Events_ = events;
  Lines_ = lines;
  // The old Shown_ held indices into the previous events, so it is dropped here; a filter has to
  // be set again after a new run.
  ShowAll();
}

void Stepper::SetShown(std::vector<std::size_t> shown) {
  Shown_ = std::move(shown);
  // The moves search the list by halves: it must be ascending and without repeats.
  if (!std::is_sorted(Shown_.begin(), Shown_.end())) {
    std::sort(Shown_.begin(), Shown_.end());
  }
  // unique drops only neighbouring repeats, so it relies on the sort; indices past the end must go
  // before the loop below reads Events_[i].
  Shown_.erase(std::unique(Shown_.begin(), Shown_.end()), Shown_.end());
  std::erase_if(Shown_, [this](std::size_t i) { return i >= Events_.size(); });
  All_ = false;
  ShownTurns_.clear();
  for (const std::size_t i : Shown_) {
    if (Events_[i].Kind == EventKind::Turn) {
      ShownTurns_.push_back(i);
    }
  }
}

void Stepper::ShowAll() {
  All_ = true;
  Shown_.clear();
  ShownTurns_.clear();
  for (std::size_t i = 0; i < Events_.size(); ++i) {
    if (Events_[i].Kind == EventKind::Turn) {
      ShownTurns_.push_back(i);
    }
  }
}

std::size_t Stepper::ShownCount() const {
  return All_ ? Events_.size() : Shown_.size();
}

std::size_t Stepper::ShownEvent(std::size_t row) const {
  return All_ ? row : Shown_[row];
}

std::size_t Stepper::ShownLowerBound(std::size_t index) const {
  if (All_) {
    return std::min(index, Events_.size());
  }
  return static_cast<std::size_t>(std::lower_bound(Shown_.begin(), Shown_.end(), index) -
                                  Shown_.begin());
}

bool Stepper::IsShown(std::size_t index) const {
  const std::size_t at = ShownLowerBound(index);
  return at < ShownCount() && ShownEvent(at) == index;
}

std::optional<std::size_t> Stepper::Step(std::optional<std::size_t> selected, int delta) const {
  const std::size_t count = ShownCount();
  if (count == 0) {
    return std::nullopt;
  }
  if (!selected) {
    return ShownEvent(0);
  }
  // From a hidden selection, a step forward lands on the first shown event after it, and a
  // step back on the last one before it.
  const std::size_t at = ShownLowerBound(*selected);
  const bool onShown = at < count && ShownEvent(at) == *selected;
  const long long base = static_cast<long long>(at);
  long long target = 0;
  // With shown events 2, 5 and 9, hidden event 6 has lower bound row 2: +1 gives row 1 + 1 = 2,
  // event 9, and -1 gives row 1, event 5.
  if (delta > 0) {
    target = (onShown ? base : base - 1) + delta;
  } else {
    target = base + delta;
  }
  target = std::clamp(target, 0LL, static_cast<long long>(count) - 1);
  return ShownEvent(static_cast<std::size_t>(target));
}

std::optional<std::size_t> Stepper::StepTurn(std::optional<std::size_t> selected, int delta) const {
  if (ShownTurns_.empty()) {
    return std::nullopt;
  }
  const std::size_t from = selected.value_or(0);
  if (delta > 0) {
    // upper_bound here and lower_bound below leave out the selected turn itself: with turns 4 and
    // 9 and 4 selected, forward gives 9 and back gives none.
    const auto it = std::upper_bound(ShownTurns_.begin(), ShownTurns_.end(), from);
    return it == ShownTurns_.end() ? std::nullopt : std::optional<std::size_t>(*it);
  }
  const auto it = std::lower_bound(ShownTurns_.begin(), ShownTurns_.end(), from);
  return it == ShownTurns_.begin() ? std::nullopt : std::optional<std::size_t>(*(it - 1));
}

std::optional<std::size_t> Stepper::First() const {
  if (ShownCount() == 0) {
    return std::nullopt;
  }
  return ShownEvent(0);
}

std::optional<std::size_t> Stepper::Last() const {
  if (ShownCount() == 0) {
    return std::nullopt;
  }
  return ShownEvent(ShownCount() - 1);
}

std::optional<std::size_t> Stepper::Find(std::optional<std::size_t> selected,
                                         std::string_view needle, bool forward) const {
  const std::size_t count = ShownCount();
  const CaseInsensitiveMatcher matcher(needle);
  // An empty list must return here, as count - 1 would wrap and % count would divide by zero
  // below.
  if (Lines_ == nullptr || matcher.Empty() || count == 0) {
    return std::nullopt;
  }
  // Rows are searched from the one after the selection (or before it), around the end.
  std::size_t forwardFrom = 0;
  std::size_t backwardFrom = count - 1;
  if (selected) {
    const std::size_t at = ShownLowerBound(*selected);
    const bool onShown = at < count && ShownEvent(at) == *selected;
    forwardFrom = onShown ? at + 1 : at;
    backwardFrom = at == 0 ? count - 1 : at - 1;
  }
  std::string line;
  for (std::size_t k = 0; k < count; ++k) {
    // Adding count before the subtraction keeps the unsigned value from wrapping. With 4 rows and
    // row 2 selected, the rows go 3, 0, 1, 2 forward and 1, 0, 3, 2 backward.
    const std::size_t row =
        forward ? (forwardFrom + k) % count : (backwardFrom + count - k % count) % count;
    const std::size_t event = ShownEvent(row);
    line.clear();
    Lines_->AppendEnglish(event, line);
    if (matcher.Matches(line)) {
      return event;
    }
    line.clear();
    Lines_->AppendRussian(event, line);
    if (matcher.Matches(line)) {
      return event;
    }
  }
  return std::nullopt;
}

} // namespace vorlik::explore
