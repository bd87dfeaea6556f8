/*
 * Writes the bytes through one OutputFile and turns an OutputFileError from any step, Close
 * included, into the returned text; an exception of another type passes to the caller.
 */
#include "ui/AtomicSave.h"

#include <string_view>

#include <QFile>

#include "log/OutputFile.h"
#include "log/OutputFileError.h"

namespace vorlik::ui {

QString SaveAtomically(const QString& path, const QByteArray& bytes) {
  try {
    OutputFile file;
    file.SetStreamTimeout(kStreamTimeoutMs);
    file.Open(QFile::encodeName(path).toStdString());
    file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    file.Close();
  } catch (const OutputFileError& e) {
    return QString::fromLocal8Bit(e.what());
  }
  return {};
}

} // namespace vorlik::ui
