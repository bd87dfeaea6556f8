/*
 * Backs the runner's exercise options in three stages: refusing combinations that cannot work
 * together, producing one run's worksheet and quiz files, and grading a file of answers. For a
 * quiz, output files are opened before the runs, filled from the last run's events, then handed to
 * the caller to be committed with its other outputs. Grading stands apart from that path: it
 * settles the quiz settings from the options or a class file, reads the answers through a callback
 * and commits its own files. Both paths defer the commit, so an error along the way leaves the
 * files uncommitted.
 */
#include "cli/QuizOutputs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

#include "cli/ClassOutputs.h"
#include "cli/Failures.h"
#include "cmdline/OptionParser.h"
#include "handout/HandoutPdf.h"
#include "log/OutputFileError.h"
#include "log/PendingFiles.h"
#include "trace/ClassFile.h"
#include "trace/Grade.h"
#include "trace/Handout.h"
#include "trace/Moodle.h"
#include "trace/Quiz.h"
#include "trace/Summary.h"
#include "trace/Roster.h"

namespace vorlik::cli {

using cmdline::Quoted;

namespace {

/// The first given option (as the messages name it) that seeds or writes one run: a class
/// and a grading take their seeds from names and write only their own files. With grade,
/// --grade counts too.
const char* OneRunOutputGiven(const Options& o, bool grade) {
  // The list order decides which option a message names when several are given: with both --seed
  // and --print the caller hears of --seed. The names are string literals, so the returned pointer
  // stays valid after the list is gone.
  for (const auto& [given, name] :
       {std::pair{o.Seed.has_value(), "--seed"}, std::pair{!o.Student.empty(), "--student"},
        std::pair{o.OutputGiven, "-o/--output"}, std::pair{!o.Events.empty(), "--events"},
        std::pair{!o.Stats.empty(), "--stats"}, std::pair{!o.Totals.empty(), "--totals"},
        std::pair{!o.QuizJson.empty(), "--quiz-json"}, std::pair{!o.Moodle.empty(), "--moodle"},
        std::pair{!o.Handout.empty(), "--handout"},
        std::pair{!o.HandoutKey.empty(), "--handout-key"}, std::pair{o.Print, "--print"},
        std::pair{o.Summary, "--summary"}, std::pair{o.Answers, "--answers"},
        std::pair{grade && !o.Grade.empty(), "--grade"}}) {
    if (given) {
      return name;
    }
  }
  return nullptr;
}

} // namespace

// The first broken rule is the one reported, so the order of the checks shapes the message:
// --class alone is told that it needs --grade, and the rules about --quiz are not reached.
std::string CheckQuizOptions(const Options& o) {
  if (o.Grade.empty()) {
    for (const auto& [given, name] : {std::pair{!o.ClassFile.empty(), "--class"},
                                      std::pair{!o.MarksDetail.empty(), "--marks-detail"},
                                      std::pair{!o.ClassReport.empty(), "--class-report"}}) {
      if (given) {
        return std::string("option ") + name + " needs --grade FILE";
      }
    }
  }
  if (!o.ClassFile.empty() && !o.Roster.empty()) {
    return "options --class and --roster both give the roster";
  }
  // A class file brings its own number of questions, so --grade with --class passes here without
  // --quiz. Options such as --moodle then also slip past this block, but the grading check at the
  // end still refuses them.
  if (o.Quiz == 0 && (o.Grade.empty() || o.ClassFile.empty())) {
    for (const auto& [given, name] :
         {std::pair{o.Answers, "--answers"}, std::pair{!o.QuizJson.empty(), "--quiz-json"},
          std::pair{!o.Moodle.empty(), "--moodle"}, std::pair{!o.Handout.empty(), "--handout"},
          std::pair{!o.HandoutKey.empty(), "--handout-key"},
          std::pair{!o.Grade.empty(), "--grade"}}) {
      if (given) {
        // Comparing through string_view compares the text; two plain char pointers would be
        // compared by address.
        return std::string("option ") + name + " needs --quiz N" +
               (name == std::string_view("--grade") ? " (or --class FILE)" : "");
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
  // A roster has two uses, so either --class-dir or --grade satisfies it. The two cannot be
  // combined, because the --class-dir check below counts --grade among the options it refuses.
  if (!o.Roster.empty() && o.ClassDir.empty() && o.Grade.empty()) {
    return "option --roster needs --class-dir, where the class's files go, or --grade, whose "
           "names it lists";
  }
  if (!o.ClassDir.empty()) {
    if (o.Roster.empty() || o.Quiz == 0) {
      return "option --class-dir needs --roster FILE and --quiz N";
    }
    // Each student's seed comes from the name, and the class's files are all it writes.
    if (const char* name = OneRunOutputGiven(o, true)) {
      return std::string("option --class-dir takes each seed from a roster name and writes "
                         "only the class's files; it cannot go with ") +
             name;
    }
  }
  if (o.Grade.empty()) {
    return {};
  }
  // Grading rebuilds each student's run from the name and writes only its grades.
  if (const char* name = OneRunOutputGiven(o, false)) {
    return std::string("option --grade takes each seed from a student's name and writes only "
                       "the grades; it cannot go with ") +
           name;
  }
  return {};
}

// The name is normalized before it is turned into a seed, as Finish does before building the quiz,
// so spellings that normalize alike get the same run. Seed is tested for presence and not for
// value, so an explicit --seed 0 is kept and does not fall back to the clock.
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
  // A missing PDF module is found before any run and any file.
  if (!Options_.Handout.empty() || !Options_.HandoutKey.empty()) {
    handout::LoadHandoutPdf();
  }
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

// Which files get written depends on what Open opened, so Open must come first. Nothing is
// committed here. The worksheet is appended last, so a Moodle failure throws while the caller's
// text is still untouched.
void QuizOutputs::Finish(std::uint32_t seed, std::uint32_t run, std::span<const TraceEvent> events,
                         std::string& worksheet) {
  if (!Active()) {
    return;
  }
  const trace::RunInfo info{run, seed, Options_.Params, VariantOf(Options_)};
  const trace::Quiz quiz =
      trace::MakeQuiz(info, events, Options_.Quiz, trace::NormalizeName(Options_.Student));
  const trace::Language lang = LanguageOf(Options_);
  std::string bytes;
  if (JsonFile_.IsOpen()) {
    trace::AppendQuizJson(bytes, quiz);
    JsonFile_.Write(bytes);
  }
  if (MoodleFile_.IsOpen()) {
    // The buffer still holds the JSON text if that file was written, and the Append functions add
    // to what is there.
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

// The vector receives pointers to this object's members, so the object must outlive the commit
// that uses them.
void QuizOutputs::AddFiles(std::vector<OutputFile*>& files) {
  for (OutputFile* f : {&JsonFile_, &MoodleFile_, &HandoutFile_, &HandoutKeyFile_}) {
    if (f->IsOpen()) {
      files.push_back(f);
    }
  }
}

namespace {

// code is an errno value, with EFBIG standing for an input longer than max; that case gets a
// message stating the limit in place of the system's text.
void SayCannotRead(const char* what, const std::string& path, int code, std::size_t max) {
  std::fprintf(stderr, "vorlik-cli: cannot read the %s %s: %s\n", what, Quoted(path).c_str(),
               code == EFBIG ? ("it has more than " + std::to_string(max) + " bytes").c_str()
                             : std::strerror(code));
}

/// The parameters as the options name them, in the order of kParamSpecs.
constexpr const char* kParamOptions[] = {"-n", "-d", "-m", "-s"};

/// The settings of o, as the worksheets' short code and the options give them.
std::string SettingsText(const trace::ClassSettings& c) {
  std::string text = "--quiz " + std::to_string(c.Questions);
  // kParamOptions is indexed by position in kParamSpecs, here and in Contradiction, so a parameter
  // added or moved there needs the same change in the option names.
  for (std::size_t i = 0; i < kParamSpecs.size(); ++i) {
    text +=
        std::string(" ") + kParamOptions[i] + " " + std::to_string(c.Params.*kParamSpecs[i].Member);
  }
  // The model's options are joined on with no separator; a standard run adds nothing here.
  if (c.Variant) {
    text += trace::ModelOptions(*c.Variant);
  }
  return text + " --runs " + std::to_string(c.Runs) + " --lang " +
         (c.Lang == trace::Language::Russian ? "ru" : "en") + " (settings code " +
         trace::SettingsCode(c) + ")";
}

/// The options that contradict the class file's settings, as a usage error, or empty.
std::string Contradiction(const Options& o, const trace::ClassSettings& c) {
  const std::string file = " of the class file " + Quoted(o.ClassFile);
  // Zero means that --quiz was not given, so the class file's number stands unchallenged.
  if (o.Quiz != 0 && o.Quiz != c.Questions) {
    return "option --quiz " + std::to_string(o.Quiz) + " contradicts the " +
           std::to_string(c.Questions) + " questions" + file;
  }
  for (std::size_t i = 0; i < kParamSpecs.size(); ++i) {
    const std::uint32_t given = o.Params.*kParamSpecs[i].Member;
    const std::uint32_t recorded = c.Params.*kParamSpecs[i].Member;
    // Only parameters typed on the command line are compared; otherwise a default could contradict
    // the file. With ParamsGiven = 5 (binary 101), bits 0 and 2 are set, so -n and -m are checked
    // while -d and -s are taken from the file. Typing the recorded value again is accepted.
    if ((o.ParamsGiven & (1u << i)) != 0 && given != recorded) {
      return std::string("option ") + kParamOptions[i] + " " + std::to_string(given) +
             " contradicts " + kParamOptions[i] + " " + std::to_string(recorded) + file;
    }
  }
  // VariantOf yields nothing for the standard model, so a command line that chooses no model
  // accepts whatever the class file records. A chosen variant differs from an empty c.Variant too,
  // which is why the message has a wording for the standard run.
  if (const std::optional<Model> model = VariantOf(o); model && model != c.Variant) {
    return "option" + trace::ModelOptions(*model) + " contradicts the model" +
           (c.Variant ? trace::ModelOptions(*c.Variant) : std::string(" of the standard run")) +
           file;
  }
  // Runs defaults to 1, so the value alone cannot show whether it was asked for; the flag can.
  if (o.RunsGiven && o.Runs != c.Runs) {
    return "option --runs " + std::to_string(o.Runs) + " contradicts --runs " +
           std::to_string(c.Runs) + file;
  }
  if (o.LangGiven && LanguageOf(o) != c.Lang) {
    const auto name = [](trace::Language l) { return l == trace::Language::Russian ? "ru" : "en"; };
    return std::string("option --lang ") + name(LanguageOf(o)) + " contradicts --lang " +
           name(c.Lang) + file;
  }
  return {};
}

} // namespace

// Besides 0 and 1, this returns kExitUsage when an option contradicts the class file. The early
// returns leave out as it was; rows with problems do not stop the other grades from being
// appended, but they turn the status into 1.
int GradeAnswersFile(const Options& o, std::string& out) {
  trace::ClassSettings settings{o.Params, o.Quiz, o.Runs, LanguageOf(o), VariantOf(o)};
  trace::Roster roster;
  bool withRoster = false;
  if (!o.ClassFile.empty()) {
    std::string text;
    if (const int code = ReadInput(o.ClassFile, trace::kMaxClassFileBytes, text); code != 0) {
      SayCannotRead("class file", o.ClassFile, code, trace::kMaxClassFileBytes);
      return 1;
    }
    trace::ClassReadResult read = trace::ReadClassJson(text);
    if (!read.Ok()) {
      std::fprintf(stderr, "vorlik-cli: %s: %s\n", Quoted(o.ClassFile).c_str(), read.Error.c_str());
      return 1;
    }
    // The check must precede the assignment below: from there on the class file's settings replace
    // those from the options, and a differing option would be dropped silently.
    if (const std::string error = Contradiction(o, read.Class.Settings); !error.empty()) {
      std::fprintf(stderr, "vorlik-cli: %s\n", error.c_str());
      return kExitUsage;
    }
    settings = read.Class.Settings;
    roster = std::move(read.Class.Students);
    withRoster = true;
  } else {
    std::fprintf(stderr, "vorlik-cli: without --class, grading with %s\n",
                 SettingsText(settings).c_str());
  }
  if (!o.Roster.empty()) {
    trace::RosterReadResult read;
    if (!ReadRosterFile(o.Roster, read)) {
      std::fprintf(stderr, "vorlik-cli: nothing was graded\n");
      return 1;
    }
    // This cannot overwrite a class file's students, since CheckQuizOptions refuses --class
    // together with --roster.
    roster = std::move(read.Students);
    withRoster = true;
  }
  // The files are opened (checked) before the answers are read, and replaced whole after.
  OutputFile detail;
  OutputFile report;
  std::vector<OutputFile*> files;
  for (const auto& [path, file] : {std::pair{&o.MarksDetail, &detail}, {&o.ClassReport, &report}}) {
    if (!path->empty()) {
      file->SetDeferredCommit(true);
      file->Open(*path);
      files.push_back(file);
    }
  }

  // "-" reads the answers from standard input.
  const bool standardInput = o.Grade == OutputFile::kStandardOutput;
  const int fd = standardInput ? STDIN_FILENO : ::open(o.Grade.c_str(), O_RDONLY | O_CLOEXEC);
  // errno is saved at once, before another call can change it. From here code carries the failure
  // of either the open or a later read.
  int code = fd < 0 ? errno : 0;
  // A return of 0 means end of input or a read error, and only code tells them apart. An
  // interrupted read (EINTR) sets code back to 0 and tries again; any other error stays in code,
  // so further calls return 0 without reading.
  const trace::AnswerSource source = [&](char* buffer, std::size_t size) -> std::size_t {
    while (code == 0) {
      const ssize_t n = ::read(fd, buffer, size);
      if (n >= 0) {
        return static_cast<std::size_t>(n);
      }
      code = errno == EINTR ? 0 : errno;
    }
    return 0;
  };
  const trace::GradeSettings gradeSettings{settings.Questions, settings.Params, settings.Runs,
                                           withRoster ? &roster : nullptr, settings.Variant};
  const trace::GradeReport graded =
      code == 0 ? trace::GradeAnswers(source, gradeSettings) : trace::GradeReport{};
  if (fd >= 0 && !standardInput) {
    ::close(fd);
  }
  // This must come before graded is used: to GradeAnswers a failed read looks like the end of the
  // file, so the report could cover only part of the answers.
  if (code != 0) {
    std::fprintf(stderr, "vorlik-cli: cannot read the answers %s: %s\n", Quoted(o.Grade).c_str(),
                 std::strerror(code));
    return 1;
  }
  const std::string name = Quoted(o.Grade);
  if (graded.Delimiter != 0) {
    std::fprintf(stderr, "vorlik-cli: %s: read as %s, with '%c' between the fields\n", name.c_str(),
                 std::string(trace::AnswersEncodingName(graded.Encoding)).c_str(),
                 graded.Delimiter);
  }
  for (const trace::GradeProblem& p : graded.Problems) {
    std::fprintf(stderr, "vorlik-cli: %s, line %u: %s\n", name.c_str(), p.Line, p.Message.c_str());
  }
  // The problems are printed before this exit, so the user sees them even when grading is
  // abandoned. The output files have not been written or committed yet.
  if (!graded.Complete) {
    std::fprintf(stderr, "vorlik-cli: %s was not read to its end, so nothing is graded\n",
                 name.c_str());
    return 1;
  }
  std::size_t unreadable = 0;
  for (const trace::GradeRow& row : graded.Rows) {
    for (const trace::GradedAnswer& a : row.Answers) {
      // Only answers that were given count, so a blank one is not announced as unreadable. The
      // count affects the message alone, not the exit status.
      unreadable += a.Given && a.Mark == trace::AnswerMark::Unreadable ? 1 : 0;
    }
  }
  if (unreadable != 0) {
    std::fprintf(stderr,
                 "vorlik-cli: %s: %zu %s could not be read and %s marked 0 (\"unreadable\" in "
                 "--marks-detail)\n",
                 name.c_str(), unreadable, unreadable == 1 ? "answer" : "answers",
                 unreadable == 1 ? "is" : "are");
  }
  std::string bytes;
  if (detail.IsOpen()) {
    trace::AppendGradeDetailCsv(bytes, graded, o.Csv);
    detail.Write(bytes);
  }
  if (report.IsOpen()) {
    bytes.clear();
    trace::AppendClassReport(bytes, graded, SettingsText(settings));
    report.Write(bytes);
  }
  // Both files are completed before either is committed, so an exception while completing one
  // keeps the commit from starting. The grades go to out only after that.
  CompleteAll(files);
  CommitAll(files);
  for (OutputFile* f : files) {
    f->Close();
  }
  trace::AppendGradeCsv(out, graded, o.Csv, withRoster);
  return graded.Problems.empty() ? 0 : 1;
}

} // namespace vorlik::cli
