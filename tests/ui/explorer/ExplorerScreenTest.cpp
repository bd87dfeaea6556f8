// The run explorer and the experiment window on the screen they get: their first size, a
// remembered size on a smaller screen, and their place beside the main window. CTest runs it on the
// offscreen platform's own screen, on a 1366x768 laptop screen and on a 1600x1000 screen at scale 2
// (screens/*.json); the checks hold on any screen.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTest>

#include "TestSupport.h"
#include "engine/SimContext.h"
#include "log/EventLog.h"
#include "ui/CSimulatorDlg.h"
#include "ui/explorer/CRunExplorer.h"
#include "ui/explorer/ExplorerPlacement.h"
#include "ui/explorer/ExplorerRun.h"
#include "ui/experiment/CExperimentWindow.h"
#include "ui/UIntSpinBox.h"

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
    QSettings settings(QStringLiteral("vorlik"), QStringLiteral("vorlik"));
    settings.remove(QStringLiteral("explorer"));
    settings.remove(QStringLiteral("experiment"));
  }

  // The rule itself, on a laptop's screen: a window goes beside the main window as it is
  // where there is room; else the main window moves against an edge, its size kept, and the
  // other takes the width left; only where that is too narrow do they overlap.
  void placesSideBySide_data() {
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<int>("minWidth");
    QTest::addColumn<QRect>("mainPlaced");
    QTest::addColumn<QRect>("placed");
    const QSize mainSize(474, 420);
    QTest::newRow("room at the right")
        << QRect(QPoint(0, 100), mainSize) << QSize(800, 700) << 300
        << QRect(QPoint(0, 100), mainSize) << QRect(482, 68, 800, 700);
    QTest::newRow("room at the left")
        << QRect(QPoint(892, 100), mainSize) << QSize(800, 700) << 300
        << QRect(QPoint(892, 100), mainSize) << QRect(84, 68, 800, 700);
    // The main window in the middle and a wide explorer: the laptop's case.
    QTest::newRow("main in the middle moves left")
        << QRect(QPoint(437, 100), mainSize) << QSize(1200, 860) << 300
        << QRect(QPoint(0, 100), mainSize) << QRect(482, 0, 884, 768);
    QTest::newRow("main at the right stays")
        << QRect(QPoint(892, 100), mainSize) << QSize(1200, 860) << 300
        << QRect(QPoint(892, 100), mainSize) << QRect(0, 0, 884, 768);
    QTest::newRow("main a little right of the middle moves right")
        << QRect(QPoint(500, 100), mainSize) << QSize(1200, 860) << 300
        << QRect(QPoint(892, 100), mainSize) << QRect(0, 0, 884, 768);
    // No room for the least width: they overlap, and a strip of the main window stays.
    QTest::newRow("too narrow for both")
        << QRect(QPoint(437, 100), mainSize) << QSize(1200, 860) << 1000
        << QRect(QPoint(437, 100), mainSize) << QRect(597, 0, 769, 768);
  }
  void placesSideBySide() {
    QFETCH(QRect, main);
    QFETCH(QSize, wanted);
    QFETCH(int, minWidth);
    QFETCH(QRect, mainPlaced);
    QFETCH(QRect, placed);
    const QRect laptop(0, 0, 1366, 768);
    const vorlik::ui::SideBySide got =
        vorlik::ui::PlaceBeside(QRect(QPoint(300, 300), wanted), main, laptop, minWidth);
    QCOMPARE(got.Main, mainPlaced);
    QCOMPARE(got.Other, placed);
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
    // Where there is room for its least width beside the main window, they do not overlap,
    // and the main window kept its size.
    const QRect mainNow = window.frameGeometry();
    QCOMPARE(mainNow.size(), main.size());
    QVERIFY(available.contains(mainNow));
    if (available.width() >= mainNow.width() + 8 + explorer->minimumSizeHint().width()) {
      QVERIFY2(!placed.intersects(mainNow), qPrintable(QStringLiteral("main %1-%2, explorer %3-%4")
                                                           .arg(mainNow.left())
                                                           .arg(mainNow.right())
                                                           .arg(placed.left())
                                                           .arg(placed.right())));
    }
    // Closed and opened again, it comes back where it was.
    explorer->move(explorer->pos() + QPoint(0, 4));
    const QPoint moved = explorer->pos();
    explorer->close();
    window.OpenExplorer();
    QCOMPARE(explorer->pos(), moved);
  }

  // The experiment window fits the screen, shows its widest values whole, and opens beside
  // the main window, which stands in the middle of the screen as on a first start.
  void experimentFitsBesideTheMainWindow() {
    const vorlik::test::ScratchDirectory dir;
    vorlik::SimContext context;
    vorlik::CSimulatorDlg window(context);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = Available();
    window.move(available.center().x() - window.frameGeometry().width() / 2, available.top() + 20);
    const QSize mainSize = window.frameGeometry().size();
    window.OpenExperiment();
    vorlik::CExperimentWindow* experiment = window.Experiment();
    QVERIFY(QTest::qWaitForWindowExposed(experiment));
    const QRect placed = experiment->frameGeometry();
    const QRect main = window.frameGeometry();
    QCOMPARE(main.size(), mainSize);
    QVERIFY(available.contains(main));
    QVERIFY2(available.contains(placed), qPrintable(QStringLiteral("%1x%2 at %3,%4 on %5x%6")
                                                        .arg(placed.width())
                                                        .arg(placed.height())
                                                        .arg(placed.left())
                                                        .arg(placed.top())
                                                        .arg(available.width())
                                                        .arg(available.height())));
    // Its content's least width, with room for a scroll bar.
    const int least =
        experiment->findChild<QScrollArea*>("contentScroll")->widget()->minimumSizeHint().width() +
        experiment->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (available.width() >= main.width() + 8 + least) {
      QVERIFY(!placed.intersects(main));
    } else {
      QVERIFY(!vorlik::ui::CoversEntirely(placed, main));
    }
    // Every field shows the largest value it takes, and the buttons are in the window.
    const QList<vorlik::ui::UIntSpinBox*> fields =
        experiment->findChildren<vorlik::ui::UIntSpinBox*>();
    QCOMPARE(fields.size(), 9);
    for (const vorlik::ui::UIntSpinBox* field : fields) {
      const QString widest = QString::number(field->Maximum());
      QVERIFY2(field->lineEdit()->width() >=
                   field->lineEdit()->fontMetrics().horizontalAdvance(widest),
               qPrintable(QStringLiteral("%1: %2 px for %3")
                              .arg(field->objectName())
                              .arg(field->lineEdit()->width())
                              .arg(widest)));
    }
    // The buttons are in view, where the content had to scroll for them.
    for (const char* name : {"runButton", "cancelButton"}) {
      auto* button = experiment->findChild<QPushButton*>(name);
      experiment->findChild<QScrollArea*>("contentScroll")->ensureWidgetVisible(button);
      QVERIFY(experiment->rect().contains(
          QRect(button->mapTo(experiment, QPoint(0, 0)), button->size())));
    }
  }
};

int main(int argc, char** argv) {
  vorlik::CSimulatorApp app(argc, argv);
  vorlik::test::UseScratchSettings();
  ExplorerScreenTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ExplorerScreenTest.moc"
