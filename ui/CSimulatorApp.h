#pragma once

#include <cstdint>
#include <optional>

#include <QApplication>

#include "engine/SimContext.h"
#include "trace/JsonLinesReader.h"
#include "trace/Replay.h"
#include "ui/CommandLine.h"

namespace vorlik {

/// The application: owns the one simulation state and runs the main window. Its name,
/// and so the title of every message box, is the program file's name without extension.
class CSimulatorApp : public QApplication {
  Q_OBJECT

public:
  /// argc and argv are Qt's (the program's own options are read before, into options).
  CSimulatorApp(int& argc, char** argv, ui::CommandLine options = {});

  /// Starts the program and runs it to its end: constructs the main window, seeds the
  /// random source (from the command line's seed, else from the UTC clock), makes the window
  /// the log's display and shows it as an ordinary top-level window, modal to nothing.
  /// The run explorer opens beside it when the command line asks, or when it was open as
  /// the program last ended. Events are handled until the main window closes; then false is
  /// returned and the program ends, whatever other windows are open (the explorer closes
  /// with the main window, which owns it).
  bool InitInstance();

  /// Replaces the command line's options; the next InitInstance uses them.
  void SetOptions(const ui::CommandLine& options) { Options_ = options; }
  const ui::CommandLine& Options() const noexcept { return Options_; }

  /// The run of a trace file (from --events) that the explorer opens with, showing it
  /// beside the main window; file ("-" for standard input) names it in the explorer's title.
  /// replay says how the run compares with the replay of its run record: the explorer
  /// offers the replay command only when they are the same.
  void SetStartRun(trace::TraceFileRun run, QString file, trace::ReplayMatch replay = {}) {
    StartRun_ = std::move(run);
    StartFile_ = std::move(file);
    StartReplay_ = replay;
  }

  /// The seed that the last InitInstance gave the random source.
  std::uint32_t Seed() const noexcept { return Seed_; }

  SimContext& Context() noexcept { return Context_; }

private:
  ui::CommandLine Options_;
  std::uint32_t Seed_ = 0;
  std::optional<trace::TraceFileRun> StartRun_;
  QString StartFile_;
  trace::ReplayMatch StartReplay_;
  SimContext Context_;
};

} // namespace vorlik
