#include "ui/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

#include "ui/AtomicSave.h"

namespace vorlik::ui {

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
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
  return dialog.selectedFiles().constFirst();
}

QString SaveExport(QWidget* parent, const SaveDialog& dialog, const MessageBoxes& boxes,
                   const QString& caption, const QString& suggested, const QString& filter,
                   const std::function<QByteArray(const QString& path)>& bytes) {
  const QString path = dialog(parent, caption, suggested, filter);
  if (path.isEmpty()) {
    return {};
  }
  const QByteArray data = bytes(path);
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
