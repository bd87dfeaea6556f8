// The Why pane at each step: the text looks as the edit's own setPlainText shows it, from the
// top, whatever was scrolled before; a step to a text painted ahead looks the same, and the
// text stays selectable, copyable and readable by a screen reader.
#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include "TestSupport.h"
#include "engine/SimParams.h"
#include "ui/explorer/CWhyPane.h"
#include "ui/explorer/ExplorerRun.h"

using vorlik::CWhyPane;

class WhyPaneTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void showsAsSetPlainText_data() {
    QTest::addColumn<int>("event");
    QTest::newRow("first") << 0;
    QTest::newRow("second") << 1;
    QTest::newRow("last") << -1;
  }
  void showsAsSetPlainText() {
    QFETCH(int, event);
    const auto run = std::make_shared<const vorlik::ui::ExplorerRun>(
        vorlik::test::PlayExplorerRun(7, {4, 300, 60, 16}));
    const std::size_t index = event < 0 ? run->Events.size() - 1 : static_cast<std::size_t>(event);
    CWhyPane pane;
    pane.resize(220, 60); // narrow and low: the text wraps and scrolls
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.SetRun(run);
    auto* text = pane.findChild<QPlainTextEdit*>(QStringLiteral("whyText"));
    QVERIFY(text != nullptr);
    pane.ShowEvent(run->Events.size() / 2);
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
    QVERIFY(text->verticalScrollBar()->value() > 0);

    pane.ShowEvent(index);
    QVERIFY(!pane.Text().isEmpty());
    QCOMPARE(text->verticalScrollBar()->value(), 0);
    QCOMPARE(text->textCursor().position(), 0);
    const QImage shown = pane.grab().toImage();
    text->setPlainText(pane.Text());
    QCOMPARE(pane.grab().toImage(), shown);

    pane.ShowEvent(std::nullopt);
    QVERIFY(pane.Text().isEmpty());
  }

  // After the work done once a step is painted, a step forward or back shows the picture
  // painted ahead, and it is the picture of the text painted as it comes.
  void aStepShowsTheTextPaintedAhead_data() {
    QTest::addColumn<int>("step");
    QTest::newRow("forward") << 1;
    QTest::newRow("back") << -1;
  }
  void aStepShowsTheTextPaintedAhead() {
    QFETCH(int, step);
    const auto run = std::make_shared<const vorlik::ui::ExplorerRun>(
        vorlik::test::PlayExplorerRun(7, {4, 300, 60, 16}));
    const std::size_t from = run->Events.size() / 2;
    const std::size_t to = from + step;
    CWhyPane pane;
    pane.resize(900, 200); // wide and high enough for the whole text
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.SetRun(run);
    auto* text = pane.findChild<QPlainTextEdit*>(QStringLiteral("whyText"));
    text->clearFocus(); // as in the explorer, where the keys go to the table
    CWhyPane fresh;     // the same text, painted as it comes (never shown, so never focused)
    fresh.resize(pane.size());
    fresh.SetRun(run);
    const int ahead = pane.PaintedAhead();
    pane.ShowEvent(from);
    QTRY_VERIFY(pane.PaintedAhead() > ahead); // the paint, then the texts painted ahead
    const int before = pane.PicturesShown();
    pane.ShowEvent(to);
    text->viewport()->repaint();
    QCOMPARE(pane.PicturesShown(), before + 1);
    fresh.ShowEvent(to);
    QCOMPARE(pane.Text(), fresh.Text());
    QCOMPARE(pane.grab().toImage(), fresh.grab().toImage());
    QCOMPARE(fresh.PicturesShown(), 0);
  }

  // A text shown from its picture is the edit's text all the same: a screen reader reads it,
  // the keys select and copy it, and a selection is painted as the edit paints it.
  void theTextPaintedAheadStaysText() {
    const auto run = std::make_shared<const vorlik::ui::ExplorerRun>(
        vorlik::test::PlayExplorerRun(7, {4, 300, 60, 16}));
    CWhyPane pane;
    pane.resize(900, 200);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.SetRun(run);
    auto* text = pane.findChild<QPlainTextEdit*>(QStringLiteral("whyText"));
    text->clearFocus();
    const int ahead = pane.PaintedAhead();
    pane.ShowEvent(3);
    QTRY_VERIFY(pane.PaintedAhead() > ahead);
    const int before = pane.PicturesShown();
    pane.ShowEvent(4);
    text->viewport()->repaint();
    QCOMPARE(pane.PicturesShown(), before + 1);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(text);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Value), pane.Text());

    pane.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&pane));
    text->setFocus();
    QTRY_VERIFY(text->hasFocus());
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), pane.Text());
    const int selected = pane.PicturesShown();
    text->viewport()->repaint();
    QCOMPARE(pane.PicturesShown(), selected);
  }
};

QTEST_MAIN(WhyPaneTest)
#include "WhyPaneTest.moc"
