// The runner's option parser on any command line: the input's bytes, split at NUL bytes,
// are the arguments after the program name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Options.h"
#include "trace/Sweep.h"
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
         x.Help == y.Help && x.Version == y.Version && x.Sweep == y.Sweep && x.Seeds == y.Seeds &&
         x.Jobs == y.Jobs && x.SweepSummary == y.SweepSummary;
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
  // An accepted sweep is one that the sweep engine can play: at least one point, at most
  // the limit, every point within the parameters' ranges.
  if (!o.Sweep.empty()) {
    const vorlik::trace::SweepGrid grid = vorlik::trace::ParseSweepGrid(o.Sweep).Grid;
    const std::uint64_t points = grid.PointCount();
    Check(!grid.Axes.empty() && points >= 1 && points <= vorlik::trace::kMaxSweepPoints,
          "a sweep of 1 to 10000 points");
    for (const std::uint64_t i : {std::uint64_t{0}, points - 1}) {
      const vorlik::SimParams p = grid.Point(o.Params, i);
      Check(p.ProcessCount >= vorlik::kMinProcessCount &&
                p.ProcessCount <= vorlik::kMaxProcessCount &&
                p.MaxDuration >= vorlik::kMinMaxDuration &&
                p.MaxSegmentSize >= vorlik::kMinMaxSegmentSize,
            "every point of a sweep within the parameters' ranges");
    }
    Check(!o.Totals.empty() || !o.SweepSummary.empty(), "a sweep writes somewhere");
    Check(o.Seeds >= 1 && o.Seeds <= vorlik::trace::kMaxSweepSeeds, "seeds within their range");
  }
  Check(Typed(args, o.Params.ProcessCount, defaults.Params.ProcessCount) &&
            Typed(args, o.Params.MaxDuration, defaults.Params.MaxDuration) &&
            Typed(args, o.Params.MemorySize, defaults.Params.MemorySize) &&
            Typed(args, o.Params.MaxSegmentSize, defaults.Params.MaxSegmentSize) &&
            Typed(args, o.Runs, defaults.Runs) && (!o.Seed || Typed(args, *o.Seed, ~*o.Seed)),
        "every accepted value comes from the command line");
  return 0;
}
