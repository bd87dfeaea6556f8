// The program's start-up: InitInstance shows the main window modally with the log hooked
// to it, and returns false once the window has closed.
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "TestSupport.h"
#include "ui/CSimulatorDlg.h"

using vorlik::test::ModalAnswerer;

class StartUpTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void runsTheWindowUntilItCloses() {
    const vorlik::test::ScratchDirectory dir;
    auto* app = static_cast<vorlik::CSimulatorApp*>(QCoreApplication::instance());
    QString window;
    QString title;
    QString log;
    ModalAnswerer answerer({[&](QWidget* modal) {
      window = QString::fromLatin1(modal->metaObject()->className());
      title = modal->windowTitle();
      // A Start proves the display hook: the log reaches the box.
      modal->findChild<QPushButton*>("startButton")->click();
      log = modal->findChild<QPlainTextEdit*>("logBox")->toPlainText();
      modal->findChild<QPushButton*>("exitButton")->click();
    }});
    QVERIFY(!app->InitInstance());
    QCOMPARE(window, QStringLiteral("vorlik::CSimulatorDlg"));
    QCOMPARE(title, QStringLiteral("Vorlik"));
    QVERIFY(!log.isEmpty());
    QCOMPARE(vorlik::test::DecodeLog(vorlik::test::ReadFile("vorlik.out")), log);
    QCOMPARE(answerer.Unexpected(), 0);
  }
};

VORLIK_TEST_MAIN(StartUpTest)

#include "StartUpTest.moc"
