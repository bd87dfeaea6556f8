/*
 * Rebuilds where each segment of a run lies in memory by replaying its trace events, then lays
 * segments and holes out by address. SeekCount moves the state, feeding events in order to Apply,
 * and Map only reads it, so a caller seeks first and asks for the map afterwards.
 */
#include "trace/AddressMap.h"

#include <algorithm>

namespace vorlik::trace {

bool HasAddresses(const RunInfo& info) {
  return info.Variant.has_value() && info.Variant->Memory == MemoryRule::Sound;
}

AddressReplayer::AddressReplayer(std::uint32_t memoryKb, std::span<const TraceEvent> events)
    : MemoryKb_(memoryKb), Events_(events) {
  // Entry 0 is the empty state, so a seek back to before the first 64 events still has a start and
  // Checkpoints_ is never empty.
  Checkpoints_.push_back(State_);
}

AddressReplayer::Held* AddressReplayer::Find(std::int32_t pid, std::uint32_t segment) {
  for (Held& h : State_.Segments) {
    if (h.Pid == pid && h.Segment == segment) {
      return &h;
    }
  }
  return nullptr;
}

void AddressReplayer::Apply(const TraceEvent& e) {
  switch (e.Kind) {
  case EventKind::SegmentCreated: {
    Held* h = Find(e.Pid, e.Segment);
    if (h == nullptr) {
      State_.Segments.push_back(Held{.Pid = e.Pid, .Segment = e.Segment});
      h = &State_.Segments.back();
    }
    h->SizeKb = e.SizeKb;
    h->BaseKb = e.BaseKb;
    h->InMemory = true;
    break;
  }
  case EventKind::SegmentLoaded:
    if (Held* h = Find(e.Pid, e.Segment)) {
      h->BaseKb = e.BaseKb;
      h->InMemory = true;
    }
    break;
  case EventKind::SegmentSwapped:
  case EventKind::SegmentDeleted:
    // The entry stays with its SizeKb, because a later segment-loaded event sets only the base.
    if (Held* h = Find(e.Pid, e.Segment)) {
      h->InMemory = false;
    }
    break;
  case EventKind::KillDequeued:
    std::erase_if(State_.Segments, [&](const Held& h) { return h.Pid == e.Pid; });
    break;
  default:
    break;
  }
}

void AddressReplayer::SeekCount(std::size_t count) {
  count = std::min(count, Events_.size());
  // Only a step back restores a snapshot: from 200 applied to 130, k is 2, the state after 128
  // events returns and two are applied again.
  if (count < Applied_) {
    const std::size_t k = std::min(count / kCheckpointEvery, Checkpoints_.size() - 1);
    State_ = Checkpoints_[k];
    Applied_ = k * kCheckpointEvery;
  }
  while (Applied_ < count) {
    Apply(Events_[Applied_]);
    ++Applied_;
    // The second test stops a replayed stretch from storing its snapshots twice, which would break
    // the index k.
    if (Applied_ % kCheckpointEvery == 0 && Applied_ / kCheckpointEvery == Checkpoints_.size()) {
      Checkpoints_.push_back(State_);
    }
  }
}

AddressMap AddressReplayer::Map() const {
  std::vector<AddressBlock> used;
  for (const Held& h : State_.Segments) {
    if (h.InMemory && h.SizeKb != 0) {
      used.push_back({h.BaseKb, h.SizeKb, h.Pid, h.Segment});
    }
  }
  std::stable_sort(used.begin(), used.end(), [](const AddressBlock& a, const AddressBlock& b) {
    return a.BaseKb < b.BaseKb;
  });

  AddressMap map;
  map.MemoryKb = MemoryKb_;
  map.Blocks.reserve(2 * used.size() + 1);
  const auto hole = [&](std::uint64_t from, std::uint64_t to) {
    if (to <= from) {
      return;
    }
    const auto size = static_cast<std::uint32_t>(to - from);
    map.FreeKb += size;
    if (size > map.LargestHoleKb) {
      map.LargestHoleKb = size;
      map.LargestHole = map.Blocks.size();
    }
    map.Blocks.push_back({static_cast<std::uint32_t>(from), size, 0, 0});
  };
  // 64 bits: a base and a size from a trace file may pass 2^32 together.
  std::uint64_t at = 0;
  for (const AddressBlock& b : used) {
    // With 0–10 and 16–20 used of 40 KB, the holes come out as 10–16 and 20–40.
    hole(at, std::min<std::uint64_t>(b.BaseKb, MemoryKb_));
    map.Blocks.push_back(b);
    // The maximum keeps a range nested in a longer one from pulling the position back.
    at = std::max<std::uint64_t>(at, std::uint64_t{b.BaseKb} + b.SizeKb);
  }
  hole(at, MemoryKb_);
  return map;
}

AddressMap AddressMapAt(std::uint32_t memoryKb, std::span<const TraceEvent> events,
                        std::size_t index) {
  AddressReplayer replayer(memoryKb, events);
  replayer.SeekTo(index);
  return replayer.Map();
}

} // namespace vorlik::trace
