// The engine's preconditions are checked by assert where the tests run (the sanitizer
// build keeps assert): a call outside them stops at the check, not somewhere after it.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/engine/EngineFixture.h"

namespace vorlik::test {
namespace {

using PreconditionDeathTest = EngineTest;

TEST_F(PreconditionDeathTest, CallsOutsideTheirPreconditionsStopAtTheAssert) {
#ifdef NDEBUG
  GTEST_SKIP() << "assert is compiled out in this build (NDEBUG)";
#endif
  struct Case {
    const char* Name;
    std::function<void()> Call;
    const char* Pattern; // the part of the failed assertion's text that names the check
  };
  const Case cases[] = {
      {"Select with an empty queue", [this] { Ctx.Select(); }, "LiveCount >= 1"},
      {"Select with LiveCount above the queue's length",
       [this] {
         Add(1, {InMemory(1), InMemory(1), InMemory(1)});
         Ctx.LiveCount = 2;
         Ctx.Select();
       },
       "Queue.size\\(\\) == "},
      {"Deattach with no Current", [this] { Ctx.Deattach(); }, "Current != nullptr"},
      {"Kill with Current not at CurrentIndex",
       [this] {
         Add(1, {InMemory(1), InMemory(1), InMemory(1)});
         Add(2, {InMemory(1), InMemory(1), InMemory(1)});
         SelectAt(0);
         Ctx.CurrentIndex = 1;
         Ctx.Kill();
       },
       "== Current"},
      {"Execute while a removal is pending",
       [this] {
         Add(1, {InMemory(1), InMemory(1), InMemory(1)});
         SelectAt(0);
         Ctx.KillPending = 1;
         Ctx.Execute();
       },
       "KillPending == 0"},
      {"a step of a process that is not Current",
       [this] {
         Add(1, {InMemory(1), InMemory(1), InMemory(1)});
         Process& other = Add(2, {InMemory(1), InMemory(1), InMemory(1)});
         SelectAt(0);
         other.Step(Ctx);
       },
       "this == ctx.Current"},
      {"a run with a segment size below 8",
       [this] {
         Ctx.RunSimulation({5, 500, 100, 7}, Log);
       },
       "MaxSegmentSize >= kMinMaxSegmentSize"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Start({});
    EXPECT_DEATH(c.Call(), std::string("Assertion .*") + c.Pattern);
  }
}

} // namespace
} // namespace vorlik::test
