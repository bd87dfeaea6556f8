// The explorer on a variant's run: the address map of a sound memory at the selected event,
// its picture and its words.
#include <memory>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "TestSupport.h"
#include "engine/Variant.h"
#include "engine/Workload.h"
#include "explore/TimelineStyle.h"
#include "trace/AddressMap.h"
#include "ui/explorer/AddressMapView.h"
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

/// Run 1 of seed with params under model, as the explorer shows a Start under that model.
vorlik::ui::ExplorerRun PlayVariant(std::uint32_t seed, const vorlik::SimParams& params,
                                    const Model& model) {
  vorlik::trace::RunInfo info{1, seed, params};
  if (!vorlik::IsDesignModel(model, params)) {
    info.Variant = vorlik::Normalized(model, params);
  }
  vorlik::TraceRecorder recorder;
  vorlik::RunVariant(vorlik::RecordWorkload(seed, params), model, nullptr, &recorder);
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
