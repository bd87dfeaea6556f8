#include "ui/CSimulatorDlg.h"

#include <algorithm>
#include <array>
#include <limits>
#include <new>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWhatsThis>

#include "engine/Variant.h"
#include "log/Cp1251.h"
#include "log/OutputFileError.h"
#include "ui/AtomicSave.h"
#include "ui/CAboutDlg.h"
#include "ui/CModelDialog.h"
#include "ui/DialogUnits.h"
#include "ui/FieldExchange.h"
#include "cmdline/FieldRule.h"
#include "ui/Strings.h"
#include "ui/UIntSpinBox.h"
#include "ui/WaitCursor.h"
#include "ui/experiment/CExperimentWindow.h"

namespace vorlik {

namespace {

/// The field of parameter i of the table, with its accepted range.
ui::UIntSpinBox* ParamEdit(std::size_t i, QWidget* parent) {
  return new ui::UIntSpinBox(kParamSpecs[i].Min, kParamSpecs[i].Max, parent);
}

/// Appends code page 1251 log text to utf8 for the box: each CR LF becomes one LF, since
/// the box would read CR and LF as two line breaks.
void AppendForDisplay(std::string_view cp1251, std::string& utf8) {
  while (!cp1251.empty()) {
    const std::size_t crlf = cp1251.find("\r\n");
    AppendCp1251AsUtf8(cp1251.substr(0, crlf), utf8);
    if (crlf == std::string_view::npos) {
      return;
    }
    utf8 += '\n';
    cp1251.remove_prefix(crlf + 2);
  }
}

/// Holds one edit block on a cursor for its lifetime, and says so in open.
class EditBlock {
public:
  EditBlock(QTextCursor& cursor, bool& open) : Cursor_(cursor), Open_(open) {
    Cursor_.beginEditBlock();
    Open_ = true;
  }
  ~EditBlock() {
    Open_ = false;
    Cursor_.endEditBlock();
  }
  EditBlock(const EditBlock&) = delete;
  EditBlock& operator=(const EditBlock&) = delete;

private:
  QTextCursor& Cursor_;
  bool& Open_;
};

bool IsEnter(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

CSimulatorDlg::CSimulatorDlg(SimContext& context, QWidget* parent)
    // An ordinary top-level window, so that it has a taskbar button: a dialog-type window
    // would be transient for the application's hidden leader window.
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint),
      Context_(context), MessageBoxes_(ui::ShowMessageBox), AboutMenuText_(ui::kAboutMenuText),
      StartButton_(new QPushButton(ui::kStartText, this)),
      ExitButton_(new QPushButton(ui::kExitText, this)), LogBox_(new QPlainTextEdit(this)),
      ProcessCountEdit_(ParamEdit(0, this)), DurationEdit_(ParamEdit(1, this)),
      MemoryEdit_(ParamEdit(2, this)), SegmentEdit_(ParamEdit(3, this)),
      LogEnd_(LogBox_->document()) {
  setWindowTitle(ui::kMainCaption);
  // The window writes the log itself (Start), so the bound goes on its own file.
  Output_.SetStreamTimeout(ui::kStreamTimeoutMs);
  setWindowIcon(QIcon(QStringLiteral(":/vorlik/vorlik.svg")));
  setFont(ui::DialogFont());

  StartButton_->setObjectName("startButton");
  ExitButton_->setObjectName("exitButton");
  LogBox_->setObjectName("logBox");
  ProcessCountEdit_->setObjectName("processCountEdit");
  DurationEdit_->setObjectName("durationEdit");
  MemoryEdit_->setObjectName("memoryEdit");
  SegmentEdit_->setObjectName("segmentEdit");

  LogBox_->setReadOnly(true);
  LogBox_->setUndoRedoEnabled(false);
  LogBox_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  LogBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  LogBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  LogBox_->setTabChangesFocus(true);

  LayOut();

  StartButton_->setDefault(true);
  setTabOrder(StartButton_, ExitButton_);
  setTabOrder(ExitButton_, LogBox_);
  setTabOrder(LogBox_, MemoryEdit_);
  setTabOrder(MemoryEdit_, SegmentEdit_);
  setTabOrder(SegmentEdit_, ProcessCountEdit_);
  setTabOrder(ProcessCountEdit_, DurationEdit_);

  connect(StartButton_, &QPushButton::clicked, this, &CSimulatorDlg::OnOK);
  connect(ExitButton_, &QPushButton::clicked, this, &QDialog::reject);
  // Ctrl+E opens the run explorer and Ctrl+Shift+E the experiment window from anywhere in
  // the window; the context menu shows the same actions.
  ExplorerAction_ = new QAction(tr("Run &explorer..."), this);
  ExplorerAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  connect(ExplorerAction_, &QAction::triggered, this, &CSimulatorDlg::OpenExplorer);
  addAction(ExplorerAction_);
  ExperimentAction_ = new QAction(tr("&Experiment..."), this);
  ExperimentAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
  connect(ExperimentAction_, &QAction::triggered, this, &CSimulatorDlg::OpenExperiment);
  addAction(ExperimentAction_);
  ModelAction_ = new QAction(tr("&Model..."), this);
  ModelAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  connect(ModelAction_, &QAction::triggered, this, [this] { OpenModelDialog(); });
  addAction(ModelAction_);
  Explorer_.SetOpenModel([this](QWidget* over) { OpenModelDialog(over); });

  // F1 reaches whichever control has the focus, and the "?" of the title bar puts the whole
  // application into What's This mode, so the window watches the application's events.
  // The log box's Enter and Escape are routed there too, so that they never depend on
  // what a read-only text box does with them.
  qApp->installEventFilter(this);

  Params_ = SimParams{}; // 5, 500, 100 and 16 at every start
  UpdateData(false);
  StartButton_->setFocus();
}

void CSimulatorDlg::LayOut() {
  const ui::DialogUnits du(font());

  struct LabelCell {
    const QString& Text;
    const char* Name;
    QRect Rect;
  };
  const std::array<LabelCell, 4> labels = {{
      {ui::kProcessCountLabel, "processCountLabel", du.Rect(18, 19, 164, 9)},
      {ui::kDurationLabel, "durationLabel", du.Rect(18, 35, 163, 10)},
      {ui::kMemoryLabel, "memoryLabel", du.Rect(18, 51, 163, 10)},
      {ui::kSegmentLabel, "segmentLabel", du.Rect(18, 67, 163, 10)},
  }};
  // The fields stand right of the labels; a label that needs more room than the layout
  // gives it moves the fields right and widens the window and the log box.
  const int fieldLeft = du.X(217);
  int extra = 0;
  for (const LabelCell& cell : labels) {
    auto* label = new QLabel(cell.Text, this);
    label->setObjectName(cell.Name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(cell.Rect);
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    extra = std::max(extra, label->geometry().right() + 1 + du.X(2) - fieldLeft);
  }

  StartButton_->setGeometry(du.Rect(50, 92, 50, 14));
  ExitButton_->setGeometry(du.Rect(169, 92, 50, 14));
  LogBox_->setGeometry(du.Rect(7, 113, 256, 106));
  LogBox_->resize(LogBox_->width() + extra, LogBox_->height());
  // Each field spans its edit box and the spin button at its right edge.
  ProcessCountEdit_->setGeometry(du.Rect(217, 15, 33, 12).translated(extra, 0));
  DurationEdit_->setGeometry(du.Rect(217, 31, 33, 12).translated(extra, 0));
  MemoryEdit_->setGeometry(du.Rect(217, 48, 33, 12).translated(extra, 0));
  SegmentEdit_->setGeometry(du.Rect(218, 64, 32, 12).translated(extra, 0));
  setFixedSize(du.X(270) + extra, du.Y(226));
}

void CSimulatorDlg::InstallDisplayHook() {
  Log_.SetDisplayHook([this](std::string_view text) {
    // A run refreshes at nearly every line, and nothing is painted until it ends: the box
    // takes what the run's last refresh showed once, at its end (Start).
    if (Running_) {
      Refreshed_ = text.size();
      return;
    }
    DisplayHook(text);
  });
}

void CSimulatorDlg::DisplayHook(std::string_view text) {
  if (text.size() < Shown_) {
    // Dropping the whole document is cheaper than deleting its text, but not allowed
    // inside an open edit block.
    if (EditBlockOpen_) {
      LogEnd_.select(QTextCursor::Document);
      LogEnd_.removeSelectedText();
    } else {
      LogBox_->document()->clear();
    }
    Shown_ = 0;
  }
  std::string_view fresh = text.substr(Shown_);
  // A CR whose LF is still to come waits for the next refresh, so no line breaks twice.
  if (!fresh.empty() && fresh.back() == '\r') {
    fresh.remove_suffix(1);
  }
  if (!fresh.empty()) {
    Utf8_.clear();
    AppendForDisplay(fresh, Utf8_);
    LogEnd_.movePosition(QTextCursor::End);
    LogEnd_.insertText(QString::fromUtf8(Utf8_));
    Shown_ += fresh.size();
  }
  UpdateData(false);
}

bool CSimulatorDlg::UpdateData(bool saveAndValidate) {
  struct Row {
    ui::UIntSpinBox* Field;
    std::uint32_t SimParams::*Value;
  };
  const std::array<Row, 4> rows = {{
      {ProcessCountEdit_, &SimParams::ProcessCount},
      {DurationEdit_, &SimParams::MaxDuration},
      {MemoryEdit_, &SimParams::MemorySize},
      {SegmentEdit_, &SimParams::MaxSegmentSize},
  }};
  if (!saveAndValidate) {
    for (const Row& row : rows) {
      row.Field->SetValue(Params_.*row.Value);
    }
    return true;
  }
  for (const Row& row : rows) {
    const QString entered = row.Field->EnteredText();
    const std::u16string_view text(QStringView(entered).utf16(),
                                   static_cast<std::size_t>(entered.size()));
    const QString failure = QString::fromStdString(
        cmdline::FieldMessage(text, row.Field->Minimum(), row.Field->Maximum()));
    if (!failure.isEmpty()) {
      MessageBoxes_(this, QMessageBox::Warning, failure);
      row.Field->setFocus(Qt::OtherFocusReason);
      row.Field->selectAll();
      return false;
    }
    Params_.*row.Value = *cmdline::ParseUIntField(text);
  }
  return true;
}

void CSimulatorDlg::OnOK() {
  // A Start that arrives while one is still saving waits for it, and then runs.
  if (Starting_) {
    StartQueued_ = true;
    return;
  }
  Starting_ = true;
  try {
    Start();
  } catch (const OutputFileError& e) {
    CloseOutputQuietly();
    MessageBoxes_(this, QMessageBox::Critical, QString::fromLocal8Bit(e.what()));
  } catch (const std::bad_alloc&) {
    CloseOutputQuietly();
    MessageBoxes_(this, QMessageBox::Warning, ui::kOutOfMemoryMessage);
  }
  Starting_ = false;
  if (StartQueued_) {
    StartQueued_ = false;
    QMetaObject::invokeMethod(this, &CSimulatorDlg::OnOK, Qt::QueuedConnection);
  }
}

void CSimulatorDlg::Start() {
  // The fields come first: a typo must not cost the last run's file.
  if (!UpdateData(true)) {
    return;
  }
  // The window holds the file itself rather than giving it to the log, so that the run is
  // shown before it is saved: the flush to storage is the slowest part of a Start.
  Output_.Open(ui::kOutputFileName);
  Log_.Clear();
  Log_.Refresh();
  repaint();
  // The run's events go to the explorer's recorder too; the log stays as it is.
  TraceObserver* observer = Explorer_.BeginRun(Params_, Context_.Random.State(), Model_);
  ShowTitle();
  {
    const ui::WaitCursor wait;
    {
      const EditBlock block(LogEnd_, EditBlockOpen_);
      Running_ = true;
      Refreshed_.reset();
      try {
        PlayRun(Context_, Params_, Model_, &Log_, observer);
      } catch (...) {
        Running_ = false;
        Explorer_.AbandonRun();
        ShowRefreshedQuietly();
        throw;
      }
      Running_ = false;
      ShowRefreshed();
    }
    Explorer_.EndRun();
    // The box and the explorer are painted now; input waits until the run is saved.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
      Output_.Write(Log_.Text());
    } catch (const OutputFileError& e) {
      Explorer_.SaveFailed(QString::fromLocal8Bit(e.what()));
      throw;
    }
  }
  Output_.Close();
}

void CSimulatorDlg::ShowRefreshed() {
  if (Refreshed_) {
    DisplayHook(Log_.Text().substr(0, *Refreshed_));
  }
}

void CSimulatorDlg::ShowRefreshedQuietly() noexcept {
  try {
    ShowRefreshed();
  } catch (const std::bad_alloc&) {
  }
}

void CSimulatorDlg::CloseOutputQuietly() noexcept {
  try {
    Output_.Close();
  } catch (const OutputFileError&) {
  }
}

void CSimulatorDlg::OpenAbout() {
  // Over a message box or another About box, a second box would stack modal loops.
  if (QApplication::activeModalWidget() != nullptr) {
    return;
  }
  CAboutDlg about(this);
  about.exec();
}

bool CSimulatorDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::EnterWhatsThisMode) {
    // Every top-level window hears of the mode; this window answers for itself only. It
    // has no help to show: leave the mode at once and show the About box, once the
    // title-bar click that brought us here has been handled.
    if (watched == this) {
      QWhatsThis::leaveWhatsThisMode();
      if (isVisible()) {
        QMetaObject::invokeMethod(this, &CSimulatorDlg::OpenAbout, Qt::QueuedConnection);
      }
    }
    return false;
  }
  // Keys for other windows, a box open over this one among them, are theirs.
  const auto* target = qobject_cast<QWidget*>(watched);
  if (event->type() != QEvent::KeyPress || target == nullptr || target->window() != this) {
    return QDialog::eventFilter(watched, event);
  }
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_F1) {
    OpenAbout();
    return true;
  }
  if (watched == LogBox_ && IsEnter(key)) {
    OnOK();
    return true;
  }
  if (watched == LogBox_ && key == Qt::Key_Escape) {
    reject();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void CSimulatorDlg::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* about = AboutMenuText_.isEmpty() ? nullptr : menu.addAction(AboutMenuText_);
  menu.addAction(ExplorerAction_);
  menu.addAction(ExperimentAction_);
  menu.addAction(ModelAction_);
  // The window's actions open their windows when chosen.
  QAction* chosen = menu.exec(event->globalPos());
  if (chosen != nullptr && chosen == about) {
    OpenAbout();
  }
}

CSimulatorDlg::~CSimulatorDlg() = default;

void CSimulatorDlg::OpenModelDialog(QWidget* over) {
  if (QApplication::activeModalWidget() != nullptr) {
    return;
  }
  // The standard quantum of the duration as the field stands, where it is valid.
  std::uint32_t duration = Params_.MaxDuration;
  const std::optional<std::uint32_t> typed = ui::ParseUInt(DurationEdit_->EnteredText());
  if (typed && *typed >= DurationEdit_->Minimum() && *typed <= DurationEdit_->Maximum()) {
    duration = *typed;
  }
  CModelDialog dialog(Model_, duration, over != nullptr ? over : this);
  if (dialog.exec() == QDialog::Accepted) {
    SetModel(dialog.Chosen());
  }
}

void CSimulatorDlg::SetModel(const Model& model) {
  Model_ = model;
  ShowTitle();
}

void CSimulatorDlg::ShowTitle() {
  // The standard model keeps the template's caption.
  if (IsDesignModel(Model_, Params_)) {
    setWindowTitle(ui::kMainCaption);
    return;
  }
  setWindowTitle(tr("%1 — %2").arg(ui::kMainCaption, CModelDialog::Caption(Model_, Params_)));
}

void CSimulatorDlg::OpenExperiment() {
  if (Experiment_ == nullptr) {
    Experiment_ = std::make_unique<CExperimentWindow>();
    Experiment_->SetOpenRun([this](const trace::RunInfo& run) { Explorer_.ShowReplay(run); });
  }
  // The fields as they stand, each where it is a valid value.
  SimParams params = Params_;
  const std::pair<ui::UIntSpinBox*, std::uint32_t SimParams::*> fields[] = {
      {ProcessCountEdit_, &SimParams::ProcessCount},
      {DurationEdit_, &SimParams::MaxDuration},
      {MemoryEdit_, &SimParams::MemorySize},
      {SegmentEdit_, &SimParams::MaxSegmentSize},
  };
  for (const auto& [edit, field] : fields) {
    const std::optional<std::uint32_t> v = ui::ParseUInt(edit->EnteredText());
    if (v && *v >= edit->Minimum() && *v <= edit->Maximum()) {
      params.*field = *v;
    }
  }
  Experiment_->SetParams(params);
  if (!Experiment_->isVisible()) {
    Experiment_->PlaceBeside(*this);
  }
  Experiment_->show();
  Experiment_->raise();
  Experiment_->activateWindow();
}

} // namespace vorlik
