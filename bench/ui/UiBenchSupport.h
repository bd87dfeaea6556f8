#pragma once

// What the window benchmarks share: the heaviest known run, the main window set up for it,
// and main().

#include <cstdint>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include "bench/HeavyRun.h"
#include "engine/SimContext.h"
#include "ui/CSimulatorApp.h"
#include "ui/CSimulatorDlg.h"
#include "ui/UIntSpinBox.h"

namespace vorlik::bench {

/// A shown main window with the heavy run's parameters in its fields, working in a
/// temporary directory. Failed tells whether a Start reported an error.
struct HeavyWindow {
  QTemporaryDir Dir;
  QString Previous = QDir::currentPath();
  SimContext Context;
  CSimulatorDlg Window{Context};
  QPushButton* StartButton = nullptr;
  bool Failed = false;

  HeavyWindow() {
    QDir::setCurrent(Dir.path());
    Window.SetMessageBoxes([this](QWidget*, QMessageBox::Icon, const QString&) { Failed = true; });
    Window.InstallDisplayHook();
    const struct {
      const char* Name;
      std::uint32_t Value;
    } fields[] = {{"processCountEdit", kHeavy.ProcessCount},
                  {"durationEdit", kHeavy.MaxDuration},
                  {"memoryEdit", kHeavy.MemorySize},
                  {"segmentEdit", kHeavy.MaxSegmentSize}};
    for (const auto& field : fields) {
      Window.findChild<ui::UIntSpinBox*>(field.Name)
          ->lineEdit()
          ->setText(QString::number(field.Value));
    }
    StartButton = Window.findChild<QPushButton*>("startButton");
    Window.show();
  }
  ~HeavyWindow() { QDir::setCurrent(Previous); }
  HeavyWindow(const HeavyWindow&) = delete;
  HeavyWindow& operator=(const HeavyWindow&) = delete;

  /// Plays the heavy run through the Start button.
  void Start() {
    Context.Random.Seed(kHeavySeed);
    StartButton->click();
  }
};

/// main() of a window benchmark: the offscreen platform unless QT_QPA_PLATFORM names another,
/// the program's own application object, and the settings in a temporary directory, so that
/// a benchmark neither reads nor leaves the user's (the run explorer keeps its own there).
inline int BenchmarkMain(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  ::benchmark::Initialize(&argc, argv);
  if (::benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  CSimulatorApp app(argc, argv);
  const QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}

} // namespace vorlik::bench
