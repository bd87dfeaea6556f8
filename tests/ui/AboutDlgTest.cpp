// The About box on its own: its texts, the ways it closes, and the home-page button.
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>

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

  void closes_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Enter") << int(Qt::Key_Return);
  }
  void closes() {
    QFETCH(int, key);
    CAboutDlg about;
    ModalAnswerer answerer({[&](QWidget* modal) {
      QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal,
                      static_cast<Qt::Key>(key));
    }});
    about.exec();
    QCOMPARE(answerer.Answered(), 1);
    QVERIFY(!about.isVisible());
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
