// The readable summary and the replay command.
#include <string>

#include <gtest/gtest.h>

#include "tests/trace/Runs.h"
#include "trace/Summary.h"

namespace vorlik::test {
namespace {

// Pins the text shown for a finished run: the command that replays it, the means and the whole
// summary. ReplayCommand works from a RunInfo alone, so its tests build one by hand, with the
// standard model first and then with changed policies. The last test takes the longer path, where
// the small run is recorded, reduced by ComputeStats and appended as text. The tests share no
// state and can run in any order.
TEST(Summary, ReplayCommand) {
  EXPECT_EQ(trace::ReplayCommand({2, 6903, {5, 500, 100, 16}}),
            "vorlik-cli --seed 6903 --runs 2 -n 5 -d 500 -m 100 -s 16");
  // The extremes must print in full: read as signed, 4294967295 would become -1, and a memory of 0
  // still needs its -m, or the replay would use another size.
  EXPECT_EQ(trace::ReplayCommand({4294967295u, 0, {50, 4294967295u, 0, 4294967295u}}),
            "vorlik-cli --seed 0 --runs 4294967295 -n 50 -d 4294967295 -m 0 -s 4294967295");
}

TEST(Summary, ReplayCommandOfAVariantNamesItsPolicies) {
  struct Case {
    Model Policy;
    const char* Options;
  };
  // An option appears where the policy differs from the standard model, in a fixed order. The fit
  // depends on the memory model: FitRule::First is written out under MemoryRule::Sound but adds
  // nothing under MemoryRule::Design.
  const Case cases[] = {
      {Model{Scheduler::Sjf, std::nullopt, DispatchRule::Design, MemoryRule::Design,
             FitRule::First},
       " --scheduler sjf"},
      {Model{Scheduler::RoundRobin, 7, DispatchRule::Design, MemoryRule::Design, FitRule::First},
       " --quantum 7"},
      {Model{Scheduler::RoundRobin, std::nullopt, DispatchRule::Sound, MemoryRule::Design,
             FitRule::First},
       " --dispatch sound"},
      {Model{Scheduler::RoundRobin, std::nullopt, DispatchRule::Design, MemoryRule::Sound,
             FitRule::First},
       " --memory-model sound --fit first"},
      {Model{Scheduler::Srtf, 3, DispatchRule::Sound, MemoryRule::Sound, FitRule::Worst},
       " --scheduler srtf --quantum 3 --dispatch sound --memory-model sound --fit worst"},
  };
  for (const Case& c : cases) {
    trace::RunInfo info{2, 6903, {5, 500, 100, 16}};
    info.Variant = c.Policy;
    EXPECT_EQ(trace::ReplayCommand(info),
              std::string("vorlik-cli --seed 6903 --runs 2 -n 5 -d 500 -m 100 -s 16") + c.Options);
  }
}

TEST(Summary, MeanWithTwoDecimalsRoundedHalfUp) {
  struct Case {
    std::uint64_t Sum, Count;
    const char* Text;
  };
  // A count of 0 gives 0.00 instead of a division by zero. 199 / 200 is 0.995, whose rounding
  // carries into the whole part, and 50 * 4294967295 needs a 64-bit sum.
  const Case cases[] = {
      {0, 0, "0.00"},   {319, 3, "106.33"}, {222, 3, "74.00"},
      {2, 3, "0.67"},   {1, 8, "0.13"},     {1, 200, "0.01"}, // 0.125, 0.005 up
      {1, 201, "0.00"}, {199, 200, "1.00"}, {50 * 4294967295ull, 50, "4294967295.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trace::FormatMean(c.Sum, c.Count), c.Text) << c.Sum << " / " << c.Count;
  }
}

TEST(Summary, OfTheSmallRun) {
  const RecordedRun run = Record(kSmallRun);
  std::string text;
  trace::AppendSummary(text, trace::ComputeStats(run.Info, run.Events));
  // The means include the removed process 3: turnaround is (142 + 97 + 80) / 3 = 106.33 and
  // waiting (92 + 97 + 33) / 3 = 74.00. Numbers align right under their headings and the end kind
  // aligns left.
  EXPECT_EQ(text,
            "Seed 1100, run 1: 3 processes, max duration 300 ms, memory 20 KB, max segment 16 KB\n"
            "Replay: vorlik-cli --seed 1100 --runs 1 -n 3 -d 300 -m 20 -s 16\n"
            "\n"
            "pid  created  ended  end       turns  cpu  waiting  turnaround  segments  deleted  "
            "reads  writes  faults  swapped  address_errors\n"
            "  1        0    142  finished      2   50       92         142         3        0  "
            "    1       3       1        3               0\n"
            "  2       57    154  finished      1    0       97          97         3        0  "
            "    0       0       0        0               0\n"
            "  3      161    241  removed       1   47       33          80         5        1  "
            "    0       0       0        0               1\n"
            "\n"
            "Totals\n"
            "  lines           82\n"
            "  end_clock       248\n"
            "  finished        2\n"
            "  removed         1\n"
            "  turns           4\n"
            "  faults          1\n"
            "  swaps           3\n"
            "  shortages       1\n"
            "  address_errors  1\n"
            "  peak_used_kb    20\n"
            "  overcommitted   yes\n"
            "\n"
            "Mean turnaround time: 106.33\n"
            "Mean waiting time: 74.00\n");
}

} // namespace
} // namespace vorlik::test
