/*
 * Moves the processor between the queued processes and takes the current one out of the queue.
 * Select sets CurrentIndex and Current together, then advances NextIndex round the queue; Kill
 * relies on the pair still naming the same entry and leaves Current null, so a Select must come
 * before the next Deattach.
 */
#include "engine/SimContext.h"

#include <cassert>
#include <memory>
#include <utility>

#include "engine/TraceLines.h"

namespace vorlik {

using enum EventKind;

void SimContext::Select() {
  assert(LiveCount >= 1 && Queue.size() == static_cast<std::size_t>(LiveCount));
  std::int32_t i = NextIndex;
  // Of three processes, selecting index 1 sets NextIndex to 2; if that process is killed, two
  // remain and 2 is cut to 1.
  if (i >= LiveCount) {
    i = LiveCount - 1;
    NextIndex = i;
  }
  CurrentIndex = i;
  Current = Queue[static_cast<std::size_t>(i)].get();
  Line<EventKind::Select>({.Pid = Current->Id});
  NextIndex = NextIndex == LiveCount - 1 ? 0 : NextIndex + 1;
  Clock += Costs.SelectCost;
}

void SimContext::Deattach() {
  assert(Current != nullptr);
  Line<EventKind::Deattach>({.Pid = Current->Id});
  Clock += Costs.DeattachCost;
}

void SimContext::Kill() {
  assert(CurrentIndex >= 0 && static_cast<std::size_t>(CurrentIndex) < Queue.size() &&
         Queue[static_cast<std::size_t>(CurrentIndex)].get() == Current);
  Current->Segments.clear();
  // Hold the record until its lines are logged; the queue entry goes now.
  const auto at = Queue.begin() + CurrentIndex;
  std::unique_ptr<Process> removed = std::move(*at);
  Queue.erase(at);
  LiveCount -= 1;
  const TraceEvent of{.Pid = removed->Id};
  Line<KillDequeued>(of);
  Line<KillSegments>(of);
  Quiet<KillTable>(of);
  Quiet<KillRemoval>(of);
  Line<KillDone>(of);
  Clock += Costs.KillCost;
  removed.reset();
  Current = nullptr;
}

void SimContext::INT_AdrErr(Process& process, AddressErrorCause cause, std::uint32_t n,
                            std::uint32_t offset) {
  assert(&process == Current);
  Quiet<AddressError>({.Cause = cause, .Pid = process.Id, .Segment = n, .Offset = offset});
  Line<RemovalMarked>({.Pid = process.Id});
  // Only records the removal, because Process::Step still uses the process after this returns.
  KillPending = process.Id;
  Deattach();
}

} // namespace vorlik
