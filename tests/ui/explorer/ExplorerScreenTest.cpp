// The run explorer on the screen it gets: its first size, a remembered size on a smaller
// screen, and its place beside the main window. CTest runs it on the offscreen platform's
// own screen, on a 1366x768 laptop screen and on a 1600x1000 screen at scale 2
// (screens/*.json); the checks hold on any screen.
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTest>

#include "TestSupport.h"
#include "engine/SimContext.h"
#include "log/EventLog.h"
#include "ui/CSimulatorDlg.h"
#include "ui/explorer/CRunExplorer.h"
#include "ui/explorer/ExplorerPlacement.h"
#include "ui/explorer/ExplorerRun.h"

using vorlik::CRunExplorer;

namespace {

vorlik::ui::ExplorerRun PlayRun() {
  const vorlik::SimParams params{50, 41, 10, 9};
  vorlik::SimContext context;
  context.Random.Seed(3790209704u);
  vorlik::EventLog log;
  vorlik::TraceRecorder recorder;
  context.RunSimulation(params, log, &recorder);
  return vorlik::ui::MakeExplorerRun({vorlik::trace::RunInfo{1, 3790209704u, params}, false},
                                     std::move(recorder.Events));
}

QRect Available() {
  return QGuiApplication::primaryScreen()->availableGeometry();
}

/// Where w stands on the screen.
QRect OnScreen(const QWidget* w) {
  return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

} // namespace

class ExplorerScreenTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init() {
    // Every case starts as on a first start: no remembered size or place.
    QSettings(QStringLiteral("vorlik"), QStringLiteral("vorlik"))
        .remove(QStringLiteral("explorer"));
  }

  // The first size fits the screen, and so does every part of the window: the totals in
  // full, and the status bar.
  void theFirstSizeFitsTheScreen() {
    CRunExplorer explorer;
    explorer.ShowRun(PlayRun());
    explorer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&explorer));
    const QRect available = Available();
    QVERIFY2(available.contains(explorer.frameGeometry()),
             qPrintable(QStringLiteral("%1x%2 on %3x%4")
                            .arg(explorer.frameGeometry().width())
                            .arg(explorer.frameGeometry().height())
                            .arg(available.width())
                            .arg(available.height())));
    // On a screen too small for the views' least sizes the content scrolls, and the totals
    // come into view there; from a laptop's screen on, nothing needs to scroll.
    auto* totals = explorer.findChild<QLabel*>("totalsLabel");
    auto* scroll = explorer.findChild<QScrollArea*>("contentScroll");
    if (available.width() >= 1366 && available.height() >= 768) {
      QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
      QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
    }
    scroll->ensureWidgetVisible(totals);
    QVERIFY(available.contains(OnScreen(totals)));
    QVERIFY(totals->height() >= totals->heightForWidth(totals->width()));
    QVERIFY(available.contains(OnScreen(explorer.statusBar())));
    QVERIFY(explorer.statusBar()->isVisible());
  }

  // A size left on a larger screen is cut down to this one, and the window moved onto it.
  void aRememberedSizeIsClampedToTheScreen() {
    const QRect available = Available();
    {
      CRunExplorer explorer;
      explorer.show();
      QVERIFY(QTest::qWaitForWindowExposed(&explorer));
      explorer.setGeometry(QRect(available.topLeft() + QPoint(300, 200), available.size() * 2));
      explorer.close();
    }
    CRunExplorer explorer;
    explorer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&explorer));
    QVERIFY(available.contains(explorer.frameGeometry()));
  }

  // The explorer opens beside the main window where the screen has room, and never covers
  // it entirely, wherever the main window stands.
  void opensBesideTheMainWindow_data() {
    QTest::addColumn<double>("where"); // the main window's left, from 0 (left) to 1 (right)
    QTest::newRow("at the left") << 0.0;
    QTest::newRow("in the middle") << 0.5;
    QTest::newRow("at the right") << 1.0;
  }
  void opensBesideTheMainWindow() {
    QFETCH(double, where);
    const vorlik::test::ScratchDirectory dir;
    vorlik::SimContext context;
    vorlik::CSimulatorDlg window(context);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = Available();
    const int span = available.width() - window.frameGeometry().width();
    window.move(available.left() + static_cast<int>(span * where), available.top() + 20);
    const QRect main = window.frameGeometry();
    window.OpenExplorer();
    CRunExplorer* explorer = window.Explorer().Explorer();
    QVERIFY(QTest::qWaitForWindowExposed(explorer));
    const QRect placed = explorer->frameGeometry();
    QVERIFY(available.contains(placed));
    QVERIFY(!vorlik::ui::CoversEntirely(placed, main));
    QVERIFY(placed.width() > main.width() / 2);
    const int room = std::max(main.left() - available.left(), available.right() - main.right());
    if (room >= placed.width() + 8) {
      QVERIFY(!placed.intersects(main));
    }
    // Closed and opened again, it comes back where it was.
    explorer->move(explorer->pos() + QPoint(0, 4));
    const QPoint moved = explorer->pos();
    explorer->close();
    window.OpenExplorer();
    QCOMPARE(explorer->pos(), moved);
  }
};

int main(int argc, char** argv) {
  vorlik::CSimulatorApp app(argc, argv);
  vorlik::test::UseScratchSettings();
  ExplorerScreenTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ExplorerScreenTest.moc"
