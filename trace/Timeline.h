#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Trace.h"
#include "trace/Stats.h"

namespace vorlik::trace {

// Times on a timeline are the run's clock unwrapped to 64 bits: equal to the clock until it
// wraps past 2^32, and 2^32 more after each wrap, so they never go back.

/// What a mark on a lane stands for.
enum class MarkKind : std::uint8_t {
  SegmentFault, ///< the process met one of its segments on disk
  Swap,         ///< one of its segments was swapped out
  AddressError,
  Finished, ///< its end (kill-done), having finished
  Removed,  ///< its end (kill-done), having been removed by force
  Shortage, ///< on the memory lane: a request found too little memory
};

struct Mark {
  MarkKind Kind = MarkKind::SegmentFault;
  std::size_t Event = 0; ///< index of the event in the run
  std::uint64_t Time = 0;

  friend bool operator==(const Mark&, const Mark&) = default;
};

/// One turn: from its turn event to the process's first following quantum-used, finished or
/// kill-dequeued event (the turn's end, as the statistics count it).
struct TurnSpan {
  std::size_t Event = 0;    ///< index of the turn event
  std::size_t EndEvent = 0; ///< index of the end event; the last event if none follows
  std::uint64_t Start = 0;
  std::uint64_t End = 0;

  friend bool operator==(const TurnSpan&, const TurnSpan&) = default;
};

/// The lane of one process.
struct Lane {
  std::int32_t Pid = 0;
  std::size_t CreateEvent = 0; ///< index of its create event
  std::size_t EndEvent = 0;    ///< index of its kill-done event; the last event if none
  std::uint64_t Created = 0;
  std::uint64_t Ended = 0;
  EndKind End = EndKind::Finished;
  std::vector<TurnSpan> Turns;
  std::vector<Mark> Marks; ///< in event order; the end mark last
};

/// The memory lane at one event.
struct MemoryPoint {
  std::uint64_t Time = 0;
  std::uint32_t FreeKb = 0;
  std::uint32_t ResidentKb = 0; ///< as MemoryMap::ResidentKb
  /// FreeKb > MemorySize: the counter has wrapped (or a segment was given back twice); draw
  /// a break here rather than a jump towards 4 GB.
  bool Overcommitted = false;

  friend bool operator==(const MemoryPoint&, const MemoryPoint&) = default;
};

/// Everything the timeline of a run draws, as plain data.
struct Timeline {
  std::uint32_t MemoryKb = 0;      ///< the reference line
  std::uint64_t EndTime = 0;       ///< time of the last event
  std::vector<Lane> Lanes;         ///< ascending pid
  std::vector<MemoryPoint> Memory; ///< one per event, in event order
  std::vector<Mark> Shortages;
  std::vector<std::uint64_t> Times; ///< the time of each event
  /// The largest segment table of the run, in KB summed over its entries: the memory map's
  /// scale, so that blocks keep their width while stepping.
  std::uint64_t LargestTableKb = 0;
};

/// The timeline of a run's events; memoryKb is the run's MemorySize.
Timeline BuildTimeline(std::uint32_t memoryKb, std::span<const TraceEvent> events);

} // namespace vorlik::trace
