#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "cmdline/OptionParser.h"

/// The options that both programs take, defined once: --seed, --help and --version. Each
/// program's table holds them among its own; T is the program's result, with the members
/// Seed (an optional number), Help and Version.
namespace vorlik::cmdline {

/// --seed S, any 32-bit number; note says what happens without it.
template <class T> constexpr Option<T> SeedOption(std::string_view note) {
  return {.Spec = {.Long = "seed",
                   .Argument = "S",
                   .Kind = Takes::Number,
                   .Min = 0,
                   .Max = std::numeric_limits<std::uint32_t>::max(),
                   .Help = "seed of the random source,",
                   .Note = note},
          .Store = [](T& t, const OptionValue& v) { t.Seed = v.Number; }};
}

/// -h, --help.
template <class T> constexpr Option<T> HelpOption() {
  return {.Spec = {.Short = 'h', .Long = "help", .Help = "display this help and exit"},
          .Store = [](T& t, const OptionValue&) { t.Help = true; }};
}

/// --version.
template <class T> constexpr Option<T> VersionOption() {
  return {.Spec = {.Long = "version", .Help = "output version information and exit"},
          .Store = [](T& t, const OptionValue&) { t.Version = true; }};
}

} // namespace vorlik::cmdline
