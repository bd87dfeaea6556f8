/*
 * Fills a new process from random draws and then plays its actions one at a time, so adding,
 * dropping or reordering a draw changes the rest of a run. A step picks an action, passes it to
 * the context's memory operations, and charges its cost last.
 */
#include "engine/Process.h"

#include <cassert>

#include "engine/SimContext.h"

namespace vorlik {

void Process::Init(std::int32_t id, const SimParams& params, RandomSource& random) {
  // Keeps the divisors below from being zero; MaxSegmentSize / 8 is zero for sizes under 8.
  assert(params.MaxDuration >= 1 && params.MaxSegmentSize >= kMinMaxSegmentSize);
  Id = id;
  Duration = random.Next() % params.MaxDuration;
  CodeSize = random.Next() % params.MaxSegmentSize;
  DataSize = random.Next() % params.MaxSegmentSize;
  StackSize = random.Next() % (params.MaxSegmentSize / 8);
  Pending = -1;
  Elapsed = 0;
}

std::uint32_t DrawOffset(std::uint32_t sizeKb, RandomSource& random) {
  // 65 KB gives 1024, so offsets run from 0 to 1103; 64 KB wraps to 0.
  const std::uint32_t w = (sizeKb * 1024u) % 65536u;
  if (w == 0) {
    return 0;
  }
  return random.Next() % (w + 80u);
}

void Process::Step(SimContext& ctx) {
  assert(this == ctx.Current && SegCount >= 3 && SegCount <= Segments.size());
  const TimeCosts& costs = ctx.Costs;
  const bool fresh = Pending == -1;
  auto action = static_cast<ProcessAction>(Pending);
  if (fresh) {
    // A deletion with only the first three segments is drawn again.
    do {
      action = static_cast<ProcessAction>(ctx.Random.Next() % 4);
    } while (action == ProcessAction::DeleteSegment && SegCount == 3);
  }
  std::uint32_t cost = 0;
  switch (action) {
  case ProcessAction::NewSegment:
    SegArg = ctx.Random.Next() % ctx.Params.MaxSegmentSize;
    ctx.MAlloc(*this, SegArg, false);
    cost = costs.SegCreateCost;
    break;
  case ProcessAction::DeleteSegment:
    SegArg = ctx.Random.Next() % SegCount;
    // Protects the first three segments: with SegCount 5, draws 0 to 3 all give 3, and 4 stays 4.
    if (SegArg < 3) {
      SegArg = 3;
    }
    ctx.MFree(*this, SegArg);
    cost = costs.SegDeleteCost;
    break;
  case ProcessAction::Read:
  case ProcessAction::Write:
    // A repeated access must reuse the stored SegArg and Offset.
    if (fresh) {
      SegArg = ctx.Random.Next() % SegCount;
      Offset = DrawOffset(Segments[SegArg].SizeKb, ctx.Random);
    }
    if (action == ProcessAction::Read) {
      ctx.MRead(*this, SegArg, Offset);
      cost = costs.ReadCost;
    } else {
      ctx.MWrite(*this, SegArg, Offset);
      cost = costs.WriteCost;
    }
    break;
  }
  // The action's own cost, whatever happened inside it; this object is still alive, since
  // only Execute removes a process, after its step has returned.
  Elapsed += cost;
  ctx.Clock += cost;
}

} // namespace vorlik
