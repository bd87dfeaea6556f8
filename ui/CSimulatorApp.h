#pragma once

#include <QApplication>

#include "engine/SimContext.h"

namespace vorlik {

/// The application: owns the one simulation state and runs the main window. Its name,
/// and so the title of every message box, is the program file's name without extension.
class CSimulatorApp : public QApplication {
  Q_OBJECT

public:
  CSimulatorApp(int& argc, char** argv);

  /// Starts the program and runs it to its end: constructs the main window, seeds the
  /// random source from the UTC clock, makes the window the log's display and runs it
  /// modally. Returns false once the window has closed: the program ends then.
  bool InitInstance();

  SimContext& Context() noexcept { return Context_; }

private:
  SimContext Context_;
};

} // namespace vorlik
