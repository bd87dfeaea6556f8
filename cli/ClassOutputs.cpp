/*
 * Reads a roster and writes a class's files into one directory. WriteClassDir parses the roster,
 * builds a ClassFile from it and the options, and hands that with a DirectorySink to
 * trace::WriteClass, which passes names and bytes back to the sink. The sink makes the directory
 * at its first output, saves whole files at once and keeps the two growing ones pending until
 * PartsDone commits them. ReadInput reports a failure by its return value and ReadRosterFile by
 * messages, while the writing runs inside ReportingFailures, which turns exceptions into the exit
 * status.
 */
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

/// Makes the directory dir unless it is one already (OutputFileError).
void MakeDirectory(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0777) == 0) {
    return;
  }
  // Copied at once, because the stat below may overwrite errno.
  const int code = errno;
  struct stat st {};
  // EEXIST does not prove a directory, since a regular file at dir gives it too, so stat decides;
  // it follows a symbolic link to a directory. A plain file there is reported as ENOTDIR, which
  // tells the user more than "File exists".
  if (code == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    return;
  }
  throw OutputFileError("make the directory for", dir, code == EEXIST ? ENOTDIR : code,
                        std::strerror(code == EEXIST ? ENOTDIR : code));
}

std::string PathIn(const std::string& dir, std::string_view name, std::string_view suffix = {}) {
  std::string path = dir;
  // "out" and "out/" both lead to "out/name", without a doubled slash.
  if (!path.ends_with('/')) {
    path.push_back('/');
  }
  path.append(name);
  path.append(suffix);
  return path;
}

/// The class's files in the directory: the growing ones streamed through pending files and
/// committed together, the others each saved whole at once.
class DirectorySink : public trace::ClassSink {
public:
  explicit DirectorySink(std::string dir) : Dir_(std::move(dir)) {}

  void Whole(std::string_view name, std::string_view bytes) override {
    MakeOnce();
    OutputFile file;
    file.Open(PathIn(Dir_, name));
    file.Write(bytes);
    file.Close();
  }
  void Part(std::string_view name, std::string_view bytes) override {
    // A name other than the Moodle file's goes to Answers_, so a third growing file would need a
    // member of its own here and in PartsDone.
    OutputFile& file = name == trace::kClassMoodleName ? Moodle_ : Answers_;
    if (!file.IsOpen()) {
      MakeOnce();
      // Set before Open and needed for PartsDone, which commits both files in one step.
      file.SetDeferredCommit(true);
      file.Open(PathIn(Dir_, name));
    }
    file.Append(bytes);
  }
  void Handouts(std::string_view stem, const trace::StudentQuiz& quiz,
                trace::Language lang) override {
    std::string name(stem);
    name += trace::kHandoutSuffix;
    Whole(name, handout::HandoutPdf(trace::MakeHandout(quiz.Questions, quiz.Events, lang)));
    name = stem;
    name += trace::kHandoutKeySuffix;
    Whole(name, handout::HandoutPdf(trace::MakeHandoutKey(quiz.Questions, lang)));
  }
  void PartsDone() override {
    std::vector<OutputFile*> files{&Moodle_, &Answers_};
    // The commit comes before either Close, so that neither file is put in place on its own.
    CommitAll(files);
    Moodle_.Close();
    Answers_.Close();
  }

private:
  void MakeOnce() {
    // The directory is made at the first output and not in the constructor, so a class refused
    // before that leaves no empty directory behind.
    if (!Made_) {
      MakeDirectory(Dir_);
      Made_ = true;
    }
  }

  std::string Dir_;
  bool Made_ = false;
  OutputFile Moodle_;
  OutputFile Answers_;
};

} // namespace

// Reads the file at path ("-": standard input), at most limit bytes; returns 0, an error
// number, or EFBIG for a longer file.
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
    // The size counts what out held on entry as well. With a limit of 10 and 8 bytes held, a read
    // of 2 is taken, while a read of 3 gives EFBIG and leaves out at 8.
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

bool ReadRosterFile(const std::string& path, trace::RosterReadResult& roster) {
  std::string text;
  if (const int code = ReadInput(path, trace::kMaxRosterBytes, text); code != 0) {
    std::fprintf(stderr, "vorlik-cli: cannot read the roster %s: %s\n", Quoted(path).c_str(),
                 code == EFBIG ? "it has more than 4 MiB" : std::strerror(code));
    return false;
  }
  roster = trace::ReadRoster(text);
  for (const trace::RosterProblem& p : roster.Problems) {
    if (p.Line == 0) {
      std::fprintf(stderr, "vorlik-cli: %s: %s\n", Quoted(path).c_str(), p.Message.c_str());
    } else {
      std::fprintf(stderr, "vorlik-cli: %s, line %u: %s\n", Quoted(path).c_str(), p.Line,
                   p.Message.c_str());
    }
  }
  return roster.Ok();
}

int WriteClassDir(const Options& o) {
  trace::RosterReadResult roster;
  if (!ReadRosterFile(o.Roster, roster)) {
    std::fprintf(stderr, "vorlik-cli: nothing was written\n");
    return kExitFailure;
  }
  const trace::ClassFile cls{{o.Params, o.Quiz, o.Runs, LanguageOf(o), VariantOf(o)},
                             roster.Students};
  const trace::ClassSettings& settings = cls.Settings;
  const auto& students = cls.Students.Students();
  return ReportingFailures([&] {
    // Every student gets PDFs: a missing PDF module is found before any file is written.
    handout::LoadHandoutPdf();
    DirectorySink sink(o.ClassDir);
    try {
      trace::WriteClass(cls, sink);
    } catch (const trace::MoodleError& e) {
      // Found before any file changes.
      throw OutputFileError("write", PathIn(o.ClassDir, trace::kClassMoodleName), 0,
                            std::string(e.what()) + "; nothing was written");
    }
    std::printf("%s: %s, %s, %s and the worksheets, keys and PDF handouts of %zu students (%s)\n",
                o.ClassDir.c_str(), std::string(trace::kClassJsonName).c_str(),
                std::string(trace::kClassMoodleName).c_str(),
                std::string(trace::kClassAnswersName).c_str(), students.size(),
                trace::SettingsCode(settings).c_str());
    return 0;
  });
}

} // namespace vorlik::cli
