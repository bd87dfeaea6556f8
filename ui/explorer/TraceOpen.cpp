/*
 * Reads trace files on a worker thread and turns a run of them into an ExplorerRun with the texts
 * that describe it. TraceOpener::Open starts a Job whose worker reads the file; its end is queued
 * to the window's thread, where OnRead reports, shows or asks. A file with one run is prepared in
 * that same job, while several runs lead through the chooser to a second job that ends in OnRead
 * too. The threads share the job's atomics while the worker runs, and its other results are read
 * only after the join.
 */
#include "ui/explorer/TraceOpen.h"

#include <exception>
#include <utility>

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QProgressDialog>
#include <QTimer>
#include <QVBoxLayout>

namespace vorlik::ui {

namespace {

/// The runs of a file as a list whose lines are made as they come into view.
class RunChoiceModel final : public QAbstractListModel {
public:
  explicit RunChoiceModel(const RunChoices& runs, QObject* parent)
      : QAbstractListModel(parent), Runs_(runs) {}

  int rowCount(const QModelIndex& parent) const override {
    // The list is flat: a valid parent is one of its lines, and lines have no children.
    return parent.isValid() ? 0 : static_cast<int>(Runs_.Count());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) {
      return {};
    }
    return Runs_.Text(static_cast<std::size_t>(index.row()));
  }

private:
  // Borrowed, so the choices must outlive the model. In AskRun they do: the model belongs to the
  // list, which dies with the dialog before the call returns.
  const RunChoices& Runs_;
};

} // namespace

// Leaves run and its events as they were; PrepareTraceRun makes the same view but gives the events
// away.
ExplorerRun ExplorerRunFromTrace(const trace::TraceFileRun& run) {
  return MakeExplorerRun({run.Info, false}, run.Events);
}

QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& filter) {
  return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

// The index is not checked here, so i must be below Count().
QString RunChoices::Text(std::size_t i) const {
  return RunChoiceText((*Runs_)[i]);
}

QStringList RunChoices::Texts() const {
  QStringList texts;
  for (std::size_t i = 0; i < Count(); ++i) {
    texts.append(Text(i));
  }
  return texts;
}

std::optional<std::size_t> AskRun(QWidget* parent, const RunChoices& runs) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QCoreApplication::translate("vorlik::ui::TraceOpen", "Open a run"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* label =
      new QLabel(QCoreApplication::translate("vorlik::ui::TraceOpen", "Which run of the file?"));
  layout->addWidget(label);
  auto* list = new QListView;
  list->setObjectName("runList");
  // Every line is as high as the first: the view lays out a million lines at once.
  list->setUniformItemSizes(true);
  list->setModel(new RunChoiceModel(runs, list));
  // OK pressed at once therefore returns run 0. For an empty list this index is invalid, and the
  // check after exec gives no choice even when the dialog was accepted.
  list->setCurrentIndex(list->model()->index(0, 0));
  label->setBuddy(list);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(list, &QListView::activated, &dialog, &QDialog::accept);
  dialog.resize(dialog.fontMetrics().averageCharWidth() * 100, dialog.sizeHint().height());
  if (dialog.exec() != QDialog::Accepted || !list->currentIndex().isValid()) {
    return std::nullopt;
  }
  // The model shows the runs in their own order, so the row is the index into runs.
  return static_cast<std::size_t>(list->currentIndex().row());
}

QString RunChoiceText(const trace::TraceRunEntry& run) {
  const SimParams& p = run.Info.Params;
  return QCoreApplication::translate("vorlik::ui::TraceOpen",
                                     "Run %1: seed %2, %3 processes, longest duration %4 ms, "
                                     "memory %5 KB, largest segment %6 KB (%7 events)")
      .arg(run.Info.Run)
      .arg(run.Info.Seed)
      .arg(p.ProcessCount)
      .arg(p.MaxDuration)
      .arg(p.MemorySize)
      .arg(p.MaxSegmentSize)
      .arg(run.Events);
}

// Looks only at the verdict: a complete run falls through to the last text without a look at
// Replay, so that text fits only when Replay.Same is false.
QString TraceHeaderText(const OpenedTrace& opened) {
  const trace::RunInfo& info = opened.Run.Info;
  switch (opened.Run.Check.Verdict) {
  case trace::RunVerdict::Complete:
    break;
  case trace::RunVerdict::Incomplete:
    return QCoreApplication::translate("vorlik::ui::TraceOpen",
                                       "Incomplete: run %1 of %2 (seed %3)")
        .arg(info.Run)
        .arg(opened.File)
        .arg(info.Seed);
  case trace::RunVerdict::Inconsistent:
    return QCoreApplication::translate("vorlik::ui::TraceOpen", "Not a run of Vorlik: run %1 of %2")
        .arg(info.Run)
        .arg(opened.File);
  }
  return QCoreApplication::translate("vorlik::ui::TraceOpen",
                                     "Run %1 of %2 (seed %3, not its replay)")
      .arg(info.Run)
      .arg(opened.File)
      .arg(info.Seed);
}

QString TraceNoteText(const OpenedTrace& opened) {
  const trace::TraceFileRun& run = opened.Run;
  const trace::RunCheck& check = run.Check;
  const QString where = QCoreApplication::translate("vorlik::ui::TraceOpen", "%1:%2: %3")
                            .arg(opened.File)
                            .arg(check.Line)
                            .arg(QString::fromStdString(check.Problem));
  switch (check.Verdict) {
  case trace::RunVerdict::Complete:
    break;
  case trace::RunVerdict::Incomplete:
    return QCoreApplication::translate(
               "vorlik::ui::TraceOpen",
               "The run is cut short and shown as far as it goes; its statistics count "
               "only that far, and no command replays it.\n%1")
        .arg(where);
  case trace::RunVerdict::Inconsistent:
    return QCoreApplication::translate(
               "vorlik::ui::TraceOpen",
               "Its events break a rule that every run of the simulator keeps, so its "
               "statistics and explanations may contradict one another, and no command "
               "replays it.\n%1")
        .arg(where);
  }
  return QCoreApplication::translate(
             "vorlik::ui::TraceOpen",
             "Its seed and parameters replay to other events (from line %1 of %2 on), "
             "so no command replays this run.")
      .arg(run.Line + opened.Replay.Different + 1)
      .arg(opened.File);
}

OpenedTrace PrepareTraceRun(trace::TraceFileRun run, const QString& file,
                            const std::atomic<bool>* cancel) {
  OpenedTrace opened;
  // Only a complete run can be its replay; the others are shown without one.
  if (run.Check.Verdict == trace::RunVerdict::Complete) {
    // Must come before the events are moved into the view below, since the comparison reads them.
    opened.Replay = trace::CompareWithReplay(run.Info, run.Events, cancel);
  }
  opened.Shown = MakeExplorerRun({run.Info, false}, std::move(run.Events));
  run.Events = {};
  opened.Run = std::move(run);
  opened.File = file;
  return opened;
}

/// One read (and what follows it) on its thread. The atomics are shared with the window's
/// thread; the rest belongs to the worker until it has returned, then to the window.
struct TraceOpener::Job {
  enum Stage : int { Reading, Replaying };

  std::atomic<bool> Cancel{false};
  std::atomic<std::uint64_t> Done{0};
  std::atomic<std::uint64_t> Total{0};
  std::atomic<int> Stage{Reading};
  std::uint64_t Serial = 0;
  std::thread Worker;
  std::function<void(Job&)> Then;

  trace::TraceReadResult Read;
  std::optional<OpenedTrace> Opened;
  QString Failure; ///< what an exception on the worker said

  // The options point into this job, so it must outlive the read; both places that end a job join
  // the worker before they destroy it.
  trace::TraceReadOptions Options() {
    trace::TraceReadOptions options;
    options.Cancel = &Cancel;
    options.Progress = [this](std::uint64_t done, std::uint64_t total) {
      // Relaxed order is enough: the two numbers only place the progress bar, and a pair that is
      // out of step for one poll is put right by the next.
      Done.store(done, std::memory_order_relaxed);
      Total.store(total, std::memory_order_relaxed);
    };
    return options;
  }
};

TraceOpener::TraceOpener(QWidget* window)
    : QObject(window), Window_(window),
      Reader_([](const std::string& path, const trace::TraceReadOptions& options) {
        return trace::ReadJsonLinesFile(path, options);
      }),
      Chooser_(AskRun), Poll_(new QTimer(this)) {
  Poll_->setInterval(50);
  connect(Poll_, &QTimer::timeout, this, [this] {
    if (Job_ == nullptr || Progress_ == nullptr) {
      return;
    }
    const std::uint64_t total = Job_->Total.load(std::memory_order_relaxed);
    const std::uint64_t done = Job_->Done.load(std::memory_order_relaxed);
    if (Job_->Stage.load() == Job::Replaying) {
      Progress_->setLabelText(tr("Playing the replay of the run to compare it with the file..."));
      // An equal minimum and maximum make Qt show a busy bar, as the replay reports no progress.
      Progress_->setRange(0, 0);
      return;
    }
    // Scales to the dialog's range of 0 to 1000: 512 of 2048 gives 250. The total is 0 until the
    // first report, hence the test before dividing.
    Progress_->setValue(total == 0 ? 0 : static_cast<int>(done * 1000 / total));
  });
}

TraceOpener::~TraceOpener() {
  // EndJob rather than Cancel, so that no Finished callback runs during destruction.
  EndJob();
}

QProgressDialog* TraceOpener::Progress() const {
  return Progress_;
}

void TraceOpener::Start(const QString& label, std::function<void(Job&)> work,
                        std::function<void(Job&)> then) {
  EndJob();
  Job_ = std::make_unique<Job>();
  Job& job = *Job_;
  job.Serial = ++Serials_;
  job.Then = std::move(then);
  auto* progress = new QProgressDialog(label, tr("Cancel"), 0, 1000, Window_);
  progress->setObjectName("traceProgress");
  progress->setWindowModality(Qt::WindowModal);
  // Without these two settings the dialog would reset and hide itself on reaching 1000, though the
  // job may still have a replay to play.
  progress->setAutoClose(false);
  progress->setAutoReset(false);
  progress->setMinimumDuration(250); // a small file opens without it
  connect(progress, &QProgressDialog::canceled, this, [this] {
    if (Job_ != nullptr) {
      Job_->Cancel = true; // the reader stops at its next block; OnRead follows
    }
  });
  Progress_ = progress;
  Poll_->start();
  // Copied, because the queued call below may run when the job is already gone.
  const std::uint64_t serial = job.Serial;
  job.Worker = std::thread([this, &job, serial, work = std::move(work)] {
    try {
      work(job);
    } catch (const std::exception& e) {
      job.Failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
      job.Failure = tr("an unknown error");
    }
    // Queued: delivered on the window's thread, and dropped if this object is gone.
    QMetaObject::invokeMethod(
        this,
        [this, serial] {
          // A job ended by EndJob may have queued this call before it was joined. If job 1 did so
          // and job 2 has started since, serial 1 does not match 2 and the call leaves job 2
          // alone.
          if (Job_ == nullptr || Job_->Serial != serial) {
            return; // ended already
          }
          // Taken out of Job_ before Then runs, so Then can call Start for the next job, whose
          // EndJob finds nothing to end, while this job stays alive until the lambda returns.
          std::unique_ptr<Job> finished = std::move(Job_);
          // The worker has at most its return left to do; a std::thread destroyed without a join
          // would terminate the program.
          finished->Worker.join();
          Poll_->stop();
          if (Progress_ != nullptr) {
            Progress_->hide();
            Progress_->deleteLater();
          }
          finished->Then(*finished);
        },
        Qt::QueuedConnection);
  });
}

// Ends the job without calling its Then. The join blocks the calling thread until the worker
// notices Cancel, and must precede the reset because the worker uses the job by reference.
void TraceOpener::EndJob() {
  if (Job_ == nullptr) {
    return;
  }
  Job_->Cancel = true;
  Job_->Worker.join();
  Job_.reset();
  Poll_->stop();
  if (Progress_ != nullptr) {
    Progress_->hide();
    Progress_->deleteLater();
  }
}

void TraceOpener::Open(const QString& path) {
  Cancel(); // the open before, if any, is over
  Path_ = path;
  File_ = QFileInfo(path).fileName();
  const std::string name = QFile::encodeName(path).toStdString();
  Start(
      tr("Reading %1...").arg(File_),
      [this, name, file = File_, reader = Reader_](Job& job) {
        trace::TraceReadOptions options = job.Options();
        options.IndexRuns = true;
        job.Read = reader(name, options);
        // A single run needs no question, so its replay and views are made in this job and OnRead
        // finds Opened set.
        if (job.Read.Ok() && job.Read.RunCount == 1 && job.Read.Runs.size() == 1) {
          job.Read.Index.clear();
          job.Stage = Job::Replaying;
          job.Opened = PrepareTraceRun(std::move(job.Read.Runs.front()), file, &job.Cancel);
        }
      },
      [this](Job& job) { OnRead(job); });
}

void TraceOpener::Cancel() {
  if (Job_ == nullptr) {
    return;
  }
  EndJob();
  // EndJob has dropped the job and its Then, so OnRead will not report this end.
  Finish(false);
}

// Ends both kinds of job. An exception is looked at first, then a cancel, then a read error, so a
// cancelled read is never reported as a refused file.
void TraceOpener::OnRead(Job& job) {
  const QString name = QDir::toNativeSeparators(Path_);
  if (!job.Failure.isEmpty()) {
    if (Refused) {
      Refused(tr("%1: %2").arg(name, job.Failure));
    }
    return Finish(false);
  }
  // The flag is tested as well, since Cancel may be pressed after the reader has returned its
  // result.
  if (job.Read.Cancelled || job.Cancel) {
    return Finish(false);
  }
  if (!job.Read.Ok()) {
    if (Refused) {
      Refused(QString::fromStdString(job.Read.Message(name.toStdString())));
    }
    return Finish(false);
  }
  if (job.Opened) {
    if (job.Opened->Replay.Cancelled) {
      return Finish(false);
    }
    if (Shown) {
      Shown(std::move(*job.Opened));
    }
    return Finish(true);
  }
  // Several runs: the user picks one, and it is read again from its place.
  const RunChoices choices(
      std::make_shared<const std::deque<trace::TraceRunEntry>>(std::move(job.Read.Index)));
  const std::optional<std::size_t> chosen = Chooser_(Window_, choices);
  if (!chosen || *chosen >= choices.Count()) {
    // A cancelled choice counts as accepted: the file itself was readable.
    return Finish(true);
  }
  const trace::TraceRunEntry entry = choices.Entry(*chosen);
  std::optional<trace::TraceFileRun> first;
  // The first pass may have kept the events of the first run; choosing that one then saves the
  // second read.
  if (*chosen == 0 && !job.Read.Runs.empty()) {
    first = std::move(job.Read.Runs.front());
  }
  const std::string path = QFile::encodeName(Path_).toStdString();
  Start(
      tr("Reading run %1 of %2...").arg(entry.Info.Run).arg(File_),
      [path, entry, file = File_, first = std::move(first)](Job& job) mutable {
        if (!first) {
          job.Read = trace::ReadJsonLinesRun(path, entry, job.Options());
          if (!job.Read.Ok()) {
            // Leaves Opened empty; OnRead then takes the cancel or error branch and does not reach
            // the chooser again.
            return;
          }
          first = std::move(job.Read.Runs.front());
          job.Read.Runs.clear();
        }
        job.Stage = Job::Replaying;
        job.Opened = PrepareTraceRun(std::move(*first), file, &job.Cancel);
      },
      [this](Job& job) { OnRead(job); });
}

void TraceOpener::Finish(bool accepted) {
  if (Finished) {
    Finished(accepted);
  }
}

} // namespace vorlik::ui
