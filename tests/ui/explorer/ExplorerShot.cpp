// Takes the README's picture of the run explorer: one run on a fixed seed, the explorer at
// a fixed size with the first swap selected, grabbed into a PNG file. Run by
// scripts/screenshot.sh on the offscreen platform.
//
//   vorlik-explorer-shot OUT.png
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include "engine/SimContext.h"
#include "log/EventLog.h"
#include "ui/explorer/CRunExplorer.h"
#include "ui/explorer/ExplorerRun.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vorlik-explorer-shot OUT.png\n");
    return 2;
  }
  QApplication app(argc, argv);
  // The picture must not depend on what an earlier session left in the settings.
  const QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());

  const std::uint32_t seed = 6903;
  const vorlik::SimParams params{8, 300, 40, 16};
  vorlik::SimContext context;
  context.Random.Seed(seed);
  vorlik::EventLog log;
  vorlik::TraceRecorder recorder;
  context.RunSimulation(params, log, &recorder);

  vorlik::CRunExplorer explorer;
  explorer.resize(1440, 900);
  explorer.ShowRun(vorlik::ui::MakeExplorerRun({vorlik::trace::RunInfo{1, seed, params}, false},
                                               std::move(recorder.Events), log.Text()));
  const std::vector<vorlik::TraceEvent>& events = explorer.Run()->Events;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i].Kind == vorlik::EventKind::SegmentSwapped) {
      explorer.Selection().Select(i);
      break;
    }
  }
  explorer.show();
  QApplication::processEvents();
  if (!explorer.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "vorlik-explorer-shot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
