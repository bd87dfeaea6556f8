#include "engine/SimContext.h"

#include <memory>
#include <utility>

#include "engine/LogFormats.h"

namespace vorlik {

using namespace formats;

void SimContext::Select() {
  std::int32_t i = NextIndex;
  if (i >= LiveCount) {
    i = LiveCount - 1;
    NextIndex = i;
  }
  CurrentIndex = i;
  Current = Queue[static_cast<std::size_t>(i)].get();
  Line(kSelect, Current->Id, kCrLf);
  NextIndex = NextIndex == LiveCount - 1 ? 0 : NextIndex + 1;
  Clock += Costs.SelectCost;
}

void SimContext::Deattach() {
  Line(kDeattach, Current->Id, kCrLf);
  Clock += Costs.DeattachCost;
}

void SimContext::Kill() {
  Current->Segments.clear();
  // Hold the record until its lines are logged; the queue entry goes now.
  const auto at = Queue.begin() + CurrentIndex;
  std::unique_ptr<Process> removed = std::move(*at);
  Queue.erase(at);
  LiveCount -= 1;
  const std::int32_t id = removed->Id;
  Line(kKillDequeued, id, kCrLf);
  Line(kKillFreeAll, id, kCrLf);
  Quiet(kKillTable, id, kCrLf);
  Quiet(kKillRemoval, id, kCrLf);
  Line(kKillFinished, id, kCrLf);
  Clock += Costs.KillCost;
  removed.reset();
  Current = nullptr;
}

void SimContext::INT_AdrErr(Process& process, std::string_view detail) {
  Quiet(kAdrErr, process.Id, detail, kCrLf);
  Line(kAdrErrRemoval, process.Id, kCrLf);
  KillPending = process.Id;
  Deattach();
}

} // namespace vorlik
