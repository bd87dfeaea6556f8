#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "trace/JsonLinesReader.h"
#include "trace/Replay.h"
#include "ui/explorer/ExplorerRun.h"

class QProgressDialog;
class QTimer;
class QWidget;

namespace vorlik::ui {

/// A run of a trace file as the explorer shows it, exactly as a played run: its Russian
/// lines are the ones the engine writes for its events.
ExplorerRun ExplorerRunFromTrace(const trace::TraceFileRun& run);

/// Asks for a file to open; returns its path, or an empty text when the user cancels. The
/// explorer asks through one of these, so that a test can answer without a modal loop.
using OpenDialog =
    std::function<QString(QWidget* parent, const QString& caption, const QString& filter)>;

/// The real dialog: modal, for an existing file.
QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& filter);

/// The runs of a file to choose from, as the reader listed them; their lines are made only
/// when shown, so that a file of a million runs is offered at once.
class RunChoices {
public:
  explicit RunChoices(std::shared_ptr<const std::deque<trace::TraceRunEntry>> runs)
      : Runs_(std::move(runs)) {}
  std::size_t Count() const noexcept { return Runs_->size(); }
  /// The line of run i (RunChoiceText).
  QString Text(std::size_t i) const;
  /// Every line; for a few runs only.
  QStringList Texts() const;
  const trace::TraceRunEntry& Entry(std::size_t i) const { return (*Runs_)[i]; }

private:
  std::shared_ptr<const std::deque<trace::TraceRunEntry>> Runs_;
};

/// Asks which of a file's runs to show; returns its index, or none when the user cancels.
using RunChooser =
    std::function<std::optional<std::size_t>(QWidget* parent, const RunChoices& runs)>;

/// The real question: a modal list of the runs, the first one chosen; the list makes the
/// line of a run only when it comes into view.
std::optional<std::size_t> AskRun(QWidget* parent, const RunChoices& runs);

/// The line that names a run in the chooser: "Run K: seed S, N processes, ... (L events)".
QString RunChoiceText(const trace::TraceRunEntry& run);

/// Reads a trace file as trace::ReadJsonLinesFile does; the explorer reads through one of
/// these, so that a test can stand in a slow one.
using TraceReader = std::function<trace::TraceReadResult(const std::string& path,
                                                         const trace::TraceReadOptions& options)>;

/// A run read from a file and ready to show, with what it proves and how its replay
/// compared (a replay command is offered only when Replay.Same).
struct OpenedTrace {
  trace::TraceFileRun Run; ///< its events are in Shown
  trace::ReplayMatch Replay;
  ExplorerRun Shown;
  QString File; ///< the file's name, for the title and the messages
};

/// The header and the note of a run read from a file that is not its replay: incomplete,
/// not a run of Vorlik, or a run that its seed does not replay; with the first offending
/// line ("FILE:LINE: what is wrong").
QString TraceHeaderText(const OpenedTrace& opened);
QString TraceNoteText(const OpenedTrace& opened);

/// The run of a read file, with its replay compared and its views made: the work that
/// follows a read, on the reading thread.
OpenedTrace PrepareTraceRun(trace::TraceFileRun run, const QString& file,
                            const std::atomic<bool>* cancel = nullptr);

/// Opens trace files for a window, off its thread: the file is read (and a run chosen, its
/// replay played and its views made) on a thread of its own, while a progress dialog with
/// Cancel stands over the window, which keeps answering. One file at a time; a new Open
/// cancels the one before. The callbacks come on the window's thread, from its event loop,
/// never from within Open.
class TraceOpener : public QObject {
  Q_OBJECT

public:
  explicit TraceOpener(QWidget* window);
  /// Cancels a read under way and waits for its thread, which stops at its next block.
  ~TraceOpener() override;

  void SetReader(TraceReader reader) { Reader_ = std::move(reader); }
  void SetRunChooser(RunChooser chooser) { Chooser_ = std::move(chooser); }
  /// What to do with a run read (Shown), with a file refused (Refused: the message, which
  /// names the file and the line), and when an open is over (Finished: false when the file
  /// was refused or the read cancelled, true otherwise, a cancelled choice included).
  std::function<void(OpenedTrace opened)> Shown;
  std::function<void(const QString& message)> Refused;
  std::function<void(bool accepted)> Finished;

  /// Starts opening the file at path (a name as the user chose it).
  void Open(const QString& path);
  /// Stops the open under way, if any; Finished(false) follows.
  void Cancel();
  bool Busy() const noexcept { return Job_ != nullptr; }

  /// The progress dialog of the open under way; null when none.
  QProgressDialog* Progress() const;

private:
  struct Job;
  /// Runs work on a new thread; then done on the window's thread, with the job.
  void Start(const QString& label, std::function<void(Job&)> work, std::function<void(Job&)> done);
  void EndJob();
  void OnRead(Job& job);
  void Finish(bool accepted);

  QWidget* Window_;
  TraceReader Reader_;
  RunChooser Chooser_;
  std::unique_ptr<Job> Job_;
  std::uint64_t Serials_ = 0; ///< the jobs started: a queued end names its job by number
  QPointer<QProgressDialog> Progress_;
  QTimer* Poll_;
  QString Path_;
  QString File_;
};

} // namespace vorlik::ui
