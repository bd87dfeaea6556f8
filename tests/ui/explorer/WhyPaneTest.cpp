// The Why pane at each step: the text looks as the edit's own setPlainText shows it, from the
// top, whatever was scrolled before.
#include <memory>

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
};

QTEST_MAIN(WhyPaneTest)
#include "WhyPaneTest.moc"
