#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cli/Options.h"
#include "engine/Trace.h"
#include "log/OutputFile.h"
#include "trace/Stats.h"

namespace vorlik::cli {

/// The runner's trace outputs: the --events, --stats and --totals files, the English
/// --print text and the --summary. It records the events of each run and, after the run,
/// appends that run's part to each file asked for. A regular file is replaced only when the
/// files are committed, after the last run, together with the log (CommitAll), so a run that
/// fails or is killed leaves an existing file as it was; standard output, a FIFO or a device
/// receives each part as it comes. options must outlive it.
class TraceExports {
public:
  /// seed is the value the random source started from, for the run records.
  TraceExports(const Options& options, std::uint32_t seed);

  /// True when some option needs the events; without one no observer is attached and the
  /// runs go at the engine's full speed.
  bool Active() const { return Active_; }

  /// Opens the files asked for, before any run: a path that cannot be written is reported
  /// here (OutputFileError). Writes the CSV headers.
  void Open();

  /// The observer for the next run, or null when nothing needs the events. Clears the
  /// events of the previous run.
  TraceObserver* BeginRun();

  /// After run number run (1 for the first): appends its records and rows to the files and,
  /// with --print --lang en, its English lines to english (UTF-8, LF line ends); with
  /// --print --explain, each line in the --lang language followed by its explanation.
  void EndRun(std::uint32_t run, std::string& english);

  /// The events of the run that ended last (empty when nothing needs them).
  std::span<const TraceEvent> Events() const { return Recorder_.Events; }

  /// After the last run: appends the --summary text of the last run to summary when asked
  /// for.
  void Finish(std::string& summary);

  /// Adds the files that are open to files, for the commit.
  void AddFiles(std::vector<OutputFile*>& files);

private:
  const Options& Options_;
  std::uint32_t Seed_;
  bool Active_;
  TraceRecorder Recorder_;
  trace::RunStats Stats_; ///< the last run's, reused from run to run
  std::string Buffer_;
  OutputFile EventsFile_;
  OutputFile StatsFile_;
  OutputFile TotalsFile_;
};

} // namespace vorlik::cli
