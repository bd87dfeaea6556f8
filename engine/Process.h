#pragma once

#include <cstdint>
#include <vector>

#include "engine/RandomSource.h"
#include "engine/SimParams.h"

namespace vorlik {

class SimContext;

/// The descriptor of one segment: in memory (1, 1), on disk (Valid 1, InMemory 0) or
/// deleted (0, 0).
struct Segment {
  std::uint8_t InMemory = 0;
  std::uint8_t Valid = 0;
  std::uint32_t SizeKb = 0;
};

/// A process's segments; the position of an entry is its segment number. Entries are only
/// appended; a deleted segment keeps its place, so numbers never shift.
using SegmentTable = std::vector<Segment>;

/// The actions of a process step, by number.
enum class ProcessAction : std::int32_t { NewSegment = 0, DeleteSegment = 1, Read = 2, Write = 3 };

/// The offset of a read or write of a segment of sizeKb: below its size in bytes cut to
/// 16 bits, plus 80; no draw when that size is 0.
std::uint32_t DrawOffset(std::uint32_t sizeKb, RandomSource& random);

/// The process control block.
struct Process {
  std::int32_t Id = 0;
  std::uint32_t SegArg = 0; ///< size of a new segment, or the segment number of the last action
  std::uint32_t Offset = 0; ///< byte offset of the last Read or Write
  std::uint32_t Duration = 0;
  std::uint32_t Elapsed = 0;
  std::uint32_t CodeSize = 0;
  std::uint32_t StackSize = 0;
  std::uint32_t DataSize = 0;
  std::int32_t Pending = -1; ///< -1, or the action a segment fault interrupted (2 or 3)
  SegmentTable Segments;
  std::uint32_t SegCount = 0; ///< valid (not deleted) segments

  /// Fills a new process: Id, then four draws in the order duration, code, data, stack.
  void Init(std::int32_t id, const SimParams& params, RandomSource& random);

  /// Performs one action of this process, which is ctx.Current, and charges its cost to
  /// Elapsed and to the clock. Re-entered once from INT_SegmErr to repeat an access that
  /// met a segment on disk; the repeat finds Pending set, draws nothing, and charges the
  /// cost itself, so a faulting access is charged twice.
  void Step(SimContext& ctx);
};

} // namespace vorlik
