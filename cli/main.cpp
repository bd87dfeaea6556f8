#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "cli/Options.h"
#include "engine/RandomSource.h"
#include "engine/SimContext.h"
#include "log/Cp1251.h"
#include "log/EventLog.h"

namespace {

constexpr int kExitFailure = 1; // the output file, memory or standard output failed
constexpr int kExitUsage = 2;

// buffer is reused from run to run, so it is sized (and zeroed) only when a log is longer.
void PrintUtf8(std::string_view cp1251, std::vector<char>& buffer) {
  const std::size_t need = vorlik::Utf8MaxSize(cp1251.size());
  if (buffer.size() < need) {
    buffer.resize(need);
  }
  std::fwrite(buffer.data(), 1, vorlik::Cp1251ToUtf8(cp1251, buffer.data()), stdout);
}

} // namespace

int main(int argc, char** argv) {
  const vorlik::cli::ParseResult parsed = vorlik::cli::ParseOptions(argc, argv);
  if (!parsed.Error.empty()) {
    std::fprintf(stderr, "vorlik-cli: %s\n", parsed.Error.c_str());
    return kExitUsage;
  }
  const vorlik::cli::Options& o = parsed.Opts;
  if (o.Help) {
    std::fputs(vorlik::cli::UsageText().c_str(), stdout);
    return 0;
  }
  if (o.Version) {
    std::printf("vorlik-cli %s\n", VORLIK_VERSION);
    return 0;
  }

  vorlik::SimContext ctx;
  if (o.Seed) {
    ctx.Random.Seed(*o.Seed);
  } else {
    const std::uint32_t seed = vorlik::SeedFromClock();
    ctx.Random.Seed(seed);
    std::fprintf(stderr, "seed: %u\n", seed);
  }

  try {
    // The file is opened (and emptied) before the first run and held until the end; only
    // the last run's log goes into it, the earlier runs log into a log without a file.
    vorlik::EventLog log;
    log.OpenOutput(o.Output);
    vorlik::EventLog scratch;
    std::vector<char> utf8;
    for (std::uint32_t run = 1; run <= o.Runs; ++run) {
      vorlik::EventLog& target = run == o.Runs ? log : scratch;
      target.Clear();
      ctx.RunSimulation(o.Params, target);
      if (o.Print) {
        PrintUtf8(target.Text(), utf8);
      }
    }
    log.CloseOutput();
  } catch (const vorlik::OutputFileError& e) {
    std::fprintf(stderr, "vorlik-cli: %s\n", e.what());
    return kExitFailure;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "vorlik-cli: Out of memory.\n");
    return kExitFailure;
  }
  if (std::fflush(stdout) != 0) {
    std::perror("vorlik-cli: standard output");
    return kExitFailure;
  }
  return 0;
}
