// A step of the selection repaints only the bands of the memory map that it changes, over
// what was painted: the picture that comes out is the one a whole repaint gives.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include "TestSupport.h"
#include "engine/SimParams.h"
#include "trace/MemoryMap.h"
#include "ui/explorer/ExplorerRun.h"
#include "ui/explorer/MemoryMapView.h"

using vorlik::trace::MemoryMap;
using vorlik::ui::MemoryMapView;

namespace {

constexpr int kWidth = 420; // narrow enough for rows that wrap

} // namespace

class MemoryMapRegionTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Every step between neighbouring events and a jump each way, with swaps (memory short)
  // and rows that wrap (a narrow map).
  void aStepRepaintsItsBandsOnly() {
    const vorlik::ui::ExplorerRun run = vorlik::test::PlayExplorerRun(5, {6, 60, 40, 16});
    const std::uint64_t scale = run.Timeline.LargestTableKb;
    vorlik::trace::MemoryReplayer replayer(run.Events);
    std::vector<MemoryMap> maps;
    while (replayer.Step()) {
      maps.push_back(replayer.Map());
    }
    std::vector<std::pair<std::size_t, std::size_t>> steps;
    for (std::size_t i = 0; i + 1 < maps.size(); ++i) {
      steps.emplace_back(i, i + 1);
    }
    steps.emplace_back(0, maps.size() - 1);
    steps.emplace_back(maps.size() - 1, maps.size() / 2);
    int partial = 0;
    MemoryMapView view;
    view.resize(kWidth, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    for (const auto& [from, to] : steps) {
      view.SetMap(maps[from], scale);
      view.repaint();
      const QRegion changed = vorlik::ui::MemoryMapChangedRegion(maps[from], maps[to], scale,
                                                                 view.fontMetrics(), kWidth);
      if (changed.boundingRect().height() < view.minimumHeight()) {
        ++partial;
      }
      // The view repaints what it marked as changed, over the old picture on the screen.
      view.SetMap(maps[to], scale);
      QApplication::processEvents();
      const QImage shown =
          view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
      const QImage whole = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
      if (shown != whole) {
        QFAIL(qPrintable(QStringLiteral("the step from event %1 to %2").arg(from).arg(to)));
      }
    }
    QVERIFY(partial > 10); // most steps keep some of the picture
  }
};

QTEST_MAIN(MemoryMapRegionTest)
#include "MemoryMapRegionTest.moc"
