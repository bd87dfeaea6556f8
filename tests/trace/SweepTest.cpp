// The sweep's grid, its statistics, its summary rows and the engine that plays it.
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/trace/Runs.h"
#include "trace/Csv.h"
#include "trace/Stats.h"
#include "trace/Sweep.h"
#include "trace/SweepRunner.h"
#include "trace/SweepSize.h"

namespace vorlik::test {
namespace {

using trace::SweepAxis;
using trace::SweepParam;

// Follows a sweep from its text to its CSV files. ParseSweepGrid turns the text into axes, a plan
// adds base parameters, policies and seeds, and PlaySweep plays the runs on several threads and
// hands rows, points and progress to a sink, while accumulators reduce the totals to means,
// spreads and intervals. The runner tests compare this with runs played singly or in pieces, so
// neither threads nor batches may change a byte. The size tests hold the computed bounds against
// real output. Collect and SmallPlan serve both groups, and each test builds its own plan and
// sinks.
TEST(SweepGrid, ParsesOneOrTwoRanges) {
  struct Case {
    const char* Text;
    std::vector<SweepAxis> Axes;
    std::uint32_t Points;
  };
  // A range has (TO - FROM) / STEP + 1 values, the division rounding down: 1:50:7 gives 49 / 7 + 1
  // = 8. With 40:4294967295:4294967295 a 32-bit loop would step from 40 to 39 and go on, so the
  // count has to come from the division. The last row is the largest grid accepted.
  const Case cases[] = {
      {"m=10:200:10", {{SweepParam::Memory, 10, 200, 10}}, 20},
      {"m=0:0:1", {{SweepParam::Memory, 0, 0, 1}}, 1},
      // The last value is the last step that does not pass TO.
      {"n=1:50:7", {{SweepParam::Processes, 1, 50, 7}}, 8},
      {"d=40:4294967295:4294967295", {{SweepParam::Duration, 40, 4294967295u, 4294967295u}}, 1},
      {"s=8:16:4,n=1:3:1", {{SweepParam::Segment, 8, 16, 4}, {SweepParam::Processes, 1, 3, 1}}, 9},
      {"m=1:10000:1", {{SweepParam::Memory, 1, 10000, 1}}, 10000},
  };
  for (const Case& c : cases) {
    const trace::SweepGridResult r = trace::ParseSweepGrid(c.Text);
    EXPECT_EQ(r.Error, "") << c.Text;
    EXPECT_EQ(r.Kind, trace::SweepGridError::None) << c.Text;
    EXPECT_EQ(r.Grid.Axes, c.Axes) << c.Text;
    EXPECT_EQ(r.Grid.PointCount(), c.Points) << c.Text;
  }
}

TEST(SweepGrid, RefusesWhatCannotBePlayed) {
  struct Case {
    const char* Text;
    // The piece of Text that the message is about: one range if that range alone is wrong, the
    // whole text if the two clash, as with a repeated parameter or too many points.
    const char* Part;
    const char* Error; ///< the beginning of the message
  };
  // The text splits at its first comma here, so a third range stays inside the second part and
  // spoils its form. Range limits are checked before the number of points: m=1:101:1,n=1:100:1
  // would have 10100 points, but the message is about the values of -n.
  const Case cases[] = {
      {"", "", "is not P=FROM:TO:STEP"},
      {"m", "m", "is not P=FROM:TO:STEP"},
      {"x=1:2:1", "x=1:2:1", "is not P=FROM:TO:STEP"},
      {"m=1:2", "m=1:2", "is not P=FROM:TO:STEP"},
      {"m=1:2:1:4", "m=1:2:1:4", "is not P=FROM:TO:STEP"},
      {"m=+1:2:1", "m=+1:2:1", "is not P=FROM:TO:STEP"},
      {"m=1:2:x", "m=1:2:x", "is not P=FROM:TO:STEP"},
      {"m=1:-2:1", "m=1:-2:1", "is not P=FROM:TO:STEP"},
      {"m=1:2:1,", "", "is not P=FROM:TO:STEP"},
      {"m=1:2:1,n=1:2:1,d=40:41:1", "n=1:2:1,d=40:41:1", "is not P=FROM:TO:STEP"},
      {"m=20:10:5", "m=20:10:5", "is an empty range"},
      {"m=10:20:0", "m=10:20:0", "has a step of 0"},
      {"n=0:5:1", "n=0:5:1", "goes beyond the values of -n, 1 to 50: 0 is less than 1"},
      {"n=1:51:1", "n=1:51:1", "goes beyond the values of -n, 1 to 50: 51 is more than 50"},
      {"n=1:0051:1", "n=1:0051:1", "goes beyond the values of -n, 1 to 50: 0051 is more than 50"},
      // Beyond 32 bits, and beyond 64: the number as typed.
      {"m=1:4294967296:1", "m=1:4294967296:1",
       "goes beyond the values of -m, 0 to 4294967295: 4294967296 is more than 4294967295"},
      {"m=1:99999999999999999999999:1", "m=1:99999999999999999999999:1",
       "goes beyond the values of -m, 0 to 4294967295: 99999999999999999999999 is more than"},
      {"m=1:2:4294967296", "m=1:2:4294967296", "has a step of 4294967296, more than 4294967295"},
      // 2^32 points, which a 32-bit count wraps to 0, and a grid of about 2^64.
      {"m=0:4294967295:1", "m=0:4294967295:1", "has 4294967296 points, more than 10000"},
      {"m=0:4294967295:1,d=40:4294967295:1", "m=0:4294967295:1,d=40:4294967295:1",
       "has 18446743901910859776 points, more than 10000"},
      {"n=1:50:1,m=0:4294967295:1", "n=1:50:1,m=0:4294967295:1",
       "has 214748364800 points, more than 10000"},
      {"d=39:100:1", "d=39:100:1", "goes beyond the values of -d, 40 to"},
      {"m=1:2:1,s=7:9:1", "s=7:9:1", "goes beyond the values of -s, 8 to"},
      {"m=1:10:1,m=1:10:1", "m=1:10:1,m=1:10:1", "sweeps one parameter twice"},
      {"m=0:10000:1", "m=0:10000:1", "has 10001 points, more than 10000"},
      {"m=1:101:1,n=1:100:1", "n=1:100:1", "goes beyond the values of -n"},
      {"m=1:201:1,n=1:50:1", "m=1:201:1,n=1:50:1", "has 10050 points, more than 10000"},
  };
  for (const Case& c : cases) {
    const trace::SweepGridResult r = trace::ParseSweepGrid(c.Text);
    // rfind from position 0 can match at the very beginning and nowhere else, so this is a test
    // for a prefix and a row may leave out the tail of a long message.
    EXPECT_EQ(r.Error.rfind(c.Error, 0), 0u) << c.Text << ": " << r.Error;
    EXPECT_EQ(r.Part, c.Part) << c.Text;
    EXPECT_NE(r.Kind, trace::SweepGridError::None) << c.Text;
    // A refused text leaves no axes at all, even where its first range was good, as in
    // m=1:2:1,s=7:9:1.
    EXPECT_TRUE(r.Grid.Axes.empty()) << c.Text;
  }
  // Callers can word their own message from the fields: Points is wide enough to hold 2^32, and
  // Number keeps the digits as typed, leading zeros included.
  const trace::SweepGridResult huge = trace::ParseSweepGrid("m=0:4294967295:1");
  EXPECT_EQ(huge.Kind, trace::SweepGridError::TooManyPoints);
  EXPECT_EQ(huge.Points, 4294967296u);
  const trace::SweepGridResult beyond = trace::ParseSweepGrid("s=007:9:1");
  EXPECT_EQ(beyond.Kind, trace::SweepGridError::OutOfRange);
  EXPECT_EQ(beyond.Number, "007");
}

TEST(SweepGrid, PointsComeInRowOrder) {
  const trace::SweepGrid grid = trace::ParseSweepGrid("n=2:3:1,m=10:30:10").Grid;
  const SimParams base{5, 500, 100, 16};
  const std::pair<std::uint32_t, std::uint32_t> expected[] = {{2, 10}, {2, 20}, {2, 30},
                                                              {3, 10}, {3, 20}, {3, 30}};
  ASSERT_EQ(grid.PointCount(), std::size(expected));
  // The last axis runs fastest: point i has n = 2 + i / 3 and m = 10 + 10 * (i % 3), so i = 4 is n
  // 3 and m 20. The duration 500 and the segment size 16 are not swept and come from the base.
  for (std::uint32_t i = 0; i < grid.PointCount(); ++i) {
    const SimParams p = grid.Point(base, i);
    EXPECT_EQ(p, (SimParams{expected[i].first, 500, expected[i].second, 16})) << i;
  }
}

// The quantiles of printed tables (to their 4 decimals) and the normal's as the limit.
// The policies' axes: lists of schedulers and fits, whose commas run on to the next
// "NAME=", and a range of quanta; with a run parameter for a grid, in row order.
TEST(SweepGrid, SweepsPolicies) {
  using S = Scheduler;
  // A list axis keeps its values in the fifth member, as the policies' numbers in the order typed,
  // and leaves the range at 0, 0, 1. So srtf,rr is {3, 0}, not sorted, and its points come in that
  // order.
  const struct {
    const char* Text;
    std::vector<SweepAxis> Axes;
  } cases[] = {
      {"scheduler=rr,fcfs,sjf,srtf", {{SweepParam::Scheduler, 0, 0, 1, {0, 1, 2, 3}}}},
      {"scheduler=srtf,rr,m=10:30:10",
       {{SweepParam::Scheduler, 0, 0, 1, {3, 0}}, {SweepParam::Memory, 10, 30, 10}}},
      {"m=10:30:10,fit=best,first",
       {{SweepParam::Memory, 10, 30, 10}, {SweepParam::Fit, 0, 0, 1, {2, 0}}}},
      {"quantum=5:50:5", {{SweepParam::Quantum, 5, 50, 5}}},
      {"fit=worst", {{SweepParam::Fit, 0, 0, 1, {3}}}},
  };
  for (const auto& c : cases) {
    const trace::SweepGridResult r = trace::ParseSweepGrid(c.Text);
    EXPECT_EQ(r.Error, "") << c.Text;
    EXPECT_EQ(r.Grid.Axes, c.Axes) << c.Text;
    EXPECT_TRUE(r.Grid.SweepsPolicy()) << c.Text;
  }
  EXPECT_FALSE(trace::ParseSweepGrid("m=1:2:1,n=1:3:1").Grid.SweepsPolicy());
  // Each point's model and parameters: the first axis slowest.
  const trace::SweepGrid grid = trace::ParseSweepGrid("scheduler=srtf,fcfs,m=10:20:10").Grid;
  // The memory rule is not swept, so it has to reach each point's model unchanged from the base.
  Model base;
  base.Memory = MemoryRule::Sound;
  const std::pair<S, std::uint32_t> points[] = {
      {S::Srtf, 10}, {S::Srtf, 20}, {S::Fcfs, 10}, {S::Fcfs, 20}};
  ASSERT_EQ(grid.PointCount(), std::size(points));
  for (std::size_t p = 0; p < std::size(points); ++p) {
    // A point is read in two halves with the same index: PointModel applies the policy axes and
    // Point the run parameters. Index 2 is past the two memory sizes of srtf, so it gives fcfs
    // with 10 KB.
    const Model m = grid.PointModel(base, p);
    EXPECT_EQ(m.Sched, points[p].first) << p;
    EXPECT_EQ(m.Memory, MemoryRule::Sound) << p;
    EXPECT_EQ(grid.Point(SimParams{}, p).MemorySize, points[p].second) << p;
  }
  // Quantum is a policy although it is swept as a range, so it comes from PointModel: index 9 is 5
  // + 9 * 5 = 50.
  EXPECT_EQ(trace::ParseSweepGrid("quantum=5:50:5").Grid.PointModel({}, 9).Quantum, 50u);

  // Control and non-ASCII bytes are spelled out in the message, so a terminal shows them instead
  // of obeying them, while Part keeps the raw bytes as typed. After a list, the next NAME= starts
  // the second part, which again takes in whatever follows. The last row multiplies 2000 quanta by
  // 11 memory sizes.
  const struct {
    const char* Text;
    const char* Part;
    const char* Error;
  } bad[] = {
      {"scheduler=", "scheduler=", "names nothing, which is not rr, fcfs, sjf or srtf"},
      {"scheduler=rr,,sjf", "scheduler=rr,,sjf", "names nothing, which is not"},
      {"fit=first,first", "fit=first,first", "names first twice"},
      {"fit=first,rr", "fit=first,rr", "names 'rr', which is not first, next, best or worst"},
      {"scheduler=rr,\x1b[2J\xad", "scheduler=rr,\x1b[2J\xad",
       "names '\\x1b[2J\\xad', which is not rr, fcfs, sjf or srtf"},
      {"quantum=0:10:1", "quantum=0:10:1",
       "goes beyond the values of --quantum, 1 to 1000000: 0 is less than 1"},
      {"quantum=1:1000001:1", "quantum=1:1000001:1", "goes beyond the values of --quantum"},
      {"scheduler=rr,sjf,scheduler=fcfs", "scheduler=rr,sjf,scheduler=fcfs",
       "sweeps one parameter twice"},
      {"scheduler=rr,m=1:2:1,n=1:2:1", "m=1:2:1,n=1:2:1", "is not P=FROM:TO:STEP"},
      {"quantum=1:2000:1,m=0:10:1", "quantum=1:2000:1,m=0:10:1",
       "has 22000 points, more than 10000"},
  };
  for (const auto& c : bad) {
    const trace::SweepGridResult r = trace::ParseSweepGrid(c.Text);
    EXPECT_EQ(r.Error.rfind(c.Error, 0), 0u) << c.Text << ": " << r.Error;
    EXPECT_EQ(r.Part, c.Part) << c.Text;
    EXPECT_TRUE(r.Grid.Axes.empty()) << c.Text;
  }
}

// The policies that a sweep's model cannot take: a fit without addresses, a quantum for a
// scheduler that keeps the processor to the end, chosen or swept either way.
TEST(SweepGrid, RefusesPoliciesThatTheModelCannotTake) {
  Model sjf;
  sjf.Sched = Scheduler::Sjf;
  Model quantum;
  quantum.Quantum = 5;
  Model sound;
  sound.Memory = MemoryRule::Sound;
  // The same text can pass or fail with the base model. scheduler=srtf,sjf is refused once a
  // quantum of 5 is chosen, because sjf has no use for it, and accepted without one. When both
  // scheduler and quantum are swept, one scheduler that takes no quantum is enough to refuse the
  // grid.
  const struct {
    const char* Text;
    Model Base;
    const char* Error;
  } cases[] = {
      {"fit=first,best", {}, "sweeps the fit, which only --memory-model sound has"},
      {"fit=first,best", sound, ""},
      {"quantum=5:10:5", sjf,
       "sweeps the quantum, which --scheduler sjf does not use: it keeps the processor until "
       "the process ends"},
      {"quantum=5:10:5", {}, ""},
      {"scheduler=rr,srtf,quantum=5:10:5", {}, ""},
      {"scheduler=rr,fcfs,quantum=5:10:5",
       {},
       "sweeps fcfs, which keeps the processor until the process ends and takes no quantum"},
      {"scheduler=srtf,sjf", quantum,
       "sweeps sjf, which keeps the processor until the process ends and takes no quantum"},
      {"scheduler=srtf,sjf", {}, ""},
      {"m=1:5:1", sjf, ""},
  };
  for (const auto& c : cases) {
    const trace::SweepGridResult r = trace::ParseSweepGrid(c.Text);
    // Parsing knows nothing of the base model, so each text here must parse without error first;
    // the clash shows up in the second check, SweepModelError, whose empty answer means the model
    // can take the grid.
    ASSERT_EQ(r.Error, "") << c.Text;
    EXPECT_EQ(trace::SweepModelError(r.Grid, c.Base), c.Error) << c.Text;
  }
}

TEST(SweepStatistics, StudentQuantilesMatchTables) {
  // Pairs of degrees of freedom and the 97.5 % quantile, which leaves 2.5 % in each tail and so
  // gives a two-sided 95 % interval.
  const std::pair<std::uint32_t, double> known[] = {
      {1, 12.7062}, {2, 4.3027},   {3, 3.1824},   {4, 2.7764},      {5, 2.5706},  {7, 2.3646},
      {9, 2.2622},  {10, 2.2281},  {20, 2.0860},  {29, 2.0452},     {30, 2.0423}, {60, 2.0003},
      {99, 1.9842}, {120, 1.9799}, {999, 1.9623}, {999999, 1.9600},
  };
  for (const auto& [df, t] : known) {
    // Half a unit of the fourth decimal is as close as a table rounded to four decimals can be
    // matched.
    EXPECT_NEAR(trace::StudentT975(df), t, 0.5e-4) << "df " << df;
  }
  EXPECT_NEAR(trace::StudentT975(1), 12.706204736174707, 1e-9); // tan(0.475 pi)
  EXPECT_NEAR(trace::StudentT975(2), 4.302652729749464, 1e-9);  // closed form for 2
  // The expected value is the normal's quantile. At 999999 degrees of freedom Student's lies about
  // 2.4e-6 above it, so this tolerance cannot be made as tight as the two before it.
  EXPECT_NEAR(trace::StudentT975(999999), 1.959963984540054, 1e-5);
}

// Totals that differ in one metric, so that a summary read from the wrong metric shows up as
// zeros.
trace::RunTotals Swaps(std::uint32_t swaps) {
  trace::RunTotals t;
  t.Swaps = swaps;
  return t;
}

TEST(SweepStatistics, MeanSdAndIntervalOfKnownSamples) {
  struct Case {
    std::vector<std::uint32_t> Values;
    double Mean, Sd, Ci95;
  };
  // The first sample sums to 40, so its mean is 5, and its squared deviations sum to 32. They are
  // divided by n - 1 = 7, not by 8. A single value has no spread to estimate and reports 0 for
  // both sd and interval.
  const Case cases[] = {
      // sd = sqrt(32 / 7); ci = t(7) * sd / sqrt(8).
      {{2, 4, 4, 4, 5, 5, 7, 9},
       5,
       2.1380899352993952,
       2.364624251592785 * 2.1380899352993952 / std::sqrt(8.0)},
      {{7}, 7, 0, 0},
      {{3, 3, 3}, 3, 0, 0},
      // Near 2^32, where squaring in double would lose everything.
      {{4294967295u, 4294967294u}, 4294967294.5, std::sqrt(0.5), 12.706204736174707 * 0.5},
  };
  for (const Case& c : cases) {
    trace::PointAccumulator acc;
    for (const std::uint32_t v : c.Values) {
      acc.Add(Swaps(v));
    }
    // One value leaves 0 degrees of freedom, for which there is no quantile, so 0 is passed in its
    // place.
    const double t = c.Values.size() > 1 ? trace::StudentT975(c.Values.size() - 1) : 0;
    // Metrics are numbered from 0 in the order of the summary's columns: lines, end_clock,
    // finished, removed, turns, faults, swaps.
    const trace::MetricSummary s = acc.Summary(6, t); // swaps
    EXPECT_DOUBLE_EQ(s.Mean, c.Mean) << c.Values.size();
    // The 1 + keeps the tolerance above zero for samples with no spread, and the other term lets
    // it grow with the expected value.
    EXPECT_NEAR(s.Sd, c.Sd, 1e-12 * (1 + c.Sd)) << c.Values.size();
    EXPECT_NEAR(s.Ci95, c.Ci95, 1e-9 * (1 + c.Ci95)) << c.Values.size();
  }
}

TEST(SweepStatistics, FixedFourDecimalsWithADot) {
  const std::pair<double, const char*> cases[] = {
      {0, "0.0000"},
      {1.23456, "1.2346"},
      {2.5, "2.5000"},
      {-0.00001, "0.0000"},
      {0.33333333, "0.3333"},
      {4294967294.5, "4294967294.5000"},
      {12.706204736, "12.7062"},
  };
  for (const auto& [v, text] : cases) {
    std::string out;
    trace::AppendFixed4(out, v);
    EXPECT_EQ(out, text);
  }
}

/// The summary's figures as the runner wrote them with the floating-point std::to_chars.
std::string ToCharsFixed4(double value) {
  // Large enough for any finite double in fixed form: up to 309 digits before the point, a sign,
  // the point and four decimals.
  char buf[400];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 4);
  // If the conversion failed, the text is left empty, which no expected figure equals, so the
  // comparison fails instead of reading unset bytes.
  std::string text(buf, ec == std::errc() ? end : buf);
  // to_chars keeps the sign of a value that rounds to zero: -0.00004 comes out as -0.0000.
  // AppendFixed4 writes no such sign, so it is dropped here too.
  return text == "-0.0000" ? "0.0000" : text;
}

// Ties of the exact binary value go to the even digit, a value just off a tie goes the way
// its binary value lies, and every figure a summary can hold (means of sums up to a
// million runs of 2^32 - 1, spreads, intervals, shares) comes out as to_chars wrote it.
TEST(SweepStatistics, FixedFourDecimalsAsToCharsWroteThem) {
  // A tie needs a value that binary holds exactly: 0.03125 * 10000 is 312.5 and goes to 312, while
  // 0.46875 gives 4687.5 and goes to 4688. 1.00005 has no exact double, so the stored neighbour
  // decides. Adding a half and cutting off would get the ties wrong.
  const std::pair<double, const char*> cases[] = {
      {0.03125, "0.0312"},   // 1/32, a tie: down to the even 2
      {0.15625, "0.1562"},   // 5/32
      {0.46875, "0.4688"},   // 15/32: up to the even 8
      {1.00005, "1.0001"},   // just above the tie in binary
      {0.00005, "0.0001"},   // likewise
      {2.00025, "2.0002"},   // just below it
      {-0.00005, "-0.0001"}, // negative, not zero
      {-0.00004, "0.0000"},  // rounds to zero: no sign
      {4294967295.0, "4294967295.0000"},
      {4294967294.99995, "4294967294.9999"}, // below the tie at a mean's largest
      {4294967294.5, "4294967294.5000"},
      {1e22, "10000000000000000000000.0000"},
      {5e-324, "0.0000"},
  };
  for (const auto& [v, text] : cases) {
    std::string out;
    trace::AppendFixed4(out, v);
    EXPECT_EQ(out, text) << v;
    // Checks the reference as well as the function: the random part below has no hand-written
    // answers and relies on ToCharsFixed4 alone.
    EXPECT_EQ(out, ToCharsFixed4(v)) << v;
  }
  // Means, spreads and intervals as PointAccumulator makes them.
  std::uint64_t state = 88172645463325252ull;
  // A xorshift generator with a fixed start, so a failure comes back with the same numbers on each
  // run. The state must not be 0, since shifts and xors of 0 stay 0.
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  const double t = trace::StudentT975(99);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t runs = 1 + next() % (i % 3 == 0 ? 1000000 : 200);
    // The sum is below runs * 2^32, at most about 4.3e15. That is under 2^53, so the conversion to
    // double is exact and the mean is rounded once, in the division.
    const std::uint64_t sum = next() % (runs * (i % 2 == 0 ? 4294967296ull : 1000));
    const double mean = static_cast<double>(sum) / static_cast<double>(runs);
    // Not the spread of a real sample, just a plausible size for one: it grows with the root of
    // the mean and varies by a random factor.
    const double sd = std::sqrt(mean * (1 + static_cast<double>(next() % 1000)) / 7);
    for (const double v : {mean, sd, t * sd / std::sqrt(static_cast<double>(runs)),
                           static_cast<double>(next() % (runs + 1)) / static_cast<double>(runs)}) {
      std::string out;
      trace::AppendFixed4(out, v);
      // Stops at the first difference; an EXPECT could report up to 800000 of them.
      ASSERT_EQ(out, ToCharsFixed4(v)) << sum << " / " << runs;
    }
  }
}

TEST(SweepSummaryCsv, HeaderAndRow) {
  // The parameter columns follow the order of the axes in the text, so max_segment_kb comes before
  // memory_kb, the reverse of the totals file.
  const trace::SweepGrid grid = trace::ParseSweepGrid("s=8:8:1,m=10:10:1").Grid;
  EXPECT_EQ(trace::SweepSummaryCsvHeader(grid),
            "max_segment_kb,memory_kb,runs,lines_mean,lines_sd,lines_ci95,end_clock_mean,"
            "end_clock_sd,end_clock_ci95,finished_mean,finished_sd,finished_ci95,removed_mean,"
            "removed_sd,removed_ci95,turns_mean,turns_sd,turns_ci95,faults_mean,faults_sd,"
            "faults_ci95,swaps_mean,swaps_sd,swaps_ci95,shortages_mean,shortages_sd,"
            "shortages_ci95,address_errors_mean,address_errors_sd,address_errors_ci95,"
            "peak_used_kb_mean,peak_used_kb_sd,peak_used_kb_ci95,overcommitted_share\r\n");
  trace::PointAccumulator acc;
  trace::RunTotals a{10, 100, 1, 0, 2, 0, 1, 0, 0, 8, true};
  trace::RunTotals b{12, 200, 1, 0, 3, 1, 2, 0, 0, 9, false};
  acc.Add(a);
  acc.Add(b);
  // The first seed, 7, travels in the summary but has no column in the row. The 2 under runs is
  // the accumulator's own count, and t is taken for 2 - 1 = 1 degree of freedom.
  const trace::PointSummary p =
      trace::PointSummary::From(0, grid.Point({}, 0), 7, acc, trace::StudentT975(1));
  std::string row;
  trace::AppendSweepSummaryCsvRow(row, grid, p);
  // Two values a apart: sd = a / sqrt(2), ci = 12.7062 * a / 2.
  EXPECT_EQ(row, "8,10,2,11.0000,1.4142,12.7062,150.0000,70.7107,635.3102,1.0000,0.0000,0.0000,"
                 "0.0000,0.0000,0.0000,2.5000,0.7071,6.3531,0.5000,0.7071,6.3531,1.5000,0.7071,"
                 "6.3531,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,8.5000,0.7071,6.3531,0.5000"
                 "\r\n");
}

/// Everything a sweep reports, in order.
class Collect : public trace::SweepSink {
public:
  void Rows(std::string_view csv) override { Totals.append(csv); }
  // The row's leading columns come from the axes in Grid, so a test has to set Grid to the plan's
  // grid before it plays the sweep.
  void Point(const trace::PointSummary& p) override {
    trace::AppendSweepSummaryCsvRow(Summary, Grid, p);
    Seeds.push_back(p.FirstSeed);
  }
  void Progress(std::uint64_t runs) override {
    // Progress may repeat a count but must not go back, even when several threads finish runs at
    // once.
    EXPECT_GE(runs, LastProgress);
    LastProgress = runs;
  }
  trace::SweepGrid Grid;
  std::string Totals;
  std::string Summary;
  std::vector<std::uint32_t> Seeds;
  std::uint64_t LastProgress = 0;
};

// Memory 10, 25 and 40 with 3 and 4 processes make 6 points, and 37 seeds each make 222 runs, few
// enough to replay singly for comparison.
trace::SweepPlan SmallPlan() {
  trace::SweepPlan plan;
  plan.Grid = trace::ParseSweepGrid("m=10:40:15,n=3:4:1").Grid;
  plan.Base = {5, 200, 100, 12};
  // The seventh run of a point (i = 6) has seed 0 and the last (i = 36) seed 30.
  plan.FirstSeed = 4294967290u; // wraps past 2^32 within the point
  plan.Seeds = 37;              // batches straddle the points
  return plan;
}

// Each row is the one run played alone; the summary is the rows' own statistics.
TEST(SweepRunner, RowsAreSingleRunsInGridAndSeedOrder) {
  const trace::SweepPlan plan = SmallPlan();
  Collect sink;
  sink.Grid = plan.Grid;
  ASSERT_TRUE(trace::PlaySweep(plan, {.Jobs = 3, .TotalsRows = true}, sink));
  std::string expected;
  std::string summary;
  for (std::uint32_t point = 0; point < plan.Grid.PointCount(); ++point) {
    // A fresh accumulator for each point; one kept across points would mix their runs.
    trace::PointAccumulator acc;
    for (std::uint32_t i = 0; i < plan.Seeds; ++i) {
      // Each seed is played as run 1, so no run depends on the random state another left behind.
      // Both operands are 32 bits wide, which makes the sum wrap just as the runner's seeds must.
      const trace::RunInfo info{1, plan.FirstSeed + i, plan.Grid.Point(plan.Base, point)};
      const trace::RunStats stats = trace::ComputeStats(info, Record(info).Events);
      trace::AppendTotalsCsvRow(expected, stats);
      acc.Add(stats.Totals);
    }
    trace::AppendSweepSummaryCsvRow(
        summary, plan.Grid,
        trace::PointSummary::From(point, plan.Grid.Point(plan.Base, point), plan.FirstSeed, acc,
                                  trace::StudentT975(plan.Seeds - 1)));
  }
  // The texts are compared without sorting: three threads may finish their batches in any order,
  // yet the rows must reach the sink by point and then by seed.
  EXPECT_EQ(sink.Totals, expected);
  EXPECT_EQ(sink.Summary, summary);
  EXPECT_EQ(sink.LastProgress, plan.RunCount());
}

TEST(SweepRunner, SameResultsForEveryNumberOfThreads) {
  const trace::SweepPlan plan = SmallPlan();
  Collect one;
  one.Grid = plan.Grid;
  ASSERT_TRUE(trace::PlaySweep(plan, {.Jobs = 1, .TotalsRows = true}, one));
  // With 16 there are more threads than the 6 points, so the work cannot be shared out as one
  // point per thread.
  for (const unsigned jobs : {2u, 5u, 16u}) {
    Collect many;
    many.Grid = plan.Grid;
    ASSERT_TRUE(trace::PlaySweep(plan, {.Jobs = jobs, .TotalsRows = true}, many));
    EXPECT_EQ(many.Totals, one.Totals) << jobs;
    EXPECT_EQ(many.Summary, one.Summary) << jobs;
  }
}

// The page's workers play a point's runs in pieces on one thread each: the summary is the
// pool's, whatever the pieces and their order, seeds that wrap past 2^32 included.
TEST(SweepRunner, PointsPlayedInPiecesAreThePools) {
  for (const std::uint32_t firstSeed : {7u, 4294967290u}) {
    trace::SweepPlan plan = SmallPlan();
    plan.FirstSeed = firstSeed;
    Collect pool;
    pool.Grid = plan.Grid;
    ASSERT_TRUE(trace::PlaySweep(plan, {.Jobs = 2}, pool));
    std::string summary;
    // One workspace serves all the pieces and points, so anything a run left in it that affected
    // the next would show in the summary.
    trace::SweepWorkspace w;
    for (std::uint64_t point = 0; point < plan.Grid.PointCount(); ++point) {
      // Three pieces, the last two played apart and handed over as bytes.
      trace::PointAccumulator runs;
      trace::PointAccumulator second;
      trace::PointAccumulator third;
      // With 37 seeds a is 12 and b is 24: the pieces are runs 0 to 11, 12 to 23 and 24 to 36. The
      // last one takes the remainder.
      const std::uint32_t a = plan.Seeds / 3;
      const std::uint32_t b = 2 * plan.Seeds / 3;
      // The arguments after the point are the offset of the first run and the number of runs. The
      // last piece is played first, since the order of play must not matter.
      trace::PlaySweepRuns(w, plan, point, b, plan.Seeds - b, third);
      trace::PlaySweepRuns(w, plan, point, 0, a, runs);
      trace::PlaySweepRuns(w, plan, point, a, b - a, second);
      ASSERT_TRUE(runs.MergeState(second.State()));
      ASSERT_TRUE(runs.MergeState(third.State()));
      // A state that is one byte short is refused. The refusal must also leave the accumulator as
      // it was, because the summary below is made from it.
      EXPECT_FALSE(runs.MergeState(third.State().substr(1)));
      trace::AppendSweepSummaryCsvRow(summary, plan.Grid,
                                      trace::PointSummary::From(static_cast<std::uint32_t>(point),
                                                                plan.Grid.Point(plan.Base, point),
                                                                plan.FirstSeed, runs, plan.T975()));
    }
    EXPECT_EQ(summary, pool.Summary) << firstSeed;
  }
}

TEST(SweepRunner, CancelStopsAndReportsIt) {
  trace::SweepPlan plan;
  plan.Grid = trace::ParseSweepGrid("m=10:200:10").Grid;
  // 20 points of a million runs, far more than can finish before the cancel takes effect, so a
  // sweep that ignored the flag would show up as a long test and a true result.
  plan.Seeds = 1000000;
  std::atomic<bool> cancel = false;
  class Stopper : public trace::SweepSink {
  public:
    explicit Stopper(std::atomic<bool>& c) : Cancel(c) {}
    // Sets the flag from inside the sweep, which makes the moment depend on runs played and not on
    // time. The flag is atomic because the sweep's threads may read it while the sink writes it.
    void Progress(std::uint64_t runs) override {
      if (runs >= 100) {
        Cancel = true;
      }
    }
    void Point(const trace::PointSummary&) override { ++Points; }
    std::atomic<bool>& Cancel;
    int Points = 0;
  } sink(cancel);
  EXPECT_FALSE(trace::PlaySweep(plan, {.Jobs = 4, .Cancel = &cancel}, sink));
  // The first point would need a million runs. A point cut short must not be reported, as its mean
  // would cover part of its seeds.
  EXPECT_EQ(sink.Points, 0);
}

// A sink that fails (a full disk) stops the threads and the failure reaches the caller.
TEST(SweepRunner, SinkFailureStopsEveryThread) {
  trace::SweepPlan plan;
  plan.Grid = trace::ParseSweepGrid("m=10:200:10").Grid;
  plan.Seeds = 1000000;
  class Failing : public trace::SweepSink {
  public:
    void Rows(std::string_view) override { throw std::runtime_error("disk full"); }
  } sink;
  // The exception has to arrive on the calling thread: one that escaped from a worker thread's own
  // function would end the program through std::terminate.
  EXPECT_THROW(trace::PlaySweep(plan, {.Jobs = 4, .TotalsRows = true}, sink), std::runtime_error);
}

} // namespace
} // namespace vorlik::test

namespace vorlik::test {
namespace {

// The bound of the totals is the real file but for the computed totals' own widths: each of
// the eight wide totals short of 10 digits and finished and removed short of the process
// count's digits make up the whole difference, in either dialect; the summary's bound holds.
TEST(SweepSize, BoundsAreTheFilesWithTheComputedTotalsAtTheirWidest) {
  trace::SweepPlan heavy;
  // Two segment sizes by 1 and 50 processes, so finished and removed are tested with a widest size
  // of both one and two digits.
  heavy.Grid = trace::ParseSweepGrid("s=9:200:191,n=1:50:49").Grid;
  heavy.Base = {50, 41, 10, 9};
  heavy.FirstSeed = 3790209700u;
  heavy.Seeds = 9;
  for (const trace::SweepPlan& plan : {SmallPlan(), heavy}) {
    for (const trace::CsvDialect& dialect : trace::kCsvDialects) {
      Collect sink;
      sink.Grid = plan.Grid;
      ASSERT_TRUE(
          trace::PlaySweep(plan, {.Jobs = 2, .TotalsRows = true, .Dialect = dialect}, sink));
      // The sink receives rows without a header, but the bound covers the whole file, so the
      // header is put in front.
      const std::string totals = trace::TotalsCsvHeader(dialect) + sink.Totals;
      std::uint64_t slack = 0;
      for (std::size_t at = 0, row = 0; at < sink.Totals.size(); ++row) {
        const std::size_t end = sink.Totals.find("\r\n", at);
        std::vector<std::string_view> fields;
        const std::string_view line(sink.Totals.data() + at, end - at);
        for (std::size_t f = 0; f <= line.size();) {
          // When no delimiter is left, find returns npos, the largest value, and min turns it into
          // the end of the line. f then moves past the end and the loop stops after the last
          // field.
          const std::size_t next = std::min(line.find(dialect.Delimiter, f), line.size());
          fields.push_back(line.substr(f, next - f));
          f = next + 1;
        }
        // Field 2 is the number of processes. Neither finished nor removed can exceed it, so each
        // has at most as many digits: with 50 processes, 7 and 43 leave 2 * 2 - 1 - 2 = 1 byte
        // unused.
        const std::size_t n = fields[2].size();
        // The positions of lines, end_clock, turns, faults, swaps, shortages, address_errors and
        // peak_used_kb. The bound allows each the 10 digits of 4294967295, so 82 lines leave 8
        // bytes unused. The remaining fields have widths known from the plan and add no slack.
        for (const std::size_t wide : {6, 7, 10, 11, 12, 13, 14, 15}) {
          slack += 10 - fields[wide].size();
        }
        slack += 2 * n - fields[8].size() - fields[9].size();
        at = end + 2;
      }
      // Equality, not just an upper limit: a byte too many in the bound fails as surely as a byte
      // too few.
      EXPECT_EQ(trace::TotalsCsvBound(plan, dialect), totals.size() + slack) << dialect.Name;
      EXPECT_GE(trace::SweepSummaryCsvBound(plan, dialect),
                trace::SweepSummaryCsvHeader(plan.Grid, dialect).size() + sink.Summary.size());
    }
  }
}

// A sweep over policies: its rows and points carry the model's columns, and the bounds still
// hold the files.
TEST(SweepSize, BoundsHoldAPolicySweepsFiles) {
  trace::SweepPlan plan;
  plan.Grid = trace::ParseSweepGrid("scheduler=srtf,fcfs,sjf,m=8:200:192").Grid;
  plan.Base = {50, 41, 10, 9};
  plan.Policy.Memory = MemoryRule::Sound;
  plan.Policy.Fit = FitRule::Worst;
  plan.FirstSeed = 3790209700u;
  plan.Seeds = 5;
  // This answer decides whether the files have the model's columns. The headers and rows below are
  // therefore asked for with true, or their sizes would not match what the bounds assume.
  ASSERT_TRUE(trace::SweepShowsModels(plan));
  for (const trace::CsvDialect& dialect : trace::kCsvDialects) {
    std::string totals = trace::TotalsCsvHeader(dialect, true);
    std::string summary = trace::SweepSummaryCsvHeader(plan.Grid, dialect, true);
    class Files : public trace::SweepSink {
    public:
      Files(const trace::SweepPlan& plan, const trace::CsvDialect& dialect, std::string& totals,
            std::string& summary)
          : Plan_(plan), Dialect_(dialect), Totals_(totals), Summary_(summary) {}
      // Appends to the test's own strings, which already hold the headers, so their sizes at the
      // end are those of the complete files.
      void Rows(std::string_view csv) override { Totals_.append(csv); }
      void Point(const trace::PointSummary& p) override {
        EXPECT_EQ(p.Policy, plan().Grid.PointModel(plan().Policy, p.Index));
        trace::AppendSweepSummaryCsvRow(Summary_, Plan_.Grid, p, Dialect_, true);
      }
      const trace::SweepPlan& plan() const { return Plan_; }

    private:
      const trace::SweepPlan& Plan_;
      const trace::CsvDialect& Dialect_;
      std::string& Totals_;
      std::string& Summary_;
    } sink(plan, dialect, totals, summary);
    ASSERT_TRUE(trace::PlaySweep(plan, {.Jobs = 2, .TotalsRows = true, .Dialect = dialect}, sink));
    EXPECT_LE(totals.size(), trace::TotalsCsvBound(plan, dialect)) << dialect.Name;
    EXPECT_LE(summary.size(), trace::SweepSummaryCsvBound(plan, dialect)) << dialect.Name;
    const std::string d(1, dialect.Delimiter);
    // The model's columns close each totals row. No quantum is set, so the standard one is shown,
    // a twentieth of the duration: 41 / 20 = 2.
    EXPECT_NE(totals.find(d + "srtf" + d + "2" + d + "design" + d + "sound" + d + "worst\r\n"),
              std::string::npos);
    // In the summary the model's columns stand between the swept memory and the run count. The
    // swept scheduler appears among them and has no column of its own before the 200.
    EXPECT_NE(summary.find("\r\n200" + d + "sjf" + d + "2" + d + "design" + d + "sound" + d +
                           "worst" + d + "5" + d),
              std::string::npos)
        << summary;
  }
  // The standard model alone shows none, even with a quantum that is the standard one.
  trace::SweepPlan plain;
  plain.Grid = trace::ParseSweepGrid("m=10:20:10").Grid;
  // What counts is the quantum's value, not whether it was set: one equal to the standard adds no
  // columns, while 7 does.
  plain.Policy.Quantum = plain.Base.MaxDuration / 20;
  EXPECT_FALSE(trace::SweepShowsModels(plain));
  plain.Policy.Quantum = 7;
  EXPECT_TRUE(trace::SweepShowsModels(plain));
}

TEST(SweepSize, TheLargestSweep) {
  trace::SweepPlan plan;
  // 10000 values from 4294957296 up, each with 10 digits, so the memory column has its greatest
  // width in every row.
  plan.Grid = trace::ParseSweepGrid("m=4294957296:4294967295:1").Grid;
  plan.Seeds = trace::kMaxSweepSeeds;
  plan.FirstSeed = 0;
  // 10^10 rows of at most 128 bytes: "1", a seed of 1 to 10 digits, 5, 500, 10 digits, 16,
  // eight totals of 10, two of 1, one of 1, 16 commas and CR LF.
  const std::uint64_t seedDigits = 10 + 90 * 2 + 900 * 3 + 9000 * 4 + 90000 * 5 + 900000 * 6;
  // Everything but the seed, 118 bytes; a seed of 10 digits would make it 128. The seeds run from
  // 0 to 999999 here, so their digits are summed by length above: 10 of one digit, 90 of two and
  // so on, 5888890 in all.
  const std::uint64_t row = 1 + 1 + 3 + 10 + 2 + 80 + 2 + 1 + 16 + 2;
  // One point takes 118 * 1000000 + 5888890 bytes, and 10000 points about 1.24e12, far beyond 32
  // bits, so the bound has to be computed in 64.
  EXPECT_EQ(trace::TotalsCsvBound(plan),
            trace::TotalsCsvHeader().size() + 10000 * (row * plan.Seeds + seedDigits));
}

} // namespace
} // namespace vorlik::test
