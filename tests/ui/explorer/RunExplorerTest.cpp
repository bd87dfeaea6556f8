// The run explorer driven as a user drives it, on the offscreen platform: the run it shows,
// its exports against the runner's files, the stepping keys with the memory map, the
// filters and find, and the timeline's clicks and tooltips.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenuBar>
#include <QScrollBar>
#include <QSet>
#include <QBrush>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QSplitter>
#include <QTest>
#include <QToolTip>
#include <QTranslator>
#include <QWheelEvent>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "engine/SimContext.h"
#include "log/EventLog.h"
#include "trace/English.h"
#include "trace/MemoryMap.h"
#include "trace/Summary.h"
#include "ui/explorer/CRunExplorer.h"
#include "ui/CSimulatorDlg.h"
#include "ui/explorer/EventTableModel.h"
#include "ui/explorer/FileDialogs.h"
#include "ui/explorer/ExplorerRun.h"
#include "ui/explorer/StatsTableModel.h"
#include "ui/explorer/TimelinePainter.h"
#include "ui/explorer/TimelineView.h"
#include "ui/Translation.h"
#include "ui/UIntSpinBox.h"

using vorlik::CRunExplorer;
using vorlik::EventKind;
using vorlik::SimParams;
using vorlik::test::ReadFile;

namespace {

constexpr std::uint32_t kHeavySeed = 3790209704u;
const SimParams kHeavy{50, 41, 10, 9};

/// Plays runs runs from seed with params and returns the last one as the explorer takes it.
vorlik::ui::ExplorerRun PlayRuns(std::uint32_t seed, std::uint32_t runs, const SimParams& params) {
  vorlik::SimContext context;
  context.Random.Seed(seed);
  vorlik::EventLog log;
  vorlik::TraceRecorder recorder;
  for (std::uint32_t i = 0; i < runs; ++i) {
    log.Clear();
    recorder.Events.clear();
    context.RunSimulation(params, log, &recorder);
  }
  return vorlik::ui::MakeExplorerRun({vorlik::trace::RunInfo{runs, seed, params}, false},
                                     std::move(recorder.Events), log.Text());
}

/// The lines of text that belong to run K: a CSV's header and its rows of run K, or the
/// JSON Lines records of run K.
QByteArray RunPart(const QByteArray& text, std::uint32_t run, bool csv) {
  QByteArray out;
  const QList<QByteArray> lines = text.split('\n');
  const QByteArray csvPrefix = QByteArray::number(run) + ',';
  const QByteArray jsonTag = "\"run\":" + QByteArray::number(run) + ',';
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QByteArray& line = lines[i];
    if (line.isEmpty() && i == lines.size() - 1) {
      break;
    }
    const bool keep = csv ? (i == 0 || line.startsWith(csvPrefix)) : line.contains(jsonTag);
    if (keep) {
      out += line + '\n';
    }
  }
  return out;
}

} // namespace

class RunExplorerTest : public QObject {
  Q_OBJECT

private:
  std::unique_ptr<vorlik::test::ScratchDirectory> Dir_;
  std::unique_ptr<CRunExplorer> Explorer_;
  QStringList Messages_;
  /// What the stub save dialog was offered, and what it answers (empty: cancel).
  QString Offered_;
  QString Answer_;
  bool AnswerSuggested_ = true;

  template <class T = QWidget> T* Find(const char* name) {
    T* w = Explorer_->findChild<T*>(QString::fromLatin1(name));
    if (w == nullptr) {
      qFatal("no widget named %s", name);
    }
    return w;
  }
  std::size_t Selected() { return Explorer_->Selection().Current().value_or(999999); }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Find<QTableView>("eventTable"), static_cast<Qt::Key>(key), modifiers);
  }
  QAction* Action(const QString& text) {
    for (QAction* action : Explorer_->findChildren<QAction*>()) {
      if (action->text() == text) {
        return action;
      }
    }
    qFatal("no action %s", qPrintable(text));
  }

private Q_SLOTS:
  void init() {
    Dir_ = std::make_unique<vorlik::test::ScratchDirectory>();
    Explorer_ = std::make_unique<CRunExplorer>();
    Messages_.clear();
    Offered_.clear();
    Answer_.clear();
    AnswerSuggested_ = true;
    Explorer_->SetMessageBoxes(
        [this](QWidget*, QMessageBox::Icon, const QString& text) { Messages_.append(text); });
    Explorer_->SetSaveDialog(
        [this](QWidget*, const QString&, const QString& suggested, const QString&) {
          Offered_ = suggested;
          return AnswerSuggested_ ? suggested : Answer_;
        });
    Explorer_->show();
    Explorer_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Explorer_.get()));
  }

  void cleanup() {
    Explorer_.reset();
    Dir_.reset();
  }

  void saysHowToStartBeforeAnyRun() {
    QCOMPARE(Find<QStackedWidget>("pages")->currentWidget(), Find("placeholder"));
    QVERIFY(Find<QLabel>("placeholder")->text().contains("Start"));
    QVERIFY(!Action("Save &statistics as CSV...")->isEnabled());
    Key(Qt::Key_Right); // no run: nothing to step, nothing breaks
    QVERIFY(!Explorer_->Selection().Current());
  }

  void showsTheRun() {
    Explorer_->ShowRun(PlayRuns(6903, 2, SimParams{}));
    const vorlik::ui::ExplorerRun& run = *Explorer_->Run();
    QCOMPARE(Find<QStackedWidget>("pages")->currentIndex(), 1);
    QCOMPARE(Find<QLabel>("runLabel")->text(), QStringLiteral("Seed 6903, run 2"));
    QCOMPARE(Find<QLineEdit>("replayCommand")->text(),
             QStringLiteral("vorlik-cli --seed 6903 --runs 2 -n 5 -d 500 -m 100 -s 16"));
    QVERIFY(Find<QLabel>("noteLabel")->isHidden());
    QTableView* table = Find<QTableView>("eventTable");
    QCOMPARE(table->model()->rowCount(), static_cast<int>(run.Events.size()));
    QCOMPARE(run.Russian.size(), static_cast<qsizetype>(run.Events.size()));
    // Every row: seq, kind, English and Russian line of its event.
    for (int row = 0; row < table->model()->rowCount(); ++row) {
      const auto cell = [&](int column) {
        return table->model()->index(row, column).data().toString();
      };
      const vorlik::TraceEvent& e = run.Events[static_cast<std::size_t>(row)];
      QCOMPARE(cell(vorlik::ui::EventTableModel::Seq), QString::number(row + 1));
      QCOMPARE(cell(vorlik::ui::EventTableModel::Kind).toStdString(),
               std::string(vorlik::KindName(e.Kind)));
      QCOMPARE(cell(vorlik::ui::EventTableModel::English).toStdString(),
               vorlik::trace::EnglishLine(e));
      QCOMPARE(cell(vorlik::ui::EventTableModel::Russian), run.Russian[row]);
    }
    QVERIFY(run.Russian.first().startsWith(QStringLiteral("Инициализация памяти")));
    QCOMPARE(Selected(), std::size_t{0});
    QVERIFY(Action("Save &statistics as CSV...")->isEnabled());
  }

  // The exports hold run K alone, byte for byte what the runner writes for run K.
  void exportsEqualTheRunner_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<quint32>("runs");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("second run") << 6903u << 2u << QStringList{"5", "500", "100", "16"};
    QTest::newRow("heaviest known") << kHeavySeed << 1u << QStringList{"50", "41", "10", "9"};
  }
  void exportsEqualTheRunner() {
    QFETCH(quint32, seed);
    QFETCH(quint32, runs);
    QFETCH(QStringList, fields);
    QCOMPARE(vorlik::test::RunRunner(
                 vorlik::test::RunnerArguments(seed, runs, fields) +
                 QStringList{"--stats", "runner-stats.csv", "--events", "runner.jsonl"}),
             0);

    const SimParams params{fields[0].toUInt(), fields[1].toUInt(), fields[2].toUInt(),
                           fields[3].toUInt()};
    Explorer_->ShowRun(PlayRuns(seed, runs, params));
    const QString prefix = QStringLiteral("vorlik-seed%1-run%2-").arg(seed).arg(runs);

    QTest::keyClick(Explorer_.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Offered_, QDir::current().absoluteFilePath(prefix + "stats.csv"));
    QCOMPARE(ReadFile(prefix + "stats.csv"), RunPart(ReadFile("runner-stats.csv"), runs, true));

    QTest::keyClick(Explorer_.get(), Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Offered_, QDir::current().absoluteFilePath(prefix + "events.jsonl"));
    const QByteArray events = ReadFile(prefix + "events.jsonl");
    QCOMPARE(events, RunPart(ReadFile("runner.jsonl"), runs, false));
    QCOMPARE(events.count('\n'), static_cast<qsizetype>(Explorer_->Run()->Events.size() + 1));
    QVERIFY(Messages_.isEmpty());
  }

  // The timeline goes out as PNG or SVG by the name's extension; any other name is refused
  // with a message, and a cancelled dialog writes nothing.
  void exportsTheTimelineByExtension() {
    Explorer_->ShowRun(PlayRuns(6903, 1, SimParams{}));
    QAction* save = Action("Save the &timeline as PNG or SVG...");
    save->trigger();
    QVERIFY(Offered_.endsWith("vorlik-seed6903-run1-timeline.png"));
    QVERIFY(ReadFile(Offered_).startsWith("\x89PNG\r\n"));

    AnswerSuggested_ = false;
    Answer_ = QDir::current().absoluteFilePath("picture.SVG");
    save->trigger();
    const QByteArray svg = ReadFile(Answer_);
    QVERIFY(svg.contains("<svg"));
    QVERIFY(svg.contains("P5")); // the lane labels are text in the picture

    Answer_ = QDir::current().absoluteFilePath("picture.txt");
    save->trigger();
    QCOMPARE(Messages_.size(), 1);
    QVERIFY(Messages_[0].contains("picture.txt"));
    QVERIFY(!QFile::exists(Answer_));

    Answer_.clear(); // cancel
    const QStringList before = QDir::current().entryList(QDir::Files);
    save->trigger();
    QCOMPARE(QDir::current().entryList(QDir::Files), before);
  }

  // The real save dialog starts in the suggested file's folder with its name filled in, so
  // that Enter saves there; Escape cancels.
  void theSaveDialogAcceptsTheSuggestionOnEnter_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
  }
  void theSaveDialogAcceptsTheSuggestionOnEnter() {
    QFETCH(int, key);
    QFETCH(bool, accepted);
    const QString suggested = QDir::current().absoluteFilePath("vorlik-seed1-run1-stats.csv");
    vorlik::test::ModalAnswerer answerer({[key](QWidget* dialog) {
      QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : dialog,
                      static_cast<Qt::Key>(key));
      if (dialog->isVisible()) {
        vorlik::test::ModalAnswerer::Close(dialog);
      }
    }});
    const vorlik::test::Watchdog watchdog;
    const QString chosen =
        vorlik::ui::AskSaveFileName(Explorer_.get(), "Save", suggested, "CSV files (*.csv)");
    QVERIFY(!watchdog.Fired());
    QCOMPARE(answerer.Answered(), 1);
    QCOMPARE(chosen, accepted ? suggested : QString());
  }

  // A save that fails says why and does not say it saved. (That a failed save keeps the old
  // file is the log library's to show: the explorer saves through it.)
  void aFailedSaveIsReported() {
    Explorer_->ShowRun(PlayRuns(6903, 1, SimParams{}));
    AnswerSuggested_ = false;
    Answer_ = QDir::current().absoluteFilePath("missing-folder/stats.csv");
    Action("Save &statistics as CSV...")->trigger();
    QCOMPARE(Messages_.size(), 1);
    QVERIFY(Messages_[0].contains("missing-folder"));
    QVERIFY(!Find<QLabel>("status")->text().contains("missing-folder"));
  }

  // An export into a FIFO whose reader never reads fails after a bounded wait, with a
  // message; the explorer does not freeze.
  void anExportIntoAnUnreadFifoFailsInTime() {
    Explorer_->ShowRun(PlayRuns(6903, 1, SimParams{}));
    AnswerSuggested_ = false;
    Answer_ = QDir::current().absoluteFilePath("events.fifo");
    QVERIFY(::mkfifo(Answer_.toLocal8Bit().constData(), 0600) == 0);
    const int reader = ::open(Answer_.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(reader >= 0);
    (void)::fcntl(reader, F_SETPIPE_SZ, 4096); // below the events' size
    {
      const vorlik::test::Watchdog watchdog;
      Action("Save &events as JSON Lines...")->trigger();
    }
    ::close(reader);
    QCOMPARE(Messages_.size(), 1);
    QVERIFY2(Messages_[0].contains("events.fifo"), qPrintable(Messages_[0]));
    QVERIFY2(Messages_[0].contains(QStringLiteral("(error %1)").arg(ETIMEDOUT)),
             qPrintable(Messages_[0]));
    QVERIFY(!Find<QLabel>("status")->text().contains("events.fifo"));
  }

  // Each key moves the one selection; the memory map at every stop equals a full replay of
  // the events up to and including the selected one.
  void steppingKeysMoveTheSelection() {
    Explorer_->ShowRun(PlayRuns(kHeavySeed, 1, kHeavy));
    const vorlik::ui::ExplorerRun& run = *Explorer_->Run();
    const std::size_t last = run.Events.size() - 1;
    const auto checkMap = [&] {
      QCOMPARE(Explorer_->CurrentMap(), vorlik::trace::MemoryMapAt(run.Events, Selected()));
    };
    QCOMPARE(Selected(), std::size_t{0});
    Key(Qt::Key_Right);
    QCOMPARE(Selected(), std::size_t{1});
    Key(Qt::Key_PageDown);
    QCOMPARE(Selected(), run.Turns[0]);
    QCOMPARE(run.Events[Selected()].Kind, EventKind::Turn);
    Key(Qt::Key_PageDown);
    QCOMPARE(Selected(), run.Turns[1]);
    checkMap();
    Key(Qt::Key_PageUp);
    QCOMPARE(Selected(), run.Turns[0]);
    Key(Qt::Key_Left);
    QCOMPARE(Selected(), run.Turns[0] - 1);
    Key(Qt::Key_End);
    QCOMPARE(Selected(), last);
    QCOMPARE(run.Events[last].Kind, EventKind::AllFinished);
    checkMap();
    QVERIFY(Explorer_->CurrentMap().Processes.empty());
    Key(Qt::Key_Right); // stays at the end
    QCOMPARE(Selected(), last);
    Key(Qt::Key_PageUp);
    QCOMPARE(Selected(), run.Turns.back());
    checkMap();
    Key(Qt::Key_Home);
    QCOMPARE(Selected(), std::size_t{0});
    Key(Qt::Key_Left); // stays at the start
    QCOMPARE(Selected(), std::size_t{0});
    // Stops all over the run, among them the busiest stretch of swaps.
    for (const std::size_t stop : {std::size_t{7}, std::size_t{1184}, std::size_t{1999}, last}) {
      Explorer_->Selection().Select(stop);
      checkMap();
    }
    // The table row follows the selection.
    const QModelIndex current = Find<QTableView>("eventTable")->currentIndex();
    QCOMPARE(current.row(), static_cast<int>(last));
  }

  // The speed from the settings is one that the box offers, or else the default; the box
  // shows the speed that plays, and only that is saved back.
  void theSavedSpeedIsOneTheBoxOffers_data() {
    QTest::addColumn<QVariant>("saved");
    QTest::addColumn<int>("speed");
    QTest::newRow("offered") << QVariant(50) << 50;
    QTest::newRow("offered, as text") << QVariant(QStringLiteral("250")) << 250;
    QTest::newRow("too fast") << QVariant(1000) << 10;
    QTest::newRow("not offered") << QVariant(7) << 10;
    QTest::newRow("garbage") << QVariant(QStringLiteral("fast")) << 10;
    QTest::newRow("negative") << QVariant(-3) << 10;
  }
  void theSavedSpeedIsOneTheBoxOffers() {
    QFETCH(QVariant, saved);
    QFETCH(int, speed);
    Explorer_.reset();
    QSettings(QStringLiteral("vorlik"), QStringLiteral("vorlik"))
        .setValue(QStringLiteral("explorer/speed"), saved);
    Explorer_ = std::make_unique<CRunExplorer>();
    QCOMPARE(Explorer_->PlaySpeed(), speed);
    QCOMPARE(Find<QComboBox>("speedBox")->currentData().toInt(), speed);
    QCOMPARE(Explorer_->PlayInterval(), 1000 / speed);
    Explorer_.reset();
    QCOMPARE(QSettings(QStringLiteral("vorlik"), QStringLiteral("vorlik"))
                 .value(QStringLiteral("explorer/speed"))
                 .toInt(),
             speed);
    Explorer_ = std::make_unique<CRunExplorer>(); // for cleanup
  }

  void spacePlaysAndPausesAtTheEnd() {
    Explorer_->ShowRun(PlayRuns(6903, 1, SimParams{}));
    const std::size_t last = Explorer_->Run()->Events.size() - 1;
    Explorer_->SetPlaySpeed(250);
    QCOMPARE(Explorer_->PlayInterval(), 4);
    Explorer_->Selection().Select(last - 5);
    Key(Qt::Key_Space);
    QVERIFY(Explorer_->Playing());
    QTRY_VERIFY_WITH_TIMEOUT(!Explorer_->Playing(), 5000);
    QCOMPARE(Selected(), last);
    // Space again starts over from the first event; and pauses where it is.
    Key(Qt::Key_Space);
    QVERIFY(Explorer_->Playing());
    QVERIFY(Selected() < 3);
    Key(Qt::Key_Space);
    QVERIFY(!Explorer_->Playing());
  }

  // Space presses a focused button, as it does in any window; elsewhere it stays Play.
  void spacePressesAFocusedButton() {
    Explorer_->ShowRun(PlayRuns(6903, 1, SimParams{}));
    QGuiApplication::clipboard()->clear();
    auto* copy = Find<QPushButton>("copyButton");
    const QSignalSpy clicked(copy, &QPushButton::clicked);
    copy->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), copy);
    QTest::keyClick(copy, Qt::Key_Space);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!Explorer_->Playing());
    QCOMPARE(QGuiApplication::clipboard()->text(), Find<QLineEdit>("replayCommand")->text());
    // A list box takes Space too: it opens its list.
    auto* kind = Find<QComboBox>("kindFilter");
    kind->setFocus(Qt::TabFocusReason);
    QTest::keyClick(kind, Qt::Key_Space);
    QVERIFY(!Explorer_->Playing());
    QTRY_VERIFY(kind->view()->isVisible());
    kind->hidePopup();
    Find<QTableView>("eventTable")->setFocus(Qt::TabFocusReason);
    Key(Qt::Key_Space);
    QVERIFY(Explorer_->Playing());
    QCOMPARE(clicked.count(), 1);
  }

  // A process filter shows its events alone, and the keys step through them; a kind filter
  // narrows further; find goes to the next shown line that holds the text.
  void filtersAndFind() {
    Explorer_->ShowRun(PlayRuns(kHeavySeed, 1, kHeavy));
    const vorlik::ui::ExplorerRun& run = *Explorer_->Run();
    QTableView* table = Find<QTableView>("eventTable");
    QComboBox* process = Find<QComboBox>("processFilter");
    process->setCurrentIndex(process->findData(4));
    QVERIFY(table->model()->rowCount() > 10);
    for (int row = 0; row < table->model()->rowCount(); ++row) {
      QCOMPARE(table->model()->index(row, vorlik::ui::EventTableModel::Pid).data().toInt(), 4);
    }
    Key(Qt::Key_Home);
    QCOMPARE(run.Events[Selected()].Kind, EventKind::Create);
    QCOMPARE(run.Events[Selected()].Pid, 4);
    for (int i = 0; i < 20; ++i) {
      const std::size_t before = Selected();
      Key(Qt::Key_Right);
      QVERIFY(Selected() > before);
      QCOMPARE(run.Events[Selected()].Pid, 4);
    }
    Key(Qt::Key_PageDown);
    QCOMPARE(run.Events[Selected()].Kind, EventKind::Turn);
    QCOMPARE(run.Events[Selected()].Pid, 4);

    QComboBox* kind = Find<QComboBox>("kindFilter");
    kind->setCurrentIndex(kind->findData(static_cast<int>(EventKind::SegmentSwapped)));
    const int swaps = table->model()->rowCount();
    QVERIFY(swaps > 0);
    std::size_t expected = 0;
    for (const vorlik::TraceEvent& e : run.Events) {
      expected += e.Kind == EventKind::SegmentSwapped && e.Pid == 4;
    }
    QCOMPARE(static_cast<std::size_t>(swaps), expected);

    process->setCurrentIndex(0);
    kind->setCurrentIndex(0);
    QCOMPARE(table->model()->rowCount(), static_cast<int>(run.Events.size()));

    // Faults, swaps, address errors and removals each have a colour of their own; the
    // other kinds have none.
    QSet<QRgb> colours;
    for (const EventKind k : {EventKind::SegmentFault, EventKind::SegmentSwapped,
                              EventKind::AddressError, EventKind::RemovalMarked, EventKind::Read}) {
      const auto at = std::find_if(run.Events.begin(), run.Events.end(),
                                   [k](const vorlik::TraceEvent& e) { return e.Kind == k; });
      QVERIFY(at != run.Events.end());
      const QVariant background = table->model()
                                      ->index(static_cast<int>(at - run.Events.begin()), 0)
                                      .data(Qt::BackgroundRole);
      if (k == EventKind::Read) {
        QVERIFY(!background.isValid());
        continue;
      }
      QVERIFY(background.isValid());
      colours.insert(background.value<QBrush>().color().rgb());
    }
    QCOMPARE(colours.size(), 4);

    // Ctrl+F reaches the find box; Enter finds the next line, F3 the one after it.
    Explorer_->Selection().Select(0);
    QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
    QLineEdit* find = Find<QLineEdit>("findEdit");
    QCOMPARE(QApplication::focusWidget(), find);
    QTest::keyClicks(find, "swapped out");
    QTest::keyClick(find, Qt::Key_Return);
    const std::size_t first = Selected();
    QCOMPARE(run.Events[first].Kind, EventKind::SegmentSwapped);
    QTest::keyClick(find, Qt::Key_F3);
    QVERIFY(Selected() > first);
    QCOMPARE(run.Events[Selected()].Kind, EventKind::SegmentSwapped);
    QTest::keyClick(find, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(Selected(), first);
    // The Russian lines are searched too, case aside.
    find->setText(QStringLiteral("все процессы"));
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(run.Events[Selected()].Kind, EventKind::AllFinished);
    // Nothing found: the selection stays and the status says so.
    find->setText("no such text");
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(run.Events[Selected()].Kind, EventKind::AllFinished);
    QVERIFY(Find<QLabel>("status")->text().contains("no such text"));
  }

  // A click on a mark selects its event; the tooltip there gives both lines.
  void timelineClickSelectsAMark() {
    Explorer_->ShowRun(PlayRuns(kHeavySeed, 1, kHeavy));
    const vorlik::ui::ExplorerRun& run = *Explorer_->Run();
    auto* view = Find<vorlik::ui::TimelineView>("timeline");
    QVERIFY(view->Fitted());
    // The last mark of the first lane: that process's end.
    const vorlik::trace::Lane& lane = run.Timeline.Lanes.front();
    const vorlik::trace::Mark& mark = lane.Marks.back();
    const vorlik::ui::TimelineFrame frame = view->Frame();
    const int x = vorlik::ui::timeline::kLabelWidth +
                  static_cast<int>(std::lround(static_cast<double>(mark.Time) * frame.PxPerTime));
    const int y =
        vorlik::ui::timeline::kRulerHeight + vorlik::ui::timeline::kLaneStride / 2 - frame.ScrollY;
    QCOMPARE(vorlik::ui::TimelineHitTest(run, frame, QPoint(x, y)), std::optional(mark.Event));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(x, y));
    QCOMPARE(Selected(), mark.Event);
    // Hovering there shows the event's English and Russian lines.
    QHelpEvent help(QEvent::ToolTip, QPoint(x, y), view->viewport()->mapToGlobal(QPoint(x, y)));
    QApplication::sendEvent(view->viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY(QToolTip::text().contains(run.English[static_cast<qsizetype>(mark.Event)]));
    QVERIFY(QToolTip::text().contains(run.Russian[static_cast<qsizetype>(mark.Event)]));
    QToolTip::hideText();

    // Zoom keeps within its limits, and 0 fits the whole run again.
    Key(Qt::Key_Plus);
    QVERIFY(!view->Fitted());
    QVERIFY(view->horizontalScrollBar()->maximum() > 0);
    Key(Qt::Key_0);
    QVERIFY(view->Fitted());
    QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    Key(Qt::Key_Minus); // cannot zoom out past the whole run
    QVERIFY(view->Fitted());
    // Ctrl+wheel zooms around the pointer; the wheel alone scrolls the lanes.
    const double fit = view->PxPerTime();
    const QPointF at(x, y);
    QWheelEvent ctrlWheel(at, view->viewport()->mapToGlobal(at), {}, {0, 120}, Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &ctrlWheel);
    QVERIFY(view->PxPerTime() > fit);
    QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    const double zoomed = view->PxPerTime();
    QApplication::sendEvent(view->viewport(), &wheel);
    QCOMPARE(view->PxPerTime(), zoomed);
    QVERIFY(view->verticalScrollBar()->value() > 0);
  }

  // The Russian catalogue is chosen by the locale and translates every new text; an English
  // locale needs none. The main window's texts are not in it.
  void translatesToRussianByLocale() {
    QCOMPARE(
        vorlik::ui::InstallTranslation(*qApp, QLocale(QLocale::English, QLocale::UnitedStates)),
        nullptr);
    QTranslator* russian =
        vorlik::ui::InstallTranslation(*qApp, QLocale(QLocale::Russian, QLocale::Russia));
    QVERIFY(russian != nullptr);
    {
      CRunExplorer explorer;
      QCOMPARE(explorer.menuBar()->actions().first()->text(), QStringLiteral("&Файл"));
      QVERIFY(explorer.findChild<QLabel*>("placeholder")->text().startsWith("Прогона ещё не было"));
      explorer.ShowRun(PlayRuns(6903, 2, SimParams{}));
      QCOMPARE(explorer.findChild<QLabel*>("runLabel")->text(),
               QStringLiteral("Зерно 6903, прогон 2"));
    }
    QCOMPARE(russian->translate("vorlik::CSimulatorDlg", "Start"), QString());
    QCoreApplication::removeTranslator(russian);
    delete russian;

    QFile ts(QStringLiteral(VORLIK_SOURCE_DIR "/ui/translations/vorlik_ru.ts"));
    QVERIFY(ts.open(QIODevice::ReadOnly));
    QVERIFY2(!ts.readAll().contains("type=\"unfinished\""),
             "untranslated texts: run scripts/update-translations.sh and translate them");
  }

  // The main window's Ctrl+E opens the explorer, which then shows every Start: its number
  // from the seed, its events (one per log line), and a replay command that gives the same
  // log, also after the parameters changed. Opened after a run, it shows that run.
  void followsTheMainWindowsStarts() {
    Explorer_.reset();
    vorlik::SimContext context;
    context.Random.Seed(6903);
    vorlik::CSimulatorDlg window(context);
    window.SetMessageBoxes(
        [this](QWidget*, QMessageBox::Icon, const QString& text) { Messages_.append(text); });
    window.InstallDisplayHook();
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const auto field = [&](const char* name) {
      return window.findChild<vorlik::ui::UIntSpinBox*>(name)->lineEdit();
    };
    const auto start = [&] { window.findChild<QPushButton*>("startButton")->click(); };

    QLineEdit* memory = field("memoryEdit");
    memory->setFocus();
    QTest::keyClick(memory, Qt::Key_E, Qt::ControlModifier);
    CRunExplorer* explorer = window.Explorer().Explorer();
    QVERIFY(explorer != nullptr);
    QVERIFY(explorer->isVisible());
    QCOMPARE(explorer->parentWidget(), nullptr);
    const auto text = [&](const char* name) { return explorer->findChild<QLabel*>(name)->text(); };
    QCOMPARE(explorer->findChild<QStackedWidget*>("pages")->currentWidget(),
             explorer->findChild<QWidget*>("placeholder"));

    const auto checkRun = [&] {
      // One event per line of the log that the window saved, in order.
      const QString log = vorlik::test::DecodeLog(ReadFile("vorlik.out"));
      QCOMPARE(explorer->Run()->Russian.join('\n') + '\n', log);
      QCOMPARE(explorer->Run()->Events.size(),
               static_cast<std::size_t>(explorer->Run()->Russian.size()));
    };
    start();
    QCOMPARE(text("runLabel"), QStringLiteral("Seed 6903, run 1"));
    checkRun();
    start();
    QCOMPARE(text("runLabel"), QStringLiteral("Seed 6903, run 2"));
    QCOMPARE(explorer->findChild<QLineEdit*>("replayCommand")->text(),
             QStringLiteral("vorlik-cli --seed 6903 --runs 2 -n 5 -d 500 -m 100 -s 16"));
    checkRun();

    field("segmentEdit")->setText("12");
    start();
    QVERIFY(!explorer->findChild<QLabel*>("noteLabel")->isHidden());
    checkRun();
    QStringList command = explorer->findChild<QLineEdit*>("replayCommand")->text().split(' ');
    QCOMPARE(command.takeFirst(), QStringLiteral("vorlik-cli"));
    QVERIFY(command.contains("-s") && command[command.indexOf("-s") + 1] == "12");
    QCOMPARE(vorlik::test::RunRunner(command + QStringList{"-o", "replay.out"}), 0);
    QCOMPARE(ReadFile("replay.out"), ReadFile("vorlik.out"));

    explorer->close();
    start();
    QVERIFY(!explorer->isVisible());
    window.OpenExplorer();
    QVERIFY(explorer->isVisible());
    checkRun();
    // Ctrl+E works from the read-only log box too, and raises the one explorer.
    explorer->close();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* logBox = window.findChild<QWidget*>("logBox");
    logBox->setFocus();
    QTest::keyClick(logBox, Qt::Key_E, Qt::ControlModifier);
    QVERIFY(explorer->isVisible());
    QCOMPARE(window.Explorer().Explorer(), explorer);
    QVERIFY(Messages_.isEmpty());
  }

  // Size and splitters come back in the next explorer; closing it is remembered.
  void remembersItsSizeAndSplitters() {
    Explorer_->ShowRun(PlayRuns(6903, 1, SimParams{}));
    Explorer_->resize(900, 640);
    auto* splitter = Find<QSplitter>("mainSplitter");
    splitter->setSizes({150, 400});
    const QList<int> sizes = splitter->sizes();
    QVERIFY(CRunExplorer::WasOpen());
    Explorer_->close();
    QVERIFY(!CRunExplorer::WasOpen());
    Explorer_ = std::make_unique<CRunExplorer>();
    Explorer_->show();
    QVERIFY(QTest::qWaitForWindowExposed(Explorer_.get()));
    Explorer_->ShowRun(PlayRuns(6903, 1, SimParams{}));
    QApplication::processEvents();
    QCOMPARE(Explorer_->size(), QSize(900, 640));
    QCOMPARE(Find<QSplitter>("mainSplitter")->sizes(), sizes);
  }

  // The statistics sort by any column, numbers as numbers; the means stand below.
  void statisticsSortByColumn() {
    Explorer_->ShowRun(PlayRuns(kHeavySeed, 1, kHeavy));
    auto* table = Find<QTableView>("statsTable");
    QCOMPARE(table->model()->rowCount(), 50);
    table->sortByColumn(vorlik::ui::StatsTableModel::Turnaround, Qt::DescendingOrder);
    std::uint32_t most = 0;
    for (const vorlik::trace::ProcessStats& s : Explorer_->Run()->Stats.Processes) {
      most = std::max(most, s.Turnaround);
    }
    const auto cell = [&](int row, int column) {
      return table->model()->index(row, column).data().toUInt();
    };
    QCOMPARE(cell(0, vorlik::ui::StatsTableModel::Turnaround), most);
    for (int row = 1; row < 50; ++row) {
      QVERIFY(cell(row - 1, vorlik::ui::StatsTableModel::Turnaround) >=
              cell(row, vorlik::ui::StatsTableModel::Turnaround));
    }
    QVERIFY(Find<QLabel>("totalsLabel")->text().contains(QStringLiteral("Mean turnaround 161.62")));
  }

  // A new run replaces the shown one; a process filter that still applies stays on.
  void aNewRunReplacesTheShownOne() {
    Explorer_->ShowRun(PlayRuns(6903, 1, SimParams{}));
    QComboBox* process = Find<QComboBox>("processFilter");
    process->setCurrentIndex(process->findData(2));
    Explorer_->ShowRun(PlayRuns(6903, 2, SimParams{}));
    QCOMPARE(Find<QLabel>("runLabel")->text(), QStringLiteral("Seed 6903, run 2"));
    QCOMPARE(process->currentData().toInt(), 2);
    QCOMPARE(Explorer_->Run()->Events[Selected()].Pid, 2);
  }
};

VORLIK_TEST_MAIN(RunExplorerTest)

#include "RunExplorerTest.moc"
