/*
 * Plays a parameter sweep on a worker thread and shows its points, as they come, in a chart and a
 * table that can both be saved. Run reads the fields into Plan_, resets what the last sweep left
 * and starts Worker_. WindowSink puts the engine's points into Inbox_; TakeInbox, on the window's
 * thread, turns them into Points_, Rows_, table rows and plot points. The two threads share
 * Inbox_, guarded by InboxMutex_, and CancelFlag_. Generation_ tells a queued report of an earlier
 * sweep from one of the current sweep, and the worker must be joined before the window goes.
 */
#include "ui/experiment/CExperimentWindow.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <exception>
#include <new>

#include <QAbstractTableModel>
#include <QAction>
#include <QAreaSeries>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QSvgGenerator>
#include <QTableView>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

#include "trace/ChartTicks.h"
#include "trace/Csv.h"
#include "trace/SweepRunner.h"
#include "ui/FieldExchange.h"
#include "ui/UIntSpinBox.h"
#include "ui/explorer/ExplorerPlacement.h"

namespace vorlik {

namespace ui {

/// The summary rows as the table shows them: the fields of the summary CSV, header and rows,
/// so that the table and the saved file cannot differ.
class ExperimentTableModel : public QAbstractTableModel {
public:
  using QAbstractTableModel::QAbstractTableModel;

  // Starts a new table. The columns can differ from sweep to sweep, so the whole model is reset
  // and the old rows go with the old header.
  void SetHeader(const std::string& header) {
    beginResetModel();
    Header_ = Fields(header);
    Rows_.clear();
    endResetModel();
  }
  /// Appends rows in one insertion.
  void AddRows(const std::vector<std::string>& rows, std::size_t from) {
    // With nothing new the insertion below would run from n to n - 1, a range that beginInsertRows
    // does not accept.
    if (from >= rows.size()) {
      return;
    }
    const int n = static_cast<int>(Rows_.size());
    // The last row is inclusive. With 5 rows shown, 8 in rows and from = 5, the insertion covers
    // rows 5 to 7. The view is told before Rows_ grows, as the model protocol demands.
    beginInsertRows({}, n, n + static_cast<int>(rows.size() - from) - 1);
    for (std::size_t i = from; i < rows.size(); ++i) {
      Rows_.push_back(Fields(rows[i]));
    }
    endInsertRows();
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(Rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(Header_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::TextAlignmentRole)) {
      return {};
    }
    if (role == Qt::TextAlignmentRole) {
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    const QStringList& row = Rows_[static_cast<std::size_t>(index.row())];
    // A record with fewer fields than the header shows blanks in the columns it lacks.
    return index.column() < row.size() ? row[index.column()] : QString();
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= Header_.size()) {
      return QAbstractTableModel::headerData(section, orientation, role);
    }
    return Header_[section];
  }

private:
  /// The fields of one CSV record (no field is quoted), without its line end.
  static QStringList Fields(const std::string& record) {
    // The record must end with trace::kCsvLineEnd: chop removes that many characters unseen, so a
    // record passed without its line end would lose the end of its last field.
    QString text = QString::fromLatin1(record.data(), static_cast<qsizetype>(record.size()));
    text.chop(static_cast<qsizetype>(trace::kCsvLineEnd.size()));
    return text.split(QLatin1Char(','));
  }

  QStringList Header_;
  std::vector<QStringList> Rows_;
};

} // namespace ui

namespace {

/// The default metric: swaps.
constexpr int kDefaultMetric = 6;
/// The plotted figure after the metrics: the share of runs that overcommitted.
constexpr int kShareMetric = static_cast<int>(trace::kSweepMetrics.size());

/// The words for plotted figure metric, translated: "end clock, ms".
QString MetricWords(int metric) {
  // The share stands one past the end of kSweepMetrics, so it must be told apart before the table
  // is indexed. translate takes a C string, hence each of these views has to end in a null
  // character, as a view of a whole string literal does.
  const std::string_view words = metric == kShareMetric
                                     ? trace::kOvercommittedShareWords
                                     : trace::kSweepMetrics[static_cast<std::size_t>(metric)].Words;
  return QCoreApplication::translate("vorlik::trace::SweepMetric", words.data());
}

/// The choices of "By policy", in the box's order.
enum PolicyChoice : int { kNoPolicy, kSchedulers, kFits };

/// The sweep's text for policy choice, after a run parameter's range: ",scheduler=rr,fcfs,
/// sjf,srtf" or ",fit=first,next,best,worst"; empty for none.
std::string PolicyListText(int choice) {
  std::string text;
  const auto list = [&](std::string_view name, const auto& names) {
    text += ',';
    text += name;
    text += '=';
    for (std::size_t i = 0; i < names.size(); ++i) {
      text += i == 0 ? "" : ",";
      text += names[i];
    }
  };
  if (choice == kSchedulers) {
    list("scheduler", kSchedulerNames);
  } else if (choice == kFits) {
    list("fit", kFitNames);
  }
  return text;
}

/// The colours of a sweep by policy's series, by the policy's value.
const QColor kPolicyColours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e),
                                 QColor(0x2c, 0xa0, 0x2c), QColor(0xd6, 0x27, 0x28)};

/// The most intervals between the ticks of the value axes and of the swept parameter's.
constexpr int kValueIntervals = 6;
constexpr int kSweptIntervals = 10;
/// The room beyond the outer ticks, as a share of the axis, so that the markers of the
/// points on them are drawn whole.
constexpr double kAxisMargin = 0.04;
/// The window's size on a first start, where the screen has room for it.
constexpr QSize kFirstSize(1200, 860);
/// The size of a saved image of the chart: 16:9.
constexpr QSize kImageSize(1600, 900);

/// The least width of edit that shows widest whole, as a spin box measures its own text.
int FieldWidth(const ui::UIntSpinBox& edit, const QString& widest) {
  QStyleOptionSpinBox option;
  option.initFrom(&edit);
  option.buttonSymbols = edit.buttonSymbols();
  option.frame = edit.hasFrame();
  option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField |
                       QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
  // The text with a blank after it and the cursor's room, as QAbstractSpinBox::sizeHint has.
  const int text = edit.fontMetrics().horizontalAdvance(widest + QLatin1Char(' ')) + 2;
  // Only the content is measured here; the style adds the frame and the arrows around it, so the
  // result follows the desktop's style. For a field up to 4294967295 the content is those ten
  // digits, a blank and 2 pixels.
  const QSize content(text, edit.lineEdit()->sizeHint().height());
  return edit.style()->sizeFromContents(QStyle::CT_SpinBox, &option, content, &edit).width();
}

/// Lays out the controls' labels and fields in rows of four pairs where the box is wide
/// enough for them, else of two, with the buttons at the right; the box's least width is
/// that of two pairs a row.
class ControlGrid : public QObject {
public:
  struct Pair {
    QLabel* Label;
    QWidget* Field;
    int Row;    ///< in rows of four
    int Column; ///< 0, 2, 4 or 6
  };

  // Belongs to box, which deletes it. The pairs and buttons must have their texts and least widths
  // by now, because Width measures them to set the box's least width. The event filter goes in
  // last, when there is a first layout to change.
  ControlGrid(QWidget* box, QGridLayout* grid, std::vector<Pair> pairs, QWidget* run,
              QWidget* cancel)
      : QObject(box), Box_(box), Grid_(grid), Pairs_(std::move(pairs)), Run_(run), Cancel_(cancel) {
    box->setMinimumWidth(Width(2));
    LayOut(4);
    box->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == Box_ && event->type() == QEvent::Resize) {
      // LayOut returns at once when the number of pairs a row stays the same, so a drag of the
      // window's edge moves widgets at the threshold and not at each resize. The event itself goes
      // on to the box.
      LayOut(Box_->width() >= Width(4) ? 4 : 2);
    }
    return QObject::eventFilter(watched, event);
  }

private:
  /// The width of perRow pairs a row, each column as wide as its widest pair, and the buttons.
  int Width(int perRow) const {
    std::vector<int> columns(static_cast<std::size_t>(perRow), 0);
    for (const Pair& p : Pairs_) {
      const int w = p.Label->sizeHint().width() + Grid_->horizontalSpacing() +
                    std::max(p.Field->minimumWidth(), p.Field->minimumSizeHint().width());
      // The column that the pair takes with perRow pairs a row. With two a row, the pairs at
      // columns 0, 2, 4 and 6 fall into 0, 1, 0 and 1, so the first and third compete for one
      // width.
      int& column = columns[static_cast<std::size_t>(p.Column / 2 % perRow)];
      column = std::max(column, w);
    }
    const int buttons = std::max(Run_->sizeHint().width(), Cancel_->sizeHint().width());
    const QMargins margins = Grid_->contentsMargins();
    // A row holds 2 * perRow + 1 widgets and so 2 * perRow gaps. Each pair's width has the gap
    // between its label and field already; the other perRow gaps, after each pair, are added here.
    return std::accumulate(columns.begin(), columns.end(), 0) + buttons +
           perRow * Grid_->horizontalSpacing() + margins.left() + margins.right();
  }

  void LayOut(int perRow) {
    if (perRow == PerRow_) {
      return;
    }
    if (PerRow_ != 0) {
      // The stretch of the old arrangement has to go. With two pairs a row it is on column 5,
      // which holds a field when there are four a row; left in place, that field would take a
      // share of the spare width.
      Grid_->setColumnStretch(2 * PerRow_ + 1, 0);
    }
    PerRow_ = perRow;
    for (const Pair& p : Pairs_) {
      // Splits a row of four into two rows of two when perRow is 2. A pair at row 2, column 6 is
      // pair 3: it goes to row 2 * 2 + 3 / 2 = 5 and column 2 * (3 % 2) = 2. With four a row it
      // stays at row 2, column 6. addWidget moves a widget that is in the grid already, so nothing
      // is removed first.
      const int pair = p.Column / 2;
      const int row = p.Row * (4 / perRow) + pair / perRow;
      const int column = 2 * (pair % perRow);
      Grid_->addWidget(p.Label, row, column);
      Grid_->addWidget(p.Field, row, column + 1);
    }
    Grid_->addWidget(Run_, 0, 2 * perRow);
    Grid_->addWidget(Cancel_, 1, 2 * perRow);
    // The empty column after the buttons takes the spare width, which keeps the fields and buttons
    // together at the left.
    Grid_->setColumnStretch(2 * perRow + 1, 1);
  }

  QWidget* Box_;
  QGridLayout* Grid_;
  std::vector<Pair> Pairs_;
  QWidget* Run_;
  QWidget* Cancel_;
  int PerRow_ = 0;
};

/// Puts axis's ticks on ticks (the labels with as many decimals as they need), with room for
/// the markers beyond the outer ones.
void SetTicks(QValueAxis* axis, const trace::AxisTicks& ticks, double low, double high) {
  // A sweep of a single point has low equal to high; the step then gives the margin, so the range
  // is not empty. From 10 to 200, with a step below 190, the margin is 190 * 0.04 = 7.6 and the
  // axis runs from 2.4 to 207.6.
  const double margin = std::max(high - low, ticks.Step) * kAxisMargin;
  axis->setTickType(QValueAxis::TicksDynamic);
  // Dynamic ticks are counted from the anchor by the interval, so they stay on round values
  // although the margin moves the ends of the range.
  axis->setTickAnchor(ticks.Min);
  axis->setTickInterval(ticks.Step);
  axis->setLabelFormat(QStringLiteral("%.%1f").arg(ticks.Decimals));
  axis->setRange(low - margin, high + margin);
}
/// The most reports of progress a second that the window takes.
constexpr int kProgressPerSecond = 20;
/// The progress bar's steps.
constexpr int kProgressSteps = 1000;
/// How long after the last point the chart is drawn smooth again.
constexpr int kSettleMs = 250;
/// The least time between two updates of the chart: a frame at 60 Hz.
constexpr int kFrameMs = 16;

// Every user of these two names shares one store; the keys here start with "experiment/" to keep
// this window's values apart.
QSettings Settings() {
  return QSettings(QStringLiteral("vorlik"), QStringLiteral("vorlik"));
}

/// The reports of the sweep's engine, handed to the window's thread. Points go into the
/// window's inbox, and take is posted only when the inbox was empty, so that the window
/// takes every point that came meanwhile in one go, however fast they come.
class WindowSink : public trace::SweepSink {
public:
  // Keeps references to the window's mutex and inbox, so the sink must not outlive them. It lives
  // inside the worker's function, which the window joins before its members go.
  WindowSink(QObject* window, std::mutex& inboxMutex, std::vector<trace::PointSummary>& inbox,
             std::function<void()> take, std::function<void(std::uint64_t)> progress)
      : Window_(window), InboxMutex_(inboxMutex), Inbox_(inbox), Take_(std::move(take)),
        Progress_(std::move(progress)) {}

  void Point(const trace::PointSummary& point) override {
    bool post = false;
    {
      const std::lock_guard lock(InboxMutex_);
      // Must be read under the lock and before the push. The point that finds the inbox empty
      // posts the take, and later points ride along with it. If an earlier take empties the inbox
      // before this one runs, this one finds no points and ShowPoints returns at once.
      post = Inbox_.empty();
      Inbox_.push_back(point);
    }
    if (post) {
      QMetaObject::invokeMethod(Window_, Take_, Qt::QueuedConnection);
    }
  }

  void Progress(std::uint64_t runs) override {
    const auto now = std::chrono::steady_clock::now();
    // At 20 reports a second, one that comes less than 50 ms after the last one passed on is
    // dropped. That loses nothing, because runs is measured against the sweep's total and not
    // added up; Finished fills the bar at the end of a complete sweep.
    if (now - Shown_ < std::chrono::milliseconds(1000 / kProgressPerSecond)) {
      return;
    }
    Shown_ = now;
    QMetaObject::invokeMethod(
        Window_, [f = Progress_, runs] { f(runs); }, Qt::QueuedConnection);
  }

private:
  QObject* Window_;
  std::mutex& InboxMutex_;
  std::vector<trace::PointSummary>& Inbox_;
  std::function<void()> Take_;
  std::function<void(std::uint64_t)> Progress_;
  std::chrono::steady_clock::time_point Shown_{};
};

} // namespace

// Describes the sweep in Plan_, not the fields, which may have been edited since. Names the
// plotted figures, the swept parameter, the parameters that stay, and the seeds; a sweep by policy
// adds what its series are. Empty before the first sweep, when Plan_ has no axis.
QString CExperimentWindow::ChartTitle() const {
  if (Plan_.Grid.Axes.empty()) {
    return {};
  }
  const QString first = MetricWords(Plots_[0].Metric);
  QString param = SweptTitle_; // "Memory, KB", inside the sentence
  if (!param.isEmpty()) {
    param[0] = param[0].toLower();
  }
  const QString what =
      Plots_[1].Metric < 0
          ? tr("%1 against %2").arg(first, param)
          : tr("%1 and %2 against %3").arg(first, MetricWords(Plots_[1].Metric), param);
  // The parameters that stay, in the order of the fields.
  const SimParams& base = Plan_.Base;
  const trace::SweepParam swept = Plan_.Grid.Axes[0].Param;
  QStringList fixed;
  if (swept != trace::SweepParam::Processes) {
    fixed << tr("processes: %1").arg(base.ProcessCount);
  }
  if (swept != trace::SweepParam::Duration) {
    fixed << tr("max duration: %1 ms").arg(base.MaxDuration);
  }
  if (swept != trace::SweepParam::Memory) {
    fixed << tr("memory: %1 KB").arg(base.MemorySize);
  }
  if (swept != trace::SweepParam::Segment) {
    fixed << tr("max segment: %1 KB").arg(base.MaxSegmentSize);
  }
  // The first arg fills %1 and %2 together; the numbers then take the lowest markers left, %3 and
  // %4.
  QString title = tr("%1; %2; seeds: %3 from %4")
                      .arg(what, fixed.join(QStringLiteral(", ")))
                      .arg(Plan_.Seeds)
                      .arg(Plan_.FirstSeed);
  if (ByPolicy_) {
    title = Plan_.Grid.Axes[1].Param == trace::SweepParam::Scheduler
                ? tr("%1; one series per scheduler").arg(title)
                : tr("%1; one series per fit, with sound memory").arg(title);
  }
  title[0] = title[0].toUpper();
  return title;
}

void CExperimentWindow::UpdateTitle() {
  // QChart reads its title as HTML, so a "<" or "&" in the words would be taken as markup.
  Chart_->setTitle(ChartTitle().toHtmlEscaped());
}

CExperimentWindow::CExperimentWindow(QWidget* parent)
    : QMainWindow(parent), MessageBoxes_(ui::ShowMessageBox), SaveDialog_(ui::AskSaveFileName) {
  setObjectName(QStringLiteral("experimentWindow"));
  setWindowTitle(tr("Experiment"));

  // On a screen too small for the views' least sizes the content scrolls.
  Scroll_ = new QScrollArea(this);
  Scroll_->setObjectName(QStringLiteral("contentScroll"));
  Scroll_->setFrameShape(QFrame::NoFrame);
  Scroll_->setWidgetResizable(true);
  auto* central = new QWidget(Scroll_);
  auto* layout = new QVBoxLayout(central);
  auto* controls = new QWidget(central);
  BuildControls(controls);
  layout->addWidget(controls);

  Splitter_ = new QSplitter(Qt::Vertical, central);
  Splitter_->setObjectName(QStringLiteral("experimentSplitter"));
  // Needs Splitter_, the parent of the chart's view. The chart is added to the splitter before the
  // table, which gives it place 0 for the stretch factors and sizes below.
  BuildChart();
  Splitter_->addWidget(ChartView_);
  Table_ = new QTableView(Splitter_);
  Table_->setObjectName(QStringLiteral("summaryTable"));
  Model_ = new ui::ExperimentTableModel(Table_);
  Table_->setModel(Model_);
  Table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  Table_->setSelectionMode(QAbstractItemView::SingleSelection);
  Table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table_->verticalHeader()->hide();
  Table_->setToolTip(tr("Double-click a row to open its first seed in the run explorer"));
  Splitter_->addWidget(Table_);
  Splitter_->setStretchFactor(0, 3);
  Splitter_->setStretchFactor(1, 2);
  Splitter_->setSizes({600, 400}); // the chart above, before any row decides the table's height
  layout->addWidget(Splitter_, 1);
  Scroll_->setWidget(central);
  setCentralWidget(Scroll_);

  // A double click or Enter on a row.
  connect(Table_, &QTableView::activated, this, [this](const QModelIndex& index) {
    // A table row and its entry in Points_ have the same index, since ShowPoints adds to both in
    // one order and Run clears both. The check on the size keeps a stale index from reading past
    // the end.
    const auto row = static_cast<std::size_t>(index.row());
    if (OpenRun_ && row < Points_.size()) {
      trace::RunInfo info{1, Points_[row].FirstSeed, Points_[row].Params};
      // The run must be opened under the policy its point was played with, so a policy that is not
      // the design's own goes along as the variant.
      if (!IsDesignModel(Points_[row].Policy, info.Params)) {
        info.Variant = Normalized(Points_[row].Policy, info.Params);
      }
      OpenRun_(info);
    }
  });

  Progress_ = new QProgressBar(this);
  Progress_->setObjectName(QStringLiteral("progress"));
  Progress_->setRange(0, kProgressSteps);
  Progress_->setValue(0);
  StatusLabel_ = new QLabel(this);
  StatusLabel_->setObjectName(QStringLiteral("status"));
  statusBar()->addWidget(StatusLabel_, 1);
  statusBar()->addPermanentWidget(Progress_);

  QMenu* sweep = menuBar()->addMenu(tr("&Sweep"));
  // The menu's entries stay enabled during a sweep, unlike the buttons. Run returns at once while
  // Running_ is set, and Cancel without a sweep just raises CancelFlag_, which the next Run
  // clears.
  QAction* run = sweep->addAction(tr("&Run"));
  run->setShortcut(QKeySequence(Qt::Key_F5));
  connect(run, &QAction::triggered, this, &CExperimentWindow::Run);
  QAction* cancel = sweep->addAction(tr("&Cancel"));
  cancel->setShortcut(QKeySequence(Qt::Key_Escape));
  connect(cancel, &QAction::triggered, this, &CExperimentWindow::Cancel);

  QMenu* file = menuBar()->addMenu(tr("&File"));
  QAction* saveSummary = file->addAction(tr("Save the &summary..."));
  saveSummary->setShortcut(QKeySequence::Save);
  connect(saveSummary, &QAction::triggered, this, &CExperimentWindow::ExportSummary);
  QAction* saveChart = file->addAction(tr("Save the &chart..."));
  saveChart->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  connect(saveChart, &QAction::triggered, this, &CExperimentWindow::ExportChart);
  file->addSeparator();
  QAction* close = file->addAction(tr("&Close"));
  close->setShortcut(QKeySequence::Close);
  connect(close, &QAction::triggered, this, &QWidget::close);

  // The saved choices can go in now that the boxes, fields and plots exist. A restored index equal
  // to the current one sends no signal, so the three calls below bring the enabled fields, the
  // series and the title into line in any case.
  RestoreSettings();
  SetRunning(false);
  OnParamChanged();
  OnMetricChanged();
}

// The worker uses the window's inbox, mutex and flag, and destroying a joinable std::thread ends
// the program. Waits until the engine has noticed the cancel.
CExperimentWindow::~CExperimentWindow() {
  StopWorker();
}

void CExperimentWindow::BuildControls(QWidget* box) {
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  auto field = [box](const char* name, std::uint32_t min, std::uint32_t max) {
    auto* edit = new ui::UIntSpinBox(min, max, box);
    edit->setObjectName(QLatin1String(name));
    // Wide enough for the greatest value allowed, so that no valid number is cut off.
    edit->setMinimumWidth(FieldWidth(*edit, QString::number(max)));
    return edit;
  };
  // The labels and their fields, four pairs a row (row and column as they stand then).
  std::vector<ControlGrid::Pair> pairs;
  auto label = [box, &pairs](const QString& text, QWidget* buddy, int row, int column) {
    auto* l = new QLabel(text, box);
    l->setBuddy(buddy);
    pairs.push_back({l, buddy, row, column});
  };

  ParamBox_ = new QComboBox(box);
  ParamBox_->setObjectName(QStringLiteral("sweepParam"));
  // The place of an item is its trace::SweepParam and also its index in kParamSpecs and
  // ParamEdits_. Items, fields and specs must keep one order, or a sweep would run over another
  // parameter than the one shown.
  ParamBox_->addItem(tr("Processes"));
  ParamBox_->addItem(tr("Max duration, ms"));
  ParamBox_->addItem(tr("Memory, KB"));
  ParamBox_->addItem(tr("Max segment, KB"));
  ParamBox_->setCurrentIndex(static_cast<int>(trace::SweepParam::Memory));
  FromEdit_ = field("from", 0, kU32Max);
  ToEdit_ = field("to", 0, kU32Max);
  StepEdit_ = field("step", 1, kU32Max);
  // The first offer is 10, 20 and so on to 200: (200 - 10) / 10 + 1 = 20 points, each with the 100
  // seeds set below.
  FromEdit_->SetValue(10);
  ToEdit_->SetValue(200);
  StepEdit_->SetValue(10);
  label(tr("S&weep"), ParamBox_, 0, 0);
  label(tr("fr&om"), FromEdit_, 0, 2);
  label(tr("&to"), ToEdit_, 0, 4);
  label(tr("st&ep"), StepEdit_, 0, 6);

  const QString names[] = {tr("&Processes"), tr("&Duration, ms"), tr("&Memory, KB"),
                           tr("Se&gment, KB")};
  const char* objects[] = {"processes", "duration", "memory", "segment"};
  for (std::size_t i = 0; i < 4; ++i) {
    ParamEdits_[i] = field(objects[i], kParamSpecs[i].Min, kParamSpecs[i].Max);
    ParamEdits_[i]->SetValue(kParamSpecs[i].Default);
    label(names[i], ParamEdits_[i], 1, static_cast<int>(2 * i));
  }

  SeedsEdit_ = field("seeds", 1, trace::kMaxSweepSeeds);
  SeedsEdit_->SetValue(100);
  FirstSeedEdit_ = field("firstSeed", 0, kU32Max);
  FirstSeedEdit_->SetValue(1);
  label(tr("Seeds &K"), SeedsEdit_, 2, 0);
  label(tr("f&irst seed"), FirstSeedEdit_, 2, 2);

  PolicyBox_ = new QComboBox(box);
  PolicyBox_->setObjectName(QStringLiteral("sweepPolicy"));
  // In the order of PolicyChoice: the index goes to PolicyListText as it is, and ReadPlan compares
  // it with kFits.
  PolicyBox_->addItem(tr("(none)"));
  PolicyBox_->addItem(tr("schedulers: rr, fcfs, sjf, srtf"));
  PolicyBox_->addItem(tr("fits: first, next, best, worst (sound memory)"));
  PolicyBox_->setToolTip(tr("Plays each point under each policy, on the same workloads, and "
                            "draws one series per policy"));
  label(tr("B&y policy"), PolicyBox_, 3, 0);

  MetricBox_ = new QComboBox(box);
  MetricBox_->setObjectName(QStringLiteral("metric"));
  SecondMetricBox_ = new QComboBox(box);
  SecondMetricBox_->setObjectName(QStringLiteral("secondMetric"));
  SecondMetricBox_->addItem(tr("(none)"));
  // Runs to kShareMetric inclusive, one past the metrics, for the share of overcommitted runs. In
  // the second box "(none)" comes first, so metric m stands at m + 1 there.
  for (int m = 0; m <= kShareMetric; ++m) {
    MetricBox_->addItem(MetricWords(m));
    SecondMetricBox_->addItem(MetricWords(m));
  }
  MetricBox_->setCurrentIndex(kDefaultMetric);
  label(tr("P&lot"), MetricBox_, 2, 4);
  label(tr("rig&ht axis"), SecondMetricBox_, 2, 6);

  RunButton_ = new QPushButton(tr("&Run"), box);
  RunButton_->setObjectName(QStringLiteral("runButton"));
  RunButton_->setDefault(true);
  CancelButton_ = new QPushButton(tr("&Cancel"), box);
  CancelButton_->setObjectName(QStringLiteral("cancelButton"));
  // Made once all pairs and both buttons exist, because its constructor measures them. The box
  // owns it.
  new ControlGrid(box, grid, std::move(pairs), RunButton_, CancelButton_);

  // Connected after the boxes are filled: adding the first item changes the current index, and the
  // slots would then reach for parameter fields and chart series not made yet.
  connect(ParamBox_, &QComboBox::currentIndexChanged, this, &CExperimentWindow::OnParamChanged);
  connect(MetricBox_, &QComboBox::currentIndexChanged, this, &CExperimentWindow::OnMetricChanged);
  connect(SecondMetricBox_, &QComboBox::currentIndexChanged, this,
          &CExperimentWindow::OnMetricChanged);
  connect(RunButton_, &QPushButton::clicked, this, &CExperimentWindow::Run);
  connect(CancelButton_, &QPushButton::clicked, this, &CExperimentWindow::Cancel);
}

void CExperimentWindow::BuildChart() {
  Chart_ = new QChart();
  Chart_->legend()->setAlignment(Qt::AlignBottom);
  ChartView_ = new QChartView(Chart_, Splitter_);
  ChartView_->setObjectName(QStringLiteral("chart"));
  ChartView_->setRenderHint(QPainter::Antialiasing);
  // While points arrive the chart is drawn without antialiasing, which costs most of an
  // update's time; once they have stopped for a moment it is drawn smooth again.
  Settle_.setSingleShot(true);
  Settle_.setInterval(kSettleMs);
  connect(&Settle_, &QTimer::timeout, this,
          [this] { ChartView_->setRenderHint(QPainter::Antialiasing, true); });
  ChartView_->setMinimumHeight(200);
  // The axis must be in the chart before BuildPlot attaches series to it. Until the first sweep
  // sets its own range it shows 0 to 1.
  XAxis_ = new QValueAxis(Chart_);
  const trace::AxisTicks none = trace::NiceTicks(0, 1, kSweptIntervals, true);
  SetTicks(XAxis_, none, none.Min, none.Max);
  Chart_->addAxis(XAxis_, Qt::AlignBottom);
  ChartUpdate_.setSingleShot(true);
  // Points that come within a frame are drawn by one update, however many there are; ShowPoints
  // starts this timer and UpdateChart stops it.
  ChartUpdate_.setInterval(kFrameMs);
  connect(&ChartUpdate_, &QTimer::timeout, this, &CExperimentWindow::UpdateChart);
  BuildPlot(Plots_[0], Qt::AlignLeft, QColor(0x1f, 0x77, 0xb4));
  BuildPlot(Plots_[1], Qt::AlignRight, QColor(0xd6, 0x27, 0x28));
}

// Builds one figure's plot: a line of means over a band between Upper and Lower. Those two series
// are not added to the chart themselves; they just bound the band. The plot gets a value axis of
// its own at side.
void CExperimentWindow::BuildPlot(Plot& plot, Qt::Alignment side, const QColor& color) {
  plot.Upper = new QLineSeries(Chart_);
  plot.Lower = new QLineSeries(Chart_);
  plot.Band = new QAreaSeries(plot.Upper, plot.Lower);
  QColor fill = color;
  fill.setAlpha(50);
  plot.Band->setBrush(fill);
  plot.Band->setPen(Qt::NoPen);
  plot.Mean = new QLineSeries(Chart_);
  plot.Mean->setPointsVisible(true);
  plot.Mean->setMarkerSize(7);
  plot.Mean->setColor(color);
  // The band goes in first, so that the line of means is drawn over it.
  Chart_->addSeries(plot.Band);
  Chart_->addSeries(plot.Mean);
  plot.Axis = new QValueAxis(Chart_);
  plot.Axis->setLinePenColor(color);
  Chart_->addAxis(plot.Axis, side);
  // attachAxis works for a series and an axis that are both in the chart, so this comes after
  // addSeries and addAxis.
  for (QAbstractSeries* s :
       {static_cast<QAbstractSeries*>(plot.Band), static_cast<QAbstractSeries*>(plot.Mean)}) {
    s->attachAxis(XAxis_);
    s->attachAxis(plot.Axis);
  }
  connect(plot.Mean, &QLineSeries::hovered, this, &CExperimentWindow::ShowTip);
}

// The swept parameter takes its values from the range, so its own field is shut; the other three
// are open unless a sweep runs. SetRunning calls this too, as both conditions decide together.
void CExperimentWindow::OnParamChanged() {
  const int p = ParamBox_->currentIndex();
  for (int i = 0; i < 4; ++i) {
    ParamEdits_[i]->setEnabled(i != p && !Running_);
  }
}

void CExperimentWindow::OnMetricChanged() {
  Plots_[0].Metric = MetricBox_->currentIndex();
  // The second box has "(none)" at 0, which gives -1, a plot that is not shown; index 3 gives
  // metric 2. The policies' plots follow the first box alone.
  Plots_[1].Metric = SecondMetricBox_->currentIndex() - 1;
  for (Plot& plot : PolicyPlots_) {
    plot.Metric = Plots_[0].Metric;
  }
  for (Plot* plot : AllPlots()) {
    Replot(*plot);
  }
  UpdateTitle();
}

// Rebuilds one plot from Points_ for its current metric. That makes a change of metric possible at
// any time, even during a sweep: the points taken so far are replayed here and later ones arrive
// through AddToPlot. Run calls it with Points_ empty, which just clears the plot.
void CExperimentWindow::Replot(Plot& plot) {
  plot.Mean->clear();
  plot.Upper->clear();
  plot.Lower->clear();
  plot.MeanPoints.clear();
  plot.UpperPoints.clear();
  plot.LowerPoints.clear();
  plot.Low = 0;
  plot.High = 0;
  // Either the two ordinary plots are shown or the policies' plots, not both: a plot with Choice
  // below 0 belongs to a sweep without policies, one with a choice to a sweep by policy.
  const bool shown = plot.Metric >= 0 && ByPolicy_ == (plot.Choice >= 0);
  plot.Mean->setVisible(shown);
  plot.Band->setVisible(shown);
  // The policies' plots share the first plot's axis.
  if (plot.Choice < 0) {
    // In a sweep by policy the first plot hides its series but keeps its axis, on which the
    // policies' series are drawn; the second plot's axis is hidden.
    const bool axis = plot.Metric >= 0 && (!ByPolicy_ || &plot == &Plots_[0]);
    plot.Axis->setVisible(axis);
    if (axis) {
      plot.Axis->setTitleText(MetricWords(plot.Metric));
    }
  }
  if (shown) {
    QString words = MetricWords(plot.Metric);
    if (plot.Choice >= 0) {
      const trace::SweepParam policy = Plan_.Grid.Axes[1].Param;
      const std::string_view name = policy == trace::SweepParam::Scheduler
                                        ? NameOf(static_cast<Scheduler>(plot.Choice))
                                        : NameOf(static_cast<FitRule>(plot.Choice));
      words = tr("%1: %2").arg(
          QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())), words);
    }
    plot.Mean->setName(tr("%1, mean").arg(words));
    plot.Band->setName(tr("%1, 95% interval").arg(words));
    for (const trace::PointSummary& p : Points_) {
      AddToPlot(plot, p);
    }
  }
  UpdateChart();
}

bool CExperimentWindow::Shows(const Plot& plot, const trace::PointSummary& point) const {
  if (plot.Choice < 0) {
    return !ByPolicy_;
  }
  // Choice holds the number of a scheduler or of a fit, depending on the second axis, so the
  // point's value must come from the matching part of its policy.
  const int value = Plan_.Grid.Axes[1].Param == trace::SweepParam::Scheduler
                        ? static_cast<int>(point.Policy.Sched)
                        : static_cast<int>(point.Policy.Fit);
  return value == plot.Choice;
}

std::vector<CExperimentWindow::Plot*> CExperimentWindow::AllPlots() {
  std::vector<Plot*> plots{&Plots_[0], &Plots_[1]};
  for (Plot& plot : PolicyPlots_) {
    plots.push_back(&plot);
  }
  return plots;
}

// Replaces the series per policy with those of the plan. Plan_, ByPolicy_ and the first plot's
// metric must be set before. The plots it leaves are empty; Run fills in their names through
// Replot.
void CExperimentWindow::BuildPolicyPlots() {
  for (Plot& plot : PolicyPlots_) {
    for (QAbstractSeries* series :
         {static_cast<QAbstractSeries*>(plot.Band), static_cast<QAbstractSeries*>(plot.Mean)}) {
      // removeSeries hands the series back to the caller, who must delete it. Upper and Lower go
      // after the band, which refers to them.
      Chart_->removeSeries(series);
      delete series;
    }
    delete plot.Upper;
    delete plot.Lower;
  }
  PolicyPlots_.clear();
  if (!ByPolicy_) {
    return;
  }
  const trace::SweepAxis& policy = Plan_.Grid.Axes[1];
  // Sized once, before the loop takes references and before AllPlots hands out pointers into the
  // vector. Such pointers last until the next call of this method.
  PolicyPlots_.resize(policy.Choices.size());
  for (std::size_t i = 0; i < PolicyPlots_.size(); ++i) {
    Plot& plot = PolicyPlots_[i];
    plot.Choice = static_cast<int>(policy.Choices[i]);
    plot.Metric = Plots_[0].Metric;
    // The colour goes by the place in the plan's list; a fifth choice would begin again with the
    // first colour.
    const QColor colour = kPolicyColours[i % std::size(kPolicyColours)];
    plot.Upper = new QLineSeries(Chart_);
    plot.Lower = new QLineSeries(Chart_);
    plot.Band = new QAreaSeries(plot.Upper, plot.Lower);
    QColor fill = colour;
    fill.setAlpha(40);
    plot.Band->setBrush(fill);
    plot.Band->setPen(Qt::NoPen);
    plot.Mean = new QLineSeries(Chart_);
    plot.Mean->setPointsVisible(true);
    plot.Mean->setMarkerSize(7);
    plot.Mean->setColor(colour);
    plot.Axis = Plots_[0].Axis;
    Chart_->addSeries(plot.Band);
    Chart_->addSeries(plot.Mean);
    for (QAbstractSeries* s :
         {static_cast<QAbstractSeries*>(plot.Band), static_cast<QAbstractSeries*>(plot.Mean)}) {
      s->attachAxis(XAxis_);
      s->attachAxis(plot.Axis);
    }
    connect(plot.Mean, &QLineSeries::hovered, this, &CExperimentWindow::ShowTip);
  }
}

// Adds the point to the plot's own lists and widens its range; nothing is drawn until UpdateChart
// hands the lists to the series. A point of another policy is passed over, so each policy's line
// has its own points alone.
void CExperimentWindow::AddToPlot(Plot& plot, const trace::PointSummary& point) {
  if (plot.Metric < 0 || !Shows(plot, point)) {
    return;
  }
  const double x = trace::SweepParamValue(point.Params, Plan_.Grid.Axes[0].Param);
  // The share has no interval: its band is the line itself.
  const trace::MetricSummary m = plot.Metric == kShareMetric
                                     ? trace::MetricSummary{point.OvercommittedShare, 0, 0}
                                     : point.Metrics[static_cast<std::size_t>(plot.Metric)];
  const bool first = plot.MeanPoints.isEmpty();
  // Every figure is a count or a share, never below 0, and so is its band.
  const double lower = std::max(0.0, m.Mean - m.Ci95);
  plot.MeanPoints.append({x, m.Mean});
  plot.UpperPoints.append({x, m.Mean + m.Ci95});
  plot.LowerPoints.append({x, lower});
  // The first point sets both bounds; comparing it with the 0 left by Replot would mix in a value
  // that no point has.
  plot.Low = first ? lower : std::min(plot.Low, lower);
  plot.High = first ? m.Mean + m.Ci95 : std::max(plot.High, m.Mean + m.Ci95);
}

// Scales the value axes and redraws every series from its plot's lists. Called by the timer while
// points arrive, and directly where the chart must be current at once: after Replot, at the end of
// a sweep and before an image is made.
void CExperimentWindow::UpdateChart() {
  // This update covers what a waiting one would have drawn.
  ChartUpdate_.stop();
  // An axis spans the highest of the plots on it.
  std::vector<std::pair<QValueAxis*, double>> highs;
  const std::vector<Plot*> plots = AllPlots();
  for (const Plot* plot : plots) {
    // Plots that share an axis are folded into one entry. With policies reaching 12, 30, 7 and 18
    // the axis is scaled for 30; the hidden first plot has no points and adds 0.
    const double high = plot->MeanPoints.isEmpty() ? 0 : plot->High;
    const auto at = std::find_if(highs.begin(), highs.end(),
                                 [&](const auto& h) { return h.first == plot->Axis; });
    if (at == highs.end()) {
      highs.emplace_back(plot->Axis, high);
    } else {
      at->second = std::max(at->second, high);
    }
  }
  for (const auto& [axis, high] : highs) {
    const trace::AxisTicks ticks = trace::NiceTicks(0, high, kValueIntervals, true);
    SetTicks(axis, ticks, ticks.Min, ticks.Max);
  }
  for (Plot* p : plots) {
    Plot& plot = *p;
    // One replace redraws a series once; an append of n points redraws it n times.
    plot.Mean->replace(plot.MeanPoints);
    plot.Upper->replace(plot.UpperPoints);
    plot.Lower->replace(plot.LowerPoints);
  }
}

void CExperimentWindow::ShowTip(const QPointF& at, bool entered) {
  if (!entered || Points_.empty()) {
    QToolTip::hideText();
    return;
  }
  // sender() tells which line was hovered, so this works as a slot of a series' signal and not as
  // a plain call. A line that matches no plot counts as the first plot's.
  const auto* series = qobject_cast<QLineSeries*>(sender());
  const Plot* hovered = &Plots_[0];
  for (Plot* plot : AllPlots()) {
    if (plot->Mean == series) {
      hovered = plot;
    }
  }
  const Plot& plot = *hovered;
  if (plot.Metric < 0) {
    return;
  }
  // The point of the plot nearest to the pointer along the swept parameter.
  const trace::SweepParam param = Plan_.Grid.Axes[0].Param;
  // The pointer may be between two points of the line. At 14, between 10 and 20, the distances are
  // 4 and 6 and the point at 10 is taken; on a tie the earlier row stays. Shows keeps the points
  // of other policies out.
  std::optional<std::size_t> nearest;
  for (std::size_t i = 0; i < Points_.size(); ++i) {
    const auto distance = [&](std::size_t k) {
      return std::abs(trace::SweepParamValue(Points_[k].Params, param) - at.x());
    };
    if (Shows(plot, Points_[i]) && (!nearest || distance(i) < distance(*nearest))) {
      nearest = i;
    }
  }
  if (!nearest) {
    return;
  }
  const std::size_t row = *nearest;
  const int runs = RunsColumn_;
  // Reads the figures back from the row's CSV text, so that the tip shows the same digits as the
  // table and the saved summary. The share is the row's last field.
  const QStringList fields =
      QString::fromLatin1(Rows_[row].data()).trimmed().split(QLatin1Char(','));
  // The summary's own figures: the row's mean, sd and ci95 of the metric, or its share.
  const QString& column = SweptTitle_;
  const QString name = MetricWords(plot.Metric);
  if (plot.Metric == kShareMetric) {
    QToolTip::showText(
        QCursor::pos(),
        tr("%1 = %2\n%3: %4\nruns: %5").arg(column, fields[0], name, fields.last(), fields[runs]),
        ChartView_);
    return;
  }
  // After the runs each metric has three fields: mean, sd and ci95. With runs in column 1, metric
  // 6 begins at 1 + 1 + 3 * 6 = 20 and takes fields 20 to 22.
  const int at0 = runs + 1 + 3 * plot.Metric;
  QToolTip::showText(QCursor::pos(),
                     tr("%1 = %2\n%3: mean %4, sd %5\n95% interval: %4 ± %6\nruns: %7")
                         .arg(column, fields[0], name, fields[at0], fields[at0 + 1],
                              fields[at0 + 2], fields[runs]),
                     ChartView_);
}

// Builds a plan from the fields, or stops at the first bad one with a message in error. On false,
// plan may be half filled, so Run reads into a local plan and leaves Plan_ alone until all is
// well.
bool CExperimentWindow::ReadPlan(trace::SweepPlan& plan, QString& error) const {
  auto read = [&](const ui::UIntSpinBox* edit, const QString& name, std::uint32_t& value) {
    const std::optional<std::uint32_t> v = ui::ParseUInt(edit->EnteredText());
    // The field keeps text set from code as it is, so both its form and its range have to be
    // checked here.
    if (!v || *v < edit->Minimum() || *v > edit->Maximum()) {
      error = tr("%1 must be a whole number from %2 to %3.")
                  .arg(name)
                  .arg(edit->Minimum())
                  .arg(edit->Maximum());
      return false;
    }
    value = *v;
    return true;
  };
  const int swept = ParamBox_->currentIndex();
  const QString names[] = {tr("Processes"), tr("Duration"), tr("Memory"), tr("Segment")};
  std::uint32_t from = 0;
  std::uint32_t to = 0;
  std::uint32_t step = 0;
  if (!read(FromEdit_, tr("From"), from) || !read(ToEdit_, tr("To"), to) ||
      !read(StepEdit_, tr("Step"), step)) {
    return false;
  }
  for (int i = 0; i < 4; ++i) {
    std::uint32_t value = 0;
    if (i != swept && !read(ParamEdits_[i], names[i], value)) {
      return false;
    }
    // The swept parameter's own field is shut and is not read, so a bad text in it blocks nothing;
    // the base gets the start of the range instead.
    plan.Base.*kParamSpecs[i].Member = i == swept ? from : value;
  }
  if (!read(SeedsEdit_, tr("Seeds"), plan.Seeds) ||
      !read(FirstSeedEdit_, tr("First seed"), plan.FirstSeed)) {
    return false;
  }
  // The runner's own check of the range.
  const std::string gridText = std::string(1, kParamSpecs[swept].Letter) + "=" +
                               std::to_string(from) + ":" + std::to_string(to) + ":" +
                               std::to_string(step) + PolicyListText(PolicyBox_->currentIndex());
  if (PolicyBox_->currentIndex() == kFits) {
    plan.Policy.Memory = MemoryRule::Sound; // a fit needs addresses
  }
  const trace::SweepGridResult grid = trace::ParseSweepGrid(gridText);
  const QString range = QString::fromStdString(grid.Part);
  switch (grid.Kind) {
  case trace::SweepGridError::None:
    break;
  case trace::SweepGridError::Empty:
    error = tr("The range %1 is empty: from must not be greater than to.").arg(range);
    return false;
  case trace::SweepGridError::OutOfRange:
    error = tr("The range %1 goes beyond the values of %2, %3 to %4.")
                .arg(range, names[swept])
                .arg(grid.Min)
                .arg(grid.Max);
    return false;
  case trace::SweepGridError::TooManyPoints:
    error = tr("The range %1 has %2 points; a sweep may have %3 at most.")
                .arg(range)
                .arg(grid.Points)
                .arg(trace::kMaxSweepPoints);
    return false;
  default:
    error = tr("The range %1 cannot be swept.").arg(range);
    return false;
  }
  plan.Grid = grid.Grid;
  return true;
}

// Works from the fields as they stand, not from Plan_; empty when they give no valid plan.
QString CExperimentWindow::CommandArguments() const {
  trace::SweepPlan plan;
  QString error;
  if (!ReadPlan(plan, error)) {
    return {};
  }
  const trace::SweepAxis& a = plan.Grid.Axes[0];
  const int policy = PolicyBox_->currentIndex();
  // The ten single values fill the markers from %1 up, and the last call fills %11 and %12
  // together. %11 joins the range directly because the policy text brings its own comma, as in
  // "10:200:10,fit=first,next,best,worst". The swept parameter has its plain option too, with the
  // start of the range as its value.
  return QStringLiteral("--sweep %1=%2:%3:%4%11 --seeds %5 --seed %6 -n %7 -d %8 -m %9 -s %10%12")
      .arg(QChar::fromLatin1(trace::SweepParamLetter(a.Param)))
      .arg(a.From)
      .arg(a.To)
      .arg(a.Step)
      .arg(plan.Seeds)
      .arg(plan.FirstSeed)
      .arg(plan.Base.ProcessCount)
      .arg(plan.Base.MaxDuration)
      .arg(plan.Base.MemorySize)
      .arg(plan.Base.MaxSegmentSize)
      .arg(QString::fromStdString(PolicyListText(policy)),
           policy == kFits ? QStringLiteral(" --memory-model sound") : QString());
}

void CExperimentWindow::Run() {
  if (Running_) {
    return;
  }
  trace::SweepPlan plan;
  QString error;
  if (!ReadPlan(plan, error)) {
    MessageBoxes_(this, QMessageBox::Warning, error);
    return;
  }
  // Assigning to a std::thread that is still joinable ends the program, and the state cleared
  // below must not be in use. It comes after ReadPlan, so a bad field leaves the last results
  // untouched.
  StopWorker();
  SaveSettings();
  Plan_ = plan;
  Points_.clear();
  Rows_.clear();
  {
    const std::lock_guard lock(InboxMutex_);
    Inbox_.clear(); // the worker is stopped
  }
  // Set before the header, the plots and the rows are made, all of which depend on it; so does the
  // choice of plots in Replot.
  ByPolicy_ = Plan_.Grid.Axes.size() > 1 && trace::IsPolicyParam(Plan_.Grid.Axes[1].Param);
  Models_ = trace::SweepShowsModels(Plan_);
  const std::string header = trace::SweepSummaryCsvHeader(Plan_.Grid, trace::kRfc4180Csv, Models_);
  Model_->SetHeader(header);
  // Looked up by name because the columns before it vary with the grid and with Models_; ShowTip
  // counts its fields from here.
  RunsColumn_ = static_cast<int>(QString::fromStdString(header)
                                     .trimmed()
                                     .split(QLatin1Char(','))
                                     .indexOf(QStringLiteral("runs")));
  BuildPolicyPlots();
  const trace::SweepAxis& axis = Plan_.Grid.Axes[0];
  // A copy: the box can be changed after the sweep, while the chart and its tips still speak of
  // this one.
  SweptTitle_ = ParamBox_->currentText();
  XAxis_->setTitleText(SweptTitle_);
  // The axis ends at the last value played, which can lie below the end asked for: 10 to 25 in
  // steps of 10 stops at 20.
  SetTicks(XAxis_, trace::SweptTicks(axis.From, axis.Step, axis.Count(), kSweptIntervals),
           axis.From, axis.Value(axis.Count() - 1));
  for (Plot* plot : AllPlots()) {
    Replot(*plot);
  }
  UpdateTitle();
  Progress_->setValue(0);
  // Lowered before the thread starts, since StopWorker or an idle Cancel may have left it raised.
  // The new generation makes queued progress and endings of the last sweep void.
  CancelFlag_ = false;
  const unsigned generation = ++Generation_;
  SetRunning(true);
  StatusLabel_->setText(tr("Playing %1 runs...").arg(Plan_.RunCount()));
  // The worker gets its own copy of the plan and touches no widget: what it has to show goes to
  // the window's thread as queued calls.
  Worker_ = std::thread([this, generation, plan = Plan_] {
    // A take posted by an earlier sweep finds this one's points, which it may show.
    WindowSink sink(
        this, InboxMutex_, Inbox_, [this] { TakeInbox(); },
        [this, generation](std::uint64_t runs) { ShowProgress(generation, runs); });
    bool completed = false;
    QString failure;
    try {
      // hardware_concurrency may answer 0 when the number is not known; the sweep needs at least
      // one job.
      const unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
      completed = trace::PlaySweep(plan, {.Jobs = jobs, .Cancel = &CancelFlag_}, sink);
    } catch (const std::bad_alloc&) {
      failure = tr("Out of memory.");
    }
    QMetaObject::invokeMethod(
        this, [this, generation, completed, failure] { Finished(generation, completed, failure); },
        Qt::QueuedConnection);
  });
}

// Just asks. The sweep is over when Finished arrives, and the points that come until then are
// kept.
void CExperimentWindow::Cancel() {
  CancelFlag_ = true;
}

// Blocks the window's thread until the worker returns. That cannot lock up through the sink, whose
// calls to the window are queued and not waited for, but InboxMutex_ must not be held here, as a
// point on its way in needs it.
void CExperimentWindow::StopWorker() {
  if (Worker_.joinable()) {
    CancelFlag_ = true;
    Worker_.join();
  }
}

void CExperimentWindow::TakeInbox() {
  std::vector<trace::PointSummary> points;
  {
    const std::lock_guard lock(InboxMutex_);
    // The swap keeps the lock short: the engine can go on adding points while the rows and plots
    // are made from the taken ones.
    points.swap(Inbox_);
  }
  ShowPoints(points);
}

// Keeps Points_, Rows_, the plots and the table in step: each point gets the same index in Points_
// and Rows_, and the table gets the batch as one insertion. An empty batch is normal, from a take
// that came too late.
void CExperimentWindow::ShowPoints(const std::vector<trace::PointSummary>& points) {
  if (points.empty()) {
    return;
  }
  const std::size_t first = Rows_.size();
  for (const trace::PointSummary& point : points) {
    std::string row;
    trace::AppendSweepSummaryCsvRow(row, Plan_.Grid, point, trace::kRfc4180Csv, Models_);
    Points_.push_back(point);
    Rows_.push_back(std::move(row));
    for (Plot* plot : AllPlots()) {
      AddToPlot(*plot, point);
    }
  }
  Model_->AddRows(Rows_, first);
  // The running timer is left alone, so a steady stream of points cannot put the update off.
  // Settle_ is the opposite: each batch starts it afresh, and it fires once the points have
  // stopped.
  if (!ChartUpdate_.isActive()) {
    ChartUpdate_.start();
  }
  ChartView_->setRenderHint(QPainter::Antialiasing, false);
  Settle_.start();
}

void CExperimentWindow::ShowProgress(unsigned generation, std::uint64_t runs) {
  if (generation != Generation_ || !Running_) {
    return;
  }
  // At least 1, so that the division holds. With 500 of 2000 runs played the bar stands at 500 *
  // 1000 / 2000 = 250.
  const std::uint64_t total = std::max<std::uint64_t>(1, Plan_.RunCount());
  Progress_->setValue(static_cast<int>(runs * kProgressSteps / total));
}

// Ends the sweep on the window's thread. The worker posts this as its last act, so the join is
// short. The inbox is emptied before the status is written, so that the count has the last points
// in it.
void CExperimentWindow::Finished(unsigned generation, bool completed, const QString& failure) {
  if (generation != Generation_) {
    return;
  }
  if (Worker_.joinable()) {
    Worker_.join(); // it has nothing left to do
  }
  TakeInbox();
  UpdateChart();
  SetRunning(false);
  // The last reports of progress may have been dropped for coming too fast, which would leave the
  // bar short of its end.
  if (completed) {
    Progress_->setValue(kProgressSteps);
  }
  StatusLabel_->setText(completed ? tr("%n point(s) done", nullptr, PointCount())
                                  : tr("Cancelled after %n point(s)", nullptr, PointCount()));
  // Shown last: the box runs its own event loop, and by then the window is ready for another
  // sweep.
  if (!failure.isEmpty()) {
    MessageBoxes_(this, QMessageBox::Critical, failure);
  }
}

void CExperimentWindow::SetRunning(bool running) {
  Running_ = running;
  RunButton_->setEnabled(!running);
  CancelButton_->setEnabled(running);
  // The boxes for the plotted figures are left out on purpose, since Replot can change them during
  // a sweep. The four parameter fields are left to OnParamChanged, which needs the new Running_.
  for (QWidget* w : std::initializer_list<QWidget*>{ParamBox_, FromEdit_, ToEdit_, StepEdit_,
                                                    SeedsEdit_, FirstSeedEdit_, PolicyBox_}) {
    w->setEnabled(!running);
  }
  OnParamChanged();
}

void CExperimentWindow::SetParams(const SimParams& params) {
  // During a sweep the fields stay as they are and the new values are dropped.
  if (Running_) {
    return;
  }
  for (std::size_t i = 0; i < 4; ++i) {
    ParamEdits_[i]->SetValue(params.*kParamSpecs[i].Member);
  }
}

std::string CExperimentWindow::SummaryCsv(const trace::CsvDialect& dialect) const {
  if (Plan_.Grid.Axes.empty()) {
    return {};
  }
  std::string csv = trace::SweepSummaryCsvHeader(Plan_.Grid, dialect, Models_);
  // Rows_ holds the records in this dialect, so they are joined as they are; another dialect needs
  // each record written anew from Points_.
  if (dialect == trace::kRfc4180Csv) {
    for (const std::string& row : Rows_) {
      csv += row;
    }
    return csv;
  }
  for (const trace::PointSummary& point : Points_) {
    trace::AppendSweepSummaryCsvRow(csv, Plan_.Grid, point, dialect, Models_);
  }
  return csv;
}

QByteArray CExperimentWindow::ChartImage(bool svg) {
  // Draws points that still wait for the timer, so that the image has all of them.
  UpdateChart();
  // The chart is laid out at the image's size for the time of the drawing, and given back
  // its size on the screen before the view paints again.
  const QSizeF shown = Chart_->size();
  Chart_->resize(kImageSize);
  // Without this the new size would reach the chart's parts at a later event, after the image was
  // drawn.
  Chart_->layout()->activate();
  const QRectF source(Chart_->pos(), QSizeF(kImageSize));
  const QRectF target(QPointF(0, 0), QSizeF(kImageSize));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (svg) {
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(kImageSize);
    generator.setViewBox(QRect(QPoint(0, 0), kImageSize));
    generator.setTitle(ChartTitle());
    // Declared after the generator and so destroyed before it, which finishes the drawing while
    // its device is still there.
    QPainter painter(&generator);
    Chart_->scene()->render(&painter, target, source);
  } else {
    QImage image(kImageSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      Chart_->scene()->render(&painter, target, source);
    }
    image.save(&buffer, "PNG");
  }
  Chart_->resize(shown);
  Chart_->layout()->activate();
  return bytes;
}

// Names the file after the sweep in Plan_, which is the one shown. A sweep over 10 to 200 by 10
// with 100 seeds from 1 gives, after the parameter's letter, "10-200-10-seeds100-from1-" and the
// suffix.
QString CExperimentWindow::SuggestedPath(const QString& suffix) const {
  if (Plan_.Grid.Axes.empty()) {
    return QDir::current().absoluteFilePath(QStringLiteral("vorlik-sweep-%1").arg(suffix));
  }
  const trace::SweepAxis& a = Plan_.Grid.Axes[0];
  return QDir::current().absoluteFilePath(
      QStringLiteral("vorlik-sweep-%1%2-%3-%4-seeds%5-from%6-%7")
          .arg(QChar::fromLatin1(trace::SweepParamLetter(a.Param)))
          .arg(a.From)
          .arg(a.To)
          .arg(a.Step)
          .arg(Plan_.Seeds)
          .arg(Plan_.FirstSeed)
          .arg(suffix));
}

void CExperimentWindow::SaveExport(
    const QString& caption, const QString& suffix, const QString& filter,
    const std::function<QByteArray(const QString& path, int filter)>& bytes) {
  if (Points_.empty()) {
    MessageBoxes_(this, QMessageBox::Information,
                  tr("There is nothing to save yet: run a sweep first."));
    return;
  }
  const QString path = ui::SaveExport(this, SaveDialog_, MessageBoxes_, caption,
                                      SuggestedPath(suffix), filter, bytes);
  // Cancelled, refused or failed; for the last two a message has been shown already, so the status
  // keeps its text.
  if (path.isEmpty()) {
    return;
  }
  StatusLabel_->setText(tr("Saved %1").arg(QDir::toNativeSeparators(path)));
}

void CExperimentWindow::ExportSummary() {
  SaveExport(tr("Save the summary"), QStringLiteral("summary.csv"), ui::CsvFilters(),
             [this](const QString&, int filter) {
               const std::string csv = SummaryCsv(ui::CsvDialectOf(filter));
               // Copies the bytes, as csv ends with this call.
               return QByteArray(csv.data(), static_cast<qsizetype>(csv.size()));
             });
}

void CExperimentWindow::ExportChart() {
  SaveExport(tr("Save the chart"), QStringLiteral("chart.png"), tr("Images (*.png *.svg)"),
             [this](const QString& path, int) {
               // The name decides the format, in either case: "Chart.SVG" gives an SVG. Any other
               // ending shows a message and returns a null array, which ui::SaveExport takes as a
               // refusal.
               const QString suffix = QFileInfo(path).suffix().toLower();
               if (suffix != QLatin1String("png") && suffix != QLatin1String("svg")) {
                 MessageBoxes_(this, QMessageBox::Warning,
                               tr("Please choose a name that ends in .png or .svg: %1")
                                   .arg(QDir::toNativeSeparators(path)));
                 return QByteArray();
               }
               return ChartImage(suffix == QLatin1String("svg"));
             });
}

// Called when a sweep starts and when the window closes. The fields are stored as typed, valid or
// not, since RestoreSettings checks them. The four parameters and the first seed are not stored.
void CExperimentWindow::SaveSettings() const {
  QSettings settings = Settings();
  settings.setValue(QStringLiteral("experiment/geometry"), saveGeometry());
  settings.setValue(QStringLiteral("experiment/splitter"), Splitter_->saveState());
  settings.setValue(QStringLiteral("experiment/param"), ParamBox_->currentIndex());
  settings.setValue(QStringLiteral("experiment/from"), FromEdit_->EnteredText());
  settings.setValue(QStringLiteral("experiment/to"), ToEdit_->EnteredText());
  settings.setValue(QStringLiteral("experiment/step"), StepEdit_->EnteredText());
  settings.setValue(QStringLiteral("experiment/seeds"), SeedsEdit_->EnteredText());
  settings.setValue(QStringLiteral("experiment/metric"), MetricBox_->currentIndex());
  settings.setValue(QStringLiteral("experiment/policy"), PolicyBox_->currentIndex());
  settings.setValue(QStringLiteral("experiment/secondMetric"), SecondMetricBox_->currentIndex());
}

void CExperimentWindow::RestoreSettings() {
  QSettings settings = Settings();
  const QRect available = screen()->availableGeometry();
  const QMargins frame = ui::FrameMargins(*this);
  // Fails on a first start, when there are no stored bytes; the first size is then used, cut to
  // the screen.
  if (restoreGeometry(settings.value(QStringLiteral("experiment/geometry")).toByteArray())) {
    // The screen may be smaller now than where the size was left.
    setGeometry(ui::FitOnScreen(geometry() + frame, available) - frame);
    Placed_ = true;
  } else {
    resize(ui::FitSize(kFirstSize, available - frame));
  }
  Splitter_->restoreState(settings.value(QStringLiteral("experiment/splitter")).toByteArray());
  auto restoreIndex = [&](QComboBox* box, const char* key) {
    const int i = settings.value(QLatin1String(key), box->currentIndex()).toInt();
    // A stored index may not suit the present list; the box then keeps its choice. A missing key
    // gives the current index and changes nothing.
    if (i >= 0 && i < box->count()) {
      box->setCurrentIndex(i);
    }
  };
  restoreIndex(ParamBox_, "experiment/param");
  restoreIndex(MetricBox_, "experiment/metric");
  restoreIndex(PolicyBox_, "experiment/policy");
  restoreIndex(SecondMetricBox_, "experiment/secondMetric");
  auto restoreField = [&](ui::UIntSpinBox* edit, const char* key) {
    // A missing key reads as an empty text, which ParseUInt rejects, so the field keeps the value
    // from BuildControls.
    const std::optional<std::uint32_t> v =
        ui::ParseUInt(settings.value(QLatin1String(key)).toString());
    if (v && *v >= edit->Minimum() && *v <= edit->Maximum()) {
      edit->SetValue(*v);
    }
  };
  restoreField(FromEdit_, "experiment/from");
  restoreField(ToEdit_, "experiment/to");
  restoreField(StepEdit_, "experiment/step");
  restoreField(SeedsEdit_, "experiment/seeds");
}

void CExperimentWindow::PlaceBeside(QWidget& main) {
  // A place restored from the settings or given earlier is kept, unless CoversEntirely holds for
  // this window's frame and main's.
  if (Placed_ && !ui::CoversEntirely(geometry() + ui::FrameMargins(*this), main.frameGeometry())) {
    return;
  }
  // No narrower than the content, with room for a scroll bar beside it.
  ui::PlaceWindowBeside(*this, main,
                        Scroll_->widget()->minimumSizeHint().width() +
                            style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  Placed_ = true;
}

void CExperimentWindow::closeEvent(QCloseEvent* event) {
  // Does not wait for the worker: the sweep winds down by itself, and the destructor joins it if
  // it is still at work then.
  Cancel();
  SaveSettings();
  QMainWindow::closeEvent(event);
}

} // namespace vorlik
