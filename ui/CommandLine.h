#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// The window program's command line, read before any window system is touched, so that
/// --help, --version and usage errors work without a display. Standard library only.
namespace vorlik::ui {

/// What the command line asks for.
struct CommandLine {
  std::optional<std::uint32_t> Seed; ///< none: the random source starts from the UTC clock
  bool Explorer = false;             ///< open the run explorer beside the main window
  bool Experiment = false;           ///< open the experiment window beside the main window
  /// A trace file whose run the explorer opens with (--events), and which run (--run).
  std::optional<std::string> Events = std::nullopt;
  std::optional<std::uint32_t> Run = std::nullopt;
  bool Help = false;
  bool Version = false;
};

/// The outcome of parsing: the options, or a one-line message for a usage error.
struct CommandLineResult {
  CommandLine Options;
  std::string Error; ///< empty on success
};

/// Parses argv[1] to argv[argc - 1] in GNU style (cli::ParseArguments) against the window
/// program's table. The first error wins; nothing is printed.
CommandLineResult ParseCommandLine(int argc, const char* const* argv);

/// The --help text (help2man reads it: "Usage:" line, description, option lines).
std::string HelpText();

/// The --version text: version, copyright and licence lines.
std::string VersionText();

/// The one line (without "vorlik: " and the line end) printed when no window system can be
/// started, from the environment that chose it; any argument may be null (unset).
std::string NoDisplayText(const char* qpaPlatform, const char* display, const char* wayland);

} // namespace vorlik::ui
