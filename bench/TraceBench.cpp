// The trace library over the heaviest run known (seed 3790209704; 50, 41, 10, 9): the
// statistics and the JSON Lines (written and read back) in events per second, the run's engine with
// and without an observer that records every event in lines per second, and the memory map's steps.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench/HeavyRun.h"
#include "engine/SimContext.h"
#include "engine/Trace.h"
#include "log/EventLog.h"
#include "trace/Csv.h"
#include "trace/English.h"
#include "trace/JsonLines.h"
#include "trace/JsonLinesReader.h"
#include "trace/MemoryMap.h"
#include "trace/Stats.h"
#include "trace/Timeline.h"

namespace {

const vorlik::trace::RunInfo kHeavy{1, vorlik::bench::kHeavySeed, vorlik::bench::kHeavy};

const std::vector<vorlik::TraceEvent>& HeavyEvents() {
  static const std::vector<vorlik::TraceEvent> events = [] {
    vorlik::SimContext ctx;
    ctx.Random.Seed(kHeavy.Seed);
    vorlik::EventLog log;
    vorlik::TraceRecorder recorder;
    ctx.RunSimulation(kHeavy.Params, log, &recorder);
    return recorder.Events;
  }();
  return events;
}

void EventsRate(benchmark::State& state, std::size_t events) {
  state.counters["events/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(events),
                         benchmark::Counter::kIsRate);
  state.counters["events/run"] = static_cast<double>(events);
}

void BM_Stats_Heavy(benchmark::State& state) {
  const auto& events = HeavyEvents();
  vorlik::trace::RunStats stats;
  for (auto _ : state) {
    vorlik::trace::ComputeStats(kHeavy, events, stats);
    benchmark::DoNotOptimize(stats.Totals);
  }
  EventsRate(state, events.size());
}

void BM_StatsCsv_Heavy(benchmark::State& state) {
  const auto& events = HeavyEvents();
  vorlik::trace::RunStats stats;
  std::string out;
  for (auto _ : state) {
    vorlik::trace::ComputeStats(kHeavy, events, stats);
    out.clear();
    vorlik::trace::AppendStatsCsvRows(out, stats);
    vorlik::trace::AppendTotalsCsvRow(out, stats);
    benchmark::DoNotOptimize(out.data());
  }
  EventsRate(state, events.size());
}

void BM_JsonLines_Heavy(benchmark::State& state) {
  const auto& events = HeavyEvents();
  std::string out;
  for (auto _ : state) {
    out.clear();
    vorlik::trace::AppendJsonLines(out, kHeavy, events);
    benchmark::DoNotOptimize(out.data());
  }
  EventsRate(state, events.size());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}

// Reading the run's events file back, as File > Open and vorlik --events do.
void BM_JsonLinesRead_Heavy(benchmark::State& state) {
  const auto& events = HeavyEvents();
  std::string text;
  vorlik::trace::AppendJsonLines(text, kHeavy, events);
  for (auto _ : state) {
    const vorlik::trace::TraceReadResult read = vorlik::trace::ReadJsonLines(text);
    benchmark::DoNotOptimize(read.Runs.data());
  }
  EventsRate(state, events.size());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// As the runner writes its events file: each run rendered into a buffer, then written.
void BM_JsonLinesToDevNull_Heavy(benchmark::State& state) {
  const auto& events = HeavyEvents();
  const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    state.SkipWithError("cannot open /dev/null");
    return;
  }
  std::string out;
  for (auto _ : state) {
    out.clear();
    vorlik::trace::AppendJsonLines(out, kHeavy, events);
    if (::write(fd, out.data(), out.size()) != static_cast<ssize_t>(out.size())) {
      state.SkipWithError("write failed");
      break;
    }
  }
  ::close(fd);
  EventsRate(state, events.size());
}

void BM_English_Heavy(benchmark::State& state) {
  const auto& events = HeavyEvents();
  std::string out;
  for (auto _ : state) {
    out.clear();
    vorlik::trace::AppendEnglishLog(out, events);
    benchmark::DoNotOptimize(out.data());
  }
  EventsRate(state, events.size());
}

void BM_Timeline_Heavy(benchmark::State& state) {
  const auto& events = HeavyEvents();
  for (auto _ : state) {
    benchmark::DoNotOptimize(vorlik::trace::BuildTimeline(kHeavy.Params.MemorySize, events));
  }
  EventsRate(state, events.size());
}

// The explorer's step: the map at an event one away from the last one shown.
void BM_MemoryMapStep_Heavy(benchmark::State& state) {
  const auto& events = HeavyEvents();
  vorlik::trace::MemoryReplayer replay(events);
  replay.SeekTo(events.size() - 1); // pass once, so that every checkpoint exists
  std::size_t i = 0;
  for (auto _ : state) {
    i = i + 1 == events.size() ? 0 : i + 1;
    replay.SeekTo(i);
    benchmark::DoNotOptimize(replay.Map().ResidentKb);
  }
}

// The worst single jump: back from the end to just before a checkpoint.
void BM_MemoryMapJumpBack_Heavy(benchmark::State& state) {
  const auto& events = HeavyEvents();
  vorlik::trace::MemoryReplayer replay(events);
  const std::size_t target = events.size() - 2;
  for (auto _ : state) {
    replay.SeekTo(events.size() - 1);
    replay.SeekTo(target - target % vorlik::trace::MemoryReplayer::kCheckpointEvery - 2);
    benchmark::DoNotOptimize(replay.Map().ResidentKb);
  }
}

void BM_MemoryMapFullReplay_Heavy(benchmark::State& state) {
  const auto& events = HeavyEvents();
  for (auto _ : state) {
    benchmark::DoNotOptimize(vorlik::trace::MemoryMapAt(events, events.size() / 2));
  }
  EventsRate(state, events.size() / 2);
}

/// Hears every event and keeps none: what the engine's reporting costs by itself.
class NullObserver final : public vorlik::TraceObserver {
public:
  void OnEvent(const vorlik::TraceEvent& event) override { benchmark::DoNotOptimize(&event); }
};

// The engine's heavy run with no observer, with one that keeps nothing and with a recorder;
// lines per second.
void RunEngine(benchmark::State& state, vorlik::TraceObserver* observer) {
  vorlik::SimContext ctx;
  vorlik::EventLog log;
  for (auto _ : state) {
    ctx.Random.Seed(kHeavy.Seed);
    log.Clear();
    if (auto* recorder = dynamic_cast<vorlik::TraceRecorder*>(observer)) {
      recorder->Events.clear(); // keeps its capacity, as a recorder reused from run to run
    }
    ctx.RunSimulation(kHeavy.Params, log, observer);
    benchmark::DoNotOptimize(log.Text().data());
  }
  const std::size_t lines = HeavyEvents().size();
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(lines),
                         benchmark::Counter::kIsRate);
}

void BM_Engine_Heavy_NoObserver(benchmark::State& state) {
  RunEngine(state, nullptr);
}
void BM_Engine_Heavy_NullObserver(benchmark::State& state) {
  NullObserver observer;
  RunEngine(state, &observer);
}
void BM_Engine_Heavy_Recorder(benchmark::State& state) {
  vorlik::TraceRecorder recorder;
  RunEngine(state, &recorder);
}
// A new recorder for every run, as the runner and the window make one.
void BM_Engine_Heavy_FreshRecorder(benchmark::State& state) {
  vorlik::SimContext ctx;
  vorlik::EventLog log;
  for (auto _ : state) {
    ctx.Random.Seed(kHeavy.Seed);
    log.Clear();
    vorlik::TraceRecorder recorder;
    ctx.RunSimulation(kHeavy.Params, log, &recorder);
    benchmark::DoNotOptimize(recorder.Events.data());
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()) *
                                                     static_cast<double>(HeavyEvents().size()),
                                                 benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_Stats_Heavy);
BENCHMARK(BM_StatsCsv_Heavy);
BENCHMARK(BM_JsonLines_Heavy);
BENCHMARK(BM_JsonLinesRead_Heavy);
BENCHMARK(BM_JsonLinesToDevNull_Heavy);
BENCHMARK(BM_English_Heavy);
BENCHMARK(BM_Timeline_Heavy);
BENCHMARK(BM_MemoryMapStep_Heavy);
BENCHMARK(BM_MemoryMapJumpBack_Heavy);
BENCHMARK(BM_MemoryMapFullReplay_Heavy);
BENCHMARK(BM_Engine_Heavy_NoObserver);
BENCHMARK(BM_Engine_Heavy_NullObserver);
BENCHMARK(BM_Engine_Heavy_Recorder);
BENCHMARK(BM_Engine_Heavy_FreshRecorder);

BENCHMARK_MAIN();
