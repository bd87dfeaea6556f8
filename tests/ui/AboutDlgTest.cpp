// The About box on its own: its texts, the ways it closes, and the home-page button.
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include "TestSupport.h"
#include "ui/CAboutDlg.h"

using vorlik::CAboutDlg;
using vorlik::test::ModalAnswerer;

/// Catches the addresses that QDesktopServices would hand to a browser.
class UrlCatcher : public QObject {
  Q_OBJECT

public:
  QList<QUrl> Urls;

public Q_SLOTS:
  void Open(const QUrl& url) { Urls << url; }
};

class AboutDlgTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void showsItsTexts() {
    CAboutDlg about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About Vorlik"));
    QStringList labels;
    for (QLabel* label : about.findChildren<QLabel*>()) {
      labels << label->text();
      QVERIFY(label->alignment().testFlag(Qt::AlignHCenter));
    }
    labels.sort();
    QCOMPARE(labels, (QStringList{"Vorlik v1.0", "Курсовая работа по  СПО"}));
    auto* ok = about.findChild<QPushButton*>("okButton");
    auto* home = about.findChild<QPushButton*>("homePageButton");
    QVERIFY(ok && home);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());
    QCOMPARE(home->text(), QStringLiteral("  Please visit : " VORLIK_HOMEPAGE_HOST));
    QVERIFY(!about.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));

    // The labels sit inside the frame; OK stands above the home-page button, both below it.
    const QRect frame = about.findChild<QGroupBox*>()->geometry();
    for (QLabel* label : about.findChildren<QLabel*>()) {
      QVERIFY2(frame.contains(label->geometry()), qPrintable(label->text()));
    }
    QVERIFY(ok->geometry().top() > frame.bottom());
    QVERIFY(home->geometry().top() > ok->geometry().bottom());
    QCOMPARE(ok->width(), frame.width());
  }

  // Each way of closing gives its own result. A way that failed to close the box would
  // leave exec() running: the answerer then fails the test and closes the box itself.
  void closes_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("result");
    QTest::newRow("Escape") << "Escape" << int(QDialog::Rejected);
    QTest::newRow("Enter") << "Enter" << int(QDialog::Accepted);
    QTest::newRow("keypad Enter") << "keypad Enter" << int(QDialog::Accepted);
    QTest::newRow("OK") << "OK" << int(QDialog::Accepted);
    QTest::newRow("close box") << "close box" << int(QDialog::Rejected);
  }
  void closes() {
    QFETCH(QString, way);
    QFETCH(int, result);
    CAboutDlg about;
    ModalAnswerer answerer({[&](QWidget* modal) {
      QWidget* focus = modal->focusWidget() ? modal->focusWidget() : modal;
      if (way == "Escape") {
        QTest::keyClick(focus, Qt::Key_Escape);
      } else if (way == "Enter") {
        QTest::keyClick(focus, Qt::Key_Return);
      } else if (way == "keypad Enter") {
        QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier);
      } else if (way == "OK") {
        modal->findChild<QPushButton*>("okButton")->click();
      } else {
        // What the window manager's close box does.
        modal->windowHandle()->close();
      }
    }});
    QCOMPARE(about.exec(), result);
    QCOMPARE(answerer.Answered(), 1);
    QCOMPARE(answerer.Stuck(), 0);
    QCOMPARE(answerer.Unexpected(), 0);
  }

  // The home-page button hands http://HOST/home to the browser and closes the box by
  // itself, with no further click.
  void homePageButtonOpensTheHomePageAndCloses() {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("http", &catcher, "Open");
    CAboutDlg about;
    ModalAnswerer answerer(
        {[&](QWidget* modal) { modal->findChild<QPushButton*>("homePageButton")->click(); }});
    const int result = about.exec();
    QDesktopServices::unsetUrlHandler("http");
    QCOMPARE(catcher.Urls, QList<QUrl>{QUrl("http://" VORLIK_HOMEPAGE_HOST "/home")});
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(answerer.Unexpected(), 0);
  }
};

VORLIK_TEST_MAIN(AboutDlgTest)

#include "AboutDlgTest.moc"
