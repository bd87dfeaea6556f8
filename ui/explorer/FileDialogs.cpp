/*
 * Runs a modal save dialog opened on a suggested path and hands back the user's choice.
 */
#include "ui/explorer/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace vorlik::ui {

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                        const QString& filter) {
  QFileDialog dialog(parent, caption);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(filter);
  // A relative suggestion is resolved against the current directory: "out/run.csv" opens its out
  // folder with run.csv filled in.
  const QFileInfo info(suggested);
  dialog.setDirectory(info.absolutePath());
  dialog.selectFile(info.fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return {};
  }
  return dialog.selectedFiles().constFirst();
}

} // namespace vorlik::ui
