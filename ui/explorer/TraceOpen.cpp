#include "ui/explorer/TraceOpen.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>


namespace vorlik::ui {

ExplorerRun ExplorerRunFromTrace(const trace::TraceFileRun& run) {
  return MakeExplorerRun({run.Info, false}, run.Events);
}

QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& filter) {
  return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

std::optional<std::size_t> AskRun(QWidget* parent, const QStringList& runs) {
  bool ok = false;
  const QString chosen = QInputDialog::getItem(
      parent, QCoreApplication::translate("vorlik::ui::TraceOpen", "Open a run"),
      QCoreApplication::translate("vorlik::ui::TraceOpen", "Which run of the file?"), runs, 0,
      false, &ok);
  if (!ok) {
    return std::nullopt;
  }
  const qsizetype index = runs.indexOf(chosen);
  return index < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(index));
}

QString RunChoiceText(const trace::TraceFileRun& run) {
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
      .arg(run.Events.size());
}

trace::TraceReadResult ReadTraceFile(const QString& path) {
  trace::TraceReadOptions options;
  options.KeepAll = true;
  return trace::ReadJsonLinesFile(QFile::encodeName(path).toStdString(), options);
}

} // namespace vorlik::ui
