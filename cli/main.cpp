#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "cli/ClassOutputs.h"
#include "cli/Failures.h"
#include "cli/Options.h"
#include "cli/QuizOutputs.h"
#include "cli/RunCount.h"
#include "cli/Sweep.h"
#include "cli/TraceExports.h"
#include "cmdline/VersionText.h"
#include "engine/RandomSource.h"
#include "engine/SimContext.h"
#include "log/Cp1251.h"
#include "log/EventLog.h"
#include "log/PendingFiles.h"

namespace {

using vorlik::cli::kExitFailure;
using vorlik::cli::kExitUsage;

// A closed standard descriptor would be handed to the next file opened, and whatever went
// to standard output would land in that file. Each closed one is held by /dev/null opened
// read-only, so that writing to it still fails (EBADF) and is reported.
void HoldClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
      // The lowest free descriptor, which is fd itself.
      (void)::open("/dev/null", O_RDONLY);
    }
  }
}

// Standard output is written through stdio; each of these returns false on a failure, with
// errno telling why.
bool PutOut(std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

// Flushed after each run, so that the output file "-", which writes straight to the
// descriptor at the end of the last run (before that run is printed), never cuts into it.
bool PrintUtf8(std::string_view cp1251, std::vector<char>& buffer) {
  // buffer is reused from run to run, so it is sized (and zeroed) only when a log is longer.
  const std::size_t need = vorlik::Utf8MaxSize(cp1251.size());
  if (buffer.size() < need) {
    buffer.resize(need);
  }
  return PutOut({buffer.data(), vorlik::Cp1251ToUtf8(cp1251, buffer.data())}) &&
         std::fflush(stdout) == 0;
}

// Closing reports what a flush may not have (a file system that writes on close).
bool FinishOut() {
  errno = EIO; // for a stream whose error indicator was set earlier without a new one
  const bool failed = std::ferror(stdout) != 0;
  return std::fclose(stdout) == 0 && !failed;
}

// A reader that has gone (EPIPE, which reaches the program only where SIGPIPE is ignored)
// ends it quietly, as the signal would have; any other failure is reported.
int StdoutFailed(int code) {
  if (code != EPIPE) {
    // The same sentence as for the output file "-".
    const vorlik::OutputFileError error("write", std::string(vorlik::OutputFile::kStandardOutput),
                                        code, std::strerror(code));
    std::fprintf(stderr, "vorlik-cli: %s\n", error.what());
  }
  return kExitFailure;
}

int Main(int argc, char** argv) {
  const vorlik::cli::ParseResult parsed = vorlik::cli::ParseOptions(argc, argv);
  if (!parsed.Error.empty()) {
    std::fprintf(stderr, "vorlik-cli: %s\n", parsed.Error.c_str());
    return kExitUsage;
  }
  const vorlik::cli::Options& o = parsed.Opts;
  if (o.Help || o.Version) {
    const std::string text =
        o.Help ? vorlik::cli::UsageText() : vorlik::VersionText("vorlik-cli", VORLIK_VERSION);
    if (!PutOut(text) || !FinishOut()) {
      return StdoutFailed(errno);
    }
    return 0;
  }

  if (!o.Grade.empty()) {
    std::string grades;
    const int status = vorlik::cli::GradeAnswersFile(o, grades);
    if (!PutOut(grades) || !FinishOut()) {
      return StdoutFailed(errno);
    }
    return status;
  }

  if (!o.ClassDir.empty()) {
    const int status = vorlik::cli::WriteClassDir(o);
    if (!FinishOut()) {
      return StdoutFailed(errno);
    }
    return status;
  }

  vorlik::SimContext ctx;
  const std::uint32_t seed =
      vorlik::cli::SeedOf(o, o.Seed || !o.Student.empty() ? 0 : vorlik::SeedFromClock());
  ctx.Random.Seed(seed);
  if (!o.Seed && o.Student.empty()) {
    std::fprintf(stderr, "seed: %u\n", seed);
  }
  if (!o.Sweep.empty()) {
    return vorlik::cli::RunSweep(o, seed);
  }

  const int status = vorlik::cli::ReportingFailures([&] {
    // The file is opened (checked and locked) before the first run and held until the end;
    // only the last run's log goes into it, the earlier runs print from a log without a file.
    // So are the trace files, which take every run and are saved after the last one.
    // No file changes before every one is complete: the log, the trace files and standard
    // output are written and flushed first, and only then are the files committed.
    vorlik::EventLog log;
    log.Output().SetDeferredCommit(true);
    // A quiz is read on standard output and in its files: it writes no log unless -o asks.
    if (o.Quiz == 0 || o.OutputGiven) {
      log.OpenOutput(o.Output);
    }
    vorlik::cli::TraceExports exports(o, seed);
    exports.Open();
    vorlik::cli::QuizOutputs quiz(o);
    quiz.Open();
    vorlik::EventLog scratch;
    std::vector<char> utf8;
    std::string text;
    // English lines and explanations are made from the events; the Russian log is the log.
    const bool fromEvents = o.Lang == vorlik::cli::Language::English || o.Explain;
    // The Russian text of a run is formatted only where something reads it: the last run's
    // for the file, and every run's for --print in Russian. The other runs only move the
    // random sequence on (and feed the trace outputs their events).
    const bool printsLog = o.Print && !fromEvents;
    for (vorlik::cli::RunCount run(o.Runs); !run.Finished(); run.Next()) {
      vorlik::EventLog& target = run.IsLast() ? log : scratch;
      target.Clear();
      if (run.IsLast() || printsLog) {
        ctx.RunSimulation(o.Params, target, exports.BeginRun());
      } else {
        ctx.RunWithoutLog(o.Params, exports.BeginRun());
      }
      text.clear();
      exports.EndRun(run.Number(), text);
      if (!o.Print) {
        continue;
      }
      const bool printed =
          fromEvents ? PutOut(text) && std::fflush(stdout) == 0 : PrintUtf8(target.Text(), utf8);
      if (!printed) {
        return StdoutFailed(errno); // the files stay as they were
      }
    }
    text.clear();
    exports.Finish(text);
    quiz.Finish(seed, o.Runs, exports.Events(), text);
    std::vector<vorlik::OutputFile*> files{&log.Output()};
    exports.AddFiles(files);
    quiz.AddFiles(files);
    vorlik::CompleteAll(files);
    if (!PutOut(text) || std::fflush(stdout) != 0) {
      return StdoutFailed(errno);
    }
    vorlik::CommitAll(files);
    for (vorlik::OutputFile* f : files) {
      f->Close();
    }
    return 0;
  });
  if (status != 0) {
    return status;
  }
  if (!FinishOut()) {
    return StdoutFailed(errno);
  }
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  HoldClosedStandardDescriptors();
  vorlik::PendingFiles::RemoveOnSignals();
  // Every path, grading and the option parser included, reports a failed file or exhausted
  // memory as a message with status 1 (the runs report theirs on their own, before the
  // files are committed).
  return vorlik::cli::ReportingFailures([&] { return Main(argc, argv); });
}
