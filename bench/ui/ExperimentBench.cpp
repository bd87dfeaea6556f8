// The experiment window on the offscreen platform, shown at 1200x860, with a second metric on
// the right-hand axis:
// - BM_ExperimentPointAt200: the window's work as one more point arrives with 200 already
//   charted, as the event loop makes it: the table row, and the chart's update and repaint
//   when a frame's time has passed since the last (at most once a frame, however many
//   points come). Goal: at most 16 ms.
// - BM_ExperimentSweep10000: a sweep of 10,000 points of one seed each, from Run until the
//   last point is on the chart and painted. The runs take about 0.01 s; the rest is the
//   window's. Goal: under 0.5 s.
// - BM_ExperimentCancel: Cancel pressed (an Escape key event posted to the window) after
//   Arg() points of such a sweep have been shown, until the sweep has stopped. Goal: under
//   100 ms wherever it is pressed.
#include <benchmark/benchmark.h>

#include <chrono>

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineSeries>

#include "bench/ui/UiBenchSupport.h"
#include "ui/UIntSpinBox.h"
#include "ui/experiment/CExperimentWindow.h"

namespace {

/// A shown window whose fields sweep memory from 1 KB to points KB in steps of 1, seeds
/// seeds each.
void SetUp(vorlik::CExperimentWindow& window, std::uint32_t points, std::uint32_t seeds) {
  window.resize(1200, 860);
  window.findChild<QComboBox*>("sweepParam")->setCurrentIndex(2);
  window.findChild<QComboBox*>("secondMetric")->setCurrentIndex(1);
  const struct {
    const char* Name;
    std::uint32_t Value;
  } fields[] = {{"from", 1}, {"to", points}, {"step", 1}, {"seeds", seeds}, {"firstSeed", 1}};
  for (const auto& f : fields) {
    window.findChild<vorlik::ui::UIntSpinBox*>(f.Name)->SetValue(f.Value);
  }
  window.show();
}

/// The points of the mean line on the chart's left-hand axis.
int ChartedPoints(const vorlik::CExperimentWindow& window) {
  auto* chart = window.findChild<QChartView*>("chart")->chart();
  return static_cast<int>(qobject_cast<QLineSeries*>(chart->series()[1])->count());
}

void BM_ExperimentPointAt200(benchmark::State& state) {
  vorlik::CExperimentWindow window;
  SetUp(window, 200, 2);
  window.Run();
  while (window.IsRunning()) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  if (window.PointCount() != 200) {
    state.SkipWithError("the sweep did not give 200 points");
    return;
  }
  auto* chart = window.findChild<QChartView*>("chart");
  // The points come back again, as further points of the chart.
  vorlik::trace::PointSummary point;
  point.Params = vorlik::SimParams{5, 500, 100, 16};
  point.Runs = 2;
  point.Metrics[6].Mean = 10;
  point.Metrics[6].Ci95 = 2;
  for (auto _ : state) {
    window.ShowPoints({point});
    QApplication::processEvents();
  }
  // The chart was painted at its size on the screen.
  state.counters["chart_width"] = chart->viewport()->width();
  state.counters["chart_height"] = chart->viewport()->height();
  state.counters["window_height"] = window.height();
  state.counters["points"] = window.PointCount();
}

void BM_ExperimentSweep10000(benchmark::State& state) {
  constexpr int kPoints = 10000;
  for (auto _ : state) {
    vorlik::CExperimentWindow window;
    SetUp(window, kPoints, 1);
    QApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    window.Run();
    while (window.IsRunning() || ChartedPoints(window) < kPoints) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    // The last update painted.
    window.findChild<QChartView*>("chart")->viewport()->repaint();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    if (window.PointCount() != kPoints) {
      state.SkipWithError("the sweep did not give 10,000 points");
      return;
    }
  }
}

void BM_ExperimentCancel(benchmark::State& state) {
  const auto after = static_cast<int>(state.range(0));
  for (auto _ : state) {
    vorlik::CExperimentWindow window;
    // Enough seeds that the sweep is still running when Cancel comes.
    SetUp(window, 10000, 200);
    QApplication::processEvents();
    window.Run();
    while (window.IsRunning() && window.PointCount() < after) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    }
    if (!window.IsRunning()) {
      state.SkipWithError("the sweep ended before Cancel");
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    QCoreApplication::postEvent(&window,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::postEvent(&window,
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    while (window.IsRunning()) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    state.counters["points_shown"] = window.PointCount();
  }
}

} // namespace

BENCHMARK(BM_ExperimentPointAt200)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_ExperimentSweep10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ExperimentCancel)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

int main(int argc, char** argv) {
  return vorlik::bench::BenchmarkMain(argc, argv);
}
