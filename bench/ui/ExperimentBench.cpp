// Times the experiment window's update as a point arrives, on the offscreen platform, with
// 200 points already charted (and a second metric on the right-hand axis): the table row,
// the two lines and bands, the axes and the chart's repaint, as the event loop makes them.
// Goal: at most 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChartView>
#include <QComboBox>

#include "bench/ui/UiBenchSupport.h"
#include "ui/UIntSpinBox.h"
#include "ui/experiment/CExperimentWindow.h"

namespace {

void BM_ExperimentPointAt200(benchmark::State& state) {
  vorlik::CExperimentWindow window;
  window.resize(1200, 860);
  window.findChild<QComboBox*>("sweepParam")->setCurrentIndex(2);
  window.findChild<QComboBox*>("secondMetric")->setCurrentIndex(1);
  const struct {
    const char* Name;
    std::uint32_t Value;
  } fields[] = {{"from", 1}, {"to", 200}, {"step", 1}, {"seeds", 2}, {"firstSeed", 1}};
  for (const auto& f : fields) {
    window.findChild<vorlik::ui::UIntSpinBox*>(f.Name)->SetValue(f.Value);
  }
  window.show();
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
    window.ShowPoint(point);
    QApplication::processEvents();
  }
  // The chart was painted at each pass, at its size on the screen.
  state.counters["chart_width"] = chart->viewport()->width();
  state.counters["chart_height"] = chart->viewport()->height();
  state.counters["window_height"] = window.height();
  state.counters["points"] = window.PointCount();
}

} // namespace

BENCHMARK(BM_ExperimentPointAt200)->Unit(benchmark::kMillisecond)->Iterations(100);

int main(int argc, char** argv) {
  return vorlik::bench::BenchmarkMain(argc, argv);
}
