/*
 * Turns one run's events into what the explorer displays: a Russian and an English text per event,
 * the indexes of its turns, and the statistics and timeline computed from the same events.
 */
#include "ui/explorer/ExplorerRun.h"

#include <string>
#include <string_view>

#include "explore/RunSession.h"
#include "log/EventLog.h"
#include "trace/English.h"

namespace vorlik::ui {

ExplorerRun MakeExplorerRun(const trace::RunOrigin& origin, std::vector<TraceEvent> events) {
  ExplorerRun run;
  run.Origin = origin;
  // The parameter is moved from here, so everything below must read run.Events.
  run.Events = std::move(events);
  run.Russian.reserve(static_cast<qsizetype>(run.Events.size()));
  run.English.reserve(static_cast<qsizetype>(run.Events.size()));
  std::string line;
  EventLog russian;
  for (std::size_t i = 0; i < run.Events.size(); ++i) {
    line.clear();
    explore::AppendRussianLineUtf8(line, run.Events[i], russian);
    run.Russian.append(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    line.clear();
    trace::AppendEnglishLine(line, run.Events[i]);
    run.English.append(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
    // The loop runs upwards, so Turns stays ascending: turns at events 1 and 3 give {1, 3}.
    if (run.Events[i].Kind == EventKind::Turn) {
      run.Turns.push_back(i);
    }
  }
  run.Stats = trace::ComputeStats(origin.Info, run.Events);
  run.Timeline = trace::BuildTimeline(origin.Info.Params.MemorySize, run.Events);
  return run;
}

} // namespace vorlik::ui
