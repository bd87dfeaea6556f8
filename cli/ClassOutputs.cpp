#include "cli/ClassOutputs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/Failures.h"
#include "cli/QuizOutputs.h"
#include "cmdline/OptionParser.h"
#include "handout/HandoutPdf.h"
#include "log/OutputFile.h"
#include "log/OutputFileError.h"
#include "trace/ClassDir.h"
#include "trace/ClassFile.h"
#include "trace/Handout.h"
#include "trace/Moodle.h"
#include "trace/Roster.h"

namespace vorlik::cli {

namespace {

using cmdline::Quoted;

/// Reads the file at path ("-": standard input), at most limit bytes; returns 0, an error
/// number, or EFBIG for a longer file.
int ReadInput(const std::string& path, std::size_t limit, std::string& out) {
  const bool standardInput = path == OutputFile::kStandardOutput;
  const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return errno;
  }
  int code = 0;
  for (char buffer[65536];;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      code = errno;
      break;
    }
    if (n == 0) {
      break;
    }
    if (out.size() + static_cast<std::size_t>(n) > limit) {
      code = EFBIG;
      break;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
  if (!standardInput) {
    ::close(fd);
  }
  return code;
}

/// Makes the directory dir unless it is one already (OutputFileError).
void MakeDirectory(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0777) == 0) {
    return;
  }
  const int code = errno;
  struct stat st {};
  if (code == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    return;
  }
  throw OutputFileError("make the directory for", dir, code == EEXIST ? ENOTDIR : code,
                        std::strerror(code == EEXIST ? ENOTDIR : code));
}

std::string PathIn(const std::string& dir, std::string_view name, std::string_view suffix = {}) {
  std::string path = dir;
  if (!path.ends_with('/')) {
    path.push_back('/');
  }
  path.append(name);
  path.append(suffix);
  return path;
}

/// Saves bytes as the whole file at path (OutputFileError).
void Save(const std::string& path, std::string_view bytes) {
  OutputFile file;
  file.Open(path);
  file.Write(bytes);
  file.Close();
}

/// Saves the student's PDF handout (NN-NAME.handout.pdf, the worksheet) and its key
/// (NN-NAME.key.pdf) in dir, with stem the student's file stem (OutputFileError,
/// handout::HandoutPdfError).
void WriteHandouts(const std::string& dir, const std::string& stem, const trace::StudentQuiz& quiz,
                   trace::Language lang) {
  Save(PathIn(dir, stem, trace::kHandoutSuffix),
       handout::HandoutPdf(trace::MakeHandout(quiz.Questions, quiz.Events, lang)));
  Save(PathIn(dir, stem, trace::kHandoutKeySuffix),
       handout::HandoutPdf(trace::MakeHandoutKey(quiz.Questions, lang)));
}

} // namespace

int WriteClassDir(const Options& o) {
  std::string text;
  if (const int code = ReadInput(o.Roster, trace::kMaxRosterBytes, text); code != 0) {
    std::fprintf(stderr, "vorlik-cli: cannot read the roster %s: %s\n", Quoted(o.Roster).c_str(),
                 code == EFBIG ? "it has more than 4 MiB" : std::strerror(code));
    return kExitFailure;
  }
  const trace::RosterReadResult roster = trace::ReadRoster(text);
  for (const trace::RosterProblem& p : roster.Problems) {
    if (p.Line == 0) {
      std::fprintf(stderr, "vorlik-cli: %s: %s\n", Quoted(o.Roster).c_str(), p.Message.c_str());
    } else {
      std::fprintf(stderr, "vorlik-cli: %s, line %u: %s\n", Quoted(o.Roster).c_str(), p.Line,
                   p.Message.c_str());
    }
  }
  if (!roster.Ok()) {
    std::fprintf(stderr, "vorlik-cli: nothing was written\n");
    return kExitFailure;
  }
  const trace::ClassFile cls{{o.Params, o.Quiz, o.Runs, LanguageOf(o)}, roster.Students};
  const trace::ClassSettings& settings = cls.Settings;
  const auto& students = cls.Students.Students();
  const std::size_t digits = trace::LineDigits(cls.Students);
  const std::string moodlePath = PathIn(o.ClassDir, trace::kClassMoodleName);
  return ReportingFailures([&] {
    // A quiz that Moodle would refuse is found before any file changes.
    for (const trace::RosterEntry& student : students) {
      const trace::StudentQuiz quiz = trace::MakeStudentQuiz(settings, student);
      if (const std::string why = trace::MoodleProblem(quiz.Questions); !why.empty()) {
        throw OutputFileError("write", moodlePath, 0,
                              "the quiz of " + Quoted(student.Name) + ": " + why +
                                  "; nothing was written");
      }
    }
    MakeDirectory(o.ClassDir);
    OutputFile moodle, answers;
    moodle.SetDeferredCommit(true);
    answers.SetDeferredCommit(true);
    moodle.Open(moodlePath);
    answers.Open(PathIn(o.ClassDir, trace::kClassAnswersName));
    std::string bytes;
    trace::BeginClassMoodleXml(bytes, settings);
    moodle.Append(bytes);
    bytes.clear();
    trace::BeginAnswersTemplate(bytes);
    answers.Append(bytes);
    for (const trace::RosterEntry& student : students) {
      const trace::StudentQuiz quiz = trace::MakeStudentQuiz(settings, student);
      const std::string stem = trace::StudentFileStem(student, digits);
      bytes.clear();
      trace::AppendWorksheet(bytes, quiz.Questions, quiz.Events, settings.Lang, false);
      Save(PathIn(o.ClassDir, stem, trace::kWorksheetSuffix), bytes);
      bytes.clear();
      trace::AppendAnswerKey(bytes, quiz.Questions, settings.Lang);
      Save(PathIn(o.ClassDir, stem, trace::kKeySuffix), bytes);
      WriteHandouts(o.ClassDir, stem, quiz, settings.Lang);
      bytes.clear();
      trace::AppendClassMoodleStudent(bytes, settings, quiz, digits);
      moodle.Append(bytes);
      bytes.clear();
      trace::AppendAnswersTemplateRows(bytes, quiz);
      answers.Append(bytes);
    }
    bytes.clear();
    trace::EndMoodleXml(bytes);
    moodle.Append(bytes);
    std::vector<OutputFile*> files{&moodle, &answers};
    CommitAll(files);
    moodle.Close();
    answers.Close();
    // Last, so that the settings it records are those of the files beside it.
    bytes.clear();
    trace::AppendClassJson(bytes, cls);
    Save(PathIn(o.ClassDir, trace::kClassJsonName), bytes);
    std::printf("%s: %s, %s, %s and the worksheets, keys and PDF handouts of %zu students (%s)\n",
                o.ClassDir.c_str(), std::string(trace::kClassJsonName).c_str(),
                std::string(trace::kClassMoodleName).c_str(),
                std::string(trace::kClassAnswersName).c_str(), students.size(),
                trace::SettingsCode(settings).c_str());
    return 0;
  });
}

} // namespace vorlik::cli
