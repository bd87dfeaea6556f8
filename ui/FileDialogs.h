#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

#include "trace/Csv.h"
#include "ui/MessageBoxes.h"

class QWidget;

namespace vorlik::ui {

/// What a save dialog answers: the chosen path (an empty text when the user cancels) and
/// the name filter chosen, by its place in the dialog's filters (0 for the first). A path
/// alone is an answer with the first filter.
struct SaveAnswer {
  SaveAnswer(QString path = {}, int filter = 0) : Path(std::move(path)), Filter(filter) {}

  QString Path;
  int Filter = 0;
};

/// Asks where to save a file, starting from suggested (a path); filter holds the name
/// filters, ";;" between them. The windows ask through one of these, so that a test can
/// answer without a modal loop.
using SaveDialog = std::function<SaveAnswer(QWidget* parent, const QString& caption,
                                            const QString& suggested, const QString& filter)>;

/// The real dialog: modal, in suggested's directory with its name filled in and the first
/// filter chosen, so that Enter accepts it; asks before replacing a file.
SaveAnswer AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                           const QString& filter);

/// The name filters of a save dialog for a CSV file, one per dialect of trace::kCsvDialects
/// in its order, the default first: "CSV files (*.csv)" and "CSV for a Russian spreadsheet
/// (;) (*.csv)".
QString CsvFilters();
/// The dialect of the CSV filter chosen (its place in CsvFilters); the default for another.
const trace::CsvDialect& CsvDialectOf(int filter);

/// Saves an export: asks dialog for a path, starting from suggested; makes the bytes for
/// it (a null array: refused, with a message shown already) and saves them whole
/// (SaveAtomically), showing a failure through boxes. Returns the saved path, or an empty
/// text when nothing was saved.
QString SaveExport(QWidget* parent, const SaveDialog& dialog, const MessageBoxes& boxes,
                   const QString& caption, const QString& suggested, const QString& filter,
                   const std::function<QByteArray(const QString& path)>& bytes);
/// The same, the bytes made for the path and the filter chosen (its place in filter).
QString SaveExport(QWidget* parent, const SaveDialog& dialog, const MessageBoxes& boxes,
                   const QString& caption, const QString& suggested, const QString& filter,
                   const std::function<QByteArray(const QString& path, int filter)>& bytes);

} // namespace vorlik::ui
