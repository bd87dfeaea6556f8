/*
 * Turns a run's flat event list into per-process lanes, a memory curve and shortage marks. One
 * forward pass unwraps the clock, steps a memory replay alongside the events and files each event
 * into the lane of its pid. A second pass over the lanes closes whatever the run left open and
 * adds the end marks, and the lanes are sorted last.
 */
#include "trace/Timeline.h"

#include <algorithm>
#include <unordered_map>

#include "trace/MemoryMap.h"

namespace vorlik::trace {

namespace {

struct LaneBuild {
  Lane L;
  std::size_t FirstOpenTurn = 0; ///< Turns from here on have not ended yet
  bool HasEnd = false;
};

} // namespace

Timeline BuildTimeline(std::uint32_t memoryKb, std::span<const TraceEvent> events) {
  Timeline t;
  t.MemoryKb = memoryKb;
  t.Times.reserve(events.size());
  t.Memory.reserve(events.size());

  std::vector<LaneBuild> lanes;
  // Maps a pid to an index, not a pointer, because lanes reallocates as it grows. For the same
  // reason a reference from lane() holds only until the next call.
  std::unordered_map<std::int32_t, std::size_t> laneOf;
  const auto lane = [&](std::int32_t pid) -> LaneBuild& {
    const auto [it, added] = laneOf.try_emplace(pid, lanes.size());
    if (added) {
      lanes.emplace_back().L.Pid = pid;
    }
    return lanes[it->second];
  };

  MemoryReplayer replay(events);
  std::uint64_t time = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const TraceEvent& e = events[i];
    const std::uint64_t prev = time;
    // Keeps the high half of the previous time and takes the low half from the clock. After
    // 0x1FFFFFFF0, a clock of 0x10 gives 0x100000010, which is smaller, so 2^32 is added:
    // 0x200000010.
    time = (time & ~std::uint64_t{0xFFFFFFFF}) | e.Clock;
    if (time < prev) {
      time += std::uint64_t{1} << 32; // the clock wrapped
    }
    t.Times.push_back(time);
    // One step per event, before the map is read, so that point i shows memory with event i
    // applied.
    replay.Step();
    t.Memory.push_back({time, e.FreeKb, replay.Map().ResidentKb, e.FreeKb > memoryKb});
    for (const ProcessView& process : replay.Map().Processes) {
      std::uint64_t table = 0;
      for (const SegmentView& segment : process.Segments) {
        table += segment.SizeKb;
      }
      t.LargestTableKb = std::max(t.LargestTableKb, table);
    }

    switch (e.Kind) {
    case EventKind::Create: {
      LaneBuild& b = lane(e.Pid);
      b.L.CreateEvent = i;
      b.L.Created = time;
      break;
    }
    case EventKind::Turn:
      // The turn's end is provisional until a closing event or the final pass overwrites it.
      lane(e.Pid).L.Turns.push_back({i, i, time, time});
      break;
    case EventKind::QuantumUsed:
    case EventKind::Finished:
    case EventKind::KillDequeued: {
      LaneBuild& b = lane(e.Pid);
      // Closes every turn still open, and FirstOpenTurn moves past them so that a later end event
      // cannot change them.
      for (; b.FirstOpenTurn < b.L.Turns.size(); ++b.FirstOpenTurn) {
        b.L.Turns[b.FirstOpenTurn].EndEvent = i;
        b.L.Turns[b.FirstOpenTurn].End = time;
      }
      break;
    }
    case EventKind::SegmentFault:
      lane(e.Pid).L.Marks.push_back({MarkKind::SegmentFault, i, time});
      break;
    case EventKind::SegmentSwapped:
      lane(e.Pid).L.Marks.push_back({MarkKind::Swap, i, time});
      break;
    case EventKind::AddressError:
      lane(e.Pid).L.Marks.push_back({MarkKind::AddressError, i, time});
      break;
    case EventKind::RemovalMarked:
      // Only the kind of end is noted here; the mark waits for kill-done.
      lane(e.Pid).L.End = EndKind::Removed;
      break;
    case EventKind::KillDone: {
      LaneBuild& b = lane(e.Pid);
      b.L.EndEvent = i;
      b.L.Ended = time;
      b.HasEnd = true;
      break;
    }
    case EventKind::Shortage:
      t.Shortages.push_back({MarkKind::Shortage, i, time});
      break;
    default:
      break;
    }
  }
  t.EndTime = time;

  const std::size_t last = events.empty() ? 0 : events.size() - 1;
  for (LaneBuild& b : lanes) {
    for (; b.FirstOpenTurn < b.L.Turns.size(); ++b.FirstOpenTurn) {
      b.L.Turns[b.FirstOpenTurn].EndEvent = last;
      b.L.Turns[b.FirstOpenTurn].End = time;
    }
    // Without a kill-done event the lane runs to the last event and gets no end mark, even if
    // removal was marked.
    if (!b.HasEnd) {
      b.L.EndEvent = last;
      b.L.Ended = time;
    } else {
      b.L.Marks.push_back({b.L.End == EndKind::Removed ? MarkKind::Removed : MarkKind::Finished,
                           b.L.EndEvent, b.L.Ended});
    }
    t.Lanes.push_back(std::move(b.L));
  }
  std::sort(t.Lanes.begin(), t.Lanes.end(),
            [](const Lane& a, const Lane& b) { return a.Pid < b.Pid; });
  return t;
}

} // namespace vorlik::trace
