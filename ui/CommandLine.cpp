#include "ui/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <vector>

#include "engine/SimParams.h"
#include "log/Printable.h"
#include "log/VersionText.h"

namespace vorlik::ui {

namespace {

constexpr std::size_t kHelpWidth = 79;

/// Sized by its entries, so that a new option is one more entry (and its field).
constexpr OptionSpec kWindowOptions[] = {
    {.Long = "seed",
     .Help = "seed of the random source",
     .Note = "; without it the seed comes from the UTC clock",
     .Number = &CommandLine::Seed,
     .ValueName = "S",
     .Min = 0,
     .Max = kU32Max},
    {.Long = "explorer",
     .Help = "open the run explorer beside the main window",
     .Flag = &CommandLine::Explorer},
    {.Short = 'h',
     .Long = "help",
     .Help = "display this help and exit",
     .Flag = &CommandLine::Help},
    {.Long = "version",
     .Help = "output version information and exit",
     .Flag = &CommandLine::Version},
};

std::string Quoted(std::string_view typed) {
  std::string quoted(1, '\'');
  quoted += Printable(typed);
  quoted += '\'';
  return quoted;
}

/// "-h/--help", or "--seed" for a long-only option: how messages name an option whose
/// value is wrong, as the runner's do.
std::string Spelling(const OptionSpec& o) {
  std::string text = o.Short != 0 ? std::string{'-', o.Short, '/'} : std::string();
  text += "--";
  text += o.Long;
  return text;
}

std::string RangeText(const OptionSpec& o) {
  return "from " + std::to_string(o.Min) + " to " + std::to_string(o.Max);
}

/// The bytes of the character at the start of text: one, or a whole UTF-8 sequence's worth.
std::size_t CharacterSize(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::min(n, text.size());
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
      Result_.Error = "option " + Quoted(typed) + " is ambiguous; it could be";
      for (std::size_t i = 0; i < candidates.size(); ++i) {
        Result_.Error += i == 0 ? " --" : i + 1 == candidates.size() ? " or --" : ", --";
        Result_.Error += candidates[i]->Long;
      }
      return;
    }
    const OptionSpec& o = exact != nullptr ? *exact : *candidates.front();
    if (eq == std::string_view::npos) {
      Apply(o, typed, std::nullopt);
      return;
    }
    Apply(o, typed, arg.substr(eq + 1));
  }

  /// "-h", several switches in one ("-hh"), and a value joined to its letter or after it.
  void Shorts(std::string_view arg) {
    for (std::size_t i = 1; i < arg.size() && Result_.Error.empty(); ++i) {
      const auto o = std::find_if(Table_.begin(), Table_.end(),
                                  [&](const OptionSpec& s) { return s.Short == arg[i]; });
      if (o == Table_.end()) {
        const std::string typed =
            std::string(1, '-').append(arg.substr(i, CharacterSize(arg.substr(i))));
        Result_.Error = "unknown option " + Quoted(typed) + "; see --help";
        return;
      }
      const std::string typed{'-', arg[i]};
      if (o->Number != nullptr) {
        const std::string_view rest = arg.substr(i + 1);
        Apply(*o, typed, rest.empty() ? std::nullopt : std::optional(rest));
        return;
      }
      Apply(*o, typed, std::nullopt);
    }
  }

  /// Stores option o, typed as typed; value is what followed "=" or the letter, if
  /// anything did. A number without one takes the next argument, whatever it looks like.
  void Apply(const OptionSpec& o, std::string_view typed, std::optional<std::string_view> value) {
    if (o.Flag != nullptr) {
      if (value) {
        Result_.Error = "option " + Quoted(typed) + " takes no value";
        return;
      }
      Result_.Options.*o.Flag = true;
      return;
    }
    if (!value) {
      if (Next_ >= Argc_) {
        Result_.Error = "option " + Spelling(o) + " needs a value " + RangeText(o);
        return;
      }
      value = Argv_[Next_++];
    }
    const std::optional<std::uint32_t> number = ParseNumber(o, *value);
    if (!number) {
      Result_.Error = Spelling(o) + ": " + Quoted(*value) + " is not an integer " + RangeText(o);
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
      "Open the Vorlik window, a teaching simulator of the segment manager and\n"
      "round-robin dispatcher of a multiprogramming operating system. Each Start plays\n"
      "out a whole random run, shows its event log and saves it to vorlik.out in the\n"
      "current directory: one Russian line per event, in code page 1251 with CR LF\n"
      "line ends.\n"
      "\n";
  for (std::size_t i = 0; i < table.size(); ++i) {
    const OptionSpec& o = table[i];
    std::string description(o.Help);
    if (o.Number != nullptr) {
      description += ", " + std::to_string(o.Min) + " to " + std::to_string(o.Max);
    }
    description += o.Note;
    // Words fill each line up to kHelpWidth; later lines start in the same column, which
    // help2man reads as one paragraph.
    std::string line = left[i] + std::string(width - left[i].size(), ' ');
    for (std::size_t start = 0; start < description.size();) {
      const std::size_t blank = description.find(' ', start);
      const std::size_t end = blank == std::string::npos ? description.size() : blank;
      const std::string_view word = std::string_view(description).substr(start, end - start);
      if (line.size() > width && line.size() + 1 + word.size() > kHelpWidth) {
        text += line + '\n';
        line = std::string(width, ' ');
      } else if (line.size() > width) {
        line += ' ';
      }
      line += word;
      start = end + 1;
    }
    text += line + '\n';
  }
  text += "\n"
          "The window needs a display (DISPLAY or WAYLAND_DISPLAY); vorlik-cli plays the\n"
          "same runs without one, and after --seed S the first Start saves what\n"
          "\"vorlik-cli --seed S\" saves. Long options may be abbreviated while they stay\n"
          "unique.\n"
          "\n"
          "Exit status:\n"
          " 0  if OK (the window has closed),\n"
          " 1  if no window could be opened or standard output failed,\n"
          " 2  if the command line is wrong.\n";
  return text;
}

std::string VersionText() {
  return vorlik::VersionText("vorlik", VORLIK_VERSION);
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
