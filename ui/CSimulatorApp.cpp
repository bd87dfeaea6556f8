#include "ui/CSimulatorApp.h"

#include <csignal>

#include <QEventLoop>
#include <QFileInfo>
#include <QIcon>

#include "engine/RandomSource.h"
#include "log/PendingFiles.h"
#include "ui/CSimulatorDlg.h"
#include "ui/explorer/CRunExplorer.h"
#include "ui/Translation.h"

namespace vorlik {

CSimulatorApp::CSimulatorApp(int& argc, char** argv, ui::CommandLine options)
    : QApplication(argc, argv), Options_(options) {
  // A reader of vorlik.out or of an export that quits early (a FIFO) must not end the
  // program: the write fails with EPIPE instead, reported in the window's usual box.
  std::signal(SIGPIPE, SIG_IGN);
  PendingFiles::RemoveOnSignals();
  setApplicationName(QFileInfo(applicationFilePath()).completeBaseName());
  // The menu entry's id, which Wayland takes for the windows' app id, so that the desktop
  // shows them with the entry's name and icon (X11 matches the entry's StartupWMClass with
  // the class that Qt derives from the program's name).
  setDesktopFileName(QStringLiteral(VORLIK_APP_ID));
  setWindowIcon(QIcon(QStringLiteral(":/vorlik/vorlik.svg")));
  ui::InstallTranslation(*this);
}

bool CSimulatorApp::InitInstance() {
  CSimulatorDlg window(Context_);
  Seed_ = Options_.Seed ? *Options_.Seed : SeedFromClock();
  Context_.Random.Seed(Seed_);
  window.InstallDisplayHook();
  // The loop belongs to the window, not to the application: it ends when the window does
  // (Exit, Escape, the close box), and no other window keeps the program alive.
  QEventLoop loop;
  connect(&window, &QDialog::finished, &loop, &QEventLoop::quit);
  window.show();
  if (Options_.Explorer || StartRun_ || ui::ExplorerLink::WasOpen()) {
    window.OpenExplorer();
  }
  if (StartRun_) {
    const QString name =
        StartFile_ == QLatin1String("-")
            ? QCoreApplication::translate("vorlik::CSimulatorApp", "standard input")
            : QFileInfo(StartFile_).fileName();
    window.Explorer().Explorer()->ShowTraceRun(*StartRun_, name, StartReplay_);
  }
  if (Options_.Experiment) {
    window.OpenExperiment();
  }
  loop.exec();
  return false;
}

} // namespace vorlik
