#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <QString>
#include <QStringList>

#include "engine/Trace.h"
#include "trace/Stats.h"
#include "trace/Timeline.h"
#include "trace/RunNumbering.h"

namespace vorlik::ui {

/// One run as the explorer shows it: where it came from, its events, the texts of its log
/// lines and the views the trace library derives from the events. Events[i] is the event of
/// log line i + 1 (its seq).
struct ExplorerRun {
  trace::RunOrigin Origin;
  std::vector<TraceEvent> Events;
  QStringList Russian; ///< the log's lines without their CR LF
  QStringList English; ///< one English line per event
  trace::RunStats Stats;
  trace::Timeline Timeline;
  /// Indexes of the turn events, ascending (Page Up and Page Down step through them).
  std::vector<std::size_t> Turns;
};

/// The lines of a code page 1251 log, each without its CR LF.
QStringList SplitLogLines(std::string_view cp1251);

/// Builds the run for the explorer from its origin, its events and its log text (one line
/// per event).
ExplorerRun MakeExplorerRun(const trace::RunOrigin& origin, std::vector<TraceEvent> events,
                            std::string_view logText);

} // namespace vorlik::ui
