// Stepping and find over the rows of a filtered event table, without a window.
#include <memory>
#include <optional>

#include <QTest>

#include "ui/explorer/EventTableModel.h"
#include "ui/explorer/ExplorerRun.h"
#include "ui/explorer/ExplorerStepper.h"

namespace {

using vorlik::EventKind;
using vorlik::ui::ExplorerRun;

/// Eight events: 0 names no process, 1 3 4 7 are process 1's, 2 5 6 process 2's; the turns
/// are 3, 5 and 7.
std::shared_ptr<const ExplorerRun> SmallRun() {
  auto run = std::make_shared<ExplorerRun>();
  // An entry's position is its event number, which the expected values in the tests rely on.
  // Inserting or moving an entry shifts them all.
  const struct {
    EventKind Kind;
    std::int32_t Pid;
    const char* English;
    const char* Russian;
  } events[] = {
      {EventKind::MemoryInit, 0, "memory of 20 KB", "память"},
      {EventKind::Create, 1, "create one", "создан 1"},
      {EventKind::Create, 2, "create two", "создан 2"},
      {EventKind::Turn, 1, "turn one", "ход 1"},
      {EventKind::Read, 1, "read one", "чтение 1"},
      {EventKind::Turn, 2, "turn two", "ход 2"},
      {EventKind::Write, 2, "write two", "Запись 2"},
      {EventKind::Turn, 1, "turn one again", "ход 1 снова"},
  };
  // Events, English and Russian are parallel lists with one entry per event, so they have to grow
  // together. Turns holds event numbers instead, in rising order: 3, 5, 7.
  for (std::size_t i = 0; i < std::size(events); ++i) {
    run->Events.push_back({.Kind = events[i].Kind, .Pid = events[i].Pid});
    run->English.append(QString::fromUtf8(events[i].English));
    run->Russian.append(QString::fromUtf8(events[i].Russian));
    if (events[i].Kind == EventKind::Turn) {
      run->Turns.push_back(i);
    }
  }
  return run;
}

enum class Move { Step, Turn, First, Last, FindForward, FindBackward };

} // namespace

// Lets a Move be stored in a QVariant, which the test table's column and its fetch depend on. The
// macro has to stand at global scope, so it comes after the unnamed namespace closes.
Q_DECLARE_METATYPE(Move)

class ExplorerStepperTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void answersEachMove_data() {
    QTest::addColumn<int>("pid");  // -1: all processes
    QTest::addColumn<int>("kind"); // -1: all kinds
    QTest::addColumn<Move>("move");
    QTest::addColumn<int>("selected"); // -1: none
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("expected"); // -1: none, the selection stays

    // The column holds plain integers so that -1 can mean no filter; the test casts the number
    // back to the enum.
    const int turn = static_cast<int>(EventKind::Turn);
    // Process 1 shows 1 3 4 7.
    QTest::newRow("step from no selection: the first shown")
        << 1 << -1 << Move::Step << -1 << 1 << QString() << 1;
    QTest::newRow("step on") << 1 << -1 << Move::Step << 3 << 1 << QString() << 4;
    // Event 5 is process 2's and hidden here. A step counts from its place in the run, so forward
    // gives 7, the next shown after it, and back gives 4.
    QTest::newRow("step on from a hidden event")
        << 1 << -1 << Move::Step << 5 << 1 << QString() << 7;
    QTest::newRow("step back from a hidden event")
        << 1 << -1 << Move::Step << 5 << -1 << QString() << 4;
    // Steps count shown rows, not event numbers: from 7 back over 4 to 3.
    QTest::newRow("step back two") << 1 << -1 << Move::Step << 7 << -2 << QString() << 3;
    QTest::newRow("step past the end stays at the last")
        << 1 << -1 << Move::Step << 7 << 1 << QString() << 7;
    QTest::newRow("step before the start stays at the first")
        << 1 << -1 << Move::Step << 1 << -1 << QString() << 1;
    QTest::newRow("a long step is clamped") << 1 << -1 << Move::Step << 1 << 10 << QString() << 7;
    // Nothing shown lies before event 0, so the step is held at the first shown row even though
    // that lies ahead of the selection.
    QTest::newRow("step back from before the first shown")
        << 1 << -1 << Move::Step << 0 << -1 << QString() << 1;
    // The turns are 3, 5 and 7, but 5 belongs to process 2, so the next one from 3 is 7.
    QTest::newRow("next turn skips a hidden turn")
        << 1 << -1 << Move::Turn << 3 << 1 << QString() << 7;
    QTest::newRow("previous turn skips a hidden turn")
        << 1 << -1 << Move::Turn << 7 << -1 << QString() << 3;
    // Unlike a plain step, which stays at the end row, a turn move with no further turn gives no
    // answer at all.
    QTest::newRow("no turn before the first")
        << 1 << -1 << Move::Turn << 3 << -1 << QString() << -1;
    QTest::newRow("no turn after the last") << 1 << -1 << Move::Turn << 7 << 1 << QString() << -1;
    QTest::newRow("next turn from no selection")
        << 1 << -1 << Move::Turn << -1 << 1 << QString() << 3;
    // The selection and the delta play no part in the moves to the first and last row.
    QTest::newRow("first shown") << 1 << -1 << Move::First << 4 << 0 << QString() << 1;
    QTest::newRow("last shown") << 1 << -1 << Move::Last << 1 << 0 << QString() << 7;
    // Event 4, "read one", matches too. The search starts after the selection, otherwise repeating
    // it would never move on.
    QTest::newRow("find on") << 1 << -1 << Move::FindForward << 4 << 0 << "one" << 7;
    QTest::newRow("find on around the end") << 1 << -1 << Move::FindForward << 7 << 0 << "one" << 1;
    QTest::newRow("find back around the start, any case")
        << 1 << -1 << Move::FindBackward << 1 << 0 << "ONE" << 7;
    QTest::newRow("find on from a hidden event")
        << 1 << -1 << Move::FindForward << 5 << 0 << "one" << 7;
    QTest::newRow("find back from a hidden event")
        << 1 << -1 << Move::FindBackward << 5 << 0 << "one" << 4;
    // Only event 4 contains the text, so the search goes all the way round and ends on the
    // selection itself.
    QTest::newRow("find only the only match again")
        << 1 << -1 << Move::FindForward << 4 << 0 << "read" << 4;
    // The text is in events 2, 5 and 6, all process 2's, so nothing shown matches.
    QTest::newRow("find skips hidden events")
        << 1 << -1 << Move::FindForward << -1 << 0 << "two" << -1;
    // All events shown.
    QTest::newRow("find in the Russian line")
        << -1 << -1 << Move::FindForward << -1 << 0 << "запись" << 6;
    // With no selection the first row itself is searched. Starting one row later would reach event
    // 0 only after wrapping.
    QTest::newRow("find from no selection: from the first")
        << -1 << -1 << Move::FindForward << -1 << 0 << "memory" << 0;
    // Events 1 and 2 both match; searching back from the end meets 2 first.
    QTest::newRow("find back from no selection: from the last")
        << -1 << -1 << Move::FindBackward << -1 << 0 << "create" << 2;
    QTest::newRow("find nothing for no text")
        << -1 << -1 << Move::FindForward << 3 << 0 << "" << -1;
    QTest::newRow("next turn of any process") << -1 << -1 << Move::Turn << 3 << 1 << QString() << 5;
    // Turns only: 3 5 7.
    QTest::newRow("step on from a hidden event among turns")
        << -1 << turn << Move::Step << 4 << 1 << QString() << 5;
    QTest::newRow("step back from a hidden event among turns")
        << -1 << turn << Move::Step << 4 << -1 << QString() << 3;
    // Both filters apply at once: of process 2's events 2, 5 and 6, only 5 is a turn.
    QTest::newRow("process 2's turns") << 2 << turn << Move::First << -1 << 0 << QString() << 5;
    // Nothing shown.
    QTest::newRow("no step when nothing is shown")
        << 9 << -1 << Move::Step << -1 << 1 << QString() << -1;
    QTest::newRow("no first when nothing is shown")
        << 9 << -1 << Move::First << -1 << 0 << QString() << -1;
    QTest::newRow("no turn when nothing is shown")
        << 9 << -1 << Move::Turn << -1 << 1 << QString() << -1;
    QTest::newRow("no find when nothing is shown")
        << 9 << -1 << Move::FindForward << -1 << 0 << "one" << -1;
  }

  void answersEachMove() {
    QFETCH(int, pid);
    QFETCH(int, kind);
    QFETCH(Move, move);
    QFETCH(int, selected);
    QFETCH(int, delta);
    QFETCH(QString, needle);
    QFETCH(int, expected);

    const std::shared_ptr<const ExplorerRun> run = SmallRun();
    vorlik::ui::EventTableModel events;
    events.SetRun(run);
    vorlik::ui::EventFilterModel filter;
    filter.setSourceModel(&events);
    // Only negative values mean no filter; a pid of 0 would be a real filter, matching the event
    // that names no process.
    filter.SetPid(pid >= 0 ? std::optional<int>(pid) : std::nullopt);
    filter.SetKind(kind >= 0 ? std::optional<EventKind>(static_cast<EventKind>(kind))
                             : std::nullopt);
    vorlik::ui::ExplorerStepper stepper(filter);
    // The stepper gets the same run as the table model, since its answers are event numbers in
    // that run.
    stepper.SetRun(run);

    const std::optional<std::size_t> from =
        selected >= 0 ? std::optional<std::size_t>(selected) : std::nullopt;
    std::optional<std::size_t> answer;
    switch (move) {
    case Move::Step:
      answer = stepper.Step(from, delta);
      break;
    case Move::Turn:
      answer = stepper.StepTurn(from, delta);
      break;
    case Move::First:
      answer = stepper.First();
      break;
    case Move::Last:
      answer = stepper.Last();
      break;
    // Both directions share one call; the last argument is true for forward.
    case Move::FindForward:
    case Move::FindBackward:
      answer = stepper.Find(from, needle, move == Move::FindForward);
      break;
    }
    // No answer is written as -1, so it cannot be confused with event 0, which is a valid result.
    QCOMPARE(answer ? static_cast<int>(*answer) : -1, expected);
  }

  // The adapter follows the proxy's rows as the filter changes under it, and a new run.
  void followsTheFilterAsItChanges() {
    const std::shared_ptr<const ExplorerRun> run = SmallRun();
    vorlik::ui::EventTableModel events;
    events.SetRun(run);
    vorlik::ui::EventFilterModel filter;
    filter.setSourceModel(&events);
    vorlik::ui::ExplorerStepper stepper(filter);
    stepper.SetRun(run);
    QCOMPARE(stepper.ShownCount(), 8);
    QCOMPARE(stepper.Step(3, 1), std::optional<std::size_t>(4));
    filter.SetPid(2);
    QCOMPARE(stepper.ShownCount(), 3);
    // Only events 2, 5 and 6 are shown now. The same step from 3 that gave 4 above gives 5,
    // without the stepper being told of the change.
    QCOMPARE(stepper.Step(3, 1), std::optional<std::size_t>(5));
    QCOMPARE(stepper.Last(), std::optional<std::size_t>(6));
    filter.SetKind(EventKind::Turn);
    // One event passes both filters, so the first and the last shown are the same.
    QCOMPARE(stepper.First(), std::optional<std::size_t>(5));
    QCOMPARE(stepper.Last(), std::optional<std::size_t>(5));
    filter.SetPid(std::nullopt);
    filter.SetKind(std::nullopt);
    QCOMPARE(stepper.Step(3, 1), std::optional<std::size_t>(4));
    QCOMPARE(stepper.Find(std::nullopt, QStringLiteral("ЗАПИСЬ"), true),
             std::optional<std::size_t>(6));
    // A shorter run: the moves know only its events.
    auto shorter = std::make_shared<ExplorerRun>(*run);
    // The run is a changed copy, so the one shown so far stays intact. The lines are cut to the
    // same three entries as the events to keep the lists parallel.
    shorter->Events.resize(3);
    shorter->English = shorter->English.mid(0, 3);
    shorter->Russian = shorter->Russian.mid(0, 3);
    // The turn numbers 3, 5 and 7 would all point past the three events that remain.
    shorter->Turns.clear();
    events.SetRun(shorter);
    stepper.SetRun(shorter);
    // Events 0 to 2 are left, so the last is 2; an answer of 7 would come from the earlier run.
    QCOMPARE(stepper.Last(), std::optional<std::size_t>(2));
    QCOMPARE(stepper.StepTurn(std::nullopt, 1), std::nullopt);
  }

  // Before a run is shown, and after, no move goes anywhere it cannot.
  void movesNowhereWithoutARun() {
    // Neither the table model nor the stepper is given a run here, so each move has to cope with
    // having no rows and no run.
    vorlik::ui::EventTableModel events;
    vorlik::ui::EventFilterModel filter;
    filter.setSourceModel(&events);
    vorlik::ui::ExplorerStepper stepper(filter);
    QCOMPARE(stepper.Step(std::nullopt, 1), std::nullopt);
    QCOMPARE(stepper.StepTurn(std::nullopt, 1), std::nullopt);
    QCOMPARE(stepper.First(), std::nullopt);
    QCOMPARE(stepper.Find(std::nullopt, QStringLiteral("one"), true), std::nullopt);
  }
};

// Supplies main with an application object. The include after it brings in the meta-object code,
// needed here because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(ExplorerStepperTest)
#include "ExplorerStepperTest.moc"
