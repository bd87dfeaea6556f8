// The address map rebuilt from the events alone, against the variant engine's own ranges at
// every event of many runs, and on a trace whose ranges no run could have.
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Variant.h"
#include "engine/Workload.h"
#include "tests/support/VariedParams.h"
#include "trace/AddressMap.h"

namespace vorlik::trace {
namespace {

/// At each event, the engine's ranges in memory as the map's segment blocks.
class RangeRecorder final : public TraceObserver {
public:
  explicit RangeRecorder(const VariantContext& ctx) : Ctx_(ctx) {}
  void OnEvent(const TraceEvent& event) override {
    Events.push_back(event);
    std::vector<AddressBlock>& ranges = Ranges.emplace_back();
    for (const MemoryRange& r : Ctx_.Used) {
      ranges.push_back({r.BaseKb, r.SizeKb, r.Pid, r.Segment});
    }
    Free.push_back(Ctx_.FreeMemory);
    Largest.push_back(Ctx_.LargestHole());
  }
  std::vector<TraceEvent> Events;
  std::vector<std::vector<AddressBlock>> Ranges;
  std::vector<std::uint32_t> Free;
  std::vector<std::uint32_t> Largest;

private:
  const VariantContext& Ctx_;
};

Model Policies(Scheduler sched, MemoryRule memory, FitRule fit) {
  Model m;
  m.Sched = sched;
  m.Memory = memory;
  m.Fit = fit;
  return m;
}

std::vector<AddressBlock> SegmentsOf(const AddressMap& map) {
  std::vector<AddressBlock> out;
  for (const AddressBlock& b : map.Blocks) {
    if (!b.Hole()) {
      out.push_back(b);
    }
  }
  return out;
}

TEST(AddressMap, IsTheEnginesMemoryAtEveryEvent) {
  std::mt19937 jumps(7);
  for (const SimParams& params : test::kVariedParams) {
    if (params.MemorySize > 1000000) {
      continue; // one hole that nothing fills: nothing to see
    }
    for (const FitRule fit : {FitRule::First, FitRule::Next, FitRule::Best, FitRule::Worst}) {
      for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(test::RunName(seed, params) + " fit " + std::string(NameOf(fit)));
        const Workload work = RecordWorkload(seed, params);
        VariantContext ctx;
        RangeRecorder seen(ctx);
        ctx.Run(work, Policies(Scheduler::RoundRobin, MemoryRule::Sound, fit), nullptr, &seen);

        AddressReplayer forward(params.MemorySize, seen.Events);
        for (std::size_t i = 0; i < seen.Events.size(); ++i) {
          forward.SeekTo(i);
          const AddressMap map = forward.Map();
          ASSERT_EQ(SegmentsOf(map), seen.Ranges[i]) << "event " << i;
          ASSERT_EQ(map.FreeKb, seen.Free[i]) << "event " << i;
          ASSERT_EQ(map.LargestHoleKb, seen.Largest[i]) << "event " << i;
          // The blocks tile the memory, holes never side by side.
          std::uint64_t at = 0;
          for (std::size_t b = 0; b < map.Blocks.size(); ++b) {
            ASSERT_EQ(map.Blocks[b].BaseKb, at) << "event " << i << " block " << b;
            ASSERT_FALSE(b > 0 && map.Blocks[b].Hole() && map.Blocks[b - 1].Hole());
            at += map.Blocks[b].SizeKb;
          }
          ASSERT_EQ(at, params.MemorySize) << "event " << i;
        }
        // Jumps back and forth land where a fresh replay does.
        AddressReplayer jumping(params.MemorySize, seen.Events);
        std::uniform_int_distribution<std::size_t> any(0, seen.Events.size() - 1);
        for (int k = 0; k < 20; ++k) {
          const std::size_t i = any(jumps);
          jumping.SeekTo(i);
          ASSERT_EQ(SegmentsOf(jumping.Map()), seen.Ranges[i]) << "jump to " << i;
        }
      }
    }
  }
}

TEST(AddressMap, MarksTheLowestOfTheLargestHoles) {
  using K = EventKind;
  // Memory 30: [0,5) P1.0, hole [5,10), [10,15) P1.1 deleted, then P2.0 at [20,25).
  const std::vector<TraceEvent> events = {
      {.Kind = K::SegmentCreated, .Pid = 1, .Segment = 0, .SizeKb = 5, .BaseKb = 0},
      {.Kind = K::SegmentCreated, .Pid = 1, .Segment = 1, .SizeKb = 5, .BaseKb = 10},
      {.Kind = K::SegmentCreated, .Pid = 2, .Segment = 0, .SizeKb = 5, .BaseKb = 20},
      {.Kind = K::SegmentDeleted, .Pid = 1, .Segment = 1, .SizeKb = 5},
      {.Kind = K::KillDequeued, .Pid = 1},
  };
  const AddressMap twoHoles = AddressMapAt(30, events, 2);
  EXPECT_EQ(
      twoHoles.Blocks,
      (std::vector<AddressBlock>{
          {0, 5, 1, 0}, {5, 5, 0, 0}, {10, 5, 1, 1}, {15, 5, 0, 0}, {20, 5, 2, 0}, {25, 5, 0, 0}}));
  EXPECT_EQ(twoHoles.LargestHole, 1u);
  EXPECT_EQ(twoHoles.FreeKb, 15u);

  const AddressMap deleted = AddressMapAt(30, events, 3);
  EXPECT_EQ(deleted.LargestHoleKb, 15u);
  EXPECT_EQ(deleted.Blocks[*deleted.LargestHole].BaseKb, 5u);

  const AddressMap killed = AddressMapAt(30, events, 4);
  EXPECT_EQ(killed.Blocks,
            (std::vector<AddressBlock>{{0, 20, 0, 0}, {20, 5, 2, 0}, {25, 5, 0, 0}}));
}

// A trace read from a file may hold ranges that overlap or pass the end of the memory; the
// map keeps them as they are and makes no hole of negative size.
TEST(AddressMap, KeepsRangesNoRunCouldHave) {
  using K = EventKind;
  const std::vector<TraceEvent> events = {
      {.Kind = K::SegmentCreated, .Pid = 1, .Segment = 0, .SizeKb = 8, .BaseKb = 0},
      {.Kind = K::SegmentCreated, .Pid = 2, .Segment = 0, .SizeKb = 8, .BaseKb = 4},
      {.Kind = K::SegmentCreated,
       .Pid = 3,
       .Segment = 0,
       .SizeKb = 4294967295u,
       .BaseKb = 4294967295u},
      {.Kind = K::SegmentLoaded, .Pid = 9, .Segment = 0, .BaseKb = 3}, // never created
  };
  const AddressMap map = AddressMapAt(16, events, 3);
  EXPECT_EQ(map.Blocks,
            (std::vector<AddressBlock>{
                {0, 8, 1, 0}, {4, 8, 2, 0}, {12, 4, 0, 0}, {4294967295u, 4294967295u, 3, 0}}));
  EXPECT_EQ(map.FreeKb, 4u);
}

TEST(AddressMap, OnlyASoundMemoryHasAddresses) {
  RunInfo info;
  EXPECT_FALSE(HasAddresses(info));
  info.Variant = Policies(Scheduler::Sjf, MemoryRule::Design, FitRule::First);
  EXPECT_FALSE(HasAddresses(info));
  info.Variant = Policies(Scheduler::RoundRobin, MemoryRule::Sound, FitRule::Best);
  EXPECT_TRUE(HasAddresses(info));
}

} // namespace
} // namespace vorlik::trace
