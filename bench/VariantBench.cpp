// A variant's run against the standard run of the same workload: the heavy run, played by the
// standard engine, and its recorded workload played by the variant engine under the standard
// policies and under others. The goal is a variant run within 1.5 times the standard.
#include <benchmark/benchmark.h>

#include "bench/HeavyRun.h"
#include "engine/SimContext.h"
#include "engine/Variant.h"
#include "engine/Workload.h"
#include "log/EventLog.h"

namespace {

using namespace vorlik;

void BM_Design_Heavy(benchmark::State& state) {
  SimContext ctx;
  EventLog log;
  for (auto _ : state) {
    ctx.Random.Seed(bench::kHeavySeed);
    log.Clear();
    ctx.RunSimulation(bench::kHeavy, log);
    benchmark::DoNotOptimize(log.Text().data());
  }
}

void VariantCase(benchmark::State& state, const Model& model) {
  const Workload work = RecordWorkload(bench::kHeavySeed, bench::kHeavy);
  VariantContext ctx;
  EventLog log;
  for (auto _ : state) {
    log.Clear();
    ctx.Run(work, model, &log);
    benchmark::DoNotOptimize(log.Text().data());
  }
}

void BM_Variant_DesignPolicies_Heavy(benchmark::State& state) {
  VariantCase(state, Model{});
}

void BM_Variant_SrtfSoundBest_Heavy(benchmark::State& state) {
  Model m;
  m.Sched = Scheduler::Srtf;
  m.Dispatch = DispatchRule::Sound;
  m.Memory = MemoryRule::Sound;
  m.Fit = FitRule::Best;
  VariantCase(state, m);
}

void BM_Variant_FcfsSoundFirst_Heavy(benchmark::State& state) {
  Model m;
  m.Sched = Scheduler::Fcfs;
  m.Memory = MemoryRule::Sound;
  VariantCase(state, m);
}

// What a variant's run costs the runner in all: the standard run without a log to record the
// workload, then the variant's run.
void BM_PlayRun_SrtfSoundBest_Heavy(benchmark::State& state) {
  Model m;
  m.Sched = Scheduler::Srtf;
  m.Memory = MemoryRule::Sound;
  m.Fit = FitRule::Best;
  SimContext ctx;
  EventLog log;
  for (auto _ : state) {
    ctx.Random.Seed(bench::kHeavySeed);
    log.Clear();
    PlayRun(ctx, bench::kHeavy, m, &log);
    benchmark::DoNotOptimize(log.Text().data());
  }
}

} // namespace

BENCHMARK(BM_Design_Heavy);
BENCHMARK(BM_Variant_DesignPolicies_Heavy);
BENCHMARK(BM_Variant_SrtfSoundBest_Heavy);
BENCHMARK(BM_Variant_FcfsSoundFirst_Heavy);
BENCHMARK(BM_PlayRun_SrtfSoundBest_Heavy);
BENCHMARK_MAIN();
