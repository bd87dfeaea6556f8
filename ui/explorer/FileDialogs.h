#pragma once

#include <functional>

#include <QString>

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

} // namespace vorlik::ui
