// The experiment window driven as a user drives it, on the offscreen platform: a small
// sweep against the runner's summary, the table and the exports, the explorer opened from
// a row, a bad range, a large sweep cancelled while the window goes on answering, and the
// settings it keeps.
#include <memory>
#include <optional>

#include <cmath>

#include <QAbstractItemModel>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QValueAxis>

#include "engine/SimContext.h"
#include "explore/ExperimentText.h"
#include "tests/ui/TestSupport.h"
#include "ui/explorer/CRunExplorer.h"
#include "ui/CSimulatorDlg.h"
#include "ui/explorer/ExplorerRun.h"
#include "ui/Translation.h"
#include "ui/UIntSpinBox.h"
#include "ui/experiment/CExperimentWindow.h"

using vorlik::CExperimentWindow;
using vorlik::test::ReadFile;

namespace {

/// How long a small sweep may take on a loaded machine before the test gives up.
constexpr int kSweepTimeoutMs = 60000;

class ExperimentWindowTest : public QObject {
  Q_OBJECT

private:
  std::unique_ptr<vorlik::test::ScratchDirectory> Dir_;
  std::unique_ptr<CExperimentWindow> Window_;
  QStringList Messages_;
  QString Offered_;
  QString Answer_; ///< what the stub save dialog answers; empty: the suggested name
  int Filter_ = 0; ///< the name filter it chooses, by its place

  template <class T = QWidget> T* Find(const char* name) {
    T* w = Window_->findChild<T*>(QString::fromLatin1(name));
    if (w == nullptr) {
      qFatal("no widget named %s", name);
    }
    return w;
  }
  void Set(const char* field, quint32 value) {
    Find<vorlik::ui::UIntSpinBox>(field)->SetValue(value);
  }
  /// A sweep of memory 10, 40, 70 KB over 25 seeds that wrap past 2^32.
  void SetSmallSweep() {
    Find<QComboBox>("sweepParam")->setCurrentIndex(2);
    Set("from", 10);
    Set("to", 70);
    Set("step", 30);
    Set("processes", 6);
    Set("duration", 300);
    Set("segment", 12);
    Set("seeds", 25);
    Set("firstSeed", 4294967290u);
  }
  void RunToEnd() {
    QTest::mouseClick(Find<QPushButton>("runButton"), Qt::LeftButton);
    QVERIFY(Window_->IsRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!Window_->IsRunning(), kSweepTimeoutMs);
  }

private Q_SLOTS:
  void init() {
    Dir_ = std::make_unique<vorlik::test::ScratchDirectory>();
    QSettings(QStringLiteral("vorlik"), QStringLiteral("vorlik")).clear();
    Window_ = std::make_unique<CExperimentWindow>();
    Messages_.clear();
    Offered_.clear();
    Answer_.clear();
    Filter_ = 0;
    Window_->SetMessageBoxes(
        [this](QWidget*, QMessageBox::Icon, const QString& text) { Messages_.append(text); });
    Window_->SetSaveDialog(
        [this](QWidget*, const QString&, const QString& suggested, const QString&) {
          Offered_ = suggested;
          return vorlik::ui::SaveAnswer(Answer_.isEmpty() ? suggested : Answer_, Filter_);
        });
    Window_->show();
    Window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Window_.get()));
  }

  void cleanup() {
    Window_.reset();
    Dir_.reset();
  }

  // The table and the saved summary are the runner's summary for the same settings.
  void smallSweepMatchesTheRunner() {
    SetSmallSweep();
    RunToEnd();
    QCOMPARE(Window_->PointCount(), 3);
    QCOMPARE(Find<QProgressBar>("progress")->value(), Find<QProgressBar>("progress")->maximum());
    QStringList args = Window_->CommandArguments().split(QLatin1Char(' '));
    QCOMPARE(args.mid(0, 6),
             (QStringList{"--sweep", "m=10:70:30", "--seeds", "25", "--seed", "4294967290"}));
    args << "--sweep-summary"
         << "runner.csv";
    QCOMPARE(vorlik::test::RunRunner(args), 0);
    const QByteArray runner = ReadFile(QStringLiteral("runner.csv"));
    const std::string csv = Window_->SummaryCsv();
    QCOMPARE(QByteArray::fromStdString(csv), runner);

    // Every cell is the CSV's field.
    const QList<QByteArray> lines = runner.split('\n');
    const QAbstractItemModel* model = Find<QTableView>("summaryTable")->model();
    QCOMPARE(model->rowCount(), 3);
    const QList<QByteArray> header = lines[0].trimmed().split(',');
    QCOMPARE(model->columnCount(), header.size());
    for (int c = 0; c < header.size(); ++c) {
      QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), QString::fromLatin1(header[c]));
    }
    for (int r = 0; r < 3; ++r) {
      const QList<QByteArray> fields = lines[r + 1].trimmed().split(',');
      for (int c = 0; c < fields.size(); ++c) {
        QCOMPARE(model->index(r, c).data().toString(), QString::fromLatin1(fields[c]));
      }
    }

    Window_->ExportSummary();
    QVERIFY(Offered_.endsWith("/vorlik-sweep-m10-70-30-seeds25-from4294967290-summary.csv"));
    QCOMPARE(ReadFile(Offered_), runner);

    // The second name filter: the runner's --csv-dialect ru.
    args << "--csv-dialect"
         << "ru";
    args[args.indexOf("runner.csv")] = QStringLiteral("runner-ru.csv");
    QCOMPARE(vorlik::test::RunRunner(args), 0);
    Filter_ = 1;
    Answer_ = QStringLiteral("ru.csv");
    Window_->ExportSummary();
    QVERIFY(ReadFile(QStringLiteral("ru.csv")).startsWith("\xEF\xBB\xBFmemory_kb;runs;"));
    QCOMPARE(ReadFile(QStringLiteral("ru.csv")), ReadFile(QStringLiteral("runner-ru.csv")));
    QVERIFY(Messages_.isEmpty());
  }

  // The chart plots the summary's own figures: the mean and its interval, and a second
  // figure (here the overcommitted share) on the right-hand axis.
  void chartPlotsTheSummary() {
    SetSmallSweep();
    Find<QComboBox>("secondMetric")->setCurrentIndex(Find<QComboBox>("secondMetric")->count() - 1);
    QCOMPARE(Find<QComboBox>("secondMetric")->currentText(),
             QStringLiteral("share of runs overcommitted"));
    RunToEnd();
    // The chart takes the points in its own time: until both plots hold the three points.
    QChart* chart = Find<QChartView>("chart")->chart();
    const auto plotted = [chart] {
      const QList<QAbstractSeries*> now = chart->series();
      const auto points = [&](qsizetype i) {
        auto* line = qobject_cast<QLineSeries*>(now.value(i));
        return line == nullptr ? -1 : line->count();
      };
      return now.size() == 4 && points(1) == 3 && points(3) == 3;
    };
    QTRY_VERIFY(plotted());
    const QList<QAbstractSeries*> series = chart->series();
    QCOMPARE(series.size(), 4); // band and mean of each plot
    auto* swaps = qobject_cast<QLineSeries*>(series[1]);
    auto* band = qobject_cast<QAreaSeries*>(series[0]);
    auto* share = qobject_cast<QLineSeries*>(series[3]);
    QVERIFY(swaps != nullptr && band != nullptr && share != nullptr);
    const QList<QByteArray> lines = QByteArray::fromStdString(Window_->SummaryCsv()).split('\n');
    const QList<QByteArray> header = lines[0].trimmed().split(',');
    const qsizetype mean = header.indexOf("swaps_mean");
    const qsizetype ci = header.indexOf("swaps_ci95");
    QCOMPARE(swaps->count(), 3);
    QCOMPARE(share->count(), 3);
    for (int r = 0; r < 3; ++r) {
      const QList<QByteArray> fields = lines[r + 1].trimmed().split(',');
      QCOMPARE(swaps->at(r).x(), fields[0].toDouble());
      QVERIFY(std::abs(swaps->at(r).y() - fields[mean].toDouble()) < 0.5e-4);
      QVERIFY(std::abs(band->upperSeries()->at(r).y() -
                       (fields[mean].toDouble() + fields[ci].toDouble())) < 1e-4);
      QVERIFY(std::abs(share->at(r).y() - fields.last().toDouble()) < 0.5e-4);
    }
  }

  // The chart says what it shows: its title names the figures, the parameters that stay
  // and the seeds; its axes have round ticks from 0, and the swept values' ticks on them.
  void chartSaysWhatItShows() {
    SetSmallSweep();
    Find<QComboBox>("secondMetric")->setCurrentIndex(2); // end clock
    RunToEnd();
    QChart* chart = Find<QChartView>("chart")->chart();
    QCOMPARE(chart->title(),
             QStringLiteral("Swaps and end clock, ms against memory, KB; processes: "
                            "6, max duration: 300 ms, max segment: 12 KB; seeds: "
                            "25 from 4294967290"));
    const QList<QAbstractAxis*> x = chart->axes(Qt::Horizontal);
    QCOMPARE(x.size(), 1);
    auto* swept = qobject_cast<QValueAxis*>(x[0]);
    QCOMPARE(swept->tickType(), QValueAxis::TicksDynamic);
    QCOMPARE(swept->tickAnchor(), 10.0);
    QCOMPARE(swept->tickInterval(), 30.0);
    QVERIFY(swept->min() < 10 && swept->max() > 70); // room for the end markers
    QCOMPARE(swept->titleText(), QStringLiteral("Memory, KB"));
    for (QAbstractAxis* a : chart->axes(Qt::Vertical)) {
      auto* axis = qobject_cast<QValueAxis*>(a);
      QCOMPARE(axis->tickAnchor(), 0.0);
      const double step = axis->tickInterval();
      const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
      QVERIFY2(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
                   std::abs(mantissa - 5) < 1e-9,
               qPrintable(QString::number(step)));
      QVERIFY(axis->min() > -0.1 * axis->max());
    }
    QCOMPARE(chart->axes(Qt::Vertical)[1]->titleText(), QStringLiteral("end clock, ms"));
  }

  // The web page's chart has the window's title, in either language: explore's
  // SweepChartTitle says what the window's own translated words say, for one metric.
  void titleIsTheOneThePageShows() {
    vorlik::trace::SweepPlan plan;
    plan.Grid = vorlik::trace::ParseSweepGrid("m=10:70:30").Grid;
    plan.Base = {6, 300, 10, 12};
    plan.Seeds = 25;
    plan.FirstSeed = 4294967290u;
    for (const bool russian : {false, true}) {
      QTranslator* translator =
          russian
              ? vorlik::ui::InstallTranslation(*qApp, QLocale(QLocale::Russian, QLocale::Russia))
              : nullptr;
      QVERIFY(!russian || translator != nullptr);
      Window_ = std::make_unique<CExperimentWindow>();
      SetSmallSweep();
      Find<QComboBox>("metric")->setCurrentIndex(1); // end clock
      Find<QComboBox>("secondMetric")->setCurrentIndex(0);
      RunToEnd();
      const auto lang =
          russian ? vorlik::trace::Language::Russian : vorlik::trace::Language::English;
      QCOMPARE(Find<QChartView>("chart")->chart()->title(),
               QString::fromStdString(vorlik::explore::SweepChartTitle(plan, 1, lang)));
      Window_.reset();
      if (translator != nullptr) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
      }
    }
  }

  void chartExportsAsPngAndSvg() {
    SetSmallSweep();
    RunToEnd();
    const QSize shown = Find<QChartView>("chart")->chart()->size().toSize();
    Answer_ = QStringLiteral("chart.png");
    Window_->ExportChart();
    QVERIFY(Offered_.endsWith("-chart.png"));
    QVERIFY(ReadFile(QStringLiteral("chart.png")).startsWith("\x89PNG"));
    // 16:9 at any window size; the chart on the screen keeps its size.
    QCOMPARE(QImage(QStringLiteral("chart.png")).size(), QSize(1600, 900));
    QCOMPARE(Find<QChartView>("chart")->chart()->size().toSize(), shown);
    Answer_ = QStringLiteral("chart.svg");
    Window_->ExportChart();
    const QByteArray svg = ReadFile(QStringLiteral("chart.svg"));
    QVERIFY(svg.contains("<svg"));
    QVERIFY(svg.contains("swaps"));
    QVERIFY2(svg.contains("viewBox=\"0 0 1600 900\""), svg.left(600).constData());
    QVERIFY(svg.contains("max segment: 12 KB; seeds: 25 from 4294967290"));
    Answer_ = QStringLiteral("chart.txt");
    Window_->ExportChart();
    QCOMPARE(Messages_.size(), 1);
    QVERIFY(Messages_[0].contains(".png or .svg"));
    QVERIFY(ReadFile(QStringLiteral("chart.txt")).isNull());
  }

  // Nothing to save before a sweep; a range the runner refuses is refused here, saying why.
  void refusesWhatTheRunnerRefuses() {
    Window_->ExportSummary();
    QCOMPARE(Messages_.size(), 1);
    QVERIFY(Offered_.isEmpty());
    Find<QComboBox>("sweepParam")->setCurrentIndex(2);
    Set("from", 70);
    Set("to", 10);
    QTest::mouseClick(Find<QPushButton>("runButton"), Qt::LeftButton);
    QVERIFY(!Window_->IsRunning());
    QCOMPARE(Messages_.size(), 2);
    QVERIFY2(Messages_[1].contains("m=70:10:10") && Messages_[1].contains("is empty"),
             qPrintable(Messages_[1]));
    Find<QComboBox>("sweepParam")->setCurrentIndex(0);
    Set("from", 1);
    Set("to", 60);
    QTest::mouseClick(Find<QPushButton>("runButton"), Qt::LeftButton);
    QVERIFY(!Window_->IsRunning());
    QCOMPARE(Messages_.size(), 3);
    QVERIFY2(Messages_[2].contains("Processes, 1 to 50"), qPrintable(Messages_[2]));
    Find<QComboBox>("sweepParam")->setCurrentIndex(2);
    Set("from", 0);
    Set("to", 10000);
    Set("step", 1);
    QTest::mouseClick(Find<QPushButton>("runButton"), Qt::LeftButton);
    QVERIFY(!Window_->IsRunning());
    QCOMPARE(Messages_.size(), 4);
    QVERIFY2(Messages_[3].contains("10001 points") && Messages_[3].contains("10000 at most"),
             qPrintable(Messages_[3]));
  }

  // A sweep of 20 million runs: the window answers while it runs, and Cancel ends it.
  void cancelsALargeSweepAndStaysResponsive() {
    Find<QComboBox>("sweepParam")->setCurrentIndex(2);
    Set("from", 10);
    Set("to", 200);
    Set("step", 10);
    Set("seeds", 1000000);
    QTest::mouseClick(Find<QPushButton>("runButton"), Qt::LeftButton);
    QVERIFY(Window_->IsRunning());
    QVERIFY(!Find<QPushButton>("runButton")->isEnabled());
    // A timer of the window's thread keeps firing while the runs go on.
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    QTRY_VERIFY_WITH_TIMEOUT(Find<QProgressBar>("progress")->value() > 0 || ticks >= 30, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 20, 10000);
    QVERIFY(Window_->IsRunning());
    QTest::keyClick(Find<QTableView>("summaryTable"), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!Window_->IsRunning(), 5000);
    QVERIFY(Find<QPushButton>("runButton")->isEnabled());
    QVERIFY(Window_->PointCount() < 20);
    QVERIFY(Messages_.isEmpty());
    // Closing during a sweep stops it too.
    QTest::keyClick(Find<QTableView>("summaryTable"), Qt::Key_F5);
    QVERIFY(Window_->IsRunning());
    QElapsedTimer closing;
    closing.start();
    Window_.reset();
    QVERIFY2(closing.elapsed() < 5000, "the window waited for the sweep to finish");
  }

  // The points of a 10,000-point sweep reach the chart in batches, each series replaced in
  // one piece, and not one point at a time (each change redraws the whole series).
  void chartsManyPointsInBatches() {
    Find<QComboBox>("sweepParam")->setCurrentIndex(2);
    Set("from", 1);
    Set("to", 10000);
    Set("step", 1);
    Set("seeds", 1);
    auto* mean = qobject_cast<QLineSeries*>(Find<QChartView>("chart")->chart()->series()[1]);
    int added = 0;
    int replaced = 0;
    connect(mean, &QLineSeries::pointAdded, [&] { ++added; });
    connect(mean, &QLineSeries::pointsReplaced, [&] { ++replaced; });
    RunToEnd();
    QCOMPARE(Window_->PointCount(), 10000);
    QCOMPARE(mean->count(), 10000);
    QCOMPARE(added, 0);
    QVERIFY2(replaced < 2500, qPrintable(QString::number(replaced)));
  }

  // Cancel in the middle of a 10,000-point sweep, with points streaming in: the sweep stops,
  // and the table and the chart hold every point done, no more and no fewer.
  void cancelsInTheMiddleOfManyPoints() {
    Find<QComboBox>("sweepParam")->setCurrentIndex(2);
    Set("from", 1);
    Set("to", 10000);
    Set("step", 1);
    Set("seeds", 100);
    QTest::mouseClick(Find<QPushButton>("runButton"), Qt::LeftButton);
    QVERIFY(Window_->IsRunning());
    QTRY_VERIFY_WITH_TIMEOUT(Window_->PointCount() >= 50 || !Window_->IsRunning(), kSweepTimeoutMs);
    QVERIFY(Window_->IsRunning());
    QTest::keyClick(Find<QTableView>("summaryTable"), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!Window_->IsRunning(), kSweepTimeoutMs);
    const int done = Window_->PointCount();
    QVERIFY2(done < 10000, qPrintable(QString::number(done)));
    QCOMPARE(Find<QTableView>("summaryTable")->model()->rowCount(), done);
    const QList<QAbstractSeries*> series = Find<QChartView>("chart")->chart()->series();
    QCOMPARE(qobject_cast<QLineSeries*>(series[1])->count(), done);
    QCOMPARE(Find<QLabel>("status")->text(),
             QStringLiteral("Cancelled after %1 point(s)").arg(done));
    QCOMPARE(QByteArray::fromStdString(Window_->SummaryCsv()).count('\n'), done + 1);
  }

  void remembersItsSettings() {
    SetSmallSweep();
    Find<QComboBox>("metric")->setCurrentIndex(0);
    Find<QComboBox>("secondMetric")->setCurrentIndex(3);
    Window_->close();
    Window_ = std::make_unique<CExperimentWindow>();
    QCOMPARE(Find<QComboBox>("sweepParam")->currentIndex(), 2);
    QCOMPARE(Find<vorlik::ui::UIntSpinBox>("to")->EnteredText(), QStringLiteral("70"));
    QCOMPARE(Find<vorlik::ui::UIntSpinBox>("step")->EnteredText(), QStringLiteral("30"));
    QCOMPARE(Find<vorlik::ui::UIntSpinBox>("seeds")->EnteredText(), QStringLiteral("25"));
    QCOMPARE(Find<QComboBox>("metric")->currentIndex(), 0);
    QCOMPARE(Find<QComboBox>("secondMetric")->currentIndex(), 3);
  }

  // The Russian catalogue translates the window and the main window's entry for it.
  void translatesToRussian() {
    QTranslator* russian =
        vorlik::ui::InstallTranslation(*qApp, QLocale(QLocale::Russian, QLocale::Russia));
    QVERIFY(russian != nullptr);
    {
      CExperimentWindow window;
      QCOMPARE(window.windowTitle(), QStringLiteral("Эксперимент"));
      QCOMPARE(window.findChild<QPushButton*>("runButton")->text(), QStringLiteral("Зап&устить"));
      // The metrics' words, kept with the metrics in the trace library.
      QCOMPARE(window.findChild<QComboBox*>("metric")->itemText(1),
               QStringLiteral("время окончания, мс"));
    }
    QCOMPARE(russian->translate("vorlik::CSimulatorDlg", "&Experiment..."),
             QStringLiteral("&Эксперимент..."));
    QCoreApplication::removeTranslator(russian);
    delete russian;
  }

  // From the main window: its fields start the sweep's parameters, and a double-clicked
  // row opens the run explorer on that point's first seed.
  // A sweep by policy plays each point under each policy, as the runner's grid of the
  // parameter and the policy does, and draws one series per policy on the one chart.
  void aSweepByPolicyDrawsASeriesPerPolicy_data() {
    QTest::addColumn<int>("policy");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("model");
    QTest::newRow("schedulers") << 1 << "m=10:70:30,scheduler=rr,fcfs,sjf,srtf"
                                << QStringList{"rr", "fcfs", "sjf", "srtf"} << "";
    QTest::newRow("fits") << 2 << "m=10:70:30,fit=first,next,best,worst"
                          << QStringList{"first", "next", "best", "worst"} << "sound";
  }
  void aSweepByPolicyDrawsASeriesPerPolicy() {
    QFETCH(int, policy);
    QFETCH(QString, list);
    QFETCH(QStringList, names);
    QFETCH(QString, model);
    SetSmallSweep();
    Set("seeds", 6);
    Find<QComboBox>("sweepPolicy")->setCurrentIndex(policy);
    Find<QComboBox>("secondMetric")->setCurrentIndex(0);
    RunToEnd();
    QCOMPARE(Window_->PointCount(), 12);
    QStringList args = Window_->CommandArguments().split(QLatin1Char(' '));
    QCOMPARE(args.mid(0, 2), (QStringList{"--sweep", list}));
    QCOMPARE(args.contains(QStringLiteral("--memory-model")), !model.isEmpty());
    args << "--sweep-summary"
         << "runner.csv";
    QCOMPARE(vorlik::test::RunRunner(args), 0);
    const QByteArray runner = ReadFile(QStringLiteral("runner.csv"));
    QCOMPARE(QByteArray::fromStdString(Window_->SummaryCsv()), runner);

    // One mean series per policy, each with the three memory sizes, at the summary's means.
    QChart* chart = Find<QChartView>("chart")->chart();
    const QList<QByteArray> lines = runner.split('\n');
    const QList<QByteArray> header = lines[0].trimmed().split(',');
    const qsizetype mean = header.indexOf("swaps_mean");
    const qsizetype column = header.indexOf(policy == 1 ? "scheduler" : "fit");
    QVERIFY(mean > 0 && column > 0);
    const auto seriesOf = [chart](const QString& name) -> QLineSeries* {
      for (QAbstractSeries* s : chart->series()) {
        auto* line = qobject_cast<QLineSeries*>(s);
        if (line != nullptr && line->isVisible() && line->name() == name) {
          return line;
        }
      }
      return nullptr;
    };
    QTRY_VERIFY(seriesOf(names[3] + QStringLiteral(": swaps, mean")) != nullptr &&
                seriesOf(names[3] + QStringLiteral(": swaps, mean"))->count() == 3);
    int visibleMeans = 0;
    for (QAbstractSeries* s : chart->series()) {
      visibleMeans += s->isVisible() && qobject_cast<QLineSeries*>(s) != nullptr;
    }
    QCOMPARE(visibleMeans, 4);
    for (const QString& name : names) {
      QLineSeries* line = seriesOf(name + QStringLiteral(": swaps, mean"));
      QVERIFY2(line != nullptr, qPrintable(name));
      QCOMPARE(line->count(), 3);
      int k = 0;
      for (qsizetype r = 1; r < lines.size(); ++r) {
        const QList<QByteArray> fields = lines[r].trimmed().split(',');
        if (fields.size() <= column || fields[column] != name.toLatin1()) {
          continue;
        }
        QCOMPARE(line->at(k).x(), fields[0].toDouble());
        QVERIFY(std::abs(line->at(k).y() - fields[mean].toDouble()) < 0.5e-4);
        ++k;
      }
      QCOMPARE(k, 3);
    }
    QVERIFY(chart->title().contains(policy == 1 ? QStringLiteral("one series per scheduler")
                                                : QStringLiteral("one series per fit")));
    // A row opens its first seed under its own policy (row 1: the second policy at 10 KB).
    std::optional<vorlik::trace::RunInfo> opened;
    Window_->SetOpenRun([&](const vorlik::trace::RunInfo& info) { opened = info; });
    auto* table = Find<QTableView>("summaryTable");
    Q_EMIT table->activated(table->model()->index(1, 0));
    QVERIFY(opened.has_value() && opened->Variant.has_value());
    QCOMPARE(opened->Params.MemorySize, 10u);
    if (policy == 1) {
      QCOMPARE(opened->Variant->Sched, vorlik::Scheduler::Fcfs);
    } else {
      QCOMPARE(opened->Variant->Fit, vorlik::FitRule::Next);
      QCOMPARE(opened->Variant->Memory, vorlik::MemoryRule::Sound);
    }

    // Back to no policy: the plain plot again.
    Find<QComboBox>("sweepPolicy")->setCurrentIndex(0);
    RunToEnd();
    QCOMPARE(Window_->PointCount(), 3);
    QTRY_VERIFY(seriesOf(QStringLiteral("swaps, mean")) != nullptr &&
                seriesOf(QStringLiteral("swaps, mean"))->count() == 3);
    QVERIFY(seriesOf(names[0] + QStringLiteral(": swaps, mean")) == nullptr);
  }

  void mainWindowOpensItAndARowOpensTheExplorer() {
    Window_.reset();
    vorlik::SimContext context;
    vorlik::CSimulatorDlg main(context);
    main.show();
    auto* processes = main.findChild<vorlik::ui::UIntSpinBox*>("processCountEdit");
    QVERIFY(processes != nullptr);
    processes->SetValue(7);
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(processes, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    CExperimentWindow* window = main.Experiment();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    QCOMPARE(window->findChild<vorlik::ui::UIntSpinBox*>("processes")->EnteredText(),
             QStringLiteral("7"));
    window->findChild<vorlik::ui::UIntSpinBox*>("seeds")->SetValue(3);
    window->findChild<vorlik::ui::UIntSpinBox*>("firstSeed")->SetValue(41);
    window->findChild<vorlik::ui::UIntSpinBox*>("to")->SetValue(30);
    window->Run();
    QVERIFY(window->IsRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!window->IsRunning(), kSweepTimeoutMs);
    QCOMPARE(window->PointCount(), 3);
    auto* table = window->findChild<QTableView*>("summaryTable");
    const QModelIndex row = table->model()->index(1, 0);
    table->scrollTo(row);
    const QPoint at = table->visualRect(row).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    vorlik::CRunExplorer* explorer = main.Explorer().Explorer();
    QVERIFY(explorer != nullptr);
    QVERIFY(explorer->isVisible());
    QVERIFY(explorer->Run() != nullptr);
    QCOMPARE(explorer->Run()->Origin.Info,
             (vorlik::trace::RunInfo{1, 41, vorlik::SimParams{7, 500, 20, 16}}));
    QVERIFY(!explorer->Run()->Origin.FromState);
  }
};

} // namespace

VORLIK_TEST_MAIN(ExperimentWindowTest)

#include "ExperimentWindowTest.moc"
