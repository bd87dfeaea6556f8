// What the explorer says about the simulated system: the quantum and the costs in the
// header, the clock's unit, the statistics' definitions, and the states that look
// impossible, marked and explained where they are shown.
#include <QLabel>
#include <QTest>

#include "TestSupport.h"
#include "engine/SimContext.h"
#include "log/EventLog.h"
#include "trace/MemoryMap.h"
#include "ui/explorer/CRunExplorer.h"
#include "ui/explorer/ExplorerRun.h"
#include "ui/explorer/MemoryMapView.h"
#include "ui/explorer/StatsTableModel.h"
#include "ui/explorer/TimelinePainter.h"

using vorlik::CRunExplorer;
using vorlik::EventKind;

// Plays seeded runs, shows them in a run explorer and compares the wording of its labels and
// tooltips with what the run's own numbers call for. The header cases read a label's text, the
// axis case searches the exported timeline, and the statistics case reads column tips straight
// from a model. The two cases on odd states work on the memory map: one walks whole runs event by
// event, the other builds a small map by hand. The window is shared through one member, which is
// made anew around each case.
class ExplainTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Qt Test calls this before each test function and before each data row, so no selection or run
  // carries over from one row to the next.
  void init() { Explorer_ = std::make_unique<CRunExplorer>(); }
  void cleanup() { Explorer_.reset(); }

  void theHeaderGivesTheQuantumAndTheCosts_data() {
    QTest::addColumn<quint32>("duration");
    QTest::addColumn<QString>("text");
    // The quantum is the duration over 20, rounded down: 500 / 20 = 25. The costs agree with a
    // half, a third and a quarter of it, again rounded down: 12, 8 and 6.
    QTest::newRow("500") << 500u
                         << "Quantum 25 ms; costs, ms:\ncreate 12, kill 12, select 8, deattach 8, "
                            "load 12, swap 12, new segment 6, delete 6, read 8, write 12";
    // A short duration makes some costs vanish: the quantum is 2, a half of it is 1, and a third
    // or a quarter rounds down to 0. The header must still list those zeros.
    QTest::newRow("40") << 40u
                        << "Quantum 2 ms; costs, ms:\ncreate 1, kill 1, select 0, deattach 0, "
                           "load 1, swap 1, new segment 0, delete 0, read 0, write 1";
    // The largest value a quint32 holds. Read as a signed 32-bit number anywhere on the way to the
    // label, it would turn negative and the text would differ.
    QTest::newRow("largest") << 4294967295u
                             << "Quantum 214748364 ms; costs, ms:\ncreate 107374182, kill "
                                "107374182, select 71582788, deattach 71582788, load 107374182, "
                                "swap 107374182, new segment 53687091, delete 53687091, read "
                                "71582788, write 107374182";
  }
  void theHeaderGivesTheQuantumAndTheCosts() {
    QFETCH(quint32, duration);
    QFETCH(QString, text);
    Explorer_->ShowRun(vorlik::test::PlayExplorerRun(1, {1, duration, 100, 16}));
    auto* costs = Explorer_->findChild<QLabel*>("costsLabel");
    QCOMPARE(costs->text(), text);
    // The tooltip shows the division itself, such as "(500 / 20)", so the reader can see where the
    // quantum comes from.
    QVERIFY(costs->toolTip().contains(QString("(%1 / 20)").arg(duration)));
  }

  void theClockAxisHasItsUnit() {
    Explorer_->ShowRun(vorlik::test::PlayExplorerRun(1, {2, 500, 100, 16}));
    // The angle brackets tie the match to the full text of an element in the image's markup; a
    // longer label that merely contains these words would not pass.
    QVERIFY(Explorer_->TimelineImage(true).contains(">Clock, ms<"));
  }

  void everyStatisticHasItsDefinition() {
    Explorer_->ShowRun(vorlik::test::PlayExplorerRun(1, {2, 500, 100, 16}));
    vorlik::ui::StatsTableModel model;
    // Holds the tips met so far, so that a definition copied from one column to another fails, not
    // only an empty one.
    QSet<QString> seen;
    for (int column = 0; column < vorlik::ui::StatsTableModel::ColumnCount; ++column) {
      const QString tip = model.headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
      QVERIFY2(!tip.isEmpty(), qPrintable(QString::number(column)));
      QVERIFY(!seen.contains(tip));
      seen.insert(tip);
    }
    // The minus here is the typographic sign, not a hyphen, so the model's text has to use the
    // same character.
    QVERIFY(model.headerData(vorlik::ui::StatsTableModel::Waiting, Qt::Horizontal, Qt::ToolTipRole)
                .toString()
                .startsWith("Turnaround − CPU"));
    // Each gives its unit, but the process's number and its end, which have none.
    const auto tip = [&model](int column) {
      return model.headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
    };
    // Matching the end of the tip makes the unit its last line, after the definition.
    QVERIFY(tip(vorlik::ui::StatsTableModel::Cpu).endsWith("\nUnit: ms of the simulated clock"));
    QVERIFY(tip(vorlik::ui::StatsTableModel::Faults).endsWith("\nUnit: a count"));
    QVERIFY(!tip(vorlik::ui::StatsTableModel::Pid).contains("Unit:"));
    QVERIFY(!tip(vorlik::ui::StatsTableModel::End).contains("Unit:"));
  }

  // The run of the README's picture (more than the 40 KB in memory, and a deleted segment
  // swapped out) and a small run whose counter wraps. Each state shows in the map's state
  // line and its tooltip, and in the memory lane's tooltip; an ordinary state shows none.
  void marksAndExplainsTheStatesThatLookImpossible() {
    // These three record whether each state came up at all. The comparisons in the loop also hold
    // for a state that never occurs, so without them a run that lost its odd states would still
    // pass.
    bool wrapped = false;
    bool overfull = false;
    bool swappedDeleted = false;
    const std::pair<std::uint32_t, vorlik::SimParams> runs[] = {{6903, {8, 300, 40, 16}},
                                                                {1100, {3, 300, 20, 16}}};
    for (const auto& [seed, params] : runs) {
      Explorer_->ShowRun(vorlik::test::PlayExplorerRun(seed, params));
      const vorlik::ui::ExplorerRun& run = *Explorer_->Run();
      auto* map = Explorer_->findChild<vorlik::ui::MemoryMapView*>("memoryMap");
      const QString memory = QString("%1 KB").arg(params.MemorySize);
      for (std::size_t i = 0; i < run.Events.size(); ++i) {
        // Selecting the event is what moves the explorer to it, so this comes before the map and
        // its note are read.
        Explorer_->Selection().Select(i);
        const vorlik::trace::MemoryMap& m = Explorer_->CurrentMap();
        const QString note = map->StateNote();
        const QString tip = vorlik::ui::EventToolTip(run, i, true);
        // Free memory can exceed the whole memory only when the counter has wrapped below zero, so
        // this comparison is enough to detect it.
        const bool isWrapped = m.FreeKb > params.MemorySize;
        const bool isOverfull = m.ResidentKb > params.MemorySize;
        const bool isSwapOfDeleted = vorlik::trace::SwapsADeletedSegment(m, run.Events[i]);
        // Comparing with the condition checks both directions: the sentence appears when the state
        // holds and is absent when it does not.
        QCOMPARE(note.contains("above the memory size of " + memory), isWrapped);
        QCOMPARE(tip.contains("above the memory size of " + memory), isWrapped);
        QCOMPARE(note.contains("More is in memory than the machine's " + memory), isOverfull);
        QCOMPARE(tip.contains("More is in memory than the machine's " + memory), isOverfull);
        QCOMPARE(note.contains("was deleted, and the log swaps it out"), isSwapOfDeleted);
        QCOMPARE(note.isEmpty(), !isWrapped && !isOverfull && !isSwapOfDeleted);
        QCOMPARE(map->toolTip(), note);
        wrapped = wrapped || isWrapped;
        overfull = overfull || isOverfull;
        swappedDeleted = swappedDeleted || isSwapOfDeleted;
      }
    }
    QVERIFY(wrapped);
    QVERIFY(overfull);
    QVERIFY(swappedDeleted);
  }

  // The swap of a deleted segment: the event says swapped, and the map keeps it deleted.
  void aSwapOfADeletedSegmentIsRecognised() {
    // Segment is a zero-based index into the process's list: 1 means the second entry below, the
    // deleted one.
    vorlik::TraceEvent swap{.Kind = EventKind::SegmentSwapped, .Pid = 1, .Segment = 1};
    vorlik::trace::MemoryMap map;
    map.Processes.push_back(
        {1,
         true,
         {{3, vorlik::trace::SegmentState::InMemory}, {2, vorlik::trace::SegmentState::Deleted}}});
    QVERIFY(vorlik::trace::SwapsADeletedSegment(map, swap));
    // The first segment is still in memory, so swapping it is ordinary.
    swap.Segment = 0;
    QVERIFY(!vorlik::trace::SwapsADeletedSegment(map, swap));
    // The process has two segments, so index 7 names none; the answer must be no, without reading
    // past the list.
    swap.Segment = 7;
    QVERIFY(!vorlik::trace::SwapsADeletedSegment(map, swap));
    // The same deleted segment, but the event is the deletion itself: the kind of event counts as
    // well as the segment's state.
    swap = {.Kind = EventKind::SegmentDeleted, .Pid = 1, .Segment = 1};
    QVERIFY(!vorlik::trace::SwapsADeletedSegment(map, swap));
  }

private:
  std::unique_ptr<CRunExplorer> Explorer_;
};

VORLIK_TEST_MAIN(ExplainTest)
#include "ExplainTest.moc"
