// Times the run explorer on the heaviest known run (about 3,200 events) on the offscreen
// platform. Goals: the update after a Start (building the explorer's run from the events and
// showing it, painted) within 100 ms; a full timeline repaint at fit-all within 16 ms; one
// step of the selection, with the views it repaints, within 5 ms.
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "engine/SimContext.h"
#include "log/EventLog.h"
#include "ui/CRunExplorer.h"
#include "ui/CSimulatorDlg.h"
#include "ui/ExplorerRun.h"
#include "ui/TimelinePainter.h"
#include "ui/TimelineView.h"
#include "ui/UIntSpinBox.h"

namespace {

constexpr std::uint32_t kHeavySeed = 3790209704u;
const vorlik::SimParams kHeavy{50, 41, 10, 9};

/// The heavy run's events and log, recorded once.
struct HeavyRun {
  std::vector<vorlik::TraceEvent> Events;
  std::string Log;

  HeavyRun() {
    vorlik::SimContext context;
    context.Random.Seed(kHeavySeed);
    vorlik::EventLog log;
    vorlik::TraceRecorder recorder;
    context.RunSimulation(kHeavy, log, &recorder);
    Events = std::move(recorder.Events);
    Log = std::string(log.Text());
  }

  vorlik::ui::ExplorerRun Make() const {
    return vorlik::ui::MakeExplorerRun({vorlik::trace::RunInfo{1, kHeavySeed, kHeavy}, false},
                                       Events, Log);
  }
};

const HeavyRun& Heavy() {
  static const HeavyRun run;
  return run;
}

/// A shown explorer, at its default size.
struct ShownExplorer {
  vorlik::CRunExplorer Explorer;
  ShownExplorer() {
    Explorer.resize(1200, 860);
    Explorer.show();
    QApplication::processEvents();
  }
  void Paint() {
    // The pending repaints are made now, as the event loop would make them.
    QApplication::processEvents();
  }
  QAction* Action(const QString& text) {
    for (QAction* action : Explorer.findChildren<QAction*>()) {
      if (action->text() == text) {
        return action;
      }
    }
    return nullptr;
  }
};

void BM_ExplorerUpdateAfterStart(benchmark::State& state) {
  ShownExplorer shown;
  const HeavyRun& heavy = Heavy();
  for (auto _ : state) {
    shown.Explorer.ShowRun(heavy.Make());
    shown.Paint();
  }
  state.counters["events"] = static_cast<double>(heavy.Events.size());
}

void BM_ExplorerBuildRun(benchmark::State& state) {
  const HeavyRun& heavy = Heavy();
  for (auto _ : state) {
    benchmark::DoNotOptimize(heavy.Make());
  }
}

void BM_TimelineRepaintFitAll(benchmark::State& state) {
  ShownExplorer shown;
  shown.Explorer.ShowRun(Heavy().Make());
  shown.Paint();
  auto* timeline = shown.Explorer.findChild<vorlik::ui::TimelineView*>("timeline");
  timeline->FitAll();
  for (auto _ : state) {
    // The whole picture, not the kept one: what a zoom, a scroll or a new run costs.
    timeline->FitAll();
    timeline->viewport()->repaint();
  }
  state.counters["width"] = timeline->viewport()->width();
  state.counters["height"] = timeline->viewport()->height();
}

void BM_SelectionStep(benchmark::State& state) {
  ShownExplorer shown;
  shown.Explorer.ShowRun(Heavy().Make());
  shown.Paint();
  QAction* next = shown.Action(QStringLiteral("&Next event"));
  QAction* first = shown.Action(QStringLiteral("&First event"));
  const std::size_t last = Heavy().Events.size() - 1;
  for (auto _ : state) {
    if (shown.Explorer.Selection().Current() == last) {
      state.PauseTiming();
      first->trigger();
      shown.Paint();
      state.ResumeTiming();
    }
    next->trigger();
    shown.Paint();
  }
}

/// The whole Start of the main window, with the explorer open (arg 1) or never opened (0):
/// the run, the log box and, when open, the explorer's update, all painted.
void BM_StartHeavyThroughTheWindow(benchmark::State& state) {
  QTemporaryDir dir;
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir.path());
  vorlik::SimContext context;
  vorlik::CSimulatorDlg window(context);
  bool failed = false;
  window.SetMessageBoxes([&](QWidget*, QMessageBox::Icon, const QString&) { failed = true; });
  window.InstallDisplayHook();
  const char* names[] = {"processCountEdit", "durationEdit", "memoryEdit", "segmentEdit"};
  const char* values[] = {"50", "41", "10", "9"};
  for (int i = 0; i < 4; ++i) {
    window.findChild<vorlik::ui::UIntSpinBox*>(names[i])->lineEdit()->setText(values[i]);
  }
  window.show();
  if (state.range(0) != 0) {
    window.OpenExplorer();
    window.Explorer().Explorer()->resize(1200, 860);
  }
  QApplication::processEvents();
  auto* start = window.findChild<QPushButton*>("startButton");
  for (auto _ : state) {
    context.Random.Seed(kHeavySeed);
    start->click();
    QApplication::processEvents();
  }
  if (failed) {
    state.SkipWithError("Start reported an error");
  }
  QDir::setCurrent(previous);
}

BENCHMARK(BM_ExplorerUpdateAfterStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExplorerBuildRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimelineRepaintFitAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartHeavyThroughTheWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  QApplication app(argc, argv);
  // The explorer keeps its settings; a benchmark must neither read nor leave the user's.
  const QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
