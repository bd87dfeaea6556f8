#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QMainWindow>
#include <QMargins>
#include <QTimer>

#include "engine/Model.h"
#include "explore/QuizSession.h"
#include "trace/AddressMap.h"
#include "trace/MemoryMap.h"
#include "ui/explorer/ExplorerRun.h"
#include "ui/explorer/ExplorerSelection.h"
#include "ui/FileDialogs.h"
#include "ui/explorer/TraceOpen.h"
#include "ui/MessageBoxes.h"

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QStackedWidget;
class QTableView;

namespace vorlik {

class CCompareWindow;
class CQuizPane;
class CWhyPane;

namespace ui {
class AddressMapView;
class EventFilterModel;
class CHelpWindow;
class EventTableModel;
class ExplorerStepper;
class MemoryMapView;
class StatsTableModel;
class StepControls;
class TimelineView;
} // namespace ui

/// The run explorer: the last run as pictures and tables. A header with the run's seed,
/// number, parameters and replay command; the timeline of the processes' turns and of the
/// memory; the events as a table; the memory map at the selected event; and the
/// statistics. One selected event drives all views; the keys step it through the run.
/// The statistics, the events and the timeline can be saved.
///
/// A normal top-level window: it owns nothing of the main window's and never blocks it.
/// It remembers its size, its splitters and whether it was open (QSettings).
class CRunExplorer : public QMainWindow {
  Q_OBJECT

public:
  explicit CRunExplorer(QWidget* parent = nullptr);
  ~CRunExplorer() override;

  /// Shows run in every view, replacing the one shown, and selects its first event. The
  /// quiz gives the mask of what its open question hides (explore::QuizSession::Mask): then
  /// the statistics, their totals and export, the counter in the map's caption and the
  /// memory lane, and the Why texts that the mask names are not shown.
  void ShowRun(ui::ExplorerRun run, const explore::QuizMask& mask = {});
  /// What the views hide now.
  const explore::QuizMask& Mask() const noexcept { return Mask_; }

  /// Says that the run shown could not be saved, for why (until the next run).
  void ShowSaveFailure(const QString& why);

  /// The run shown; null before the first.
  const ui::ExplorerRun* Run() const noexcept { return Run_.get(); }
  ui::ExplorerSelection& Selection() noexcept { return Selection_; }
  /// The memory map at the selected event.
  const trace::MemoryMap& CurrentMap() const;

  /// Replaces the way messages are shown and save dialogs asked (tests answer them).
  void SetMessageBoxes(ui::MessageBoxes boxes) { MessageBoxes_ = std::move(boxes); }
  void SetSaveDialog(ui::SaveDialog dialog) { SaveDialog_ = std::move(dialog); }
  void SetOpenDialog(ui::OpenDialog dialog) { OpenDialog_ = std::move(dialog); }
  void SetRunChooser(ui::RunChooser chooser);
  void SetTraceReader(ui::TraceReader reader);

  /// File > Open: asks for a trace file (JSON Lines, as --events writes it), and for one of
  /// its runs when it holds several, and shows that run. A file that cannot be read is
  /// refused with a message that names its line; the run shown stays.
  void OpenTrace();
  /// Starts reading the trace at path, off the window's thread (ui::TraceOpener), and then
  /// shows one of its runs (asking which when it holds several); a file that is refused
  /// gets a message. TraceOpenFinished follows, from the event loop.
  void OpenTraceFile(const QString& path);
  /// The open under way, if any; null when none.
  const ui::TraceOpener* Opener() const noexcept { return Opener_; }
  /// Shows run, read from file, in every view as ShowRun does; the title names the file,
  /// and the header says what the run's events prove. The replay command is offered only
  /// when replay says that the run record replays to these very events.
  void ShowTraceRun(const trace::TraceFileRun& run, const QString& file,
                    const trace::ReplayMatch& replay = {});
  /// The same for a run that a TraceOpener prepared.
  void ShowOpenedTrace(ui::OpenedTrace opened);

Q_SIGNALS:
  /// An OpenTraceFile is over: false when the file was refused or its reading cancelled.
  void TraceOpenFinished(bool accepted);

public:
  /// The exports' bytes for the run shown: the statistics CSV (header and the run's rows)
  /// and the events as JSON Lines (the run record and its events), as the runner writes
  /// them for that run alone. Empty without a run.
  std::string StatsCsv(const trace::CsvDialect& dialect = trace::kRfc4180Csv) const;
  std::string EventsJsonLines() const;
  /// The timeline of the whole run as PNG or SVG bytes (svg true), at the given width, without
  /// the selection; null when no picture can be made.
  QByteArray TimelineImage(bool svg, int width = 1600) const;

  /// The suggested export file: "vorlik-seedS-runK-" and suffix, in the current directory.
  QString SuggestedPath(const QString& suffix) const;

  /// The export commands: ask where to save (starting from the suggested name) and save.
  void ExportStats();
  void ExportEvents();
  void ExportTimeline();
  void ExportHandout();

  /// The speed of Play, in events per second: one of the speeds that the box offers.
  int PlaySpeed() const noexcept { return PlaySpeed_; }
  /// Sets the speed of Play and shows it in the box and the menu; a speed that they do not
  /// offer becomes the default, 10 events per second.
  void SetPlaySpeed(int eventsPerSecond);
  bool Playing() const { return Player_.isActive(); }

  /// The delay of one step of Play, ms.
  int PlayInterval() const { return Player_.interval(); }

  /// Help > How the simulation works (F1): opens the help window, or raises it.
  void ShowHelp();
  /// The help window; null until first opened.
  ui::CHelpWindow* HelpWindow() const noexcept { return Help_; }

  /// Moves the window beside main, and main aside where the screen has no room for both as
  /// they are (ExplorerPlacement), unless the window stands where it was left and leaves some
  /// of main in view.
  void PlaceBeside(QWidget& main);

  /// The quiz mode (CQuizPane) and the "Why?" pane of the selected event.
  CQuizPane* QuizPane() const noexcept { return QuizPane_; }
  CWhyPane* WhyPane() const noexcept { return WhyPane_; }

  /// What Model > Model of the next Starts does (Ctrl+M): the main window's Model dialog,
  /// over the explorer. Without one, the entry is disabled.
  void SetOpenModel(std::function<void(QWidget* over)> open);

  /// Model > Compare with another model (Ctrl+Shift+M): asks for a second model (the Model
  /// dialog) and opens the Compare view of the run shown against its workload under that
  /// model. Not for a run whose seed does not replay it, nor during a quiz. While the view
  /// is open, each run shown is compared with the same second model.
  void OpenCompare();
  /// The Compare view; null until first opened.
  CCompareWindow* CompareWindow() const noexcept { return Compare_.get(); }
  /// Replaces how OpenCompare asks for the second model (tests answer it): from the run's
  /// model, none when cancelled.
  void SetChooseModel(std::function<std::optional<Model>(const Model&)> choose) {
    ChooseModel_ = std::move(choose);
  }

  /// Whether the explorer was open when the program last ended or the window last closed.
  static bool WasOpen();

protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void BuildActions();
  QWidget* BuildHeader();
  QLabel* BuildSaveLabel();
  QWidget* BuildEventsPanel();
  QWidget* BuildSidePanel();
  void ShowHeader();
  void FillFilters();
  /// Orders the line columns for the explorer's language: in Russian the Russian line first.
  void FitEventColumns();
  /// Sizes the tables' columns for the run shown.
  void SizeColumns();
  void OnSelectionChanged();
  void OnTableCurrentChanged();
  /// Why the map at event is out of the ordinary, or empty.
  QString MapStateNote(const trace::MemoryMap& map, const TraceEvent& event) const;
  /// What the status says when the filters show none of the run's events; else empty.
  QString NothingShownNote() const;
  void ApplyFilters();
  /// The address map of a run whose memory has addresses, shown above the memory map; else
  /// hidden.
  void ShowAddresses();
  void ShowAddressesAt(std::size_t selected, bool counterHidden);
  /// The Compare entry and view follow the run shown.
  void ShowCompare();

  /// Selects event, if any.
  void Select(std::optional<std::size_t> event);
  /// The stepping keys: the selection goes where the stepper answers (ExplorerStepper).
  void StepEvent(int delta);
  void StepTurn(int delta);
  void StepFirst();
  void StepLast();
  void TogglePlay();
  void PlayStep();
  /// Finds the next (or previous) shown event whose English or Russian line holds the find
  /// text, from the selection on and around the end.
  void FindNext(bool forward);

  /// Saves bytes to a path the user chooses; reports a failure.
  /// bytes are made for the path and the filter chosen (its place in filter).
  void SaveExport(const QString& caption, const QString& suffix, const QString& filter,
                  const std::function<QByteArray(const QString& path, int filter)>& bytes);
  void SaveSettings() const;
  void RestoreSettings();
  /// The frame's margins around the window: the real ones once shown, else an allowance.
  QMargins FrameMargins() const;
  /// Makes the window fit the available area of its screen, moving it there.
  void FitToScreen();

  ui::ExplorerSelection Selection_;
  /// Shared with the views, which keep the run they show until they are given the next.
  std::shared_ptr<const ui::ExplorerRun> Run_;
  std::unique_ptr<trace::MemoryReplayer> Replayer_;
  std::unique_ptr<trace::AddressReplayer> AddressReplayer_; ///< a memory with addresses
  explore::QuizMask Mask_;
  ui::MessageBoxes MessageBoxes_;
  ui::SaveDialog SaveDialog_;
  ui::OpenDialog OpenDialog_;
  ui::TraceOpener* Opener_ = nullptr;
  QTimer Player_;
  int PlaySpeed_ = 10;

  QStackedWidget* Stack_;
  QLabel* Placeholder_;
  QLabel* HeaderLabel_ = nullptr;
  QLabel* ParamsLabel_ = nullptr;
  QLabel* NoteLabel_ = nullptr;
  QLabel* CostsLabel_ = nullptr; ///< the quantum and the costs of the run
  QLabel* SaveLabel_ = nullptr;  ///< the run shown was not saved
  QLineEdit* CommandEdit_ = nullptr;
  ui::TimelineView* Timeline_ = nullptr;
  QSplitter* MainSplitter_ = nullptr;
  QSplitter* LowerSplitter_ = nullptr;
  QSplitter* SideSplitter_ = nullptr;
  QComboBox* ProcessFilter_ = nullptr;
  QComboBox* KindFilter_ = nullptr;
  QComboBox* SpeedBox_ = nullptr;
  QLineEdit* FindEdit_ = nullptr;
  QTableView* EventTable_ = nullptr;
  ui::CHelpWindow* Help_ = nullptr;          ///< owned as a child window
  ui::StepControls* StepControls_ = nullptr; ///< beside the table, over Stepper_
  ui::EventTableModel* EventModel_ = nullptr;
  ui::EventFilterModel* EventFilter_ = nullptr;
  std::unique_ptr<ui::ExplorerStepper> Stepper_; ///< over EventFilter_
  ui::MemoryMapView* MemoryMap_ = nullptr;
  ui::AddressMapView* AddressMap_ = nullptr;
  QTableView* StatsTable_ = nullptr;
  ui::StatsTableModel* StatsModel_ = nullptr;
  QLabel* TotalsLabel_ = nullptr;
  QLabel* StatusLabel_ = nullptr;
  QAction* PlayAction_ = nullptr;
  QAction* ModelAction_ = nullptr;
  QAction* CompareAction_ = nullptr;
  /// A window of its own, with no parent, so that the explorer's keys stay out of it.
  std::unique_ptr<CCompareWindow> Compare_;
  bool Replayable_ = false; ///< the run's origin replays it, so its workload is known
  std::function<std::optional<Model>(const Model&)> ChooseModel_;
  std::function<void(QWidget*)> OpenModel_;
  QActionGroup* SpeedGroup_ = nullptr;
  QList<QAction*> RunActions_; ///< enabled only while a run is shown
  bool Syncing_ = false;       ///< the table is being moved to the selection
  bool Placed_ = false;        ///< the window stands where it was left or put

  CWhyPane* WhyPane_ = nullptr;
  CQuizPane* QuizPane_ = nullptr;
};

} // namespace vorlik
