/*
 * Shows one run at a time in linked views: a timeline, a filtered event table, memory maps, an
 * explanation pane and statistics. ShowRun() takes a run in, shares it read-only with the models
 * and views and selects the first shown event. From then on Selection_ holds the current event:
 * table, step keys, play and find write to it, and OnSelectionChanged() brings the other panes
 * into line, with Syncing_ keeping the table from answering back. Mask_ holds what a quiz hides,
 * and ShowOpenedTrace() goes through ShowRun() before it adjusts the header for a file.
 */
#include "ui/explorer/CRunExplorer.h"

#include "ui/explorer/CQuizPane.h"
#include "ui/explorer/CWhyPane.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <iterator>

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "explore/ExportNames.h"
#include "explore/Stepper.h"
#include "handout/HandoutPdf.h"
#include "trace/Summary.h"
#include "trace/EventFields.h"
#include "ui/CModelDialog.h"
#include "ui/explorer/AddressMapView.h"
#include "ui/explorer/CCompareWindow.h"
#include "ui/explorer/CHelpWindow.h"
#include "ui/explorer/EventTableModel.h"
#include "ui/explorer/EventTableView.h"
#include "ui/explorer/ExplorerExports.h"
#include "ui/explorer/ExplorerPlacement.h"
#include "ui/explorer/ExplorerStepper.h"
#include "ui/explorer/ExplorerTexts.h"
#include "ui/explorer/KindNames.h"
#include "ui/explorer/LabelHolder.h"
#include "ui/explorer/MemoryMapView.h"
#include "ui/explorer/StatsTableModel.h"
#include "ui/explorer/StepControls.h"
#include "ui/explorer/TimelineStyle.h"
#include "ui/explorer/TimelineView.h"

namespace vorlik {

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString Latin1(std::string_view s) {
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

using explore::kDefaultPlaySpeed;
using explore::kPlaySpeeds;

// Replaces a speed that is not in the list by the default. A stored setting that is no number
// arrives as 0, which must not reach the division in SetPlaySpeed().
int OfferedSpeed(int eventsPerSecond) {
  return std::find(std::begin(kPlaySpeeds), std::end(kPlaySpeeds), eventsPerSecond) !=
                 std::end(kPlaySpeeds)
             ? eventsPerSecond
             : kDefaultPlaySpeed;
}

// QSettings can be neither copied nor moved, so the object has to be built in the return statement
// itself. Readers and writers in this file go through here and so share one store.
QSettings Settings() {
  return QSettings(QStringLiteral("vorlik"), QStringLiteral("vorlik"));
}

QString FromStd(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Copies the bytes, so the caller may pass a temporary string, as the export functions do.
QByteArray Bytes(const std::string& s) {
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

/// A count as tr()'s %n takes it.
int Count(std::uint32_t n) {
  // Clamps instead of converting straight away: 3000000000 becomes 2147483647, where a plain cast
  // would give a negative count.
  return static_cast<int>(std::min<std::uint32_t>(n, std::numeric_limits<int>::max()));
}

QLabel* Title(const QString& text, QWidget* buddy = nullptr) {
  auto* label = new QLabel(text);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  if (buddy != nullptr) {
    label->setBuddy(buddy);
  }
  return label;
}

/// content in a frameless scroll area: on a screen smaller than the views' least sizes the
/// window still fits, and its content scrolls.
QScrollArea* ScrollWhenSmall(QWidget* content) {
  auto* scroll = new QScrollArea;
  scroll->setObjectName("contentScroll");
  scroll->setFrameShape(QFrame::NoFrame);
  // Without focus the area takes no arrow or page keys, which step through the events here.
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidgetResizable(true);
  scroll->setWidget(content);
  return scroll;
}

/// Keeps a word-wrapped label at least as tall as its text needs at its width: a splitter
/// does not ask its panels' layouts for heights that follow the width.
class WholeHeight : public QObject {
public:
  using QObject::QObject;

protected:
  // Install it on a QLabel alone, since the cast is unchecked. Returning false lets the label
  // handle the resize itself. The new minimum height may cause another resize, but it depends on
  // the width alone, so the second pass sets the same value and the loop ends.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      auto* label = static_cast<QLabel*>(watched);
      label->setMinimumHeight(label->heightForWidth(label->width()));
    }
    return false;
  }
};

} // namespace

// The order of the steps matters. BuildEventsPanel() makes Stepper_ and StepControls_, which the
// status bar and BuildActions() use. SetPlaySpeed() needs the speed box from that panel and the
// action group from BuildActions(). RestoreSettings() runs after the default sizes, so that stored
// ones win.
CRunExplorer::CRunExplorer(QWidget* parent)
    : QMainWindow(parent, Qt::Window), MessageBoxes_(ui::ShowMessageBox),
      SaveDialog_(ui::AskSaveFileName), OpenDialog_(ui::AskOpenFileName),
      Stack_(new QStackedWidget(this)), Placeholder_(new QLabel(Stack_)) {
  setObjectName("runExplorer");
  setWindowTitle(tr("Vorlik run explorer"));
  setWindowIcon(QIcon(QStringLiteral(":/vorlik/vorlik.svg")));
  // Closing just hides the window, so the run, the selection and the filters are still there when
  // it is shown again.
  setAttribute(Qt::WA_DeleteOnClose, false);

  Stack_->setObjectName("pages");
  Placeholder_->setObjectName("placeholder");
  Placeholder_->setAlignment(Qt::AlignCenter);
  Placeholder_->setWordWrap(true);
  Placeholder_->setMargin(24);
  Placeholder_->setText(
      tr("No run yet.\n\nEnter the four numbers in the main window and press Start (or Enter "
         "there): this window then shows the run, and every run after it.\n\nOr open a "
         "trace that vorlik-cli --events or the web page saved: File > Open (%1).")
          .arg(QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText)));
  // This is page 0. The scroll area added further down becomes page 1, the index ShowRun()
  // switches to.
  Stack_->addWidget(Placeholder_);

  auto* content = new QWidget(Stack_);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(6, 6, 6, 0);
  layout->addWidget(BuildHeader());

  Timeline_ = new ui::TimelineView(Selection_, content);
  MainSplitter_ = new QSplitter(Qt::Vertical, content);
  MainSplitter_->setObjectName("mainSplitter");
  LowerSplitter_ = new QSplitter(Qt::Horizontal, MainSplitter_);
  LowerSplitter_->setObjectName("lowerSplitter");
  MainSplitter_->addWidget(Timeline_);
  MainSplitter_->addWidget(LowerSplitter_);
  LowerSplitter_->addWidget(BuildEventsPanel());
  LowerSplitter_->addWidget(BuildSidePanel());
  MainSplitter_->setStretchFactor(0, 2);
  MainSplitter_->setStretchFactor(1, 3);
  LowerSplitter_->setStretchFactor(0, 3);
  LowerSplitter_->setStretchFactor(1, 2);
  layout->addWidget(MainSplitter_, 1);
  Stack_->addWidget(ScrollWhenSmall(content));
  setCentralWidget(Stack_);

  StatusLabel_ = new QLabel;
  StatusLabel_->setObjectName("status");
  // The step controls stand under the table, at the left of the status bar, which is there
  // anyway: they take no height from the views. Each step says its event in the status: the
  // text alone is repainted, nothing laid out again, and its size is not even asked (the
  // status takes the width the step controls leave, one line high).
  statusBar()->addWidget(StepControls_);
  statusBar()->addWidget(new ui::LabelHolder(StatusLabel_, ui::LabelHolder::Hints::Steady), 1);

  BuildActions();
  // These actions wait for a run; ShowRun() enables them.
  for (QAction* action : RunActions_) {
    action->setEnabled(false);
  }

  connect(&Selection_, &ui::ExplorerSelection::Changed, this, &CRunExplorer::OnSelectionChanged);
  connect(&Player_, &QTimer::timeout, this, &CRunExplorer::PlayStep);
  SetPlaySpeed(PlaySpeed_);

  // The available area is reduced by the window frame first, because resize() sets the size
  // without the frame.
  resize(ui::FitSize(QSize(1200, 860), screen()->availableGeometry() - FrameMargins()));
  MainSplitter_->setSizes({400, 460});
  LowerSplitter_->setSizes({720, 480});
  SideSplitter_->setSizes({240, 300});
  RestoreSettings();

  // The opener reports through these callbacks: a trace that was read goes to ShowOpenedTrace(), a
  // refused file to a message box, and the outcome is passed on as a signal. They capture this
  // window, which is also the opener's parent.
  Opener_ = new ui::TraceOpener(this);
  Opener_->Shown = [this](ui::OpenedTrace opened) { ShowOpenedTrace(std::move(opened)); };
  Opener_->Refused = [this](const QString& message) {
    MessageBoxes_(
        this, QMessageBox::Warning,
        tr("This file cannot be shown: it is not a trace that Vorlik writes.\n\n%1").arg(message));
  };
  Opener_->Finished = [this](bool accepted) { Q_EMIT TraceOpenFinished(accepted); };
}

// Covers a window that is destroyed without being closed first; closeEvent() stores the same
// values.
CRunExplorer::~CRunExplorer() {
  SaveSettings();
}

// Builds a grid of four rows: the run and its parameters, the replay command, the note, and the
// save failure. Columns 1 and 3 share spare width equally, so the command and the costs grow
// together. The labels stay empty until ShowHeader() fills them.
QWidget* CRunExplorer::BuildHeader() {
  auto* header = new QWidget;
  auto* grid = new QGridLayout(header);
  grid->setContentsMargins(0, 0, 0, 0);
  HeaderLabel_ = Title(QString());
  HeaderLabel_->setObjectName("runLabel");
  ParamsLabel_ = new QLabel;
  ParamsLabel_->setObjectName("paramsLabel");
  NoteLabel_ = new QLabel;
  NoteLabel_->setObjectName("noteLabel");
  NoteLabel_->setWordWrap(true);
  NoteLabel_->hide();
  CommandEdit_ = new QLineEdit;
  CommandEdit_->setObjectName("replayCommand");
  CommandEdit_->setReadOnly(true);
  // The stepping keys belong to the views; the command is for the mouse and the Copy button.
  CommandEdit_->setFocusPolicy(Qt::ClickFocus);
  auto* copy = new QPushButton(tr("&Copy"));
  copy->setObjectName("copyButton");
  copy->setToolTip(tr("Copy the command that replays this run"));
  connect(copy, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(CommandEdit_->text()); });
  auto* replay = new QLabel(tr("&Replay:"));
  replay->setBuddy(CommandEdit_);

  grid->addWidget(HeaderLabel_, 0, 0);
  grid->addWidget(ParamsLabel_, 0, 1, 1, 2);
  grid->addWidget(replay, 1, 0);
  grid->addWidget(CommandEdit_, 1, 1);
  grid->addWidget(copy, 1, 2);
  grid->addWidget(NoteLabel_, 2, 0, 1, 4);
  grid->addWidget(BuildSaveLabel(), 3, 0, 1, 4);
  // The quantum and the costs stand beside the first two rows, in their two lines, so that
  // the header is no taller; on a narrow window they are cut, and the tooltip has them too.
  CostsLabel_ = new QLabel;
  CostsLabel_->setObjectName("costsLabel");
  CostsLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // An ignored width keeps a long text of costs from raising the least width of the whole window.
  CostsLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  grid->addWidget(CostsLabel_, 0, 3, 2, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  return header;
}

QLabel* CRunExplorer::BuildSaveLabel() {
  SaveLabel_ = new QLabel;
  SaveLabel_->setObjectName("saveLabel");
  SaveLabel_->setWordWrap(true);
  SaveLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  SaveLabel_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
  SaveLabel_->hide();
  return SaveLabel_;
}

// Call it after ShowRun() for the run concerned, because ShowHeader() hides the label again
// whenever a run is shown.
void CRunExplorer::ShowSaveFailure(const QString& why) {
  SaveLabel_->setText(tr("This run was not saved: %1").arg(why));
  SaveLabel_->show();
}

// Builds the filter row and the table on a chain of models: EventModel_ holds the run's events,
// EventFilter_ drops the rows that fail the filters, and the table shows what is left. Row numbers
// of the table therefore have to be mapped to the source before they can serve as event indexes.
QWidget* CRunExplorer::BuildEventsPanel() {
  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* filters = new QHBoxLayout;
  ProcessFilter_ = new QComboBox;
  ProcessFilter_->setObjectName("processFilter");
  KindFilter_ = new QComboBox;
  KindFilter_->setObjectName("kindFilter");
  FindEdit_ = new QLineEdit;
  FindEdit_->setObjectName("findEdit");
  FindEdit_->setClearButtonEnabled(true);
  FindEdit_->setPlaceholderText(
      tr("Find in the lines (%1)")
          .arg(QKeySequence(QKeySequence::Find).toString(QKeySequence::NativeText)));
  SpeedBox_ = new QComboBox;
  SpeedBox_->setObjectName("speedBox");
  for (const int speed : kPlaySpeeds) {
    SpeedBox_->addItem(tr("%1 events/s").arg(speed), speed);
  }
  auto* processLabel = new QLabel(tr("&Process:"));
  processLabel->setBuddy(ProcessFilter_);
  auto* kindLabel = new QLabel(tr("&Kind:"));
  kindLabel->setBuddy(KindFilter_);
  auto* speedLabel = new QLabel(tr("Pla&y speed:"));
  speedLabel->setBuddy(SpeedBox_);
  filters->addWidget(Title(tr("Events")));
  filters->addSpacing(8);
  filters->addWidget(processLabel);
  filters->addWidget(ProcessFilter_);
  filters->addWidget(kindLabel);
  filters->addWidget(KindFilter_);
  filters->addWidget(FindEdit_, 1);
  filters->addWidget(speedLabel);
  filters->addWidget(SpeedBox_);
  layout->addLayout(filters);

  EventModel_ = new ui::EventTableModel(this);
  EventFilter_ = new ui::EventFilterModel(this);
  EventFilter_->setSourceModel(EventModel_);
  // It walks the filter model and not the run, so steps, play and find visit the events that pass
  // the filters.
  Stepper_ = std::make_unique<ui::ExplorerStepper>(*EventFilter_);
  EventTable_ = new ui::EventTableView;
  EventTable_->setObjectName("eventTable");
  EventTable_->setModel(EventFilter_);
  EventTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
  EventTable_->setSelectionMode(QAbstractItemView::SingleSelection);
  EventTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  EventTable_->setWordWrap(false);
  EventTable_->setAlternatingRowColors(true);
  EventTable_->verticalHeader()->hide();
  EventTable_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // One fixed height for the rows saves measuring them: a font 16 pixels high gives rows of 20.
  EventTable_->verticalHeader()->setDefaultSectionSize(EventTable_->fontMetrics().height() + 4);
  EventTable_->horizontalHeader()->setStretchLastSection(true);
  // The English lines get a fixed width; the Russian ones take the rest.
  EventTable_->setColumnWidth(ui::EventTableModel::English,
                              46 * EventTable_->fontMetrics().horizontalAdvance(QLatin1Char('0')) +
                                  12);
  // Takes over the width of the English column, so it has to come after that width is set.
  FitEventColumns();
  layout->addWidget(EventTable_, 1);
  StepControls_ = new ui::StepControls(*Stepper_);
  connect(StepControls_, &ui::StepControls::EventChosen, this,
          [this](std::size_t event) { Selection_.Select(event); });

  // setModel() gives the table a new selection model, so this connection must be made after it.
  connect(EventTable_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &CRunExplorer::OnTableCurrentChanged);
  // These signals also fire when the code changes the index, which is why FillFilters() blocks
  // them while it refills the boxes.
  connect(ProcessFilter_, &QComboBox::currentIndexChanged, this, &CRunExplorer::ApplyFilters);
  connect(KindFilter_, &QComboBox::currentIndexChanged, this, &CRunExplorer::ApplyFilters);
  connect(FindEdit_, &QLineEdit::returnPressed, this, [this] { FindNext(true); });
  // activated reports choices of the user and not changes made by the code, so setCurrentIndex()
  // in SetPlaySpeed() does not lead back here.
  connect(SpeedBox_, &QComboBox::activated, this,
          [this](int index) { SetPlaySpeed(SpeedBox_->itemData(index).toInt()); });
  return panel;
}

QWidget* CRunExplorer::BuildSidePanel() {
  SideSplitter_ = new QSplitter(Qt::Vertical);
  SideSplitter_->setObjectName("sideSplitter");

  auto* mapPanel = new QWidget;
  auto* mapLayout = new QVBoxLayout(mapPanel);
  mapLayout->setContentsMargins(0, 0, 0, 0);
  mapLayout->addWidget(Title(tr("Memory map at the selected event")));
  // A memory with addresses shows them above the segment tables.
  AddressMap_ = new ui::AddressMapView;
  // Stays hidden until ShowAddresses() finds a run whose memory has addresses.
  AddressMap_->hide();
  mapLayout->addWidget(AddressMap_);
  MemoryMap_ = new ui::MemoryMapView;
  auto* scroll = new QScrollArea;
  scroll->setWidget(MemoryMap_);
  scroll->setWidgetResizable(true);
  mapLayout->addWidget(scroll, 1);
  SideSplitter_->addWidget(mapPanel);
  WhyPane_ = new CWhyPane;
  SideSplitter_->addWidget(WhyPane_);

  auto* statsPanel = new QWidget;
  auto* statsLayout = new QVBoxLayout(statsPanel);
  statsLayout->setContentsMargins(0, 0, 0, 0);
  statsLayout->addWidget(Title(tr("Statistics")));
  StatsModel_ = new ui::StatsTableModel(this);
  // Sorting happens in this proxy, so a click on a column header reorders the view and leaves
  // StatsModel_ as it is.
  auto* sorter = new QSortFilterProxyModel(this);
  sorter->setSourceModel(StatsModel_);
  StatsTable_ = new QTableView;
  StatsTable_->setObjectName("statsTable");
  StatsTable_->setModel(sorter);
  StatsTable_->setSortingEnabled(true);
  // Turning sorting on sorts at once by whatever column the header marks, so the starting order is
  // set explicitly.
  StatsTable_->sortByColumn(ui::StatsTableModel::Pid, Qt::AscendingOrder);
  StatsTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
  StatsTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StatsTable_->verticalHeader()->hide();
  StatsTable_->verticalHeader()->setDefaultSectionSize(StatsTable_->fontMetrics().height() + 4);
  statsLayout->addWidget(StatsTable_, 1);
  TotalsLabel_ = new QLabel;
  TotalsLabel_->setObjectName("totalsLabel");
  TotalsLabel_->setWordWrap(true);
  TotalsLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The filter is a child of the label that it watches and is deleted with it.
  TotalsLabel_->installEventFilter(new WholeHeight(TotalsLabel_));
  statsLayout->addWidget(TotalsLabel_);
  SideSplitter_->addWidget(statsPanel);
  return SideSplitter_;
}

// Fills the menus and with them RunActions_, the list of actions that are of no use without a run.
// The constructor disables that list once this returns, so actions that need a run have to be in
// it by then.
void CRunExplorer::BuildActions() {
  // Makes an action, connects it and puts it in a menu. The slot may be a member function or a
  // lambda. needsRun is true by default, so an action that should work without a run, such as
  // opening a file, has to pass false.
  const auto add = [this](QMenu* menu, const QString& text, const QList<QKeySequence>& keys,
                          auto slot, bool needsRun = true) {
    auto* action = new QAction(text, this);
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, slot);
    menu->addAction(action);
    // The window gets the action as well as the menu, so the shortcut does not depend on the menu.
    addAction(action);
    if (needsRun) {
      RunActions_.append(action);
    }
    return action;
  };

  QMenu* file = menuBar()->addMenu(tr("&File"));
  add(file, tr("&Open a trace..."), QKeySequence::keyBindings(QKeySequence::Open),
      &CRunExplorer::OpenTrace, false);
  file->addSeparator();
  add(file, tr("Save &statistics as CSV..."), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
      &CRunExplorer::ExportStats);
  add(file, tr("Save &events as JSON Lines..."), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J)},
      &CRunExplorer::ExportEvents);
  add(file, tr("Save the &timeline as PNG or SVG..."),
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)}, &CRunExplorer::ExportTimeline);
  add(file, tr("Save the &handout as PDF..."), {}, &CRunExplorer::ExportHandout);
  file->addSeparator();
  add(file, tr("&Close"), QKeySequence::keyBindings(QKeySequence::Close), &QWidget::close, false);

  QMenu* view = menuBar()->addMenu(tr("&View"));
  add(view, tr("&Find..."), QKeySequence::keyBindings(QKeySequence::Find), [this] {
    FindEdit_->setFocus(Qt::ShortcutFocusReason);
    FindEdit_->selectAll();
  });
  add(view, tr("Find &next"), QKeySequence::keyBindings(QKeySequence::FindNext),
      [this] { FindNext(true); });
  add(view, tr("Find pre&vious"), QKeySequence::keyBindings(QKeySequence::FindPrevious),
      [this] { FindNext(false); });
  view->addSeparator();
  // On many keyboards plus is Shift and the equals key, so the equals key alone zooms in too.
  add(view, tr("Zoom &in"),
      {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal), QKeySequence(QKeySequence::ZoomIn)},
      [this] { Timeline_->ZoomIn(); });
  add(view, tr("Zoom &out"), {QKeySequence(Qt::Key_Minus), QKeySequence(QKeySequence::ZoomOut)},
      [this] { Timeline_->ZoomOut(); });
  add(view, tr("&Fit the whole run"), {QKeySequence(Qt::Key_0)}, [this] { Timeline_->FitAll(); });
  view->addSeparator();
  QuizPane_ = new CQuizPane(*this);
  addDockWidget(Qt::RightDockWidgetArea, QuizPane_);
  // These two actions differ: the first starts and stops the quiz, the second shows or hides the
  // pane and leaves a running quiz alone.
  view->addAction(QuizPane_->ToggleAction());
  view->addAction(QuizPane_->toggleViewAction());
  addAction(QuizPane_->ToggleAction());
  RunActions_.append(QuizPane_->ToggleAction());

  QMenu* step = menuBar()->addMenu(tr("&Step"));
  QAction* previous =
      add(step, tr("&Previous event"), {QKeySequence(Qt::Key_Left)}, [this] { StepEvent(-1); });
  QAction* next =
      add(step, tr("&Next event"), {QKeySequence(Qt::Key_Right)}, [this] { StepEvent(1); });
  add(step, tr("Previous &turn"), {QKeySequence(Qt::Key_PageUp)}, [this] { StepTurn(-1); });
  add(step, tr("Next t&urn"), {QKeySequence(Qt::Key_PageDown)}, [this] { StepTurn(1); });
  QAction* first =
      add(step, tr("&First event"), {QKeySequence(Qt::Key_Home)}, &CRunExplorer::StepFirst);
  QAction* last =
      add(step, tr("&Last event"), {QKeySequence(Qt::Key_End)}, &CRunExplorer::StepLast);
  step->addSeparator();
  PlayAction_ =
      add(step, tr("P&lay / pause"), {QKeySequence(Qt::Key_Space)}, &CRunExplorer::TogglePlay);
  PlayAction_->setCheckable(true);
  // The buttons under the table use the very actions of the menu, so their enabled and checked
  // states cannot drift apart.
  StepControls_->SetActions(first, previous, PlayAction_, next, last);
  QMenu* model = menuBar()->addMenu(tr("&Model"));
  ModelAction_ = add(
      model, tr("&Model of the next Starts..."), {QKeySequence(Qt::CTRL | Qt::Key_M)},
      [this] {
        if (OpenModel_) {
          OpenModel_(this);
        }
      },
      false);
  ModelAction_->setEnabled(false);
  CompareAction_ =
      add(model, tr("&Compare with another model..."),
          {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M)}, &CRunExplorer::OpenCompare);
  QMenu* help = menuBar()->addMenu(tr("&Help"));
  add(help, tr("&How the simulation works"), QKeySequence::keyBindings(QKeySequence::HelpContents),
      &CRunExplorer::ShowHelp, false);

  QMenu* speeds = step->addMenu(tr("Play &speed"));
  SpeedGroup_ = new QActionGroup(this);
  for (const int speed : kPlaySpeeds) {
    QAction* action = speeds->addAction(tr("%1 events per second").arg(speed));
    action->setCheckable(true);
    action->setData(speed);
    SpeedGroup_->addAction(action);
    // Connected to triggered and not toggled, because SetPlaySpeed() checks the actions itself and
    // would otherwise call itself again.
    connect(action, &QAction::triggered, this, [this, speed] { SetPlaySpeed(speed); });
  }
}

// Expects Run_ to be the new run already. A null AddressReplayer_ marks a run without addresses,
// and ShowAddressesAt() tests for that.
void CRunExplorer::ShowAddresses() {
  AddressReplayer_.reset();
  if (!trace::HasAddresses(Run_->Origin.Info)) {
    AddressMap_->hide();
    AddressMap_->Clear();
    return;
  }
  AddressReplayer_ =
      std::make_unique<trace::AddressReplayer>(Run_->Origin.Info.Params.MemorySize, Run_->Events);
  AddressMap_->show();
}

// selected must be a valid index, and Replayer_ must stand at the same event already, because the
// running process is read from its map. OnSelectionChanged() sees to both before it calls.
void CRunExplorer::ShowAddressesAt(std::size_t selected, bool counterHidden) {
  if (AddressReplayer_ == nullptr) {
    return;
  }
  // The holes add up to the free counter that a question may ask for.
  if (counterHidden) {
    AddressMap_->Clear(ui::texts::QuizHidden());
    return;
  }
  AddressReplayer_->SeekTo(selected);
  const TraceEvent& e = Run_->Events[selected];
  ui::AddressMarks marks;
  marks.Running = Replayer_->Map().Running;
  // For other kinds of event the marks of the selected segment stay unset, since such an event
  // names none.
  if (trace::KindHasSegment(e.Kind)) {
    marks.SelectedPid = e.Pid;
    marks.SelectedSegment = e.Segment;
  }
  AddressMap_->SetMap(AddressReplayer_->Map(), marks);
}

void CRunExplorer::ShowCompare() {
  // A quiz hides the totals and what follows its line; a comparison would show them.
  Replayable_ = true;
  // ShowRun() has just enabled the whole of RunActions_, this action included, so a quiz mask has
  // to turn it off again here.
  CompareAction_->setEnabled(!Mask_.Stats);
  if (Compare_ == nullptr || !Compare_->isVisible()) {
    return;
  }
  if (Mask_.Stats) {
    Compare_->hide();
    return;
  }
  // An open comparison follows the explorer: it compares the new run with the second model chosen
  // earlier.
  Compare_->Compare(Run_, Compare_->SecondModel());
}

// Asks for the second model and shows the comparison. A cancelled choice leaves chosen empty and
// an existing comparison untouched. ChooseModel_, when set, takes the place of the modal dialog.
void CRunExplorer::OpenCompare() {
  if (Run_ == nullptr || !Replayable_ || Mask_.Stats) {
    return;
  }
  if (Compare_ == nullptr) {
    Compare_ = std::make_unique<CCompareWindow>();
  }
  // A run that names no model of its own starts the choice from a default Model.
  const Model shown = Run_->Origin.Info.Variant.value_or(Model{});
  std::optional<Model> chosen;
  if (ChooseModel_) {
    chosen = ChooseModel_(shown);
  } else {
    CModelDialog dialog(shown, Run_->Origin.Info.Params.MaxDuration, this);
    dialog.setWindowTitle(tr("The second model"));
    if (dialog.exec() == QDialog::Accepted) {
      chosen = dialog.Chosen();
    }
  }
  if (!chosen) {
    return;
  }
  Compare_->Compare(Run_, *chosen);
  Compare_->show();
  Compare_->raise();
  Compare_->activateWindow();
}

// Passing an empty function takes the ability away again: the menu entry is enabled just when
// there is something to call.
void CRunExplorer::SetOpenModel(std::function<void(QWidget*)> open) {
  OpenModel_ = std::move(open);
  ModelAction_->setEnabled(static_cast<bool>(OpenModel_));
}

void CRunExplorer::ShowHelp() {
  if (Help_ == nullptr) {
    Help_ = new ui::CHelpWindow(this);
  }
  Help_->show();
  Help_->raise();
  Help_->activateWindow();
}

void CRunExplorer::FitEventColumns() {
  QHeaderView* header = EventTable_->horizontalHeader();
  // In Russian the Russian line comes first, with the width the first line has; the other
  // line takes the rest.
  if (ui::RussianFirst() && header->visualIndex(ui::EventTableModel::Russian) >
                                header->visualIndex(ui::EventTableModel::English)) {
    header->moveSection(header->visualIndex(ui::EventTableModel::Russian),
                        header->visualIndex(ui::EventTableModel::English));
    EventTable_->setColumnWidth(ui::EventTableModel::Russian,
                                EventTable_->columnWidth(ui::EventTableModel::English));
  }
}

// Keeps the timer, the menu and the speed box on one value. The interval is a whole number of
// milliseconds: 4 events per second give 250, 3 would give 333. It needs SpeedGroup_ and
// SpeedBox_, so both must be built before the first call.
void CRunExplorer::SetPlaySpeed(int eventsPerSecond) {
  PlaySpeed_ = OfferedSpeed(eventsPerSecond);
  Player_.setInterval(1000 / PlaySpeed_);
  for (QAction* action : SpeedGroup_->actions()) {
    action->setChecked(action->data().toInt() == PlaySpeed_);
  }
  const int index = SpeedBox_->findData(PlaySpeed_);
  if (index >= 0) {
    SpeedBox_->setCurrentIndex(index);
  }
}

// Replaces the run in a fixed order: play stops and the selection is dropped, then the mask and
// the run are set, then the replayers, the models and the views, and last the first event is
// selected. Selecting earlier would make OnSelectionChanged() seek in a replayer that is not there
// yet.
void CRunExplorer::ShowRun(ui::ExplorerRun run, const explore::QuizMask& mask) {
  Player_.stop();
  PlayAction_->setChecked(false);
  Replayer_.reset();
  // The old index belongs to the old run and may lie past the end of the new one. This runs
  // OnSelectionChanged(), which returns before it touches the Replayer_ just reset.
  Selection_.Select(std::nullopt);

  setWindowTitle(tr("Vorlik run explorer"));
  Mask_ = mask;
  // Has to happen while the run is still ours to change: two lines on it becomes const and is
  // shared.
  explore::HideMasked(run.Timeline, Mask_);
  WhyPane_->SetMask(Mask_);
  Run_ = std::make_shared<const ui::ExplorerRun>(std::move(run));
  Stepper_->SetRun(Run_);
  Replayer_ = std::make_unique<trace::MemoryReplayer>(Run_->Events);
  ShowAddresses();
  EventModel_->SetRun(Run_);
  // The aliasing constructor makes a pointer to the statistics that keeps the whole run alive, so
  // they need no copy. Under a mask the model gets null instead.
  StatsModel_->SetStats(Mask_.Stats ? nullptr
                                    : std::shared_ptr<const trace::RunStats>(Run_, &Run_->Stats));
  // Reads Run_ and asks StatsModel_ for its widest text, so both have to hold the new run by now.
  SizeColumns();
  Timeline_->SetRun(Run_);
  WhyPane_->SetRun(Run_);
  ShowHeader();
  FillFilters();
  Stack_->setCurrentIndex(1);
  for (QAction* action : RunActions_) {
    action->setEnabled(true);
  }
  if (!Run_->Events.empty()) {
    // Selects the first event that passes the filters, which need not be event 0; if none passes,
    // the selection stays empty.
    StepFirst();
  }
  // Keyboard first: the keys step at once, unless the user is typing in the find box.
  if (QApplication::focusWidget() != FindEdit_) {
    EventTable_->setFocus(Qt::OtherFocusReason);
  }
  QuizPane_->OnRunShown();
  ShowCompare();
}

void CRunExplorer::OpenTrace() {
  // Play pauses while a file is chosen, and says so (the button and the menu too).
  Player_.stop();
  PlayAction_->setChecked(false);
  OnSelectionChanged();
  const QString path =
      OpenDialog_(this, tr("Open a trace"), tr("JSON Lines files (*.jsonl);;All files (*)"));
  // An empty path means that no file was chosen; the shown run stays, with play paused.
  if (!path.isEmpty()) {
    OpenTraceFile(path);
  }
}

void CRunExplorer::SetRunChooser(ui::RunChooser chooser) {
  Opener_->SetRunChooser(std::move(chooser));
}

void CRunExplorer::SetTraceReader(ui::TraceReader reader) {
  Opener_->SetReader(std::move(reader));
}

void CRunExplorer::OpenTraceFile(const QString& path) {
  Opener_->Open(path);
}

// Wraps a run that has been read already, so that it takes the same way as a file from the opener.
// The views take what they show from opened.Shown.
void CRunExplorer::ShowTraceRun(const trace::TraceFileRun& run, const QString& file,
                                const trace::ReplayMatch& replay) {
  ui::OpenedTrace opened;
  opened.Run = {run.Info, run.Line, {}, run.Check};
  opened.Replay = replay;
  opened.Shown = ui::ExplorerRunFromTrace(run);
  opened.File = file;
  ShowOpenedTrace(std::move(opened));
}

// ShowRun() comes first because it resets the title, status, header, note and command and, through
// ShowCompare(), sets Replayable_ to true. What follows overwrites those values, and would be lost
// if it ran earlier.
void CRunExplorer::ShowOpenedTrace(ui::OpenedTrace opened) {
  if (!opened.Replay.Same && Compare_ != nullptr) {
    Compare_->hide(); // before ShowRun, which would compare it
  }
  ShowRun(std::move(opened.Shown));
  // A reference into opened is fine here: the move above took opened.Shown and left the file name
  // alone.
  const QString& file = opened.File;
  setWindowTitle(tr("%1 - Vorlik run explorer").arg(file));
  StatusLabel_->setText(tr("Run %1 of %2").arg(opened.Run.Info.Run).arg(file));
  if (opened.Replay.Same) {
    return; // the header of a played run says it all
  }
  // Its seed does not give its workload, so there is nothing to compare it with.
  Replayable_ = false;
  CompareAction_->setEnabled(false);
  HeaderLabel_->setText(ui::TraceHeaderText(opened));
  NoteLabel_->setText(ui::TraceNoteText(opened));
  NoteLabel_->show();
  CommandEdit_->clear();
  CommandEdit_->setPlaceholderText(tr("none: the file's seed does not replay this run"));
}

void CRunExplorer::SizeColumns() {
  // Each column as wide as its header or the widest value that it can hold in this run,
  // whichever is wider, so that no row has to be measured.
  const auto fit = [](QTableView* table, int column, const QString& widest) {
    const QHeaderView* header = table->horizontalHeader();
    const QString title = table->model()->headerData(column, Qt::Horizontal).toString();
    const int sortArrow = table->isSortingEnabled() ? 16 : 0;
    table->setColumnWidth(column,
                          std::max(header->fontMetrics().horizontalAdvance(title) + sortArrow,
                                   table->fontMetrics().horizontalAdvance(widest)) +
                              14);
  };
  // The 32-bit clock; a run that never wrapped it stays within its end clock, and so do
  // the times that the statistics take from it.
  const bool wrapped = Run_->Timeline.EndTime > std::numeric_limits<std::uint32_t>::max();
  const QString clock =
      QString::number(wrapped ? std::numeric_limits<std::uint32_t>::max() : Run_->Timeline.EndTime);
  const QString pid = QString::number(kMaxProcessCount);
  const QString events = QString::number(Run_->Events.size());
  QString kind;
  for (std::size_t k = 0; k < kEventKindCount; ++k) {
    const QString text = ui::KindDisplayName(static_cast<EventKind>(k));
    // Compared in pixels and not in characters, because in a proportional font the longest name
    // need not be the widest.
    if (EventTable_->fontMetrics().horizontalAdvance(text) >
        EventTable_->fontMetrics().horizontalAdvance(kind)) {
      kind = text;
    }
  }
  using E = ui::EventTableModel;
  fit(EventTable_, E::Seq, events);
  fit(EventTable_, E::Clock, clock);
  fit(EventTable_, E::Pid, pid);
  fit(EventTable_, E::Kind, kind);
  fit(EventTable_, E::Segment, events); // a table position: fewer than the events
  fit(EventTable_, E::Size, QString::number(Run_->Origin.Info.Params.MaxSegmentSize));

  // A process's counts are at most the run's totals.
  const trace::RunTotals& t = Run_->Stats.Totals;
  using S = ui::StatsTableModel;
  fit(StatsTable_, S::Pid, pid);
  for (const int column : {S::Created, S::Ended, S::Cpu, S::Waiting, S::Turnaround}) {
    fit(StatsTable_, column, clock);
  }
  fit(StatsTable_, S::End, StatsModel_->WidestEnd(StatsTable_->fontMetrics()));
  fit(StatsTable_, S::Turns, QString::number(t.Turns));
  for (const int column : {S::Segments, S::Deleted, S::Reads, S::Writes}) {
    fit(StatsTable_, column, events);
  }
  fit(StatsTable_, S::Faults, QString::number(t.Faults));
  fit(StatsTable_, S::Swapped, QString::number(t.Swaps));
  fit(StatsTable_, S::AddressErrors, QString::number(t.AddressErrors));
}

const trace::MemoryMap& CRunExplorer::CurrentMap() const {
  return MemoryMap_->Map();
}

// Writes the header and the totals from Run_ and Mask_. It also undoes what an earlier run or an
// opened file left behind, namely the command's placeholder, the note and the save failure, so it
// must run before ShowOpenedTrace() sets its own texts.
void CRunExplorer::ShowHeader() {
  const trace::RunInfo& info = Run_->Origin.Info;
  HeaderLabel_->setText(tr("Seed %1, run %2").arg(info.Seed).arg(info.Run));
  const int processes = Count(info.Params.ProcessCount);
  ParamsLabel_->setText(tr("%1, longest duration %2 ms, memory %3 KB, largest segment %4 KB")
                            .arg(processes == 1 ? tr("%n process", nullptr, processes)
                                                : tr("%n processes", nullptr, processes))
                            .arg(info.Params.MaxDuration)
                            .arg(info.Params.MemorySize)
                            .arg(info.Params.MaxSegmentSize));
  std::optional<std::uint32_t> quantum;
  if (info.Variant) {
    // A variant's model, and the quantum it chose; its costs stay the duration's.
    ParamsLabel_->setText(
        tr("%1; %2").arg(ParamsLabel_->text(), CModelDialog::Caption(*info.Variant, info.Params)));
    quantum = QuantumOf(*info.Variant, info.Params);
  }
  CostsLabel_->setText(ui::texts::CostsText(info.Params, quantum));
  CostsLabel_->setToolTip(CostsLabel_->text() + QStringLiteral("\n\n") +
                          ui::texts::CostsToolTip(info.Params));
  CommandEdit_->setText(FromStd(trace::ReplayCommand(info)));
  CommandEdit_->setPlaceholderText(QString());
  // Setting the text leaves the cursor at its end; moving it back shows the start of a command
  // that is too long for the field.
  CommandEdit_->setCursorPosition(0);
  SaveLabel_->hide();
  NoteLabel_->setVisible(Run_->Origin.FromState);
  NoteLabel_->setText(tr("The parameters changed since the seed was set, so this seed is the "
                         "random state before this run: it replays this run as run 1."));

  const trace::RunStats& s = Run_->Stats;
  const trace::RunTotals& t = s.Totals;
  const std::size_t n = s.Processes.size();
  // Each count with its noun in the form that its number takes (English: one or more).
  const int lines = Count(t.Lines);
  const int turns = Count(t.Turns);
  const int faults = Count(t.Faults);
  const int swaps = Count(t.Swaps);
  const int shortages = Count(t.Shortages);
  const int errors = Count(t.AddressErrors);
  // Every arg() fills the lowest marker that is left, so the ten calls have to stay in the order
  // of %1 to %10. Adding a value in the middle means renumbering the markers after it.
  QString totals =
      tr("%1, end clock %2; %3 finished, %4 removed; %5, %6, %7, %8, %9; peak used %10 KB")
          .arg(lines == 1 ? tr("%n line", nullptr, lines) : tr("%n lines", nullptr, lines))
          .arg(t.EndClock)
          .arg(t.Finished)
          .arg(t.Removed)
          .arg(turns == 1 ? tr("%n turn", nullptr, turns) : tr("%n turns", nullptr, turns))
          .arg(faults == 1 ? tr("%n fault", nullptr, faults) : tr("%n faults", nullptr, faults))
          .arg(swaps == 1 ? tr("%n swap", nullptr, swaps) : tr("%n swaps", nullptr, swaps))
          .arg(shortages == 1 ? tr("%n shortage", nullptr, shortages)
                              : tr("%n shortages", nullptr, shortages))
          .arg(errors == 1 ? tr("%n address error", nullptr, errors)
                           : tr("%n address errors", nullptr, errors))
          .arg(t.PeakUsedKb);
  if (t.Overcommitted) {
    totals += tr("; the free-memory counter wrapped past zero (overcommitted)");
  }
  totals += QLatin1Char('.');
  totals += QLatin1Char('\n');
  totals += tr("Mean turnaround %1, mean waiting time %2.")
                .arg(FromStd(trace::FormatMean(s.TurnaroundSum, n)),
                     FromStd(trace::FormatMean(s.WaitingSum, n)));
  // With the statistics masked, the sentence built above is dropped and a note stands in its
  // place, since the totals would give answers away.
  TotalsLabel_->setText(Mask_.Stats ? ui::texts::QuizStatsHidden() : totals);
}

void CRunExplorer::FillFilters() {
  // Remembers the chosen values and not the rows, before clear() drops them: process 3 stays
  // chosen in a run where it stands in another row.
  const QVariant pid = ProcessFilter_->currentData();
  const QVariant kind = KindFilter_->currentData();
  {
    // clear() and addItem() change the current index, and ApplyFilters() would then run on
    // half-filled boxes. The blockers end with this scope, and the filters are applied once after
    // it.
    const QSignalBlocker blockProcess(ProcessFilter_);
    const QSignalBlocker blockKind(KindFilter_);
    ProcessFilter_->clear();
    ProcessFilter_->addItem(tr("All processes"));
    for (const trace::ProcessStats& process : Run_->Stats.Processes) {
      ProcessFilter_->addItem(tr("P%1").arg(process.Pid), process.Pid);
    }
    KindFilter_->clear();
    KindFilter_->addItem(tr("All kinds"));
    for (std::size_t i = 0; i < kEventKindCount; ++i) {
      KindFilter_->addItem(ui::KindDisplayName(static_cast<EventKind>(i)), static_cast<int>(i));
    }
    // A filter that still applies stays on from run to run.
    ProcessFilter_->setCurrentIndex(std::max(0, ProcessFilter_->findData(pid)));
    KindFilter_->setCurrentIndex(std::max(0, KindFilter_->findData(kind)));
  }
  ApplyFilters();
}

void CRunExplorer::ApplyFilters() {
  const QVariant pid = ProcessFilter_->currentData();
  const QVariant kind = KindFilter_->currentData();
  // The table's current row moves as rows come and go; the selection stays where it is.
  Syncing_ = true;
  // Row 0 of each box was added without data, so its value is invalid here and becomes nullopt,
  // which means no filter.
  EventFilter_->SetPid(pid.isValid() ? std::optional<int>(pid.toInt()) : std::nullopt);
  EventFilter_->SetKind(kind.isValid()
                            ? std::optional<EventKind>(static_cast<EventKind>(kind.toInt()))
                            : std::nullopt);
  Syncing_ = false;
  // The selected event may have become hidden or visible, so the table's row and the status text
  // are worked out anew.
  OnSelectionChanged();
}

// Brings the panes into line with Selection_. It runs on a change of the selection, and
// ApplyFilters(), TogglePlay() and OpenTrace() also call it with the selection unchanged, to
// refresh the table row or the status. Calling it again at the same event is therefore expected.
void CRunExplorer::OnSelectionChanged() {
  const std::optional<std::size_t> selected = Selection_.Current();
  // These two come before the test below, so that they also learn of an empty selection.
  StepControls_->Sync(selected);
  WhyPane_->ShowEvent(selected);
  if (Run_ == nullptr || !selected || *selected >= Run_->Events.size()) {
    MemoryMap_->Clear();
    AddressMap_->Clear();
    StatusLabel_->setText(NothingShownNote());
    return;
  }
  // Comes first of the map work: the memory map, its note and ShowAddressesAt() all read the
  // replayer at this position.
  Replayer_->SeekTo(*selected);
  const bool counterHidden = Mask_.HidesFree(*selected);
  MemoryMap_->SetCounterHidden(counterHidden);
  MemoryMap_->SetMap(Replayer_->Map(), Run_->Timeline.LargestTableKb);
  MemoryMap_->SetStateNote(counterHidden ? QString()
                                         : MapStateNote(Replayer_->Map(), Run_->Events[*selected]));
  ShowAddressesAt(*selected, counterHidden);

  // The table follows, when the event is shown there.
  const QModelIndex source = EventModel_->index(static_cast<int>(*selected), 0);
  const QModelIndex shown = EventFilter_->mapFromSource(source);
  // Moving the table's current row would otherwise reach OnTableCurrentChanged() and select from
  // inside a selection change.
  Syncing_ = true;
  if (shown.isValid()) {
    EventTable_->selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
    EventTable_->scrollTo(shown);
  } else {
    // No row stands for a hidden event, so the table's keys start from the shown rows.
    EventTable_->selectionModel()->clear();
  }
  Syncing_ = false;

  const TraceEvent& e = Run_->Events[*selected];
  QString status =
      tr("Event %1 of %2, clock %3").arg(*selected + 1).arg(Run_->Events.size()).arg(e.Clock);
  if (!shown.isValid()) {
    status += tr(" (hidden by the filter)");
  }
  if (const QString note = NothingShownNote(); !note.isEmpty()) {
    status += QStringLiteral(". ") + note;
  }
  if (Playing()) {
    status += tr(" - playing");
  }
  StatusLabel_->setText(status);
}

// Joins up to two remarks, one on the state of the free counter and one on a deleted segment that
// is swapped out.
QString CRunExplorer::MapStateNote(const trace::MemoryMap& map, const TraceEvent& event) const {
  QString note = ui::timeline::MemoryStateNote(map.FreeKb, map.ResidentKb,
                                               Run_->Origin.Info.Params.MemorySize);
  if (trace::SwapsADeletedSegment(map, event)) {
    note += QLatin1Char('\n');
    note += tr("Segment %1 of P%2 was deleted, and the log swaps it out all the same: the "
               "swap-out takes every table position whatever its state, so the segment stays "
               "deleted and its size goes back to the counter once more.")
                .arg(event.Segment)
                .arg(event.Pid);
  }
  // When the first remark is empty, the second starts with the line break put between them;
  // trimming removes it.
  return note.trimmed();
}

// Empty when there is nothing to explain: without a run, or with a run that has no events, the
// filters are not the reason for an empty table.
QString CRunExplorer::NothingShownNote() const {
  if (Run_ == nullptr || Run_->Events.empty() || Stepper_->ShownCount() > 0) {
    return {};
  }
  return tr("No event of this run passes the filters: choose \"All processes\" or \"All "
            "kinds\" to see the events.");
}

// Carries a click or a key in the table to Selection_. Changes that the code makes under Syncing_
// are skipped, and so is the invalid row left when the table's selection is cleared.
void CRunExplorer::OnTableCurrentChanged() {
  if (Syncing_) {
    return;
  }
  const QModelIndex current = EventTable_->selectionModel()->currentIndex();
  if (!current.isValid()) {
    return;
  }
  Selection_.Select(static_cast<std::size_t>(EventFilter_->mapToSource(current).row()));
}

// An empty value means that the stepper found no event to go to. Keeping the selection then is
// what lets PlayStep() notice the end.
void CRunExplorer::Select(std::optional<std::size_t> event) {
  if (event) {
    Selection_.Select(*event);
  }
}

void CRunExplorer::StepEvent(int delta) {
  Select(Stepper_->Step(Selection_.Current(), delta));
}

void CRunExplorer::StepTurn(int delta) {
  Select(Stepper_->StepTurn(Selection_.Current(), delta));
}

void CRunExplorer::StepFirst() {
  Select(Stepper_->First());
}

void CRunExplorer::StepLast() {
  Select(Stepper_->Last());
}

// Starts or stops the timer, and then sets the action from the timer's real state, because a click
// has already flipped the check mark and without a run nothing started.
void CRunExplorer::TogglePlay() {
  if (Playing()) {
    Player_.stop();
  } else if (Run_ != nullptr) {
    // Play from the start when the selection stands at the end.
    if (const std::optional<std::size_t> last = Stepper_->Last();
        last && Selection_.Current() == last) {
      StepFirst();
    }
    Player_.start();
  }
  PlayAction_->setChecked(Playing());
  OnSelectionChanged();
}

// Makes one step per tick of the timer. If the step leaves the selection where it was, as at the
// last shown event, TogglePlay() finds the timer running and stops it. The same happens at the
// first tick when the filters hide every event.
void CRunExplorer::PlayStep() {
  const std::optional<std::size_t> before = Selection_.Current();
  StepEvent(1);
  if (Selection_.Current() == before) {
    TogglePlay(); // the end: pause there
  }
}

// Searches the shown events from the selection, in the given direction. Blanks around the text are
// ignored. Without a match the selection stays, and the message remains in the status until the
// next refresh overwrites it.
void CRunExplorer::FindNext(bool forward) {
  const QString needle = FindEdit_->text().trimmed();
  if (Run_ == nullptr || needle.isEmpty() || Stepper_->ShownCount() == 0) {
    return;
  }
  if (const std::optional<std::size_t> found =
          Stepper_->Find(Selection_.Current(), needle, forward)) {
    Selection_.Select(*found);
    return;
  }
  StatusLabel_->setText(tr("No shown event has \"%1\" in its lines.").arg(needle));
}

std::string CRunExplorer::StatsCsv(const trace::CsvDialect& dialect) const {
  return Run_ == nullptr ? std::string() : ui::exports::StatsCsv(*Run_, dialect);
}

std::string CRunExplorer::EventsJsonLines() const {
  return Run_ == nullptr ? std::string() : ui::exports::EventsJsonLines(*Run_);
}

QByteArray CRunExplorer::TimelineImage(bool svg, int width) const {
  if (Run_ == nullptr) {
    return {};
  }
  // Title and description are taken from the header's widgets, so a trace that its seed does not
  // replay gets the header written for it and an empty description.
  return ui::exports::TimelineImage(*Run_, {.Svg = svg,
                                            .Width = width,
                                            .Font = font(),
                                            .Title = HeaderLabel_->text(),
                                            .Description = CommandEdit_->text()});
}

QString CRunExplorer::SuggestedPath(const QString& suffix) const {
  if (Run_ == nullptr) {
    return {};
  }
  return ui::exports::SuggestedPath(Run_->Origin.Info, suffix);
}

// Common path of the exports. bytes makes the content for the path and the filter that were
// chosen, so one export can offer several formats. An empty path from the helper means that
// nothing was saved, and then the status keeps its text.
void CRunExplorer::SaveExport(
    const QString& caption, const QString& suffix, const QString& filter,
    const std::function<QByteArray(const QString& path, int filter)>& bytes) {
  if (Run_ == nullptr) {
    return;
  }
  // The timer would go on stepping while the dialog is open, so play is paused before it.
  if (Playing()) {
    TogglePlay(); // paused, and the action and the status say so
  }
  const QString path = ui::SaveExport(this, SaveDialog_, MessageBoxes_, caption,
                                      SuggestedPath(suffix), filter, bytes);
  if (path.isEmpty()) {
    return;
  }
  StatusLabel_->setText(tr("Saved %1").arg(QDir::toNativeSeparators(path)));
}

void CRunExplorer::ExportStats() {
  // The file would hold the very totals that a quiz hides, so the export stops with the same note
  // that stands in their place.
  if (Mask_.Stats) {
    StatusLabel_->setText(ui::texts::QuizStatsHidden());
    return;
  }
  SaveExport(
      tr("Save the statistics"), Latin1(explore::kStatsSuffix), ui::CsvFilters(),
      [this](const QString&, int filter) { return Bytes(StatsCsv(ui::CsvDialectOf(filter))); });
}

void CRunExplorer::ExportEvents() {
  SaveExport(tr("Save the events"), Latin1(explore::kEventsSuffix),
             tr("JSON Lines files (*.jsonl)"),
             [this](const QString&, int) { return Bytes(EventsJsonLines()); });
}

// The handout of the quiz that the quiz pane asks (or would ask) about the run, in the
// explanations' language: the runner's --handout for the same run.
void CRunExplorer::ExportHandout() {
  SaveExport(tr("Save the handout"), Latin1(explore::kHandoutSuffix), tr("PDF files (*.pdf)"),
             [this](const QString& path, int) {
               try {
                 // Uses the count in the quiz pane even when no quiz is running.
                 return Bytes(ui::exports::HandoutPdf(*Run_, QuizPane_->ChosenCount(),
                                                      CWhyPane::ExplanationLanguage()));
               } catch (const handout::HandoutPdfError& e) {
                 MessageBoxes_(
                     this, QMessageBox::Critical,
                     tr("The handout could not be drawn (%1); nothing was saved to %2.")
                         .arg(QString::fromUtf8(e.what()), QDir::toNativeSeparators(path)));
                 // The failure has been reported here; the empty array goes back in place of a
                 // document, as the exception must not travel on through the save helper.
                 return QByteArray();
               }
             });
}

void CRunExplorer::ExportTimeline() {
  SaveExport(tr("Save the timeline"), Latin1(explore::kTimelinePngSuffix),
             tr("Images (*.png *.svg)"), [this](const QString& path, int) {
               // The ending of the name picks the format, whatever its case: "run.SVG" gives an
               // SVG picture, while "run" and "run.jpg" are refused with a message.
               const QString suffix = QFileInfo(path).suffix().toLower();
               if (suffix != QLatin1String("png") && suffix != QLatin1String("svg")) {
                 MessageBoxes_(this, QMessageBox::Warning,
                               tr("Please choose a name that ends in .png or .svg: %1")
                                   .arg(QDir::toNativeSeparators(path)));
                 return QByteArray();
               }
               QByteArray image = TimelineImage(suffix == QLatin1String("svg"));
               // A null array stands for a picture that could not be drawn; it is passed on after
               // the message.
               if (image.isNull()) {
                 MessageBoxes_(this, QMessageBox::Critical,
                               tr("The timeline could not be drawn into a picture; nothing was "
                                  "saved to %1.")
                                   .arg(QDir::toNativeSeparators(path)));
               }
               return image;
             });
}

// The keys have to match those in RestoreSettings(). The state is stored on closing and again on
// destruction.
void CRunExplorer::SaveSettings() const {
  QSettings settings = Settings();
  settings.setValue(QStringLiteral("explorer/geometry"), saveGeometry());
  settings.setValue(QStringLiteral("explorer/mainSplitter"), MainSplitter_->saveState());
  settings.setValue(QStringLiteral("explorer/lowerSplitter"), LowerSplitter_->saveState());
  settings.setValue(QStringLiteral("explorer/sideSplitter"), SideSplitter_->saveState());
  settings.setValue(QStringLiteral("explorer/speed"), PlaySpeed_);
}

void CRunExplorer::RestoreSettings() {
  QSettings settings = Settings();
  // False when no usable geometry is stored, as on a first start. Placed_ then stays false, and
  // PlaceBeside() picks the position.
  if (restoreGeometry(settings.value(QStringLiteral("explorer/geometry")).toByteArray())) {
    // The screen may be smaller now than where the size was left.
    FitToScreen();
    Placed_ = true;
  }
  MainSplitter_->restoreState(
      settings.value(QStringLiteral("explorer/mainSplitter")).toByteArray());
  LowerSplitter_->restoreState(
      settings.value(QStringLiteral("explorer/lowerSplitter")).toByteArray());
  SideSplitter_->restoreState(
      settings.value(QStringLiteral("explorer/sideSplitter")).toByteArray());
  // A value that the box does not offer (edited by hand, or from another version) is
  // replaced by the default, which the box then shows and which is saved back.
  SetPlaySpeed(settings.value(QStringLiteral("explorer/speed"), kDefaultPlaySpeed).toInt());
}

QMargins CRunExplorer::FrameMargins() const {
  return ui::FrameMargins(*this);
}

// Adds the frame, fits the whole and takes the frame off again, because setGeometry() expects the
// area inside it. An area 800 pixels high with 30 of frame above and 8 below is fitted as 838.
void CRunExplorer::FitToScreen() {
  const QMargins frame = FrameMargins();
  setGeometry(ui::FitOnScreen(geometry() + frame, screen()->availableGeometry()) - frame);
}

// Moves the window if it has no place yet, or if it would hide the main window completely.
// Otherwise the place that was restored or chosen by the user stays. Both rectangles include their
// frames, so that they can be compared.
void CRunExplorer::PlaceBeside(QWidget& main) {
  if (Placed_ && !ui::CoversEntirely(geometry() + FrameMargins(), main.frameGeometry())) {
    return;
  }
  ui::PlaceWindowBeside(*this, main, minimumSizeHint().width());
  Placed_ = true;
}

// Tells whether the window was open when its state was last stored. showEvent() writes true and
// closeEvent() false, while the destructor leaves the value alone, so leaving the program with the
// window still open keeps it true.
bool CRunExplorer::WasOpen() {
  return Settings().value(QStringLiteral("explorer/open"), false).toBool();
}

bool CRunExplorer::event(QEvent* event) {
  // Space presses a focused button and opens a focused list box, as in any window; Play has
  // it everywhere else. The shortcut's override reaches the window when the focused widget
  // lets it pass.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier &&
        (qobject_cast<QAbstractButton*>(focusWidget()) != nullptr ||
         qobject_cast<QComboBox*>(focusWidget()) != nullptr)) {
      // Accepting the override tells Qt that the widget wants the key itself: Space then arrives
      // as an ordinary key press, and the Play shortcut does not fire.
      event->accept();
      return true;
    }
  }
  return QMainWindow::event(event);
}

void CRunExplorer::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  Settings().setValue(QStringLiteral("explorer/open"), true);
}

// Closing merely hides the window, so whatever could still act on it is ended here: the opener is
// cancelled and the play timer stopped. The settings are stored before the base class handles the
// event, while the window still has its place on the screen.
void CRunExplorer::closeEvent(QCloseEvent* event) {
  Opener_->Cancel();
  Player_.stop();
  PlayAction_->setChecked(false);
  SaveSettings();
  Settings().setValue(QStringLiteral("explorer/open"), false);
  QMainWindow::closeEvent(event);
}

} // namespace vorlik
