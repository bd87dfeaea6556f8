#include "cli/Options.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <span>
#include <string_view>

#include "log/OutputFile.h"
#include "log/Printable.h"

namespace vorlik::cli {
namespace {

enum class Takes { Nothing, Number, Text, Choice };

/// One option: its spellings, what it takes, its help and where its value goes. The help
/// entry reads: Help, the range of a number, "(default D)" where Default gives one, Note.
struct Spec {
  char Short = 0;
  const char* Long = "";
  const char* Argument = nullptr; ///< the value's name in the help; none for a switch
  Takes Kind = Takes::Nothing;
  std::uint64_t Min = 0;
  std::uint64_t Max = 0;
  const char* Help = "";
  const char* Note = nullptr;
  std::string (*Default)(const Options&) = nullptr;
  void (*StoreNumber)(Options&, std::uint32_t) = nullptr;
  void (*StoreText)(Options&, std::string_view) = nullptr;
  void (*Set)(Options&) = nullptr;
  /// For a choice: the accepted words, and where the index of the one given goes.
  std::span<const char* const> Choices = {};
  void (*StoreChoice)(Options&, std::size_t) = nullptr;
};

/// The words of --lang, in the order of Language.
constexpr const char* kLanguages[] = {"ru", "en"};

const Spec kOptions[] = {
    {.Short = 'n',
     .Long = "processes",
     .Argument = "N",
     .Kind = Takes::Number,
     .Min = kMinProcessCount,
     .Max = kMaxProcessCount,
     .Help = "processes in a run,",
     .Default = [](const Options& o) { return std::to_string(o.Params.ProcessCount); },
     .StoreNumber = [](Options& o, std::uint32_t v) { o.Params.ProcessCount = v; }},
    {.Short = 'd',
     .Long = "duration",
     .Argument = "MS",
     .Kind = Takes::Number,
     .Min = kMinMaxDuration,
     .Max = kU32Max,
     .Help = "longest process duration in ms,",
     .Default = [](const Options& o) { return std::to_string(o.Params.MaxDuration); },
     .StoreNumber = [](Options& o, std::uint32_t v) { o.Params.MaxDuration = v; }},
    {.Short = 'm',
     .Long = "memory",
     .Argument = "KB",
     .Kind = Takes::Number,
     .Min = 0,
     .Max = kU32Max,
     .Help = "size of main memory in KB,",
     .Default = [](const Options& o) { return std::to_string(o.Params.MemorySize); },
     .StoreNumber = [](Options& o, std::uint32_t v) { o.Params.MemorySize = v; }},
    {.Short = 's',
     .Long = "segment",
     .Argument = "KB",
     .Kind = Takes::Number,
     .Min = kMinMaxSegmentSize,
     .Max = kU32Max,
     .Help = "largest segment size in KB,",
     .Default = [](const Options& o) { return std::to_string(o.Params.MaxSegmentSize); },
     .StoreNumber = [](Options& o, std::uint32_t v) { o.Params.MaxSegmentSize = v; }},
    {.Long = "seed",
     .Argument = "S",
     .Kind = Takes::Number,
     .Min = 0,
     .Max = kU32Max,
     .Help = "seed of the random source,",
     .Note = "; without it the seed comes from the UTC clock and \"seed: S\" is printed on "
             "standard error, for a replay",
     .StoreNumber = [](Options& o, std::uint32_t v) { o.Seed = v; }},
    {.Long = "runs",
     .Argument = "K",
     .Kind = Takes::Number,
     .Min = 1,
     .Max = kU32Max,
     .Help = "number of runs,",
     .Note = "; they follow one another on one random sequence, as K presses of Start would, "
             "and the last one is saved",
     .Default = [](const Options& o) { return std::to_string(o.Runs); },
     .StoreNumber = [](Options& o, std::uint32_t v) { o.Runs = v; }},
    {.Short = 'o',
     .Long = "output",
     .Argument = "FILE",
     .Kind = Takes::Text,
     .Help = "write the last run's log to FILE",
     .Note = "; with \"-\", to standard output",
     .Default = [](const Options& o) { return o.Output; },
     .StoreText = [](Options& o, std::string_view v) { o.Output = v; }},
    {.Long = "print",
     .Help = "also print each run's log on standard output, as UTF-8",
     .Set = [](Options& o) { o.Print = true; }},
    {.Long = "lang",
     .Argument = "LANG",
     .Kind = Takes::Choice,
     .Help = "the language of --print: ru, the Russian log, or en, one English line per event",
     .Default =
         [](const Options& o) { return std::string(o.Lang == Language::English ? "en" : "ru"); },
     .Choices = kLanguages,
     .StoreChoice = [](Options& o,
                       std::size_t i) { o.Lang = i == 1 ? Language::English : Language::Russian; }},
    {.Long = "events",
     .Argument = "FILE",
     .Kind = Takes::Text,
     .Help = "write the events of every run to FILE as JSON Lines",
     .StoreText = [](Options& o, std::string_view v) { o.Events = v; }},
    {.Long = "stats",
     .Argument = "FILE",
     .Kind = Takes::Text,
     .Help = "write the statistics of every process of every run to FILE as CSV",
     .StoreText = [](Options& o, std::string_view v) { o.Stats = v; }},
    {.Long = "totals",
     .Argument = "FILE",
     .Kind = Takes::Text,
     .Help = "write the totals of every run to FILE as CSV, one row per run",
     .StoreText = [](Options& o, std::string_view v) { o.Totals = v; }},
    {.Long = "summary",
     .Help = "print a summary of the last run on standard output, after any --print text, "
             "with the command that replays it",
     .Set = [](Options& o) { o.Summary = true; }},
    {.Short = 'h',
     .Long = "help",
     .Help = "display this help and exit",
     .Set = [](Options& o) { o.Help = true; }},
    {.Long = "version",
     .Help = "output version information and exit",
     .Set = [](Options& o) { o.Version = true; }},
};

constexpr std::size_t kHelpWidth = 79;
/// A blank at which the help text is not wrapped.
constexpr char kNoBreak = '\x1f';

/// "-n/--processes", or "--seed" for a long-only option: how messages name an option.
std::string Spelling(const Spec& s) {
  std::string text = s.Short != 0 ? std::string{'-', s.Short, '/'} : std::string();
  return text + "--" + s.Long;
}

std::string RangeText(const Spec& s) {
  return "from " + std::to_string(s.Min) + " to " + std::to_string(s.Max);
}

std::string Quoted(std::string_view typed) {
  std::string text(1, '\'');
  text += Printable(typed);
  text += '\'';
  return text;
}

// Digits only: no sign, no blanks, no base prefix; a value beyond the range, however long,
// is refused rather than wrapped.
bool ParseNumber(const Spec& s, std::string_view text, std::uint32_t& out, std::string& error) {
  const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; });
  std::uint64_t v = 0;
  if (!digits || std::from_chars(text.data(), text.data() + text.size(), v).ec != std::errc{} ||
      v < s.Min || v > s.Max) {
    error = Spelling(s) + ": " + Quoted(text) + " is not an integer " + RangeText(s);
    return false;
  }
  out = static_cast<std::uint32_t>(v);
  return true;
}

/// "ru or en".
std::string ChoiceText(const Spec& s) {
  std::string text;
  for (const char* c : s.Choices) {
    text += text.empty() ? "" : " or ";
    text += c;
  }
  return text;
}

/// Stores value for s; false with error set when it is not acceptable.
bool Store(const Spec& s, std::string_view value, Options& o, std::string& error) {
  if (s.Kind == Takes::Choice) {
    std::size_t i = 0;
    for (const char* c : s.Choices) {
      if (value == c) {
        s.StoreChoice(o, i);
        return true;
      }
      ++i;
    }
    error = Spelling(s) + ": " + Quoted(value) + " is not " + ChoiceText(s);
    return false;
  }
  if (s.Kind == Takes::Number) {
    std::uint32_t v = 0;
    if (!ParseNumber(s, value, v, error)) {
      return false;
    }
    s.StoreNumber(o, v);
    return true;
  }
  if (value.empty()) {
    error = "option " + Spelling(s) + " needs a file name";
    return false;
  }
  s.StoreText(o, value);
  return true;
}

std::string MissingValue(const Spec& s) {
  switch (s.Kind) {
  case Takes::Number:
    return "option " + Spelling(s) + " needs a value " + RangeText(s);
  case Takes::Choice:
    return "option " + Spelling(s) + " needs a value, " + ChoiceText(s);
  default:
    return "option " + Spelling(s) + " needs a file name";
  }
}

/// The options that name a file, as messages name them, and where their names go.
struct FileOption {
  const char* Name;
  std::string Options::*Path;
};

constexpr FileOption kFileOptions[] = {
    {"-o/--output", &Options::Output},
    {"--events", &Options::Events},
    {"--stats", &Options::Stats},
    {"--totals", &Options::Totals},
};

// Where a name leads: links followed (also to a file that does not exist yet, which the
// run is to create) and dot components resolved. Empty when that cannot be told.
std::filesystem::path Destination(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p = fs::absolute(name, ec);
  for (int links = 0; !ec && links < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++links) {
    const fs::path target = fs::read_symlink(p, ec);
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  p = fs::weakly_canonical(p, ec);
  return ec ? fs::path() : p;
}

// A device such as /dev/null takes any number of outputs: nothing there is replaced.
bool SameFile(const std::string& a, const std::string& b) {
  const std::filesystem::path da = Destination(a);
  if (a != b && (da.empty() || da != Destination(b))) {
    return false;
  }
  std::error_code ec;
  return !std::filesystem::is_character_file(da.empty() ? std::filesystem::path(a) : da, ec);
}

// Two outputs into one file would replace each other, and a trace file on standard output
// would be cut into by whatever else goes there; both are refused before anything is
// written. (-o - writes the log in one piece after the last run, so it may follow --print.)
std::string CheckOutputs(const Options& o) {
  const FileOption* traceToStdout = nullptr;
  const FileOption* toStdout = nullptr;
  for (const FileOption& f : kFileOptions) {
    const std::string& path = o.*f.Path;
    if (path.empty()) {
      continue;
    }
    if (path == OutputFile::kStandardOutput) {
      if (toStdout != nullptr) {
        return std::string("options ") + toStdout->Name + " and " + f.Name +
               " cannot both write to standard output";
      }
      toStdout = &f;
      traceToStdout = &f == kFileOptions ? nullptr : &f;
      continue;
    }
    for (const FileOption* g = kFileOptions; g != &f; ++g) {
      const std::string& other = o.*g->Path;
      if (!other.empty() && other != OutputFile::kStandardOutput && SameFile(other, path)) {
        return std::string("options ") + g->Name + " and " + f.Name + " name the same file " +
               Quoted(path);
      }
    }
  }
  if (traceToStdout != nullptr && (o.Print || o.Summary)) {
    return std::string("option ") + traceToStdout->Name + " writes to standard output, which " +
           (o.Print ? "--print" : "--summary") + " also uses";
  }
  return {};
}

/// The option that name (a long name without "--") stands for: an exact name, or the one
/// name it abbreviates. Sets error when there is none or more than one.
const Spec* FindLong(std::string_view name, std::string_view typed, std::string& error) {
  std::vector<const Spec*> candidates;
  for (const Spec& s : kOptions) {
    const std::string_view full = s.Long;
    if (full == name) {
      return &s;
    }
    if (!name.empty() && full.starts_with(name)) {
      candidates.push_back(&s);
    }
  }
  if (candidates.size() == 1) {
    return candidates.front();
  }
  if (candidates.empty()) {
    error = "unknown option " + Quoted(typed) + "; see --help";
    return nullptr;
  }
  error = "option " + Quoted(typed) + " is ambiguous; it could be";
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    error += (i == 0 ? " --" : (i + 1 == candidates.size() ? " or --" : ", --"));
    error += candidates[i]->Long;
  }
  return nullptr;
}

const Spec* FindShort(char c) {
  for (const Spec& s : kOptions) {
    if (s.Short != 0 && s.Short == c) {
      return &s;
    }
  }
  return nullptr;
}

// The bytes of the character at the start of text: a whole UTF-8 sequence where its lead
// byte announces one, so that a message shows a letter rather than half of one.
std::size_t CharacterSize(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::min(n, text.size());
}

/// Appends text to out, wrapped at kHelpWidth, every line but the first indented by indent;
/// column is where out's last line ends.
void AppendWrapped(std::string& out, std::string_view text, std::size_t indent,
                   std::size_t column) {
  while (!text.empty()) {
    const std::size_t room = kHelpWidth - column;
    std::size_t cut = text.size();
    if (cut > room) {
      cut = text.rfind(' ', room);
      if (cut == std::string_view::npos || cut == 0) {
        cut = text.find(' ');
        cut = cut == std::string_view::npos ? text.size() : cut;
      }
    }
    const std::size_t start = out.size();
    out.append(text.substr(0, cut));
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), kNoBreak, ' ');
    text.remove_prefix(cut);
    while (text.starts_with(' ')) {
      text.remove_prefix(1);
    }
    if (!text.empty()) {
      out += '\n';
      out.append(indent, ' ');
      column = indent;
    }
  }
  out += '\n';
}

} // namespace

std::vector<OptionInfo> OptionTable() {
  std::vector<OptionInfo> table;
  for (const Spec& s : kOptions) {
    table.push_back({s.Short, s.Long, s.Argument != nullptr ? s.Argument : "",
                     s.Kind == Takes::Number, s.Min, s.Max});
  }
  return table;
}

std::string UsageText() {
  std::string text = "Usage: vorlik-cli [OPTION]...\n";
  AppendWrapped(text,
                "Play out runs of the segment manager and round-robin dispatcher of a "
                "multiprogramming operating system, as the window program vorlik does, and "
                "save the last run's event log: one Russian line per event, in code page "
                "1251 with CR LF line ends.",
                0, 0);
  text += '\n';
  const Options defaults;
  std::vector<std::string> lefts;
  std::size_t column = 0;
  for (const Spec& s : kOptions) {
    std::string left = s.Short != 0 ? std::string{' ', ' ', '-', s.Short, ',', ' '} : "      ";
    left += "--";
    left += s.Long;
    if (s.Argument != nullptr) {
      left += '=';
      left += s.Argument;
    }
    column = std::max(column, left.size() + 2);
    lefts.push_back(std::move(left));
  }
  for (std::size_t i = 0; i < lefts.size(); ++i) {
    const Spec& s = kOptions[i];
    std::string help = s.Help;
    if (s.Kind == Takes::Number) {
      help.append(" ").append(std::to_string(s.Min)).append(1, kNoBreak).append("to");
      help.append(1, kNoBreak).append(std::to_string(s.Max));
    }
    if (s.Default != nullptr) {
      help.append(" (default").append(1, kNoBreak).append(s.Default(defaults)).append(")");
    }
    if (s.Note != nullptr) {
      help += s.Note;
    }
    text += lefts[i];
    text.append(column - lefts[i].size(), ' ');
    AppendWrapped(text, help, column + 2, column);
  }
  text += '\n';
  AppendWrapped(text,
                "The file is replaced only once the run's whole log is written: a run that "
                "fails or is interrupted leaves the previous file as it was. The files of "
                "--events, --stats and --totals are saved the same way, after the last run; "
                "for them too \"-\" is standard output, and then nothing else may write "
                "there. Their formats are described in docs/trace.md. Both --opt V and "
                "--opt=V work, and long options may be abbreviated while they stay unique.",
                0, 0);
  text += "\n"
          "Exit status:\n"
          " 0  if OK,\n"
          " 1  if the output file, standard output or memory failed,\n"
          " 2  if the command line is wrong; nothing is written then.\n";
  return text;
}

ParseResult ParseOptions(int argc, char** argv) {
  ParseResult result;
  Options& o = result.Opts;
  std::string& error = result.Error;
  bool operandsOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The value of an option that takes one: glued to it, or the next argument, whatever
    // that looks like (so "-o -" names standard output).
    const auto valueAfter = [&](const Spec& s, std::string_view glued, bool hasGlued) {
      if (hasGlued) {
        return Store(s, glued, o, error);
      }
      if (i + 1 >= argc) {
        error = MissingValue(s);
        return false;
      }
      return Store(s, argv[++i], o, error);
    };
    if (operandsOnly || arg.size() < 2 || arg[0] != '-') {
      error = "unexpected argument " + Quoted(arg) + "; see --help";
      return result;
    }
    if (arg == "--") {
      operandsOnly = true;
      continue;
    }
    if (arg.starts_with("--")) {
      const std::size_t eq = arg.find('=');
      const std::string_view typed = arg.substr(0, eq);
      const Spec* s = FindLong(typed.substr(2), typed, error);
      if (s == nullptr) {
        return result;
      }
      if (s->Kind == Takes::Nothing) {
        if (eq != std::string_view::npos) {
          error = "option " + Quoted(typed) + " takes no value";
          return result;
        }
        s->Set(o);
        continue;
      }
      const bool glued = eq != std::string_view::npos;
      if (!valueAfter(*s, glued ? arg.substr(eq + 1) : std::string_view(), glued)) {
        return result;
      }
      continue;
    }
    // A cluster of short options ("-h", "-n5"); one that takes a value ends it.
    for (std::size_t k = 1; k < arg.size(); ++k) {
      const Spec* s = FindShort(arg[k]);
      if (s == nullptr) {
        const std::string typed =
            std::string(1, '-').append(arg.substr(k, CharacterSize(arg.substr(k))));
        error = "unknown option " + Quoted(typed) + "; see --help";
        return result;
      }
      if (s->Kind == Takes::Nothing) {
        s->Set(o);
        continue;
      }
      if (!valueAfter(*s, arg.substr(k + 1), k + 1 < arg.size())) {
        return result;
      }
      break;
    }
  }
  error = CheckOutputs(o);
  return result;
}

} // namespace vorlik::cli
