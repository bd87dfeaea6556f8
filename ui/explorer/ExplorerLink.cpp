#include "ui/explorer/ExplorerLink.h"

#include <QSettings>

#include "engine/SimContext.h"
#include "log/EventLog.h"
#include "ui/explorer/CRunExplorer.h"
#include "ui/explorer/ExplorerRun.h"

namespace vorlik::ui {

ExplorerLink::ExplorerLink() = default;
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

void ExplorerLink::ShowReplay(const trace::RunInfo& info) {
  SimContext context;
  context.Random.Seed(info.Seed);
  EventLog log;
  TraceRecorder recorder;
  for (std::uint32_t run = 1; run <= info.Run; ++run) {
    log.Clear();
    recorder.Events.clear();
    context.RunSimulation(info.Params, log, &recorder);
  }
  if (Explorer_ == nullptr) {
    Explorer_ = std::make_unique<CRunExplorer>();
  }
  // A main-window run not shown yet is older than this one.
  Last_.reset();
  LastEvents_ = {};
  LastLog_.clear();
  Explorer_->ShowRun(
      MakeExplorerRun(trace::RunOrigin{info, false}, std::move(recorder.Events), log.Text()));
  Explorer_->show();
  Explorer_->raise();
  Explorer_->activateWindow();
}

bool ExplorerLink::WasOpen() {
  return CRunExplorer::WasOpen();
}

} // namespace vorlik::ui
