#include "cli/QuizOutputs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

#include "cmdline/OptionParser.h"
#include "handout/HandoutPdf.h"
#include "log/OutputFileError.h"
#include "trace/Grade.h"
#include "trace/Handout.h"
#include "trace/Moodle.h"
#include "trace/Quiz.h"
#include "trace/Roster.h"

namespace vorlik::cli {

using cmdline::Quoted;

std::string CheckQuizOptions(const Options& o) {
  if (o.Quiz == 0) {
    for (const auto& [given, name] :
         {std::pair{o.Answers, "--answers"}, std::pair{!o.QuizJson.empty(), "--quiz-json"},
          std::pair{!o.Moodle.empty(), "--moodle"}, std::pair{!o.Handout.empty(), "--handout"},
          std::pair{!o.HandoutKey.empty(), "--handout-key"},
          std::pair{!o.Grade.empty(), "--grade"}}) {
      if (given) {
        return std::string("option ") + name + " needs --quiz N";
      }
    }
  }
  if (o.Explain && !o.Print) {
    return "option --explain needs --print";
  }
  if (!o.Student.empty()) {
    if (const std::string why = trace::NameProblem(o.Student); !why.empty()) {
      return "option --student: the name " + Quoted(o.Student) +
             " must be 1 to 200 bytes of UTF-8 text without control characters, invisible "
             "marks or noncharacters: " +
             why;
    }
    if (o.Seed) {
      return "options --seed and --student both give the seed";
    }
  }
  if (!o.Roster.empty() && o.ClassDir.empty()) {
    return "option --roster needs --class-dir, where the class's files go";
  }
  if (!o.ClassDir.empty()) {
    if (o.Roster.empty() || o.Quiz == 0) {
      return "option --class-dir needs --roster FILE and --quiz N";
    }
    // Each student's seed comes from the name, and the class's files are all it writes.
    for (const auto& [given, name] :
         {std::pair{o.Seed.has_value(), "--seed"}, std::pair{!o.Student.empty(), "--student"},
          std::pair{o.OutputGiven, "-o/--output"}, std::pair{!o.Events.empty(), "--events"},
          std::pair{!o.Stats.empty(), "--stats"}, std::pair{!o.Totals.empty(), "--totals"},
          std::pair{!o.QuizJson.empty(), "--quiz-json"}, std::pair{!o.Moodle.empty(), "--moodle"},
          std::pair{o.Print, "--print"}, std::pair{o.Summary, "--summary"},
          std::pair{o.Answers, "--answers"}, std::pair{!o.Grade.empty(), "--grade"}}) {
      if (given) {
        return std::string("option --class-dir takes each seed from a roster name and writes "
                           "only the class's files; it cannot go with ") +
               name;
      }
    }
  }
  if (o.Grade.empty()) {
    return {};
  }
  // Grading rebuilds each student's run from the name and writes only its grades.
  for (const auto& [given, name] :
       {std::pair{o.Seed.has_value(), "--seed"}, std::pair{!o.Student.empty(), "--student"},
        std::pair{o.OutputGiven, "-o/--output"}, std::pair{!o.Events.empty(), "--events"},
        std::pair{!o.Stats.empty(), "--stats"}, std::pair{!o.Totals.empty(), "--totals"},
        std::pair{!o.QuizJson.empty(), "--quiz-json"}, std::pair{!o.Moodle.empty(), "--moodle"},
        std::pair{!o.Handout.empty(), "--handout"},
        std::pair{!o.HandoutKey.empty(), "--handout-key"}, std::pair{o.Print, "--print"},
        std::pair{o.Summary, "--summary"}, std::pair{o.Answers, "--answers"}}) {
    if (given) {
      return std::string("option --grade takes each seed from a student's name and writes only "
                         "the grades; it cannot go with ") +
             name;
    }
  }
  return {};
}

std::uint32_t SeedOf(const Options& o, std::uint32_t fromClock) {
  if (!o.Student.empty()) {
    return trace::StudentSeed(trace::NormalizeName(o.Student));
  }
  return o.Seed ? *o.Seed : fromClock;
}

void QuizOutputs::Open() {
  // Written after the last run and committed with the other outputs (AddFiles).
  JsonFile_.SetDeferredCommit(true);
  MoodleFile_.SetDeferredCommit(true);
  HandoutFile_.SetDeferredCommit(true);
  HandoutKeyFile_.SetDeferredCommit(true);
  if (!Options_.Handout.empty()) {
    HandoutFile_.Open(Options_.Handout);
  }
  if (!Options_.HandoutKey.empty()) {
    HandoutKeyFile_.Open(Options_.HandoutKey);
  }
  if (!Options_.QuizJson.empty()) {
    JsonFile_.Open(Options_.QuizJson);
  }
  if (!Options_.Moodle.empty()) {
    MoodleFile_.Open(Options_.Moodle);
  }
}

void QuizOutputs::Finish(std::uint32_t seed, std::uint32_t run, std::span<const TraceEvent> events,
                         std::string& worksheet) {
  if (!Active()) {
    return;
  }
  const trace::RunInfo info{run, seed, Options_.Params};
  const trace::Quiz quiz =
      trace::MakeQuiz(info, events, Options_.Quiz, trace::NormalizeName(Options_.Student));
  const trace::Language lang = LanguageOf(Options_);
  std::string bytes;
  if (JsonFile_.IsOpen()) {
    trace::AppendQuizJson(bytes, quiz);
    JsonFile_.Write(bytes);
  }
  if (MoodleFile_.IsOpen()) {
    bytes.clear();
    try {
      trace::AppendMoodleXml(bytes, quiz, events, lang);
    } catch (const trace::MoodleError& e) {
      // Reported as the file's failure: nothing is saved, and the exit status says so.
      throw OutputFileError("write", Options_.Moodle, 0, e.what());
    }
    MoodleFile_.Write(bytes);
  }
  if (HandoutFile_.IsOpen()) {
    HandoutFile_.Write(handout::HandoutPdf(trace::MakeHandout(quiz, events, lang)));
  }
  if (HandoutKeyFile_.IsOpen()) {
    HandoutKeyFile_.Write(handout::HandoutPdf(trace::MakeHandoutKey(quiz, lang)));
  }
  trace::AppendWorksheet(worksheet, quiz, events, lang, Options_.Answers);
}

void QuizOutputs::AddFiles(std::vector<OutputFile*>& files) {
  for (OutputFile* f : {&JsonFile_, &MoodleFile_, &HandoutFile_, &HandoutKeyFile_}) {
    if (f->IsOpen()) {
      files.push_back(f);
    }
  }
}

int GradeAnswersFile(const Options& o, std::string& out) {
  // "-" reads the answers from standard input.
  const bool standardInput = o.Grade == OutputFile::kStandardOutput;
  const int fd = standardInput ? STDIN_FILENO : ::open(o.Grade.c_str(), O_RDONLY | O_CLOEXEC);
  std::string csv;
  int code = fd < 0 ? errno : 0;
  for (char buffer[65536]; code == 0;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno != EINTR) {
      code = errno;
    }
    if (n == 0) {
      break;
    }
    csv.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
  }
  if (fd >= 0 && !standardInput) {
    ::close(fd);
  }
  if (code != 0) {
    std::fprintf(stderr, "vorlik-cli: cannot read the answers %s: %s\n", Quoted(o.Grade).c_str(),
                 std::strerror(code));
    return 1;
  }
  const trace::GradeReport report = trace::GradeAnswers(csv, o.Quiz, o.Params, o.Runs);
  for (const trace::GradeProblem& p : report.Problems) {
    std::fprintf(stderr, "vorlik-cli: %s, line %u: %s\n", Quoted(o.Grade).c_str(), p.Line,
                 p.Message.c_str());
  }
  trace::AppendGradeCsv(out, report);
  return report.Problems.empty() ? 0 : 1;
}

} // namespace vorlik::cli
