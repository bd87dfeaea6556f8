#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Trace.h"
#include "explore/Stepper.h"
#include "log/EventLog.h"
#include "trace/Csv.h"
#include "trace/Explain.h"
#include "trace/MemoryMap.h"
#include "trace/RunNumbering.h"
#include "trace/Stats.h"
#include "trace/Timeline.h"

namespace vorlik::explore {

/// The Russian line of event (its log line) as UTF-8, without its CR LF; scratch is where
/// the code page 1251 text is formatted.
void AppendRussianLineUtf8(std::string& out, const TraceEvent& event, EventLog& scratch);

/// The statistics CSV of a run (the header and its rows, in dialect) and its events as JSON
/// Lines (the run record and its events), as the runner writes them for that run alone.
std::string StatsCsv(const trace::RunStats& stats,
                     const trace::CsvDialect& dialect = trace::kRfc4180Csv);
std::string EventsJsonLines(const trace::RunInfo& info, std::span<const TraceEvent> events);

/// The run that an explorer shows, and everything derived from its events: statistics,
/// timeline, memory map, explanations, lines and exports. A quiz shows the run only through
/// a line (ShowThrough); then every view of the session is that of the run as if it had
/// ended there, and nothing after the line comes out of it. The derived views are made at
/// their first use and kept until the limit or the run changes. Not for use from two
/// threads at once.
class RunSession : public EventLines {
public:
  RunSession() = default;
  /// The run with its origin and events; shown whole.
  RunSession(trace::RunOrigin origin, std::vector<TraceEvent> events);
  RunSession(const RunSession&) = delete;
  RunSession& operator=(const RunSession&) = delete;
  ~RunSession() override;

  /// Replaces the run; shown whole.
  void SetRun(trace::RunOrigin origin, std::vector<TraceEvent> events);
  /// No run: nothing is shown.
  void Clear();
  bool HasRun() const { return HasRun_; }

  const trace::RunOrigin& Origin() const { return Origin_; }
  const trace::RunInfo& Info() const { return Origin_.Info; }

  /// Shows the run through its first lines lines (one per event; clamped to the run), or
  /// whole for none.
  void ShowThrough(std::optional<std::size_t> lines);
  /// True while part of the run is hidden.
  bool Limited() const { return Shown_ < Events_.size(); }
  /// The number of events of the whole run: not shown while Limited, for the owner of the
  /// limit (the quiz), never for a view.
  std::size_t WholeSize() const { return Events_.size(); }

  /// The events shown: the first ShownThrough lines' events.
  std::span<const TraceEvent> Shown() const {
    return std::span<const TraceEvent>(Events_).first(Shown_);
  }
  std::size_t ShownSize() const { return Shown_; }

  /// The statistics and the timeline of the events shown.
  const trace::RunStats& Stats() const;
  const trace::Timeline& Timeline() const;
  /// The memory map after Shown()[0] to Shown()[index] (index clamped to the shown events);
  /// null when none is shown. Steps from the last map asked for (checkpointed).
  const trace::MemoryMap* MapAfter(std::size_t index) const;
  /// Why Shown()[index] happened, in lang; empty when index is not shown. The explanations
  /// know only the events shown.
  std::string Explain(std::size_t index, trace::Language lang) const;

  /// The English and the Russian (UTF-8) line of Shown()[index], without a line end;
  /// nothing when index is not shown.
  void AppendEnglish(std::size_t index, std::string& out) const override;
  void AppendRussian(std::size_t index, std::string& out) const override;

  /// The exports of the events shown: the statistics CSV (header and rows) and the events as
  /// JSON Lines (the run record and its events), as the runner writes them for that run.
  std::string StatsCsv() const;
  std::string EventsJsonLines() const;
  /// The part of the run's log (its bytes, one line per event) through the lines shown.
  std::string_view ShownLog(std::string_view log) const;

private:
  void Invalidate();

  bool HasRun_ = false;
  trace::RunOrigin Origin_;
  std::vector<TraceEvent> Events_;
  std::size_t Shown_ = 0;
  mutable std::optional<trace::RunStats> Stats_;
  mutable std::optional<trace::Timeline> Timeline_;
  mutable std::unique_ptr<trace::MemoryReplayer> Replayer_;
  mutable std::unique_ptr<trace::Explainer> Explainer_;
  mutable EventLog Scratch_; ///< a Russian line being formatted
};

} // namespace vorlik::explore
