#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "engine/SimContext.h"
#include "engine/Trace.h"
#include "trace/Csv.h"
#include "trace/Stats.h"
#include "trace/Sweep.h"

/// The sweep engine that the runner and the window share: it plays every run of a sweep on
/// a pool of threads and hands the results on in grid and seed order. Standard library
/// only.
namespace vorlik::trace {

/// What a sweep plays: at each point of Grid (Base's other parameters, Policy's other
/// policies), Seeds runs, seeded FirstSeed, FirstSeed + 1, ... modulo 2^32. Each is run 1
/// after its seed, so that `vorlik-cli --seed S` with the point's parameters and model
/// replays it.
struct SweepPlan {
  SweepGrid Grid;
  SimParams Base;
  Model Policy;
  std::uint32_t FirstSeed = 0;
  std::uint32_t Seeds = 100; ///< 1 or more

  std::uint64_t RunCount() const { return static_cast<std::uint64_t>(Grid.PointCount()) * Seeds; }
};

/// True when the files of plan carry the model's columns: when it sweeps a policy or a point
/// plays a model other than the standard one. A sweep of the standard model alone writes
/// the files it always wrote.
bool SweepShowsModels(const SweepPlan& plan);

/// One simulation's worth of storage, reused from run to run by one thread. A sweep's runs
/// write no text: only their events are recorded.
struct SweepWorkspace {
  SimContext Context;
  TraceRecorder Recorder;
  RunStats Stats;
};

/// Plays run 1 after seed with params under model in w and leaves its statistics in w.Stats.
void PlaySweepRun(SweepWorkspace& w, const SimParams& params, std::uint32_t seed,
                  const Model& model = {});

/// Receives a sweep's results, always on the thread that called PlaySweep, in order.
class SweepSink {
public:
  virtual ~SweepSink() = default;
  /// The totals CSV rows of consecutive runs (the next ones in grid and seed order), as
  /// AppendTotalsCsvRow writes them (with the model's columns when SweepShowsModels); called
  /// only when SweepControl::TotalsRows is set.
  virtual void Rows(std::string_view csv) { (void)csv; }
  /// A point whose runs are all played.
  virtual void Point(const PointSummary& point) { (void)point; }
  /// runs of the plan's RunCount are done; called after each batch of them.
  virtual void Progress(std::uint64_t runs) { (void)runs; }
  /// Called once, before any other call, when every thread of the pool has started: a front
  /// end that held signals back while the threads were made (so that they reach its own
  /// thread only) may take them again here.
  virtual void Started() {}
};

/// How PlaySweep plays.
struct SweepControl {
  unsigned Jobs = 1;                ///< threads that play runs, 1 or more
  bool TotalsRows = false;          ///< make the totals rows for SweepSink::Rows
  CsvDialect Dialect = kRfc4180Csv; ///< of the totals rows
  /// Checked between runs: once true, PlaySweep stops within a run's time on each thread.
  const std::atomic<bool>* Cancel = nullptr;
};

/// Plays plan on control.Jobs threads and reports to sink. The results are the same for
/// every number of threads, and memory does not grow with the number of runs: the threads
/// play ahead of the reports by a few batches only. Returns false when cancelled. An
/// exception from a run (std::bad_alloc) or from sink stops every thread and propagates.
bool PlaySweep(const SweepPlan& plan, const SweepControl& control, SweepSink& sink);

} // namespace vorlik::trace
