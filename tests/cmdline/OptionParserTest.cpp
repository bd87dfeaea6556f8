// The option parser on a table of its own; each program's tests pin its table's words.
#include "cmdline/OptionParser.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vorlik::cmdline {
namespace {

// A table that will grow: names that begin one another, a letter that takes a number and one
// that does not.
constexpr OptionSpec kTable[] = {
    {.Long = "alpha", .Help = "a"},
    {.Long = "alpine", .Help = "b"},
    {.Long = "alpinist", .Help = "b"},
    {.Short = 'n',
     .Long = "number",
     .Argument = "N",
     .Kind = Takes::Number,
     .Min = 3,
     .Max = 9,
     .Help = "c,",
     .Note = "; a note long enough to need a second line in the help text, with its indent"},
    {.Short = 'q', .Long = "numbers", .Help = "d"},
};

struct Outcome {
  std::string Error;
  std::vector<std::string> Found; ///< "name" or "name=number", in the order stored
};

Outcome Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "program");
  std::vector<const char*> argv;
  for (const std::string& a : args) {
    argv.push_back(a.c_str());
  }
  Outcome out;
  out.Error = ParseArguments(static_cast<int>(argv.size()), argv.data(), kTable,
                             [&](std::size_t i, const OptionValue& v) {
                               std::string found(kTable[i].Long);
                               if (kTable[i].Kind == Takes::Number) {
                                 found.append("=").append(std::to_string(v.Number));
                               }
                               out.Found.push_back(found);
                             });
  return out;
}

using Names = std::vector<std::string>;

// An ambiguous beginning lists the candidates, an exact name wins over a longer one, and a
// letter takes its value joined or from the next argument.
TEST(OptionParser, FollowsItsTable) {
  EXPECT_EQ(Parse({"--al"}).Error,
            "option '--al' is ambiguous; it could be --alpha, --alpine or --alpinist");
  EXPECT_EQ(Parse({"--alpin"}).Error,
            "option '--alpin' is ambiguous; it could be --alpine or --alpinist");
  EXPECT_EQ(Parse({"--alpine"}).Found, Names{"alpine"});
  EXPECT_EQ(Parse({"--alpini"}).Found, Names{"alpinist"});
  EXPECT_EQ(Parse({"--number=5"}).Found, Names{"number=5"});
  EXPECT_EQ(Parse({"-n5"}).Found, Names{"number=5"});
  EXPECT_EQ(Parse({"-n", "5"}).Found, Names{"number=5"});
  EXPECT_EQ(Parse({"-qn9", "--number", "3"}).Found, (Names{"numbers", "number=9", "number=3"}));
  EXPECT_EQ(Parse({"-n"}).Error, "option -n/--number needs a value from 3 to 9");
  EXPECT_EQ(Parse({"-n2"}).Error, "-n/--number: '2' is not an integer from 3 to 9");
  EXPECT_EQ(Parse({"--number", "10"}).Error, "-n/--number: '10' is not an integer from 3 to 9");
  EXPECT_EQ(Parse({"-q=1"}).Error, "unknown option '-='; see --help");
  // The first error wins, and nothing after it is stored.
  const Outcome first = Parse({"--alpha", "--alpha=1", "--bogus", "-n4"});
  EXPECT_EQ(first.Error, "option '--alpha' takes no value");
  EXPECT_EQ(first.Found, Names{"alpha"});
}

TEST(OptionParser, HelpColumnsFollowTheTable) {
  const std::vector<std::string> none(std::size(kTable));
  const std::string help = OptionHelp(kTable, none, 0);
  EXPECT_EQ(help.find("      --alpha     a\n"), 0u) << help;
  EXPECT_NE(
      help.find("\n  -n, --number=N  c, 3 to 9; a note long enough to need a second line in the\n"
                "                  help text, with its indent\n"),
      std::string::npos)
      << help;
  // A default follows the range; later lines may hang further in.
  std::vector<std::string> defaults = {"", "", "", "5", ""};
  EXPECT_NE(OptionHelp(kTable, defaults, 2)
                .find("\n  -n, --number=N  c, 3 to 9 (default 5); a note long enough to need a "
                      "second\n"
                      "                    line in the help text, with its indent\n"),
            std::string::npos)
      << OptionHelp(kTable, defaults, 2);
  // "(default D)" is never cut, however long D is.
  defaults[3] = std::string(45, 'x');
  const std::string lone =
      std::string("\n  -n, --number=N  c, 3 to 9\n                    (default ")
          .append(defaults[3]);
  EXPECT_NE(OptionHelp(kTable, defaults, 2).find(lone + "); a\n"), std::string::npos)
      << OptionHelp(kTable, defaults, 2);
}

} // namespace
} // namespace vorlik::cmdline
