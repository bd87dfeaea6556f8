#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QList>
#include <QMainWindow>
#include <QPointF>
#include <QTimer>

#include "engine/SimParams.h"
#include "trace/RunInfo.h"
#include "trace/Sweep.h"
#include "trace/SweepRunner.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBoxes.h"

class QAbstractSeries;
class QAreaSeries;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineSeries;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTableView;
class QValueAxis;

namespace vorlik {

namespace ui {
class UIntSpinBox;
class ExperimentTableModel;
} // namespace ui

/// The experiment window: sweeps one parameter over a range, playing K seeds at every value
/// on a pool of threads with the runner's sweep engine, and shows the summary of each point
/// as it comes: the mean of a metric as a line with markers and its 95% confidence interval
/// as a band (a second metric on a right-hand axis), and the summary rows in a table. The
/// summary and the chart can be saved; double-clicking a row opens that point's first seed
/// in the run explorer.
///
/// Keys: F5 runs, Escape cancels, Enter on a row opens it in the explorer, Ctrl+S saves the
/// summary, Ctrl+Shift+S the chart.
///
/// A normal top-level window, never modal; it remembers its settings (QSettings). The
/// sweep runs on threads of its own, so the window stays responsive, and Cancel stops it
/// at once. Every figure comes from the trace library: the table's cells are the fields of
/// the summary CSV, which is what `vorlik-cli --sweep ... --sweep-summary` writes.
class CExperimentWindow : public QMainWindow {
  Q_OBJECT

public:
  explicit CExperimentWindow(QWidget* parent = nullptr);
  ~CExperimentWindow() override;

  /// Sets the three parameters that are not swept (and the swept one's base) to params,
  /// unless a sweep is running.
  void SetParams(const SimParams& params);

  /// Called with the run to show when a row is double-clicked (seed, run 1, parameters).
  void SetOpenRun(std::function<void(const trace::RunInfo&)> open) { OpenRun_ = std::move(open); }
  /// Replaces the way messages are shown and save dialogs asked (tests answer them).
  void SetMessageBoxes(ui::MessageBoxes boxes) { MessageBoxes_ = std::move(boxes); }
  void SetSaveDialog(ui::SaveDialog dialog) { SaveDialog_ = std::move(dialog); }

  /// Moves the window beside main, and main aside where the screen has no room for both as
  /// they are (ui::PlaceBeside), unless the window stands where it was left and leaves some
  /// of main in view.
  void PlaceBeside(QWidget& main);

  /// Starts the sweep of the fields; a field or a range that cannot be swept is reported.
  void Run();
  /// Stops a running sweep; the points done stay.
  void Cancel();
  bool IsRunning() const noexcept { return Running_; }

  /// The sweep's settings as `vorlik-cli` takes them: "--sweep m=10:200:10 --seeds 100
  /// --seed 1 -n 5 -d 500 -m 100 -s 16" (the swept parameter's own option included, as
  /// the runner ignores it). Empty when the fields cannot be swept.
  QString CommandArguments() const;
  /// The summary CSV of the points done, in dialect: the header and one row per point.
  std::string SummaryCsv(const trace::CsvDialect& dialect = trace::kRfc4180Csv) const;
  /// The points done.
  int PointCount() const noexcept { return static_cast<int>(Points_.size()); }
  /// The chart as PNG or SVG bytes (svg true), at its size on the screen.
  QByteArray ChartImage(bool svg);

  /// Adds finished points of the sweep shown to the table, and to the chart at its next
  /// update (the engine's reports gathered, on the window's thread; public for the
  /// benchmark).
  void ShowPoints(const std::vector<trace::PointSummary>& points);

  void ExportSummary();
  void ExportChart();

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  /// One plotted metric: its mean line, the band of its interval and its axis.
  struct Plot {
    QLineSeries* Mean = nullptr;
    QLineSeries* Upper = nullptr;
    QLineSeries* Lower = nullptr;
    QAreaSeries* Band = nullptr;
    QValueAxis* Axis = nullptr;
    int Metric = -1; ///< index into kSweepMetrics; -1: none
    /// In a sweep by policy, the policy's value (Scheduler or FitRule) whose points the plot
    /// shows; -1: every point.
    int Choice = -1;
    double Low = 0;
    double High = 0;
    /// The series' points, handed to them in one piece per update.
    QList<QPointF> MeanPoints;
    QList<QPointF> UpperPoints;
    QList<QPointF> LowerPoints;
  };

  /// The chart's title: the figures plotted against the swept parameter, the parameters
  /// that stay and the seeds; empty before a sweep.
  QString ChartTitle() const;
  void UpdateTitle();
  void BuildControls(QWidget* box);
  void BuildChart();
  void BuildPlot(Plot& plot, Qt::Alignment side, const QColor& color);
  /// A sweep by policy: one plot of the first metric per value of the policy, all on the
  /// left-hand axis; none for another sweep.
  void BuildPolicyPlots();
  /// Plots_ and PolicyPlots_.
  std::vector<Plot*> AllPlots();
  /// True when point goes into plot.
  bool Shows(const Plot& plot, const trace::PointSummary& point) const;
  void OnParamChanged();
  void OnMetricChanged();
  /// Replots every point done for plot's metric.
  void Replot(Plot& plot);
  void AddToPlot(Plot& plot, const trace::PointSummary& point);
  /// Hands the points to the chart's series, each in one piece: at most once a frame however
  /// many points came, since each change of a series redraws all of it.
  void UpdateChart();
  /// Shows the points that the sweep's thread has left in the inbox.
  void TakeInbox();
  void ShowTip(const QPointF& at, bool entered);
  void StopWorker();
  void ShowProgress(unsigned generation, std::uint64_t runs);
  void Finished(unsigned generation, bool completed, const QString& failure);
  void SetRunning(bool running);
  /// The sweep of the fields, or an error message.
  bool ReadPlan(trace::SweepPlan& plan, QString& error) const;
  QString SuggestedPath(const QString& suffix) const;
  /// bytes are made for the path and the filter chosen (its place in filter).
  void SaveExport(const QString& caption, const QString& suffix, const QString& filter,
                  const std::function<QByteArray(const QString& path, int filter)>& bytes);
  void SaveSettings() const;
  void RestoreSettings();

  QComboBox* ParamBox_;
  ui::UIntSpinBox* FromEdit_;
  ui::UIntSpinBox* ToEdit_;
  ui::UIntSpinBox* StepEdit_;
  ui::UIntSpinBox* ParamEdits_[4];
  ui::UIntSpinBox* SeedsEdit_;
  ui::UIntSpinBox* FirstSeedEdit_;
  QComboBox* PolicyBox_; ///< none, the schedulers or the fits: one series per policy
  QComboBox* MetricBox_;
  QComboBox* SecondMetricBox_;
  QPushButton* RunButton_;
  QPushButton* CancelButton_;
  QProgressBar* Progress_;
  QLabel* StatusLabel_;
  QScrollArea* Scroll_;
  QSplitter* Splitter_;
  QChart* Chart_;
  QChartView* ChartView_;
  QValueAxis* XAxis_;
  QString SweptTitle_; ///< the swept parameter's name, with its unit
  Plot Plots_[2];
  std::vector<Plot> PolicyPlots_;
  bool ByPolicy_ = false; ///< the sweep shown varies a policy as its second axis
  bool Models_ = false;   ///< its rows carry the model's columns (SweepShowsModels)
  int RunsColumn_ = 1;    ///< the summary's "runs" column
  QTimer ChartUpdate_;
  QTimer Settle_;
  QTableView* Table_;
  ui::ExperimentTableModel* Model_;

  ui::MessageBoxes MessageBoxes_;
  ui::SaveDialog SaveDialog_;
  std::function<void(const trace::RunInfo&)> OpenRun_;

  /// The sweep shown: its plan, and the points done with their CSV rows.
  trace::SweepPlan Plan_;
  std::vector<trace::PointSummary> Points_;
  std::vector<std::string> Rows_;
  std::thread Worker_;
  /// The points that the sweep's thread has finished and the window not yet shown; the
  /// thread posts one TakeInbox whenever it finds the inbox empty.
  std::mutex InboxMutex_;
  std::vector<trace::PointSummary> Inbox_;
  std::atomic<bool> CancelFlag_ = false;
  unsigned Generation_ = 0; ///< numbers the sweeps, so that a late report of an old one is dropped
  bool Running_ = false;
  bool Placed_ = false; ///< the window stands where it was left or put
};

} // namespace vorlik
