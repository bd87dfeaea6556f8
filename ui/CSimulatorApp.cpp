#include "ui/CSimulatorApp.h"

#include <QFileInfo>
#include <QIcon>

#include "engine/RandomSource.h"
#include "ui/CSimulatorDlg.h"

namespace vorlik {

CSimulatorApp::CSimulatorApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QFileInfo(applicationFilePath()).completeBaseName());
  setWindowIcon(QIcon(QStringLiteral(":/vorlik/vorlik.svg")));
}

bool CSimulatorApp::InitInstance() {
  CSimulatorDlg window(Context_);
  Context_.Random.Seed(SeedFromClock());
  window.InstallDisplayHook();
  window.exec();
  return false;
}

} // namespace vorlik
