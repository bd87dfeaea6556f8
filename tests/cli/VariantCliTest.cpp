// The runner's model options: what they accept and refuse, and what a variant's run writes.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/Options.h"
#include "engine/Variant.h"
#include "engine/Workload.h"
#include "log/EventLog.h"
#include "trace/Csv.h"
#include "trace/Explain.h"
#include "trace/Stats.h"
#include "trace/Summary.h"
#include "tests/cli/CliFixture.h"
#include "tests/support/FileHelpers.h"

namespace vorlik::test {
namespace {

cli::ParseResult Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "vorlik-cli");
  std::vector<char*> argv;
  for (auto& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  return cli::ParseOptions(static_cast<int>(args.size()), argv.data());
}

TEST(ModelOptions, NamesAndAbbreviations) {
  const cli::ParseResult r = Parse({"--sc", "srtf", "--qua=9", "--di", "sound", "--memory-model",
                                    "sound", "--fit", "worst", "--d", "41", "--mem", "7"});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Opts.Policy.Sched, Scheduler::Srtf);
  EXPECT_EQ(r.Opts.Policy.Quantum, 9u);
  EXPECT_EQ(r.Opts.Policy.Dispatch, DispatchRule::Sound);
  EXPECT_EQ(r.Opts.Policy.Memory, MemoryRule::Sound);
  EXPECT_EQ(r.Opts.Policy.Fit, FitRule::Worst);
  // The older abbreviations keep their meaning.
  EXPECT_EQ(r.Opts.Params.MaxDuration, 41u);
  EXPECT_EQ(r.Opts.Params.MemorySize, 7u);
  EXPECT_TRUE(cli::PlaysVariant(r.Opts));
  // Options that name the standard policies alone play the standard run.
  for (const auto& args : {std::vector<std::string>{"--scheduler", "rr"},
                           {"--quantum", "25"},
                           {"-d", "1000", "--quantum", "50"},
                           {"--dispatch", "design", "--memory-model", "design"}}) {
    const cli::ParseResult design = Parse(args);
    ASSERT_EQ(design.Error, "") << args.front();
    EXPECT_FALSE(cli::PlaysVariant(design.Opts)) << args.front();
  }
}

TEST(ModelOptions, BadUsage) {
  const struct {
    std::vector<std::string> Args;
    std::string Message;
  } cases[] = {
      {{"--scheduler", "lifo"}, "--scheduler: 'lifo' is not rr or fcfs or sjf or srtf"},
      {{"--fit", "first"},
       "option --fit places segments at addresses, which only --memory-model sound has"},
      {{"--memory-model", "design", "--fit", "best"},
       "option --fit places segments at addresses, which only --memory-model sound has"},
      {{"--quantum", "0"}, "--quantum: '0' is not an integer from 1 to 1000000"},
      {{"--quantum", "1000001"}, "--quantum: '1000001' is not an integer from 1 to 1000000"},
      {{"--scheduler", "sjf", "--quantum", "5"},
       "option --quantum sets the time slice of rr and srtf; --scheduler sjf keeps the "
       "processor until the process ends"},
      // A variant's questions are about its placements and its scheduler's choices.
      {{"--quantum", "10", "--quiz", "3"},
       "option --quiz cannot be used with a model other than the standard one: a model's "
       "questions ask where --memory-model sound places a segment or whom a --scheduler other "
       "than rr runs next"},
      {{"--dispatch", "sound", "--roster", "r.txt", "--class-dir", "c"},
       "option --roster cannot be used with a model other than the standard one: a model's "
       "questions ask where --memory-model sound places a segment or whom a --scheduler other "
       "than rr runs next"},
      {{"--dispatch", "sound", "--handout", "h.pdf", "--quiz", "2"},
       "option --quiz cannot be used with a model other than the standard one: a model's "
       "questions ask where --memory-model sound places a segment or whom a --scheduler other "
       "than rr runs next"},
      {{"--memory-model", "sound", "--fit", "best", "--sweep", "fit=first,best", "--totals",
        "t.csv"},
       "option --fit cannot be used with --sweep fit=...: the sweep sets it"},
      // "--d" is still --duration.
      {{"--d"}, "option -d/--duration needs a value from 40 to 4294967295"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Parse(c.Args).Error, c.Message) << c.Args.front();
  }
}

TEST_F(Cli, TheDesignsPoliciesByNameWriteTheDesignsLog) {
  ASSERT_EQ(Run({"--seed", "9", "-o", "plain.out"}).Status, 0);
  const Result named = Run({"--seed", "9", "-o", "named.out", "--scheduler", "rr", "--quantum",
                            "25", "--dispatch", "design", "--memory-model", "design"});
  ASSERT_EQ(named.Status, 0) << named.Err;
  EXPECT_EQ(ReadFile(Dir / "named.out"), ReadFile(Dir / "plain.out"));
}

// A variant plays the workload of the run of the same number: its log is the variant
// engine's, after the model's line, and the random sequence goes on as the standard does.
TEST_F(Cli, AVariantPlaysTheWorkloadOfItsRun) {
  const Result r = Run({"--seed", "9", "--runs", "2", "-n", "8", "-m", "40", "-o", "v.out",
                        "--scheduler", "sjf", "--memory-model", "sound", "--fit", "next"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  SimParams params{8, 500, 40, 16};
  Model model;
  model.Sched = Scheduler::Sjf;
  model.Memory = MemoryRule::Sound;
  model.Fit = FitRule::Next;
  EventLog log;
  RunVariant(RecordWorkload(9, params, 2), model, &log);
  EXPECT_EQ(ReadFile(Dir / "v.out"), std::string(log.Text()));
  EXPECT_EQ(Cp1251ToUtf8(ReadFile(Dir / "v.out")).rfind("Модель: планировщик sjf, квант 25, ", 0),
            0u);
}

// The statistics and the explanations of a variant are those of its own events: the same
// files that the trace library makes from the variant engine's events, and the explanations
// of its choices.
TEST_F(Cli, AVariantsStatisticsAndExplanationsAreOfItsEvents) {
  const Result r =
      Run({"--seed", "4", "-n", "4", "-m", "40", "-o", "v.out", "--scheduler", "srtf", "--quantum",
           "10", "--stats", "s.csv", "--totals", "t.csv", "--summary", "--print", "--explain"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  SimParams params{4, 500, 40, 16};
  Model model;
  model.Sched = Scheduler::Srtf;
  model.Quantum = 10;
  TraceRecorder recorder;
  RunVariant(RecordWorkload(4, params), model, nullptr, &recorder);
  trace::RunInfo info{1, 4, params};
  info.Variant = model;
  trace::RunStats stats;
  trace::ComputeStats(info, recorder.Events, stats);
  std::string rows = trace::StatsCsvHeader(trace::kRfc4180Csv);
  trace::AppendStatsCsvRows(rows, stats, trace::kRfc4180Csv);
  EXPECT_EQ(ReadFile(Dir / "s.csv"), rows);
  // The totals count the lines of the log, the model's line among them.
  const std::string log = ReadFile(Dir / "v.out");
  const auto lines = static_cast<std::uint32_t>(std::count(log.begin(), log.end(), '\n'));
  EXPECT_EQ(stats.Totals.Lines, lines);
  std::string totals = trace::TotalsCsvHeader(trace::kRfc4180Csv, true);
  trace::AppendTotalsCsvRow(totals, stats, trace::kRfc4180Csv, true);
  EXPECT_EQ(ReadFile(Dir / "t.csv"), totals);
  const std::string field = std::string(",").append(std::to_string(lines)).append(",");
  EXPECT_NE(totals.find(field), std::string::npos) << totals;
  std::string explained;
  trace::AppendExplainedLog(explained, info, recorder.Events, trace::Language::Russian);
  trace::AppendSummary(explained, stats);
  EXPECT_EQ(r.Out, explained);
  EXPECT_NE(r.Out.find("— процесс 1: осталось 51 мс, он единственный в очереди. Через квант 10"),
            std::string::npos);
}

// In English a variant prints its model's line, then one line per event, the placements and
// the fragmentation of sound memory among them; its log stays the Russian one.
TEST_F(Cli, AVariantPrintsInEnglish) {
  const Result r = Run({"--seed", "2", "-n", "3", "-m", "30", "-o", "v.out", "--print", "--lang",
                        "en", "--memory-model", "sound", "--fit", "best"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out.rfind("Model: scheduler rr, quantum 25, dispatch after a removal design, "
                        "memory sound, placement best\n"
                        "Memory initialized, 30 KB available\n",
                        0),
            0u)
      << r.Out;
  EXPECT_NE(r.Out.find("\nNot enough main memory for the 15 KB requested by process 2\n"
                       "Fragmentation: 19 KB free, largest hole 7 KB, too small for the 15 KB "
                       "requested\n"),
            std::string::npos)
      << r.Out;
  EXPECT_NE(r.Out.find("\nSegment 3 of process 2 placed at address 0 KB\n"), std::string::npos);
  const std::string log = Cp1251ToUtf8(ReadFile(Dir / "v.out"));
  EXPECT_NE(log.find("MAlloc      : фрагментация: свободно 19 Кбайт, наибольшая дыра 7 Кбайт\r\n"),
            std::string::npos);
}

} // namespace
} // namespace vorlik::test
