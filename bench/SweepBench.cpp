// Times a sweep played in process on J threads, as `vorlik-cli --sweep` plays it: every run
// with its observer and statistics, the totals rows made and the summary computed (the files
// themselves left out). Reports runs per second; the scaling table compares them across J.
// Two sweeps: the lab's memory sweep, and the four schedulers on the same workloads.
//
//   build/bench/vorlik-bench-sweep                      # J = 1, 2, 4, 8 and every core
//   build/bench/vorlik-bench-sweep --benchmark_repetitions=3
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <thread>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "trace/SweepRunner.h"

namespace {

/// Counts what a sweep reports and keeps nothing.
class Discard : public vorlik::trace::SweepSink {
public:
  void Rows(std::string_view csv) override { Bytes += csv.size(); }
  void Point(const vorlik::trace::PointSummary& p) override { Points += p.Runs; }
  std::uint64_t Bytes = 0;
  std::uint64_t Points = 0;
};

/// The classic lab's sweep, memory from 10 to 200 KB, with the default other parameters:
/// 20 points of 1,000 seeds, 20,000 runs.
vorlik::trace::SweepPlan LabPlan() {
  vorlik::trace::SweepPlan plan;
  plan.Grid = vorlik::trace::ParseSweepGrid("m=10:200:10").Grid;
  plan.FirstSeed = 1;
  plan.Seeds = 1000;
  return plan;
}

/// The four schedulers on the same 1,000 workloads (default parameters): 4 points of 1,000
/// seeds, each run the standard run of its seed recorded and its workload played again. The
/// goal: under a second on every core.
vorlik::trace::SweepPlan SchedulerPlan() {
  vorlik::trace::SweepPlan plan;
  plan.Grid = vorlik::trace::ParseSweepGrid("scheduler=rr,fcfs,sjf,srtf").Grid;
  plan.FirstSeed = 1;
  plan.Seeds = 1000;
  return plan;
}

/// The CPU time of every thread of the process so far, in seconds.
double ProcessCpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// runs/s is the figure of the scaling table; cpu_us/run, the CPU of all threads per run,
// stays flat while the threads do not hinder one another, so on a machine shared with other
// work it tells contention from a lack of free cores.
void SweepCase(benchmark::State& state, const vorlik::trace::SweepPlan& plan) {
  const vorlik::trace::SweepControl control{.Jobs = static_cast<unsigned>(state.range(0)),
                                            .TotalsRows = true};
  std::uint64_t runs = 0;
  const double cpu = ProcessCpuSeconds();
  for (auto _ : state) {
    Discard sink;
    vorlik::trace::PlaySweep(plan, control, sink);
    benchmark::DoNotOptimize(sink.Bytes);
    runs += sink.Points;
  }
  state.counters["runs/s"] =
      benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kIsRate);
  state.counters["cpu_us/run"] = (ProcessCpuSeconds() - cpu) * 1e6 / static_cast<double>(runs);
}

void BM_Sweep_Lab(benchmark::State& state) {
  SweepCase(state, LabPlan());
}

void BM_Sweep_Schedulers(benchmark::State& state) {
  SweepCase(state, SchedulerPlan());
}

void Jobs(benchmark::internal::Benchmark* b) {
  const unsigned all = std::max(1u, std::thread::hardware_concurrency());
  for (const unsigned j : {1u, 2u, 4u, 8u}) {
    if (j < all) {
      b->Arg(j);
    }
  }
  b->Arg(all);
}

} // namespace

// Real time: the work is on the pool's threads, not on the one that times it.
BENCHMARK(BM_Sweep_Lab)->Apply(Jobs)->ArgName("jobs")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sweep_Schedulers)
    ->Apply(Jobs)
    ->ArgName("jobs")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
