#pragma once

#include <QByteArray>
#include <QString>

namespace vorlik::ui {

/// How long a save may wait for a FIFO or a device to take its bytes, so that a reader that
/// never reads cannot freeze the window.
inline constexpr int kStreamTimeoutMs = 2000;

/// Writes bytes to path through the project's OutputFile: into a new file beside it,
/// flushed to storage, then renamed over the old one, so that a failure leaves an existing
/// file whole. Returns an empty text on success, else the message of the OutputFileError
/// (the cause and the file name).
QString SaveAtomically(const QString& path, const QByteArray& bytes);

} // namespace vorlik::ui
