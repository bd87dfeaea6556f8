#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Trace.h"

namespace vorlik::trace {

/// The state of a segment as the events show it.
enum class SegmentState : std::uint8_t { InMemory, OnDisk, Deleted };

/// One entry of a process's segment table; its position in the table is its segment number.
struct SegmentView {
  std::uint32_t SizeKb = 0;
  SegmentState State = SegmentState::InMemory;

  friend bool operator==(const SegmentView&, const SegmentView&) = default;
};

/// A live process: from its create event to its kill-dequeued event.
struct ProcessView {
  std::int32_t Pid = 0;
  /// False while Create builds it (from create to queued): it is live but not yet in the
  /// ready queue, so none of its segments can be swapped out.
  bool Queued = false;
  std::vector<SegmentView> Segments;

  friend bool operator==(const ProcessView&, const ProcessView&) = default;
};

/// The system's memory and queue after some events of a run, rebuilt from the events alone.
struct MemoryMap {
  /// The live processes in ready-queue order; a process being created comes last, with
  /// Queued false.
  std::vector<ProcessView> Processes;
  /// The process on the processor, from its select to its deattach or kill-dequeued; 0 for
  /// none.
  std::int32_t Running = 0;
  std::uint32_t Clock = 0;
  /// The segment manager's free-memory counter (wraps below zero; see Overcommitted).
  std::uint32_t FreeKb = 0;
  /// The sizes of the live processes' segments that are in memory, summed. This differs
  /// from MemorySize - FreeKb: Kill does not give memory back, and a swap gives back the
  /// size of a segment that is already on disk or deleted once more.
  std::uint32_t ResidentKb = 0;

  /// The live process pid, or null.
  const ProcessView* Find(std::int32_t pid) const;

  friend bool operator==(const MemoryMap&, const MemoryMap&) = default;
};

/// Replays the events of one run into a MemoryMap, forward one event at a time or by jumps
/// to any position. Keeps a snapshot every kCheckpointEvery events that it has passed, so a
/// jump back costs at most that many steps. It reads the events it was given, which must
/// outlive it and stay unchanged.
class MemoryReplayer {
public:
  static constexpr std::size_t kCheckpointEvery = 64;

  explicit MemoryReplayer(std::span<const TraceEvent> events);

  /// The number of events of the run.
  std::size_t Size() const { return Events_.size(); }

  /// The number of events applied so far: the map holds the state after events[0] to
  /// events[Applied() - 1]. 0 before any event.
  std::size_t Applied() const { return Applied_; }

  /// Brings the map to the state after the first count events (count <= Size()).
  void SeekCount(std::size_t count);

  /// Brings the map to the state after events[0] to events[index], inclusive.
  void SeekTo(std::size_t index) { SeekCount(index + 1); }

  /// Applies the next event; false (and no change) at the end of the run.
  bool Step();

  const MemoryMap& Map() const { return Map_; }

private:
  void Apply(const TraceEvent& event);
  ProcessView* FindMutable(std::int32_t pid);

  std::span<const TraceEvent> Events_;
  MemoryMap Map_;
  std::size_t Applied_ = 0;
  /// Checkpoints_[k] is the state after k * kCheckpointEvery events.
  std::vector<MemoryMap> Checkpoints_;
};

/// The map after events[0] to events[index], inclusive: a full replay.
MemoryMap MemoryMapAt(std::span<const TraceEvent> events, std::size_t index);

} // namespace vorlik::trace
