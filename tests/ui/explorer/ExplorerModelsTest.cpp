// The explorer's three models under Qt's model tester, while runs come and go.
#include <memory>
#include <optional>

#include <QAbstractItemModelTester>
#include <QTest>

#include "engine/SimContext.h"
#include "log/EventLog.h"
#include "ui/explorer/EventTableModel.h"
#include "ui/explorer/ExplorerRun.h"
#include "ui/explorer/StatsTableModel.h"

namespace {

std::shared_ptr<const vorlik::ui::ExplorerRun> PlayRun(std::uint32_t seed,
                                                       const vorlik::SimParams& params) {
  vorlik::SimContext context;
  context.Random.Seed(seed);
  vorlik::EventLog log;
  vorlik::TraceRecorder recorder;
  context.RunSimulation(params, log, &recorder);
  return std::make_shared<const vorlik::ui::ExplorerRun>(vorlik::ui::MakeExplorerRun(
      {vorlik::trace::RunInfo{1, seed, params}, false}, std::move(recorder.Events), log.Text()));
}

std::shared_ptr<const vorlik::trace::RunStats>
StatsOf(const std::shared_ptr<const vorlik::ui::ExplorerRun>& run) {
  return run == nullptr ? nullptr
                        : std::shared_ptr<const vorlik::trace::RunStats>(run, &run->Stats);
}

} // namespace

class ExplorerModelsTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The tester checks every index, role and signal of a model as it changes; a fault fails
  // the test. The first run is let go of before the second is shown: the models keep what
  // they show.
  void passTheModelTester() {
    vorlik::ui::EventTableModel events;
    vorlik::ui::EventFilterModel filter;
    filter.setSourceModel(&events);
    vorlik::ui::StatsTableModel stats;
    const auto mode = QAbstractItemModelTester::FailureReportingMode::QtTest;
    QAbstractItemModelTester eventsTester(&events, mode);
    QAbstractItemModelTester filterTester(&filter, mode);
    QAbstractItemModelTester statsTester(&stats, mode);

    std::shared_ptr<const vorlik::ui::ExplorerRun> run = PlayRun(7, {8, 300, 40, 9});
    events.SetRun(run);
    stats.SetStats(StatsOf(run));
    QVERIFY(events.rowCount() > 0);
    QVERIFY(stats.rowCount() > 0);
    filter.SetPid(2);
    filter.SetKind(vorlik::EventKind::Turn);
    QVERIFY(filter.rowCount() > 0);
    QVERIFY(filter.rowCount() < events.rowCount());

    run = PlayRun(12, {3, 60, 16, 8});
    events.SetRun(run);
    stats.SetStats(StatsOf(run));
    run.reset();
    QCOMPARE(stats.rowCount(), 3);
    filter.SetPid(std::nullopt);
    filter.SetKind(std::nullopt);
    QCOMPARE(filter.rowCount(), events.rowCount());
    for (int row = 0; row < events.rowCount(); row += 7) {
      QVERIFY(!events.index(row, vorlik::ui::EventTableModel::English).data().toString().isEmpty());
    }

    events.SetRun(nullptr);
    stats.SetStats(nullptr);
    QCOMPARE(events.rowCount(), 0);
    QCOMPARE(filter.rowCount(), 0);
    QCOMPARE(stats.rowCount(), 0);
  }
};

QTEST_MAIN(ExplorerModelsTest)
#include "ExplorerModelsTest.moc"
