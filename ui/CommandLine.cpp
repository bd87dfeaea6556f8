#include "ui/CommandLine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <vector>

#include "engine/SimParams.h"
#include "log/Printable.h"

namespace vorlik::ui {

namespace {

constexpr std::array<OptionSpec, 3> kWindowOptions = {{
    {.Long = "seed",
     .Help = "start the random source from S instead of the UTC clock",
     .Number = &CommandLine::Seed,
     .ValueName = "S",
     .Min = 0,
     .Max = kU32Max},
    {.Short = 'h',
     .Long = "help",
     .Help = "display this help and exit",
     .Flag = &CommandLine::Help},
    {.Long = "version",
     .Help = "output version information and exit",
     .Flag = &CommandLine::Version},
}};

std::string Quoted(std::string_view typed) {
  std::string quoted(1, '\'');
  quoted += Printable(typed);
  quoted += '\'';
  return quoted;
}

std::string RangeText(const OptionSpec& o) {
  return "an integer from " + std::to_string(o.Min) + " to " + std::to_string(o.Max);
}

/// Digits only: no sign, no blanks, no base prefix; a value beyond the range, however long,
/// is refused rather than wrapped.
std::optional<std::uint32_t> ParseNumber(const OptionSpec& o, std::string_view text) {
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size() || v < o.Min || v > o.Max) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(v);
}

/// Reads the command line one argument at a time; the first error ends the reading.
class Parser {
public:
  Parser(int argc, const char* const* argv, std::span<const OptionSpec> table)
      : Argc_(argc), Argv_(argv), Table_(table) {}

  CommandLineResult Run() {
    bool optionsEnded = false;
    for (Next_ = 1; Next_ < Argc_ && Result_.Error.empty();) {
      const std::string_view arg = Argv_[Next_++];
      if (!optionsEnded && arg == "--") {
        optionsEnded = true;
      } else if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
        Result_.Error = "unexpected argument " + Quoted(arg) + "; see --help";
      } else if (arg[1] == '-') {
        Long(arg);
      } else {
        Shorts(arg);
      }
    }
    return std::move(Result_);
  }

private:
  /// "--name", "--name=value" or "--name value"; name may be the beginning of one option.
  void Long(std::string_view arg) {
    const std::size_t eq = arg.find('=');
    const std::string_view typed = arg.substr(0, eq);
    const std::string_view name = typed.substr(2);
    if (name.empty()) {
      Result_.Error = "unknown option " + Quoted(arg) + "; see --help";
      return;
    }
    const OptionSpec* exact = nullptr;
    std::vector<const OptionSpec*> candidates;
    for (const OptionSpec& o : Table_) {
      if (o.Long == name) {
        exact = &o;
      } else if (o.Long.starts_with(name)) {
        candidates.push_back(&o);
      }
    }
    if (exact == nullptr && candidates.size() != 1) {
      if (candidates.empty()) {
        Result_.Error = "unknown option " + Quoted(typed) + "; see --help";
        return;
      }
      Result_.Error = "option " + Quoted(typed) + " is ambiguous; possibilities:";
      for (const OptionSpec* o : candidates) {
        Result_.Error += " '--" + std::string(o->Long) + "'";
      }
      return;
    }
    const OptionSpec& o = exact != nullptr ? *exact : *candidates.front();
    std::string shown = Quoted(typed);
    if (exact == nullptr) {
      shown += " (--" + std::string(o.Long) + ")";
    }
    if (eq == std::string_view::npos) {
      Apply(o, shown, std::nullopt);
      return;
    }
    Apply(o, shown, arg.substr(eq + 1));
  }

  /// "-h", several switches in one ("-hh"), and a value joined to its letter or after it.
  void Shorts(std::string_view arg) {
    for (std::size_t i = 1; i < arg.size() && Result_.Error.empty(); ++i) {
      const auto o = std::find_if(Table_.begin(), Table_.end(),
                                  [&](const OptionSpec& s) { return s.Short == arg[i]; });
      const std::string typed = std::string("-") + arg[i];
      if (o == Table_.end()) {
        Result_.Error = "unknown option " + Quoted(typed) + "; see --help";
        return;
      }
      if (o->Number != nullptr) {
        const std::string_view rest = arg.substr(i + 1);
        Apply(*o, Quoted(typed), rest.empty() ? std::nullopt : std::optional(rest));
        return;
      }
      Apply(*o, Quoted(typed), std::nullopt);
    }
  }

  /// Stores option o; value is what followed "=" or the letter, if anything did. A number
  /// without one takes the next argument, whatever it looks like.
  void Apply(const OptionSpec& o, const std::string& shown, std::optional<std::string_view> value) {
    if (o.Flag != nullptr) {
      if (value) {
        Result_.Error = "option " + shown + " takes no value";
        return;
      }
      Result_.Options.*o.Flag = true;
      return;
    }
    if (!value) {
      if (Next_ >= Argc_) {
        Result_.Error =
            "option " + shown + " needs a value: " + std::string(o.ValueName) + ", " + RangeText(o);
        return;
      }
      value = Argv_[Next_++];
    }
    const std::optional<std::uint32_t> number = ParseNumber(o, *value);
    if (!number) {
      Result_.Error = "option " + shown + ": " + Quoted(*value) + " is not " + RangeText(o);
      return;
    }
    Result_.Options.*o.Number = *number;
  }

  int Argc_;
  const char* const* Argv_;
  std::span<const OptionSpec> Table_;
  int Next_ = 1;
  CommandLineResult Result_;
};

} // namespace

std::span<const OptionSpec> WindowOptions() {
  return kWindowOptions;
}

CommandLineResult ParseCommandLine(int argc, const char* const* argv,
                                   std::span<const OptionSpec> table) {
  return Parser(argc, argv, table).Run();
}

std::string HelpText(std::span<const OptionSpec> table) {
  std::vector<std::string> left;
  std::size_t width = 0;
  for (const OptionSpec& o : table) {
    std::string cell = o.Short != 0 ? std::string("  -") + o.Short + ", " : std::string(6, ' ');
    cell += "--";
    cell += o.Long;
    if (o.Number != nullptr) {
      cell += '=';
      cell += o.ValueName;
    }
    width = std::max(width, cell.size());
    left.push_back(std::move(cell));
  }
  width += 2;

  std::string text =
      "Usage: vorlik [OPTION]...\n"
      "Opens the Vorlik window, a teaching simulator of the segment manager and the\n"
      "round-robin task dispatcher of a multiprogramming operating system. Each\n"
      "Start plays out a whole random run, shows its event log and saves it to\n"
      "vorlik.out in the current directory (code page 1251, CR LF line ends).\n"
      "\n"
      "Options:\n";
  for (std::size_t i = 0; i < table.size(); ++i) {
    const OptionSpec& o = table[i];
    text += left[i] + std::string(width - left[i].size(), ' ') + std::string(o.Help);
    if (o.Number != nullptr) {
      text += ";\n" + std::string(width, ' ') + std::string(o.ValueName) + " is " + RangeText(o);
    }
    text += '\n';
  }
  text += "\n"
          "The window needs a display (DISPLAY or WAYLAND_DISPLAY); vorlik-cli plays the\n"
          "same runs without one.\n"
          "\n"
          "Exit status: 0 when the window has closed, 1 when no window can be opened or\n"
          "standard output fails, 2 on bad usage.\n";
  return text;
}

std::string VersionText() {
  return "vorlik " VORLIK_VERSION "\n"
         "Copyright (C) 2026 The Vorlik developers\n"
         "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string NoDisplayText(const char* qpaPlatform, const char* display, const char* wayland) {
  const auto set = [](const char* v) { return v != nullptr && *v != '\0'; };
  const auto quote = [](const char* v) {
    std::string quoted(1, '"');
    quoted += Printable(v);
    quoted += '"';
    return quoted;
  };
  std::string text = "cannot open the window: ";
  if (set(qpaPlatform)) {
    text += "the window system " + quote(qpaPlatform) + " that QT_QPA_PLATFORM names did not start";
  } else if (!set(display) && !set(wayland)) {
    text += "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
  } else {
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
