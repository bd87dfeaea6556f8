#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "log/OutputFile.h"
#include "log/OutputFileError.h"
#include "ui/CSimulatorApp.h"
#include "ui/CommandLine.h"

namespace {

constexpr int kExitFailure = 1; // no window system, or standard output failed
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

  app.InitInstance();
  return 0;
}
