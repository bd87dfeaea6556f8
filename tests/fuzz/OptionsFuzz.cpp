// The runner's option parser on any command line: the input's bytes, split at NUL bytes,
// are the arguments after the program name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Options.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using vorlik::fuzz::Check;

vorlik::cli::ParseResult Parse(const std::vector<std::string>& args) {
  std::vector<std::string> copy = args; // the parser gets writable strings, as from main
  std::vector<char*> argv;
  for (std::string& a : copy) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  return vorlik::cli::ParseOptions(static_cast<int>(copy.size()), argv.data());
}

bool SameOutcome(const vorlik::cli::ParseResult& a, const vorlik::cli::ParseResult& b) {
  const vorlik::cli::Options& x = a.Opts;
  const vorlik::cli::Options& y = b.Opts;
  return a.Error == b.Error && x.Params.ProcessCount == y.Params.ProcessCount &&
         x.Params.MaxDuration == y.Params.MaxDuration &&
         x.Params.MemorySize == y.Params.MemorySize &&
         x.Params.MaxSegmentSize == y.Params.MaxSegmentSize && x.Seed == y.Seed &&
         x.Runs == y.Runs && x.Output == y.Output && x.Events == y.Events && x.Stats == y.Stats &&
         x.Totals == y.Totals && x.Print == y.Print && x.Summary == y.Summary && x.Lang == y.Lang &&
         x.Help == y.Help && x.Version == y.Version;
}

// An accepted value was typed by the user: its decimal form (leading zeros aside) is part
// of some argument, unless it is the default.
bool Typed(const std::vector<std::string>& args, std::uint32_t value, std::uint32_t byDefault) {
  if (value == byDefault) {
    return true;
  }
  const std::string digits = std::to_string(value);
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i].find(digits) != std::string::npos) {
      return true;
    }
  }
  return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> args =
      vorlik::fuzz::SplitArguments("vorlik-cli", {reinterpret_cast<const char*>(data), size});

  const vorlik::cli::ParseResult r = Parse(args);
  Check(SameOutcome(r, Parse(args)), "a second parse of the same line agrees with the first");
  if (!r.Error.empty()) {
    // Arguments are quoted with their control bytes and invalid UTF-8 escaped.
    Check(vorlik::fuzz::SafeToShow(r.Error), "a message safe to show on a terminal");
    return 0;
  }
  const vorlik::cli::Options& o = r.Opts;
  const vorlik::cli::Options defaults;
  Check(o.Params.ProcessCount >= vorlik::kMinProcessCount &&
            o.Params.ProcessCount <= vorlik::kMaxProcessCount,
        "process count within its range");
  Check(o.Params.MaxDuration >= vorlik::kMinMaxDuration, "duration within its range");
  Check(o.Params.MaxSegmentSize >= vorlik::kMinMaxSegmentSize, "segment size within its range");
  Check(o.Runs >= 1, "at least one run");
  Check(!o.Output.empty(), "an output name");
  Check(Typed(args, o.Params.ProcessCount, defaults.Params.ProcessCount) &&
            Typed(args, o.Params.MaxDuration, defaults.Params.MaxDuration) &&
            Typed(args, o.Params.MemorySize, defaults.Params.MemorySize) &&
            Typed(args, o.Params.MaxSegmentSize, defaults.Params.MaxSegmentSize) &&
            Typed(args, o.Runs, defaults.Runs) && (!o.Seed || Typed(args, *o.Seed, ~*o.Seed)),
        "every accepted value comes from the command line");
  return 0;
}
