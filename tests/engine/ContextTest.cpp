// The records of a run: the random source, the time costs, Process::Init and Reset.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Process.h"
#include "engine/RandomSource.h"
#include "engine/SimContext.h"
#include "engine/SimParams.h"
#include "log/EventLog.h"

namespace vorlik {
namespace {

TEST(RandomSource, FirstValuesAfterSeed) {
  struct Case {
    std::uint32_t Seed;
    // Consecutive draws after one Seed; each draw moves the state on, so the order counts.
    std::vector<std::uint32_t> Values;
  };
  const Case cases[] = {
      {1, {41, 18467, 6334, 26500}},
      {0, {38, 7719, 21238}},
      // Bit 31 of the state is not part of the value.
      {0x80000000u, {38, 7719, 21238}},
      {0xFFFFFFFFu, {35, 29739, 3374}},
  };
  for (const Case& c : cases) {
    RandomSource r;
    r.Seed(c.Seed);
    std::vector<std::uint32_t> got;
    for (std::size_t i = 0; i < c.Values.size(); ++i) {
      got.push_back(r.Next());
    }
    EXPECT_EQ(got, c.Values) << "seed " << c.Seed;
  }
}

// The product is 0 as soon as one factor is: hour 0 or second 0 gives seed 0. The largest time in
// the table gives 23 * 59 * 31 = 42067.
TEST(RandomSource, SeedFromUtcIsHourTimesSecondTimesDay) {
  struct Case {
    std::uint32_t Hour, Second, Day, Seed;
  };
  const Case cases[] = {
      {0, 59, 31, 0}, {23, 0, 31, 0}, {1, 1, 1, 1}, {12, 34, 5, 2040}, {23, 59, 31, 42067},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SeedFromUtc(c.Hour, c.Second, c.Day), c.Seed)
        << c.Hour << ":" << c.Second << " day " << c.Day;
  }
}

// The quantum is a twentieth of MaxDuration, and the costs are a third, a half or a quarter of the
// quantum, each truncated. For 500 that is 25, then 8, 12 and 6; below 20 the quantum and every
// cost are 0.
TEST(TimeCosts, ResetDerivesCostsFromMaxDuration) {
  struct Case {
    std::uint32_t MaxDuration;
    std::uint32_t Quantum, Third, Half, Quarter;
  };
  const Case cases[] = {
      {500, 25, 8, 12, 6},
      {59, 2, 0, 1, 0},
      {19, 0, 0, 0, 0},
      // Two truncating divisions: 119 / 20 = 5, then 5 / 3 = 1 (not 119 / 60 rounded).
      {119, 5, 1, 2, 1},
  };
  for (const Case& c : cases) {
    SimContext ctx;
    ctx.Params.MaxDuration = c.MaxDuration;
    // Reset reads Params to work out the costs, so MaxDuration has to be set before it.
    ctx.Reset();
    const TimeCosts& t = ctx.Costs;
    SCOPED_TRACE(c.MaxDuration);
    EXPECT_EQ(t.Quantum, c.Quantum);
    EXPECT_EQ(t.SelectCost, c.Third);
    EXPECT_EQ(t.DeattachCost, c.Third);
    EXPECT_EQ(t.ReadCost, c.Third);
    EXPECT_EQ(t.CreateCost, c.Half);
    EXPECT_EQ(t.KillCost, c.Half);
    EXPECT_EQ(t.LoadSegmCost, c.Half);
    EXPECT_EQ(t.SwapSegmCost, c.Half);
    EXPECT_EQ(t.WriteCost, c.Half);
    EXPECT_EQ(t.SegCreateCost, c.Quarter);
    EXPECT_EQ(t.SegDeleteCost, c.Quarter);
  }
}

// Each field takes one draw modulo its limit, so a changed order would swap the values between
// fields. The stack's limit is 40000 / 8 = 5000, which turns 26500 into 1500.
TEST(ProcessInit, DrawsDurationCodeDataStackInThatOrder) {
  // Bounds wide enough that every draw shows through unreduced (the stack's is 5000).
  const SimParams params{1, 100000, 100, 40000};
  RandomSource r;
  r.Seed(1); // 41, 18467, 6334, 26500
  Process p;
  // Values that Init has to overwrite, to show that it also resets a used process.
  p.Pending = 3;
  p.Elapsed = 77;
  p.Init(9, params, r);
  EXPECT_EQ(p.Id, 9);
  EXPECT_EQ(p.Duration, 41u);
  EXPECT_EQ(p.CodeSize, 18467u);
  EXPECT_EQ(p.DataSize, 6334u);
  EXPECT_EQ(p.StackSize, 26500u % 5000u);
  EXPECT_EQ(p.Pending, -1);
  EXPECT_EQ(p.Elapsed, 0u);
  // 19169 is the fifth value after seed 1; a further or missing draw in Init would shift it.
  EXPECT_EQ(r.Next(), 19169u) << "Init makes exactly four draws";
}

// The draw is reduced modulo MaxSegmentSize / 8, truncated. 15 / 8 = 1 leaves only 0, 16 / 8 = 2
// allows 1, and 100 / 8 = 12 allows 11.
TEST(ProcessInit, StackStaysBelowAnEighthOfMaxSegmentSize) {
  struct Case {
    std::uint32_t MaxSegmentSize;
    std::uint32_t MaxStack;
  };
  const Case cases[] = {{8, 0}, {15, 0}, {16, 1}, {100, 11}};
  RandomSource r;
  r.Seed(7);
  for (const Case& c : cases) {
    const SimParams params{1, 500, 100, c.MaxSegmentSize};
    std::uint32_t largest = 0;
    // The largest value is compared for equality, so there must be enough draws for the top
    // remainder to turn up. The fixed seed makes the outcome the same in each run.
    for (int i = 0; i < 2000; ++i) {
      Process p;
      p.Init(1, params, r);
      largest = std::max(largest, p.StackSize);
      ASSERT_LT(p.CodeSize, c.MaxSegmentSize);
      ASSERT_LT(p.DataSize, c.MaxSegmentSize);
    }
    EXPECT_EQ(largest, c.MaxStack) << "MaxSegmentSize " << c.MaxSegmentSize;
  }
}

TEST(ProcessInit, OneDrawBoundsDurationAboveTheRandomRange) {
  // Both limits lie far above 32767, the largest single draw, so the modulo changes nothing. A
  // value above 32767 would mean that draws were being combined.
  const SimParams params{1, 1'000'000, 100, 1'000'000};
  RandomSource r;
  r.Seed(3);
  for (int i = 0; i < 5000; ++i) {
    Process p;
    p.Init(1, params, r);
    ASSERT_LE(p.Duration, 32767u);
    ASSERT_LE(p.CodeSize, 32767u);
  }
}

TEST(SimContextReset, StartsTheRunAfreshButKeepsTheRandomSequence) {
  SimContext ctx;
  EventLog log;
  ctx.Log = &log;
  ctx.Params = {3, 500, 77, 16};
  ctx.Random.Seed(5);
  // What a run cut short by exhausted memory may leave behind.
  ctx.Queue.push_back(std::make_unique<Process>());
  ctx.Queue.push_back(std::make_unique<Process>());
  // Current points at a process the queue owns, so Reset must clear both or Current would dangle.
  ctx.Current = ctx.Queue[1].get();
  ctx.LiveCount = 2;
  ctx.KillPending = 2;
  ctx.NextIndex = 1;
  ctx.LastId = 2;
  ctx.CurrentIndex = 1;
  ctx.Clock = 999;
  ctx.FreeMemory = 3;
  const std::uint32_t state = ctx.Random.State();

  ctx.Reset();

  EXPECT_TRUE(ctx.Queue.empty());
  EXPECT_EQ(ctx.Current, nullptr);
  EXPECT_EQ(ctx.LiveCount, 0);
  EXPECT_EQ(ctx.KillPending, 0);
  EXPECT_EQ(ctx.NextIndex, 0);
  EXPECT_EQ(ctx.LastId, 0);
  EXPECT_EQ(ctx.CurrentIndex, 0);
  EXPECT_EQ(ctx.Clock, 0u);
  // Free memory is refilled from the third parameter, 77, and not kept at the 3 set above.
  EXPECT_EQ(ctx.FreeMemory, 77u);
  EXPECT_EQ(ctx.Random.State(), state);
  // Nothing was logged before Reset, so this shows that Reset writes no line itself.
  EXPECT_TRUE(log.Text().empty());
}

} // namespace
} // namespace vorlik
