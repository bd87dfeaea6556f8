// Times the runner's trace outputs on the heavy run, as `vorlik-cli --events /dev/null`
// (and --stats, --totals) make them: the run with its observer, the records and rows, and
// the writes. Reports events per second.
#include <algorithm>
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/HeavyRun.h"
#include "cli/Options.h"
#include "cli/TraceExports.h"
#include "engine/SimContext.h"
#include "log/EventLog.h"

namespace {

using vorlik::bench::kHeavy;
using vorlik::bench::kHeavySeed;

void RunExports(benchmark::State& state, void (*set)(vorlik::cli::Options&)) {
  vorlik::cli::Options o;
  o.Params = kHeavy;
  set(o);
  vorlik::cli::TraceExports exports(o, kHeavySeed);
  exports.Open();
  vorlik::SimContext ctx;
  vorlik::EventLog log;
  std::string text;
  std::uint32_t run = 0;
  for (auto _ : state) {
    // One random sequence, as --runs K plays it.
    log.Clear();
    ctx.RunSimulation(kHeavy, log, exports.BeginRun());
    text.clear();
    exports.EndRun(++run, text);
  }
  // The same runs again, untimed and without the exports, to count their events (one per
  // line of the log).
  vorlik::SimContext replay;
  std::int64_t events = 0;
  for (std::uint32_t i = 0; i < run; ++i) {
    log.Clear();
    replay.RunSimulation(kHeavy, log);
    events += static_cast<std::int64_t>(std::count(log.Text().begin(), log.Text().end(), '\n'));
  }
  state.counters["events/s"] =
      benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsRate);
}

void BM_Runner_Heavy_NoTrace(benchmark::State& state) {
  RunExports(state, [](vorlik::cli::Options&) {});
}
void BM_Runner_Heavy_EventsToDevNull(benchmark::State& state) {
  RunExports(state, [](vorlik::cli::Options& o) { o.Events = "/dev/null"; });
}
void BM_Runner_Heavy_AllFilesToDevNull(benchmark::State& state) {
  RunExports(state, [](vorlik::cli::Options& o) {
    o.Events = "/dev/null";
    o.Stats = "/dev/null";
    o.Totals = "/dev/null";
  });
}

} // namespace

BENCHMARK(BM_Runner_Heavy_NoTrace);
BENCHMARK(BM_Runner_Heavy_EventsToDevNull);
BENCHMARK(BM_Runner_Heavy_AllFilesToDevNull);
BENCHMARK_MAIN();
