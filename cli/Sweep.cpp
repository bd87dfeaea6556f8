#include "cli/Sweep.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <new>
#include <string>

#include <unistd.h>

#include "log/OutputFile.h"
#include "log/OutputFileError.h"
#include "trace/Csv.h"
#include "trace/Sweep.h"
#include "trace/SweepRunner.h"

namespace vorlik::cli {
namespace {

using Clock = std::chrono::steady_clock;

/// The files of a sweep and the progress line on a terminal.
class FileSink : public trace::SweepSink {
public:
  FileSink(const trace::SweepPlan& plan, const trace::CsvDialect& dialect, OutputFile* totals,
           OutputFile* summary)
      : Plan_(plan), Dialect_(dialect), Totals_(totals), Summary_(summary), Start_(Clock::now()),
        Shown_(Start_), Terminal_(::isatty(STDERR_FILENO) == 1) {}

  void Rows(std::string_view csv) override { Totals_->Append(csv); }

  void Point(const trace::PointSummary& point) override {
    ++Points_;
    if (Summary_ != nullptr) {
      Row_.clear();
      trace::AppendSweepSummaryCsvRow(Row_, Plan_.Grid, point, Dialect_);
      Summary_->Append(Row_);
    }
  }

  // At most ten lines a second: points done, the rate so far and the time it gives for
  // the rest.
  void Progress(std::uint64_t runs) override {
    const Clock::time_point now = Clock::now();
    if (!Terminal_ || now - Shown_ < std::chrono::milliseconds(100)) {
      return;
    }
    Shown_ = now;
    const double seconds = std::chrono::duration<double>(now - Start_).count();
    const double rate = runs / seconds;
    const auto left = static_cast<unsigned long long>((Plan_.RunCount() - runs) / rate + 0.5);
    std::fprintf(stderr, "\rpoints %u of %llu, %.0f runs/s, %llu:%02llu left\033[K", Points_,
                 static_cast<unsigned long long>(Plan_.Grid.PointCount()), rate, left / 60,
                 left % 60);
    std::fflush(stderr);
    Dirty_ = true;
  }

  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;
  ~FileSink() override { Done(); }

  /// Clears the progress line.
  void Done() {
    if (Dirty_) {
      std::fputs("\r\033[K", stderr);
      std::fflush(stderr);
      Dirty_ = false;
    }
  }

private:
  const trace::SweepPlan& Plan_;
  const trace::CsvDialect& Dialect_;
  OutputFile* Totals_;
  OutputFile* Summary_;
  Clock::time_point Start_;
  Clock::time_point Shown_;
  bool Terminal_;
  bool Dirty_ = false;
  std::uint32_t Points_ = 0;
  std::string Row_;
};

unsigned OnlineCores() {
  const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  return n < 1 ? 1u : n > kMaxSweepJobs ? kMaxSweepJobs : static_cast<unsigned>(n);
}

} // namespace

int RunSweep(const Options& o, std::uint32_t seed) {
  trace::SweepPlan plan;
  plan.Grid = trace::ParseSweepGrid(o.Sweep).Grid;
  plan.Base = o.Params;
  plan.FirstSeed = seed;
  plan.Seeds = o.Seeds;
  try {
    // Both files are opened (checked and locked) before the first run and replaced only
    // once the whole sweep is written, together.
    OutputFile totals;
    OutputFile summary;
    if (!o.Totals.empty()) {
      totals.Open(o.Totals);
      totals.Append(trace::TotalsCsvHeader(o.Csv));
    }
    if (!o.SweepSummary.empty()) {
      summary.Open(o.SweepSummary);
      summary.Append(trace::SweepSummaryCsvHeader(plan.Grid, o.Csv));
    }
    FileSink sink(plan, o.Csv, o.Totals.empty() ? nullptr : &totals,
                  o.SweepSummary.empty() ? nullptr : &summary);
    const trace::SweepControl control{.Jobs = o.Jobs != 0 ? o.Jobs : OnlineCores(),
                                      .TotalsRows = !o.Totals.empty(),
                                      .Dialect = o.Csv};
    trace::PlaySweep(plan, control, sink);
    sink.Done();
    // Neither file changes before both are complete.
    OutputFile* const files[] = {&totals, &summary};
    CommitAll(files);
    for (OutputFile* f : files) {
      f->Close();
    }
  } catch (const OutputFileError& e) {
    if (e.FileName() == OutputFile::kStandardOutput && e.Code() == EPIPE) {
      return 1;
    }
    std::fprintf(stderr, "vorlik-cli: %s\n", e.what());
    return 1;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "vorlik-cli: Out of memory.\n");
    return 1;
  }
  return 0;
}

} // namespace vorlik::cli
