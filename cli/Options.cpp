#include "cli/Options.h"

#include <charconv>
#include <cstring>
#include <limits>

#include <getopt.h>

namespace vorlik::cli {
namespace {

enum LongOnly : int { kOptSeed = 256, kOptRuns, kOptPrint, kOptVersion };

/// A numeric option: its code from getopt_long, its spelling for messages, its range, and
/// where its value goes.
struct NumericOption {
  int Code;
  const char* Name;
  std::uint64_t Min;
  std::uint64_t Max;
  void (*Store)(Options&, std::uint32_t);
};

constexpr NumericOption kNumericOptions[] = {
    {'n', "-n/--processes", kMinProcessCount, kMaxProcessCount,
     [](Options& o, std::uint32_t v) { o.Params.ProcessCount = v; }},
    {'d', "-d/--duration", kMinMaxDuration, kU32Max,
     [](Options& o, std::uint32_t v) { o.Params.MaxDuration = v; }},
    {'m', "-m/--memory", 0, kU32Max, [](Options& o, std::uint32_t v) { o.Params.MemorySize = v; }},
    {'s', "-s/--segment", kMinMaxSegmentSize, kU32Max,
     [](Options& o, std::uint32_t v) { o.Params.MaxSegmentSize = v; }},
    {kOptSeed, "--seed", 0, kU32Max, [](Options& o, std::uint32_t v) { o.Seed = v; }},
    {kOptRuns, "--runs", 1, kU32Max, [](Options& o, std::uint32_t v) { o.Runs = v; }},
};

const NumericOption* NumericFor(int code) {
  for (const NumericOption& n : kNumericOptions) {
    if (n.Code == code) {
      return &n;
    }
  }
  return nullptr;
}

std::string RangeText(const NumericOption& o) {
  return "from " + std::to_string(o.Min) + " to " + std::to_string(o.Max);
}

// Digits only: no sign, no blanks, no base prefix; a value beyond the range, however long,
// is refused rather than wrapped.
bool ParseNumber(const NumericOption& o, const char* text, std::uint32_t& out, std::string& error) {
  const char* end = text + std::strlen(text);
  bool digits = text != end;
  for (const char* p = text; p != end; ++p) {
    digits = digits && *p >= '0' && *p <= '9';
  }
  std::uint64_t v = 0;
  if (!digits || std::from_chars(text, end, v).ec != std::errc{} || v < o.Min || v > o.Max) {
    error = std::string(o.Name) + ": '" + text + "' is not an integer " + RangeText(o);
    return false;
  }
  out = static_cast<std::uint32_t>(v);
  return true;
}

constexpr const char* kOutputNeedsName = "option -o/--output needs a file name";

const option kLongOptions[] = {
    {"processes", required_argument, nullptr, 'n'},
    {"duration", required_argument, nullptr, 'd'},
    {"memory", required_argument, nullptr, 'm'},
    {"segment", required_argument, nullptr, 's'},
    {"seed", required_argument, nullptr, kOptSeed},
    {"runs", required_argument, nullptr, kOptRuns},
    {"output", required_argument, nullptr, 'o'},
    {"print", no_argument, nullptr, kOptPrint},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kOptVersion},
    {nullptr, 0, nullptr, 0},
};

} // namespace

std::string UsageText() {
  return "Usage: vorlik-cli [-n N] [-d MS] [-m KB] [-s KB] [--seed S] [--runs K] [-o FILE] "
         "[--print]\n"
         "Plays out simulation runs of the segment manager and task dispatcher and writes\n"
         "the last run's event log (code page 1251, CR LF) to FILE.\n"
         "\n"
         "  -n, --processes N  1 to 50 (default 5)\n"
         "  -d, --duration MS  longest process duration, 40 to 4294967295 (default 500)\n"
         "  -m, --memory KB    main memory, 0 to 4294967295 (default 100)\n"
         "  -s, --segment KB   largest segment size, 8 to 4294967295 (default 16)\n"
         "      --seed S       seed of the random source, 0 to 4294967295; without it the\n"
         "                     seed comes from the UTC clock and is printed on standard error\n"
         "      --runs K       K runs one after another on one random sequence (default 1)\n"
         "  -o, --output FILE  where the last run's log goes (default vorlik.out)\n"
         "      --print        also print each run's log on standard output as UTF-8\n"
         "  -h, --help         show this help and exit\n"
         "      --version      show the version and exit\n"
         "\n"
         "Exit status: 0 on success, 1 when the output file fails, 2 on bad usage.\n";
}

ParseResult ParseOptions(int argc, char** argv) {
  ParseResult result;
  Options& o = result.Opts;
  // getopt keeps its position in globals; start afresh on every call (tests parse often).
  optind = 0;
  opterr = 0;
  for (;;) {
    const int code = getopt_long(argc, argv, ":n:d:m:s:o:h", kLongOptions, nullptr);
    if (code == -1) {
      break;
    }
    if (code == ':') {
      // Only -o and the numeric options take a value.
      const NumericOption* n = NumericFor(optopt);
      result.Error = n != nullptr
                         ? "option " + std::string(n->Name) + " needs a value " + RangeText(*n)
                         : kOutputNeedsName;
      return result;
    }
    if (code == '?') {
      // optopt is 0 for an unknown long option, which getopt has already stepped over.
      result.Error = optopt != 0
                         ? std::string("unknown option '-") + static_cast<char>(optopt) + "'"
                         : std::string("unknown option '") + argv[optind - 1] + "'";
      result.Error += "; see --help";
      return result;
    }
    if (const NumericOption* n = NumericFor(code)) {
      std::uint32_t v = 0;
      if (!ParseNumber(*n, optarg, v, result.Error)) {
        return result;
      }
      n->Store(o, v);
      continue;
    }
    switch (code) {
    case 'o':
      if (*optarg == '\0') {
        result.Error = kOutputNeedsName;
        return result;
      }
      o.Output = optarg;
      break;
    case kOptPrint:
      o.Print = true;
      break;
    case 'h':
      o.Help = true;
      break;
    case kOptVersion:
      o.Version = true;
      break;
    default:
      break;
    }
  }
  if (optind < argc) {
    result.Error = std::string("unexpected argument '") + argv[optind] + "'; see --help";
  }
  return result;
}

} // namespace vorlik::cli
