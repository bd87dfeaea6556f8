#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

#include "ui/MessageBoxes.h"

class QWidget;

namespace vorlik::ui {

/// Asks where to save a file, starting from suggested (a path); returns the chosen path,
/// or an empty text when the user cancels. The explorer asks through one of these, so that
/// a test can answer without a modal loop.
using SaveDialog = std::function<QString(QWidget* parent, const QString& caption,
                                         const QString& suggested, const QString& filter)>;

/// The real dialog: modal, in suggested's directory with its name filled in, so that Enter
/// accepts it; asks before replacing a file.
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                        const QString& filter);

/// Saves an export: asks dialog for a path, starting from suggested; makes the bytes for
/// it (a null array: refused, with a message shown already) and saves them whole
/// (SaveAtomically), showing a failure through boxes. Returns the saved path, or an empty
/// text when nothing was saved.
QString SaveExport(QWidget* parent, const SaveDialog& dialog, const MessageBoxes& boxes,
                   const QString& caption, const QString& suggested, const QString& filter,
                   const std::function<QByteArray(const QString& path)>& bytes);

} // namespace vorlik::ui
