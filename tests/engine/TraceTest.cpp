// The typed trace: one event per log line, whose Russian rendering is the line itself.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/SimContext.h"
#include "engine/Trace.h"
#include "engine/TraceText.h"
#include "log/EventLog.h"
#include "tests/support/VariedParams.h"

namespace vorlik::test {
namespace {

struct TracedRun {
  EventLog Log;
  TraceRecorder Trace;
};

void Play(TracedRun& run, std::uint32_t seed, const SimParams& params) {
  SimContext ctx;
  ctx.Random.Seed(seed);
  ctx.RunSimulation(params, run.Log, &run.Trace);
}

// Rendering every event through the Russian formats gives the run's log back byte for byte,
// over parameter sets that reach every kind: shortages, swaps, faults, deletion errors,
// offsets beyond a segment, wrapped memory and wrapped work areas.
TEST(Trace, RendersBackToTheLogByteForByte) {
  std::vector<bool> seen(kEventKindCount);
  for (const SimParams& params : kVariedParams) {
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
      SCOPED_TRACE(RunName(seed, params));
      TracedRun run;
      Play(run, seed, params);
      EventLog rendered;
      for (const TraceEvent& e : run.Trace.Events) {
        AppendRussianLine(rendered, e);
        seen[static_cast<std::size_t>(e.Kind)] = true;
      }
      ASSERT_EQ(rendered.Text(), run.Log.Text());
      ASSERT_FALSE(run.Trace.Events.empty());
      EXPECT_EQ(run.Trace.Events.back().Kind, EventKind::AllFinished);
    }
  }
  for (std::size_t k = 0; k < kStandardKindCount; ++k) {
    EXPECT_TRUE(seen[k]) << "no run reached " << KindName(static_cast<EventKind>(k));
  }
}

// A run without a log is the same run: the same events, and the same random sequence after
// it, so that two runs in a row (the second with its log) match two with logs; and the log
// that the previous run had is left alone.
TEST(Trace, ARunWithoutALogPlaysTheSameRun) {
  for (const SimParams& params : kVariedParams) {
    for (std::uint32_t seed = 0; seed < 10; ++seed) {
      SCOPED_TRACE(RunName(seed, params));
      SimContext logged;
      SimContext silent;
      logged.Random.Seed(seed);
      silent.Random.Seed(seed);
      TracedRun first;
      TracedRun second;
      TraceRecorder withoutLog;
      logged.RunSimulation(params, first.Log, &first.Trace);
      EventLog earlier;
      silent.RunSimulation(params, earlier);
      const std::string kept(earlier.Text());
      silent.Random.Seed(seed);
      silent.RunWithoutLog(params, &withoutLog);
      ASSERT_EQ(withoutLog.Events, first.Trace.Events);
      EXPECT_EQ(silent.Log, nullptr);
      logged.RunSimulation(params, second.Log);
      EventLog next;
      silent.RunSimulation(params, next);
      ASSERT_EQ(next.Text(), second.Log.Text());
      EXPECT_EQ(earlier.Text(), kept);
    }
  }
}

// The fields that the Russian line does not show, checked against the engine's own values.
TEST(Trace, CarriesTheEngineValuesBesidesTheLine) {
  TracedRun run;
  Play(run, 1, {5, 500, 100, 16});
  const std::vector<TraceEvent>& ev = run.Trace.Events;
  ASSERT_GE(ev.size(), 12u);

  // The first process's four draws, in Init's order.
  RandomSource r;
  r.Seed(1);
  const std::uint32_t duration = r.Next() % 500;
  const std::uint32_t code = r.Next() % 16;
  const std::uint32_t data = r.Next() % 16;
  const std::uint32_t stack = r.Next() % 2;
  EXPECT_EQ(ev[0], (TraceEvent{.Kind = EventKind::MemoryInit, .FreeKb = 100, .MemoryKb = 100}));
  EXPECT_EQ(ev[1], (TraceEvent{.Kind = EventKind::WorkArea, .FreeKb = 100, .AreaBytes = 102400}));
  EXPECT_EQ(ev[2], (TraceEvent{.Kind = EventKind::Create,
                               .FreeKb = 100,
                               .Pid = 1,
                               .Duration = duration,
                               .CodeKb = code,
                               .DataKb = data,
                               .StackKb = stack}));
  // Each segment is logged after FreeMemory has gone down; each load charges 12.
  const std::uint32_t sizes[] = {code, data, stack};
  const SegmentRole roles[] = {SegmentRole::Code, SegmentRole::Data, SegmentRole::Stack};
  std::uint32_t free = 100;
  for (std::uint32_t n = 0; n < 3; ++n) {
    free -= sizes[n];
    EXPECT_EQ(ev[3 + 2 * n], (TraceEvent{.Kind = EventKind::SegmentCreated,
                                         .Clock = 12 * n,
                                         .FreeKb = free,
                                         .Pid = 1,
                                         .Segment = n,
                                         .Shown = n,
                                         .SizeKb = sizes[n]}));
    EXPECT_EQ(ev[4 + 2 * n], (TraceEvent{.Kind = EventKind::SegmentLoaded,
                                         .Role = roles[n],
                                         .Clock = 12 * n,
                                         .FreeKb = free,
                                         .Pid = 1,
                                         .Segment = n}));
  }
  EXPECT_EQ(ev[9].Kind, EventKind::Queued);
  EXPECT_EQ(ev[10].Kind, EventKind::Select);
  EXPECT_EQ(ev[10].Clock, 48u) << "stamped before the select's own cost";
  EXPECT_EQ(ev[11], (TraceEvent{.Kind = EventKind::Turn, .Clock = 56, .FreeKb = free, .Pid = 1}));
}

// Across many runs: the table position of a new segment runs ahead of the number shown once a
// segment was deleted, roles appear only on Create's loads, and offsets only where they belong.
TEST(Trace, FieldsFollowTheirKinds) {
  bool lagged = false;
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    TracedRun run;
    Play(run, seed, {20, 400, 40, 16});
    for (std::size_t i = 0; i < run.Trace.Events.size(); ++i) {
      const TraceEvent& e = run.Trace.Events[i];
      if (e.Kind == EventKind::SegmentCreated) {
        ASSERT_GE(e.Segment, e.Shown);
        lagged = lagged || e.Segment > e.Shown;
      }
      const bool createLoad = e.Kind == EventKind::SegmentLoaded && e.Segment < 3 && i >= 1 &&
                              run.Trace.Events[i - 1].Kind == EventKind::SegmentCreated;
      ASSERT_EQ(e.Role != SegmentRole::None, createLoad) << "event " << i;
      ASSERT_EQ(e.Cause != AddressErrorCause::None, e.Kind == EventKind::AddressError);
      const bool offsetKind = e.Kind == EventKind::Read || e.Kind == EventKind::Write ||
                              (e.Kind == EventKind::AddressError && CauseHasOffset(e.Cause));
      ASSERT_TRUE(e.Offset == 0 || offsetKind) << "event " << i;
    }
  }
  EXPECT_TRUE(lagged) << "no run deleted a segment before creating one";
}

// A run cut short in the middle (here by a display that fails) still hands over every event
// it gathered: the events render back to exactly the lines logged so far.
TEST(Trace, ARunCutShortHandsOverWhatItLogged) {
  struct DisplayFailure {};
  for (const int failAt : {1, 7, 200, 1000}) {
    SCOPED_TRACE(testing::Message() << "the display fails at refresh " << failAt);
    SimContext ctx;
    ctx.Random.Seed(3790209704u);
    TracedRun run;
    int refreshes = 0;
    run.Log.SetDisplayHook([&](std::string_view) {
      if (++refreshes == failAt) {
        throw DisplayFailure{};
      }
    });
    EXPECT_THROW(ctx.RunSimulation({50, 41, 10, 9}, run.Log, &run.Trace), DisplayFailure);
    EventLog rendered;
    for (const TraceEvent& e : run.Trace.Events) {
      AppendRussianLine(rendered, e);
    }
    EXPECT_EQ(rendered.Text(), run.Log.Text());
    EXPECT_FALSE(run.Trace.Events.empty());
    EXPECT_EQ(ctx.Observer, nullptr) << "the run lets its observer go";
  }
}

} // namespace
} // namespace vorlik::test
