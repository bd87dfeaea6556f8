/*
 * Converts a finished run's log and events into the form the views read, doing the text,
 * statistics and timeline work once up front.
 */
#include "ui/explorer/ExplorerRun.h"

#include <string>

#include "log/Cp1251.h"
#include "trace/English.h"

namespace vorlik::ui {

QStringList SplitLogLines(std::string_view cp1251) {
  QStringList lines;
  std::string utf8;
  while (!cp1251.empty()) {
    // With no CR LF left, crlf is npos and substr takes the whole rest. "a\r\nb\r\n" gives "a" and
    // "b" with no empty third line, since the loop stops at empty input.
    const std::size_t crlf = cp1251.find("\r\n");
    utf8.clear();
    AppendCp1251AsUtf8(cp1251.substr(0, crlf), utf8);
    lines.append(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    if (crlf == std::string_view::npos) {
      break;
    }
    cp1251.remove_prefix(crlf + 2);
  }
  return lines;
}

ExplorerRun MakeExplorerRun(const trace::RunOrigin& origin, std::vector<TraceEvent> events,
                            std::string_view logText) {
  ExplorerRun run;
  run.Origin = origin;
  run.Events = std::move(events);
  run.Russian = SplitLogLines(logText);
  run.English.reserve(static_cast<qsizetype>(run.Events.size()));
  std::string line;
  for (std::size_t i = 0; i < run.Events.size(); ++i) {
    line.clear();
    trace::AppendEnglishLine(line, run.Events[i]);
    run.English.append(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
    if (run.Events[i].Kind == EventKind::Turn) {
      run.Turns.push_back(i);
    }
  }
  // The events must be read from run.Events here; the parameter was moved from above.
  run.Stats = trace::ComputeStats(origin.Info, run.Events);
  run.Timeline = trace::BuildTimeline(origin.Info.Params.MemorySize, run.Events);
  return run;
}

} // namespace vorlik::ui
