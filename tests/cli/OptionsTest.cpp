#include "cli/Options.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vorlik::cli {
namespace {

ParseResult Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "vorlik-cli");
  std::vector<char*> argv;
  for (auto& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  return ParseOptions(static_cast<int>(args.size()), argv.data());
}

TEST(Options, DefaultsMatchTheWindow) {
  const ParseResult r = Parse({});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Opts.Params.ProcessCount, 5u);
  EXPECT_EQ(r.Opts.Params.MaxDuration, 500u);
  EXPECT_EQ(r.Opts.Params.MemorySize, 100u);
  EXPECT_EQ(r.Opts.Params.MaxSegmentSize, 16u);
  EXPECT_FALSE(r.Opts.Seed.has_value());
  EXPECT_EQ(r.Opts.Runs, 1u);
  EXPECT_EQ(r.Opts.Output, "vorlik.out");
  EXPECT_FALSE(r.Opts.Print);
}

TEST(Options, BothSpellingsAndTheLimitsAreAccepted) {
  const ParseResult r = Parse({"-n", "50", "--duration=40", "--memory", "0", "-s", "8",
                               "--seed=4294967295", "--runs", "3", "--output=x.out", "--print"});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Opts.Params.ProcessCount, 50u);
  EXPECT_EQ(r.Opts.Params.MaxDuration, 40u);
  EXPECT_EQ(r.Opts.Params.MemorySize, 0u);
  EXPECT_EQ(r.Opts.Params.MaxSegmentSize, 8u);
  EXPECT_EQ(r.Opts.Seed, 4294967295u);
  EXPECT_EQ(r.Opts.Runs, 3u);
  EXPECT_EQ(r.Opts.Output, "x.out");
  EXPECT_TRUE(r.Opts.Print);

  const ParseResult top = Parse({"-d", "4294967295", "-m", "4294967295", "-s", "4294967295"});
  ASSERT_EQ(top.Error, "");
  EXPECT_EQ(top.Opts.Params.MaxDuration, 4294967295u);
  EXPECT_EQ(top.Opts.Params.MemorySize, 4294967295u);
  EXPECT_EQ(top.Opts.Params.MaxSegmentSize, 4294967295u);
}

TEST(Options, ParsingTwiceStartsAfresh) {
  ASSERT_EQ(Parse({"-n", "7"}).Opts.Params.ProcessCount, 7u);
  EXPECT_EQ(Parse({"-n", "9"}).Opts.Params.ProcessCount, 9u);
}

struct BadCase {
  std::vector<std::string> Args;
  std::string Message;
};

TEST(Options, BadUsageNamesTheOptionAndItsRange) {
  const BadCase cases[] = {
      {{"-n", "0"}, "-n/--processes: '0' is not an integer from 1 to 50"},
      {{"--processes=51"}, "-n/--processes: '51' is not an integer from 1 to 50"},
      {{"-d", "39"}, "-d/--duration: '39' is not an integer from 40 to 4294967295"},
      {{"-s", "7"}, "-s/--segment: '7' is not an integer from 8 to 4294967295"},
      {{"-m", "-1"}, "-m/--memory: '-1' is not an integer from 0 to 4294967295"},
      {{"-m", "4294967296"}, "-m/--memory: '4294967296' is not an integer from 0 to 4294967295"},
      {{"--seed", "99999999999999999999999"},
       "--seed: '99999999999999999999999' is not an integer from 0 to 4294967295"},
      {{"--seed", "+5"}, "--seed: '+5' is not an integer from 0 to 4294967295"},
      {{"--seed", " 5"}, "--seed: ' 5' is not an integer from 0 to 4294967295"},
      {{"--seed", "0x10"}, "--seed: '0x10' is not an integer from 0 to 4294967295"},
      {{"--seed="}, "--seed: '' is not an integer from 0 to 4294967295"},
      {{"--runs", "0"}, "--runs: '0' is not an integer from 1 to 4294967295"},
      {{"-n"}, "option -n/--processes needs a value from 1 to 50"},
      {{"--seed"}, "option --seed needs a value from 0 to 4294967295"},
      {{"--bogus"}, "unknown option '--bogus'; see --help"},
      {{"-x"}, "unknown option '-x'; see --help"},
      {{"extra"}, "unexpected argument 'extra'; see --help"},
      {{"-o", ""}, "option -o/--output needs a file name"},
      {{"--output"}, "option -o/--output needs a file name"},
  };
  for (const BadCase& c : cases) {
    EXPECT_EQ(Parse(c.Args).Error, c.Message) << c.Args.front();
  }
}

} // namespace
} // namespace vorlik::cli
