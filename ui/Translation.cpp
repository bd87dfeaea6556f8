/*
 * Loads a translation catalogue from the program's resources and installs it in the application,
 * whose child it is; one that fails to load is deleted at once.
 */
#include "ui/Translation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace vorlik::ui {

QTranslator* InstallTranslation(QCoreApplication& app, const QLocale& locale) {
  auto* translator = new QTranslator(&app);
  if (!translator->load(locale, QStringLiteral("vorlik"), QStringLiteral("_"),
                        QStringLiteral(":/i18n"))) {
    delete translator;
    return nullptr;
  }
  QCoreApplication::installTranslator(translator);
  return translator;
}

} // namespace vorlik::ui
