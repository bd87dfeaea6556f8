// The window program's command-line parser on any command line: the input's bytes, split
// at NUL bytes, are the arguments after the program name. On the spellings that the window
// shares with the runner, both programs must give the same outcome in the same words.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Options.h"
#include "tests/fuzz/FuzzSupport.h"
#include "ui/CommandLine.h"

namespace {

using vorlik::fuzz::Check;

vorlik::ui::CommandLineResult Parse(const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  for (const std::string& a : args) {
    argv.push_back(a.c_str());
  }
  argv.push_back(nullptr);
  return vorlik::ui::ParseCommandLine(static_cast<int>(args.size()), argv.data());
}

// True when every argument up to "--" is one of the spellings that both programs read the
// same way: "--seed" (with its value), "--seed=V", "--help", "--version", "-h", "-hh"...,
// or an operand, which both refuse.
bool OnlySharedSpellings(const std::vector<std::string>& args) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (a == "--") {
      return true;
    }
    if (a == "--seed") {
      ++i;
      continue;
    }
    const bool shorts = a.size() >= 2 && a[0] == '-' &&
                        std::all_of(a.begin() + 1, a.end(), [](char c) { return c == 'h'; });
    const bool operand = a.size() < 2 || a[0] != '-';
    if (!(a.starts_with("--seed=") || a == "--help" || a == "--version" || shorts || operand)) {
      return false;
    }
  }
  return true;
}

// The runner's outcome for the same arguments.
void CheckAgainstTheRunner(std::vector<std::string> args, const vorlik::ui::CommandLineResult& w) {
  std::vector<char*> argv;
  for (std::string& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  const vorlik::cli::ParseResult r =
      vorlik::cli::ParseOptions(static_cast<int>(args.size()), argv.data());
  Check(w.Error == r.Error, "the runner's words for the shared options");
  Check(!w.Error.empty() || (w.Options.Seed == r.Opts.Seed && w.Options.Help == r.Opts.Help &&
                             w.Options.Version == r.Opts.Version),
        "the runner's outcome for the shared options");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> args =
      vorlik::fuzz::SplitArguments("vorlik", {reinterpret_cast<const char*>(data), size});

  const vorlik::ui::CommandLineResult r = Parse(args);
  const vorlik::ui::CommandLineResult again = Parse(args);
  Check(r.Error == again.Error && r.Options.Seed == again.Options.Seed &&
            r.Options.Help == again.Options.Help && r.Options.Version == again.Options.Version,
        "a second parse of the same line agrees with the first");
  if (OnlySharedSpellings(args)) {
    CheckAgainstTheRunner(args, r);
  }
  if (!r.Error.empty()) {
    // Arguments are quoted with their control bytes and invalid UTF-8 escaped.
    Check(vorlik::fuzz::SafeToShow(r.Error), "a message safe to show on a terminal");
    return 0;
  }
  // Every argument was an option: nothing is left over as an operand.
  for (std::size_t i = 1; i < args.size(); ++i) {
    Check(!args[i].empty(), "an empty argument is refused");
  }
  if (r.Options.Seed) {
    const std::string digits = std::to_string(*r.Options.Seed);
    Check(std::any_of(args.begin() + 1, args.end(),
                      [&](const std::string& a) { return a.find(digits) != std::string::npos; }),
          "the seed comes from the command line");
  }
  return 0;
}
