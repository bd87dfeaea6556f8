// Times whole runs with no display hook and no output file: the engine and the formatting
// of its lines alone. Reports log lines per second.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/HeavyRun.h"
#include "engine/SimContext.h"
#include "log/Cp1251.h"
#include "log/EventLog.h"

namespace {

struct Case {
  std::uint32_t Seed;
  vorlik::SimParams Params;
};

std::int64_t CountLines(std::string_view text) {
  return std::count(text.begin(), text.end(), '\n');
}

constexpr Case kDefaults{1, {5, 500, 100, 16}};
constexpr Case kHeavy{vorlik::bench::kHeavySeed, vorlik::bench::kHeavy};

// The lines of one run of c: counted once, outside the timed loop, so that the figures are
// the engine's alone.
std::int64_t LinesOfRun(const Case& c) {
  vorlik::SimContext ctx;
  vorlik::EventLog log;
  ctx.Random.Seed(c.Seed);
  ctx.RunSimulation(c.Params, log);
  return CountLines(log.Text());
}

void RunCase(benchmark::State& state, const Case& c) {
  vorlik::SimContext ctx;
  vorlik::EventLog log;
  for (auto _ : state) {
    // Every iteration replays the same run from the same seed.
    ctx.Random.Seed(c.Seed);
    log.Clear();
    ctx.RunSimulation(c.Params, log);
    benchmark::DoNotOptimize(log.Text().data());
  }
  const std::int64_t perRun = LinesOfRun(c);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(perRun * state.iterations()),
                                                 benchmark::Counter::kIsRate);
  state.counters["lines/run"] = static_cast<double>(perRun);
}

void BM_RunSimulation_Defaults(benchmark::State& state) {
  RunCase(state, kDefaults);
}
void BM_RunSimulation_Heavy(benchmark::State& state) {
  RunCase(state, kHeavy);
}

// Many heavy runs on one random sequence, as repeated runs of the runner make them.
void BM_RunSimulation_HeavySequence(benchmark::State& state) {
  vorlik::SimContext ctx;
  ctx.Random.Seed(kHeavy.Seed);
  vorlik::EventLog log;
  for (auto _ : state) {
    log.Clear();
    ctx.RunSimulation(kHeavy.Params, log);
    benchmark::DoNotOptimize(log.Text().data());
  }
  // The same runs again, untimed, to count their lines.
  vorlik::SimContext replay;
  replay.Random.Seed(kHeavy.Seed);
  std::int64_t lines = 0;
  for (std::int64_t i = 0; i < state.iterations(); ++i) {
    log.Clear();
    replay.RunSimulation(kHeavy.Params, log);
    lines += CountLines(log.Text());
  }
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}

// Conversion of a heavy run's log for display or printing.
void BM_Cp1251ToUtf8_HeavyLog(benchmark::State& state) {
  vorlik::SimContext ctx;
  ctx.Random.Seed(kHeavy.Seed);
  vorlik::EventLog log;
  ctx.RunSimulation(kHeavy.Params, log);
  std::vector<char> out(vorlik::Utf8MaxSize(log.Text().size()));
  for (auto _ : state) {
    benchmark::DoNotOptimize(vorlik::Cp1251ToUtf8(log.Text(), out.data()));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(log.Text().size()));
}

} // namespace

BENCHMARK(BM_Cp1251ToUtf8_HeavyLog);
BENCHMARK(BM_RunSimulation_Defaults);
BENCHMARK(BM_RunSimulation_Heavy);
BENCHMARK(BM_RunSimulation_HeavySequence);

BENCHMARK_MAIN();
