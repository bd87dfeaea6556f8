#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "trace/Csv.h"
#include "trace/Stats.h"
#include "trace/Sweep.h"
#include "trace/SweepPlay.h"

/// The sweep engine that the runner and the window share: it plays every run of a sweep on
/// a pool of threads and hands the results on in grid and seed order. Standard library
/// only.
namespace vorlik::trace {

/// Receives a sweep's results, always on the thread that called PlaySweep, in order.
class SweepSink {
public:
  virtual ~SweepSink() = default;
  /// The totals CSV rows of consecutive runs (the next ones in grid and seed order), as
  /// AppendTotalsCsvRow writes them; called only when SweepControl::TotalsRows is set.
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
