// A step of the selection repaints only the old and the new selection's region of the
// timeline, over the kept base, one rectangle of the region at a time: the picture that comes
// out is the one a whole repaint gives.
#include <QImage>
#include <QPainter>
#include <QTest>

#include "TestSupport.h"
#include "engine/SimParams.h"
#include "ui/explorer/ExplorerRun.h"
#include "ui/explorer/TimelinePainter.h"

using vorlik::ui::TimelineFrame;

namespace {

QImage Painted(const vorlik::ui::ExplorerRun& run, const TimelineFrame& frame) {
  QImage image(frame.Area.size(), QImage::Format_RGB32);
  QPainter painter(&image);
  vorlik::ui::PaintTimelineBase(painter, run, frame);
  vorlik::ui::PaintTimelineSelection(painter, run, frame);
  return image;
}

} // namespace

class TimelineRegionTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Every step between neighbouring events, and jumps across the run, with the whole run
  // fitted, zoomed in and scrolled (marks and lanes partly out of view), with shortages.
  void aStepRepaintsItsRegionOnly_data() {
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("firstTime");
    QTest::addColumn<int>("scrollY");
    QTest::newRow("whole run") << 1.0 << 0.0 << 0;
    QTest::newRow("zoomed in, scrolled") << 6.0 << 30.0 << 21;
  }
  void aStepRepaintsItsRegionOnly() {
    QFETCH(double, zoom);
    QFETCH(double, firstTime);
    QFETCH(int, scrollY);
    // Memory short enough for shortages.
    const vorlik::ui::ExplorerRun run = vorlik::test::PlayExplorerRun(5, {6, 60, 40, 16});
    QVERIFY(!run.Timeline.Shortages.empty());
    TimelineFrame frame;
    frame.Area = QRect(0, 0, 700, vorlik::ui::TimelineFullHeight(run) - 30);
    frame.PxPerTime = vorlik::ui::FitAllPxPerTime(run, frame.PlotWidth()) * zoom;
    frame.FirstTime = firstTime;
    frame.ScrollY = scrollY;
    std::vector<std::pair<std::size_t, std::size_t>> steps;
    for (std::size_t i = 0; i + 1 < run.Events.size(); ++i) {
      steps.emplace_back(i, i + 1);
    }
    steps.emplace_back(0, run.Events.size() - 1);
    steps.emplace_back(run.Events.size() - 1, run.Events.size() / 2);
    for (const auto& [from, to] : steps) {
      TimelineFrame before = frame;
      before.Selected = from;
      TimelineFrame after = frame;
      after.Selected = to;
      // The widget repaints a region with the painter clipped to it: inside, the new
      // picture; outside, the old one stays.
      QImage stepped = Painted(run, before);
      const QImage whole = Painted(run, after);
      {
        QPainter painter(&stepped);
        painter.setClipRegion(vorlik::ui::TimelineSelectionRegion(run, before) |
                              vorlik::ui::TimelineSelectionRegion(run, after));
        painter.drawImage(0, 0, whole);
      }
      if (stepped != whole) {
        QFAIL(qPrintable(QStringLiteral("the step from event %1 to %2").arg(from).arg(to)));
      }
      // As the view paints the region: the base, then the selection in each of its
      // rectangles on its own, the painter clipped to that rectangle.
      QImage repainted = Painted(run, before);
      {
        const QImage base = Painted(run, frame);
        QPainter painter(&repainted);
        const QRegion region = vorlik::ui::TimelineSelectionRegion(run, before) |
                               vorlik::ui::TimelineSelectionRegion(run, after);
        for (const QRect& rect : region) {
          painter.save();
          painter.setClipRect(rect);
          painter.drawImage(0, 0, base);
          vorlik::ui::PaintTimelineSelection(painter, run, after);
          painter.restore();
        }
      }
      if (repainted != whole) {
        QFAIL(qPrintable(QStringLiteral("the step from event %1 to %2, painted by rectangles")
                             .arg(from)
                             .arg(to)));
      }
    }
  }
};

QTEST_MAIN(TimelineRegionTest)
#include "TimelineRegionTest.moc"
