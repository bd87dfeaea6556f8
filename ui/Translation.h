#pragma once

#include <QLocale>

class QCoreApplication;
class QTranslator;

namespace vorlik::ui {

/// Installs the translation of the program's texts for locale (the system's by default),
/// if one is carried for it; English needs none. Only the program's own catalogue is
/// loaded: the main window and its message boxes keep the texts their template gives.
/// Returns the installed translator, owned by app, or null when none fits locale.
QTranslator* InstallTranslation(QCoreApplication& app, const QLocale& locale = QLocale());

} // namespace vorlik::ui
