// Times Start on the heaviest known run through the real window on the offscreen platform,
// beside one set of that run's whole log into the log box. The window adds only what is
// new at each refresh, inside one edit block; the goal is a Start within 3 times the one
// set.
#include <cstdint>
#include <memory>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "engine/SimContext.h"
#include "log/Cp1251.h"
#include "ui/CSimulatorApp.h"
#include "ui/CSimulatorDlg.h"
#include "ui/UIntSpinBox.h"

namespace {

// The heaviest run known: about 3,200 lines of shortages, swaps and faults.
constexpr std::uint32_t kHeavySeed = 3790209704u;

/// A shown main window with the heavy run's parameters in its fields, working in a
/// temporary directory.
struct HeavyWindow {
  QTemporaryDir Dir;
  QString Previous = QDir::currentPath();
  vorlik::SimContext Context;
  vorlik::CSimulatorDlg Window{Context};
  bool Failed = false;

  HeavyWindow() {
    QDir::setCurrent(Dir.path());
    Window.SetMessageBoxes([this](QWidget*, QMessageBox::Icon, const QString&) { Failed = true; });
    Window.InstallDisplayHook();
    const char* names[] = {"processCountEdit", "durationEdit", "memoryEdit", "segmentEdit"};
    const char* values[] = {"50", "41", "10", "9"};
    for (int i = 0; i < 4; ++i) {
      Window.findChild<vorlik::ui::UIntSpinBox*>(names[i])->lineEdit()->setText(values[i]);
    }
    Window.show();
  }
  ~HeavyWindow() { QDir::setCurrent(Previous); }

  void Start() {
    Context.Random.Seed(kHeavySeed);
    Window.findChild<QPushButton*>("startButton")->click();
  }
  QPlainTextEdit* Box() { return Window.findChild<QPlainTextEdit*>("logBox"); }
};

void BM_StartHeavy(benchmark::State& state) {
  HeavyWindow heavy;
  for (auto _ : state) {
    heavy.Start();
  }
  if (heavy.Failed) {
    state.SkipWithError("Start reported an error");
  }
  state.counters["bytes"] = static_cast<double>(heavy.Window.Log().Text().size());
}

void BM_SetPlainTextHeavy(benchmark::State& state) {
  HeavyWindow heavy;
  heavy.Start();
  QString text = QString::fromStdString(vorlik::Cp1251ToUtf8(heavy.Window.Log().Text()));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QPlainTextEdit* box = heavy.Box();
  for (auto _ : state) {
    box->setPlainText(text);
  }
  state.counters["bytes"] = static_cast<double>(heavy.Window.Log().Text().size());
}

BENCHMARK(BM_StartHeavy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetPlainTextHeavy)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  vorlik::CSimulatorApp app(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
