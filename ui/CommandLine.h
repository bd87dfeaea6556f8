#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// The window program's command line, read before any window system is touched, so that
/// --help, --version and usage errors work without a display. Standard library only.
namespace vorlik::ui {

/// What the command line asks for.
struct CommandLine {
  std::optional<std::uint32_t> Seed; ///< none: the random source starts from the UTC clock
  bool Explorer = false;             ///< open the run explorer beside the main window
  bool Help = false;
  bool Version = false;
};

/// One option of the table that the parser and the help text are made from. An option is
/// either a switch (Flag) or takes a number (Number, with ValueName, Min and Max).
struct OptionSpec {
  char Short = 0;             ///< the one-letter spelling after "-", or 0 for none
  std::string_view Long;      ///< the spelling after "--"
  std::string_view Help;      ///< what it does, for the help text; a number's range follows
  std::string_view Note = {}; ///< more help after the range ("; without it ...")
  bool CommandLine::*Flag = nullptr;
  std::optional<std::uint32_t> CommandLine::*Number = nullptr;
  std::string_view ValueName = {}; ///< the value's name in the help text
  std::uint32_t Min = 0;
  std::uint32_t Max = 0;
};

/// The outcome of parsing: the options, or a one-line message for a usage error.
struct CommandLineResult {
  CommandLine Options;
  std::string Error; ///< empty on success
};

/// The window program's options, in the order of the help text.
std::span<const OptionSpec> WindowOptions();

/// Parses argv[1] to argv[argc - 1] in GNU style: "--name value", "--name=value", an
/// unambiguous beginning of a long name, "-h", and "--" to end the options. The program
/// takes no operands. An error says what is wrong and names the option as it was typed
/// (by its full spelling where its value is wrong), in the runner's words; control bytes
/// and anything else a terminal could act on are escaped (Printable). The first error
/// wins. Nothing is printed.
CommandLineResult ParseCommandLine(int argc, const char* const* argv,
                                   std::span<const OptionSpec> table = WindowOptions());

/// The --help text for table (help2man reads it: "Usage:" line, description, option lines).
std::string HelpText(std::span<const OptionSpec> table = WindowOptions());

/// The --version text: version, copyright and licence lines.
std::string VersionText();

/// The one line (without "vorlik: " and the line end) printed when no window system can be
/// started, from the environment that chose it; any argument may be null (unset).
std::string NoDisplayText(const char* qpaPlatform, const char* display, const char* wayland);

} // namespace vorlik::ui
