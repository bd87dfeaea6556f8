/*
 * Shows one modal message box and returns once the user has closed it, by button or otherwise.
 */
#include "ui/MessageBoxes.h"

#include <QCoreApplication>

namespace vorlik::ui {

void ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
}

} // namespace vorlik::ui
