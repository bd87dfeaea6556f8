// The run explorer driven as a user drives it, on the offscreen platform: the run it shows,
// its exports against the runner's files, the stepping keys with the memory map, the
// filters and find, and the timeline's clicks and tooltips.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QBrush>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QSplitter>
#include <QTest>
#include <QTimer>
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
#include "ui/explorer/CWhyPane.h"
#include "ui/CSimulatorDlg.h"
#include "ui/explorer/EventTableModel.h"
#include "ui/FileDialogs.h"
#include "ui/explorer/ExplorerRun.h"
#include "ui/explorer/MemoryMapView.h"
#include "ui/explorer/StatsTableModel.h"
#include "ui/explorer/TimelinePainter.h"
#include "ui/explorer/TimelineView.h"
#include "ui/Translation.h"
#include "ui/UIntSpinBox.h"

using vorlik::CRunExplorer;
using vorlik::EventKind;
using vorlik::SimParams;
using vorlik::test::ReadFile;

Q_DECLARE_METATYPE(vorlik::SimParams)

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
                                     std::move(recorder.Events));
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
  /// The name filters offered, and the one the stub chooses, by its place.
  QString OfferedFilters_;
  int Filter_ = 0;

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
    OfferedFilters_.clear();
    Filter_ = 0;
    Explorer_->SetMessageBoxes(
        [this](QWidget*, QMessageBox::Icon, const QString& text) { Messages_.append(text); });
    Explorer_->SetSaveDialog(
        [this](QWidget*, const QString&, const QString& suggested, const QString& filters) {
          Offered_ = suggested;
          OfferedFilters_ = filters;
          return vorlik::ui::SaveAnswer(AnswerSuggested_ ? suggested : Answer_, Filter_);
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

  // The handout is the runner's --handout PDF of the same run, byte for byte, with the quiz
  // pane's number of questions, in the explanations' language.
  void savesTheRunnersHandout() {
    Find<QSpinBox>("quizCount")->setValue(7);
    const bool ru = vorlik::CWhyPane::ExplanationLanguage() == vorlik::trace::Language::Russian;
    QCOMPARE(vorlik::test::RunRunner(
                 vorlik::test::RunnerArguments(6903, 2, {"5", "500", "100", "16"}) +
                 QStringList{"--quiz", "7", "--lang", ru ? "ru" : "en", "--handout", "runner.pdf"}),
             0);
    Explorer_->ShowRun(PlayRuns(6903, 2, SimParams{}));
    Action("Save the &handout as PDF...")->trigger();
    const QString name = QStringLiteral("vorlik-seed6903-run2-handout.pdf");
    QCOMPARE(Offered_, QDir::current().absoluteFilePath(name));
    const QByteArray pdf = ReadFile(name);
    QVERIFY(pdf.startsWith("%PDF-"));
    QCOMPARE(pdf, ReadFile("runner.pdf"));
    QVERIFY(Messages_.isEmpty());
  }

  // The statistics' second name filter saves them as the runner's --csv-dialect ru does, for
  // a spreadsheet in a Russian locale; the first stays the default file.
  void exportsStatsForARussianSpreadsheet() {
    QCOMPARE(
        vorlik::test::RunRunner(vorlik::test::RunnerArguments(6903, 1, {"5", "500", "100", "16"}) +
                                QStringList{"--stats", "runner-ru.csv", "--csv-dialect", "ru"}),
        0);
    Explorer_->ShowRun(PlayRuns(6903, 1, SimParams{}));
    Filter_ = 1;
    Action("Save &statistics as CSV...")->trigger();
    QCOMPARE(OfferedFilters_.split(QStringLiteral(";;")),
             (QStringList{"CSV files (*.csv)", "CSV for a Russian spreadsheet (;) (*.csv)"}));
    const QByteArray ru = ReadFile(Offered_);
    QVERIFY(ru.startsWith("\xEF\xBB\xBFrun;pid;"));
    QCOMPARE(ru, ReadFile("runner-ru.csv"));
    Filter_ = 0;
    Action("Save &statistics as CSV...")->trigger();
    QCOMPARE(ReadFile(Offered_), QByteArray::fromStdString(Explorer_->StatsCsv()));
    QVERIFY(ReadFile(Offered_).startsWith("run,pid,"));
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

  // The pictures are clean: the same bytes whatever is selected on screen, and the SVG names
  // the generic sans-serif family. A picture too large to make is refused, not saved empty.
  void exportsAreCleanPictures() {
    Explorer_->ShowRun(PlayRuns(kHeavySeed, 1, kHeavy));
    const vorlik::ui::ExplorerRun& run = *Explorer_->Run();
    // The longest turn of the run, so that its bar is wide at fit-all.
    const vorlik::trace::TurnSpan* longest = nullptr;
    for (const vorlik::trace::Lane& lane : run.Timeline.Lanes) {
      for (const vorlik::trace::TurnSpan& span : lane.Turns) {
        if (longest == nullptr || span.End - span.Start > longest->End - longest->Start) {
          longest = &span;
        }
      }
    }
    const std::size_t turn = longest->Event;
    Explorer_->Selection().Select(turn);
    const QByteArray png = Explorer_->TimelineImage(false);
    const QByteArray svg = Explorer_->TimelineImage(true);
    Explorer_->Selection().Select(run.Turns[run.Turns.size() / 3]);
    QCOMPARE(Explorer_->TimelineImage(false), png);
    QCOMPARE(Explorer_->TimelineImage(true), svg);
    QVERIFY(svg.contains("font-family=\"sans-serif\""));
    QVERIFY(!svg.contains("Sans Serif"));
    QVERIFY(Explorer_->TimelineImage(false, 600000000).isNull());

    // On screen, the selected lane keeps its bars' colour: the selection draws around them.
    vorlik::ui::TimelineFrame frame;
    frame.Area = QRect(0, 0, 1200, vorlik::ui::TimelineFullHeight(run));
    frame.PxPerTime = vorlik::ui::FitAllPxPerTime(run, frame.PlotWidth());
    frame.Selected = turn;
    QImage base(frame.Area.size(), QImage::Format_RGB32);
    {
      QPainter painter(&base);
      vorlik::ui::PaintTimelineBase(painter, run, frame);
    }
    QImage selected = base;
    {
      QPainter painter(&selected);
      vorlik::ui::PaintTimelineSelection(painter, run, frame);
    }
    const auto lane =
        std::find_if(run.Timeline.Lanes.begin(), run.Timeline.Lanes.end(),
                     [&](const vorlik::trace::Lane& l) { return l.Pid == run.Events[turn].Pid; });
    const vorlik::trace::TurnSpan& span =
        *std::find_if(lane->Turns.begin(), lane->Turns.end(),
                      [&](const vorlik::trace::TurnSpan& t) { return t.Event == turn; });
    const int y =
        vorlik::ui::timeline::kRulerHeight +
        static_cast<int>(lane - run.Timeline.Lanes.begin()) * vorlik::ui::timeline::kLaneStride +
        vorlik::ui::timeline::kLaneStride / 2;
    // Inside the bar, clear of the cursor at its start.
    const int x = vorlik::ui::timeline::kLabelWidth +
                  static_cast<int>(std::lround(static_cast<double>(span.Start + span.End) / 2 *
                                               frame.PxPerTime));
    QVERIFY(span.End - span.Start >= 4 / frame.PxPerTime);
    QCOMPARE(QColor(selected.pixel(x, y)), QColor(base.pixel(x, y)));
    QCOMPARE(QColor(base.pixel(x, y)), QColor(0x3A, 0x7B, 0xD5));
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
    const vorlik::ui::SaveAnswer chosen =
        vorlik::ui::AskSaveFileName(Explorer_.get(), "Save", suggested, vorlik::ui::CsvFilters());
    QVERIFY(!watchdog.Fired());
    QCOMPARE(answerer.Answered(), 1);
    QCOMPARE(chosen.Path, accepted ? suggested : QString());
    QCOMPARE(chosen.Filter, 0); // the default dialect, unless another is chosen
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

  // A filter keeps the selected event, and the map and the status with it; when the filter
  // hides the event, the status says so and the keys step on from it.
  void aFilterKeepsTheSelection_data() {
    QTest::addColumn<bool>("byProcess"); // filter by process; otherwise by kind
    QTest::addColumn<bool>("selectOwn"); // the filter shows the selected event
    QTest::newRow("own process") << true << true;
    QTest::newRow("other process") << true << false;
    QTest::newRow("own kind") << false << true;
    QTest::newRow("other kind") << false << false;
  }
  void aFilterKeepsTheSelection() {
    QFETCH(bool, byProcess);
    QFETCH(bool, selectOwn);
    Explorer_->ShowRun(PlayRuns(kHeavySeed, 1, kHeavy));
    const vorlik::ui::ExplorerRun& run = *Explorer_->Run();
    // A read in the middle of the run, far from the first event that a filter shows.
    std::size_t chosen = run.Events.size() / 2;
    while (run.Events[chosen].Kind != EventKind::Read) {
      ++chosen;
    }
    const int own = run.Events[chosen].Pid;
    // Another process with events after it.
    const int other =
        std::find_if(run.Events.begin() + static_cast<std::ptrdiff_t>(chosen), run.Events.end(),
                     [own](const vorlik::TraceEvent& e) {
                       return vorlik::KindHasPid(e.Kind) && e.Pid != own;
                     })
            ->Pid;
    const int pid = !byProcess ? 0 : selectOwn ? own : other;
    const int kind = byProcess ? -1 : int(selectOwn ? EventKind::Read : EventKind::Write);
    const auto shown = [&](const vorlik::TraceEvent& e) {
      return (pid == 0 || (vorlik::KindHasPid(e.Kind) && e.Pid == pid)) &&
             (kind < 0 || static_cast<int>(e.Kind) == kind);
    };
    Explorer_->Selection().Select(chosen);
    const vorlik::trace::MemoryMap map = Explorer_->CurrentMap();
    QComboBox* process = Find<QComboBox>("processFilter");
    process->setCurrentIndex(pid == 0 ? 0 : process->findData(pid));
    QComboBox* kinds = Find<QComboBox>("kindFilter");
    kinds->setCurrentIndex(kind < 0 ? 0 : kinds->findData(kind));

    QCOMPARE(Selected(), chosen);
    QCOMPARE(Explorer_->CurrentMap(), map);
    const QString status = Find<QLabel>("status")->text();
    QVERIFY2(status.contains(QStringLiteral("Event %1 ").arg(chosen + 1)), qPrintable(status));
    QCOMPARE(status.contains("hidden"), !selectOwn);
    QTableView* table = Find<QTableView>("eventTable");
    if (selectOwn) {
      const int row = table->currentIndex().row();
      QCOMPARE(table->model()->index(row, 0).data().toInt(), static_cast<int>(chosen + 1));
    } else {
      QVERIFY(!table->selectionModel()->hasSelection());
    }
    // The next key goes on to the next shown event after it.
    Key(Qt::Key_Right);
    QVERIFY(Selected() > chosen);
    QVERIFY(shown(run.Events[Selected()]));
    QVERIFY(std::none_of(run.Events.begin() + static_cast<std::ptrdiff_t>(chosen) + 1,
                         run.Events.begin() + static_cast<std::ptrdiff_t>(Selected()), shown));
  }

  // The memory map wraps the ready queue and the segment tables to its width, and grows
  // as tall as they need (its scroll area scrolls); a table too long for its lines ends
  // with "+N more". Nothing is drawn past the right edge, and nothing is lost uncounted.
  void theMemoryMapWrapsAndCountsWhatItCuts_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 200;
    QTest::newRow("side panel") << 320;
    QTest::newRow("wide") << 900;
  }
  void theMemoryMapWrapsAndCountsWhatItCuts() {
    QFETCH(int, width);
    // A full queue, P1 to P50, with tables of 3 to 9 segments of 1 to 16 KB; the running
    // P50 with 120 segments.
    vorlik::trace::MemoryMap map;
    for (std::int32_t pid = 1; pid <= 50; ++pid) {
      vorlik::trace::ProcessView process{pid, true, {}};
      for (std::int32_t i = 0; i < 3 + pid % 7; ++i) {
        process.Segments.push_back({static_cast<std::uint32_t>(1 + (pid * 5 + i * 3) % 16),
                                    static_cast<vorlik::trace::SegmentState>(i % 3)});
      }
      map.Processes.push_back(process);
    }
    map.Running = 50;
    map.Processes.back().Segments.assign(120, vorlik::trace::SegmentView{1, {}});
    constexpr std::uint64_t kScaleKb = 64;
    const QFontMetrics metrics(Explorer_->font());
    const vorlik::ui::MemoryMapLayout layout =
        vorlik::ui::LayOutMemoryMap(map, kScaleKb, metrics, width);
    QCOMPARE(layout.Chips.size(), map.Processes.size());
    for (const QRect& chip : layout.Chips) {
      QVERIFY(chip.left() >= 0 && chip.right() < width);
      QVERIFY(chip.bottom() < layout.Rows.front().Top);
    }
    int below = layout.Rows.front().Top;
    for (std::size_t k = 0; k < map.Processes.size(); ++k) {
      const vorlik::ui::MemoryMapLayout::Row& row = layout.Rows[k];
      QCOMPARE(row.Top, below);
      below = row.Top + row.Height;
      QCOMPARE(row.Blocks.size() + static_cast<std::size_t>(row.More),
               map.Processes[k].Segments.size());
      for (const QRectF& block : row.Blocks) {
        QVERIFY(block.right() <= width && block.bottom() <= below);
      }
      if (row.More > 0) {
        const QString more = QStringLiteral("+%1 more").arg(row.More);
        QVERIFY(row.MoreRect.left() + metrics.horizontalAdvance(more) <= width);
        QVERIFY(row.Blocks.empty() || row.MoreRect.left() > row.Blocks.back().right());
      }
    }
    QVERIFY(layout.Height > below);
    QCOMPARE(layout.Rows.back().More > 0, width < 900);

    // The view in the explorer takes the height that its width needs.
    Explorer_->ShowRun(PlayRuns(6903, 1, SimParams{}));
    auto* view = Find<vorlik::ui::MemoryMapView>("memoryMap");
    view->SetMap(map, kScaleKb);
    QCOMPARE(view->minimumHeight(),
             vorlik::ui::LayOutMemoryMap(map, kScaleKb, view->fontMetrics(), view->width()).Height);
  }

  // The ruler shows the 32-bit clock that the table, the status and the map show: it starts
  // again at 0 where the clock wraps, and says so there. The tooltip gives the time since
  // the start as an extra.
  void theRulerShowsThe32BitClock_data() {
    QTest::addColumn<bool>("wrapped");
    QTest::newRow("heaviest known") << false;
    QTest::newRow("wrapped twice") << true;
  }
  void theRulerShowsThe32BitClock() {
    QFETCH(bool, wrapped);
    using K = EventKind;
    const std::vector<vorlik::TraceEvent> wrapping = {
        {.Kind = K::MemoryInit, .MemoryKb = 10},
        {.Kind = K::WorkArea, .AreaBytes = 10240},
        {.Kind = K::Create, .Clock = 4294967000u, .FreeKb = 10, .Pid = 1, .Duration = 9},
        {.Kind = K::Turn, .Clock = 4294967290u, .FreeKb = 10, .Pid = 1},
        {.Kind = K::QuantumUsed, .Clock = 5, .FreeKb = 10, .Pid = 1},
        {.Kind = K::Turn, .Clock = 5, .FreeKb = 10, .Pid = 1},
        {.Kind = K::KillDequeued, .Clock = 4294967295u, .FreeKb = 10, .Pid = 1},
        {.Kind = K::KillDone, .Clock = 3, .FreeKb = 10, .Pid = 1},
        {.Kind = K::AllFinished, .Clock = 3, .FreeKb = 10},
    };
    Explorer_->ShowRun(wrapped ? vorlik::ui::MakeExplorerRun(
                                     {vorlik::trace::RunInfo{1, 1, SimParams{}}, false}, wrapping)
                               : PlayRuns(kHeavySeed, 1, kHeavy));
    const vorlik::ui::ExplorerRun& run = *Explorer_->Run();
    vorlik::ui::TimelineFrame frame;
    frame.Area = QRect(0, 0, 1600, 400);
    frame.PxPerTime = vorlik::ui::FitAllPxPerTime(run, frame.PlotWidth());
    const std::vector<vorlik::ui::RulerTick> ticks = vorlik::ui::TimelineRulerTicks(frame);
    QVERIFY(ticks.size() > 4);
    int wraps = 0;
    for (const vorlik::ui::RulerTick& tick : ticks) {
      const double time = (tick.X - vorlik::ui::timeline::kLabelWidth) / frame.PxPerTime;
      QCOMPARE(static_cast<std::uint32_t>(std::llround(time)), tick.Clock);
      wraps += tick.Wrap;
    }
    QCOMPARE(wraps, wrapped ? 2 : 0);
    // The event after the first wrap: its 32-bit clock, and the time since the start beside.
    const std::size_t after = wrapped ? 4 : 5;
    const QString tip = vorlik::ui::EventToolTip(run, after, false);
    QVERIFY2(tip.startsWith(
                 QStringLiteral("Event %1, clock %2").arg(after + 1).arg(run.Events[after].Clock)),
             qPrintable(tip));
    QCOMPARE(tip.contains("wrapped"), wrapped);
    QVERIFY(tip.contains(QString::number(run.Timeline.Times[after])));
    Explorer_->Selection().Select(after);
    QVERIFY(Find<QLabel>("status")->text().contains(
        QStringLiteral("clock %1").arg(run.Events[after].Clock)));
  }

  // A kind filter kept from the last run may show nothing of the new one: the status says
  // so, and what to do.
  void filtersThatShowNothingSaySo() {
    Explorer_->ShowRun(PlayRuns(kHeavySeed, 1, kHeavy));
    QComboBox* kind = Find<QComboBox>("kindFilter");
    kind->setCurrentIndex(kind->findData(static_cast<int>(EventKind::SegmentFault)));
    QVERIFY(!Find<QLabel>("status")->text().contains("passes the filters"));
    Explorer_->ShowRun(PlayRuns(6903, 1, SimParams{})); // no segment faults
    QCOMPARE(Find<QTableView>("eventTable")->model()->rowCount(), 0);
    QVERIFY2(Find<QLabel>("status")->text().contains("No event of this run passes the filters"),
             qPrintable(Find<QLabel>("status")->text()));
    kind->setCurrentIndex(0);
    QVERIFY(!Find<QLabel>("status")->text().contains("passes the filters"));
  }

  // An export pauses Play, and the Play action says so.
  void anExportPausesPlay() {
    Explorer_->ShowRun(PlayRuns(6903, 1, SimParams{}));
    Explorer_->SetPlaySpeed(2);
    Key(Qt::Key_Space);
    QVERIFY(Explorer_->Playing());
    QAction* play = Action("P&lay / pause");
    QVERIFY(play->isChecked());
    Answer_.clear();
    AnswerSuggested_ = false; // cancelled: Play stays paused all the same
    Action("Save &statistics as CSV...")->trigger();
    QVERIFY(!Explorer_->Playing());
    QVERIFY(!play->isChecked());
    QVERIFY(!Find<QLabel>("status")->text().contains("playing"));
  }

  // A click on a mark selects its event; the tooltip there gives both lines.
  void timelineClickSelectsAMark() {
    Explorer_->resize(1200, 860); // the marks the test picks stand apart at this width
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

  // Zooming in and out by the keys keeps the selected event where it stands on screen; one
  // out of view comes into view.
  void zoomKeepsTheSelectionInView() {
    Explorer_->resize(1200, 860);
    Explorer_->ShowRun(PlayRuns(kHeavySeed, 1, kHeavy));
    const vorlik::ui::ExplorerRun& run = *Explorer_->Run();
    auto* view = Find<vorlik::ui::TimelineView>("timeline");
    const std::size_t selected = run.Events.size() * 3 / 4;
    Explorer_->Selection().Select(selected);
    const auto x = [&] {
      return vorlik::ui::timeline::kLabelWidth +
             static_cast<double>(run.Timeline.Times[selected]) * view->PxPerTime() -
             view->horizontalScrollBar()->value();
    };
    const double before = x();
    for (const int key : {Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Plus}) {
      Key(key);
      QVERIFY2(std::abs(x() - before) <= 1.5, qPrintable(QString::number(x() - before)));
    }
    QVERIFY(!view->Fitted());
    // Scrolled away, the next zoom brings it back into view.
    view->horizontalScrollBar()->setValue(0);
    QVERIFY(x() > vorlik::ui::timeline::kLabelWidth + view->Frame().PlotWidth());
    Key(Qt::Key_Plus);
    QVERIFY(x() >= vorlik::ui::timeline::kLabelWidth);
    QVERIFY(x() <= vorlik::ui::timeline::kLabelWidth + view->Frame().PlotWidth());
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

  // Counts take the form of their number: English "1 process" and "2 processes", Russian
  // its three forms.
  void countsTakeTheirPluralForms_data() {
    QTest::addColumn<quint32>("processes");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("russian");
    QTest::newRow("1") << 1u << "1 process,"
                       << "1 процесс,";
    QTest::newRow("2") << 2u << "2 processes,"
                       << "2 процесса,";
    QTest::newRow("5") << 5u << "5 processes,"
                       << "5 процессов,";
    QTest::newRow("21") << 21u << "21 processes,"
                        << "21 процесс,";
  }
  void countsTakeTheirPluralForms() {
    QFETCH(quint32, processes);
    QFETCH(QString, english);
    QFETCH(QString, russian);
    const SimParams params{processes, 500, 100, 16};
    Explorer_->ShowRun(PlayRuns(6903, 1, params));
    QVERIFY2(Find<QLabel>("paramsLabel")->text().startsWith(english),
             qPrintable(Find<QLabel>("paramsLabel")->text()));
    const QString totals = Find<QLabel>("totalsLabel")->text();
    const std::uint32_t turns = Explorer_->Run()->Stats.Totals.Turns;
    QVERIFY2(totals.contains(QStringLiteral("%1 turn%2,").arg(turns).arg(turns == 1 ? "" : "s")),
             qPrintable(totals));

    QTranslator* translator =
        vorlik::ui::InstallTranslation(*qApp, QLocale(QLocale::Russian, QLocale::Russia));
    QVERIFY(translator != nullptr);
    {
      CRunExplorer explorer;
      explorer.ShowRun(PlayRuns(6903, 1, params));
      QVERIFY2(explorer.findChild<QLabel*>("paramsLabel")->text().startsWith(russian),
               qPrintable(explorer.findChild<QLabel*>("paramsLabel")->text()));
    }
    QCoreApplication::removeTranslator(translator);
    delete translator;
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

  // A run whose save fails is still a run: the explorer shows it, under its own number, and
  // says that it was not saved; the next run that saves clears the word. An explorer opened
  // after such a run says so too.
  void showsARunWhoseSaveFailed_data() {
    QTest::addColumn<bool>("openFirst");
    QTest::newRow("explorer open") << true;
    QTest::newRow("opened after the run") << false;
  }
  void showsARunWhoseSaveFailed() {
    QFETCH(bool, openFirst);
    if (!QFileInfo::exists("/dev/full")) {
      QSKIP("this system has no /dev/full");
    }
    Explorer_.reset();
    vorlik::SimContext context;
    context.Random.Seed(6903);
    vorlik::CSimulatorDlg window(context);
    window.SetMessageBoxes(
        [this](QWidget*, QMessageBox::Icon, const QString& text) { Messages_.append(text); });
    window.InstallDisplayHook();
    window.show();
    const auto start = [&] { window.findChild<QPushButton*>("startButton")->click(); };
    if (openFirst) {
      window.OpenExplorer();
    }
    QVERIFY(QFile::link("/dev/full", "vorlik.out"));
    start();
    QCOMPARE(Messages_.size(), 1);
    QVERIFY(Messages_[0].contains("vorlik.out"));
    if (!openFirst) {
      window.OpenExplorer();
    }
    CRunExplorer* explorer = window.Explorer().Explorer();
    const auto label = [&](const char* name) { return explorer->findChild<QLabel*>(name); };
    QCOMPARE(label("runLabel")->text(), QStringLiteral("Seed 6903, run 1"));
    const std::string_view log = window.Log().Text();
    QCOMPARE(explorer->Run()->Russian.join('\n') + '\n',
             vorlik::test::DecodeLog(QByteArray(log.data(), static_cast<qsizetype>(log.size()))));
    QVERIFY(!label("saveLabel")->isHidden());
    QVERIFY2(label("saveLabel")->text().contains("vorlik.out"),
             qPrintable(label("saveLabel")->text()));
    QVERIFY(label("saveLabel")->text().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));

    QVERIFY(QFile::remove("vorlik.out"));
    start();
    QCOMPARE(Messages_.size(), 1);
    QCOMPARE(label("runLabel")->text(), QStringLiteral("Seed 6903, run 2"));
    QVERIFY(label("saveLabel")->isHidden());
    QCOMPARE(explorer->Run()->Russian.join('\n') + '\n',
             vorlik::test::DecodeLog(ReadFile("vorlik.out")));
  }

  // The run is shown before it is saved; a Start that comes meanwhile (here from a timer,
  // which runs while the first one paints) waits until the first run is saved, then runs.
  void aStartWhileSavingRunsAfterTheSave() {
    Explorer_.reset();
    vorlik::SimContext context;
    context.Random.Seed(6903);
    vorlik::CSimulatorDlg window(context);
    window.SetMessageBoxes(
        [this](QWidget*, QMessageBox::Icon, const QString& text) { Messages_.append(text); });
    window.InstallDisplayHook();
    window.show();
    window.OpenExplorer();
    CRunExplorer* explorer = window.Explorer().Explorer();
    auto* startButton = window.findChild<QPushButton*>("startButton");
    QTimer::singleShot(0, startButton, &QPushButton::click);
    startButton->click();
    // The first run is saved whole and shown, the second is still to come.
    const QString first = vorlik::test::DecodeLog(ReadFile("vorlik.out"));
    QCOMPARE(explorer->Run()->Origin.Info.Run, 1u);
    QCOMPARE(explorer->Run()->Russian.join('\n') + '\n', first);
    QTRY_COMPARE(explorer->Run()->Origin.Info.Run, 2u);
    QCOMPARE(explorer->Run()->Russian.join('\n') + '\n',
             vorlik::test::DecodeLog(ReadFile("vorlik.out")));
    QVERIFY(vorlik::test::DecodeLog(ReadFile("vorlik.out")) != first);
    QVERIFY(Messages_.isEmpty());
  }

  // Size and splitters come back in the next explorer; closing it is remembered.
  void remembersItsSizeAndSplitters() {
    Explorer_->ShowRun(PlayRuns(6903, 1, SimParams{}));
    Explorer_->resize(780, 640); // within the offscreen platform's screen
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
    QCOMPARE(Explorer_->size(), QSize(780, 640));
    QCOMPARE(Find<QSplitter>("mainSplitter")->sizes(), sizes);
  }

  // Every column holds its header and every value of the run in full (the lines aside).
  void columnsHoldTheirHeadersAndValues_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<SimParams>("params");
    QTest::newRow("heaviest known") << kHeavySeed << kHeavy;
    QTest::newRow("long run") << 6903u << SimParams{50, 4000, 1000, 300};
  }
  void columnsHoldTheirHeadersAndValues() {
    QFETCH(quint32, seed);
    QFETCH(SimParams, params);
    Explorer_->ShowRun(PlayRuns(seed, 1, params));
    for (const char* name : {"eventTable", "statsTable"}) {
      QTableView* table = Find<QTableView>(name);
      const QAbstractItemModel* model = table->model();
      const int columns = name == std::string("eventTable") ? vorlik::ui::EventTableModel::English
                                                            : model->columnCount();
      for (int column = 0; column < columns; ++column) {
        const int width = table->columnWidth(column);
        const QString header = model->headerData(column, Qt::Horizontal).toString();
        QVERIFY2(table->horizontalHeader()->fontMetrics().horizontalAdvance(header) < width,
                 qPrintable(header));
        for (int row = 0; row < model->rowCount(); ++row) {
          const QString text = model->index(row, column).data().toString();
          QVERIFY2(table->fontMetrics().horizontalAdvance(text) + 6 < width,
                   qPrintable(QStringLiteral("%1 in %2").arg(text, header)));
        }
      }
    }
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
