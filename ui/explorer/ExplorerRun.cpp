#include "ui/explorer/ExplorerRun.h"

#include <string>
#include <string_view>

#include "engine/TraceText.h"
#include "log/Cp1251.h"
#include "log/EventLog.h"
#include "trace/English.h"

namespace vorlik::ui {

ExplorerRun MakeExplorerRun(const trace::RunOrigin& origin, std::vector<TraceEvent> events) {
  ExplorerRun run;
  run.Origin = origin;
  run.Events = std::move(events);
  run.Russian.reserve(static_cast<qsizetype>(run.Events.size()));
  run.English.reserve(static_cast<qsizetype>(run.Events.size()));
  std::string line;
  EventLog russian;
  for (std::size_t i = 0; i < run.Events.size(); ++i) {
    russian.Clear();
    AppendRussianLine(russian, run.Events[i]);
    std::string_view cp1251 = russian.Text();
    if (cp1251.ends_with("\r\n")) {
      cp1251.remove_suffix(2);
    }
    line.clear();
    AppendCp1251AsUtf8(cp1251, line);
    run.Russian.append(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    line.clear();
    trace::AppendEnglishLine(line, run.Events[i]);
    run.English.append(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
    if (run.Events[i].Kind == EventKind::Turn) {
      run.Turns.push_back(i);
    }
  }
  run.Stats = trace::ComputeStats(origin.Info, run.Events);
  run.Timeline = trace::BuildTimeline(origin.Info.Params.MemorySize, run.Events);
  return run;
}

} // namespace vorlik::ui
