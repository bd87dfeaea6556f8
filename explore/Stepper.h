#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Trace.h"

namespace vorlik::explore {

/// The speeds that Play offers, in events per second, slowest first.
inline constexpr int kPlaySpeeds[] = {2, 10, 50, 250};
/// The speed Play starts with, and the one that any speed not offered falls back to.
inline constexpr int kDefaultPlaySpeed = 10;

/// The two lines of each event that find searches, UTF-8.
class EventLines {
public:
  virtual ~EventLines() = default;
  /// Append the English (the Russian) line of event index, without its line end.
  virtual void AppendEnglish(std::size_t index, std::string& out) const = 0;
  virtual void AppendRussian(std::size_t index, std::string& out) const = 0;
};

/// The filter of the event tables: events of one process (those that name it) and of one
/// kind; none: any.
struct EventFilter {
  std::optional<std::int32_t> Pid = {};
  std::optional<EventKind> Kind = {};

  bool Accepts(const TraceEvent& e) const {
    return (!Kind || e.Kind == *Kind) && (!Pid || (KindHasPid(e.Kind) && e.Pid == *Pid));
  }
  bool All() const { return !Pid && !Kind; }
};

/// The indices of the events that filter accepts, ascending.
std::vector<std::size_t> ShownEvents(std::span<const TraceEvent> events, const EventFilter& filter);

/// Stepping and find over the events that a filter shows. The shown events are a list of
/// ascending event indices; every move answers an event among them, so the selection never
/// lands on a hidden row. Each move answers the event to select from the selected one (none:
/// no selection), or none to leave the selection as it is; it selects nothing itself.
class Stepper {
public:
  /// The run's events (those shown through the limit: their kinds give the turns) and their
  /// lines; every event is shown until SetShown. Both must outlive the stepper's use of them
  /// (until the next SetRun); lines may be null (find then answers none).
  void SetRun(std::span<const TraceEvent> events, const EventLines* lines);
  /// The events that the filter shows, as indices of the run's events (sorted here; repeats
  /// and those past the run's end are dropped).
  void SetShown(std::vector<std::size_t> shown);
  /// Every event of the run is shown.
  void ShowAll();
  /// The events that filter accepts are shown.
  void SetFilter(const EventFilter& filter);

  /// The shown events: how many, and the event of one (row < ShownCount()).
  std::size_t ShownCount() const;
  std::size_t ShownEvent(std::size_t row) const;
  /// The first shown row whose event is at or after index (ShownCount when none).
  std::size_t ShownLowerBound(std::size_t index) const;
  bool IsShown(std::size_t index) const;

  /// delta shown events on from selected, clamped to the shown ones; from no selection (or
  /// a hidden one, for delta 0), the first shown event at or after it.
  std::optional<std::size_t> Step(std::optional<std::size_t> selected, int delta) const;
  /// The previous (delta < 0) or next shown turn event; none when there is none that way.
  std::optional<std::size_t> StepTurn(std::optional<std::size_t> selected, int delta) const;
  /// The first and the last shown event.
  std::optional<std::size_t> First() const;
  std::optional<std::size_t> Last() const;
  /// Find jumps: the next (or previous) shown event whose English or Russian line holds
  /// needle (UTF-8), ignoring the case of Latin and Cyrillic letters (FoldCase), from the one
  /// after (before) selected on and around the end; the selected event itself comes last.
  /// None when no shown event has it or needle is empty. Find never changes what is shown.
  std::optional<std::size_t> Find(std::optional<std::size_t> selected, std::string_view needle,
                                  bool forward) const;

private:
  std::span<const TraceEvent> Events_;
  const EventLines* Lines_ = nullptr;
  bool All_ = true;
  std::vector<std::size_t> Shown_;      ///< when !All_
  std::vector<std::size_t> ShownTurns_; ///< the shown turn events, ascending
};

} // namespace vorlik::explore
