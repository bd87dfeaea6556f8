// Times Start on the heaviest known run through the real window on the offscreen platform,
// beside one set of that run's whole log into the log box. The window adds a run's lines to
// the box once, at the end of the run, inside one edit block; the goal is a Start within 3
// times the one set.
#include <benchmark/benchmark.h>

#include <QPlainTextEdit>

#include "bench/ui/UiBenchSupport.h"
#include "log/Cp1251.h"

namespace {

using vorlik::bench::HeavyWindow;

QPlainTextEdit* LogBox(HeavyWindow& heavy) {
  return heavy.Window.findChild<QPlainTextEdit*>("logBox");
}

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
  QPlainTextEdit* box = LogBox(heavy);
  for (auto _ : state) {
    box->setPlainText(text);
  }
  state.counters["bytes"] = static_cast<double>(heavy.Window.Log().Text().size());
}

BENCHMARK(BM_StartHeavy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetPlainTextHeavy)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  return vorlik::bench::BenchmarkMain(argc, argv);
}
