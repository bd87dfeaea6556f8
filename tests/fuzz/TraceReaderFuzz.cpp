// The trace reader on any bytes: it never crashes, and what it accepts is a trace that the
// writer gives back as it was read (once written, the same bytes read back the same), whose
// derived views (statistics, timeline, memory map, Russian and English lines) can be built.
// Read keeping one run and listing the others, it keeps the same run and lists every run
// where it stands; each run's check names a line of the text, and a complete run ends with
// all-finished.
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
  const std::size_t lines =
      static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  vorlik::trace::TraceReadOptions listing;
  listing.IndexRuns = true;
  const vorlik::trace::TraceReadResult listed = vorlik::trace::ReadJsonLines(text, listing);
  Check(listed.Ok(), "a trace read whole reads as a stream");
  Check(listed.Runs.size() == 1 && listed.Runs[0].Events == read.Runs[0].Events &&
            listed.Runs[0].Check == read.Runs[0].Check,
        "the first run is kept as it reads whole");
  Check(listed.Index.size() == read.Runs.size() && listed.RunCount == read.Runs.size(),
        "every run is listed");
  for (std::size_t i = 0; i < read.Runs.size() && i < listed.Index.size(); ++i) {
    const vorlik::trace::TraceRunEntry& entry = listed.Index[i];
    Check(entry.Info == read.Runs[i].Info && entry.Line == read.Runs[i].Line &&
              entry.Events == read.Runs[i].Events.size(),
          "a run is listed as it reads");
    Check(entry.Offset < text.size() && (entry.Offset == 0 || text[entry.Offset - 1] == '\n'),
          "a run is listed at the start of its line");
  }
  std::string written;
  for (const vorlik::trace::TraceFileRun& run : read.Runs) {
    Check(!run.Events.empty(), "every run has events");
    const vorlik::trace::RunCheck& check = run.Check;
    Check((check.Verdict == vorlik::trace::RunVerdict::Complete) == (check.Line == 0) &&
              check.Line <= lines && check.Problem.empty() == (check.Line == 0),
          "a fault's check names a line of the text");
    Check(check.Verdict != vorlik::trace::RunVerdict::Complete ||
              run.Events.back().Kind == vorlik::EventKind::AllFinished,
          "a complete run ends with all-finished");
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
    Check(stats.Totals.Lines == run.Events.size() + (run.Info.Variant ? 1 : 0),
          "one line per event, and a variant's model line");
    (void)timeline;
  }
  const vorlik::trace::TraceReadResult again = vorlik::trace::ReadJsonLines(written);
  Check(again.Ok(), "the written trace reads back");
  Check(again.Runs.size() == read.Runs.size(), "as many runs");
  for (std::size_t i = 0; i < read.Runs.size(); ++i) {
    Check(again.Runs[i].Info == read.Runs[i].Info, "the same run records");
    Check(again.Runs[i].Events == read.Runs[i].Events, "the same events");
    Check(again.Runs[i].Check.Verdict == read.Runs[i].Check.Verdict, "the same verdicts");
  }
  return 0;
}
