/*
 * Carries a run from the recorder to the explorer: BeginRun numbers it and hands out the recorder,
 * EndRun moves its events and log into the pending members, and ShowPending builds the explorer's
 * run from them.
 */
#include "ui/explorer/ExplorerLink.h"

#include <QSettings>

#include "ui/explorer/CRunExplorer.h"
#include "ui/explorer/ExplorerRun.h"

namespace vorlik::ui {

ExplorerLink::ExplorerLink() = default;
// Defined here, where CRunExplorer is a complete type, as the unique_ptr needs to delete it.
ExplorerLink::~ExplorerLink() = default;

void ExplorerLink::Seeded(std::uint32_t seed) {
  Numbering_.Seeded(seed);
  Seeded_ = true;
}

TraceObserver* ExplorerLink::BeginRun(const SimParams& params, std::uint32_t randomState) {
  if (!Seeded_) {
    Seeded(randomState);
  }
  Running_ = Numbering_.Next(params, randomState);
  Recorder_.Events.clear();
  return &Recorder_;
}

void ExplorerLink::EndRun(std::string_view logText) {
  if (!Running_) {
    return;
  }
  Last_ = *Running_;
  Running_.reset();
  LastEvents_ = std::move(Recorder_.Events);
  // A moved-from vector has unspecified contents, so it is set to empty.
  Recorder_.Events = {};
  LastLog_.assign(logText);
  if (Explorer_ != nullptr && Explorer_->isVisible()) {
    ShowPending();
  }
}

void ExplorerLink::AbandonRun() {
  Running_.reset();
  Recorder_.Events.clear();
}

void ExplorerLink::ShowPending() {
  // Empty once the run has been handed over, so opening again leaves the shown run in place.
  if (!Last_) {
    return;
  }
  Explorer_->ShowRun(MakeExplorerRun(*Last_, std::move(LastEvents_), LastLog_));
  Last_.reset();
  LastEvents_ = {};
  LastLog_.clear();
}

void ExplorerLink::Open() {
  if (Explorer_ == nullptr) {
    Explorer_ = std::make_unique<CRunExplorer>();
  }
  ShowPending();
  Explorer_->show();
  Explorer_->raise();
  Explorer_->activateWindow();
}

bool ExplorerLink::WasOpen() {
  return CRunExplorer::WasOpen();
}

} // namespace vorlik::ui
