// The trace reader on any bytes: it never crashes, and what it accepts is a trace that the
// writer gives back as it was read (once written, the same bytes read back the same), whose
// derived views (statistics, timeline, memory map, Russian and English lines) can be built.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/TraceText.h"
#include "log/EventLog.h"
#include "tests/fuzz/FuzzSupport.h"
#include "trace/English.h"
#include "trace/JsonLines.h"
#include "trace/JsonLinesReader.h"
#include "trace/MemoryMap.h"
#include "trace/Stats.h"
#include "trace/Timeline.h"

using vorlik::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const vorlik::trace::TraceReadResult read = vorlik::trace::ReadJsonLines(text);
  if (!read.Ok()) {
    Check(read.Runs.empty(), "a refused trace gives no run");
    Check(read.ErrorLine <=
              static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1,
          "the fault's line is in the text");
    return 0;
  }
  std::string written;
  for (const vorlik::trace::TraceFileRun& run : read.Runs) {
    Check(!run.Events.empty(), "every run has events");
    vorlik::trace::AppendJsonLines(written, run.Info, run.Events);
    const vorlik::trace::RunStats stats = vorlik::trace::ComputeStats(run.Info, run.Events);
    const vorlik::trace::Timeline timeline =
        vorlik::trace::BuildTimeline(run.Info.Params.MemorySize, run.Events);
    vorlik::trace::MemoryReplayer replayer(run.Events);
    replayer.SeekTo(run.Events.size() - 1);
    replayer.SeekTo(0);
    vorlik::EventLog log;
    std::string english;
    for (const vorlik::TraceEvent& e : run.Events) {
      vorlik::AppendRussianLine(log, e);
      vorlik::trace::AppendEnglishLine(english, e);
    }
    Check(stats.Totals.Lines == run.Events.size(), "one line per event");
    (void)timeline;
  }
  const vorlik::trace::TraceReadResult again = vorlik::trace::ReadJsonLines(written);
  Check(again.Ok(), "the written trace reads back");
  Check(again.Runs.size() == read.Runs.size(), "as many runs");
  for (std::size_t i = 0; i < read.Runs.size(); ++i) {
    Check(again.Runs[i].Info == read.Runs[i].Info, "the same run records");
    Check(again.Runs[i].Events == read.Runs[i].Events, "the same events");
  }
  return 0;
}
