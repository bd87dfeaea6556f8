#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/SimParams.h"

namespace vorlik::cli {

/// What the command line asks for.
struct Options {
  SimParams Params;
  std::optional<std::uint32_t> Seed; ///< none: seeded from the UTC clock
  std::uint32_t Runs = 1;
  std::string Output = "vorlik.out";
  bool Print = false;
  bool Help = false;
  bool Version = false;
};

/// The outcome of parsing: the options, or a one-line message for a usage error.
struct ParseResult {
  Options Opts;
  std::string Error; ///< empty on success
};

/// Parses argv (getopt_long; both "--opt V" and "--opt=V"). Every value is checked against
/// its range before anything else happens.
ParseResult ParseOptions(int argc, char** argv);

/// The --help text.
std::string UsageText();

} // namespace vorlik::cli
