#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/Trace.h"
#include "trace/RunInfo.h"

namespace vorlik::trace {

/// One range of main memory: a segment in memory, or a hole.
struct AddressBlock {
  std::uint32_t BaseKb = 0;
  std::uint32_t SizeKb = 0;
  std::int32_t Pid = 0;      ///< the segment's process; 0 for a hole
  std::uint32_t Segment = 0; ///< the segment's table position (a hole: 0)

  bool Hole() const { return Pid == 0; }

  friend bool operator==(const AddressBlock&, const AddressBlock&) = default;
};

/// Main memory as addresses, after some events of a run whose memory has them (a variant
/// with sound memory): the segments at their bases and the holes between them.
struct AddressMap {
  std::uint32_t MemoryKb = 0;
  /// By address from 0 to MemoryKb: each segment in memory that holds a range (zero-sized
  /// ones hold none) and each hole, as they lie. A trace from elsewhere whose ranges overlap
  /// or pass the memory's end keeps them as they are, with no hole under them.
  std::vector<AddressBlock> Blocks;
  std::uint32_t FreeKb = 0;        ///< the holes summed
  std::uint32_t LargestHoleKb = 0; ///< 0 without a hole
  /// The index in Blocks of the largest hole, the lowest of equal ones; none without a hole.
  std::optional<std::size_t> LargestHole;

  friend bool operator==(const AddressMap&, const AddressMap&) = default;
};

/// True when the run of info keeps its memory as addresses, so that its segment-created and
/// segment-loaded events carry base_kb.
bool HasAddresses(const RunInfo& info);

/// Replays the events of one run into an AddressMap, forward one event at a time or by jumps
/// to any position, with a snapshot every kCheckpointEvery events passed, as MemoryReplayer
/// does. A segment takes its range at its segment-created or segment-loaded event (at the
/// event's base_kb, with the size its segment-created gave it) and gives it back at its
/// segment-swapped or segment-deleted event, or with all of its process's at kill-dequeued.
/// It reads the events it was given, which must outlive it and stay unchanged.
class AddressReplayer {
public:
  static constexpr std::size_t kCheckpointEvery = 64;

  AddressReplayer(std::uint32_t memoryKb, std::span<const TraceEvent> events);

  std::size_t Size() const { return Events_.size(); }
  /// The number of events applied so far.
  std::size_t Applied() const { return Applied_; }

  /// Brings the state to that after the first count events (count <= Size()).
  void SeekCount(std::size_t count);
  /// Brings the state to that after events[0] to events[index], inclusive.
  void SeekTo(std::size_t index) { SeekCount(index + 1); }

  /// The map of the state reached.
  AddressMap Map() const;

private:
  /// A segment in memory, or one that has been created (SizeKb known), by pid and position.
  struct Held {
    std::int32_t Pid = 0;
    std::uint32_t Segment = 0;
    std::uint32_t SizeKb = 0;
    std::uint32_t BaseKb = 0;
    bool InMemory = false;
  };
  struct State {
    std::vector<Held> Segments; ///< of the live processes, in the order they were created
  };

  void Apply(const TraceEvent& event);
  Held* Find(std::int32_t pid, std::uint32_t segment);

  std::uint32_t MemoryKb_ = 0;
  std::span<const TraceEvent> Events_;
  State State_;
  std::size_t Applied_ = 0;
  std::vector<State> Checkpoints_; ///< the state after k * kCheckpointEvery events
};

/// The address map after events[0] to events[index], inclusive: a full replay.
AddressMap AddressMapAt(std::uint32_t memoryKb, std::span<const TraceEvent> events,
                        std::size_t index);

} // namespace vorlik::trace
