// The on-screen step controls: each button moves the selection as its key does, under a
// filter too, the slider follows the selection and moves it, and nothing takes the focus
// from the table.
#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "TestSupport.h"
#include "engine/SimContext.h"
#include "log/EventLog.h"
#include "ui/explorer/CRunExplorer.h"
#include "ui/explorer/ExplorerRun.h"
#include "ui/explorer/StepControls.h"

using vorlik::CRunExplorer;

namespace {

/// Counts the events of one type that reach an object.
class EventCounter : public QObject {
public:
  EventCounter(QObject* object, QEvent::Type type, int* count)
      : QObject(object), Type_(type), Count_(count) {
    object->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    *Count_ += event->type() == Type_ ? 1 : 0;
    return false;
  }

private:
  QEvent::Type Type_;
  int* Count_;
};

} // namespace

class StepControlsTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init() {
    Explorer_ = std::make_unique<CRunExplorer>();
    Explorer_->show();
    Explorer_->activateWindow();
    // The window must be active before the table gets the focus, since QApplication::focusWidget()
    // reports a widget of the active window only. If the wait fails, QVERIFY leaves init() and the
    // test itself is not run.
    QVERIFY(QTest::qWaitForWindowActive(Explorer_.get()));
    Explorer_->ShowRun(vorlik::test::PlayExplorerRun(6903, {5, 500, 60, 16}));
    Table_ = Explorer_->findChild<QTableView*>("eventTable");
    Table_->setFocus();
  }
  void cleanup() { Explorer_.reset(); }

  // Four buttons under two filters give eight rows. The key travels as an int to match its column
  // type, which QFETCH needs, and is cast back when it is pressed.
  void eachButtonDoesWhatItsKeyDoes_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("pid"); // the process filter; 0 for all
    for (const int pid : {0, 3}) {
      const QByteArray filter = pid == 0 ? "all" : "P3";
      QTest::newRow("first " + filter) << "firstButton" << int(Qt::Key_Home) << pid;
      QTest::newRow("previous " + filter) << "previousButton" << int(Qt::Key_Left) << pid;
      QTest::newRow("next " + filter) << "nextButton" << int(Qt::Key_Right) << pid;
      QTest::newRow("last " + filter) << "lastButton" << int(Qt::Key_End) << pid;
    }
  }
  void eachButtonDoesWhatItsKeyDoes() {
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, pid);
    if (pid != 0) {
      auto* process = Explorer_->findChild<QComboBox*>("processFilter");
      process->setCurrentIndex(process->findData(pid));
    }
    // From the middle of the run, and from an event that the filter hides.
    for (const std::size_t from : {std::size_t{40}, std::size_t{41}, std::size_t{0}}) {
      // The key's result serves as the expected value, so the test fixes no event numbers. Both
      // ways must therefore start from the same event, which is why the selection is set again
      // before the click.
      Explorer_->Selection().Select(from);
      QTest::keyClick(Table_, static_cast<Qt::Key>(key));
      const std::optional<std::size_t> byKey = Explorer_->Selection().Current();
      Explorer_->Selection().Select(from);
      Explorer_->findChild<QToolButton*>(button)->click();
      QCOMPARE(Explorer_->Selection().Current(), byKey);
      QVERIFY(QApplication::focusWidget() == Table_);
    }
  }

  void playPausesAndSaysSo() {
    auto* play = Explorer_->findChild<QToolButton*>("playButton");
    QVERIFY(play->toolTip().startsWith("Play"));
    play->click();
    QVERIFY(Explorer_->Playing());
    QVERIFY(play->toolTip().startsWith("Pause"));
    QVERIFY(play->isChecked());
    play->click();
    QVERIFY(!Explorer_->Playing());
    QVERIFY(play->toolTip().startsWith("Play"));

    // A file dialog pauses Play, and the button says so whatever the answer.
    Explorer_->SetOpenDialog([](QWidget*, const QString&, const QString&) { return QString(); });
    Explorer_->SetSaveDialog(
        [](QWidget*, const QString&, const QString&, const QString&) { return QString(); });
    // The two lambdas have different types, so each is wrapped in std::function to share one list.
    // Each round leaves Play stopped, so the next round's click starts it again rather than
    // pausing it.
    for (const auto& ask : {std::function<void()>([this] { Explorer_->OpenTrace(); }),
                            std::function<void()>([this] { Explorer_->ExportStats(); })}) {
      play->click();
      QVERIFY(Explorer_->Playing());
      ask();
      QVERIFY(!Explorer_->Playing());
      QVERIFY(!play->isChecked());
      QVERIFY(play->toolTip().startsWith("Play"));
    }
  }

  // The slider spans the shown events, follows the selection and moves it.
  void theSliderSpansTheShownEvents() {
    auto* slider = Explorer_->findChild<QSlider*>("eventSlider");
    const vorlik::ui::ExplorerRun& run = *Explorer_->Run();
    QCOMPARE(slider->maximum(), static_cast<int>(run.Events.size()) - 1);
    QCOMPARE(slider->value(), 0);
    QTest::keyClick(Table_, Qt::Key_End);
    QCOMPARE(slider->value(), slider->maximum());
    // With no filter, slider positions and event indices coincide, so 25 selects event 25.
    slider->setValue(25);
    QCOMPARE(Explorer_->Selection().Current(), std::optional<std::size_t>(25));

    auto* process = Explorer_->findChild<QComboBox*>("processFilter");
    process->setCurrentIndex(process->findData(2));
    const int shown = Table_->model()->rowCount();
    QVERIFY(shown < static_cast<int>(run.Events.size()));
    // Under a filter the slider counts shown rows, not events: 10 shown rows would give positions
    // 0 to 9. The selection still holds an index into the whole run, which is why it can look up
    // run.Events below.
    QCOMPARE(slider->maximum(), shown - 1);
    slider->setValue(shown - 1);
    const std::size_t last = *Explorer_->Selection().Current();
    QCOMPARE(run.Events[last].Pid, 2);
    // One step back is one shown row, however many hidden events lie between.
    QTest::keyClick(Table_, Qt::Key_Left);
    QCOMPARE(slider->value(), shown - 2);
    QCOMPARE(slider->focusPolicy(), Qt::NoFocus);
  }

  // A step of the slider repaints it only when the handle moves: whenever it is not repainted,
  // what it shows (its last paint) is the picture of its new value.
  void theSliderRepaintsOnlyWhenItsHandleMoves() {
    vorlik::ui::EventSlider slider;
    vorlik::ui::EventSlider reference; // the picture of a value, painted anew
    for (vorlik::ui::EventSlider* s : {&slider, &reference}) {
      s->setRange(0, 3191);
      s->resize(300, s->sizeHint().height());
    }
    slider.show();
    QVERIFY(QTest::qWaitForWindowExposed(&slider));
    int paints = 0;
    const EventCounter counter(&slider, QEvent::Paint, &paints);
    const auto picture = [&](int value) {
      reference.setValue(value);
      return reference.grab().toImage();
    };
    int painted = 0; // the value of the last paint
    int steps = 0;
    for (int value = 1; value <= 120; ++value, ++steps) {
      const int before = paints;
      slider.setValue(value);
      QApplication::processEvents();
      if (paints > before) {
        painted = value;
      }
      QCOMPARE(picture(painted), picture(value));
    }
    QVERIFY(paints > 0);
    QVERIFY(paints < steps / 2);
  }

private:
  std::unique_ptr<CRunExplorer> Explorer_;
  // Owned by the explorer, so it is valid only from init() to cleanup().
  QTableView* Table_ = nullptr;
};

VORLIK_TEST_MAIN(StepControlsTest)
#include "StepControlsTest.moc"
