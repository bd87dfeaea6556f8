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

constexpr Case kDefaults{1, {5, 500, 100, 16}};
constexpr Case kHeavy{vorlik::bench::kHeavySeed, vorlik::bench::kHeavy};

void RunCase(benchmark::State& state, const Case& c) {
  vorlik::SimContext ctx;
  vorlik::EventLog log;
  std::int64_t lines = 0;
  for (auto _ : state) {
    // Every iteration replays the same run from the same seed.
    ctx.Random.Seed(c.Seed);
    log.Clear();
    ctx.RunSimulation(c.Params, log);
    const std::string_view text = log.Text();
    benchmark::DoNotOptimize(text.data());
    lines += std::count(text.begin(), text.end(), '\n');
  }
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
  state.counters["lines/run"] = static_cast<double>(lines) /
                                static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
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
  std::int64_t lines = 0;
  for (auto _ : state) {
    log.Clear();
    ctx.RunSimulation(kHeavy.Params, log);
    const std::string_view text = log.Text();
    lines += std::count(text.begin(), text.end(), '\n');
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
