/*
 * Rebuilds, event by event, which processes are alive, which of their segments are in memory and
 * how much those take up. MemoryReplayer keeps one current map: Step moves it forward through
 * Apply, and SeekCount restores a snapshot where that helps and then steps. Apply expects a map
 * that stands exactly before the event it is given, so events have to go in in order.
 */
#include "trace/MemoryMap.h"

#include <algorithm>

namespace vorlik::trace {

const ProcessView* MemoryMap::Find(std::int32_t pid) const {
  for (const ProcessView& p : Processes) {
    if (p.Pid == pid) {
      return &p;
    }
  }
  return nullptr;
}

MemoryReplayer::MemoryReplayer(std::span<const TraceEvent> events) : Events_(events) {
  // Snapshot 0 is the empty map before the first event. SeekCount relies on it: the list is never
  // empty, so its size minus one cannot wrap.
  Checkpoints_.push_back(Map_);
}

ProcessView* MemoryReplayer::FindMutable(std::int32_t pid) {
  // Most events concern the process on the processor or the one being created (the last).
  for (auto it = Map_.Processes.rbegin(); it != Map_.Processes.rend(); ++it) {
    if (it->Pid == pid) {
      return &*it;
    }
  }
  return nullptr;
}

void MemoryReplayer::Apply(const TraceEvent& e) {
  MemoryMap& m = Map_;
  m.Clock = e.Clock;
  m.FreeKb = e.FreeKb;
  switch (e.Kind) {
  case EventKind::Create:
    m.Processes.push_back({e.Pid, false, {}});
    return;
  case EventKind::Queued:
    if (ProcessView* p = FindMutable(e.Pid)) {
      p->Queued = true;
    }
    return;
  case EventKind::Select:
    m.Running = e.Pid;
    return;
  case EventKind::Deattach:
    if (m.Running == e.Pid) {
      m.Running = 0;
    }
    return;
  case EventKind::SegmentCreated: {
    ProcessView* p = FindMutable(e.Pid);
    if (p == nullptr) {
      return;
    }
    // Segment 3 arriving in a table of one entry grows it to four; entries 1 and 2 become deleted
    // ones of size 0, which add nothing to ResidentKb. The reference below is taken after this,
    // since growing may move the entries.
    if (e.Segment >= p->Segments.size()) {
      p->Segments.resize(std::size_t{e.Segment} + 1, {0, SegmentState::Deleted});
    }
    SegmentView& s = p->Segments[e.Segment];
    if (s.State == SegmentState::InMemory) {
      m.ResidentKb -= s.SizeKb;
    }
    s = {e.SizeKb, SegmentState::InMemory};
    m.ResidentKb += e.SizeKb;
    return;
  }
  case EventKind::SegmentLoaded:
  case EventKind::SegmentSwapped:
  case EventKind::SegmentDeleted: {
    ProcessView* p = FindMutable(e.Pid);
    if (p == nullptr || e.Segment >= p->Segments.size()) {
      return;
    }
    SegmentView& s = p->Segments[e.Segment];
    const bool wasIn = s.State == SegmentState::InMemory;
    if (e.Kind == EventKind::SegmentDeleted) {
      s.State = SegmentState::Deleted;
    } else if (s.State != SegmentState::Deleted) {
      // A swap leaves a segment on disk or deleted as it was; a load marks a deleted segment
      // present without making it valid again, which the events never show.
      s.State = e.Kind == EventKind::SegmentLoaded ? SegmentState::InMemory : SegmentState::OnDisk;
    }
    // ResidentKb moves here only when presence changes, so swapping out a segment that is already
    // on disk takes nothing off a second time.
    const bool isIn = s.State == SegmentState::InMemory;
    if (wasIn && !isIn) {
      m.ResidentKb -= s.SizeKb;
    } else if (isIn && !wasIn) {
      m.ResidentKb += s.SizeKb;
    }
    return;
  }
  case EventKind::KillDequeued: {
    if (m.Running == e.Pid) {
      m.Running = 0;
    }
    const auto it = std::find_if(m.Processes.begin(), m.Processes.end(),
                                 [&](const ProcessView& p) { return p.Pid == e.Pid; });
    if (it == m.Processes.end()) {
      return;
    }
    for (const SegmentView& s : it->Segments) {
      if (s.State == SegmentState::InMemory) {
        m.ResidentKb -= s.SizeKb;
      }
    }
    m.Processes.erase(it);
    return;
  }
  default:
    return;
  }
}

bool MemoryReplayer::Step() {
  if (Applied_ == Events_.size()) {
    return false;
  }
  Apply(Events_[Applied_]);
  ++Applied_;
  // The size test keeps a replay over known ground from adding a snapshot twice: at 64 applied
  // events one is added if the list holds just snapshot 0, and none if it is longer.
  if (Applied_ % kCheckpointEvery == 0 && Checkpoints_.size() == Applied_ / kCheckpointEvery) {
    Checkpoints_.push_back(Map_);
  }
  return true;
}

void MemoryReplayer::SeekCount(std::size_t count) {
  count = std::min(count, Events_.size());
  // Go back to the latest snapshot at or before count unless count lies ahead and no nearer
  // snapshot is known.
  const std::size_t k = std::min(count / kCheckpointEvery, Checkpoints_.size() - 1);
  const std::size_t from = k * kCheckpointEvery;
  // With 200 applied and count 70, snapshot 1 is restored and six steps follow. With 100 applied,
  // count 200 and just snapshots 0 and 1 known, the map steps on from 100.
  if (count < Applied_ || from > Applied_) {
    Map_ = Checkpoints_[k];
    Applied_ = from;
  }
  while (Applied_ < count) {
    Step();
  }
}

bool SwapsADeletedSegment(const MemoryMap& after, const TraceEvent& event) {
  if (event.Kind != EventKind::SegmentSwapped) {
    return false;
  }
  // Apply leaves a deleted segment deleted when a swap names it, so the state after the event also
  // tells the state before it.
  const ProcessView* p = after.Find(event.Pid);
  return p != nullptr && event.Segment < p->Segments.size() &&
         p->Segments[event.Segment].State == SegmentState::Deleted;
}

MemoryMap MemoryMapAt(std::span<const TraceEvent> events, std::size_t index) {
  MemoryReplayer r(events);
  r.SeekTo(index);
  return r.Map();
}

} // namespace vorlik::trace
