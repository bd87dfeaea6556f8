/*
 * Carries each run of the main window from its start to the explorer. BeginRun numbers the run and
 * lends out the recorder, EndRun turns the result into the pending last run, and ShowPending hands
 * that to the explorer and clears it. While the explorer is absent or hidden, the pending run
 * waits, and a later run replaces it. A replay bypasses the recorder and the numbering.
 */
#include "ui/explorer/ExplorerLink.h"

#include <QSettings>

#include "trace/Replay.h"
#include "ui/explorer/CRunExplorer.h"
#include "ui/explorer/ExplorerRun.h"

namespace vorlik::ui {

ExplorerLink::ExplorerLink() = default;
ExplorerLink::~ExplorerLink() = default;

void ExplorerLink::Seeded(std::uint32_t seed) {
  Numbering_.Seeded(seed);
  Seeded_ = true;
}

TraceObserver* ExplorerLink::BeginRun(const SimParams& params, std::uint32_t randomState,
                                      const Model& model) {
  // Only the first run can get here unseeded; Seeded() sets the flag, so later runs keep counting
  // from that seed.
  if (!Seeded_) {
    Seeded(randomState);
  }
  Running_ = Numbering_.Next(params, randomState);
  if (!IsDesignModel(model, params)) {
    Running_->Info.Variant = Normalized(model, params);
  }
  Recorder_.Events.clear();
  // The observer is a member, so the pointer is valid only as long as this link, and every run
  // shares it.
  return &Recorder_;
}

void ExplorerLink::EndRun() {
  if (!Running_) {
    return;
  }
  Last_ = *Running_;
  Running_.reset();
  // Copied out, so that the recorder keeps its room for the next run: a run that records
  // into a grown vector costs less than one that grows it again.
  LastEvents_.assign(Recorder_.Events.begin(), Recorder_.Events.end());
  Recorder_.Events.clear();
  // A save failure belongs to the run before, so it must not be shown with this one.
  LastSaveFailure_.clear();
  if (Explorer_ != nullptr && Explorer_->isVisible()) {
    ShowPending();
  }
}

void ExplorerLink::SaveFailed(const QString& why) {
  // SaveFailed is meant to follow EndRun: if the run is still pending, the reason waits with it;
  // if a visible explorer already took the run, the reason goes straight there.
  if (Last_) {
    LastSaveFailure_ = why; // shown with the run
  } else if (Explorer_ != nullptr) {
    Explorer_->ShowSaveFailure(why);
  }
}

void ExplorerLink::AbandonRun() {
  // With Running_ empty, a later EndRun returns at once and the previous pending run stays as it
  // was.
  Running_.reset();
  Recorder_.Events.clear();
}

void ExplorerLink::ShowPending() {
  if (!Last_) {
    return;
  }
  // Explorer_ must exist here, so callers create it or test it first.
  Explorer_->ShowRun(MakeExplorerRun(*Last_, std::move(LastEvents_)));
  if (!LastSaveFailure_.isEmpty()) {
    Explorer_->ShowSaveFailure(LastSaveFailure_);
  }
  Last_.reset();
  LastEvents_ = {};
  LastSaveFailure_.clear();
}

void ExplorerLink::SetOpenModel(std::function<void(QWidget*)> open) {
  OpenModel_ = std::move(open);
  if (Explorer_ != nullptr) {
    Explorer_->SetOpenModel(OpenModel_);
  }
}

void ExplorerLink::Create() {
  if (Explorer_ == nullptr) {
    Explorer_ = std::make_unique<CRunExplorer>();
    // An entry set before the explorer existed was only stored, so it is passed on now.
    Explorer_->SetOpenModel(OpenModel_);
  }
}

void ExplorerLink::Open(QWidget* main) {
  Create();
  ShowPending();
  // An explorer already in view stays where the user has it.
  if (main != nullptr && !Explorer_->isVisible()) {
    Explorer_->PlaceBeside(*main);
  }
  Explorer_->show();
  Explorer_->raise();
  Explorer_->activateWindow();
}

void ExplorerLink::ShowReplay(const trace::RunInfo& info) {
  Create();
  // A main-window run not shown yet is older than this one.
  Last_.reset();
  LastEvents_ = {};
  LastSaveFailure_.clear();
  Explorer_->ShowRun(MakeExplorerRun(trace::RunOrigin{info, false}, trace::RecordRun(info)));
  Explorer_->show();
  Explorer_->raise();
  Explorer_->activateWindow();
}

bool ExplorerLink::WasOpen() {
  return CRunExplorer::WasOpen();
}

} // namespace vorlik::ui
