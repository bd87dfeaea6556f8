#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SimParams.h"
#include "engine/Trace.h"
#include "trace/RunNumbering.h"

namespace vorlik {

class CRunExplorer;

namespace ui {

/// The main window's side of the run explorer. It records the events of every run (a small
/// cost beside the run itself, so that an explorer opened later shows the last run),
/// numbers the runs since the seed, and owns the explorer, which it creates when first
/// opened. The explorer is a top-level window of its own, with no parent, so that it has a
/// taskbar button and never stays on top of the main window.
class ExplorerLink {
public:
  ExplorerLink();
  ~ExplorerLink();
  ExplorerLink(const ExplorerLink&) = delete;
  ExplorerLink& operator=(const ExplorerLink&) = delete;

  /// The random source was seeded with seed: the next run is run 1. Without a call, the
  /// random state before the first run is taken as the seed (seeding sets that state).
  void Seeded(std::uint32_t seed);

  /// A run is about to start with params, the random source in randomState; returns the
  /// observer to give RunSimulation.
  TraceObserver* BeginRun(const SimParams& params, std::uint32_t randomState);
  /// The run begun last has ended with logText (its whole log, code page 1251); an open
  /// explorer shows it at once.
  void EndRun(std::string_view logText);
  /// The run begun last ended early (memory ran out): there is nothing to show.
  void AbandonRun();

  /// Opens the explorer (creating it, with the last run if there was one) and raises it.
  void Open();
  /// The explorer; null until first opened.
  CRunExplorer* Explorer() const noexcept { return Explorer_.get(); }

  /// Whether the explorer was open when the program last ended (or when it was last closed).
  static bool WasOpen();

private:
  void ShowPending();

  trace::RunNumbering Numbering_;
  bool Seeded_ = false;
  TraceRecorder Recorder_;
  std::optional<trace::RunOrigin> Running_; ///< the run begun and not yet ended
  /// The last run, kept while no explorer is open to show it.
  std::optional<trace::RunOrigin> Last_;
  std::vector<TraceEvent> LastEvents_;
  std::string LastLog_;
  std::unique_ptr<CRunExplorer> Explorer_;
};

} // namespace ui
} // namespace vorlik
