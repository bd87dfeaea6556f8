/*
 * Drives the command-line parser with literal argument lists and compares the option values or the
 * exact error text that come back. The parses go through one helper that builds an argv like the
 * one main gets, and an empty error string means success. The loop counter for repeated runs is
 * tested apart from the parser, near the top of its 32-bit range. The last test ties the help to
 * the parser: it looks up each row of the option table in the help text, then feeds the limits of
 * the numeric rows back in.
 */
#include "cli/Options.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/RunCount.h"

namespace vorlik::cli {
namespace {

ParseResult Parse(std::vector<std::string> args) {
  // The program name fills argv[0], which is not read as an option. It goes in before the pointers
  // below are taken, because the insert moves the strings.
  args.insert(args.begin(), "vorlik-cli");
  std::vector<char*> argv;
  for (auto& a : args) {
    argv.push_back(a.data());
  }
  // The closing null is not counted, as in main: {"-n", "7"} gives an argc of 3 and four pointers.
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
  // The seed is optional so that no seed given stays distinct from seed 0, which is a valid value.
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

  // 4294967295 is the largest 32-bit value and the upper limit of these three options; the bad
  // cases below show that one more is refused.
  const ParseResult top = Parse({"-d", "4294967295", "-m", "4294967295", "-s", "4294967295"});
  ASSERT_EQ(top.Error, "");
  EXPECT_EQ(top.Opts.Params.MaxDuration, 4294967295u);
  EXPECT_EQ(top.Opts.Params.MemorySize, 4294967295u);
  EXPECT_EQ(top.Opts.Params.MaxSegmentSize, 4294967295u);
}

TEST(Options, GnuSpellingsOfValuesAndAbbreviations) {
  // In "-hs9", -h takes no value, so -s follows in the same argument and takes the rest, 9.
  // "--see" is enough for --seed, while "--se" would also fit --segment.
  const ParseResult r = Parse({"-n5", "--dur", "41", "--mem=7", "-hs9", "--ou=-", "--see=3"});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Opts.Params.ProcessCount, 5u);
  EXPECT_EQ(r.Opts.Params.MaxDuration, 41u);
  EXPECT_EQ(r.Opts.Params.MemorySize, 7u);
  EXPECT_TRUE(r.Opts.Help);
  EXPECT_EQ(r.Opts.Params.MaxSegmentSize, 9u);
  EXPECT_EQ(r.Opts.Output, "-");
  EXPECT_EQ(r.Opts.Seed, 3u);
}

// A value is the next argument whatever it looks like, so "-o -" is standard output and a
// file may be named like an option.
TEST(Options, AValueMayLookLikeAnOption) {
  EXPECT_EQ(Parse({"-o", "-"}).Opts.Output, "-");
  EXPECT_EQ(Parse({"--output", "--print"}).Opts.Output, "--print");
  EXPECT_FALSE(Parse({"--output", "--print"}).Opts.Print);
}

TEST(Options, LangGoesWithPrintInEitherOrder) {
  // With --lang first, --print has not been seen yet, so whether --lang has something to apply to
  // can be judged only after the last argument.
  for (const auto& args : {std::vector<std::string>{"--lang", "en", "--print"},
                           std::vector<std::string>{"--print", "--lang=en"}}) {
    const ParseResult r = Parse(args);
    EXPECT_EQ(r.Error, "") << args.front();
    EXPECT_EQ(r.Opts.Lang, Language::English) << args.front();
  }
}

TEST(Options, ParsingTwiceStartsAfresh) {
  // getopt keeps its position in globals. Both lists have the same length, so a position left over
  // from the first parse would skip "-n 9" and leave the default of 5.
  ASSERT_EQ(Parse({"-n", "7"}).Opts.Params.ProcessCount, 7u);
  EXPECT_EQ(Parse({"-n", "9"}).Opts.Params.ProcessCount, 9u);
}

struct BadCase {
  std::vector<std::string> Args;
  std::string Message;
};

TEST(Options, BadUsageNamesTheOptionAndItsRange) {
  // Messages are compared whole. The numeric rows include forms that the C conversion functions
  // would take: a sign, a leading space, a hex prefix, and "-1", which would wrap to 4294967295.
  // In the byte rows, \x9F after \xD0 completes a UTF-8 letter and is kept, while a lone \x9b is
  // escaped.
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
      // The option as typed, not as getopt would have mangled it.
      {{"--help=x"}, "option '--help' takes no value"},
      {{"--print=1"}, "option '--print' takes no value"},
      {{"--version=1"}, "option '--version' takes no value"},
      {{"--he=x"}, "option '--he' takes no value"},
      {{"--p"}, "option '--p' is ambiguous; it could be --processes or --print"},
      {{"--s=3"}, "option '--s' is ambiguous; it could be --segment, --seed, --stats, --summary or --student"},
      {{"--bogus=1"}, "unknown option '--bogus'; see --help"},
      {{"--=x"}, "unknown option '--=x'; see --help"},
      {{"--", "-n"}, "unexpected argument '-n'; see --help"},
      {{"-"}, "unexpected argument '-'; see --help"},
      {{"-nx"}, "-n/--processes: 'x' is not an integer from 1 to 50"},
      {{"-hx"}, "unknown option '-x'; see --help"},
      {{"-\xD0\x9F"}, "unknown option '-\xD0\x9F'; see --help"},
      // No control byte of an argument reaches the terminal.
      {{"-\x01"}, "unknown option '-\\x01'; see --help"},
      {{"--\x1b[2J"}, "unknown option '--\\x1b[2J'; see --help"},
      {{"--print=\x01"}, "option '--print' takes no value"},
      {{"-n", "5\n"}, "-n/--processes: '5\\x0a' is not an integer from 1 to 50"},
      {{"x\x9b"}, "unexpected argument 'x\\x9b'; see --help"},
      // --lang only chooses the language of --print and --quiz.
      {{"--lang", "en"},
       "option --lang sets the language of --print and --quiz, neither of which is given"},
      {{"--lang=ru", "--summary"},
       "option --lang sets the language of --print and --quiz, neither of which is given"},
  };
  for (const BadCase& c : cases) {
    EXPECT_EQ(Parse(c.Args).Error, c.Message) << c.Args.front();
  }
}

// Every accepted count ends, the largest one included, and the last run is the one saved.
TEST(RunCount, EveryCountEndsAndMarksItsLastRun) {
  const struct {
    std::uint32_t Total;
    std::uint32_t Done; ///< runs already played, to start near the end
    // Total minus Done. The rows at kU32Max matter because a plain 32-bit loop up to and including
    // that total would wrap to 0 and go on.
    std::uint32_t Left;
  } cases[] = {{1, 0, 1}, {3, 0, 3}, {kU32Max, kU32Max - 3, 3}, {kU32Max, kU32Max - 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Total);
    std::uint32_t played = 0;
    std::uint32_t last = 0;
    // The bound on played lets a counter that never finishes fail the test instead of hanging it:
    // the loop stops at Left + 1, which the check below refuses.
    for (RunCount run(c.Total, c.Done); !run.Finished() && played <= c.Left; run.Next()) {
      ++played;
      last = run.IsLast() ? played : last;
    }
    EXPECT_EQ(played, c.Left);
    EXPECT_EQ(last, c.Left);
  }
}

// The help is made from the table: every option is listed, and every range that it gives
// is exactly what the parser accepts.
TEST(Options, TheHelpListsEveryOptionWithTheRangeThatIsAccepted) {
  const std::string help = UsageText();
  EXPECT_EQ(help.rfind("Usage: vorlik-cli [OPTION]...\n", 0), 0u) << help;
  EXPECT_NE(help.find("\nExit status:\n"), std::string::npos);
  EXPECT_TRUE(help.ends_with("\n\nHow the simulation works: " VORLIK_MODEL_DOC "\n")) << help;
  std::istringstream lines(help);
  std::string line;
  std::size_t longest = 0;
  while (std::getline(lines, line)) {
    longest = std::max(longest, line.size());
  }
  EXPECT_LE(longest, 79u);
  for (const OptionSpec& o : OptionTable()) {
    SCOPED_TRACE(o.Long);
    // The short form and the blank filler are both five characters wide, so the long names line
    // up, as in "  -n, --processes".
    std::string left =
        o.Short != 0 ? std::string{' ', ' ', '-', o.Short, ','} : std::string(5, ' ');
    left.append(" --").append(o.Long);
    if (!o.Argument.empty()) {
      left.append("=").append(o.Argument);
    }
    // The newline ties the match to the start of a line, and the space after it keeps a name from
    // matching the front of a longer one.
    const std::size_t at = help.find("\n" + left + " ");
    ASSERT_NE(at, std::string::npos) << help;
    if (o.Kind != Takes::Number) {
      continue;
    }
    // The leading space matters: without it "0 to 4294967295" would also be found inside "40 to
    // 4294967295".
    std::string range(1, ' ');
    range.append(std::to_string(o.Min)).append(" to ").append(std::to_string(o.Max));
    // The entry runs to the next option's line or the blank line after the last one.
    const std::size_t next = std::min(
        {help.find("\n  -", at + 1), help.find("\n      --", at + 1), help.find("\n\n", at + 1)});
    EXPECT_NE(help.substr(at, next - at).find(range), std::string::npos) << "no" << range;
    const std::string name = "--" + std::string(o.Long);
    EXPECT_EQ(Parse({name, std::to_string(o.Min)}).Error, "");
    EXPECT_EQ(Parse({name, std::to_string(o.Max)}).Error, "");
    // Widened to 64 bits before the addition, as 4294967295 + 1 would wrap to 0 in 32 bits, and 0
    // is a valid value for some options.
    EXPECT_NE(Parse({name, std::to_string(std::uint64_t{o.Max} + 1)}).Error, "");
    // With a minimum of 0 there is nothing below to try: the unsigned subtraction would wrap to
    // 4294967295.
    if (o.Min > 0) {
      EXPECT_NE(Parse({name, std::to_string(o.Min - 1)}).Error, "");
    }
  }
}

} // namespace
} // namespace vorlik::cli
