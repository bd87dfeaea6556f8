#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cli/Options.h"
#include "trace/SweepRunner.h"

namespace vorlik::cli {

/// The most threads --jobs takes.
inline constexpr std::uint32_t kMaxSweepJobs = 1024;

/// The threads that play a sweep: asked (0: as many as onlineCores), but never more than
/// onlineCores, since more would only take turns on the same cores; at least 1.
unsigned SweepThreads(std::uint32_t asked, unsigned onlineCores);

/// A file that a sweep is about to write, and the room where it goes.
struct SweepFile {
  std::string_view Option; ///< "--totals" or "--sweep-summary"
  std::string_view Path;   ///< as given; "-" is standard output
  std::uint64_t Bytes = 0; ///< the most it takes (trace/SweepSize.h)
  /// False where no free space limits it: standard output, a device or a FIFO.
  bool Limited = false;
  std::uint64_t FreeBytes = 0;  ///< the space free there for an ordinary user
  std::uint64_t FileSystem = 0; ///< files on one file system share its free space
};

/// The line (with its line end) that says, before the first run, how many runs a sweep of
/// plan plays and the most each of files takes.
std::string SweepEstimate(const trace::SweepPlan& plan, std::span<const SweepFile> files);

/// The message that refuses a sweep whose files would not fit in the space free where they
/// go, the files on one file system together, with the figures; empty when they fit.
std::string SweepSpaceError(std::span<const SweepFile> files);

/// A number of bytes for people: "812 bytes", "3.7 kB", "1.5 TB" (powers of 1000), with
/// one decimal below 100 of a unit, rounded up (for a most) or down (for room).
std::string ByteSize(std::uint64_t bytes, bool roundUp);

/// Plays the sweep of options (a valid --sweep) from seed on, writes its --totals and
/// --sweep-summary files and, on a terminal, shows its progress on standard error. Before
/// the first run it says on standard error how many runs it plays and how much it writes,
/// and refuses a sweep whose files would not fit. Returns the exit status; a failure is
/// reported on standard error.
int RunSweep(const Options& options, std::uint32_t seed);

} // namespace vorlik::cli
