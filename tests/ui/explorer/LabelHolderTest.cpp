// A label in a LabelHolder: it covers the holder at any size, and the layouts above hear of
// its text only as the holder's hints say.
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

#include "ui/explorer/LabelHolder.h"

using vorlik::ui::LabelHolder;

namespace {

/// Counts the layout requests that reach a widget.
class LayoutRequests : public QObject {
public:
  explicit LayoutRequests(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
  int Count = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    Count += event->type() == QEvent::LayoutRequest ? 1 : 0;
    return false;
  }
};

struct HeldLabel {
  explicit HeldLabel(LabelHolder::Hints hints, bool wrap) {
    Label->setWordWrap(wrap);
    Label->setText(QStringLiteral("Event 12 of 345"));
    Holder = new LabelHolder(Label, hints);
    auto* layout = new QHBoxLayout(&Window);
    layout->addWidget(Holder, 1);
    Window.resize(300, 60);
    Window.show();
  }
  QWidget Window;
  QLabel* Label = new QLabel;
  LabelHolder* Holder = nullptr;
};

} // namespace

class LabelHolderTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Follow: a text as wide as the one before lays nothing out; a wider one widens the
  // window's least size as a label of its own would.
  void followPassesOnlyChangedHints() {
    HeldLabel held(LabelHolder::Hints::Follow, false);
    QVERIFY(QTest::qWaitForWindowExposed(&held.Window));
    QCOMPARE(held.Label->geometry(), held.Holder->rect());
    const LayoutRequests requests(&held.Window);

    held.Label->setText(QStringLiteral("Event 21 of 543")); // the same glyphs
    QTest::qWait(20);
    QCOMPARE(requests.Count, 0);

    const int least = held.Window.minimumSizeHint().width();
    held.Label->setText(QStringLiteral("Event 21 of 543, clock 1234567 - playing"));
    QTRY_VERIFY(requests.Count > 0);
    QCOMPARE(held.Holder->minimumSizeHint(), held.Label->minimumSizeHint());
    QVERIFY(held.Window.minimumSizeHint().width() > least);
    QTRY_COMPARE(held.Label->geometry(), held.Holder->rect());
  }

  // Steady: a word-wrapped text of any length keeps the hints, and the label follows the
  // holder's size.
  void steadyKeepsItsHints() {
    HeldLabel held(LabelHolder::Hints::Steady, true);
    QVERIFY(QTest::qWaitForWindowExposed(&held.Window));
    const QSize hint = held.Holder->sizeHint();
    const LayoutRequests requests(&held.Window);
    held.Label->setText(QStringLiteral("A much longer text, which wraps over several lines of "
                                       "the label and would make its pane taller and wider."));
    QTest::qWait(20);
    QCOMPARE(requests.Count, 0);
    QCOMPARE(held.Holder->sizeHint(), hint);
    QCOMPARE(held.Holder->minimumSizeHint().height(), held.Label->fontMetrics().height());

    held.Window.resize(420, 120);
    QTRY_COMPARE(held.Holder->width(), 420 - held.Window.layout()->contentsMargins().left() -
                                           held.Window.layout()->contentsMargins().right());
    QCOMPARE(held.Label->geometry(), held.Holder->rect());
  }
};

QTEST_MAIN(LabelHolderTest)
#include "LabelHolderTest.moc"
