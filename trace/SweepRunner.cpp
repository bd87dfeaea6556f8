#include "trace/SweepRunner.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Variant.h"
#include "trace/Csv.h"

namespace vorlik::trace {
namespace {

/// Runs per batch: enough that handing batches over costs little (with 64, threads already
/// spend much of their time waking one another), few enough that a batch of heavy runs is
/// quick, and that a small sweep still has a few batches for every thread.
constexpr std::uint64_t kMaxBatchRuns = 256;
constexpr std::uint64_t kMinBatchRuns = 8;
/// Batches in flight per thread, played ahead of the reports.
constexpr std::size_t kBatchesPerJob = 4;
/// How often a waiting reporter looks at the cancel flag.
constexpr auto kCancelPoll = std::chrono::milliseconds(10);

struct Batch {
  std::vector<RunTotals> Totals;
  std::string Rows;
  std::exception_ptr Error;
  bool Ready = false;
};

class Pool {
public:
  Pool(const SweepPlan& plan, const SweepControl& control)
      : Plan_(plan), Control_(control), Models_(SweepShowsModels(plan)), Runs_(plan.RunCount()),
        BatchRuns_(std::clamp<std::uint64_t>(Runs_ / (std::max(1u, control.Jobs) * 8ull),
                                             kMinBatchRuns, kMaxBatchRuns)),
        Batches_((Runs_ + BatchRuns_ - 1) / BatchRuns_),
        Slots_(std::max<std::size_t>(2, std::max(1u, control.Jobs) * kBatchesPerJob)) {}

  // Stops and joins the threads, whatever way the reporter leaves.
  ~Pool() {
    {
      std::lock_guard lock(Mutex_);
      Stop_ = true;
    }
    Room_.notify_all();
    for (std::thread& t : Threads_) {
      t.join();
    }
  }

  bool Play(SweepSink& sink) {
    for (unsigned j = 0; j < std::max(1u, Control_.Jobs); ++j) {
      Threads_.emplace_back([this] { Work(); });
    }
    sink.Started();
    const double t975 = Plan_.T975();
    PointAccumulator point;
    std::uint64_t run = 0;
    for (std::uint64_t b = 0; b < Batches_; ++b) {
      Batch& batch = Slots_[b % Slots_.size()];
      {
        std::unique_lock lock(Mutex_);
        while (!batch.Ready) {
          if (Cancelled()) {
            return false;
          }
          Ready_.wait_for(lock, kCancelPoll);
        }
      }
      if (batch.Error) {
        std::rethrow_exception(batch.Error);
      }
      if (Cancelled()) {
        return false;
      }
      if (Control_.TotalsRows) {
        sink.Rows(batch.Rows);
      }
      for (const RunTotals& totals : batch.Totals) {
        point.Add(totals);
        ++run;
        if (run % Plan_.Seeds == 0) {
          const std::uint32_t index = static_cast<std::uint32_t>(run / Plan_.Seeds - 1);
          PointSummary summary = PointSummary::From(index, Plan_.Grid.Point(Plan_.Base, index),
                                                    Plan_.FirstSeed, point, t975);
          summary.Policy = Plan_.Grid.PointModel(Plan_.Policy, index);
          sink.Point(summary);
          point = {};
        }
      }
      sink.Progress(run);
      {
        std::lock_guard lock(Mutex_);
        batch.Ready = false;
        ++Consumed_;
      }
      Room_.notify_all();
    }
    return true;
  }

private:
  bool Cancelled() const {
    return Control_.Cancel != nullptr && Control_.Cancel->load(std::memory_order_relaxed);
  }

  void Work() {
    // The workspace is large (the engine's event batch); it lives on the heap.
    const auto w = std::make_unique<SweepWorkspace>();
    for (;;) {
      std::uint64_t b = 0;
      {
        std::unique_lock lock(Mutex_);
        Room_.wait(lock,
                   [&] { return Stop_ || Next_ >= Batches_ || Next_ < Consumed_ + Slots_.size(); });
        if (Stop_ || Next_ >= Batches_) {
          return;
        }
        b = Next_++;
      }
      Batch& batch = Slots_[b % Slots_.size()];
      batch.Totals.clear();
      batch.Rows.clear();
      try {
        const std::uint64_t end = std::min(Runs_, (b + 1) * BatchRuns_);
        for (std::uint64_t r = b * BatchRuns_; r < end && !Cancelled(); ++r) {
          const auto index = static_cast<std::uint32_t>(r / Plan_.Seeds);
          const std::uint32_t seed = Plan_.Seed(r);
          PlaySweepRun(*w, Plan_.Grid.Point(Plan_.Base, index), seed,
                       Plan_.Grid.PointModel(Plan_.Policy, index));
          batch.Totals.push_back(w->Stats.Totals);
          if (Control_.TotalsRows) {
            AppendTotalsCsvRow(batch.Rows, w->Stats, Control_.Dialect, Models_);
          }
        }
      } catch (...) {
        batch.Error = std::current_exception();
      }
      {
        std::lock_guard lock(Mutex_);
        batch.Ready = true;
      }
      Ready_.notify_one();
    }
  }

  const SweepPlan& Plan_;
  const SweepControl& Control_;
  const bool Models_;
  const std::uint64_t Runs_;
  const std::uint64_t BatchRuns_;
  const std::uint64_t Batches_;
  std::vector<Batch> Slots_;
  std::vector<std::thread> Threads_;
  std::mutex Mutex_;
  std::condition_variable Room_;  ///< a slot was freed, or stop
  std::condition_variable Ready_; ///< a batch was played
  std::uint64_t Next_ = 0;        ///< the next batch to play
  std::uint64_t Consumed_ = 0;    ///< batches reported
  bool Stop_ = false;
};

} // namespace

bool PlaySweep(const SweepPlan& plan, const SweepControl& control, SweepSink& sink) {
  Pool pool(plan, control);
  return pool.Play(sink);
}

} // namespace vorlik::trace
