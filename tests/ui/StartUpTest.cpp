// The program's start-up: InitInstance shows the main window as an ordinary top-level
// window, modal to nothing, with the log hooked to it and the random source seeded from the
// command line; it returns false once the window has closed, however it was closed.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QWindow>

#include "TestSupport.h"
#include "ui/explorer/CRunExplorer.h"
#include "ui/CSimulatorDlg.h"

using vorlik::test::ReadFile;
using vorlik::test::RunProgram;

namespace {

constexpr std::uint32_t kSeed = 6903;

/// What the test saw of the main window while InitInstance ran.
struct Seen {
  QString Title;
  Qt::WindowType Type = Qt::Widget;
  Qt::WindowModality Modality = Qt::ApplicationModal;
  Qt::WindowModality NativeModality = Qt::ApplicationModal;
  bool TopLevel = false;
  bool Transient = true;
  bool AnyModal = true;
  QString Log;
};

} // namespace

class StartUpTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void runsTheWindowUntilItCloses_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("Exit") << "Exit";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("Escape in the log box") << "Escape in the log box";
    QTest::newRow("close box") << "close box";
  }
  void runsTheWindowUntilItCloses() {
    QFETCH(QString, way);
    const vorlik::test::ScratchDirectory dir;
    auto* app = static_cast<vorlik::CSimulatorApp*>(QCoreApplication::instance());
    app->SetOptions({.Seed = kSeed});
    // Another top-level window stays open: it must not keep the program running.
    QWidget other;
    other.setWindowTitle(QStringLiteral("another window"));
    other.show();

    Seen seen;
    const QString failure = RunProgram(*app, [&](vorlik::CSimulatorDlg* window) {
      seen.Title = window->windowTitle();
      seen.Type = window->windowType();
      seen.Modality = window->windowModality();
      seen.NativeModality = window->windowHandle()->modality();
      seen.TopLevel = window->isWindow() && window->parentWidget() == nullptr;
      seen.Transient = window->windowHandle()->transientParent() != nullptr;
      seen.AnyModal = QApplication::activeModalWidget() != nullptr;
      // A Start proves the display hook and the seed: the log reaches the box.
      window->findChild<QPushButton*>("startButton")->click();
      auto* logBox = window->findChild<QPlainTextEdit*>("logBox");
      seen.Log = logBox->toPlainText();
      if (way == "Exit") {
        window->findChild<QPushButton*>("exitButton")->click();
      } else if (way == "Escape") {
        QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
      } else if (way == "Escape in the log box") {
        logBox->setFocus();
        QTest::keyClick(logBox, Qt::Key_Escape);
      } else {
        // What the window manager's close box does.
        window->windowHandle()->close();
      }
    });
    QCOMPARE(failure, QString());

    QCOMPARE(seen.Title, QStringLiteral("Vorlik"));
    // An ordinary window with a taskbar button: no dialog-type window (which is transient
    // for the application's hidden leader), modal to nothing.
    QCOMPARE(seen.Type, Qt::Window);
    QVERIFY(seen.TopLevel);
    QVERIFY(!seen.Transient);
    QCOMPARE(seen.Modality, Qt::NonModal);
    QCOMPARE(seen.NativeModality, Qt::NonModal);
    QVERIFY(!seen.AnyModal);
    QVERIFY(other.isVisible());

    // The first Start after --seed S writes what the runner writes for seed S.
    QCOMPARE(app->Seed(), kSeed);
    QVERIFY(!seen.Log.isEmpty());
    QCOMPARE(vorlik::test::DecodeLog(ReadFile("vorlik.out")), seen.Log);
    QCOMPARE(vorlik::test::RunRunner({"--seed", QString::number(kSeed), "-o", "runner.out"}), 0);
    QCOMPARE(ReadFile("vorlik.out"), ReadFile("runner.out"));
  }

  // The run explorer opens beside the main window with --explorer, or when it was open as
  // the program last ended: a window of its own, modal to nothing, that follows a Start.
  void opensTheExplorerWhenAsked_data() {
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("leftOpen");
    QTest::newRow("--explorer") << true << false;
    QTest::newRow("left open") << false << true;
    QTest::newRow("neither") << false << false;
  }
  void opensTheExplorerWhenAsked() {
    QFETCH(bool, option);
    QFETCH(bool, leftOpen);
    const vorlik::test::ScratchDirectory dir;
    QSettings(QStringLiteral("vorlik"), QStringLiteral("vorlik"))
        .setValue(QStringLiteral("explorer/open"), leftOpen);
    auto* app = static_cast<vorlik::CSimulatorApp*>(QCoreApplication::instance());
    app->SetOptions({.Seed = kSeed, .Explorer = option});

    bool open = false;
    bool ownWindow = false;
    bool anyModal = true;
    QString header;
    const QString failure = RunProgram(*app, [&](vorlik::CSimulatorDlg* window) {
      vorlik::CRunExplorer* explorer = window->Explorer().Explorer();
      open = explorer != nullptr && explorer->isVisible();
      if (open) {
        ownWindow = explorer->isWindow() && explorer->parentWidget() == nullptr &&
                    explorer->windowModality() == Qt::NonModal;
        anyModal = QApplication::activeModalWidget() != nullptr;
        window->findChild<QPushButton*>("startButton")->click();
        header = explorer->findChild<QLabel*>("runLabel")->text();
      }
      window->findChild<QPushButton*>("exitButton")->click();
    });
    QCOMPARE(failure, QString());
    QCOMPARE(open, option || leftOpen);
    if (open) {
      QVERIFY(ownWindow);
      QVERIFY(!anyModal);
      QCOMPARE(header, QStringLiteral("Seed 6903, run 1"));
    }
    app->SetOptions({});
  }
};

VORLIK_TEST_MAIN(StartUpTest)

#include "StartUpTest.moc"
