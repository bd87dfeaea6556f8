// The sweep chart's title, as the experiment window words it, in both languages.
#include <gtest/gtest.h>

#include "explore/ExperimentText.h"
#include "trace/Sweep.h"

namespace vorlik::explore {
namespace {

TEST(ExperimentText, NamesTheMetricTheSweptAndTheFixedParameters) {
  using trace::Language;
  struct Case {
    const char* Grid;
    std::size_t Metric;
    Language Lang;
    const char* Title;
  };
  // The metric is an index into kSweepMetrics; the index one past its end stands for the share of
  // overcommitted runs. The swept parameter is named after the metric and left out of the fixed
  // list, so the base memory of 100 KB shows only when n or d is swept.
  const Case cases[] = {
      {"m=20:200:20", 6, Language::English,
       "Swaps against memory, KB; processes: 5, max duration: 500 ms, max segment: 16 KB; "
       "seeds: 100 from 1"},
      {"m=20:200:20", 6, Language::Russian,
       "Откачки в зависимости от параметра «память, КБ»; процессов: 5, макс. длительность: "
       "500 мс, макс. сегмент: 16 КБ; зёрен: 100, начиная с 1"},
      {"n=1:50:1", 1, Language::Russian,
       "Время окончания, мс в зависимости от параметра «процессы»; макс. длительность: 500 мс, "
       "память: 100 КБ, макс. сегмент: 16 КБ; зёрен: 100, начиная с 1"},
      {"d=40:400:40", trace::kSweepMetrics.size(), Language::English,
       "Share of runs overcommitted against max duration, ms; processes: 5, memory: 100 KB, "
       "max segment: 16 KB; seeds: 100 from 1"},
  };
  for (const Case& c : cases) {
    trace::SweepPlan plan;
    plan.Grid = trace::ParseSweepGrid(c.Grid).Grid;
    // In order: processes, max duration, memory, max segment. The 100 seeds in the titles are not
    // set in this loop.
    plan.Base = {5, 500, 100, 16};
    plan.FirstSeed = 1;
    EXPECT_EQ(SweepChartTitle(plan, c.Metric, c.Lang), c.Title) << c.Grid;
  }
}

} // namespace
} // namespace vorlik::explore
