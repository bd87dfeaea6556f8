#pragma once

#include <QApplication>
#include <QCursor>

namespace vorlik::ui {

/// Shows the wait cursor for its lifetime; the cursor shown before comes back however the
/// scope is left.
class WaitCursor {
public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace vorlik::ui
