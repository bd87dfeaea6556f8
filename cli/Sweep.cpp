#include "cli/Sweep.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "cli/Failures.h"
#include "cmdline/OptionParser.h"
#include "log/OutputFile.h"
#include "log/PendingFiles.h"
#include "trace/Csv.h"
#include "trace/Sweep.h"
#include "trace/SweepRunner.h"
#include "trace/SweepSize.h"

namespace vorlik::cli {
namespace {

using Clock = std::chrono::steady_clock;

/// Moves the cursor to the start of the line and erases it.
constexpr char kEraseLine[] = "\r\033[K";

/// The files of a sweep and the progress line on a terminal.
class FileSink : public trace::SweepSink {
public:
  // The signals that end the program are held back while the pool's threads are made, so
  // that the threads inherit them held and a signal reaches this thread only: then holding
  // them while the progress line is drawn makes the line and the farewell that erases it
  // one step.
  FileSink(const trace::SweepPlan& plan, const trace::CsvDialect& dialect, OutputFile* totals,
           OutputFile* summary)
      : Plan_(plan), Dialect_(dialect), Totals_(totals), Summary_(summary), Start_(Clock::now()),
        Shown_(Start_), Terminal_(::isatty(STDERR_FILENO) == 1) {
    Held_.emplace();
  }

  void Started() override { Held_.reset(); }

  // Totals_ is used without a null test; RunSweep sets TotalsRows by the same condition that makes
  // this pointer non-null.
  void Rows(std::string_view csv) override { Totals_->Append(csv); }

  void Point(const trace::PointSummary& point) override {
    ++Points_;
    if (Summary_ != nullptr) {
      Row_.clear();
      trace::AppendSweepSummaryCsvRow(Row_, Plan_.Grid, point, Dialect_, Models_);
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
    const PendingFiles::Guard held;
    // A signal that ends the sweep from now on erases the line on its way out.
    PendingFiles::SetSignalFarewell(kEraseLine);
    Dirty_ = true;
    const double seconds = std::chrono::duration<double>(now - Start_).count();
    const double rate = runs / seconds;
    const auto left = static_cast<unsigned long long>((Plan_.RunCount() - runs) / rate + 0.5);
    std::fprintf(stderr, "\rpoints %u of %llu, %.0f runs/s, %llu:%02llu left\033[K", Points_,
                 static_cast<unsigned long long>(Plan_.Grid.PointCount()), rate, left / 60,
                 left % 60);
    std::fflush(stderr);
  }

  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;
  // On an exception the sink is destroyed before the handler runs, so the error message starts on
  // a cleared line.
  ~FileSink() override { Done(); }

  /// Clears the progress line.
  void Done() {
    Held_.reset();
    if (Dirty_) {
      const PendingFiles::Guard held;
      PendingFiles::SetSignalFarewell(nullptr);
      std::fputs(kEraseLine, stderr);
      std::fflush(stderr);
      Dirty_ = false;
    }
  }

private:
  const trace::SweepPlan& Plan_;
  const trace::CsvDialect& Dialect_;
  const bool Models_ = trace::SweepShowsModels(Plan_);
  OutputFile* Totals_;
  OutputFile* Summary_;
  Clock::time_point Start_;
  Clock::time_point Shown_;
  bool Terminal_;
  bool Dirty_ = false;
  std::optional<PendingFiles::Guard> Held_; ///< until the pool's threads have started
  std::uint32_t Points_ = 0;
  std::string Row_;
};

unsigned OnlineCores() {
  const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf gives -1 when it cannot tell, which becomes one thread; 2000 cores become 1024.
  return n < 1 ? 1u : n > kMaxSweepJobs ? kMaxSweepJobs : static_cast<unsigned>(n);
}

/// The file of option at path, with the space free where it goes: on the file system of the
/// file itself when it exists (through its links), else of its directory. A path that cannot
/// be looked at is left to the opening, which reports it.
SweepFile FileAt(std::string_view option, const std::string& path, std::uint64_t bytes) {
  SweepFile f{.Option = option, .Path = path, .Bytes = bytes};
  if (OutputFile::IsStandardOutput(path)) {
    return f;
  }
  struct stat st {};
  std::string where = path;
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      return f; // a device or a FIFO: written as it goes, nothing kept
    }
  } else {
    const std::size_t slash = path.rfind('/');
    where = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  }
  struct statvfs fs {};
  if (::statvfs(where.c_str(), &fs) != 0) {
    return f;
  }
  f.Limited = true;
  f.FreeBytes = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
  f.FileSystem = fs.f_fsid;
  return f;
}

/// "6.1 kB (6100 bytes)"; "300 bytes" alone.
std::string Figure(std::uint64_t bytes, bool roundUp) {
  const std::string size = ByteSize(bytes, roundUp);
  return bytes < 1000 ? size : size + " (" + std::to_string(bytes) + " bytes)";
}

std::string Where(const SweepFile& f) {
  return OutputFile::IsStandardOutput(std::string(f.Path)) ? "standard output"
                                                           : cmdline::Quoted(f.Path);
}

} // namespace

unsigned SweepThreads(std::uint32_t asked, unsigned onlineCores) {
  const unsigned cores = std::max(1u, onlineCores);
  return asked == 0 ? cores : std::min<unsigned>(asked, cores);
}

std::string ByteSize(std::uint64_t bytes, bool roundUp) {
  if (bytes < 1000) {
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  }
  constexpr const char* kUnits[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
  std::size_t unit = 0;
  std::uint64_t scale = 1000;
  while (unit + 1 < std::size(kUnits) && bytes / scale >= 1000) {
    scale *= 1000;
    ++unit;
  }
  // Tenths of the unit below 100 of it, whole units above.
  const std::uint64_t step = bytes / scale < 100 ? scale / 10 : scale;
  std::uint64_t steps = bytes / step + (roundUp && bytes % step != 0 ? 1 : 0);
  std::string text = step == scale ? std::to_string(steps)
                                   : std::to_string(steps / 10) + "." + std::to_string(steps % 10);
  return text + " " + kUnits[unit];
}

std::string SweepEstimate(const trace::SweepPlan& plan, std::span<const SweepFile> files) {
  const std::uint64_t points = plan.Grid.PointCount();
  std::string line = "sweep: " + std::to_string(plan.RunCount()) +
                     (plan.RunCount() == 1 ? " run" : " runs") + " (" + std::to_string(points) +
                     (points == 1 ? " point" : " points") + " of " + std::to_string(plan.Seeds) +
                     (plan.Seeds == 1 ? " seed" : " seeds") + ")";
  const char* join = "; at most ";
  for (const SweepFile& f : files) {
    line += join + ByteSize(f.Bytes, true) + " to " + Where(f);
    join = ", ";
  }
  return line + "\n";
}

std::string SweepSpaceError(std::span<const SweepFile> files) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    const SweepFile& f = files[i];
    if (!f.Limited) {
      continue;
    }
    // The files before it on the same file system were counted with it.
    bool counted = false;
    std::uint64_t bytes = 0;
    std::string names;
    for (std::size_t j = 0; j < files.size(); ++j) {
      const SweepFile& g = files[j];
      if (!g.Limited || g.FileSystem != f.FileSystem) {
        continue;
      }
      counted = counted || j < i;
      bytes += g.Bytes;
      names += (names.empty() ? "" : " and ") + std::string(g.Option) + " " + Where(g);
    }
    if (counted || bytes <= f.FreeBytes) {
      continue;
    }
    return names + " would take up to " + Figure(bytes, true) + ", more than the " +
           Figure(f.FreeBytes, false) +
           " free there; sweep fewer points or seeds, or write elsewhere";
  }
  return {};
}

int RunSweep(const Options& o, std::uint32_t seed) {
  trace::SweepPlan plan;
  plan.Grid = trace::ParseSweepGrid(o.Sweep).Grid;
  plan.Base = o.Params;
  plan.Policy = o.Policy;
  plan.FirstSeed = seed;
  plan.Seeds = o.Seeds;
  std::vector<SweepFile> files;
  if (!o.Totals.empty()) {
    files.push_back(FileAt("--totals", o.Totals, trace::TotalsCsvBound(plan, o.Csv)));
  }
  if (!o.SweepSummary.empty()) {
    files.push_back(
        FileAt("--sweep-summary", o.SweepSummary, trace::SweepSummaryCsvBound(plan, o.Csv)));
  }
  std::fputs(SweepEstimate(plan, files).c_str(), stderr);
  if (const std::string error = SweepSpaceError(files); !error.empty()) {
    std::fprintf(stderr, "vorlik-cli: %s\n", error.c_str());
    return kExitFailure;
  }
  return ReportingFailures([&] {
    // Both files are opened (checked and locked) before the first run and replaced only
    // once the whole sweep is written, together.
    OutputFile totals;
    OutputFile summary;
    const bool models = trace::SweepShowsModels(plan);
    if (!o.Totals.empty()) {
      totals.Open(o.Totals);
      totals.Append(trace::TotalsCsvHeader(o.Csv, models));
    }
    if (!o.SweepSummary.empty()) {
      summary.Open(o.SweepSummary);
      summary.Append(trace::SweepSummaryCsvHeader(plan.Grid, o.Csv, models));
    }
    FileSink sink(plan, o.Csv, o.Totals.empty() ? nullptr : &totals,
                  o.SweepSummary.empty() ? nullptr : &summary);
    const trace::SweepControl control{.Jobs = SweepThreads(o.Jobs, OnlineCores()),
                                      .TotalsRows = !o.Totals.empty(),
                                      .Dialect = o.Csv};
    trace::PlaySweep(plan, control, sink);
    sink.Done();
    // Neither file changes before both are complete.
    OutputFile* const outputs[] = {&totals, &summary};
    CommitAll(outputs);
    for (OutputFile* f : outputs) {
      f->Close();
    }
    return 0;
  });
}

} // namespace vorlik::cli
