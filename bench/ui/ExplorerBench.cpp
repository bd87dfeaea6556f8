// Times the run explorer on the heaviest known run (about 3,200 events) on the offscreen
// platform. Goals: the update after a Start (building the explorer's run from the events and
// showing it, painted) within 100 ms; a full timeline repaint at fit-all within 16 ms; one
// step of the selection, with the views it repaints, within 5 ms, whether the next step comes
// at once or after the work the explorer does once a step is painted.
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>

#include "bench/ui/UiBenchSupport.h"
#include "engine/SimContext.h"
#include "log/EventLog.h"
#include "ui/explorer/CRunExplorer.h"
#include "ui/explorer/ExplorerRun.h"
#include "ui/explorer/PaintAhead.h"
#include "ui/explorer/TimelineView.h"

namespace {

using vorlik::bench::kHeavy;
using vorlik::bench::kHeavySeed;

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
                                       Events);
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

/// One step and its repaint, out of line so that a profiler can time it alone
/// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*StepAndPaint*').
[[gnu::noinline]] void StepAndPaint(QAction* next, ShownExplorer& shown) {
  next->trigger();
  shown.Paint();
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
    StepAndPaint(next, shown);
  }
}

/// A step as a person sees it: after the work that the explorer does a while after a step is
/// painted and before the next key comes (untimed), the step and its repaint.
void BM_SelectionStepAfterIdle(benchmark::State& state) {
  ShownExplorer shown;
  shown.Explorer.ShowRun(Heavy().Make());
  shown.Paint();
  QAction* next = shown.Action(QStringLiteral("&Next event"));
  QAction* first = shown.Action(QStringLiteral("&First event"));
  const std::size_t last = Heavy().Events.size() - 1;
  for (auto _ : state) {
    state.PauseTiming();
    if (shown.Explorer.Selection().Current() == last) {
      first->trigger();
      shown.Paint();
    }
    // The time between two keys, with the events that come in it handled.
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < vorlik::ui::kAheadDelayMs + 10) {
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    state.ResumeTiming();
    StepAndPaint(next, shown);
  }
}

/// The whole Start of the main window, with the explorer open (arg 1) or never opened (0):
/// the run, the log box and, when open, the explorer's update, all painted.
void BM_StartHeavyThroughTheWindow(benchmark::State& state) {
  vorlik::bench::HeavyWindow heavy;
  if (state.range(0) != 0) {
    heavy.Window.OpenExplorer();
    heavy.Window.Explorer().Explorer()->resize(1200, 860);
  }
  QApplication::processEvents();
  for (auto _ : state) {
    heavy.Start();
    QApplication::processEvents();
  }
  if (heavy.Failed) {
    state.SkipWithError("Start reported an error");
  }
}

BENCHMARK(BM_ExplorerUpdateAfterStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExplorerBuildRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimelineRepaintFitAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionStepAfterIdle)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartHeavyThroughTheWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  return vorlik::bench::BenchmarkMain(argc, argv);
}
