// Times the runs of `vorlik-cli --runs K` on the heavy sequence (seed 3790209704, -n 50
// -d 41 -m 10 -s 9), as the runner plays the runs before the last: without their text, and
// with the trace outputs of `--events /dev/null` (and --stats, --totals): the run with its
// observer, the records and rows, and the writes; and with the text, as --print needs it.
// Reports events per second.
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

void RunExports(benchmark::State& state, void (*set)(vorlik::cli::Options&), bool withText) {
  vorlik::cli::Options o;
  o.Params = kHeavy;
  set(o);
  vorlik::cli::TraceExports exports(o, kHeavySeed);
  exports.Open();
  vorlik::SimContext ctx;
  ctx.Random.Seed(kHeavySeed);
  vorlik::EventLog log;
  std::string text;
  std::uint32_t run = 0;
  for (auto _ : state) {
    // One random sequence, as --runs K plays it.
    if (withText) {
      log.Clear();
      ctx.RunSimulation(kHeavy, log, exports.BeginRun());
      benchmark::DoNotOptimize(log.Text().data());
    } else {
      ctx.RunWithoutLog(kHeavy, exports.BeginRun());
    }
    text.clear();
    exports.EndRun(++run, text);
  }
  // The same runs again, untimed and without the exports, to count their events (one per
  // line of the log).
  vorlik::SimContext replay;
  replay.Random.Seed(kHeavySeed);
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
  RunExports(
      state, [](vorlik::cli::Options&) {}, false);
}
// The Russian text that --print formats, for comparison (it is not printed here).
void BM_Runner_Heavy_WithText(benchmark::State& state) {
  RunExports(
      state, [](vorlik::cli::Options&) {}, true);
}
void BM_Runner_Heavy_Totals(benchmark::State& state) {
  RunExports(
      state, [](vorlik::cli::Options& o) { o.Totals = "/dev/null"; }, false);
}
void BM_Runner_Heavy_EventsToDevNull(benchmark::State& state) {
  RunExports(
      state, [](vorlik::cli::Options& o) { o.Events = "/dev/null"; }, false);
}
void BM_Runner_Heavy_AllFilesToDevNull(benchmark::State& state) {
  RunExports(
      state,
      [](vorlik::cli::Options& o) {
        o.Events = "/dev/null";
        o.Stats = "/dev/null";
        o.Totals = "/dev/null";
      },
      false);
}

} // namespace

BENCHMARK(BM_Runner_Heavy_NoTrace);
BENCHMARK(BM_Runner_Heavy_WithText);
BENCHMARK(BM_Runner_Heavy_Totals);
BENCHMARK(BM_Runner_Heavy_EventsToDevNull);
BENCHMARK(BM_Runner_Heavy_AllFilesToDevNull);
BENCHMARK_MAIN();
