#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "cmdline/Printable.h"
#include "log/OutputFile.h"
#include "log/OutputFileError.h"
#include "trace/JsonLinesReader.h"
#include "trace/Replay.h"
#include "ui/CSimulatorApp.h"
#include "ui/CommandLine.h"

namespace {

constexpr int kExitFailure = 1; // no window system, a refused trace, or standard output failed
constexpr int kExitUsage = 2;

/// Prints text on standard output and says how that went, as the exit status.
int Print(const std::string& text) {
  errno = 0;
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 && !std::ferror(stdout)) {
    return 0;
  }
  const int code = errno != 0 ? errno : EIO;
  // The runner's sentence for a failed standard output.
  const vorlik::OutputFileError error("write", std::string(vorlik::OutputFile::kStandardOutput),
                                      code, std::strerror(code));
  std::fprintf(stderr, "vorlik: %s\n", error.what());
  return kExitFailure;
}

/// Reads the run that --events and --run ask for; none, with the message on standard error,
/// when the file is refused or has no such run.
std::optional<vorlik::trace::TraceFileRun> ReadStartRun(const std::string& path,
                                                        std::optional<std::uint32_t> run) {
  // Read as a stream, keeping the one run asked for and the list of the others' numbers.
  vorlik::trace::TraceReadOptions options;
  options.KeepRun = run.value_or(0);
  options.IndexRuns = run.has_value();
  vorlik::trace::TraceReadResult read = vorlik::trace::ReadJsonLinesFile(path, options);
  std::string error;
  const std::string name = path == "-" ? "standard input" : path;
  if (!read.Ok()) {
    error = read.Message(name);
  } else if (!read.Runs.empty()) {
    return std::move(read.Runs.front());
  } else {
    error = name + ": no run " + std::to_string(*run) + " in the file (it holds run" +
            (read.Index.size() == 1 ? " " : "s ");
    for (std::size_t i = 0; i < read.Index.size() && i < 10; ++i) {
      error += (i == 0 ? "" : ", ") + std::to_string(read.Index[i].Info.Run);
    }
    error += read.Index.size() > 10 ? ", ...)" : ")";
  }
  std::fprintf(stderr, "vorlik: %s\n", vorlik::Printable(error).c_str());
  return std::nullopt;
}

/// A message that Qt gave while its window system started.
struct HeldMessage {
  QtMsgType Type;
  QByteArray Category;
  QString Text;
};

/// Qt's messages from the start of its window system, held back while it starts: a failed
/// start prints one line of ours instead of Qt's several (and no core dump), a good one
/// passes them on. A message handler is a plain function, hence this file-level state; it
/// is used only during CSimulatorApp's construction, on the main thread.
std::vector<HeldMessage> HeldMessages;

void HoldStartUpMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    HeldMessages.push_back({type, QByteArray(context.category), text});
    return;
  }
  // Qt gives up on its platform and would abort() next.
  const std::string line =
      "vorlik: " +
      vorlik::ui::NoDisplayText(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                std::getenv("WAYLAND_DISPLAY")) +
      "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  // The application object is half built: end here, running no destructors.
  std::_Exit(kExitFailure);
}

} // namespace

int main(int argc, char** argv) {
  const vorlik::ui::CommandLineResult parsed = vorlik::ui::ParseCommandLine(argc, argv);
  if (!parsed.Error.empty()) {
    std::fprintf(stderr, "vorlik: %s\n", parsed.Error.c_str());
    return kExitUsage;
  }
  if (parsed.Options.Help) {
    return Print(vorlik::ui::HelpText());
  }
  if (parsed.Options.Version) {
    return Print(vorlik::ui::VersionText());
  }

  std::optional<vorlik::trace::TraceFileRun> startRun;
  vorlik::trace::ReplayMatch replay;
  if (parsed.Options.Events) {
    startRun = ReadStartRun(*parsed.Options.Events, parsed.Options.Run);
    if (!startRun) {
      return kExitFailure;
    }
    // The header offers the replay command only if it plays these very events.
    if (startRun->Check.Verdict == vorlik::trace::RunVerdict::Complete) {
      replay = vorlik::trace::CompareWithReplay(startRun->Info, startRun->Events);
    }
  }

  // Qt sees no arguments: every one was the program's, and none may change Qt's setup.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  const QtMessageHandler previous = qInstallMessageHandler(HoldStartUpMessage);
  vorlik::CSimulatorApp app(qtArgc, qtArgv, parsed.Options);
  qInstallMessageHandler(previous);
  for (const HeldMessage& m : HeldMessages) {
    const QMessageLogContext context(nullptr, 0, nullptr, m.Category.constData());
    qt_message_output(m.Type, context, m.Text);
  }
  HeldMessages.clear();
  if (startRun) {
    app.SetStartRun(std::move(*startRun), QString::fromLocal8Bit(parsed.Options.Events->c_str()),
                    replay);
  }

  app.InitInstance();
  return 0;
}
