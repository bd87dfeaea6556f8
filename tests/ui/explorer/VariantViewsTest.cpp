// The explorer on a variant's run: the address map of a sound memory at the selected event,
// its picture and its words.
#include <memory>

#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QTableWidget>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include "TestSupport.h"
#include "engine/Variant.h"
#include "engine/Workload.h"
#include "explore/TimelineStyle.h"
#include "trace/AddressMap.h"
#include "explore/Compare.h"
#include "trace/JsonLinesReader.h"
#include "trace/MemoryMap.h"
#include "trace/Stats.h"
#include "ui/explorer/AddressMapView.h"
#include "ui/explorer/CCompareWindow.h"
#include "ui/explorer/CWhyPane.h"
#include "ui/explorer/MemoryMapView.h"
#include "ui/explorer/CRunExplorer.h"
#include "ui/explorer/ExplorerRun.h"
#include "ui/explorer/TimelineStyle.h"

using vorlik::Model;
using vorlik::trace::AddressBlock;
using vorlik::trace::AddressMap;
using vorlik::ui::AddressMapView;

Q_DECLARE_METATYPE(Model)

namespace {

Model SoundMemory(vorlik::FitRule fit) {
  Model m;
  m.Memory = vorlik::MemoryRule::Sound;
  m.Fit = fit;
  return m;
}

/// The events of run of seed with params under model, played apart from the views.
std::vector<vorlik::TraceEvent> VariantEvents(std::uint32_t seed, const vorlik::SimParams& params,
                                              const Model& model, std::uint32_t run = 1) {
  vorlik::TraceRecorder recorder;
  vorlik::RunVariant(vorlik::RecordWorkload(seed, params, run), model, nullptr, &recorder);
  return std::move(recorder.Events);
}

/// Run run of seed with params under model, as the explorer shows a Start under that model.
vorlik::ui::ExplorerRun PlayVariant(std::uint32_t seed, const vorlik::SimParams& params,
                                    const Model& model, std::uint32_t run = 1) {
  vorlik::trace::RunInfo info{run, seed, params};
  if (!vorlik::IsDesignModel(model, params)) {
    info.Variant = vorlik::Normalized(model, params);
  }
  vorlik::TraceRecorder recorder;
  recorder.Events = VariantEvents(seed, params, model, run);
  return vorlik::ui::MakeExplorerRun({info, false}, std::move(recorder.Events));
}

/// A memory of 40 KB: P1.0 at 0 (10 KB), a hole of 6, P2.1 at 16 (4 KB), a hole of 20.
AddressMap HandMap() {
  AddressMap m;
  m.MemoryKb = 40;
  m.Blocks = {{0, 10, 1, 0}, {10, 6, 0, 0}, {16, 4, 2, 1}, {20, 20, 0, 0}};
  m.FreeKb = 26;
  m.LargestHoleKb = 20;
  m.LargestHole = 3;
  return m;
}

} // namespace

class VariantViewsTest : public QObject {
  Q_OBJECT

private:
  std::unique_ptr<vorlik::CRunExplorer> Explorer_;

private Q_SLOTS:
  void init() {
    Explorer_ = std::make_unique<vorlik::CRunExplorer>();
    Explorer_->show();
    QVERIFY(QTest::qWaitForWindowExposed(Explorer_.get()));
  }
  void cleanup() { Explorer_.reset(); }

  // Under a sound memory the map shows the memory by address at every selected event, as
  // the events say; other runs show none.
  void theAddressMapFollowsTheSelection_data() {
    QTest::addColumn<Model>("model");
    QTest::addColumn<bool>("addresses");
    QTest::newRow("best fit") << SoundMemory(vorlik::FitRule::Best) << true;
    QTest::newRow("next fit") << SoundMemory(vorlik::FitRule::Next) << true;
    Model sjf;
    sjf.Sched = vorlik::Scheduler::Sjf;
    QTest::newRow("sjf, no addresses") << sjf << false;
    QTest::newRow("the standard run") << Model{} << false;
  }
  void theAddressMapFollowsTheSelection() {
    QFETCH(Model, model);
    QFETCH(bool, addresses);
    const vorlik::SimParams params{8, 300, 40, 16};
    Explorer_->ShowRun(PlayVariant(6903, params, model));
    auto* view = Explorer_->findChild<AddressMapView*>("addressMap");
    QVERIFY(view != nullptr);
    QCOMPARE(view->isVisible(), addresses);
    if (!addresses) {
      return;
    }
    const auto& events = Explorer_->Run()->Events;
    int withHoles = 0;
    for (std::size_t i = 0; i < events.size(); i += 7) {
      Explorer_->Selection().Select(i);
      const AddressMap expected = vorlik::trace::AddressMapAt(params.MemorySize, events, i);
      QVERIFY2(view->Map() == expected, qPrintable(QStringLiteral("event %1").arg(i)));
      QCOMPARE(view->Caption(), vorlik::ui::AddressMapCaption(expected));
      withHoles += expected.Blocks.size() > 2;
    }
    QVERIFY(withHoles > 0);
    // Another run with no addresses hides the map again.
    Explorer_->ShowRun(PlayVariant(6903, params, Model{}));
    QVERIFY(!view->isVisible());
  }

  // Compare plays the shown run's workload under the second model: the run the runner
  // plays with those options, whichever run of the seed is shown and whichever model it has.
  void compareShowsTheWorkloadUnderTheSecondModel_data() {
    QTest::addColumn<Model>("shown");
    QTest::addColumn<Model>("second");
    QTest::addColumn<uint>("run");
    Model sjf;
    sjf.Sched = vorlik::Scheduler::Sjf;
    Model srtf;
    srtf.Sched = vorlik::Scheduler::Srtf;
    srtf.Quantum = 9;
    QTest::newRow("standard against sjf") << Model{} << sjf << 1u;
    QTest::newRow("run 3, sjf against srtf") << sjf << srtf << 3u;
    QTest::newRow("sound memory against the standard")
        << SoundMemory(vorlik::FitRule::Worst) << Model{} << 2u;
  }
  void compareShowsTheWorkloadUnderTheSecondModel() {
    QFETCH(Model, shown);
    QFETCH(Model, second);
    QFETCH(uint, run);
    const vorlik::SimParams params{8, 300, 40, 16};
    Explorer_->ShowRun(PlayVariant(6903, params, shown, run));
    Model asked = second;
    Explorer_->SetChooseModel([&](const Model& from) {
      asked = from;
      return std::optional<Model>(second);
    });
    Explorer_->OpenCompare();
    vorlik::CCompareWindow* compare = Explorer_->CompareWindow();
    QVERIFY(compare != nullptr && compare->isVisible());
    QVERIFY(asked == shown); // the dialog starts from the model shown
    QVERIFY(compare->Right()->Events == VariantEvents(6903, params, second, run));
    QCOMPARE(compare->Right()->Origin.Info.Run, run);
    QCOMPARE(compare->Right()->Origin.Info.Variant.has_value(),
             !vorlik::IsDesignModel(second, params));

    // The totals side by side, as explore compares them.
    const auto rows = vorlik::explore::CompareTotals(
        Explorer_->Run()->Stats,
        vorlik::trace::ComputeStats(compare->Right()->Origin.Info, compare->Right()->Events));
    auto* table = compare->findChild<QTableWidget*>("compareTotals");
    QCOMPARE(table->rowCount(), static_cast<int>(rows.size()));
    int marked = 0;
    for (int r = 0; r < table->rowCount(); ++r) {
      const auto& row = rows[static_cast<std::size_t>(r)];
      QVERIFY(table->item(r, 1)->text().startsWith(QString::fromStdString(row.LeftText)));
      QVERIFY(table->item(r, 2)->text().startsWith(QString::fromStdString(row.RightText)));
      QCOMPARE(table->item(r, 3)->text(), QString::fromStdString(row.DifferenceText));
      const int better = row.BetterSide == vorlik::explore::Side::Left    ? 1
                         : row.BetterSide == vorlik::explore::Side::Right ? 2
                                                                          : 0;
      for (int c : {1, 2}) {
        QCOMPARE(table->item(r, c)->text().endsWith(QStringLiteral("\u2713")), c == better);
      }
      marked += better != 0;
    }
    QVERIFY(marked > 0);
  }

  // One clock for both sides: each map shows its run after its last event at that clock.
  void bothMapsStandAtOneClock() {
    const vorlik::SimParams params{8, 300, 40, 16};
    Explorer_->ShowRun(PlayVariant(6903, params, Model{}));
    const Model sound = SoundMemory(vorlik::FitRule::First);
    Explorer_->SetChooseModel([&](const Model&) { return std::optional<Model>(sound); });
    Explorer_->OpenCompare();
    vorlik::CCompareWindow* compare = Explorer_->CompareWindow();
    const auto& left = compare->Left()->Timeline;
    const auto& right = compare->Right()->Timeline;
    const auto range = vorlik::explore::CommonClockRange(left, right);
    QCOMPARE(compare->Clock(), range.Begin);
    auto* rightAddresses = compare->findChild<vorlik::ui::AddressMapView*>("rightAddresses");
    QVERIFY(rightAddresses->isVisible());
    QVERIFY(!compare->findChild<vorlik::ui::AddressMapView*>("leftAddresses")->isVisible());

    for (const std::uint64_t t : {range.Begin + 1, (range.Begin + range.End) / 2, range.End}) {
      compare->SetClock(t);
      QVERIFY(compare->Clock() <= t);
      QCOMPARE(compare->LeftEvent(), vorlik::explore::EventAtClock(left, compare->Clock()));
      QCOMPARE(compare->RightEvent(), vorlik::explore::EventAtClock(right, compare->Clock()));
      QVERIFY(compare->RightEvent().has_value());
      const auto& events = compare->Right()->Events;
      QVERIFY(compare->findChild<vorlik::ui::MemoryMapView*>("rightMemory")->Map() ==
              vorlik::trace::MemoryMapAt(events, *compare->RightEvent()));
      QVERIFY(rightAddresses->Map() ==
              vorlik::trace::AddressMapAt(params.MemorySize, events, *compare->RightEvent()));
    }
    // The keys of the clock slider and a click on a timeline move the clock.
    auto* slider = compare->findChild<QSlider*>("compareClock");
    compare->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(compare));
    slider->setFocus();
    Explorer_->Selection().Select(5);
    QTest::keyClick(slider, Qt::Key_Home);
    QCOMPARE(Explorer_->Selection().Current(),
             std::optional<std::size_t>(5)); // not the explorer's Home
    QCOMPARE(compare->Clock(), range.Begin);
    QTest::keyClick(slider, Qt::Key_End);
    QCOMPARE(compare->Clock(), range.End);
    auto* timeline = compare->findChild<QWidget*>("leftTimeline");
    QTest::mouseClick(timeline, Qt::LeftButton, {}, QPoint(timeline->width() / 2, 30));
    QVERIFY(compare->Clock() > range.Begin && compare->Clock() < range.End);
  }

  // While Compare is open it follows the run shown; a quiz or a run that its seed does not
  // replay has nothing to compare.
  void compareFollowsTheRunShown() {
    const vorlik::SimParams params{8, 300, 40, 16};
    Model sjf;
    sjf.Sched = vorlik::Scheduler::Sjf;
    Explorer_->ShowRun(PlayVariant(6903, params, Model{}));
    Explorer_->SetChooseModel([&](const Model&) { return std::optional<Model>(sjf); });
    Explorer_->OpenCompare();
    vorlik::CCompareWindow* compare = Explorer_->CompareWindow();
    Explorer_->ShowRun(PlayVariant(6903, params, Model{}, 2));
    QCOMPARE(compare->Left(), Explorer_->Run());
    QVERIFY(compare->Right()->Events == VariantEvents(6903, params, sjf, 2));

    vorlik::explore::QuizMask quiz;
    quiz.Stats = true;
    Explorer_->ShowRun(PlayVariant(6903, params, Model{}), quiz);
    QVERIFY(!compare->isVisible());
    Explorer_->OpenCompare();
    QVERIFY(!compare->isVisible());

    vorlik::trace::TraceFileRun file;
    file.Info = {1, 6903, params};
    file.Events = VariantEvents(6903, params, Model{});
    file.Events.pop_back(); // an incomplete run: not the one its seed replays
    Explorer_->ShowRun(PlayVariant(6903, params, Model{}));
    Explorer_->OpenCompare();
    QVERIFY(compare->isVisible());
    Explorer_->ShowTraceRun(file, QStringLiteral("cut.jsonl"), {});
    QVERIFY(!compare->isVisible());
    Explorer_->OpenCompare();
    QVERIFY(!compare->isVisible());
  }

  // The header names a variant's model and the quantum it plays with.
  void theHeaderNamesTheModel() {
    const vorlik::SimParams params{8, 300, 40, 16};
    Model srtf;
    srtf.Sched = vorlik::Scheduler::Srtf;
    srtf.Quantum = 9;
    Explorer_->ShowRun(PlayVariant(6903, params, srtf));
    auto* paramsLabel = Explorer_->findChild<QLabel*>("paramsLabel");
    auto* costs = Explorer_->findChild<QLabel*>("costsLabel");
    QVERIFY(paramsLabel->text().endsWith(QStringLiteral(
        "; model: scheduler srtf, quantum 9 ms, dispatch after a removal design, memory "
        "design")));
    QVERIFY(costs->text().startsWith(QStringLiteral("Quantum 9 ms;")));
    Explorer_->ShowRun(PlayVariant(6903, params, Model{}));
    QVERIFY(!paramsLabel->text().contains(QStringLiteral("model")));
    QVERIFY(costs->text().startsWith(QStringLiteral("Quantum 15 ms;")));
  }

  // Why says how the variant's policy chose at a select that starts a turn: the run's own
  // model reaches the explanations.
  void whyExplainsThePolicysChoice_data() {
    QTest::addColumn<int>("scheduler");
    QTest::addColumn<QString>("words");
    QTest::newRow("sjf") << static_cast<int>(vorlik::Scheduler::Sjf)
                         << QStringLiteral(" — shortest job: ");
    QTest::newRow("srtf") << static_cast<int>(vorlik::Scheduler::Srtf)
                          << QStringLiteral(" — shortest remaining: ");
  }
  void whyExplainsThePolicysChoice() {
    QFETCH(int, scheduler);
    QFETCH(QString, words);
    Model model;
    model.Sched = static_cast<vorlik::Scheduler>(scheduler);
    Explorer_->ShowRun(PlayVariant(6903, {8, 300, 40, 16}, model));
    auto* why = Explorer_->findChild<vorlik::CWhyPane*>("whyPane");
    const auto& events = Explorer_->Run()->Events;
    int explained = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
      if (events[i].Kind == vorlik::EventKind::Select) {
        Explorer_->Selection().Select(i);
        explained += why->Text().contains(words);
      }
    }
    // sjf chooses once a process (it keeps the processor until it ends), srtf every turn.
    QVERIFY(explained >= 8);
  }

  void saysWhatEachBlockIs() {
    const AddressMap m = HandMap();
    QCOMPARE(vorlik::ui::AddressMapCaption(m), QStringLiteral("free 26 KB, largest hole 20 KB"));
    QCOMPARE(vorlik::ui::AddressBlockText(m, 0),
             QStringLiteral("process 1, segment 0: 0–10 KB (10 KB)"));
    QCOMPARE(vorlik::ui::AddressBlockText(m, 1), QStringLiteral("hole: 10–16 KB (6 KB)"));
    QCOMPARE(vorlik::ui::AddressBlockText(m, 3),
             QStringLiteral("hole: 20–40 KB (20 KB), the largest hole"));
  }

  // Each block is painted at its address, in its colour, and the pointer finds it there.
  void paintsEachBlockAtItsAddress() {
    const AddressMap m = HandMap();
    const QRect area(0, 0, 412, 120);
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    vorlik::ui::AddressMarks marks;
    marks.Running = 2;
    {
      QPainter p(&image);
      vorlik::ui::PaintAddressMap(p, m, area, marks);
    }
    const int line = QFontMetrics(QFont()).height();
    // The bar spans 6 to 406 px: 10 px per KB. Sample near the bar's top, clear of labels.
    const int y = 6 + line + 2 + 5;
    using vorlik::explore::timeline::kAddressColours;
    using vorlik::ui::timeline::ToQColor;
    struct Sample {
      int Kb;
      QColor Colour;
      std::size_t Block;
    };
    const Sample samples[] = {{5, ToQColor(kAddressColours.Segment), 0},
                              {13, ToQColor(kAddressColours.Hole), 1},
                              {18, ToQColor(kAddressColours.Running), 2},
                              {30, ToQColor(kAddressColours.Hole), 3}};
    for (const Sample& s : samples) {
      const int x = 6 + 10 * s.Kb;
      QCOMPARE(QColor(image.pixel(x, y)), s.Colour);
      QCOMPARE(vorlik::ui::AddressBlockAt(m, area, line, QPointF(x, y)), s.Block);
    }
    QCOMPARE(vorlik::ui::AddressBlockAt(m, area, line, QPointF(100, 2)), std::nullopt);
  }
};

VORLIK_TEST_MAIN(VariantViewsTest)
#include "VariantViewsTest.moc"
