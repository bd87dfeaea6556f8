// The memory map at an event: by hand on the hand trace, against the engine's own state at
// every event of many real runs, and by jumps of the replayer.
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/SimContext.h"
#include "tests/trace/HandTrace.h"
#include "tests/trace/Runs.h"
#include "trace/MemoryMap.h"

namespace vorlik::test {
namespace {

using trace::MemoryMap;
using trace::ProcessView;
using trace::SegmentState;
using trace::SegmentView;

constexpr SegmentView In(std::uint32_t kb) {
  return {kb, SegmentState::InMemory};
}
constexpr SegmentView Disk(std::uint32_t kb) {
  return {kb, SegmentState::OnDisk};
}
constexpr SegmentView Gone(std::uint32_t kb) {
  return {kb, SegmentState::Deleted};
}

// The map after the event of line seq of the hand trace, worked out from the trace.
TEST(MemoryMap, HandTraceByHand) {
  struct Case {
    std::size_t Seq;
    MemoryMap Expected; // Processes, Running, Clock, FreeKb, ResidentKb
  };
  const Case cases[] = {
      {2, {{}, 0, 0, 20, 0}},
      // Process 2 is being created: live, last, not yet queued; process 1 is off the processor.
      {20, {{{1, true, {In(5), In(4), In(1)}}, {2, false, {In(9)}}}, 0, 92, 1, 19}},
      // Its shortage swapped out segments 2 and 1 of process 1.
      {23, {{{1, true, {In(5), Disk(4), Disk(1)}}, {2, false, {In(9)}}}, 0, 116, 6, 14}},
      {28,
       {{{1, true, {In(5), Disk(4), Disk(1)}}, {2, true, {In(9), In(3), In(0)}}}, 0, 152, 3, 17}},
      // Process 1 faulted on segment 1 and has the processor back with the segment loaded.
      {35, {{{1, true, {In(5), In(4), Disk(1)}}, {2, true, {In(9), In(3), In(0)}}}, 1, 200, 3, 21}},
      // Its own request swapped its segment 2 out again (it was on disk) and segment 1.
      {43,
       {{{1, true, {In(5), Disk(4), Disk(1), In(8)}}, {2, true, {In(9), In(3), In(0)}}},
        1,
        256,
        0,
        25}},
      {47,
       {{{1, true, {In(5), Disk(4), Disk(1), In(8)}}, {2, true, {In(9), In(3), In(0)}}},
        2,
        286,
        0,
        25}},
      // Marked for removal, process 2 left the processor; it is live until kill-dequeued.
      {50,
       {{{1, true, {In(5), Disk(4), Disk(1), In(8)}}, {2, true, {In(9), In(3), In(0)}}},
        0,
        286,
        0,
        25}},
      {51, {{{1, true, {In(5), Disk(4), Disk(1), In(8)}}}, 0, 302, 0, 13}},
      {60, {{{1, true, {In(5), Disk(4), Disk(1), Gone(8)}}}, 0, 330, 8, 5}},
      {62, {{{1, true, {In(5), Disk(4), Disk(1), Gone(8)}}}, 1, 344, 8, 5}},
      {63, {{}, 0, 344, 8, 0}},
      {68, {{}, 0, 356, 8, 0}},
  };
  const std::vector<TraceEvent> events = HandTrace();
  for (const Case& c : cases) {
    EXPECT_EQ(trace::MemoryMapAt(events, c.Seq - 1), c.Expected) << "after line " << c.Seq;
  }
}

// Observes a run and keeps, at each event, what the engine itself holds: the queued
// processes with their segments and the process that Current names.
class EngineStateObserver final : public TraceObserver {
public:
  explicit EngineStateObserver(const SimContext& ctx) : Ctx_(ctx) {}

  void OnEvent(const TraceEvent& event) override {
    Events.push_back(event);
    std::vector<ProcessView> queue;
    for (const auto& p : Ctx_.Queue) {
      ProcessView& v = queue.emplace_back();
      v.Pid = p->Id;
      v.Queued = true;
      for (const Segment& s : p->Segments) {
        v.Segments.push_back({s.SizeKb, s.Valid == 0      ? SegmentState::Deleted
                                        : s.InMemory != 0 ? SegmentState::InMemory
                                                          : SegmentState::OnDisk});
      }
    }
    Queues.push_back(std::move(queue));
    CurrentIds.push_back(Ctx_.Current == nullptr ? 0 : Ctx_.Current->Id);
  }

  std::vector<TraceEvent> Events;
  std::vector<std::vector<ProcessView>> Queues;
  std::vector<std::int32_t> CurrentIds;

private:
  const SimContext& Ctx_;
};

std::uint32_t ResidentOf(const std::vector<ProcessView>& processes) {
  std::uint32_t kb = 0;
  for (const ProcessView& p : processes) {
    for (const SegmentView& s : p.Segments) {
      kb += s.State == SegmentState::InMemory ? s.SizeKb : 0;
    }
  }
  return kb;
}

// At every event of many runs, the map's queued processes are the engine's queue, segment
// for segment; a process being created is last, not queued, with its segments so far; the
// running process is the engine's Current; the resident memory is the sum of the segments
// in memory.
TEST(MemoryMap, EqualsTheEngineStateAtEveryEvent) {
  for (const SimParams& params : kVariedParams) {
    for (std::uint32_t seed = 0; seed < 6; ++seed) {
      SCOPED_TRACE(RunName(seed, params));
      SimContext ctx;
      ctx.Random.Seed(seed);
      EventLog log;
      EngineStateObserver observer(ctx);
      ctx.RunSimulation(params, log, &observer);
      trace::MemoryReplayer replay(observer.Events);
      for (std::size_t i = 0; i < observer.Events.size(); ++i) {
        ASSERT_TRUE(replay.Step());
        const MemoryMap& map = replay.Map();
        std::vector<ProcessView> queued = map.Processes;
        std::erase_if(queued, [](const ProcessView& p) { return !p.Queued; });
        ASSERT_EQ(queued, observer.Queues[i]) << "after line " << i + 1;
        ASSERT_LE(map.Processes.size(), queued.size() + 1);
        if (map.Processes.size() > queued.size()) {
          ASSERT_FALSE(map.Processes.back().Queued);
          ASSERT_LE(map.Processes.back().Segments.size(), 3u);
        }
        if (map.Running != 0) {
          ASSERT_EQ(map.Running, observer.CurrentIds[i]) << "after line " << i + 1;
        }
        ASSERT_EQ(map.ResidentKb, ResidentOf(map.Processes));
        ASSERT_EQ(map.FreeKb, observer.Events[i].FreeKb);
        ASSERT_EQ(map.Clock, observer.Events[i].Clock);
      }
      EXPECT_FALSE(replay.Step());
      EXPECT_TRUE(replay.Map().Processes.empty());
      EXPECT_EQ(replay.Map().ResidentKb, 0u);
    }
  }
}

// Jumps to random positions, back and forth across checkpoints, give the map of a full
// replay.
TEST(MemoryMap, JumpsEqualAFullReplay) {
  const RecordedRun run = Record({1, 3790209704u, {50, 41, 10, 9}});
  const std::size_t n = run.Events.size();
  ASSERT_GT(n, 4 * trace::MemoryReplayer::kCheckpointEvery);
  std::vector<MemoryMap> full;
  trace::MemoryReplayer forward(run.Events);
  while (forward.Step()) {
    full.push_back(forward.Map());
  }
  trace::MemoryReplayer replay(run.Events);
  std::mt19937 random(7);
  std::vector<std::size_t> targets = {n - 1, 0, n / 2, n / 2 - 1, 63, 64, 65, 127, 128, n - 1};
  for (int k = 0; k < 200; ++k) {
    targets.push_back(random() % n);
  }
  for (const std::size_t i : targets) {
    replay.SeekTo(i);
    ASSERT_EQ(replay.Applied(), i + 1);
    ASSERT_EQ(replay.Map(), full[i]) << "at " << i;
  }
  replay.SeekCount(0);
  EXPECT_EQ(replay.Map(), MemoryMap{});
  replay.SeekCount(n + 10);
  EXPECT_EQ(replay.Applied(), n);
}

} // namespace
} // namespace vorlik::test
