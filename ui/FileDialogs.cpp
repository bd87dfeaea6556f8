/*
 * Asks where to save an export, makes its bytes and writes them. The longer SaveExport takes a
 * path and a filter from the dialog, hands both to the caller's bytes and gives the result to
 * SaveAtomically; the shorter one adapts a maker that ignores the filter. CsvFilters and
 * CsvDialectOf are tied by position: a filter's place in the text is its dialect's place in
 * trace::kCsvDialects.
 */
#include "ui/FileDialogs.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "ui/AtomicSave.h"

namespace vorlik::ui {

SaveAnswer AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                           const QString& filter) {
  QFileDialog dialog(parent, caption);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(filter);
  const QFileInfo info(suggested);
  dialog.setDirectory(info.absolutePath());
  dialog.selectFile(info.fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return {};
  }
  // indexOf gives -1 when the selected filter is not in the list; that counts as the first filter.
  const auto chosen = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
  return {dialog.selectedFiles().constFirst(), static_cast<int>(std::max<qsizetype>(chosen, 0))};
}

QString CsvFilters() {
  // The two texts below are written out by hand, so a dialect added or moved must break the build
  // here.
  static_assert(trace::kCsvDialects.size() == 2 && trace::kCsvDialects[1] == trace::kRussianCsv);
  return QCoreApplication::translate("vorlik::ui::FileDialogs", "CSV files (*.csv)") +
         QStringLiteral(";;") +
         QCoreApplication::translate("vorlik::ui::FileDialogs",
                                     "CSV for a Russian spreadsheet (;) (*.csv)");
}

const trace::CsvDialect& CsvDialectOf(int filter) {
  return filter > 0 && static_cast<std::size_t>(filter) < trace::kCsvDialects.size()
             ? trace::kCsvDialects[static_cast<std::size_t>(filter)]
             : trace::kCsvDialects[0];
}

QString SaveExport(QWidget* parent, const SaveDialog& dialog, const MessageBoxes& boxes,
                   const QString& caption, const QString& suggested, const QString& filter,
                   const std::function<QByteArray(const QString& path)>& bytes) {
  return SaveExport(parent, dialog, boxes, caption, suggested, filter,
                    [&bytes](const QString& path, int) { return bytes(path); });
}

QString SaveExport(QWidget* parent, const SaveDialog& dialog, const MessageBoxes& boxes,
                   const QString& caption, const QString& suggested, const QString& filter,
                   const std::function<QByteArray(const QString& path, int filter)>& bytes) {
  const SaveAnswer answer = dialog(parent, caption, suggested, filter);
  const QString& path = answer.Path;
  if (path.isEmpty()) {
    return {};
  }
  const QByteArray data = bytes(path, answer.Filter);
  // Null and empty differ: an empty array that is not null is still saved, as an empty file.
  if (data.isNull()) {
    return {};
  }
  const QString failure = SaveAtomically(path, data);
  if (!failure.isEmpty()) {
    boxes(parent, QMessageBox::Critical, failure);
    return {};
  }
  return path;
}

} // namespace vorlik::ui
