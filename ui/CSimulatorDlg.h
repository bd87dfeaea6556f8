#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QDialog>
#include <QString>
#include <QTextCursor>

#include "engine/Model.h"
#include "engine/SimContext.h"
#include "engine/SimParams.h"
#include "log/EventLog.h"
#include "log/OutputFile.h"
#include "ui/explorer/ExplorerLink.h"
#include "ui/MessageBoxes.h"

class QAction;
class QPlainTextEdit;
class QPushButton;

namespace vorlik {

class CExperimentWindow;

namespace ui {
class UIntSpinBox;
}

/// The main window: the four run parameters, Start and Exit, and the log box that shows the
/// event log. It holds the program's one EventLog and the SimParams that its fields edit;
/// the simulation state belongs to the application and is only borrowed.
///
/// It is an ordinary top-level window (with a taskbar button), modal to nothing; the
/// application runs it until it closes.
///
/// Keys: Enter starts a run from anywhere but the Exit button (the log box included),
/// Escape closes the window from anywhere, F1 opens the About box, Ctrl+E the run explorer,
/// Ctrl+Shift+E the experiment window, Ctrl+M the Model dialog.
/// X11 window managers own the window menu, so its About entry lives in the window's
/// context menu, with the run explorer's entry beneath it; the title-bar "?" opens the
/// About box too, where the platform shows it.
class CSimulatorDlg : public QDialog {
  Q_OBJECT

public:
  /// context must outlive the window; its random source is used as it stands (the
  /// application seeds it once at start-up, a test with a seed of its own).
  explicit CSimulatorDlg(SimContext& context, QWidget* parent = nullptr);
  ~CSimulatorDlg() override;

  /// Makes the window the log's display: a Refresh reaches DisplayHook, except during a
  /// Start's run, whose lines reach it once, at the end of the run (or where it stopped).
  void InstallDisplayHook();

  /// Shows the log: the box gets only what is new since the last call (converted from code
  /// page 1251, one line per log line), or starts over when the text got shorter, as after
  /// Clear; the four fields are written from the stored parameters.
  void DisplayHook(std::string_view text);

  /// The Start handler: reads and validates the fields, then opens the output file, runs
  /// a whole simulation into the log, shows it (the box and the explorer, painted) and
  /// writes it to the file. A failed field is reported and touches neither the log nor the
  /// file. A file error or exhausted memory is reported in a message box; the file is
  /// closed and the window carries on. A Start that arrives before one has saved its run
  /// runs after it.
  void OnOK();

  /// The field exchange. true: reads and validates the fields in the order process count,
  /// duration, memory size, segment size into the parameters; the first failure is reported,
  /// its field gets the focus with its text selected, and false is returned. false: writes
  /// the parameters into the fields as bare decimal numbers.
  bool UpdateData(bool saveAndValidate);

  /// Opens the About box modally over the window, unless a modal box (a message box or
  /// the About box) is open already.
  void OpenAbout();

  /// Opens the run explorer (a window of its own, not modal) with the last run, and raises
  /// it; Ctrl+E and the context menu's second entry do the same.
  void OpenExplorer() { Explorer_.Open(this); }
  /// Opens the experiment window (created on first use; not modal) with the fields'
  /// parameters where they are valid, and raises it; Ctrl+Shift+E and the context menu do
  /// the same.
  void OpenExperiment();
  /// The experiment window; null until first opened.
  CExperimentWindow* Experiment() const noexcept { return Experiment_.get(); }
  /// Opens the Model dialog modally over over (the window itself by default) and, when it is
  /// accepted, sets the model it chose; Ctrl+M and the context menu do the same.
  void OpenModelDialog(QWidget* over = nullptr);
  /// The policies that the following Starts play the runs under; the standard model by
  /// default, which plays the standard run itself. Any other plays the standard run's
  /// workload under its policies (PlayRun), and its log, in the box and in "vorlik.out",
  /// begins with the line that names the model. The title then names it too.
  void SetModel(const Model& model);
  const Model& CurrentModel() const noexcept { return Model_; }
  /// The explorer's link: it records each run for the explorer and owns the explorer.
  ui::ExplorerLink& Explorer() noexcept { return Explorer_; }

  /// Replaces the way messages are shown (tests answer them without a modal loop).
  void SetMessageBoxes(ui::MessageBoxes boxes) { MessageBoxes_ = std::move(boxes); }

  /// The text of the context menu's About entry; an empty text means no entry and no menu.
  void SetAboutMenuText(const QString& text) { AboutMenuText_ = text; }

  EventLog& Log() noexcept { return Log_; }
  const SimParams& Params() const noexcept { return Params_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  /// OnOK without the error reports.
  void Start();
  /// Closes the output file on a way out that already reports an error; a second error
  /// from the close is not reported over the first.
  void CloseOutputQuietly() noexcept;
  /// Shows the log as the run's last refresh left it, when the window's own display held
  /// the run's refreshes back.
  void ShowRefreshed();
  /// ShowRefreshed on a way out that already reports an error; running out of memory for it
  /// is not reported over that error.
  void ShowRefreshedQuietly() noexcept;
  /// Places the controls from their dialog-unit layout, widened where a label needs it.
  void LayOut();
  /// The title: the program's name, and the model where the runs play another one.
  void ShowTitle();

  SimContext& Context_;
  EventLog Log_;
  /// "vorlik.out" from the start of a Start to its end: the log's text is written there once
  /// the run is shown.
  OutputFile Output_;
  SimParams Params_;
  Model Model_;
  ui::MessageBoxes MessageBoxes_;
  QString AboutMenuText_;
  ui::ExplorerLink Explorer_;
  std::unique_ptr<CExperimentWindow> Experiment_;

  QAction* ExplorerAction_;
  QAction* ExperimentAction_;
  QAction* ModelAction_;
  QPushButton* StartButton_;
  QPushButton* ExitButton_;
  QPlainTextEdit* LogBox_;
  ui::UIntSpinBox* ProcessCountEdit_;
  ui::UIntSpinBox* DurationEdit_;
  ui::UIntSpinBox* MemoryEdit_;
  ui::UIntSpinBox* SegmentEdit_;

  /// Where new log text goes in; a run holds one edit block on it, so the box lays out
  /// once instead of at every line.
  QTextCursor LogEnd_;
  bool EditBlockOpen_ = false;
  /// A Start's run is going on: its refreshes wait for its end.
  bool Running_ = false;
  /// Bytes of the log text at the run's last refresh, which the window's own display held
  /// back; none when it held none back (another display was installed).
  std::optional<std::size_t> Refreshed_;
  /// A Start is in progress; a Start that arrives meanwhile is queued behind it.
  bool Starting_ = false;
  bool StartQueued_ = false;
  /// Bytes of the log text that the box shows.
  std::size_t Shown_ = 0;
  /// Conversion buffer, reused from refresh to refresh.
  std::string Utf8_;
};

} // namespace vorlik
