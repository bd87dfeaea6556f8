#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

class QWidget;

#include <functional>

#include "engine/Model.h"
#include "engine/SimParams.h"
#include "engine/Trace.h"
#include "trace/RunInfo.h"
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

  /// A run is about to start with params under model, the random source in randomState;
  /// returns the observer to give the run (PlayRun).
  TraceObserver* BeginRun(const SimParams& params, std::uint32_t randomState,
                          const Model& model = {});
  /// The run begun last has ended whole; an open explorer shows it at once.
  void EndRun();
  /// The run ended last could not be saved, for why: the explorer says so beside it.
  void SaveFailed(const QString& why);
  /// The run begun last ended early (memory ran out): there is nothing to show.
  void AbandonRun();

  /// Opens the explorer (creating it, with the last run if there was one) and raises it;
  /// when it was hidden, it comes up beside main, if given, which may move aside
  /// (CRunExplorer::PlaceBeside).
  void Open(QWidget* main = nullptr);
  /// Plays run 1 of info's seed and parameters on a simulation of its own and opens the
  /// explorer on it (the experiment window's rows). The main window's runs go on as before.
  void ShowReplay(const trace::RunInfo& info);
  /// The explorer; null until first opened.
  CRunExplorer* Explorer() const noexcept { return Explorer_.get(); }
  /// What the explorer's Model... entry does: open the main window's Model dialog over the
  /// explorer.
  void SetOpenModel(std::function<void(QWidget* over)> open);

  /// Whether the explorer was open when the program last ended (or when it was last closed).
  static bool WasOpen();

private:
  /// Creates the explorer if there is none.
  void Create();
  void ShowPending();

  trace::RunNumbering Numbering_;
  bool Seeded_ = false;
  TraceRecorder Recorder_;                  ///< one for every run, keeping its capacity
  std::optional<trace::RunOrigin> Running_; ///< the run begun and not yet ended
  /// The last run, kept while no explorer is open to show it.
  std::optional<trace::RunOrigin> Last_;
  std::vector<TraceEvent> LastEvents_;
  QString LastSaveFailure_;
  std::unique_ptr<CRunExplorer> Explorer_;
  std::function<void(QWidget*)> OpenModel_;
};

} // namespace ui
} // namespace vorlik
