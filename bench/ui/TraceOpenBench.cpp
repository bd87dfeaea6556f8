// Times File > Open of the run explorer on a trace of a million events (the heavy sequence,
// seed 3790209704; 50, 41, 10, 9: runs 1, 2, 3 ... until 10^6 events), on the offscreen
// platform: from the open to the first run of the file shown and painted. Goal: at most
// 250 ms, and at most 60 MB for the whole program (/usr/bin/time -v on
// --benchmark_filter=OpenTrace_1M). A trace of many small runs times the list of runs.
#include <cstdint>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>

#include "bench/ui/UiBenchSupport.h"
#include "engine/SimContext.h"
#include "log/EventLog.h"
#include "trace/JsonLines.h"
#include "ui/explorer/CRunExplorer.h"

namespace {

using vorlik::bench::kHeavy;
using vorlik::bench::kHeavySeed;

/// A trace of runs 1, 2, 3 ... from seed with params until it holds events events, written
/// run by run (nothing of it stays in memory); its path.
QString WriteTrace(const QTemporaryDir& dir, const char* name, std::uint32_t seed,
                   const vorlik::SimParams& params, std::size_t events) {
  const QString path = dir.filePath(QString::fromLatin1(name));
  std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
  vorlik::SimContext context;
  context.Random.Seed(seed);
  std::string text;
  std::size_t written = 0;
  for (std::uint32_t run = 1; written < events; ++run) {
    vorlik::EventLog log;
    vorlik::TraceRecorder recorder;
    context.RunSimulation(params, log, &recorder);
    text.clear();
    vorlik::trace::AppendJsonLines(text, {run, seed, params}, recorder.Events);
    std::fwrite(text.data(), 1, text.size(), file);
    written += recorder.Events.size();
  }
  std::fclose(file);
  return path;
}

/// A trace of runs runs of one event each (as a hand or a script could write it), the
/// largest number of runs that a file within the reader's bound can hold; its path.
QString WriteTinyRuns(const QTemporaryDir& dir, std::uint32_t runs) {
  const QString path = dir.filePath(QStringLiteral("tiny.jsonl"));
  std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
  const vorlik::TraceEvent init{.Kind = vorlik::EventKind::MemoryInit, .FreeKb = 8, .MemoryKb = 8};
  std::string text;
  for (std::uint32_t run = 1; run <= runs; ++run) {
    text.clear();
    vorlik::trace::AppendJsonLines(text, {run, 1, {1, 40, 8, 8}}, {&init, 1});
    std::fwrite(text.data(), 1, text.size(), file);
  }
  std::fclose(file);
  return path;
}

/// Opens path in a shown explorer, again and again; the real list of runs is asked when
/// realChooser (and accepted at once), else the first run is taken without asking.
void OpenAndShow(benchmark::State& state, const QString& path, bool realChooser = false) {
  vorlik::CRunExplorer explorer;
  explorer.resize(1200, 860);
  explorer.show();
  explorer.SetRunChooser([realChooser](QWidget* parent, const vorlik::ui::RunChoices& runs) {
    if (!realChooser) {
      return runs.Count() > 0 ? std::optional<std::size_t>(0) : std::nullopt;
    }
    QTimer::singleShot(0, [] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        dialog->accept();
      }
    });
    return vorlik::ui::AskRun(parent, runs);
  });
  explorer.SetMessageBoxes([&](QWidget*, QMessageBox::Icon, const QString& text) {
    state.SkipWithError(text.toLocal8Bit().constData());
  });
  QApplication::processEvents();
  for (auto _ : state) {
    QEventLoop loop;
    QObject::connect(&explorer, &vorlik::CRunExplorer::TraceOpenFinished, &loop, &QEventLoop::quit);
    explorer.OpenTraceFile(path);
    loop.exec();
    QApplication::processEvents(); // painted
  }
}

void BM_ExplorerOpenTrace_1M(benchmark::State& state) {
  const QTemporaryDir dir;
  OpenAndShow(state, WriteTrace(dir, "million.jsonl", kHeavySeed, kHeavy, 1'000'000));
}

// Many runs of one process each: the file is read through and its runs listed.
void BM_ExplorerOpenTrace_ManyRuns(benchmark::State& state) {
  const QTemporaryDir dir;
  OpenAndShow(state, WriteTrace(dir, "runs.jsonl", 1, {1, 40, 100, 8}, 1'000'000));
}

// The most runs a file may hold (1.1 million, 264 MB): read, listed and offered in the real
// list of runs.
void BM_ExplorerOpenTrace_MostRuns(benchmark::State& state) {
  const QTemporaryDir dir;
  OpenAndShow(state, WriteTinyRuns(dir, 1'100'000), true);
}

} // namespace

BENCHMARK(BM_ExplorerOpenTrace_MostRuns)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExplorerOpenTrace_1M)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExplorerOpenTrace_ManyRuns)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  return vorlik::bench::BenchmarkMain(argc, argv);
}
