/*
 * Parses the window program's arguments and composes its help, version and no-display texts as
 * strings, printing nothing itself. One option table feeds both the parser and the help text, so
 * an option added to it is accepted and documented together. A result carries the options and an
 * error text side by side, so the error has to be looked at before the options are used.
 */
#include "ui/CommandLine.h"

#include "cmdline/OptionParser.h"
#include "cmdline/Printable.h"
#include "cmdline/StandardOptions.h"
#include "cmdline/VersionText.h"

namespace vorlik::ui {
namespace {

using cmdline::Option;
using cmdline::OptionValue;

constexpr Option<CommandLine> kWindowOptions[] = {
    cmdline::SeedOption<CommandLine>("; without it the seed comes from the UTC clock"),
    {.Spec = {.Long = "explorer", .Help = "open the run explorer beside the main window"},
     .Store = [](CommandLine& c, const OptionValue&) { c.Explorer = true; }},
    cmdline::HelpOption<CommandLine>(),
    cmdline::VersionOption<CommandLine>(),
};

} // namespace

CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
  CommandLineResult result;
  result.Error = ParseInto(result.Options, argc, argv, kWindowOptions);
  return result;
}

std::string HelpText() {
  // The option lines come from the parser's own table; the rest is fixed text that has to be kept
  // in step by hand, the exit statuses included.
  return "Usage: vorlik [OPTION]...\n"
         "Open the Vorlik window, a teaching simulator of the segment manager and\n"
         "round-robin dispatcher of a multiprogramming operating system. Each Start plays\n"
         "out a whole random run, shows its event log and saves it to vorlik.out in the\n"
         "current directory: one Russian line per event, in code page 1251 with CR LF\n"
         "line ends.\n"
         "\n" +
         OptionHelp(CommandLine{}, kWindowOptions, 0) +
         "\n"
         "The window needs a display (DISPLAY or WAYLAND_DISPLAY); vorlik-cli plays the\n"
         "same runs without one, and after --seed S the first Start saves what\n"
         "\"vorlik-cli --seed S\" saves. Long options may be abbreviated while they stay\n"
         "unique.\n"
         "\n"
         "Exit status:\n"
         " 0  if OK (the window has closed),\n"
         " 1  if no window could be opened or standard output failed,\n"
         " 2  if the command line is wrong.\n"
         "\n"
         "How the simulation works: " VORLIK_MODEL_DOC "\n";
}
std::string VersionText() {
  // The qualification is needed: inside vorlik::ui the bare name finds this function, which takes
  // no arguments, and hides the one meant.
  return vorlik::VersionText("vorlik", VORLIK_VERSION);
}

std::string NoDisplayText(const char* qpaPlatform, const char* display, const char* wayland) {
  // A variable set to an empty string counts as unset, as a null pointer does.
  const auto set = [](const char* v) { return v != nullptr && *v != '\0'; };
  const auto quote = [](const char* v) {
    std::string quoted(1, '"');
    quoted += Printable(v);
    quoted += '"';
    return quoted;
  };
  std::string text = "cannot open the window: ";
  // A named platform is reported before any display, even when DISPLAY is set too.
  if (set(qpaPlatform)) {
    text += "the window system " + quote(qpaPlatform) + " that QT_QPA_PLATFORM names did not start";
  } else if (!set(display) && !set(wayland)) {
    text += "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
  } else {
    // With both set, say wayland-0 and :0, the text goes on with "wayland-0" (WAYLAND_DISPLAY) or
    // ":0" (DISPLAY).
    text += "no connection to the display ";
    if (set(wayland)) {
      text += quote(wayland) + " (WAYLAND_DISPLAY)";
    }
    if (set(display)) {
      text += set(wayland) ? " or " : "";
      text += quote(display) + " (DISPLAY)";
    }
  }
  return text + "; vorlik-cli runs without a display";
}

} // namespace vorlik::ui
