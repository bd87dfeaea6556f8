#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cli/Options.h"
#include "engine/Trace.h"
#include "log/OutputFile.h"
#include "trace/Explain.h"

namespace vorlik::cli {

/// The usage errors of the exercise options, or empty: --answers, --quiz-json, --moodle,
/// --handout, --handout-key and --grade need --quiz; --explain needs --print; --student must
/// be a valid name and cannot go with --seed; --grade writes nothing but its grades, so it
/// takes none of the options that run or write a run; --roster needs --class-dir, which
/// needs --roster and --quiz and, taking each seed from a name and writing only the class's
/// files, takes none of the options that give a seed or write other files.
std::string CheckQuizOptions(const Options& o);

/// The language of the texts the options ask for.
constexpr trace::Language LanguageOf(const Options& o) {
  return o.Lang == Language::Russian ? trace::Language::Russian : trace::Language::English;
}

/// The seed of the run: --student's, --seed's, or the one from the clock.
std::uint32_t SeedOf(const Options& o, std::uint32_t fromClock);

/// The runner's exercises about the last run: the --quiz worksheet on standard output and
/// the --quiz-json, --moodle, --handout and --handout-key files, saved as the trace files are
/// (opened before the runs, replaced whole after the last one). options must outlive it.
class QuizOutputs {
public:
  explicit QuizOutputs(const Options& options) : Options_(options) {}

  /// True when --quiz asks for a quiz, so the last run's events are needed.
  bool Active() const { return Options_.Quiz != 0; }

  /// Opens the files asked for, and loads the PDF module for a handout, before any run
  /// (OutputFileError, handout::HandoutPdfError).
  void Open();

  /// After the last run (seed and run number identify it): builds the quiz, completes the
  /// files (they are committed with the other outputs, see AddFiles) and appends the worksheet
  /// (with its key for --answers) to worksheet.
  void Finish(std::uint32_t seed, std::uint32_t run, std::span<const TraceEvent> events,
              std::string& worksheet);

  /// Adds the files that are open to files, for the commit.
  void AddFiles(std::vector<OutputFile*>& files);

private:
  const Options& Options_;
  OutputFile JsonFile_;
  OutputFile MoodleFile_;
  OutputFile HandoutFile_;
  OutputFile HandoutKeyFile_;
};

/// --grade: reads the answers file, grades each student's quiz and appends the grades
/// (CSV) to out. Each row that cannot be graded is reported on standard error with the
/// file's name and the row's line. Returns the exit status: 0, or 1 for a file that cannot
/// be read or a row that could not be graded.
int GradeAnswersFile(const Options& o, std::string& out);

} // namespace vorlik::cli
