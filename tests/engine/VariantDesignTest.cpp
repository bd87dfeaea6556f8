// The variant engine with every policy the standard one replays the recorded workload into the
// standard log, byte for byte, after its model line: over the cases of the model cross-check.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/SimContext.h"
#include "engine/Variant.h"
#include "engine/Workload.h"
#include "log/Cp1251.h"
#include "log/EventLog.h"
#include "tests/support/ModelCases.h"
#include "tests/support/VariedParams.h"

namespace vorlik::test {
namespace {

// The standard log of the last of c.Runs runs.
std::string DesignLog(const ModelCase& c) {
  auto ctx = std::make_unique<SimContext>();
  ctx->Random.Seed(c.Seed);
  for (std::uint32_t k = 1; k < c.Runs; ++k) {
    ctx->RunWithoutLog(c.Params);
  }
  EventLog log;
  ctx->RunSimulation(c.Params, log);
  return std::string(log.Text());
}

// The standard events of the last run.
std::vector<TraceEvent> DesignEvents(const ModelCase& c) {
  auto ctx = std::make_unique<SimContext>();
  ctx->Random.Seed(c.Seed);
  for (std::uint32_t k = 1; k < c.Runs; ++k) {
    ctx->RunWithoutLog(c.Params);
  }
  TraceRecorder recorder;
  ctx->RunWithoutLog(c.Params, &recorder);
  return recorder.Events;
}

TEST(VariantDesign, ReplaysTheDesignsLogAfterTheModelLine) {
  // The whole table of tests/model/crosscheck.py as CMake runs it.
  for (const ModelCase& c : BuildModelCases(600)) {
    const std::string expected = DesignLog(c);
    const Workload work = RecordWorkload(c.Seed, c.Params, c.Runs);
    EventLog log;
    RunVariant(work, Model{}, &log);
    const std::string_view text = log.Text();
    const std::size_t header = text.find("\r\n");
    ASSERT_NE(header, std::string_view::npos);
    const std::string_view rest = text.substr(header + 2);
    if (rest != expected) {
      std::size_t at = 0;
      while (at < rest.size() && at < expected.size() && rest[at] == expected[at]) {
        ++at;
      }
      FAIL() << c.Label << ", seed " << c.Seed << ", runs " << c.Runs << ": "
             << RunName(c.Seed, c.Params) << " differs at byte " << at << " of " << expected.size();
    }
  }
}

TEST(VariantDesign, GivesTheDesignsEvents) {
  for (const SimParams& params : kVariedParams) {
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
      const ModelCase c{"varied", seed, params, 1 + seed % 2};
      TraceRecorder recorder;
      RunVariant(RecordWorkload(c.Seed, c.Params, c.Runs), Model{}, nullptr, &recorder);
      ASSERT_EQ(recorder.Events, DesignEvents(c)) << RunName(seed, params);
    }
  }
}

TEST(VariantDesign, TheModelLineNamesThePolicies) {
  const Workload work = RecordWorkload(1, SimParams{});
  struct Case {
    Model M;
    std::string_view Line; // UTF-8
  };
  const Case cases[] = {
      {Model{}, "Модель: планировщик rr, квант 25, выбор после удаления design, память design, "
                "размещение -"},
      {Model{Scheduler::Srtf, 10, DispatchRule::Sound, MemoryRule::Sound, FitRule::Best},
       "Модель: планировщик srtf, квант 10, выбор после удаления sound, память sound, "
       "размещение best"},
  };
  for (const Case& c : cases) {
    EventLog log;
    RunVariant(work, c.M, &log);
    const std::string_view text = log.Text();
    const std::string first(text.substr(0, text.find("\r\n")));
    EXPECT_EQ(Cp1251ToUtf8(first), c.Line);
  }
}

} // namespace
} // namespace vorlik::test
